#include "engine/platform/http.h"

#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/platform/settings.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// One exchange, owned by the worker once submitted.

struct Exchange {
  uint64_t id = 0;
  // What the worker builds the curl request from (Configure).
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool collect = true;
  size_t maxBody = 0;
  bool tooLarge = false;
  // Set by the worker once the connection is made; read by the main thread's deadline check.
  std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
  std::string received;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  Exchange() = default;
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;
  ~Exchange() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* x = static_cast<Exchange*>(user);
  size_t n = size * count;
  if (!x->collect) return n;
  if (x->received.size() + n > x->maxBody) {
    x->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  x->received.append(data, n);
  return n;
}

// Runs once the connection is made (or reused), before the request goes out. It posts nothing:
// a post would wake a waiting frame before the answer is there.
int OnConnected(void* user, char*, char*, int, int) {
  static_cast<Exchange*>(user)->connected->store(true, std::memory_order_relaxed);
  return CURL_PREREQFUNC_OK;
}

std::string TooLargeError(size_t limit) {
  return "The reply body is larger than the limit of " + std::to_string(limit) + " bytes";
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* x = static_cast<Exchange*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
    x->statusLine = std::string(line);
  }
  return n;
}

HttpResponse Outcome(Exchange& x, CURLcode code) {
  HttpResponse r;
  long status = 0;
  curl_easy_getinfo(x.easy, CURLINFO_RESPONSE_CODE, &status);
  r.responseCode = status;
  auto body = [&]() -> std::optional<std::string> {
    if (!x.collect) return std::nullopt;
    return std::move(x.received);
  };
  switch (code) {
    case CURLE_OK:
      r.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
      if (status >= 400) r.error = x.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : x.statusLine;
      r.body = body();
      return r;
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FILESIZE_EXCEEDED:
      r.result = HttpResult::DataProcessingError;
      if (x.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = TooLargeError(x.maxBody);
      } else {
        r.error = x.errorBuffer[0] ? x.errorBuffer : curl_easy_strerror(code);
      }
      r.body = body();
      return r;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      r.result = HttpResult::ConnectionError;
      r.error = kHttpCannotConnectError;
      return r;
    case CURLE_OPERATION_TIMEDOUT:
      r.result = HttpResult::ConnectionError;
      r.error = kHttpTimeoutError;
      return r;
    default:
      r.result = HttpResult::ConnectionError;
      r.error = x.errorBuffer[0] ? x.errorBuffer : curl_easy_strerror(code);
      return r;
  }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool Append(curl_slist*& list, const std::string& line) {
  curl_slist* next = curl_slist_append(list, line.c_str());
  if (!next) return false;
  list = next;
  return true;
}

// Builds the curl request of an exchange from its checked request, on the worker; false when curl
// cannot (out of memory).
bool Configure(Exchange& x) {
  const HttpRequest& request = x.request;
  x.easy = curl_easy_init();
  if (!x.easy) return false;
  CURL* e = x.easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, x.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &x);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &x);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &x);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &x);
  // A declared length above the limit ends the exchange before the body comes.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(x.maxBody));

  bool hasContentType = false;
  for (const auto& h : request.headers) {
    hasContentType = hasContentType || EqualsIgnoreCase(h.name, "Content-Type");
    // "Name;" is how an empty value is sent ("Name:" would remove the header).
    if (!Append(x.headers, h.value.empty() ? h.name + ";" : h.name + ": " + h.value)) return false;
  }
  if (!request.contentType.empty() && !hasContentType) {
    if (!Append(x.headers, "Content-Type: " + request.contentType)) return false;
    hasContentType = true;
  }

  switch (request.method) {
    case HttpMethod::Get:
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Head:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
    case HttpMethod::Put:
    case HttpMethod::Delete: {
      if (request.method != HttpMethod::Post)
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, HttpMethodName(request.method));
      if (request.method != HttpMethod::Delete || request.body) {
        // The exchange keeps its body until the transfer is over, so curl reads it in place.
        const char* payload = request.body ? request.body->data() : "";
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body ? request.body->size() : 0));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, payload);
        // No form type of the client's own, and no waiting for "100 Continue".
        if (!hasContentType && !Append(x.headers, "Content-Type:")) return false;
        if (!Append(x.headers, "Expect:")) return false;
      }
      break;
    }
  }
  if (x.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, x.headers);
  return true;
}

void Complete(uint64_t id, HttpResponse response);

// Set once the worker is gone at exit: an engine state destroyed after it has nothing to abort.
std::atomic<bool> g_workerGone{false};

// ---------------------------------------------------------------------------------------------
// The worker: one thread driving every exchange through one multi handle.

class CurlWorker {
 public:
  static CurlWorker& Get() {
    static CurlWorker worker;
    return worker;
  }

