#include "net/rest/raw_response.h"

#include <utility>

namespace Kordan::RestClient {

RawResponse RawResponse::Create(engine::HttpResponse request) {
  RawResponse raw;
  if (request.result == engine::HttpResult::ConnectionError) {
    raw.HttpStatusCode = request.error == engine::kHttpTimeoutError ? 408 : 0;
  } else if (request.result == engine::HttpResult::DataProcessingError) {
    // A body not taken in whole (larger than the reply limit, say) is no answer.
    raw.HttpStatusCode = 0;
  } else if (request.isDone()) {
    raw.HttpStatusCode = static_cast<int32_t>(request.responseCode);
    raw.RawData = std::move(request.body);
  }
  raw.RawResponseCode = request.responseCode;
  raw.RawResult = engine::HttpResultName(request.result);
  raw.RawError = std::move(request.error);
  return raw;
}

}  // namespace Kordan::RestClient
