#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Coroutine objects

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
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
  return record_ && record_->generation == generation_ ? record_ : nullptr;
}

bool Coroutine::IsRunning() const {
  detail::RoutineRecord* r = Record();
  return r && !r->done && !r->stopped;
}

namespace detail {

void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  record->wait = kind;
  record->until = until;
  record->frame = Time::frameCount();
  record->predicate = std::move(predicate);
}

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(RoutineHandle parent) noexcept {
  RoutineRecord* r = parent.promise().record;
  child.promise().record = r;
  child.promise().parent = parent;
  r->leaf = child;
  return child;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
  RoutinePromise& p = h.promise();
  RoutineRecord* r = p.record;
  if (p.parent && !r->stopped) {
    r->leaf = p.parent;
    return p.parent;
  }
  r->done = true;
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
  // The routine and every routine it runs in ends; the error goes to the log.
  if (record) record->stopped = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Write(LogType::Exception, "Exception: unknown exception in a routine", "");
  }
}

RoutineWaitAwaiter RoutinePromise::await_transform(WaitForSeconds w) {
  return {record, RoutineWait::Seconds, Time::timeAsDouble() + w.seconds, {}};
}
RoutineWaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime w) {
  return {record, RoutineWait::Realtime, Time::unscaledTimeAsDouble() + w.seconds, {}};
}
RoutineWaitAwaiter RoutinePromise::await_transform(WaitUntil w) {
  return {record, RoutineWait::Until, 0, std::move(w.predicate)};
}
RoutineWaitAwaiter RoutinePromise::await_transform(WaitWhile w) {
  return {record, RoutineWait::Until, 0, [p = std::move(w.predicate)] { return !p(); }};
}
RoutineWaitAwaiter RoutinePromise::await_transform(WaitForEndOfFrame) {
  return {record, RoutineWait::EndOfFrame, 0, {}};
}
RoutineWaitAwaiter RoutinePromise::await_transform(NextFrame) { return {record, RoutineWait::NextFrame, 0, {}}; }
RoutineWaitAwaiter RoutinePromise::await_transform(Coroutine other) {
  return {record, RoutineWait::Until, 0, [other] { return !other.IsRunning(); }};
}

}  // namespace detail

}  // namespace engine
