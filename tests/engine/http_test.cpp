// The HTTP client against real servers on 127.0.0.1: the fixture server, and a bare socket that
// captures a request byte for byte where the order on the wire matters.
#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "support/simulated_delays.h"
#include "tools/testserver/fixture_server.h"

namespace engine {
namespace {

using testserver::Answer;

// Binds to port 0, since a{} leaves sin_port at zero, so the kernel picks a free port; getsockname
// reads it back into port. The socket is bound but not yet listening: callers that want
// connections call listen themselves. The caller owns the descriptor and closes it.
int ListeningSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Accepts one connection, keeps the request's bytes and answers 200 "ok" (or the given answer).
class CaptureServer {
 public:
  // The socket is bound and listening before the thread starts. Url is therefore valid as soon as
  // the constructor returns, and a client that connects before accept runs waits in the queue.
  explicit CaptureServer(std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok") {
    fd_ = ListeningSocket(port_);
    ::listen(fd_, 1);
    thread_ = std::thread([this, answer = std::move(answer)] {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      // Five seconds without data end the read, so a client that stops halfway cannot hold this
      // thread, and with it the join in Raw or the destructor.
      timeval tv{5, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      char buf[4096];
      // Reads until the blank line and the declared body are both in. "Content-Length: " is 16
      // characters, so cl + 16 is the first digit, and stoul stops at the line's end. With a
      // 20-byte body the loop stops at end + 4 + 20 bytes; without the header it stops at the
      // blank line.
      for (;;) {
        auto end = raw_.find("\r\n\r\n");
        if (end != std::string::npos) {
          size_t length = 0;
          auto cl = raw_.find("Content-Length: ");
          if (cl != std::string::npos && cl < end) length = std::stoul(raw_.substr(cl + 16));
          if (raw_.size() >= end + 4 + length) break;
        }
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        // Zero means the client closed, a negative value an error or the receive time-out. What
        // has arrived is kept and the answer is still sent.
        if (n <= 0) break;
        raw_.append(buf, static_cast<size_t>(n));
      }
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    });
  }
  // The shutdown wakes an accept that is still waiting because no client came; joining first would
  // then block for good. The descriptor is closed last, when the thread no longer uses it.
  ~CaptureServer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request as it came, once the answer has gone out.
  const std::string& Raw() {
    // The join waits for the exchange to end and makes the thread's writes to raw_ visible here,
    // so no lock is needed. A second call finds nothing to join and returns the same bytes.
    // Without a client this blocks.
    if (thread_.joinable()) thread_.join();
    return raw_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::string raw_;
  std::thread thread_;
};

// Each test gets its own harness and started server, and adds routes relative to the base path.
// Settings are global, so TearDown puts them back for the tests that follow. harness_ is declared
// first and so is destroyed after server_.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { server_.Start(); }
  void TearDown() override { Settings::Reset(); }

  // For tests that care about the outcome alone. Those that look at a task while it is pending
  // call Http::Send and Await separately.
  HttpResponse Exchange(HttpRequest request) { return harness_.Await(Http::Send(std::move(request))); }
  HttpRequest Request(HttpMethod method, const std::string& target) {
    HttpRequest r;
    r.method = method;
    r.url = server_.BaseUrl() + target;
    r.timeoutSeconds = 10;
    return r;
  }

  test::Harness harness_;
  testserver::FixtureServer server_{"/api/v1.0/"};
};

TEST_F(HttpTest, A200AnswerCompletesOnTheMainThreadWithItsBody) {
  // The literal is split before "c" because a hex escape takes every hex digit that follows, and c
  // is one. The three special characters take 3, 3 and 4 bytes, so a body cut or re-encoded on the
  // way would differ.
  const std::string utf8 = "{\"name\":\"Ng\xE1\xBB\x8D" "c \xE2\x9C\x93 \xF0\x9F\x90\x89\"}";
  server_.Route("GET", "system/get_server_status", Answer::Json(200, utf8));
  Task<HttpResponse> task = Http::Send(Request(HttpMethod::Get, "system/get_server_status"));
  // The exchange counts as in flight from the moment Send returns, before a frame has run, and no
  // longer once its result has been delivered.
  EXPECT_EQ(Http::InFlight(), 1);
  bool onMain = false;
  task.ContinueWith([&] { onMain = MainThread::IsCurrent(); });
  HttpResponse r = harness_.Await(task);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_STREQ(HttpResultName(r.result), "Success");
  EXPECT_EQ(r.responseCode, 200);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.body, utf8);
  EXPECT_EQ(Http::InFlight(), 0);
}

// The exchange itself worked, so the status and the page are kept for the caller, and error holds
// the status line. Compare a refused connection, which has neither status nor body.
TEST_F(HttpTest, AnErrorStatusIsAProtocolErrorWithItsBody) {
  const std::string page = "<html><body><h1>500 Internal Server Error</h1></body></html>";
  server_.Route("POST", "battle/claim_battle_result", Answer::Text(500, page, "text/html"));
  HttpRequest request = Request(HttpMethod::Post, "battle/claim_battle_result");
  request.body = "{}";
  HttpResponse r = Exchange(request);
  EXPECT_EQ(r.result, HttpResult::ProtocolError);
  EXPECT_EQ(r.responseCode, 500);
  EXPECT_EQ(r.error, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(r.body, page);
}

TEST_F(HttpTest, HeadersAndBodyGoOutAsGivenAndInOrder) {
  CaptureServer capture;
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = capture.Url("/api/v1.0/mail/get_mail_body?mail_id=12");
  // The names are deliberately not in alphabetical order, so a client that sorted them would fail.
  // The empty value must still go out as a header line with nothing after the colon.
  request.headers = {{"Authorization", "Bearer tok.en"}, {"X-Zeta", "last name first"}, {"X-Alpha", ""}};
  request.contentType = "application/json";
  request.body = "{\"a\":\"\xC3\xA9\",\"b\":[1,2]}";
  request.timeoutSeconds = 10;
  HttpResponse r = Exchange(request);
  EXPECT_EQ(r.body, "ok");
  const std::string& raw = capture.Raw();
  EXPECT_EQ(raw.substr(0, raw.find("\r\n")), "POST /api/v1.0/mail/get_mail_body?mail_id=12 HTTP/1.1");
  // Finds a whole line by the line breaks around it, so "X-Alpha:" matches just when no value
  // follows. The offsets are then compared to prove the order.
  auto at = [&](const std::string& line) { return raw.find("\r\n" + line + "\r\n"); };
  ASSERT_NE(at("Authorization: Bearer tok.en"), std::string::npos) << raw;
  EXPECT_LT(at("Authorization: Bearer tok.en"), at("X-Zeta: last name first"));
  EXPECT_LT(at("X-Zeta: last name first"), at("X-Alpha:"));
  EXPECT_LT(at("X-Alpha:"), at("Content-Type: application/json"));
  // The length counts bytes, not characters: the accented letter takes two, which makes this body
  // 20 bytes long.
  EXPECT_NE(at("Content-Length: " + std::to_string(request.body->size())), std::string::npos);
  // An Expect header would make the client wait for the server's go-ahead before it sends the
  // body, and a form content type would contradict the one given.
  EXPECT_EQ(raw.find("Expect:"), std::string::npos);
  EXPECT_EQ(raw.find("x-www-form-urlencoded"), std::string::npos);
  EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), *request.body);
}

TEST_F(HttpTest, EveryMethodSendsAndCollectsWhatItShould) {
  server_.Route("POST", "a", Answer::Json(200, "posted"));
  server_.Route("PUT", "a", Answer::Json(200, "put"));
  server_.Route("DELETE", "a", Answer::Json(200, "deleted"));
  server_.Route("GET", "a", Answer::Json(200, "got"));
  struct Case {
    HttpMethod method;
    std::optional<std::string> body;
    // An empty optional means the response has no body at all, which differs from a body of length
    // zero. DELETE expects none although its route answers "deleted".
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {HttpMethod::Get, std::nullopt, "got"},
      {HttpMethod::Post, std::nullopt, "posted"},  // no payload, still the declared type
      {HttpMethod::Put, "", "put"},
      {HttpMethod::Delete, std::nullopt, std::nullopt},  // collects no body
      {HttpMethod::Head, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HttpMethodName(c.method));
    // Forgets the previous case's request, so that exactly one is seen below and seen[0] belongs
    // to this case.
    server_.ClearRequests();
    HttpRequest request = Request(c.method, "a");
    request.body = c.body;
    request.contentType = c.method == HttpMethod::Post ? "application/json" : "";
    HttpResponse r = Exchange(request);
    EXPECT_EQ(r.result, HttpResult::Success);
    EXPECT_EQ(r.responseCode, 200);
    EXPECT_EQ(r.body, c.expected);
    auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, HttpMethodName(c.method));
    EXPECT_EQ(seen[0].body, "");
    // A POST without a payload must still state its type and a length of 0, so the server need not
    // guess whether a body follows.
    if (c.method == HttpMethod::Post) {
      EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
      EXPECT_EQ(seen[0].Header("Content-Length"), "0");
    }
  }
}

