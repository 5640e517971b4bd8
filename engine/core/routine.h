// Routines: coroutines started on a component that wait for frames, seconds or conditions.
//
//   Routine Blink(float period) {
//     while (true) { co_await WaitForSeconds(period); Toggle(); }
//   }
//   StartCoroutine(Blink(0.5f));
//
// Waits resume after Update (next frame, scaled or real seconds, a condition, a task, another
// routine) or at the end of the frame. Nested routines (`co_await Other()`) run as part of the
// same routine. An exception inside a routine is logged and ends it. A routine ends when its
// object is deactivated or destroyed, or when stopped.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/task.h"

namespace engine {

class Component;

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
// Resumes in the next frame, after Update.
struct NextFrame {};

namespace detail {

enum class RoutineWait : uint8_t { NextFrame, Seconds, Realtime, Until, EndOfFrame };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

class RoutineScheduler;

// What a started routine keeps between its waits. The frame's walk over the waiting routines
// reads none of it (the scheduler's lists hold what it asks); a condition's wait, a stop and the
// routine's end do.
struct RoutineRecord {
  Component* owner = nullptr;
  RoutineHandle root;
  std::function<bool()> predicate;  // the condition it waits on, if it does
  uint32_t generation = 1;
  uint32_t id = 0;  // its place in the scheduler's tables
  bool stopped = false;
  bool done = false;
};

// One step of a routine, from the scheduler's resume up to its next wait or its end. The step
// being run is `current`; the routine's awaiters leave in it what the routine now waits on, except
// the commonest wait, the next frame, which the step holds from its start. Steps nest when a
// routine starts another one.
struct RoutineStep {
  static constexpr uint8_t kStopped = 1;  // stopped or failed while it ran
  static constexpr uint8_t kDone = 2;     // the routine returned
  // The coroutine resumed: it moves into a nested routine and back out of it.
  RoutineHandle leaf;
  RoutineStep* outer = nullptr;
  double until = 0;
  uint32_t id = 0;  // the routine's record
  RoutineWait wait = RoutineWait::NextFrame;
  uint8_t ended = 0;  // kStopped, kDone
  // Whether the step ends as it began, waiting for the next frame and not ended (both bytes at once).
  bool AsBegun() const noexcept {
    static_assert(offsetof(RoutineStep, ended) == offsetof(RoutineStep, wait) + 1);
    uint16_t both;
    std::memcpy(&both, reinterpret_cast<const unsigned char*>(this) + offsetof(RoutineStep, wait), sizeof both);
    return both == 0;
  }
  // Main thread only; null between steps.
  static inline RoutineStep* current = nullptr;
};

// Records what the current step waits on: a condition (asked after every Update until it holds).
void WaitForCondition(std::function<bool()>&& predicate) noexcept;

}  // namespace detail

// A handle to a started routine; empty when the routine could not start.
class Coroutine {
 public:
  Coroutine() = default;
  Coroutine(detail::RoutineRecord* r, uint32_t generation) : record_(r), generation_(generation) {}
  // True while the routine has not finished or been stopped.
  bool IsRunning() const;
  bool IsValid() const { return record_ != nullptr; }

 private:
  friend class Component;
  friend class detail::RoutineScheduler;
  detail::RoutineRecord* Record() const;
  detail::RoutineRecord* record_ = nullptr;
  uint32_t generation_ = 0;
};

class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  explicit Routine(detail::RoutineHandle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Gives the coroutine to the scheduler.
  detail::RoutineHandle Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  detail::RoutineHandle handle_;
};

namespace detail {

// Suspends the routine until the next frame (after Update): the wait each step begins with.
struct RoutineNextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

// Suspends the routine until the end of this frame.
struct RoutineEndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept { RoutineStep::current->wait = RoutineWait::EndOfFrame; }
  void await_resume() const noexcept {}
};

// Suspends the routine until a point of scaled or real time.
struct RoutineTimeAwaiter {
  RoutineWait kind;
  double until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {
    RoutineStep* s = RoutineStep::current;
    s->wait = kind;
    s->until = until;
  }
  void await_resume() const noexcept {}
};

// The same for a condition, which the scheduler asks after every Update until it holds.
struct RoutineConditionAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept { WaitForCondition(std::move(predicate)); }
  void await_resume() const noexcept {}
};

// Runs a nested routine as part of this one; frees it when it ends or when this one is destroyed.
struct NestedRoutineAwaiter {
  RoutineHandle child;
  explicit NestedRoutineAwaiter(RoutineHandle c) : child(c) {}
  NestedRoutineAwaiter(NestedRoutineAwaiter&& o) noexcept : child(o.child) { o.child = nullptr; }
  ~NestedRoutineAwaiter() {
    if (child) child.destroy();
  }
  bool await_ready() const noexcept { return !child; }
  std::coroutine_handle<> await_suspend(RoutineHandle parent) noexcept;
  void await_resume() noexcept {
    if (child) {
      child.destroy();
      child = nullptr;
    }
  }
};

template <class T>
struct RoutineTaskAwaiter {
  Task<T> task;
  RoutineConditionAwaiter wait;
  bool await_ready() const noexcept { return task.IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) noexcept { wait.await_suspend(h); }
  decltype(auto) await_resume() const { return task.await_resume(); }
};

struct RoutinePromise {
  RoutineHandle parent;  // the routine that runs this one nested, if one does

  // Coroutine frames come from the engine objects' pools (main thread only): routines started
  // together lie together, so that a frame's walk over them streams through memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  Routine get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineHandle h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  RoutineTimeAwaiter await_transform(WaitForSeconds w);
  RoutineTimeAwaiter await_transform(WaitForSecondsRealtime w);
  RoutineConditionAwaiter await_transform(WaitUntil w);
  RoutineConditionAwaiter await_transform(WaitWhile w);
  RoutineEndOfFrameAwaiter await_transform(WaitForEndOfFrame) { return {}; }
  RoutineNextFrameAwaiter await_transform(NextFrame) { return {}; }
  RoutineNextFrameAwaiter await_transform(std::nullptr_t) { return {}; }
  RoutineConditionAwaiter await_transform(Coroutine other);
  NestedRoutineAwaiter await_transform(Routine&& child) { return NestedRoutineAwaiter(child.Release()); }
  template <class T>
  RoutineTaskAwaiter<T> await_transform(Task<T> task) {
    auto s = task.State();
    return RoutineTaskAwaiter<T>{std::move(task), await_transform(WaitUntil([s] { return s->done(); }))};
  }
};

}  // namespace detail

}  // namespace engine