  void Submit(std::unique_ptr<Exchange> x) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(x));
    }
    Wake();
  }

  void Abort(uint64_t id) {
    {
      std::lock_guard lock(mutex_);
      aborts_.push_back(id);
    }
    Wake();
  }

 private:
  CurlWorker() {
    // The main-thread queue must outlive this worker, so it is made first.
    (void)MainThread::PendingExternalWork();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
  }

  ~CurlWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Wake();
    thread_.join();
    curl_multi_cleanup(multi_);
    if (wake_ >= 0) ::close(wake_);
    g_workerGone = true;
  }

  // Ends the worker's wait. A counter of the kernel's own is the cheapest way to wake it: curl's
  // wake-up writes a byte to a socket pair, and the sending thread pays for the socket buffer.
  void Wake() {
    if (wake_ < 0) {
      curl_multi_wakeup(multi_);
      return;
    }
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  }

  // Waits up to a second for the transfers or a wake-up.
  void Wait() {
    curl_waitfd wake{wake_, CURL_WAIT_POLLIN, 0};
    curl_multi_poll(multi_, wake_ >= 0 ? &wake : nullptr, wake_ >= 0 ? 1 : 0, 1000, nullptr);
    uint64_t count = 0;
    if (wake.revents != 0) (void)!::read(wake_, &count, sizeof count);
  }

  // Ends an exchange; its outcome, when it has one, is posted in the same step, so a frame that
  // sees the exchange over also finds its outcome queued (and does not wait for it in vain).
  void Retire(uint64_t id, std::optional<HttpResponse> outcome = std::nullopt) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    active_.erase(it);
    if (outcome) {
      MainThread::PostAndEndExternalWork([id, r = std::move(*outcome)]() mutable { Complete(id, std::move(r)); });
    } else {
      MainThread::EndExternalWork();
    }
  }

  void Run() {
    for (;;) {
      std::vector<std::unique_ptr<Exchange>> incoming;
      std::vector<uint64_t> aborts;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        incoming.swap(incoming_);
        aborts.swap(aborts_);
      }
      // Submissions come before the aborts taken with them: an abort always follows its submission.
      for (auto& x : incoming) {
        Exchange* raw = x.get();
        active_[raw->id] = std::move(x);
        if (!Configure(*raw) || curl_multi_add_handle(multi_, raw->easy) != CURLM_OK) {
          HttpResponse r;
          r.result = HttpResult::ConnectionError;
          r.error = "The request could not be started";
          Retire(raw->id, std::move(r));
        }
      }
      for (uint64_t id : aborts) Retire(id);

      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Exchange* x = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &x);
        if (!x) continue;
        Retire(x->id, Outcome(*x, m->data.result));
      }
      Wait();
    }
    for (auto& [id, x] : active_) {
      curl_multi_remove_handle(multi_, x->easy);
      MainThread::EndExternalWork();
    }
    active_.clear();
  }

  CURLM* multi_ = nullptr;
  int wake_ = -1;  // an eventfd; curl's own wake-up when none could be made
  std::mutex mutex_;
  std::vector<std::unique_ptr<Exchange>> incoming_;
  std::vector<uint64_t> aborts_;
  bool stop_ = false;
  std::map<uint64_t, std::unique_ptr<Exchange>> active_;  // worker thread only
  std::thread thread_;
};

// ---------------------------------------------------------------------------------------------
// The main-thread side: callbacks and deadlines of the exchanges of this engine state.

class HttpService : public EngineService {
 public:
  HttpService() {
    Engine::Get().AddPhaseHandler(PhaseSlots::HttpDeadlines, [this] { CheckDeadlines(); });
  }
  ~HttpService() override {
    if (g_workerGone) return;
    for (const auto& [id, p] : pending_) CurlWorker::Get().Abort(id);
  }

  void Add(uint64_t id, double deadline, double connectDeadline, std::shared_ptr<std::atomic<bool>> connected,
           std::function<void(HttpResponse)> done) {
    pending_[id] = Pending{deadline, connectDeadline, std::move(connected), std::move(done)};
  }