// No reply ever arrived, so responseCode stays 0, error holds the fixed text and body is absent
// rather than empty.
TEST_F(HttpTest, ARefusedConnectionCannotConnect) {
  int port = 0;
  ::close(ListeningSocket(port));  // bound once, now nobody listens there
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/api/v1.0/system/get_server_status";
  request.timeoutSeconds = 10;
  HttpResponse r = Exchange(request);
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.responseCode, 0);
  EXPECT_EQ(r.error, kHttpCannotConnectError);
  EXPECT_FALSE(r.body);
}

TEST_F(HttpTest, AStalledAnswerTimesOutOnTheEngineClock) {
  server_.Route("GET", "system/get_server_status", Answer::Json(200, "too late").After(60));
  HttpRequest request = Request(HttpMethod::Get, "system/get_server_status");
  request.timeoutSeconds = 2;
  double start = Clock::WallSeconds();
  Task<HttpResponse> task = Http::Send(request);
  // The request must have reached the server before the clock moves; otherwise the time-out might
  // strike while the client is still connecting. At 1.9 of the 2 seconds the task is still
  // pending.
  ASSERT_TRUE(server_.WaitForRequests(1, 5));
  harness_.Advance(1.9);
  EXPECT_FALSE(task.IsCompleted());
  HttpResponse r = harness_.Await(task);
  // The 60-second answer never comes, so the end near 2.0 can come from the request's own time-out
  // alone.
  EXPECT_NEAR(Clock::WallSeconds() - start, 2.0, 0.05);
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.responseCode, 0);
  EXPECT_EQ(r.error, kHttpTimeoutError);
  EXPECT_FALSE(r.body);
  EXPECT_EQ(Http::InFlight(), 0);
  // The abandoned exchange is released by the worker.
  for (int i = 0; i < 500 && MainThread::PendingExternalWork() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(MainThread::PendingExternalWork(), 0);
}

