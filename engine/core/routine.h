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
#include <cstdint>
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

enum class RoutineWait { None, NextFrame, Seconds, Realtime, Until, EndOfFrame };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

class RoutineScheduler;

struct RoutineRecord {
  Component* owner = nullptr;
  RoutineHandle root;
  RoutineHandle leaf;
  RoutineWait wait = RoutineWait::None;
  double until = 0;
  int frame = 0;
  std::function<bool()> predicate;
  uint32_t generation = 1;
  bool running = false;
  bool stopped = false;
  bool done = false;
  bool queued = false;
};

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

// Suspends the routine with a wait recorded for the scheduler.
struct RoutineWaitAwaiter {
  RoutineRecord* record;
  RoutineWait kind;
  double until;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

// Runs a nested routine as part of this one; frees it when it ends or when this one is destroyed.
struct NestedRoutineAwaiter {
  RoutineHandle child;
  RoutineRecord* record;
  NestedRoutineAwaiter(RoutineHandle c, RoutineRecord* r) : child(c), record(r) {}
  NestedRoutineAwaiter(NestedRoutineAwaiter&& o) noexcept : child(o.child), record(o.record) { o.child = nullptr; }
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
  RoutineWaitAwaiter wait;
  bool await_ready() const noexcept { return task.IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) noexcept { wait.await_suspend(h); }
  decltype(auto) await_resume() const { return task.await_resume(); }
};

struct RoutinePromise {
  RoutineRecord* record = nullptr;
  RoutineHandle parent;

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

  RoutineWaitAwaiter await_transform(WaitForSeconds w);
  RoutineWaitAwaiter await_transform(WaitForSecondsRealtime w);
  RoutineWaitAwaiter await_transform(WaitUntil w);
  RoutineWaitAwaiter await_transform(WaitWhile w);
  RoutineWaitAwaiter await_transform(WaitForEndOfFrame);
  RoutineWaitAwaiter await_transform(NextFrame);
  RoutineWaitAwaiter await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
  RoutineWaitAwaiter await_transform(Coroutine other);
  NestedRoutineAwaiter await_transform(Routine&& child) { return NestedRoutineAwaiter(child.Release(), record); }
  template <class T>
  RoutineTaskAwaiter<T> await_transform(Task<T> task) {
    auto s = task.State();
    return RoutineTaskAwaiter<T>{std::move(task), await_transform(WaitUntil([s] { return s->done(); }))};
  }
};

}  // namespace detail

}  // namespace engine