  void Finish(uint64_t id, HttpResponse response) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;  // ended by its deadline already
    auto done = std::move(it->second.done);
    pending_.erase(it);
    Run(done, std::move(response));
  }

  int Count() const { return static_cast<int>(pending_.size()); }

 private:
  struct Pending {
    double deadline;
    double connectDeadline;
    std::shared_ptr<std::atomic<bool>> connected;
    std::function<void(HttpResponse)> done;
  };

  static void Run(std::function<void(HttpResponse)>& done, HttpResponse response) {
    try {
      done(std::move(response));
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }

  void CheckDeadlines() {
    if (pending_.empty()) return;
    double now = Clock::WallSeconds();
    std::vector<std::pair<uint64_t, const char*>> expired;
    for (const auto& [id, p] : pending_) {
      if (now >= p.deadline) {
        expired.emplace_back(id, kHttpTimeoutError);
      } else if (now >= p.connectDeadline && !p.connected->load(std::memory_order_relaxed)) {
        expired.emplace_back(id, kHttpCannotConnectError);
      }
    }
    for (auto [id, error] : expired) {
      CurlWorker::Get().Abort(id);
      HttpResponse r;
      r.result = HttpResult::ConnectionError;
      r.error = error;
      Finish(id, std::move(r));
    }
  }

  std::map<uint64_t, Pending> pending_;
};

void Complete(uint64_t id, HttpResponse response) {
  if (HttpService* s = Engine::Get().FindService<HttpService>()) s->Finish(id, std::move(response));
}

std::atomic<uint64_t> g_nextId{0};

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The URLs this thread found usable, so a call to an address already seen is not parsed again
// (the answer depends on the text alone). Bounded: it starts afresh once it is full.
constexpr size_t kCheckedUrlsKept = 256;

void CheckUrl(const std::string& url) {
  thread_local std::unordered_set<std::string> checked;
  if (checked.contains(url)) return;
  CURLU* u = curl_url();
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
  char* scheme = nullptr;
  if (rc == CURLUE_OK) rc = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
  std::string s = scheme ? scheme : "";
  curl_free(scheme);
  curl_url_cleanup(u);
  if (rc != CURLUE_OK) throw ArgumentException("Invalid URI: the URI '" + url + "' cannot be parsed.", "url");
  if (s != "http" && s != "https") throw ArgumentException("Invalid URI: the scheme of '" + url + "' is not http or https.", "url");
  if (checked.size() >= kCheckedUrlsKept) checked.clear();
  checked.insert(url);
}

void CheckHeader(const HttpHeader& h) {
  if (h.name.empty()) throw ArgumentException("A header name is empty.", "headers");
  for (char c : h.name) {
    if (!IsTokenChar(c)) throw ArgumentException("The header name '" + h.name + "' holds a character a header name cannot hold.", "headers");
  }
  for (char c : h.value) {
    if (c == '\r' || c == '\n' || c == '\0') throw ArgumentException("The value of header '" + h.name + "' holds a line break or null character.", "headers");
  }
}

// Checks the request (ArgumentException for an unusable URL, header or body) and makes its
// exchange; the worker builds the curl request from it.
std::unique_ptr<Exchange> Prepare(HttpRequest request) {
  CheckUrl(request.url);
  for (const auto& h : request.headers) CheckHeader(h);
  if (!request.contentType.empty()) CheckHeader(HttpHeader{"Content-Type", request.contentType});
  bool bodyMethod = request.method == HttpMethod::Post || request.method == HttpMethod::Put || request.method == HttpMethod::Delete;
  if (request.body && !bodyMethod) throw ArgumentException(std::string("A ") + HttpMethodName(request.method) + " request carries no body.", "body");

  auto x = std::make_unique<Exchange>();
  x->id = ++g_nextId;
  x->collect = request.method != HttpMethod::Delete && request.method != HttpMethod::Head;
  x->maxBody = static_cast<size_t>(Settings::Current().http_max_reply_bytes);
  x->request = std::move(request);
  return x;
}

}  // namespace

const char* HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Head: return "HEAD";
  }
  return "GET";
}

const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

void Http::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
  const double timeout = request.timeoutSeconds > 0 && request.timeoutSeconds < kHttpMaxExchangeSeconds
                             ? request.timeoutSeconds
                             : kHttpMaxExchangeSeconds;
  const double connect =
      request.connectTimeoutSeconds > 0 ? request.connectTimeoutSeconds : kHttpDefaultConnectTimeoutSeconds;
  std::unique_ptr<Exchange> x = Prepare(std::move(request));
  uint64_t id = x->id;
  const double now = Clock::WallSeconds();
  Engine::Get().Service<HttpService>().Add(id, now + timeout, now + connect, x->connected, std::move(done));
  MainThread::BeginExternalWork();
  CurlWorker::Get().Submit(std::move(x));
}

Task<HttpResponse> Http::Send(HttpRequest request) {
  TaskCompletionSource<HttpResponse> tcs;
  try {
    Send(std::move(request), [tcs](HttpResponse r) mutable { tcs.TrySetResult(std::move(r)); });
  } catch (...) {
    tcs.TrySetException(std::current_exception());
  }
  return tcs.GetTask();
}

int Http::InFlight() {
  HttpService* s = Engine::Get().FindService<HttpService>();
  return s ? s->Count() : 0;
}

}  // namespace engine