TEST_F(HttpTest, ATimeOutOfZeroIsStillBounded) {
  server_.Route("GET", "system/get_server_status", Answer::Json(200, "too late").After(60));
  HttpRequest request = Request(HttpMethod::Get, "system/get_server_status");
  request.timeoutSeconds = 0;
  // One-second frames cross the long upper bound in few steps. The price is precision: the end can
  // be a whole frame late, hence the tolerance of 1.01 below.
  harness_.SetFrameSeconds(1.0);
  harness_.SetRealWaitPerFrame(0.0002);  // the server is known to be silent
  double start = Clock::WallSeconds();
  Task<HttpResponse> task = Http::Send(request);
  ASSERT_TRUE(server_.WaitForRequests(1, 5));
  // Two seconds short of the bound the exchange must still be waiting, which shows that zero does
  // not mean "give up at once".
  harness_.Advance(kHttpMaxExchangeSeconds - 2);
  EXPECT_FALSE(task.IsCompleted());
  HttpResponse r = harness_.Await(task, 10);
  EXPECT_NEAR(Clock::WallSeconds() - start, kHttpMaxExchangeSeconds, 1.01);
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.error, kHttpTimeoutError);
}

// A listener whose queue is full takes no more connections: a client's connection stays unmade.
TEST_F(HttpTest, AConnectionNeverMadeEndsAtTheConnectTimeOut) {
  int port = 0;
  int listener = ListeningSocket(port);
  // On Linux a backlog of 0 still queues one connection. The filler takes that place and is never
  // accepted, so the client's attempt gets no reply.
  ASSERT_EQ(::listen(listener, 0), 0);
  int filler = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/api/v1.0/system/get_server_status";
  // The two limits lie far apart, so an end near 5 seconds can be put down to the connect limit.
  // The error is then the one for a failed connection, not for a time-out.
  request.timeoutSeconds = 60;
  request.connectTimeoutSeconds = 5;
  harness_.SetFrameSeconds(0.5);
  double start = Clock::WallSeconds();
  Task<HttpResponse> task = Http::Send(request);
  harness_.Advance(4.9);
  EXPECT_FALSE(task.IsCompleted());
  HttpResponse r = harness_.Await(task, 2);
  EXPECT_NEAR(Clock::WallSeconds() - start, 5.0, 0.51);
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.error, kHttpCannotConnectError);
  ::close(filler);
  ::close(listener);

  // A connection that is made is bounded by the time-out alone.
  server_.Route("GET", "system/check", Answer::Json(200, "too late").After(60));
  HttpRequest slow = Request(HttpMethod::Get, "system/check");
  slow.timeoutSeconds = 3;
  // Connecting on this machine takes next to no time. If this limit kept running afterwards, the
  // exchange would end at 1 second instead of the 3 expected below.
  slow.connectTimeoutSeconds = 1;
  start = Clock::WallSeconds();
  Task<HttpResponse> stalled = Http::Send(slow);
  ASSERT_TRUE(server_.WaitForRequests(1, 5));
  HttpResponse late = harness_.Await(stalled, 5);
  EXPECT_NEAR(Clock::WallSeconds() - start, 3.0, 0.51);
  EXPECT_EQ(late.error, kHttpTimeoutError);
}

