// The studio's REST layer: one HTTP exchange per call, handed back as a RawResponse. It knows
// nothing of the game.
//
//  - CoreRestClient (one process-wide instance) carries out an exchange on the platform's HTTP
//    client. A failed exchange (no connection, a time-out, an HTTP error status) is not an
//    exception: it is a status inside the RawResponse. An unusable URL or header value fails the
//    returned task with engine::ArgumentException.
//  - BaseRestClient turns a relative URL into a full one (plain concatenation: no separator, no
//    escaping, so a query travels unchanged) and supplies the time-out and the request headers;
//    the four virtual operations are asked anew for every exchange.
//
// On the wire: the caller's headers in list order, then "Content-Type: application/json" for
// POST and PUT; nothing else of ours (no version, device or language headers). POST sends the
// UTF-8 bytes of a body that is neither absent nor empty, and no payload otherwise; PUT always
// sends its body, also when empty. DELETE and HEAD take neither body nor headers and collect no
// response body. The time-out is in whole seconds and bounds the whole exchange. No retry, queue
// or cache at this level. Any number of exchanges may be in flight; each owns its platform
// request until its RawResponse exists.
//
// Main thread only; the tasks complete on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "foundation/core/singleton.h"
#include "net/rest/raw_response.h"

namespace Kordan::RestClient {

using RequestHeaders = std::optional<std::vector<RequestHeader>>;

class CoreRestClient : public Kordan::Common::Singleton<CoreRestClient> {
 public:
  static constexpr const char* defaultContentType = "application/json";

  engine::Task<RawResponse> HttpGet(std::string url, int32_t timeout, RequestHeaders headers);
  engine::Task<RawResponse> HttpPost(std::string url, int32_t timeout, std::optional<std::string> body,
                                     RequestHeaders headers);
  engine::Task<RawResponse> HttpPut(std::string url, int32_t timeout, std::optional<std::string> body,
                                    RequestHeaders headers);
  engine::Task<RawResponse> HttpDelete(std::string url, int32_t timeout);
  engine::Task<RawResponse> HttpHead(std::string url, int32_t timeout);

 private:
  static engine::Task<RawResponse> Exchange(engine::HttpRequest request);
};

class BaseRestClient {
 public:
  virtual ~BaseRestClient() = default;

  // Whole seconds for one exchange.
  virtual int32_t Timeout() const = 0;
  virtual std::string BaseUrl() const = 0;
  // None sends no header of ours.
  virtual RequestHeaders GetRequestHeaders() const = 0;
  // BaseUrl() followed by `relativeUrl`.
  virtual std::string GetFullUrl(const std::string& relativeUrl) const { return BaseUrl() + relativeUrl; }

 protected:
  // One exchange with the full URL, the time-out and the headers; the RawResponse unchanged.
  engine::Task<RawResponse> HttpGet(const std::string& relativeUrl);
  engine::Task<RawResponse> HttpPost(const std::string& relativeUrl, std::optional<std::string> body);
};

}  // namespace Kordan::RestClient
