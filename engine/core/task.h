// Tasks: C++20 coroutines that start at once (hot) and run on the main thread.
//
//  - `Task<T>` is a shared handle to the result of a running coroutine; it can be awaited any
//    number of times. An awaiter resumes inline when the task completes on the main thread.
//    Exceptions propagate to every awaiter. A task may not be dropped unawaited ([[nodiscard]]):
//    hand one that runs on by itself to Forget, which logs its failure.
//  - A task coroutine that is a member of an engine object pins the object, so that its memory
//    outlives a destruction that happens while the task is suspended (handles still read null).
//  - `Async` is the return type of fire-and-forget coroutines: an exception that escapes one is
//    logged as an exception entry.
//  - `TaskCompletionSource<T>` completes a task from callbacks; from a worker thread the
//    completion is posted to the main thread.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/main_thread.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {

// Pins an engine object passed as the first coroutine argument (`*this` of member coroutines).
class CoroutinePin {
 public:
  CoroutinePin() = default;
  template <class First, class... Rest>
  explicit CoroutinePin(First& first, Rest&...) {
    using F = std::remove_cvref_t<First>;
    if constexpr (std::is_base_of_v<Object, F>) {
      object_ = static_cast<Object*>(&first);
    } else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<F>>>) {
      object_ = first ? static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<F>>*>(first)) : nullptr;
    }
    if (object_) object_->Pin();
  }
  CoroutinePin(const CoroutinePin&) = delete;
  CoroutinePin& operator=(const CoroutinePin&) = delete;
  ~CoroutinePin() {
    if (object_) object_->Unpin();
  }

 private:
  Object* object_ = nullptr;
};

// Every task and fire-and-forget coroutine frame that is alive (main thread only), so that the
// engine can end the ones still waiting when it is reset or shuts down: their frames are destroyed
// (locals and all, nothing resumes them), and an awaiter registered before that is never resumed.
class LiveFrame {
 public:
  using DestroyFn = void (*)(LiveFrame*);
  explicit LiveFrame(DestroyFn destroy) noexcept;
  ~LiveFrame();
  LiveFrame(const LiveFrame&) = delete;
  LiveFrame& operator=(const LiveFrame&) = delete;

 private:
  friend size_t DestroyWaitingFrames();
  DestroyFn destroy_;
  LiveFrame* prev_ = nullptr;
  LiveFrame* next_ = nullptr;
};

// Destroys every live task and fire-and-forget frame; returns how many. Called outside any
// coroutine (the engine's reset and shutdown), where every live frame is suspended.
size_t DestroyWaitingFrames();
// Bumped by DestroyWaitingFrames: an awaiter added in an earlier epoch belongs to a frame that is gone.
uint32_t FrameEpoch();

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

class TaskStateBase {
 public:
  virtual ~TaskStateBase() = default;
  TaskStatus status() const { return status_; }
  bool done() const { return status_ != TaskStatus::Running; }
  const std::exception_ptr& error() const { return error_; }

  void AddContinuation(std::coroutine_handle<> h) { continuations_.push_back(Continuation{h, {}, FrameEpoch()}); }
  void AddContinuation(std::function<void()> fn) {
    if (done()) {
      fn();
      return;
    }
    continuations_.push_back(Continuation{{}, std::move(fn), 0});
  }
  void Fail(std::exception_ptr e);
  void Cancel();
  // The task will never complete (its frame was destroyed while waiting): what waits on it is let
  // go without running, which breaks the cycles a continuation holding its own task would make.
  void Abandon() {
    std::vector<Continuation> dropped;
    dropped.swap(continuations_);
  }
  void RethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }

 protected:
  void Finish(TaskStatus status);

 private:
  struct Continuation {
    std::coroutine_handle<> handle;
    std::function<void()> fn;
    uint32_t epoch;  // of the awaiting frame (handles only)
  };
  TaskStatus status_ = TaskStatus::Running;
  std::exception_ptr error_;
  std::vector<Continuation> continuations_;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  template <class U>
  void Succeed(U&& v) {
    value_.emplace(std::forward<U>(v));
    Finish(TaskStatus::Succeeded);
  }
  T& value() { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  void Succeed() { Finish(TaskStatus::Succeeded); }
};

[[noreturn]] void ThrowTaskNotComplete();

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task;

