// Private to the engine: the routines of one engine state. Started routines run at once up to
// their first wait; the engine resumes those waiting for a frame, seconds, a condition or a task
// after Update, and those waiting for the end of the frame after the Render phase, each list in
// the order the routines began to wait. Records are pooled (in blocks, never moved) and
// generation-counted, so a stale Coroutine handle reads as finished. The lists of waiting routines
// hold what the frame's walk needs (the coroutine to resume, the wait), so that the walk reads no
// record; their capacity is reused, so a frame of resumptions allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine::detail {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  Coroutine Start(Component* owner, Routine routine);
  void Stop(RoutineRecord* record);
  void StopAll(Component* owner);

  // Frame steps.
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();

  // Destroys every routine's coroutine frames without resuming them (the engine state ends).
  void DestroyAll();
  size_t RunningCount() const { return running_; }

 private:
  friend void detail::WaitForCondition(std::function<bool()>&& predicate) noexcept;

  // A waiting routine, as the frame's walk reads it: what it resumes and what it waits on, in 16
  // bytes. A record that ended since (its generation moved on) leaves its entries stale, to be
  // skipped; the generation's low bits tell them (an entry lies in its list until the next walk
  // over it, and its record cannot end 2^29 times in between). The generation and the wait share
  // one word, whose wait bits are 0 for the next frame: a walk's one comparison of it with the
  // record's generation finds a current entry waiting for the next frame.
  static constexpr uint32_t kGenerationBits = 29;
  static constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
  static_assert(static_cast<uint32_t>(RoutineWait::NextFrame) == 0);
  struct Waiting {
    Waiting(RoutineHandle l, uint32_t i, uint32_t g, RoutineWait w)
        : leaf(l), id(i), tag(g | static_cast<uint32_t>(w) << kGenerationBits) {}
    uint32_t generation() const { return tag & kGenerationMask; }
    RoutineWait wait() const { return static_cast<RoutineWait>(tag >> kGenerationBits); }
    RoutineHandle leaf;
    uint32_t id;
    uint32_t tag;  // the generation's low bits, the wait above them
  };
  static_assert(sizeof(Waiting) == 16);
  enum class Due : uint8_t { No, Yes, Failed };
  // Runs one step of the routine from `leaf` (`frame` is the current frame), then Settle.
  void Step(uint32_t id, uint32_t generation, RoutineHandle leaf, int frame);
  // After a step: the routine waits in its list, or it ended and its record goes.
  void Settle(RoutineStep& step, uint32_t generation, int frame);
  // The part of Settle the walk after Update shares: whether the routine waits after Update again
  // (for `step.wait`, its time taken), or it ended or waits for the end of the frame. Leaves the
  // step as one begins.
  bool WaitsAfterUpdate(RoutineStep& step, uint32_t generation);
  // Whether a routine waiting after Update for other than a frame is due (or its condition failed
  // and it stopped).
  Due TakeIfDue(Waiting w, double now, double realNow);
  void Enqueue(RoutineHandle leaf, uint32_t id, uint32_t generation, RoutineWait wait, int frame);
  RoutineRecord* Record(uint32_t id) { return &blocks_[id / kBlock][id % kBlock]; }
  // The step of `r` under way, if it is running (inside one of the nested steps).
  static RoutineStep* RunningStep(const RoutineRecord* r);
  void Finish(RoutineRecord* record);

  // Records in blocks of kBlock, never moved (handles point at them).
  static constexpr size_t kBlock = 256;
  RoutineRecord* NewRecord();
  std::vector<std::unique_ptr<RoutineRecord[]>> blocks_;
  size_t used_ = 0;  // records handed out of the last block
  std::vector<RoutineRecord*> free_;
  // By record id: each record's generation (its low bits: the walk's check that an entry is
  // current) and the end of its timed wait. Dense, so that the walk reads them from the cache.
  std::vector<uint32_t> generations_;
  std::vector<double> untils_;
  std::vector<Waiting> afterUpdate_;
  std::vector<Waiting> endOfFrame_;
  std::vector<Waiting> spare_;  // an empty list with capacity, swapped in while one is worked through
  // The walk after Update keeps its routines that wait on in its own list, in place; routines that
  // begin to wait after Update otherwise meanwhile (started during the walk) go to afterUpdate_,
  // each with the count of the walk's own entries before it (those before `walkTo_` in the walk's
  // list while it runs), and join them in that order when it ends, in `merged_`.
  Waiting* walkEntries_ = nullptr;
  Waiting* walkTo_ = nullptr;
  std::vector<size_t> placesDuringWalk_;
  std::vector<Waiting> merged_;
  // afterUpdate_'s entries from `freshStart_` on were added in frame `freshFrame_`: until the next
  // frame none of them is due (a wait resumes at the earliest in the frame after it began).
  int freshFrame_ = -1;
  size_t freshStart_ = 0;
  size_t running_ = 0;
};

// The routines of the current engine state.
RoutineScheduler& Routines();

}  // namespace engine::detail
