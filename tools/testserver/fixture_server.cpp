/*
 * Runs an HTTP or HTTPS server on the loopback address that gives prepared answers and records
 * what it was asked. Library worker threads enter Handle, which picks an answer and records the
 * request under one mutex, tells waiters and the observer, then delays, drops, truncates or sends
 * the answer. Tests change routes and read records through the public methods, which take the same
 * mutex. Server options are read by Start, so they are set before it. Stop wakes delayed answers
 * and joins the listening thread before the server is destroyed.
 */
#include "tools/testserver/fixture_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace testserver {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters of `b` as `a` has. The
  // casts matter because std::tolower is undefined for negative values other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Headers the server library adds to every request for its handlers; they were not sent.
bool IsLibraryHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// In host byte order. The -1 for other address families, such as Unix sockets, matches no bound
// port.
int PortOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// Shuts down the server side of connections, found by their ports among our descriptors:
// the one to `remotePort`, or every connection when `remotePort` is -1.
bool ShutDownConnections(int localPort, int remotePort) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return false;
  bool done = false;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    // Skips "." and "..", which are not numbers.
    if (!end || *end != '\0' || fd < 0) continue;
    sockaddr_storage local{}, peer{};
    socklen_t localLen = sizeof local, peerLen = sizeof peer;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    // Fails for the listening socket, which has no peer, so that one is left alone.
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
    // A client in this process has descriptors here too, with the ports swapped. For server port
    // 8080 and client port 50000, the server side has local 8080 and peer 50000 and matches; the
    // client side has local 50000 and does not.
    if (PortOf(local) == localPort && (remotePort == -1 || PortOf(peer) == remotePort)) {
      ::shutdown(static_cast<int>(fd), SHUT_RDWR);
      // The descriptor is shut down but not closed: the library still owns it and closes it later.
      done = true;
      if (remotePort != -1) break;
    }
  }
  ::closedir(dir);
  return done;
}

// The server library listens with a backlog of 5 connections: beyond that, a burst of new
// connections (a client sending forty reports at once, each on a fresh connection) sees its SYN
// dropped and retried a second later. Listening again on the bound socket raises the backlog.
void RaiseListenBacklog(int localPort) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    if (!end || *end != '\0' || fd < 0) continue;
    int listening = 0;
    socklen_t size = sizeof listening;
    // Leaves only listening sockets; accepted connections share the same local port and would
    // match below.
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    sockaddr_storage local{};
    socklen_t localLen = sizeof local;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    if (PortOf(local) == localPort) {
      ::listen(static_cast<int>(fd), SOMAXCONN);
      break;
    }
  }
  ::closedir(dir);
}

// A sequence of answers for successive requests; the last one repeats.
struct RouteState {
  std::vector<Answer> answers;
  size_t calls = 0;

  Answer Next() {
    // With two answers, calls 0, 1 and 2 give indexes 0, 1 and 1. The list must not be empty, or
    // size() - 1 wraps round; PickAt checks that before calling.
    size_t i = std::min(calls, answers.size() - 1);
    ++calls;
    return answers[i];
  }
};

struct BodyRoute {
  nlohmann::json body;
  RouteState state;
};

// Whether `actual` holds every member of `wanted` with its value, nested objects alike.
bool Holds(const nlohmann::json& actual, const nlohmann::json& wanted) {
  // Only objects match in part: {"a":1} holds in {"a":1,"b":2}, but the array [1] does not hold in
  // [1,2]. An empty wanted object matches any object.
  if (!wanted.is_object()) return actual == wanted;
  if (!actual.is_object()) return false;
  for (const auto& [key, value] : wanted.items()) {
    auto it = actual.find(key);
    if (it == actual.end() || !Holds(*it, value)) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Answers and records

Answer Answer::Json(int status, std::string body) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

Answer Answer::Text(int status, std::string body, std::string contentType) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  return a;
}

// The other fields keep their defaults, since Handle cuts the connection before using them.
Answer Answer::Dropped() {
  Answer a;
  a.drop = true;
  return a;
}

Answer Answer::Redirect(int status, std::string location) {
  Answer a = Text(status, "");
  a.headers.emplace_back("Location", std::move(location));
  return a;
}

// Keeps the whole body, because its full size is what gets announced. A `sentBytes` above that
// size is lowered to it in Handle.
Answer Answer::Truncated(int status, std::string body, size_t sentBytes) {
  Answer a = Json(status, std::move(body));
  a.truncateAfter = sentBytes;
  return a;
}

// Works on a copy, so it combines with the other makers: Dropped().After(2) waits two seconds and
// then cuts the connection.
Answer Answer::After(double seconds) const {
  Answer a = *this;
  a.delaySeconds = seconds;
  return a;
}

// Gives the first match when a header was sent more than once; HeaderCount tells whether it was.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (EqualsIgnoreCase(k, name)) return v;
  }
  return std::nullopt;
}