// A server whose scripted delays follow the harness's clock: while an answer is held, frames do
// not wait for it in real time; it comes in the first frame whose clock reaches the delay.
TEST_F(HttpTest, ADelayOnTheHarnessClockEndsInTheFrameThatReachesIt) {
  testserver::FixtureServer server("/api/v1.0/");
  test_support::DelaysOnEngineClock(server);
  server.Start();
  struct Case {
    double delay;
    double frame;
    int frames;  // the frame that reaches the delay
  };
  // Frame lengths and delays that binary fractions hold exactly.
  const Case cases[] = {{0.25, 1.0 / 64, 16}, {1.0, 0.125, 8}, {0.3, 0.25, 2}};
  // Once let go, the answer is real work again: the frame waits for it (on a busy machine too).
  harness_.SetRealWaitPerFrame(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    server.ClearRequests();
    server.Route("GET", "slow", Answer::Json(200, "late").After(c.delay));
    harness_.SetFrameSeconds(c.frame);
    HttpRequest request;
    request.url = server.BaseUrl() + "slow";
    request.timeoutSeconds = 10;
    const double start = Clock::WallSeconds();
    Task<HttpResponse> task = Http::Send(request);
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    // The server's thread holds the answer just after it records the request.
    for (int i = 0; i < 500 && MainThread::PendingExternalWork() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Zero shows that a held answer is not counted as outside work, which is what lets the next
    // frames run without a real wait.
    EXPECT_EQ(MainThread::PendingExternalWork(), 0);
    harness_.RunFrames(c.frames - 1);
    EXPECT_FALSE(task.IsCompleted());
    harness_.Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(Clock::WallSeconds() - start, c.frames * c.frame);
    EXPECT_EQ(task.Result().body, "late");
  }
  // An answer still held when the server stops is cut short.
  server.Route("GET", "slow", Answer::Json(200, "never").After(60));
  HttpRequest request;
  request.url = server.BaseUrl() + "slow";
  request.timeoutSeconds = 10;
  Task<HttpResponse> task = Http::Send(request);
  // The last round of the loop left one request recorded after its ClearRequests, so this one is
  // the second.
  ASSERT_TRUE(server.WaitForRequests(2, 5));
  server.Stop();
  EXPECT_EQ(harness_.Await(task, 5).result, HttpResult::ConnectionError);
}

TEST_F(HttpTest, ReplyBodiesAboveTheLimitAreNotTakenIn) {
  // A copy of the current settings is changed, so all but the limit stay as they were.
  BuildSettings settings = Settings::Current();
  EXPECT_EQ(settings.http_max_reply_bytes, 16777216);  // 16 × 1024 × 1024
  settings.http_max_reply_bytes = 1000;
  Settings::Set(settings);
  server_.Route("GET", "at/limit", Answer::Text(200, std::string(1000, 'a')));
  // One byte past the limit, while the route above hits it exactly: 1000 bytes fit and 1001 do
  // not.
  server_.Route("GET", "above/limit", Answer::Text(200, std::string(1001, 'a')));
  HttpResponse fits = Exchange(Request(HttpMethod::Get, "at/limit"));
  EXPECT_EQ(fits.result, HttpResult::Success);
  EXPECT_EQ(fits.body->size(), 1000u);
  // Declared by its length, and sent without one (the reply ends when the connection closes).
  HttpResponse declared = Exchange(Request(HttpMethod::Get, "above/limit"));
  // Without a Content-Length the client learns the size as the bytes come in, so it has to stop
  // during the transfer.
  CaptureServer undeclared("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'b'));
  HttpRequest raw;
  raw.url = undeclared.Url("/stream");
  raw.timeoutSeconds = 10;
  HttpResponse streamed = Exchange(raw);
  for (const HttpResponse* r : {&declared, &streamed}) {
    EXPECT_EQ(r->result, HttpResult::DataProcessingError);
    EXPECT_EQ(r->error, "The reply body is larger than the limit of 1000 bytes");
    // The body may be missing or cut short, and value_or covers the first; it may not exceed the
    // limit.
    EXPECT_LE(r->body.value_or("").size(), 1000u);
  }
}

// A server whose certificate no authority vouches for is not talked to.
TEST_F(HttpTest, AnUntrustedCertificateIsRefused) {
  // mkdtemp overwrites the X's in place, so the name must be a writable array and not a pointer to
  // a literal.
  char tmpl[] = "/tmp/palvex-tls-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // The certificate names the very address being called, so the host check has nothing to object
  // to and the missing authority is the reason for the refusal. -nodes leaves the key without a
  // passphrase.
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                              "-addext subjectAltName=IP:127.0.0.1 -keyout " + dir + "/key.pem -out " + dir +
                              "/cert.pem >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";
  testserver::FixtureServer tls("/api/v1.0/");
  tls.UseTls(dir + "/cert.pem", dir + "/key.pem");
  tls.Route("GET", "system/get_server_status", Answer::Json(200, "{}"));
  tls.Start();
  ASSERT_EQ(tls.BaseUrl().rfind("https://", 0), 0u);
  HttpRequest request;
  request.url = tls.BaseUrl() + "system/get_server_status";
  request.timeoutSeconds = 10;
  HttpResponse r = Exchange(request);
  // The server is stopped and the directory removed before the checks, because a failing ASSERT
  // leaves the function at once.
  tls.Stop();
  std::system(("rm -rf " + dir).c_str());
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.responseCode, 0);
  EXPECT_FALSE(r.body);
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error->find("certificate"), std::string::npos) << *r.error;
  // The handshake fails before HTTP begins, so the server has no request to record.
  EXPECT_EQ(tls.RequestCount(), 0u);
}