namespace detail {

// How a task coroutine's body returns: a value of T, or nothing.
template <class T>
struct TaskReturn {
  std::optional<T> result;
  template <class U>
  void return_value(U&& v) {
    result.emplace(std::forward<U>(v));
  }
  bool Returned() const { return result.has_value(); }
  void Succeed(TaskState<T>& s) { s.Succeed(std::move(*result)); }
};
template <>
struct TaskReturn<void> {
  bool returned = false;
  void return_void() { returned = true; }
  bool Returned() const { return returned; }
  void Succeed(TaskState<void>& s) { s.Succeed(); }
};

template <class T>
struct TaskPromise : TaskReturn<T>, LiveFrame {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::exception_ptr error;
  CoroutinePin pin;

  TaskPromise() : LiveFrame(&DestroyFrame) {}
  template <class First, class... Rest>
  explicit TaskPromise(First& first, Rest&... rest) : LiveFrame(&DestroyFrame), pin(first, rest...) {}
  static void DestroyFrame(LiveFrame* frame) {
    std::coroutine_handle<TaskPromise>::from_promise(*static_cast<TaskPromise*>(frame)).destroy();
  }
  // A frame that completes hands its state to the completion first; one destroyed while waiting
  // still holds it, and its task can never complete.
  ~TaskPromise() {
    if (state) state->Abandon();
  }

  Task<T> get_return_object() { return Task<T>(state); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }

  // The frame frees itself first; the task completes (and its awaiters resume) after it is gone.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
      TaskPromise& p = h.promise();
      auto completion = [s = std::move(p.state), e = std::move(p.error), r = std::move(static_cast<TaskReturn<T>&>(p))]() mutable {
        if (e) {
          s->Fail(std::move(e));
        } else if (r.Returned()) {
          r.Succeed(*s);
        }
      };
      h.destroy();
      completion();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace detail

// A shared handle to the result of a task (of type T, or none for Task<void>). Discarding a task
// is a mistake (a forgotten co_await): fire-and-forget goes through Forget, which logs failures.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  // What Result() gives: a reference to the value, or nothing.
  using ResultRef = std::add_lvalue_reference_t<T>;

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  bool IsValid() const { return static_cast<bool>(state_); }
  bool IsCompleted() const { return state_ && state_->done(); }
  bool IsCompletedSuccessfully() const { return state_ && state_->status() == detail::TaskStatus::Succeeded; }
  bool IsFaulted() const { return state_ && state_->status() == detail::TaskStatus::Faulted; }
  bool IsCanceled() const { return state_ && state_->status() == detail::TaskStatus::Canceled; }
  std::exception_ptr Exception() const { return state_ ? state_->error() : nullptr; }

  // The result of a completed task (raises its error); a task still running raises InvalidOperation.
  ResultRef Result() const {
    if (!IsCompleted()) detail::ThrowTaskNotComplete();
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return state_->value();
  }

  // Runs `fn` once the task completes (at once when it already has).
  void ContinueWith(std::function<void()> fn) const { state_->AddContinuation(std::move(fn)); }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

