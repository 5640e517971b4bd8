#include "engine/core/internal/routine_scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::detail {

void RoutineScheduler::Step(uint32_t id, uint32_t generation, RoutineHandle leaf, int frame) {
  RoutineStep step;
  step.leaf = leaf;
  step.id = id;
  step.outer = RoutineStep::current;
  RoutineStep::current = &step;
  leaf.resume();
  RoutineStep::current = step.outer;
  Settle(step, generation, frame);
}

void RoutineScheduler::Settle(RoutineStep& step, uint32_t generation, int frame) {
  if (step.ended) {
    step.ended = 0;
    Finish(Record(step.id));
    return;
  }
  if (step.wait == RoutineWait::Seconds || step.wait == RoutineWait::Realtime) untils_[step.id] = step.until;
  Enqueue(step.leaf, step.id, generation, step.wait, frame);
}

void RoutineScheduler::Enqueue(RoutineHandle leaf, uint32_t id, uint32_t generation, RoutineWait wait, int frame) {
  if (wait == RoutineWait::EndOfFrame) {
    endOfFrame_.emplace_back(leaf, id, generation, wait);
    return;
  }
  if (freshFrame_ != frame) {
    freshFrame_ = frame;
    freshStart_ = afterUpdate_.size();
  }
  afterUpdate_.emplace_back(leaf, id, generation, wait);
}

RoutineStep* RoutineScheduler::RunningStep(const RoutineRecord* r) {
  for (RoutineStep* s = RoutineStep::current; s; s = s->outer) {
    if (s->id == r->id) return s;
  }
  return nullptr;
}

void WaitForCondition(std::function<bool()>&& predicate) noexcept {
  RoutineStep* s = RoutineStep::current;
  s->wait = RoutineWait::Until;
  Routines().Record(s->id)->predicate = std::move(predicate);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!owner || !owner->IsAlive()) return {};
  GameObject* g = owner->gameObject_;
  if (!g->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + g->name() + "' is inactive!");
    return {};
  }
  RoutineRecord* r = NewRecord();
  r->owner = owner;
  r->root = routine.Release();
  r->done = r->stopped = false;
  owner->routines_.push_back(r);
  ++running_;
  Coroutine handle(r, r->generation);
  Step(r->id, generations_[r->id], r->root, Time::frameCount());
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
  RoutineRecord* r = &blocks_.back()[used_++];
  r->id = static_cast<uint32_t>(generations_.size());
  generations_.push_back(r->generation & kGenerationMask);
  untils_.push_back(0);
  return r;
}

void RoutineScheduler::Finish(RoutineRecord* r) {
  if (r->root) {
    auto root = r->root;
    r->root = nullptr;
    root.destroy();
  }
  r->predicate = nullptr;
  if (Component* owner = r->owner) {
    auto& list = owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
  }
  r->owner = nullptr;
  generations_[r->id] = ++r->generation & kGenerationMask;
  r->done = true;
  --running_;
  free_.push_back(r);
}

void RoutineScheduler::Stop(RoutineRecord* r) {
  if (!r || r->done || !r->root) return;
  r->stopped = true;
  if (RoutineStep* s = RunningStep(r)) {
    s->ended |= RoutineStep::kStopped;  // ends when its step returns
  } else {
    Finish(r);
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  if (owner->routines_.empty()) return;
  // The owner's list is taken whole, so that each routine's end does not search it; routines
  // started meanwhile join the owner's new list and go on.
  std::vector<RoutineRecord*> list;
  list.swap(owner->routines_);
  for (auto* r : list) {
    if (r->owner == owner && !r->done && RunningStep(r)) owner->routines_.push_back(r);  // ends when it returns
    Stop(r);
  }
}

bool RoutineScheduler::TakeIfDue(const Waiting& w, double now, double realNow) {
  bool ready = false;
  switch (w.wait) {
    case RoutineWait::NextFrame:
      ready = true;
      break;
    case RoutineWait::Seconds:
      ready = now >= untils_[w.id];
      break;
    case RoutineWait::Realtime:
      ready = realNow >= untils_[w.id];
      break;
    case RoutineWait::Until: {
      RoutineRecord* r = Record(w.id);
      try {
        ready = !r->predicate || r->predicate();
      } catch (const std::exception& ex) {
        Log::Exception(ex);
        Stop(r);
        return false;
      }
      // The wait that let it go on: a condition's predicate goes before the routine continues.
      if (ready) r->predicate = nullptr;
      break;
    }
    case RoutineWait::EndOfFrame:
      break;
  }
  if (!ready) afterUpdate_.emplace_back(w.leaf, w.id, w.generation, w.wait);
  return ready;
}

void RoutineScheduler::ResumeAfterUpdate() {
  if (afterUpdate_.empty()) return;
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  // Those that began to wait in this frame wait on; they are the list's last ones.
  const size_t n = afterUpdate_.size();
  const size_t due = freshFrame_ == frame ? freshStart_ : n;
  // Routines that wait again go back to afterUpdate_, which takes the spare list's capacity;
  // everything it gets from here on is new in this frame.
  std::vector<Waiting> list = std::move(spare_);
  list.swap(afterUpdate_);
  freshFrame_ = frame;
  freshStart_ = 0;
  // One step serves the walk's routines that waited for a frame, current while it resumes them;
  // wherever other code may run (conditions, routines that end), it is not current. The others,
  // and routines started meanwhile, run in steps of their own.
  RoutineStep step;
  RoutineStep* const outer = RoutineStep::current;
  step.outer = outer;
  const Waiting* const entries = list.data();
  for (size_t i = 0; i < due; ++i) {
    const Waiting& w = entries[i];
    if (generations_[w.id] != w.generation) continue;
    if (w.wait != RoutineWait::NextFrame) {
      RoutineStep::current = outer;
      if (TakeIfDue(w, now, realNow)) Step(w.id, w.generation, w.leaf, frame);
      continue;
    }
    // The common case, inline: it waited for the next frame, and mostly waits for it again.
    step.leaf = w.leaf;
    step.id = w.id;
    RoutineStep::current = &step;
    w.leaf.resume();
    if (!step.ended && step.wait == RoutineWait::NextFrame) {
      afterUpdate_.emplace_back(w).leaf = step.leaf;
    } else {
      RoutineStep::current = outer;
      Settle(step, w.generation, frame);
      step.wait = RoutineWait::NextFrame;
    }
  }
  RoutineStep::current = outer;
  for (size_t i = due; i < n; ++i) {
    if (generations_[entries[i].id] == entries[i].generation) afterUpdate_.push_back(entries[i]);
  }
  list.clear();
  spare_ = std::move(list);
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<Waiting> list = std::move(spare_);
  list.swap(endOfFrame_);
  const int frame = Time::frameCount();
  for (const Waiting& w : list) {
    if (generations_[w.id] != w.generation) continue;
    Step(w.id, w.generation, w.leaf, frame);
  }
  list.clear();
  spare_ = std::move(list);
}

void RoutineScheduler::DestroyAll() {
  afterUpdate_.clear();
  endOfFrame_.clear();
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
