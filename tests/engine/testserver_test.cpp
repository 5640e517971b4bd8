// The fixture server, spoken to over a plain socket so that the test does not lean on the
// engine's HTTP client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

namespace {

using testserver::Answer;
using testserver::FixtureServer;

// Sends `request` as it is and reads the answer until the server closes the connection.
std::string Exchange(int port, const std::string& request) {
  // Each call opens a connection of its own and returns the raw answer, status line and headers
  // included, so the tests see the bytes as the server sent them.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The five seconds bound each recv, not the whole exchange. If a server leaves the connection
  // open without sending, the read loop ends then and hands back what has arrived so far.
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    // The marker keeps a failed connect apart from the empty string, which the tests below expect
    // when a connection is closed without a byte.
    return "<connect failed>";
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  // An answer may arrive in several pieces, so they are gathered until the connection ends. This
  // is why the requests carry "Connection: close": on a connection kept open, the loop would sit
  // until the receive timeout.
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // Zero is an orderly close and a negative value an error or the timeout. All of them end the
    // answer.
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// The target goes out unchanged, so a caller has to write the prefix itself, as in
// "/api/v1.0/nothing/here".
std::string Get(int port, const std::string& target) {
  return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
}

// Without a line end, find gives npos and substr returns the whole text. An empty answer thus
// stays empty, and "<connect failed>" shows up in full in the failure message.
std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
// The body is what follows the first blank line, four characters past where it was found, with no
// decoding. An answer without a blank line gives "" just as an empty body does.
std::string Body(const std::string& answer) {
  auto p = answer.find("\r\n\r\n");
  return p == std::string::npos ? "" : answer.substr(p + 4);
}

// Two answers are scripted and the same POST is sent three times, so the replies are 500, 200 and
// 200 again. The records are then compared with the bytes of the first request, part by part.
TEST(FixtureServer, AnswersInTurnAndRecordsEveryRequest) {
  FixtureServer server("/api/v1.0/");
  // A target without a leading slash is taken under the prefix, so this route is reached at
  // /api/v1.0/account/device_login.
  server.Route("POST", "account/device_login",
               {Answer::Json(500, R"({"code":1})"), Answer::Json(200, R"({"token":"abc"})")});
  server.Start();
  // The test picks no port, so it asks the server for the one in use once it has started.
  EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v1.0/");

  // Content-Length has to match the body by hand: {"device_uuid":"d"} is 19 characters. Whoever
  // changes the body must change the number too.
  const std::string post =
      "POST /api/v1.0/account/device_login?x=1 HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer t0k\r\n"
      "Content-Type: application/json\r\nContent-Length: 19\r\nConnection: close\r\n\r\n{\"device_uuid\":\"d\"}";
  // The path-only route also answers a target with a query.
  std::string first = Exchange(server.Port(), post);
  EXPECT_EQ(StatusLine(first), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(Body(first), R"({"code":1})");
  EXPECT_EQ(Body(Exchange(server.Port(), post)), R"({"token":"abc"})");
  EXPECT_EQ(Body(Exchange(server.Port(), post)), R"({"token":"abc"})");  // the last answer repeats

  // The records are looked up by the target as sent, less the prefix but with its query, although
  // the route that answered was scripted without one.
  auto recorded = server.Requests("POST", "account/device_login?x=1");
  // An assertion that ends the test on failure, because recorded[0] would be out of range in an
  // empty list.
  ASSERT_EQ(recorded.size(), 3u);
  const auto& r = recorded[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/api/v1.0/account/device_login?x=1");
  EXPECT_EQ(r.path, "/api/v1.0/account/device_login");
  EXPECT_EQ(r.query, "x=1");
  // The relative form drops the prefix but keeps the query, whereas the path keeps the prefix and
  // drops the query.
  EXPECT_EQ(r.relative, "account/device_login?x=1");
  EXPECT_EQ(r.body, "{\"device_uuid\":\"d\"}");
  // The request spells the name "Authorization", so finding it in lower case shows that header
  // names match without regard to case.
  EXPECT_EQ(r.Header("authorization"), "Bearer t0k");
  EXPECT_EQ(r.HeaderCount("Content-Type"), 1u);
  EXPECT_FALSE(r.Header("REMOTE_ADDR"));  // the library's own entries are not headers that were sent
  EXPECT_EQ(server.RequestCount(), 3u);
}

// The route for any query is scripted before the one for mail_id=7, yet mail_id=7 gets "seven".
// The closer match decides, not the order of scripting.
TEST(FixtureServer, MatchesExactTargetsFirstAndFallsBack) {
  FixtureServer server("/api/v1.0/");
  server.Route("GET", "mail/get_mail_body", Answer::Json(200, "any"));
  server.Route("GET", "mail/get_mail_body?mail_id=7", Answer::Json(200, "seven"));
  // A leading slash places the target at the root of the server, outside the prefix.
  server.Route("GET", "/outside", Answer::Text(204, ""));
  server.Start();
  EXPECT_EQ(Body(Get(server.Port(), "/api/v1.0/mail/get_mail_body?mail_id=7")), "seven");
  EXPECT_EQ(Body(Get(server.Port(), "/api/v1.0/mail/get_mail_body?mail_id=8")), "any");
  EXPECT_EQ(StatusLine(Get(server.Port(), "/outside")), "HTTP/1.1 204 No Content");
  // With no fallback set, a target that has no route gets 404.
  std::string unrouted = Get(server.Port(), "/api/v1.0/nothing/here");
  EXPECT_EQ(StatusLine(unrouted), "HTTP/1.1 404 Not Found");
  // The fallback is changed while the server runs and holds from the next request on, so the same
  // target now gives 503 in place of 404.
  server.SetFallback(Answer::Json(503, "{}"));
  EXPECT_EQ(StatusLine(Get(server.Port(), "/api/v1.0/nothing/here")), "HTTP/1.1 503 Service Unavailable");
  // A POST to a target scripted only for GET is not routed.
  EXPECT_EQ(StatusLine(Exchange(server.Port(), "POST /outside HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 503 Service Unavailable");
}

// The length is taken from the body, so the empty body in the cases below goes out with
// Content-Length 0.
std::string Post(int port, const std::string& target, const std::string& body) {
  return Exchange(port, "POST " + target +
                            " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// One server is used throughout, so each step depends on the routes and used-up answers left by
// the steps before it.
TEST(FixtureServer, RoutesForBodiesAnswerTheRequestsWhoseBodyHoldsTheirMembers) {
  // A routes file whose route for any body comes after those for bodies.
  auto routes = testserver::ParseRoutesFile(R"({"prefix": "/api/v1.0/", "routes": [
    {"method": "POST", "target": "asset/open_chest", "request_body": {"owned_chest_id": 301},
     "answers": [{"body": "301 first"}, {"body": "301 again"}]},
    {"method": "POST", "target": "asset/open_chest", "request_body": {"owned_chest_id": 302, "meta": {"k": 1}},
     "answer": {"body": "302"}},
    {"method": "POST", "target": "asset/open_chest", "answer": {"body": "any"}}]})");
  FixtureServer server(routes.prefix);
  // The prefix went in through the constructor above; this call scripts the routes on the server
  // before it starts.
  testserver::ApplyRoutes(server, routes);
  server.Start();
  const std::string target = "/api/v1.0/asset/open_chest";
  struct Case {
    const char* body;
    const char* answer;
  };
  // The order of the rows matters: the first three use up the answers of the 301 route in turn.
  // Moving or removing one changes what the others should expect.
  const Case cases[] = {
      {R"({"owned_chest_id":301,"extra":true})", "301 first"},    // other members do not matter
      {R"({"owned_chest_id":301})", "301 again"},                 // answers in turn
      {R"({"owned_chest_id":301})", "301 again"},                 // the last repeats
      {R"({"owned_chest_id":302,"meta":{"k":1,"j":2}})", "302"},  // nested objects hold their members
      {R"({"owned_chest_id":302,"meta":{"k":2}})", "any"},
      {R"({"owned_chest_id":"301"})", "any"},  // a text is not a number
      {"not json", "any"},
      {"", "any"},
  };
  for (const Case& c : cases) {
    // The body is added to the failure message, as all the rows share the same check.
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Body(Post(server.Port(), target, c.body)), c.answer);
  }
  // Scripting the same body again replaces its answers; scripting the target for any body drops
  // the routes for bodies.
  server.RouteForBody("POST", "asset/open_chest", nlohmann::json{{"owned_chest_id", 301}}, {Answer::Json(200, "new")});
  // Had the old list stayed in front, this would still be "301 again", the answer that was
  // repeating.
  EXPECT_EQ(Body(Post(server.Port(), target, R"({"owned_chest_id":301})")), "new");
  // This route names no body. If the route for 301 had survived it, the next request would still
  // get "new".
  server.Route("POST", "asset/open_chest", Answer::Json(200, "only"));
  EXPECT_EQ(Body(Post(server.Port(), target, R"({"owned_chest_id":301})")), "only");
  // Clearing a path drops its routes for every query and body.
  server.RouteForBody("POST", "asset/open_chest?x=1", nlohmann::json{{"owned_chest_id", 301}},
                      {Answer::Json(200, "x")});
  // The path is given without a query, yet the route scripted for ?x=1 goes as well as the one for
  // any body. No fallback is set here, so both requests below end in 404.
  server.ClearRoutesOf("POST", "asset/open_chest");
  EXPECT_EQ(StatusLine(Post(server.Port(), target + "?x=1", R"({"owned_chest_id":301})")), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(StatusLine(Post(server.Port(), target, "{}")), "HTTP/1.1 404 Not Found");
}

// The server is built without a prefix, so the routes and the requests use the same targets with a
// leading slash.
TEST(FixtureServer, AnswersWithHeadersAfterADelayOrDropsTheConnection) {
  FixtureServer server;
  server.Route("GET", "/moved", Answer::Redirect(302, "/elsewhere"));
  server.Route("GET", "/slow", Answer::Json(200, "late").After(0.2));
  server.Route("GET", "/drop", Answer::Dropped());
  server.Start();

  std::string moved = Get(server.Port(), "/moved");
  EXPECT_EQ(StatusLine(moved), "HTTP/1.1 302 Found");
  // The line ends on both sides make this match the whole header line, not a longer value or a
  // name that merely ends in Location.
  EXPECT_NE(moved.find("\r\nLocation: /elsewhere\r\n"), std::string::npos);

  // The steady clock does not jump when the system time is set, so the measured wait is the real
  // one.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Body(Get(server.Port(), "/slow")), "late");
  // The delay is 200 ms; the 10 ms below it leave room for the timer's rounding. No upper bound is
  // checked, since a loaded machine may take longer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));

  EXPECT_EQ(Get(server.Port(), "/drop"), "");  // closed without a byte
  // A request whose connection is dropped is still recorded, so a test can count attempts that got
  // no answer.
  EXPECT_EQ(server.Requests("GET", "/drop").size(), 1u);
}

TEST(FixtureServer, StoppingCutsAWaitingAnswerShort) {
  // A delay past what a clock can count waits as long as the longest one, it does not end at once.
  for (double delay : {60.0, 1e308}) {
    SCOPED_TRACE(delay);
    // Each delay gets a server of its own, because the round ends with the server stopped and its
    // count is expected to be 1.
    FixtureServer server;
    server.Route("GET", "/stall", Answer::Json(200, "never").After(delay));
    server.Start();
    // A value the exchange would not return, so the check for "" below proves that the client
    // thread came back and stored its result.
    std::string answer = "unset";
    // Get blocks until the connection closes, so it needs its own thread. The answer is read only
    // after join, which keeps the two threads from touching the string at once.
    std::thread client([&] { answer = Get(server.Port(), "/stall"); });
    // Stopping before the request has arrived would test nothing, so the test first waits until
    // the server has seen it.
    ASSERT_TRUE(server.WaitForRequests(1, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the answer waiting
    auto start = std::chrono::steady_clock::now();
    server.Stop();
    client.join();
    // The bound lies far below the 60 second delay, so waiting the delay out fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The connection closes without a byte: "never" is not sent early when the wait is cut short.
    EXPECT_EQ(answer, "");
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.RequestCount(), 1u);  // the records outlive the stop
  }
}

// The parsed structure is checked first and then the running server, so a failure tells reading
// the file apart from applying it.
TEST(FixtureServerRoutesFile, ScriptsTheServer) {
  auto routes = testserver::ParseRoutesFile(R"({
    "prefix": "/api/v1.0/",
    "routes": [
      {"method": "GET", "target": "system/get_server_status",
       "answer": {"status": 200, "body": {"current_status": 1, "seconds_until_completion": 0}}},
      {"method": "POST", "target": "account/renew_token",
       "answers": [{"drop": true}, {"status": 401, "body": "no", "content_type": "text/plain", "headers": {"X-A": "b"}, "delay": 0.01}]}
    ],
    "fallback": {"status": 418}
  })");
  EXPECT_EQ(routes.prefix, "/api/v1.0/");
  ASSERT_EQ(routes.routes.size(), 2u);
  // The first route uses "answer" and this one "answers"; both forms fill the same list, here with
  // a drop followed by a 401.
  EXPECT_EQ(routes.routes[1].answers.size(), 2u);
  EXPECT_TRUE(routes.routes[1].answers[0].drop);
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // comma inside the braces.
  EXPECT_EQ(routes.routes[1].answers[1].headers, (testserver::HeaderList{{"X-A", "b"}}));

  FixtureServer server(routes.prefix);
  testserver::ApplyRoutes(server, routes);
  server.Start();
  // A body written as a JSON object goes out as compact text, without the spaces it has in the
  // file.
  EXPECT_EQ(Body(Get(server.Port(), "/api/v1.0/system/get_server_status")), R"({"current_status":1,"seconds_until_completion":0})");
  // The fallback in the file gives only a status, and that is enough to answer a target without a
  // route.
  EXPECT_EQ(StatusLine(Get(server.Port(), "/api/v1.0/what")), "HTTP/1.1 418 I'm a teapot");
}

TEST(FixtureServerRoutesFile, RejectsMalformedFilesClearly) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The fragments pin the wording that points to the mistake, including the number as written:
  // 18446744073709551615 is 2^64 - 1 and would show as -1 if it passed through a signed 64-bit
  // integer.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"routes": 3})", "\"routes\" must be an array"},
      {R"({"routes": [{"target": "/x", "answer": {}}]})", "\"method\""},
      {R"({"routes": [{"method": "GET", "target": "/x"}]})", "either \"answer\" or \"answers\""},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": "200"}}]})",
       "\"status\" must be a whole number"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"stauts": 200}}]})", "unknown member \"stauts\""},
      {R"({"routes": [{"method": "POST", "target": "/x", "request_body": [1], "answer": {}}]})",
       "\"request_body\" must be an object"},
      // Values that would go out as something else, or break the server's head or clock.
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": 99999999999}}]})",
       "\"status\" must be a whole number from 100 to 599, not 99999999999"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": 18446744073709551615}}]})",
       "from 100 to 599, not 18446744073709551615"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": 99}}]})", "from 100 to 599, not 99"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": 600}}]})", "from 100 to 599, not 600"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"status": -200}}]})", "from 100 to 599, not -200"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"delay": 1e308}}]})",
       "\"delay\" must be a number of seconds from 0 to 86400, not 1e+308"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"delay": 86400.5}}]})", "from 0 to 86400"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"delay": -1}}]})", "from 0 to 86400"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"headers": {"X Y": "v"}}}]})",
       "header name \"X Y\" is not a field name"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"headers": {"X:Y": "v"}}}]})",
       "header name \"X:Y\" is not a field name"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"headers": {"": "v"}}}]})",
       "header name \"\" is not a field name"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"headers": {"X-A": "v\r\nX-B: w"}}}]})",
       "header \"X-A\" holds a line break or another control character"},
      {R"({"routes": [{"method": "GET", "target": "/x", "answer": {"content_type": "text/plain\nX-B: w"}}]})",
       "\"content_type\" must be text without control characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A try block is used rather than EXPECT_THROW because the message has to be examined, not
    // just the type.
    try {
      testserver::ParseRoutesFile(c.text);
      // Reached only when the parser returns normally. The failure is not fatal, so the remaining
      // rows are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// The bounds themselves are taken, as is what HTTP allows in a name and a value.
TEST(FixtureServerRoutesFile, TakesTheBoundsOfEachValue) {
  // In a raw string the backslashes reach the parser, so \t and \" are JSON escapes here. In the
  // expected value below, the C++ compiler turns them into the same characters.
  auto routes = testserver::ParseRoutesFile(R"({"routes": [{"method": "GET", "target": "/x", "answers": [
      {"status": 100, "delay": 0}, {"status": 599, "delay": 86400},
      {"headers": {"X-a_b.c~!#$%&'*+^`|9": "a value\twith a tab, \"quotes\" and é"}}]}]})");
  // The reference points into routes, which has to stay alive while the answers are read.
  const std::vector<Answer>& answers = routes.routes.at(0).answers;
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].status, 100);
  EXPECT_EQ(answers[1].status, 599);
  EXPECT_EQ(answers[1].delaySeconds, 86400);
  EXPECT_EQ(answers[2].headers,
            (testserver::HeaderList{{"X-a_b.c~!#$%&'*+^`|9", "a value\twith a tab, \"quotes\" and é"}}));
}

