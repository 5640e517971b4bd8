// A scripted HTTP server on 127.0.0.1 that stands in for the game server in tests. Each test
// scripts the answers per method and target (path with query): status, body, headers, a delay,
// or a dropped connection; a route may give a different answer on each call. Every request is
// recorded for the test to inspect. It is a test fixture, not a game server.
//
//   testserver::FixtureServer server("/api/v1.0/");
//   server.Route("GET", "system/get_server_status", testserver::Answer::Json(200, R"({"current_status":1})"));
//   server.Start();
//   ... the client under test uses server.BaseUrl() ("http://127.0.0.1:<port>/api/v1.0/") ...
//   EXPECT_EQ(server.Requests("GET", "system/get_server_status").size(), 1u);
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The longest delay an answer waits (a longer one waits this long).
inline constexpr double kMaxDelaySeconds = 86400;

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  HeaderList headers;
  // Seconds to wait before answering, on the server's delay clock (real time unless one is set;
  // cut short when the server stops).
  double delaySeconds = 0;
  // Closes the connection without sending anything.
  bool drop = false;
  // When set: sends the status, the headers (with the whole body's length) and only this many
  // bytes of the body, then closes the connection, as an answer broken off in transit.
  std::optional<size_t> truncateAfter;

  static Answer Json(int status, std::string body);
  static Answer Text(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");
  static Answer Dropped();
  static Answer Redirect(int status, std::string location);
  // `body` announced whole but broken off after `sentBytes` bytes.
  static Answer Truncated(int status, std::string body, size_t sentBytes);
  // This answer, sent after `seconds` on the server's delay clock.
  Answer After(double seconds) const;
};

// How scripted delays pass, on the server's threads. `wait(seconds, stopping)` blocks until the
// delay has passed, or until `stopping` holds once `wake()` has been called; true when it passed.
// A test on simulated time sets one that follows its clock (tests/support/simulated_delays.h).
struct DelayClock {
  std::function<bool(double seconds, const std::atomic<bool>& stopping)> wait;
  std::function<void()> wake;
};

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;     // after '?', empty when none
  std::string relative;  // target without the server's prefix (the target itself when outside it)
  // As received, grouped by name: the server library does not keep the order across names.
  HeaderList headers;
  std::string body;

  // The first value of a header (names compare case-insensitively).
  std::optional<std::string> Header(std::string_view name) const;
  size_t HeaderCount(std::string_view name) const;
};

class FixtureServer {
 public:
  // `prefix` is the path under which relative targets live; it starts and ends with '/'.
  explicit FixtureServer(std::string prefix = "/");
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  // Binds 127.0.0.1 (a free port unless one is given) and serves on its own threads.
  // Raises std::runtime_error when the port cannot be bound. Ignores SIGPIPE in the process.
  void Start(int port = 0);
  // Requests served at once from the next Start on (each open connection holds one); the server
  // library's default otherwise.
  void SetWorkerThreads(int count);
  // From the next Start on: sends answers without waiting to fill a packet (TCP_NODELAY, the
  // default), or (false) lets the system hold a small answer back until the client acknowledges
  // what came before, which costs a delayed acknowledgement (about 40 ms) per exchange.
  void SetTcpNoDelay(bool on);
  // From the next Start on: false closes every connection after its answer, so each request
  // arrives on a fresh connection (a client then never resends a request on its own after a
  // dropped answer on a reused connection).
  void SetConnectionReuse(bool on);
  // Scripted delays pass on `clock` (before Start); real time when it is unset.
  void SetDelayClock(DelayClock clock);
  // Serves HTTPS with this certificate and key (PEM files) from the next Start on.
  void UseTls(std::string certificateFile, std::string privateKeyFile);
  // Stops serving; delayed answers still waiting are cut short. Routes and records stay.
  void Stop();
  bool IsRunning() const;
  int Port() const;
  // "http://127.0.0.1:<port>" ("https://" with TLS)
  std::string Origin() const;
  // Origin followed by the prefix: the base URL to give the client.
  std::string BaseUrl() const;
  const std::string& Prefix() const;

  // Scripts `method` (upper case) on `target`: a path with its query, absolute ("/x?y") or relative
  // to the prefix ("system/check_update"). A request matches a route with its exact target, else
  // one with its path and no query. Successive matching requests take successive answers; the
  // last answer repeats. Scripting a target again replaces its answers, those for particular
  // bodies included.
  void Route(std::string method, std::string target, Answer answer);
  void Route(std::string method, std::string target, std::vector<Answer> answers);
  // Scripts `method` on `target` for the requests whose body, read as JSON, holds every member of
  // `body` with its value (nested objects alike; other values, arrays included, compare whole):
  // for a target, its routes for bodies are tried in the order scripted before its route for any
  // body. Scripting the same body again replaces its answers.
  void RouteForBody(std::string method, std::string target, nlohmann::json body, std::vector<Answer> answers);
  void ClearRoutes();
  // Drops every route of `method` on the path of `target` (relative or absolute; a query is
  // ignored), whatever its query or body.
  void ClearRoutesOf(std::string_view method, std::string_view target);
  // The answer to requests no route matches (404 with a small JSON body unless set).
  void SetFallback(Answer answer);

  std::vector<RecordedRequest> Requests() const;
  // The requests to one method and target (resolved as for Route; exact target, query included).
  std::vector<RecordedRequest> Requests(std::string_view method, std::string_view target) const;
  size_t RequestCount() const;
  void ClearRequests();
  // Waits up to `seconds` of real time until `count` requests in all have arrived.
  bool WaitForRequests(size_t count, double seconds) const;

  // Called on a server thread for every request, with the answer about to be given.
  void SetObserver(std::function<void(const RecordedRequest&, const Answer&)> observer);

  // The absolute form of a target (relative targets are put under the prefix).
  std::string Resolve(std::string_view target) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testserver
