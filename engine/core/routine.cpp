#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/engine.h"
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

// ---------------------------------------------------------------------------------------------
// Scheduling

Coroutine Engine::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !owner->IsAlive()) return {};
  GameObject* g = owner->gameObject_;
  if (!g->activeInHierarchy_) {
    Log::Error("Coroutine couldn't be started because the the game object '" + g->name() + "' is inactive!");
    return {};
  }
  detail::RoutineRecord* r;
  if (!freeRoutines_.empty()) {
    r = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    routinePool_.push_back(std::make_unique<detail::RoutineRecord>());
    r = routinePool_.back().get();
  }
  uint32_t gen = r->generation;
  r->owner = owner;
  r->root = r->leaf = routine.Release();
  r->root.promise().record = r;
  r->done = r->stopped = r->running = r->queued = false;
  r->wait = detail::RoutineWait::None;
  owner->routines_.push_back(r);
  ++runningRoutines_;
  Coroutine handle(r, gen);
  ResumeRecord(r);
  return handle;
}

void Engine::ResumeRecord(detail::RoutineRecord* r) {
  r->wait = detail::RoutineWait::None;
  r->predicate = nullptr;
  r->running = true;
  r->leaf.resume();
  r->running = false;
  if (r->stopped || r->done) {
    FinishRecord(r);
  } else {
    EnqueueRoutine(r);
  }
}

void Engine::EnqueueRoutine(detail::RoutineRecord* r) {
  RoutineEntry e{r, r->generation};
  if (r->wait == detail::RoutineWait::EndOfFrame) {
    endOfFrame_.push_back(e);
  } else {
    afterUpdate_.push_back(e);
  }
}

void Engine::FinishRecord(detail::RoutineRecord* r) {
  if (r->root) {
    auto root = r->root;
    r->root = r->leaf = nullptr;
    root.destroy();
  }
  r->predicate = nullptr;
  if (Component* owner = r->owner) {
    auto& list = owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
  }
  r->owner = nullptr;
  ++r->generation;
  r->done = true;
  --runningRoutines_;
  freeRoutines_.push_back(r);
}

void Engine::StopRoutine(detail::RoutineRecord* r) {
  if (!r || r->done || !r->root) return;
  r->stopped = true;
  if (!r->running) FinishRecord(r);
}

void Engine::StopAllRoutines(Component* owner) {
  if (owner->routines_.empty()) return;
  std::vector<detail::RoutineRecord*> list = owner->routines_;
  for (auto* r : list) StopRoutine(r);
}

void Engine::ResumeAfterUpdate() {
  if (afterUpdate_.empty()) return;
  std::vector<RoutineEntry> list;
  list.swap(afterUpdate_);
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  for (const RoutineEntry& e : list) {
    detail::RoutineRecord* r = e.record;
    if (r->generation != e.generation || r->done || r->stopped) continue;
    bool ready = false;
    if (r->frame < frame) {
      switch (r->wait) {
        case detail::RoutineWait::None:
        case detail::RoutineWait::NextFrame:
          ready = true;
          break;
        case detail::RoutineWait::Seconds:
          ready = now >= r->until;
          break;
        case detail::RoutineWait::Realtime:
          ready = realNow >= r->until;
          break;
        case detail::RoutineWait::Until:
          try {
            ready = !r->predicate || r->predicate();
          } catch (const std::exception& ex) {
            Log::Exception(ex);
            StopRoutine(r);
            continue;
          }
          break;
        case detail::RoutineWait::EndOfFrame:
          break;
      }
    }
    if (ready) {
      ResumeRecord(r);
    } else {
      afterUpdate_.push_back(e);
    }
  }
}

void Engine::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<RoutineEntry> list;
  list.swap(endOfFrame_);
  for (const RoutineEntry& e : list) {
    detail::RoutineRecord* r = e.record;
    if (r->generation != e.generation || r->done || r->stopped) continue;
    ResumeRecord(r);
  }
}

}  // namespace engine
