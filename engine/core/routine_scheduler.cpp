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
  const RoutineWait wait = step.wait;
  if (WaitsAfterUpdate(step, generation)) Enqueue(step.leaf, step.id, generation, wait, frame);
}

bool RoutineScheduler::WaitsAfterUpdate(RoutineStep& step, uint32_t generation) {
  const RoutineWait wait = step.wait;
  step.wait = RoutineWait::NextFrame;
  if (step.ended) {
    step.ended = 0;
    Finish(Record(step.id));
    return false;
  }
  if (wait == RoutineWait::EndOfFrame) {
    endOfFrame_.emplace_back(step.leaf, step.id, generation, wait);
    return false;
  }
  if (wait == RoutineWait::Seconds || wait == RoutineWait::Realtime) untils_[step.id] = step.until;
  return true;
}

void RoutineScheduler::Enqueue(RoutineHandle leaf, uint32_t id, uint32_t generation, RoutineWait wait, int frame) {
  if (freshFrame_ != frame) {
    freshFrame_ = frame;
    freshStart_ = afterUpdate_.size();
  }
  if (walkEntries_) placesDuringWalk_.push_back(static_cast<size_t>(walkTo_ - walkEntries_));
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

RoutineScheduler::Due RoutineScheduler::TakeIfDue(Waiting w, double now, double realNow) {
  switch (w.wait()) {
    case RoutineWait::NextFrame:
      return Due::Yes;
    case RoutineWait::Seconds:
      return now >= untils_[w.id] ? Due::Yes : Due::No;
    case RoutineWait::Realtime:
      return realNow >= untils_[w.id] ? Due::Yes : Due::No;
    case RoutineWait::Until: {
      RoutineRecord* r = Record(w.id);
      bool ready = false;
      try {
        ready = !r->predicate || r->predicate();
      } catch (const std::exception& ex) {
        Log::Exception(ex);
        Stop(r);
        return Due::Failed;
      }
      if (!ready) return Due::No;
      // The wait that let it go on: a condition's predicate goes before the routine continues.
      r->predicate = nullptr;
      return Due::Yes;
    }
    case RoutineWait::EndOfFrame:
      break;
  }
  return Due::No;
}

void RoutineScheduler::ResumeAfterUpdate() {
  if (afterUpdate_.empty()) return;
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  // Those that began to wait in this frame wait on; they are the list's last ones.
  const size_t n = afterUpdate_.size();
  const size_t due = freshFrame_ == frame ? freshStart_ : n;
  // The walk works through its list in place: a routine that waits after Update again goes back
  // at `out`, which never passes its own place. afterUpdate_ takes the spare list's capacity for
  // the routines that begin to wait during the walk; everything it gets is new in this frame.
  std::vector<Waiting> list = std::move(spare_);
  list.swap(afterUpdate_);
  freshFrame_ = frame;
  freshStart_ = 0;
  // One step serves the walk's routines, current while they run; wherever other code may run
  // (conditions, routines that end), it is not current. Routines started meanwhile run in steps
  // of their own.
  RoutineStep step;
  RoutineStep* const outer = RoutineStep::current;
  step.outer = outer;
  Waiting* const entries = list.data();
  Waiting* to = entries;  // where the next routine that waits on goes
  walkEntries_ = entries;
  RoutineStep::current = &step;
  for (const Waiting *from = entries, *const last = entries + due; from != last; ++from) {
    Waiting w = *from;
    walkTo_ = to;
    const uint32_t generation = generations_[w.id];
    if (generation != w.tag) [[unlikely]] {
      if (generation != w.generation()) continue;  // it ended since
      RoutineStep::current = outer;
      const Due d = TakeIfDue(w, now, realNow);
      RoutineStep::current = &step;
      if (d == Due::No) *to++ = w;
      if (d != Due::Yes) continue;
      w.tag = generation;  // from here on it is a step as any other
    }
    step.leaf = w.leaf;
    step.id = w.id;
    w.leaf.resume();
    // The common case: it waited for the next frame and waits for it again.
    if (!step.AsBegun()) [[unlikely]] {
      const RoutineWait wait = step.wait;
      RoutineStep::current = outer;
      const bool waits = WaitsAfterUpdate(step, w.generation());
      RoutineStep::current = &step;
      if (waits) *to++ = Waiting(step.leaf, w.id, w.generation(), wait);
      continue;
    }
    w.leaf = step.leaf;
    *to++ = w;
  }
  RoutineStep::current = outer;
  walkEntries_ = walkTo_ = nullptr;
  const size_t out = static_cast<size_t>(to - entries);
  size_t end = out;
  for (size_t i = due; i < n; ++i) {
    if (generations_[entries[i].id] == entries[i].generation()) entries[end++] = entries[i];
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(end), list.end());
  if (afterUpdate_.empty()) {
    list.swap(afterUpdate_);
    spare_ = std::move(list);
    return;
  }
  // Routines began to wait during the walk: each goes before the walk's entries that waited
  // after it, and those that waited before the walk come last.
  std::vector<Waiting> merged = std::move(merged_);
  merged.reserve(list.size() + afterUpdate_.size());
  size_t j = 0;
  for (size_t k = 0; k < out; ++k) {
    for (; j < afterUpdate_.size() && placesDuringWalk_[j] <= k; ++j) merged.push_back(afterUpdate_[j]);
    merged.push_back(list[k]);
  }
  merged.insert(merged.end(), afterUpdate_.begin() + static_cast<std::ptrdiff_t>(j), afterUpdate_.end());
  merged.insert(merged.end(), list.begin() + static_cast<std::ptrdiff_t>(out), list.end());
  placesDuringWalk_.clear();
  list.clear();
  spare_ = std::move(list);
  afterUpdate_.swap(merged);
  merged.clear();
  merged_ = std::move(merged);
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  std::vector<Waiting> list = std::move(spare_);
  list.swap(endOfFrame_);
  const int frame = Time::frameCount();
  for (const Waiting& w : list) {
    if (generations_[w.id] != w.generation()) continue;
    Step(w.id, w.generation(), w.leaf, frame);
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
