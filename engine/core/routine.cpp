/*
 * Implements the coroutine side of routines: frame ownership, handles and what happens at each
 * wait, return or exception. The awaiters talk to the scheduler through RoutineStep::current, so
 * they work only while a step is running.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Coroutine objects

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far is freed first, or it would leak.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

detail::RoutineRecord* Coroutine::Record() const {
  // A generation mismatch means the record has moved on from this handle's routine, so an old
  // handle reads as not running.
  return record_ && record_->generation == generation_ ? record_ : nullptr;
}

bool Coroutine::IsRunning() const {
  detail::RoutineRecord* r = Record();
  return r && !r->done && !r->stopped;
}

namespace detail {

void* RoutinePromise::operator new(std::size_t size) { return Object::operator new(size); }
void RoutinePromise::operator delete(void* p, std::size_t size) noexcept { Object::operator delete(p, size); }

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(RoutineHandle parent) noexcept {
  child.promise().parent = parent;
  // The step now points at the innermost routine. Returning child runs it at once, without waiting
  // a frame.
  RoutineStep::current->leaf = child;
  return child;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
  RoutineStep* s = RoutineStep::current;
  RoutineHandle parent = h.promise().parent;
  // A finished nested routine continues its parent within the same step. After an exception the
  // parent is not resumed, so the whole chain ends.
  if (parent && !(s->ended & RoutineStep::kStopped)) {
    s->leaf = parent;
    return parent;
  }
  s->ended |= RoutineStep::kDone;
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
  // The routine and every routine it runs in ends; the error goes to the log.
  RoutineStep::current->ended |= RoutineStep::kStopped;
  try {
    // Rethrown only to sort the error by type; both handlers keep it from leaving the routine.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "Exception: unknown exception in a routine", "");
  }
}

RoutineTimeAwaiter RoutinePromise::await_transform(WaitForSeconds w) {
  // The deadline is fixed when the wait begins: 0.5 seconds awaited at time 10 gives 10.5.
  return {RoutineWait::Seconds, Time::timeAsDouble() + w.seconds};
}
RoutineTimeAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime w) {
  return {RoutineWait::Realtime, Time::unscaledTimeAsDouble() + w.seconds};
}
RoutineConditionAwaiter RoutinePromise::await_transform(WaitUntil w) { return {std::move(w.predicate)}; }
RoutineConditionAwaiter RoutinePromise::await_transform(WaitWhile w) {
  return {[p = std::move(w.predicate)] { return !p(); }};
}
RoutineConditionAwaiter RoutinePromise::await_transform(Coroutine other) {
  // An empty or finished handle satisfies this at once, yet the routine still suspends until the
  // condition is first asked.
  return {[other] { return !other.IsRunning(); }};
}

}  // namespace detail

}  // namespace engine