size_t RecordedRequest::HeaderCount(std::string_view name) const {
  return static_cast<size_t>(std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return EqualsIgnoreCase(h.first, name); }));
}

// ---------------------------------------------------------------------------------------------
// Server

struct FixtureServer::Impl {
  std::string prefix;
  // Guards the routes, fallback, records, observer and `stopping`. The options further down are
  // read without it.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;  // a request recorded, or the server stopping
  // Keyed by method and resolved target, including any query string.
  std::map<std::pair<std::string, std::string>, RouteState> routes;
  std::map<std::pair<std::string, std::string>, std::vector<BodyRoute>> bodyRoutes;
  Answer fallback = Answer::Json(404, R"({"error":"no route"})");
  std::vector<RecordedRequest> records;
  std::function<void(const RecordedRequest&, const Answer&)> observer;
  bool stopping = false;
  std::atomic<bool> stoppingFlag{false};  // `stopping` for the delay clock, which reads it unlocked
  DelayClock delayClock;

  std::string certificateFile;
  std::string privateKeyFile;
  int workerThreads = 0;
  bool tcpNoDelay = true;
  bool connectionReuse = true;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  // The answer of the route for (method, target), its routes for bodies first; none when neither.
  std::optional<Answer> PickAt(const std::pair<std::string, std::string>& key, const std::string& body) {
    if (auto b = bodyRoutes.find(key); b != bodyRoutes.end()) {
      // With exceptions off, a body that is not JSON gives a discarded value, which matches no
      // body route and falls through to the plain route.
      const nlohmann::json actual = nlohmann::json::parse(body, nullptr, false);
      // The first route that holds wins, in order of registration, so a narrower body must be
      // registered before a wider one.
      for (BodyRoute& route : b->second) {
        if (!actual.is_discarded() && !route.state.answers.empty() && Holds(actual, route.body)) {
          return route.state.Next();
        }
      }
    }
    if (auto it = routes.find(key); it != routes.end() && !it->second.answers.empty()) return it->second.Next();
    return std::nullopt;
  }

  // The caller holds the mutex, since picking advances the route's count.
  Answer Pick(const std::string& method, const std::string& target, const std::string& path, const std::string& body) {
    // A HEAD request is answered as the GET of the same target would be.
    for (const std::string& m :
         method == "HEAD" ? std::vector<std::string>{"HEAD", "GET"} : std::vector<std::string>{method}) {
      // The exact target is tried before the bare path: "/v1/a?x=1" first, then "/v1/a". For HEAD,
      // both are tried under HEAD before either under GET.
      for (const std::string* t : {&target, &path}) {
        if (auto answer = PickAt({m, *t}, body)) return *answer;
      }
    }
    return fallback;
  }

  // False when the server stopped first.
  bool Wait(double seconds) {
    // (A clock's duration holds whole nanoseconds in 64 bits: a day fits, 1e308 seconds do not.)
    seconds = std::min(seconds, kMaxDelaySeconds);
    // A replacement clock takes the place of the real wait and follows the same rule for its
    // result. It is called without the mutex, hence the atomic flag.
    if (delayClock.wait) return delayClock.wait(seconds, stoppingFlag);
    std::unique_lock lock(mutex);
    // Every recorded request also signals `changed`; the predicate sends the thread back to
    // waiting unless the server is stopping.
    changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    return !stopping;
  }

  // Runs on a library worker thread, possibly several at once. A delayed answer occupies its
  // worker for the whole delay.
  void Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.target = req.target.empty() ? req.path : req.target;
    auto q = rec.target.find('?');
    // For prefix "/v1/" and target "/v1/heroes?id=3", path is "/v1/heroes", query "id=3" and
    // relative "heroes?id=3". Without a '?', find gives npos and substr takes the whole target.
    rec.path = rec.target.substr(0, q);
    rec.query = q == std::string::npos ? "" : rec.target.substr(q + 1);
    rec.relative = rec.target.rfind(prefix, 0) == 0 ? rec.target.substr(prefix.size()) : rec.target;
    for (const auto& [k, v] : req.headers) {
      if (!IsLibraryHeader(k)) rec.headers.emplace_back(k, v);
    }
    rec.body = req.body;

    Answer answer;
    std::function<void(const RecordedRequest&, const Answer&)> observe;
    {
      // Picking and recording share one lock, so the order of the records is the order in which
      // answers were handed out.
      std::lock_guard lock(mutex);
      answer = Pick(rec.method, rec.target, rec.path, rec.body);
      records.push_back(rec);
      // Copied so that it can be called after the lock is released: an observer that calls the
      // server's own methods would otherwise lock this mutex twice.
      observe = observer;
    }
    // Waiters wake before the answer goes out, so WaitForRequests can return while the client is
    // still waiting for its response.
    changed.notify_all();
    if (observe) observe(rec, answer);

