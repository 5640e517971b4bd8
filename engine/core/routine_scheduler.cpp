#include "engine/core/internal/routine_scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::detail {

void RoutineScheduler::Resume(RoutineRecord* r, int frame) {
  // The wait that let it go on: a condition's predicate goes before the routine continues.
  if (r->wait == RoutineWait::Until) r->predicate = nullptr;
  r->running = true;
  r->leaf.resume();
  r->running = false;
  r->frame = frame;
  if (r->stopped || r->done) {
    Finish(r);
  } else {
    Enqueue(r);
  }
}

void RoutineScheduler::Enqueue(RoutineRecord* r) {
  // Written in place: an entry built aside and copied in stalls on its own stores.
  Entry& e = (r->wait == RoutineWait::EndOfFrame ? endOfFrame_ : afterUpdate_).emplace_back();
  e.record = r;
  e.generation = r->generation;
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!owner || !owner->IsAlive()) return {};
  GameObject* g = owner->gameObject_;
  if (!g->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + g->name() + "' is inactive!");
    return {};
  }
  RoutineRecord* r = NewRecord();
  uint32_t gen = r->generation;
  r->owner = owner;
  r->root = r->leaf = routine.Release();
  r->root.promise().record = r;
  r->done = r->stopped = r->running = false;
  r->wait = RoutineWait::None;
  owner->routines_.push_back(r);
  ++running_;
  Coroutine handle(r, gen);
  Resume(r, Time::frameCount());
  return handle;
}

RoutineRecord* RoutineScheduler::NewRecord() {
  if (!free_.empty()) {
    RoutineRecord* r = free_.back();
    free_.pop_back();
    return r;
  }
  if (blocks_.empty() || used_ == kBlock) {
    blocks_.push_back(std::make_unique<RoutineRecord[]>(kBlock));
    used_ = 0;
  }
  return &blocks_.back()[used_++];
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
  // The owner's list is taken whole, so that each routine's end does not search it; routines
  // started meanwhile join the owner's new list and go on.
  std::vector<RoutineRecord*> list;
  list.swap(owner->routines_);
  for (auto* r : list) {
    if (r->owner == owner && r->running && !r->done) owner->routines_.push_back(r);  // ends when it returns
    Stop(r);
  }
}

void RoutineScheduler::ResumeAfterUpdate() {
  if (afterUpdate_.empty()) return;
  // Routines that wait again go back to afterUpdate_, which takes the spare list's capacity.
  std::vector<Entry> list = std::move(spare_);
  list.swap(afterUpdate_);
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // The records of the routines further on, and the frames of those nearer (their records in by
    // then), are fetched meanwhile: many routines outgrow the caches near the core.
    if (i + 2 * kAhead < n) __builtin_prefetch(list[i + 2 * kAhead].record);
    if (i + kAhead < n) __builtin_prefetch(list[i + kAhead].record->leaf.address());
    const Entry& e = list[i];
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
      Resume(r, frame);
    } else {
      afterUpdate_.push_back(e);
    }
  }
  list.clear();
  spare_ = std::move(list);
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<Entry> list = std::move(spare_);
  list.swap(endOfFrame_);
  const int frame = Time::frameCount();
  for (const Entry& e : list) {
    RoutineRecord* r = e.record;
    if (r->generation != e.generation || r->done || r->stopped) continue;
    Resume(r, frame);
  }
  list.clear();
  spare_ = std::move(list);
}

void RoutineScheduler::DestroyAll() {
  for (auto& block : blocks_) {
    for (size_t i = 0; i < kBlock; ++i) {
      RoutineRecord& r = block[i];
      if (r.root) {
        r.root.destroy();
        r.root = nullptr;
      }
    }
  }
}

}  // namespace engine::detail