// A 302 counts as a Success with an empty body, so callers that care must look at responseCode.
// The target route stays untouched.
TEST_F(HttpTest, RedirectsAreNotFollowed) {
  server_.Route("GET", "old", Answer::Redirect(302, server_.BaseUrl() + "new"));
  server_.Route("GET", "new", Answer::Json(200, "followed"));
  HttpResponse r = Exchange(Request(HttpMethod::Get, "old"));
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_EQ(r.responseCode, 302);
  EXPECT_EQ(r.body, "");
  EXPECT_TRUE(server_.Requests("GET", "new").empty());
}

TEST_F(HttpTest, ADroppedConnectionIsAConnectionErrorWithoutABody) {
  // The answers are used in turn: the first request is dropped, the second gets 200. Had the
  // client quietly retried the POST, the first Exchange would have used up the second answer and
  // succeeded.
  server_.Route("POST", "account/renew_token", {Answer::Dropped(), Answer::Json(200, "{}")});
  HttpRequest request = Request(HttpMethod::Post, "account/renew_token");
  HttpResponse first = Exchange(request);
  EXPECT_EQ(first.result, HttpResult::ConnectionError);
  EXPECT_EQ(first.responseCode, 0);
  EXPECT_FALSE(first.body);
  EXPECT_TRUE(first.error && !first.error->empty());
  HttpResponse second = Exchange(request);
  EXPECT_EQ(second.result, HttpResult::Success);
}