    // A server stopping during the delay turns the answer into a dropped connection.
    if (answer.delaySeconds > 0 && !Wait(answer.delaySeconds)) answer.drop = true;
    if (answer.drop) {
      ShutDownConnections(req.local_port, req.remote_port);
      // The socket is already shut down, so the client does not receive this status.
      res.status = 500;
      return;
    }
    res.status = answer.status;
    for (const auto& [k, v] : answer.headers) res.set_header(k, v);
    if (answer.truncateAfter) {
      // Announces the whole length, writes the first bytes, then gives up: the library closes
      // the connection mid-body.
      std::string part = answer.body.substr(0, std::min(*answer.truncateAfter, answer.body.size()));
      res.set_content_provider(answer.body.size(), answer.contentType.c_str(),
                               [part](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Returning false after the first piece tells the library that
                                 // the body failed, which ends the connection short of the
                                 // announced length.
                                 if (offset == 0 && !part.empty()) sink.write(part.data(), part.size());
                                 return false;
                               });
      return;
    }
    res.set_content(answer.body, answer.contentType.c_str());
  }
};

FixtureServer::FixtureServer(std::string prefix) : impl_(std::make_unique<Impl>()) {
  // Makes the prefix start and end with a slash: "api" becomes "/api/", and an empty prefix
  // becomes "/".
  if (prefix.empty() || prefix.front() != '/') prefix.insert(prefix.begin(), '/');
  if (prefix.back() != '/') prefix.push_back('/');
  impl_->prefix = std::move(prefix);
}

// The handlers use this object, so serving has to end before its state goes.
FixtureServer::~FixtureServer() { Stop(); }