// A load asked to stop gives up (the server tool's stop does not wait for a long load).
TEST(FixtureServerRoutesFile, ALoadAskedToStopGivesUp) {
  const std::string text = R"({"routes": [{"method": "GET", "target": "/x", "answer": {}}]})";
  std::atomic<bool> stop{false};
  // The flag is passed by address and is still false, so the load runs to its end. This shows that
  // the exception below comes from the flag and not from the text.
  EXPECT_EQ(testserver::ParseRoutesFile(text, &stop).routes.size(), 1u);
  stop = true;
  // The exception type is its own, so a caller can tell a load that was stopped from a file that
  // is wrong.
  EXPECT_THROW(testserver::ParseRoutesFile(text, &stop), testserver::RoutesLoadStopped);
}

TEST(FixtureServerRoutesFile, DepthIsBounded) {
  // Builds a valid file whose body is arrays inside one another: depth 2 gives "body": [[]].
  auto nested = [](int depth) {
    return R"({"routes": [{"method": "GET", "target": "/x", "answer": {"body": )" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}}]}";
  };
  // The document, the routes, the route and the answer are four levels around the body.
  auto routes = testserver::ParseRoutesFile(nested(testserver::kMaxRoutesDepth - 4));
  // The compact body is the brackets alone, one opening and one closing for each level. With the
  // limit of 256 that is 252 levels and 504 characters.
  EXPECT_EQ(routes.routes.at(0).answers.at(0).body.size(), 2u * (testserver::kMaxRoutesDepth - 4));
  // The first depth is one level past the limit. The second is deep enough to exhaust the stack of
  // a parser that recursed without a bound, so the limit must act during parsing.
  for (int depth : {testserver::kMaxRoutesDepth - 3, 1000000}) {
    try {
      testserver::ParseRoutesFile(nested(depth));
      ADD_FAILURE() << "accepted " << depth;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("nest deeper than 256 levels"), std::string::npos) << e.what();
    }
  }
}

TEST(FixtureServerRoutesFile, PortsAreWholeNumbersUpTo65535) {
  struct Case {
    const char* text;
    // No value means the text is refused, which keeps it apart from port 0, a number that is
    // accepted.
    std::optional<int> port;
  };
  // The rows sit on both sides of the 16-bit limit, and 99999999999 does not fit a 32-bit int
  // either, so it must be refused rather than wrapped. Trailing characters, as in "80x", spoil the
  // whole text.
  const Case cases[] = {
      {"8080", 8080}, {"0", 0},           {"65535", 65535},     {"65536", std::nullopt}, {"70000", std::nullopt},
      {"abc", std::nullopt}, {"", std::nullopt}, {"80x", std::nullopt}, {"-1", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(testserver::ParsePort(c.text), c.port) << c.text;
}

}  // namespace
