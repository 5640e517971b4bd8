#include "engine/core/internal/routine_scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::detail {

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!owner || !owner->IsAlive()) return {};
  GameObject* g = owner->gameObject_;
  if (!g->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + g->name() + "' is inactive!");
    return {};
  }
  RoutineRecord* r;
  if (!free_.empty()) {
    r = free_.back();
    free_.pop_back();
  } else {
    pool_.push_back(std::make_unique<RoutineRecord>());
    r = pool_.back().get();
  }
  uint32_t gen = r->generation;
  r->owner = owner;
  r->root = r->leaf = routine.Release();
  r->root.promise().record = r;
  r->done = r->stopped = r->running = r->queued = false;
  r->wait = RoutineWait::None;
  owner->routines_.push_back(r);
  ++running_;
  Coroutine handle(r, gen);
  Resume(r);
  return handle;
}

void RoutineScheduler::Resume(RoutineRecord* r) {
  r->wait = RoutineWait::None;
  r->predicate = nullptr;
  r->running = true;
  r->leaf.resume();
  r->running = false;
  if (r->stopped || r->done) {
    Finish(r);
  } else {
    Enqueue(r);
  }
}

void RoutineScheduler::Enqueue(RoutineRecord* r) {
  Entry e{r, r->generation};
  if (r->wait == RoutineWait::EndOfFrame) {
    endOfFrame_.push_back(e);
  } else {
    afterUpdate_.push_back(e);
  }
}

void RoutineScheduler::Finish(RoutineRecord* r) {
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
  --running_;
  free_.push_back(r);
}

void RoutineScheduler::Stop(RoutineRecord* r) {
  if (!r || r->done || !r->root) return;
  r->stopped = true;
  if (!r->running) Finish(r);
}

void RoutineScheduler::StopAll(Component* owner) {
  if (owner->routines_.empty()) return;
  std::vector<RoutineRecord*> list = owner->routines_;
  for (auto* r : list) Stop(r);
}

void RoutineScheduler::ResumeAfterUpdate() {
  if (afterUpdate_.empty()) return;
  std::vector<Entry> list;
  list.swap(afterUpdate_);
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  for (const Entry& e : list) {
    RoutineRecord* r = e.record;
    if (r->generation != e.generation || r->done || r->stopped) continue;
    bool ready = false;
    if (r->frame < frame) {
      switch (r->wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
          ready = true;
          break;
        case RoutineWait::Seconds:
          ready = now >= r->until;
          break;
        case RoutineWait::Realtime:
          ready = realNow >= r->until;
          break;
        case RoutineWait::Until:
          try {
            ready = !r->predicate || r->predicate();
          } catch (const std::exception& ex) {
            Log::Exception(ex);
            Stop(r);
            continue;
          }
          break;
        case RoutineWait::EndOfFrame:
          break;
      }
    }
    if (ready) {
      Resume(r);
    } else {
      afterUpdate_.push_back(e);
    }
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<Entry> list;
  list.swap(endOfFrame_);
  for (const Entry& e : list) {
    RoutineRecord* r = e.record;
    if (r->generation != e.generation || r->done || r->stopped) continue;
    Resume(r);
  }
}

void RoutineScheduler::DestroyAll() {
  for (auto& r : pool_) {
    if (r->root) {
      r->root.destroy();
      r->root = nullptr;
    }
  }
}

}  // namespace engine::detail