  bool await_ready() const noexcept { return state_->done(); }
  void await_suspend(std::coroutine_handle<> h) const { state_->AddContinuation(h); }
  T await_resume() const {
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return state_->value();
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Fire-and-forget coroutine: starts at once; an escaping exception becomes a log entry.
struct Async {
  struct promise_type : detail::LiveFrame {
    detail::CoroutinePin pin;
    promise_type() : LiveFrame(&DestroyFrame) {}
    template <class First, class... Rest>
    explicit promise_type(First& first, Rest&... rest) : LiveFrame(&DestroyFrame), pin(first, rest...) {}
    static void DestroyFrame(detail::LiveFrame* frame) {
      std::coroutine_handle<promise_type>::from_promise(*static_cast<promise_type*>(frame)).destroy();
    }
    Async get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
};

namespace detail {
void LogTaskFailure(const std::exception_ptr& error);
}
// Logs the task's failure, if it fails: fire-and-forget for a task that is already running.
template <class T>
void Forget(const Task<T>& task) {
  task.ContinueWith([s = task.State()] {
    if (s->status() == detail::TaskStatus::Faulted) detail::LogTaskFailure(s->error());
  });
}

// Awaits a task whose value nobody else reads (one just started and handed over, held nowhere
// else) and moves the value to the awaiter, where a plain co_await copies it for the other
// handles: `answer = co_await TakeResult(Fetch());`.
template <class T>
class TakenResult {
 public:
  static_assert(!std::is_void_v<T>, "a Task<void> has no value to take");
  explicit TakenResult(Task<T>&& task) : task_(std::move(task)) {}
  bool await_ready() const noexcept { return task_.await_ready(); }
  void await_suspend(std::coroutine_handle<> h) const { task_.await_suspend(h); }
  T await_resume() const {
    task_.State()->RethrowIfFailed();
    return std::move(task_.State()->value());
  }

 private:
  Task<T> task_;
};
template <class T>
TakenResult<T> TakeResult(Task<T>&& task) {
  return TakenResult<T>(std::move(task));
}

namespace detail {

// What both kinds of completion source share: the state, errors, cancellation, and the rule that a
// completion from another thread is posted to the main thread.
template <class T>
class CompletionSourceBase {
 public:
  Task<T> GetTask() const { return Task<T>(state_); }
  bool TrySetException(std::exception_ptr e) {
    return Finish([e](TaskState<T>& s) { s.Fail(e); });
  }
  void SetException(std::exception_ptr e) { TrySetException(std::move(e)); }
  bool TrySetCanceled() {
    return Finish([](TaskState<T>& s) { s.Cancel(); });
  }
  bool IsCompleted() const { return state_->done(); }

 protected:
  // Runs `f` on the state now (main thread; false when already completed) or posts it (other threads).
  template <class F>
  bool Finish(F f) {
    if (!MainThread::IsCurrent()) {
      MainThread::Post([s = state_, f = std::move(f)]() mutable {
        if (!s->done()) f(*s);
      });
      return true;
    }
    if (state_->done()) return false;
    f(*state_);
    return true;
  }
  [[noreturn]] static void ThrowAlreadyCompleted() {
    throw InvalidOperationException(
        "An attempt was made to transition a task to a final state when it had already completed.");
  }
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
};

}  // namespace detail

template <class T>
class TaskCompletionSource : public detail::CompletionSourceBase<T> {
 public:
  template <class U = T>
  bool TrySetResult(U&& value) {
    return this->Finish([v = T(std::forward<U>(value))](detail::TaskState<T>& s) mutable { s.Succeed(std::move(v)); });
  }
  template <class U = T>
  void SetResult(U&& value) {
    if (!TrySetResult(std::forward<U>(value))) this->ThrowAlreadyCompleted();
  }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
 public:
  bool TrySetResult() {
    return Finish([](detail::TaskState<void>& s) { s.Succeed(); });
  }
  void SetResult() {
    if (!TrySetResult()) ThrowAlreadyCompleted();
  }
};

template <class T>
Task<T> FromResult(T value) {
  TaskCompletionSource<T> tcs;
  tcs.SetResult(std::move(value));
  return tcs.GetTask();
}
Task<void> CompletedTask();
template <class T = void>
Task<T> FromException(std::exception_ptr e) {
  TaskCompletionSource<T> tcs;
  tcs.SetException(std::move(e));
  return tcs.GetTask();
}

// Cancellation.
namespace detail {
struct CancelState {
  bool canceled = false;
  uint64_t nextId = 0;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationTokenRegistration {
 public:
  CancellationTokenRegistration() = default;
  CancellationTokenRegistration(std::weak_ptr<detail::CancelState> s, uint64_t id) : state_(std::move(s)), id_(id) {}
  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  static CancellationToken None() { return {}; }
  bool IsCancellationRequested() const { return state_ && state_->canceled; }
  bool CanBeCanceled() const { return static_cast<bool>(state_); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  // Runs `fn` when cancellation is requested (at once when it already was).
  CancellationTokenRegistration Register(std::function<void()> fn) const;

 private:
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->canceled; }
  void Cancel();
  // Cancels after `milliseconds` of wall-clock time.
  void CancelAfter(double milliseconds);
  void Dispose() {}

 private:
  std::shared_ptr<detail::CancelState> state_;
};

// Completes after `milliseconds` of wall-clock time; cancelled through the token with TaskCanceledException.
Task<void> Delay(double milliseconds, CancellationToken token = {});
// Completes at the next drain of the main-thread queue (the next frame).
Task<void> Yield();

// Completes when every task has; the first failure in list order is raised afterwards.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      (void)co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  std::vector<T> out;
  out.reserve(tasks.size());
  for (auto& t : tasks) out.push_back(t.Result());
  co_return out;
}

// Completes with the first of `tasks` to complete (at once if one already has).
template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
  TaskCompletionSource<Task<T>> tcs;
  for (auto& t : tasks) {
    t.ContinueWith([tcs, t]() mutable { tcs.TrySetResult(t); });
  }
  return tcs.GetTask();
}

}  // namespace engine
