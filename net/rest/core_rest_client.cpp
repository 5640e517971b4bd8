/*
 * Builds one engine::HttpRequest per call and runs it through Exchange, the one coroutine here and
 * the common end of the five verbs. BaseRestClient's two methods gather URL, time-out and headers
 * from the virtual operations, then pass them to the shared CoreRestClient.
 */
#include "net/rest/core_rest_client.h"

#include <utility>

#include "net/rest/web_request.h"

namespace Kordan::RestClient {

namespace {

// Absent headers and an empty list give the same request. Content type and body stay unset for the
// caller to fill in.
engine::HttpRequest MakeRequest(engine::HttpMethod method, std::string url, int32_t timeout, RequestHeaders headers) {
  engine::HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.timeoutSeconds = timeout;
  if (headers) {
    request.headers.reserve(headers->size());
    for (auto& h : *headers) request.headers.push_back({std::move(h.Key), std::move(h.Value)});
  }
  return request;
}

}  // namespace

// Takes the request by value: a coroutine's frame must own what it uses, since the caller's locals
// may be gone after a suspension.
engine::Task<RawResponse> CoreRestClient::Exchange(engine::HttpRequest request) {
  // The operation (and with it the platform request) is released when this frame ends, on every path.
  std::shared_ptr<WebRequestAsyncOperation> op = WebRequestAsyncOperation::Send(std::move(request));
  // The response may be moved out only after this wait.
  co_await ExtensionMethods::GetAwaiter(op);
  // Nothing reads the operation's outcome after this frame: its body moves into the answer.
  co_return RawResponse::Create(std::move(op->response()));
}

engine::Task<RawResponse> CoreRestClient::HttpGet(std::string url, int32_t timeout, RequestHeaders headers) {
  return Exchange(MakeRequest(engine::HttpMethod::Get, std::move(url), timeout, std::move(headers)));
}

engine::Task<RawResponse> CoreRestClient::HttpPost(std::string url, int32_t timeout, std::optional<std::string> body,
                                                   RequestHeaders headers) {
  engine::HttpRequest request = MakeRequest(engine::HttpMethod::Post, std::move(url), timeout, std::move(headers));
  // After the caller's headers; also the declared type of the upload.
  request.contentType = defaultContentType;
  // An empty string counts as absent and leaves request.body unset, while "{}" is sent.
  if (body && !body->empty()) request.body = std::move(body);
  return Exchange(std::move(request));
}

engine::Task<RawResponse> CoreRestClient::HttpPut(std::string url, int32_t timeout, std::optional<std::string> body,
                                                  RequestHeaders headers) {
  engine::HttpRequest request = MakeRequest(engine::HttpMethod::Put, std::move(url), timeout, std::move(headers));
  request.contentType = defaultContentType;
  // Set in every case, unlike in HttpPost: an absent body becomes an empty one.
  request.body = body ? std::move(*body) : std::string();
  return Exchange(std::move(request));
}

// Without headers or a content type, the request holds just method, URL and time-out.
engine::Task<RawResponse> CoreRestClient::HttpDelete(std::string url, int32_t timeout) {
  return Exchange(MakeRequest(engine::HttpMethod::Delete, std::move(url), timeout, std::nullopt));
}

engine::Task<RawResponse> CoreRestClient::HttpHead(std::string url, int32_t timeout) {
  return Exchange(MakeRequest(engine::HttpMethod::Head, std::move(url), timeout, std::nullopt));
}

// No coroutine: the virtual operations run before the task is returned, so the exchange needs
// nothing of this object later, and an exception from one of them reaches the caller directly, not
// through the task.
engine::Task<RawResponse> BaseRestClient::HttpGet(const std::string& relativeUrl) {
  std::string fullUrl = GetFullUrl(relativeUrl);
  CoreRestClient* core = CoreRestClient::Instance();
  int32_t timeout = Timeout();
  return core->HttpGet(std::move(fullUrl), timeout, GetRequestHeaders());
}

// `body` is passed on as it is; CoreRestClient::HttpPost decides whether there is a payload.
engine::Task<RawResponse> BaseRestClient::HttpPost(const std::string& relativeUrl, std::optional<std::string> body) {
  std::string fullUrl = GetFullUrl(relativeUrl);
  CoreRestClient* core = CoreRestClient::Instance();
  int32_t timeout = Timeout();
  return core->HttpPost(std::move(fullUrl), timeout, std::move(body), GetRequestHeaders());
}

}  // namespace Kordan::RestClient
