// The studio REST layer: the status derivation of a finished exchange, the five verbs on the
// wire, and the awaiter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/rest/core_rest_client.h"
#include "net/rest/web_request.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

using engine::HttpResponse;
using engine::HttpResult;
using Kordan::RestClient::CoreRestClient;
using Kordan::RestClient::RawResponse;

// Feeds hand-filled platform responses to RawResponse::Create, with no server involved, and checks
// each derived field. Success and ProtocolError keep their code and body. ConnectionError becomes
// 408 when the error text is "Request timeout" and 0 for the other texts, even if a 200 had
// already come in. DataProcessingError and InProgress give 0 and no data.
TEST(RawResponseTest, TheStatusOfAFinishedExchange) {
  struct Case {
    const char* name;
    HttpResult result;
    // Serves twice: as the platform's code going in and as the expected RawResponseCode, which
    // stays as received even where the derived status differs. The broken-off 200 ends with
    // RawResponseCode 200 and HttpStatusCode 0.
    int64_t code;
    std::optional<std::string> error;
    std::optional<std::string> body;
    int32_t status;
    // Differs from the body where the exchange failed: the half-taken "{"id"" goes in and nothing
    // comes out, so a caller cannot parse a fragment as a reply.
    std::optional<std::string> data;
    const char* resultName;
  };
  const Case cases[] = {
      {"time-out", HttpResult::ConnectionError, 0, "Request timeout", std::nullopt, 408, std::nullopt,
       "ConnectionError"},
      {"refused", HttpResult::ConnectionError, 0, "Cannot connect to destination host", std::nullopt, 0, std::nullopt,
       "ConnectionError"},
      {"another connection failure", HttpResult::ConnectionError, 0, "Empty reply from server", std::nullopt, 0,
       std::nullopt, "ConnectionError"},
      // An answer that began with 200 and broke off is no answer: never a success.
      {"a 200 broken off", HttpResult::ConnectionError, 200, "transfer closed with 40 bytes remaining to read",
       std::nullopt, 0, std::nullopt, "ConnectionError"},
      {"a 200 that stalled into the time-out", HttpResult::ConnectionError, 200, "Request timeout", std::nullopt, 408,
       std::nullopt, "ConnectionError"},
      {"success", HttpResult::Success, 200, std::nullopt, "{\"id\":1}", 200, "{\"id\":1}", "Success"},
      {"an HTTP error status", HttpResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error",
       "<html>oops</html>", 500, "<html>oops</html>", "ProtocolError"},
      // A body not taken in whole is no answer, whatever the status line said: never an empty 200.
      {"a body not taken in", HttpResult::DataProcessingError, 200, "Failure writing output", "{\"id\"", 0,
       std::nullopt, "DataProcessingError"},
      {"a 200 above the reply limit", HttpResult::DataProcessingError, 200,
       "The reply body is larger than the limit of 1000 bytes", std::string(1000, 'a'), 0, std::nullopt,
       "DataProcessingError"},
      {"a 500 above the reply limit", HttpResult::DataProcessingError, 500,
       "The reply body is larger than the limit of 1000 bytes", std::nullopt, 0, std::nullopt, "DataProcessingError"},
      {"no body collected (HEAD)", HttpResult::Success, 200, std::nullopt, std::nullopt, 200, std::nullopt, "Success"},
      {"not finished", HttpResult::InProgress, 0, std::nullopt, std::nullopt, 0, std::nullopt, "InProgress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse platform;
    platform.result = c.result;
    platform.responseCode = c.code;
    platform.error = c.error;
    platform.body = c.body;
    RawResponse raw = RawResponse::Create(platform);
    EXPECT_EQ(raw.HttpStatusCode, c.status);
    EXPECT_EQ(raw.RawData, c.data);
    EXPECT_EQ(raw.RawResponseCode, c.code);
    EXPECT_EQ(raw.RawResult, c.resultName);
    EXPECT_EQ(raw.RawError, c.error);
    // The platform response was given no headers, so the result must report none.
    EXPECT_FALSE(raw.Headers);
  }
}

class TransportTest : public NetFixture {
 protected:
  RawResponse Exchange(const engine::Task<RawResponse>& task) { return harness.Await(task); }
  // Joins without adding a separator, so the relative part is passed without a leading slash, as
  // in "v".
  std::string Url(const std::string& relative) const { return server.BaseUrl() + relative; }
};

// The four routes share one path and differ in their reply text, so the returned data also shows
// which verb's route answered.
TEST_F(TransportTest, EachVerbSendsWhatItShould) {
  server.Route("GET", "v", Answer::Json(200, "got"));
  server.Route("POST", "v", Answer::Json(200, "posted"));
  server.Route("PUT", "v", Answer::Json(200, "put"));
  server.Route("DELETE", "v", Answer::Json(200, "deleted"));
  const Kordan::RestClient::RequestHeaders bearer = std::vector<Kordan::RestClient::RequestHeader>{{"Authorization", "Bearer t0k"}};
  struct Case {
    const char* name;
    // A callable rather than a started task: the request goes out only when the loop calls it,
    // after the server's list was cleared. Tasks started while the table was being built would mix
    // their requests.
    std::function<engine::Task<RawResponse>()> send;
    const char* method;
    std::string sentBody;
    // Here and in the next field, nullopt means that the header must not arrive at all, which is
    // different from arriving empty.
    std::optional<std::string> contentType;
    std::optional<std::string> authorization;
    // DELETE expects nothing although its route answers "deleted": the client hands back no body
    // for that verb, nor for HEAD.
    std::optional<std::string> data;
  };
  CoreRestClient* core = CoreRestClient::Instance();
  // The escaped bytes C3 A9 are one two-byte UTF-8 character, which must reach the server
  // unchanged. An empty and an absent POST body look the same on the wire: no bytes, but still a
  // JSON content type.
  const std::vector<Case> cases = {
      {"GET without headers", [&] { return core->HttpGet(Url("v"), 10, std::nullopt); }, "GET", "", std::nullopt,
       std::nullopt, "got"},
      {"GET with the bearer", [&] { return core->HttpGet(Url("v"), 10, bearer); }, "GET", "", std::nullopt, "Bearer t0k",
       "got"},
      {"POST with a body", [&] { return core->HttpPost(Url("v"), 10, "{\"a\":\"\xC3\xA9\"}", bearer); }, "POST",
       "{\"a\":\"\xC3\xA9\"}", "application/json", "Bearer t0k", "posted"},
      {"POST with an empty body", [&] { return core->HttpPost(Url("v"), 10, "", std::nullopt); }, "POST", "",
       "application/json", std::nullopt, "posted"},
      {"POST without a body", [&] { return core->HttpPost(Url("v"), 10, std::nullopt, std::nullopt); }, "POST", "",
       "application/json", std::nullopt, "posted"},
      {"PUT", [&] { return core->HttpPut(Url("v"), 10, "{}", bearer); }, "PUT", "{}", "application/json", "Bearer t0k",
       "put"},
      {"DELETE", [&] { return core->HttpDelete(Url("v"), 10); }, "DELETE", "", std::nullopt, std::nullopt,
       std::nullopt},
      {"HEAD", [&] { return core->HttpHead(Url("v"), 10); }, "HEAD", "", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the requests of earlier rows would still be listed and the count of one below
    // would fail from the second row on.
    server.ClearRequests();
    RawResponse raw = Exchange(c.send());
    EXPECT_EQ(raw.HttpStatusCode, 200);
    EXPECT_EQ(raw.RawData, c.data);
    auto seen = server.Requests();
    // An ASSERT, not an EXPECT, because the lines below index seen[0], which must exist.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].relative, "v");
    EXPECT_EQ(seen[0].body, c.sentBody);
    EXPECT_EQ(seen[0].Header("Content-Type"), c.contentType);
    EXPECT_EQ(seen[0].Header("Authorization"), c.authorization);
    // Allows none, as for GET, or one, as for POST and PUT; a second would mean the type was added
    // twice.
    EXPECT_LE(seen[0].HeaderCount("Content-Type"), 1u);
  }
}

// Each failure comes back through Exchange as an ordinary RawResponse, so callers tell them apart
// by the status: a server's 500 keeps its number and page, while a reply that never arrived whole
// is 0.
TEST_F(TransportTest, FailuresAreStatusesNotExceptions) {
  const std::string page = "<html><body><h1>500 Internal Server Error</h1></body></html>";
  server.Route("GET", "html", Answer::Text(500, page, "text/html"));
  server.Route("GET", "broken", Answer::Truncated(200, "{\"id\":1,\"name\":\"a long enough name\"}", 8));
  server.Route("GET", "dropped", Answer::Dropped());
  CoreRestClient* core = CoreRestClient::Instance();

  RawResponse html = Exchange(core->HttpGet(Url("html"), 10, std::nullopt));
  EXPECT_EQ(html.HttpStatusCode, 500);
  EXPECT_EQ(html.RawData, page);

  RawResponse broken = Exchange(core->HttpGet(Url("broken"), 10, std::nullopt));
  EXPECT_EQ(broken.HttpStatusCode, 0);
  // The status line did arrive, so the raw code still says 200; only HttpStatusCode tells that the
  // exchange failed.
  EXPECT_EQ(broken.RawResponseCode, 200);
  EXPECT_EQ(broken.RawResult, "ConnectionError");
  EXPECT_FALSE(broken.RawData);

  RawResponse dropped = Exchange(core->HttpGet(Url("dropped"), 10, std::nullopt));
  EXPECT_EQ(dropped.HttpStatusCode, 0);
  EXPECT_FALSE(dropped.RawData);
}

// In contrast to a failed exchange, a request that cannot be sent faults its task. The tasks are
// checked without running the harness, so the fault must be there as soon as the call returns.
TEST_F(TransportTest, AnUnusableRequestFailsTheTask) {
  CoreRestClient* core = CoreRestClient::Instance();
  engine::Task<RawResponse> badUrl = core->HttpGet("ftp://127.0.0.1/x", 10, std::nullopt);
  // The carriage return and line feed inside the value would end the header and begin another one,
  // "X: b", so the value must be refused.
  engine::Task<RawResponse> badHeader =
      core->HttpPost(Url("v"), 10, "{}", std::vector<Kordan::RestClient::RequestHeader>{{"Authorization", "Bearer a\r\nX: b"}});
  // Goes through pointers, so the two tasks themselves are examined and not copied.
  for (const auto* task : {&badUrl, &badHeader}) {
    ASSERT_TRUE(task->IsFaulted());
    EXPECT_THROW(task->Result(), engine::ArgumentException);
  }
  // Refusal must come before any traffic: nothing is left running and the server has seen no
  // request.
  EXPECT_EQ(engine::Http::InFlight(), 0);
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The using-declaration makes the base's GetFullUrl publicly callable, so the test can reach it
// without sending a request.
class Relay : public PalvexBaseRestClient {
 public:
  using PalvexBaseRestClient::GetFullUrl;
};

// The relative part is appended as it stands: no slash is put in, and the "?" and "=" of a query
// are not escaped.
TEST_F(TransportTest, TheFullUrlIsThePlainConcatenation) {
  Relay client;
  EXPECT_EQ(client.GetFullUrl("system/get_server_status"), server.BaseUrl() + "system/get_server_status");
  EXPECT_EQ(client.GetFullUrl("mail/get_mail_body?mail_id=12"), server.BaseUrl() + "mail/get_mail_body?mail_id=12");
}

// Takes the shared pointer by value, so the coroutine's own copy keeps the operation alive while
// it is suspended and its response can still be read afterwards.
engine::Task<int> AwaitOperation(std::shared_ptr<Kordan::WebRequestAsyncOperation> op) {
  co_await Kordan::ExtensionMethods::GetAwaiter(op);
  co_return static_cast<int>(op->response().responseCode);
}

TEST_F(TransportTest, TheAwaiterWaitsForTheOperationOnlyWhileItRuns) {
  server.Route("GET", "v", Answer::Json(200, "{}"));
  engine::HttpRequest request;
  request.url = Url("v");
  request.timeoutSeconds = 10;

  auto op = Kordan::WebRequestAsyncOperation::Send(request);
  engine::Task<int> waiting = AwaitOperation(op);
  // The harness has not run since the request was sent, so the coroutine must still be suspended
  // at its co_await.
  EXPECT_FALSE(waiting.IsCompleted());
  EXPECT_EQ(harness.Await(waiting), 200);

  // Already done: the awaiting code goes on at once.
  engine::Task<int> done = AwaitOperation(op);
  EXPECT_TRUE(done.IsCompleted());

  // One continuation is kept: a later one replaces an earlier one.
  auto next = Kordan::WebRequestAsyncOperation::Send(request);
  // Both continuations below are registered through this one awaiter before the harness runs
  // again, so the second arrives while the first is still pending.
  Kordan::WebRequestAwaiter awaiter = Kordan::ExtensionMethods::GetAwaiter(next);
  int first = 0, second = 0;
  awaiter.OnCompleted([&] { ++first; });
  awaiter.OnCompleted([&] { ++second; });
  // The counters are read right after this returns, so the kept continuation must have run by the
  // time the operation is seen as done.
  ASSERT_TRUE(harness.RunUntil([&] { return next->isDone(); }));
  EXPECT_EQ(first, 0);
  // Exactly 1 also rules out the continuation being called twice.
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace net_test
