/*
 * Completes tasks and runs what waits on them, keeps the list of live coroutine frames, and builds
 * cancellation and delays on top. Every outcome ends in TaskStateBase::Finish, which resumes
 * awaiters and calls continuations inline. Timers and yields come back through the MainThread
 * queue. The frame list and the epoch are plain globals, so they belong to the main thread.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {

namespace {
LiveFrame* g_liveFrames = nullptr;
uint32_t g_frameEpoch = 1;
}  // namespace

LiveFrame::LiveFrame(DestroyFn destroy) noexcept : destroy_(destroy), next_(g_liveFrames) {
  if (next_) next_->prev_ = this;
  g_liveFrames = this;
}

LiveFrame::~LiveFrame() {
  if (prev_) {
    prev_->next_ = next_;
  } else if (g_liveFrames == this) {
    g_liveFrames = next_;
  }
  if (next_) next_->prev_ = prev_;
}

size_t DestroyWaitingFrames() {
  size_t destroyed = 0;
  // Handles registered earlier become stale before the first frame goes, so a task completed by a
  // dying local resumes none of them. The second bump does the same for handles added during the
  // teardown: from epoch 1, those of 1 and 2 are both stale at 3.
  ++g_frameEpoch;
  // A frame's locals may start another task as they go: the list is walked until it stays empty.
  while (LiveFrame* frame = g_liveFrames) {
    frame->destroy_(frame);  // the frame's destructor unlinks it
    ++destroyed;
  }
  ++g_frameEpoch;
  return destroyed;
}

uint32_t FrameEpoch() { return g_frameEpoch; }

void TaskStateBase::Finish(TaskStatus status) {
  // The status is set first, so continuations see the task as done. They run from a local list,
  // which additions to this task cannot disturb.
  status_ = status;
  std::vector<Continuation> run;
  run.swap(continuations_);
  for (Continuation& c : run) {
    if (c.handle) {
      // An awaiter from before the engine's reset belongs to a frame that was destroyed.
      if (c.epoch == g_frameEpoch) c.handle.resume();
    } else if (c.fn) {
      try {
        c.fn();
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
  }
}

void TaskStateBase::Fail(std::exception_ptr e) {
  if (done()) return;
  error_ = std::move(e);
  bool canceled = false;
  try {
    // Rethrowing is how the stored exception's type is found out; the error is kept for the
    // awaiters in either case.
    std::rethrow_exception(error_);
  } catch (const OperationCanceledException&) {
    canceled = true;
  } catch (...) {
  }
  Finish(canceled ? TaskStatus::Canceled : TaskStatus::Faulted);
}

void TaskStateBase::Cancel() {
  if (done()) return;
  // Awaiters look at the error and not at the status, so cancellation needs an exception to reach
  // them.
  error_ = std::make_exception_ptr(TaskCanceledException());
  Finish(TaskStatus::Canceled);
}

void LogTaskFailure(const std::exception_ptr& error) { Log::Exception(error); }

void ThrowTaskNotComplete() {
  throw InvalidOperationException("The task has not completed; its result cannot be waited for on the main thread.");
}

}  // namespace detail

void Async::promise_type::unhandled_exception() { Log::Exception(std::current_exception()); }

Task<void> CompletedTask() {
  TaskCompletionSource<void> tcs;
  tcs.SetResult();
  return tcs.GetTask();
}

void CancellationTokenRegistration::Dispose() {
  if (auto s = state_.lock()) {
    std::erase_if(s->callbacks, [this](const auto& p) { return p.first == id_; });
  }
  state_.reset();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> fn) const {
  if (!state_) return {};
  if (state_->canceled) {
    fn();
    return {};
  }
  // Ids start at 1, leaving 0 to empty registrations.
  uint64_t id = ++state_->nextId;
  state_->callbacks.emplace_back(id, std::move(fn));
  return CancellationTokenRegistration(state_, id);
}

void CancellationTokenSource::Cancel() {
  if (state_->canceled) return;
  // Set before the callbacks run: one that registers another has it called at once, and a nested
  // Cancel returns. Disposing a registration from a callback no longer stops it, as the list has
  // been taken.
  state_->canceled = true;
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& [id, fn] : callbacks) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

void CancellationTokenSource::CancelAfter(double milliseconds) {
  // A pending timer does not keep the state alive. 1500 milliseconds become 1.5 seconds from now.
  std::weak_ptr<detail::CancelState> weak = state_;
  MainThread::PostAt(Clock::WallSeconds() + milliseconds / 1000.0, [weak] {
    if (auto s = weak.lock()) {
      CancellationTokenSource src;
      src.state_ = s;
      src.Cancel();
    }
  });
}

Task<void> Delay(double milliseconds, CancellationToken token) {
  TaskCompletionSource<void> tcs;
  if (token.IsCancellationRequested()) {
    tcs.TrySetCanceled();
    return tcs.GetTask();
  }
  if (milliseconds == 0) {
    tcs.SetResult();
    return tcs.GetTask();
  }
  if (token.CanBeCanceled()) {
    auto reg = std::make_shared<CancellationTokenRegistration>(token.Register([tcs]() mutable { tcs.TrySetCanceled(); }));
    // Once the delay is over its callback leaves the token, or a long-lived token would collect
    // one for every finished delay.
    tcs.GetTask().ContinueWith([reg] { reg->Dispose(); });
  }
  if (milliseconds > 0) {
    MainThread::PostAt(Clock::WallSeconds() + milliseconds / 1000.0, [tcs]() mutable { tcs.TrySetResult(); });
  }
  // A negative delay waits until cancelled.
  return tcs.GetTask();
}

Task<void> Yield() {
  TaskCompletionSource<void> tcs;
  MainThread::Post([tcs]() mutable { tcs.TrySetResult(); });
  return tcs.GetTask();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      // The tasks already run, so awaiting them in turn takes as long as the slowest: delays of
      // 100 and 300 ms end after about 300.
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
