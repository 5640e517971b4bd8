// The HTTP client: one exchange per request, carried out on a worker thread and completed on the
// main thread (as a task or through a callback). Headers go out in the order given; the body is
// sent as its bytes; TLS peer and host verification stay on; redirects are not followed.
//
// The time-out bounds the whole exchange and is measured on the engine's wall clock
// (Clock::WallSeconds()): each frame the main thread ends the exchanges whose deadline has passed
// and completes them as a time-out. Under the test harness the wall clock is manual, so a 10 s
// time-out costs no real time. Every exchange is bounded: a time-out of 0 or less, or one above
// kHttpMaxExchangeSeconds, is kHttpMaxExchangeSeconds; and a connection that is not made within
// the request's connect time-out (on the same clock) ends the exchange as "Cannot connect to
// destination host".
//
// A reply body larger than the build setting "http_max_reply_bytes" (16 MB unless set) is not
// taken in: the exchange ends as a DataProcessingError whose error text names the limit.
//
// Outcomes, as the platform's client reports them:
//   - Success: an answer with a status below 400; the body collected.
//   - ProtocolError: an answer with status 400 or above; the body collected; the error text is the
//     status line ("HTTP/1.1 500 Internal Server Error").
//   - ConnectionError: no complete answer. The error text is "Request timeout" after the time-out
//     and "Cannot connect to destination host" when the connection is refused or the host cannot
//     be resolved; the response code is 0 unless an answer had begun; no body.
//   - DataProcessingError: the answer arrived but its body could not be taken in; what arrived is kept.
// DELETE and HEAD exchanges collect no body (the body stays none).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"

namespace engine {

enum class HttpMethod { Get = 0, Post = 1, Put = 2, Delete = 3, Head = 4 };
const char* HttpMethodName(HttpMethod method);

// The kinds of ending, numbered and named as the platform's client names them.
enum class HttpResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };
// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* HttpResultName(HttpResult result);

inline constexpr const char* kHttpTimeoutError = "Request timeout";
inline constexpr const char* kHttpCannotConnectError = "Cannot connect to destination host";

// The longest any exchange lasts, whatever its time-out.
inline constexpr double kHttpMaxExchangeSeconds = 300;
inline constexpr double kHttpDefaultConnectTimeoutSeconds = 15;

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http:// or https://
  // Sent in this order, after nothing but the client's own defaults.
  std::vector<HttpHeader> headers;
  // The payload of POST, PUT and DELETE, sent as its bytes; none sends no payload. GET and HEAD take none.
  std::optional<std::string> body;
  // When set, a "Content-Type" header with it follows `headers` (unless they carry one already).
  std::string contentType;
  // Seconds of the engine's wall clock for the whole exchange; 0 or less (or more than
  // kHttpMaxExchangeSeconds): kHttpMaxExchangeSeconds.
  double timeoutSeconds = 0;
  // Seconds of the engine's wall clock for the connection to be made (0 or less: the default).
  double connectTimeoutSeconds = kHttpDefaultConnectTimeoutSeconds;
};

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  int64_t responseCode = 0;
  std::optional<std::string> error;
  // The body bytes; none after a connection error and for DELETE and HEAD.
  std::optional<std::string> body;

  bool isDone() const { return result != HttpResult::InProgress; }
};

class Http {
 public:
  // Starts the exchange (on the main thread). The task faults with ArgumentException when the URL
  // or a header cannot be used; every outcome of the exchange itself completes it normally.
  static Task<HttpResponse> Send(HttpRequest request);
  // The same with a callback run on the main thread; an unusable request raises at once.
  static void Send(HttpRequest request, std::function<void(HttpResponse)> done);

  // Exchanges started and not yet completed in this engine state.
  static int InFlight();
};

}  // namespace engine