TEST_F(HttpTest, UnusableRequestsFailTheTask) {
  // Send does not throw here but returns a task that has already failed, and Result raises the
  // stored exception. The && keeps Result from being called on a task that has not failed. Another
  // exception type counts as a wrong failure.
  auto fails = [&](HttpRequest request) {
    Task<HttpResponse> task = Http::Send(std::move(request));
    return task.IsFaulted() && [&] {
      try {
        task.Result();
      } catch (const ArgumentException&) {
        return true;
      } catch (...) {
      }
      return false;
    }();
  };
  HttpRequest good = Request(HttpMethod::Get, "x");
  HttpRequest r = good;
  r.url = "ftp://127.0.0.1/x";
  EXPECT_TRUE(fails(r));
  r.url = "not a url at all";
  EXPECT_TRUE(fails(r));
  r = good;
  // A line break within a value would begin a second header line on the wire.
  r.headers = {{"Authorization", "Bearer x\r\nX-Injected: 1"}};
  EXPECT_TRUE(fails(r));
  r.headers = {{"Bad Name", "v"}};
  EXPECT_TRUE(fails(r));
  r = good;
  r.body = "a GET carries no body";
  EXPECT_TRUE(fails(r));
  // This overload returns no task that could carry the failure, so it throws to the caller
  // directly.
  EXPECT_THROW(Http::Send(r, [](HttpResponse) {}), ArgumentException);
  EXPECT_EQ(Http::InFlight(), 0);
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(HttpTest, AResetEngineDropsItsExchanges) {
  server_.Route("GET", "slow", Answer::Json(200, "x").After(60));
  bool called = false;
  Http::Send(Request(HttpMethod::Get, "slow"), [&](HttpResponse) { called = true; });
  // The reset has to strike an exchange that is truly under way, so the server must have the
  // request first.
  ASSERT_TRUE(server_.WaitForRequests(1, 5));
  Engine::Reset();
  // A few frames give a callback that survived the reset the chance to run and be noticed.
  harness_.RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(Http::InFlight(), 0);
  // The worker lets go in its own time after the reset; this waits at most 500 × 2 ms, one second.
  for (int i = 0; i < 500 && MainThread::PendingExternalWork() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(MainThread::PendingExternalWork(), 0);
}

}  // namespace
}  // namespace engine
