// Awaiting a web request: the platform's pending send of one exchange and the awaiter that lets a
// coroutine wait for it.
//
//   auto op = Kordan::WebRequestAsyncOperation::Send(request);   // the exchange is under way
//   co_await Kordan::ExtensionMethods::GetAwaiter(op);          // resumes on the main thread
//   ... op->response() ...
//
// The awaiter registers for the operation's completion when it is made. Awaiting an operation
// that is already done goes on at once. `OnCompleted` keeps one continuation (a later call
// replaces it); the completion runs the stored one, and does nothing when none is stored.
// `GetResult` gives nothing: the outcome is read from the operation afterwards.
//
// Main thread only.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/platform/http.h"

namespace Kordan {

class WebRequestAsyncOperation {
 public:
  // Starts the exchange on the platform's HTTP client. An unusable URL or header raises
  // engine::ArgumentException here, before anything is sent.
  static std::shared_ptr<WebRequestAsyncOperation> Send(engine::HttpRequest request);

  bool isDone() const { return done_; }
  // The outcome; meaningful once done.
  const engine::HttpResponse& response() const { return response_; }
  engine::HttpResponse& response() { return response_; }

  // Raised once, on the main thread, when the exchange has finished.
  engine::Event<> completed;

 private:
  void Finish(engine::HttpResponse response);

  bool done_ = false;
  engine::HttpResponse response_;
};

class WebRequestAwaiter {
 public:
  explicit WebRequestAwaiter(std::shared_ptr<WebRequestAsyncOperation> asyncOp);
  ~WebRequestAwaiter();
  WebRequestAwaiter(const WebRequestAwaiter&) = delete;
  WebRequestAwaiter& operator=(const WebRequestAwaiter&) = delete;

  bool IsCompleted() const { return asyncOp->isDone(); }
  void OnCompleted(std::function<void()> continuation);
  void GetResult() const {}

  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) {
    OnCompleted([h] { h.resume(); });
  }
  void await_resume() const { GetResult(); }

 private:
  std::shared_ptr<WebRequestAsyncOperation> asyncOp;
  std::shared_ptr<std::function<void()>> continuation;
  engine::EventToken registration = 0;
};

class ExtensionMethods {
 public:
  ExtensionMethods() = delete;
  static WebRequestAwaiter GetAwaiter(std::shared_ptr<WebRequestAsyncOperation> asyncOp) {
    return WebRequestAwaiter(std::move(asyncOp));
  }
};

}  // namespace Kordan