// Does nothing when already running. Routes and records live outside the library's server and
// carry over from an earlier run. Port 0 asks the system for a free port.
void FixtureServer::Start(int port) {
  if (IsRunning()) return;
  // A dropped connection makes the server library write to a closed socket.
  std::signal(SIGPIPE, SIG_IGN);
  {
    // Cleared before any thread serves, or delayed answers after a restart would be dropped at
    // once.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = false;
    impl_->stoppingFlag = false;
  }
  std::unique_ptr<httplib::Server> server;
  if (impl_->certificateFile.empty()) {
    server = std::make_unique<httplib::Server>();
  } else {
    server = std::make_unique<httplib::SSLServer>(impl_->certificateFile.c_str(), impl_->privateKeyFile.c_str());
    // The library does not throw for an unusable certificate or key, so it is asked here.
    if (!server->is_valid()) throw std::runtime_error("fixture server: cannot use the certificate " + impl_->certificateFile);
  }
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); };
  // One catch-all handler serves each method; the library sends HEAD requests to the GET handlers.
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);
  server->Options(".*", handler);
  // In seconds: how long a worker stays with an idle connection.
  server->set_keep_alive_timeout(1);
  server->set_tcp_nodelay(impl_->tcpNoDelay);
  // One request per connection, so each request has to connect anew.
  if (!impl_->connectionReuse) server->set_keep_alive_max_count(1);
  if (impl_->workerThreads > 0) {
    int threads = impl_->workerThreads;
    // The library takes ownership of the pool it gets from this factory.
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  }
  int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("fixture server: cannot bind 127.0.0.1:" + std::to_string(port));
  impl_->port = bound;
  // Has to follow the bind, when there is a listening socket with this port to find.
  RaiseListenBacklog(bound);
  impl_->server = std::move(server);
  httplib::Server* s = impl_->server.get();
  // The thread uses a raw pointer; Stop joins it before releasing the server.
  impl_->thread = std::thread([s] { s->listen_after_bind(); });
  // Serving once the listening loop runs; connections made before are queued by the kernel anyway.
  for (int i = 0; i < 200 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FixtureServer::Stop() {
  if (!impl_->server) return;
  {
    // Setting the flag under the mutex means a waiter cannot check it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    impl_->stoppingFlag = true;
  }
  // Delayed handlers have to wake before the join below, or stopping would last as long as their
  // delays.
  impl_->changed.notify_all();
  if (impl_->delayClock.wake) impl_->delayClock.wake();
  // Idle kept-alive connections would hold the server's threads until they time out.
  ShutDownConnections(impl_->port, -1);
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  // This is what makes IsRunning false. The port number stays, so Port and Origin still give the
  // last one.
  impl_->server.reset();
}

// Zero or less keeps the library's own thread pool. Like the network options below, it takes
// effect at the next Start.
void FixtureServer::SetWorkerThreads(int count) { impl_->workerThreads = count; }
void FixtureServer::SetDelayClock(DelayClock clock) { impl_->delayClock = std::move(clock); }
void FixtureServer::SetTcpNoDelay(bool on) { impl_->tcpNoDelay = on; }
void FixtureServer::SetConnectionReuse(bool on) { impl_->connectionReuse = on; }

// An empty certificate path means plain HTTP, both for Start and for the scheme in Origin.
void FixtureServer::UseTls(std::string certificateFile, std::string privateKeyFile) {
  impl_->certificateFile = std::move(certificateFile);
  impl_->privateKeyFile = std::move(privateKeyFile);
}

bool FixtureServer::IsRunning() const { return impl_->server != nullptr; }
int FixtureServer::Port() const { return impl_->port; }
std::string FixtureServer::Origin() const {
  return (impl_->certificateFile.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(impl_->port);
}
std::string FixtureServer::BaseUrl() const { return Origin() + impl_->prefix; }
const std::string& FixtureServer::Prefix() const { return impl_->prefix; }

// With prefix "/api/", "heroes" becomes "/api/heroes", while "/other" is taken as a full target
// and left alone. An empty target gives the prefix.
std::string FixtureServer::Resolve(std::string_view target) const {
  if (!target.empty() && target.front() == '/') return std::string(target);
  return impl_->prefix + std::string(target);
}

void FixtureServer::Route(std::string method, std::string target, Answer answer) {
  Route(std::move(method), std::move(target), std::vector<Answer>{std::move(answer)});
}

// Replaces the sequence and starts it again from its first answer. An empty list counts as no
// route, so the lookup goes on to the next candidate or the fallback.
void FixtureServer::Route(std::string method, std::string target, std::vector<Answer> answers) {
  std::lock_guard lock(impl_->mutex);
  std::pair<std::string, std::string> key{std::move(method), Resolve(target)};
  // A plain route also removes the body routes of its target, so RouteForBody has to be called
  // after Route for both to apply.
  impl_->bodyRoutes.erase(key);
  impl_->routes[key] = RouteState{std::move(answers), 0};
}

void FixtureServer::RouteForBody(std::string method, std::string target, nlohmann::json body,
                                 std::vector<Answer> answers) {
  std::lock_guard lock(impl_->mutex);
  std::vector<BodyRoute>& forBodies = impl_->bodyRoutes[{std::move(method), Resolve(target)}];
  for (BodyRoute& route : forBodies) {
    // An equal body replaces the answers in place and keeps its position in the matching order.
    if (route.body == body) {
      route.state = RouteState{std::move(answers), 0};
      return;
    }
  }
  forBodies.push_back({std::move(body), RouteState{std::move(answers), 0}});
}

void FixtureServer::ClearRoutes() {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.clear();
  impl_->bodyRoutes.clear();
}

// The query of `target` is ignored. With prefix "/api/", "heroes?id=1" clears "/api/heroes" and
// "/api/heroes?id=2", but not "/api/heroes2", because the prefix test includes the '?'.
void FixtureServer::ClearRoutesOf(std::string_view method, std::string_view target) {
  std::string path = Resolve(target);
  path = path.substr(0, path.find('?'));
  auto onPath = [&](const std::pair<std::string, std::string>& key) {
    return key.first == method && (key.second == path || key.second.rfind(path + "?", 0) == 0);
  };
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->routes, [&](const auto& r) { return onPath(r.first); });
  std::erase_if(impl_->bodyRoutes, [&](const auto& r) { return onPath(r.first); });
}

void FixtureServer::SetFallback(Answer answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->fallback = std::move(answer);
}

// Returns a copy, which later requests do not change.
std::vector<RecordedRequest> FixtureServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->records;
}

// Compares the full target, query included, and the method as sent: "/a" does not find "/a?x=1",
// nor GET a HEAD request, although Pick may have answered them from the same route.
std::vector<RecordedRequest> FixtureServer::Requests(std::string_view method, std::string_view target) const {
  std::string resolved = Resolve(target);
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> out;
  for (const auto& r : impl_->records) {
    if (r.method == method && r.target == resolved) out.push_back(r);
  }
  return out;
}

size_t FixtureServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->records.size();
}

// Route sequences keep their place; only the records go.
void FixtureServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->records.clear();
}

// `count` is the total since the last ClearRequests, not the number of new ones. Returns at once
// when it is already reached, and false when the time runs out first.
bool FixtureServer::WaitForRequests(size_t count, double seconds) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return impl_->records.size() >= count; });
}

// An empty function turns observing off. A request already past its lock still calls the observer
// it copied.
void FixtureServer::SetObserver(std::function<void(const RecordedRequest&, const Answer&)> observer) {
  std::lock_guard lock(impl_->mutex);
  impl_->observer = std::move(observer);
}

}  // namespace testserver
