// Private to the engine: the routines of one engine state. Started routines run at once up to
// their first wait; the engine resumes those waiting for a frame, seconds, a condition or a task
// after Update, and those waiting for the end of the frame after the Render phase. Records are
// pooled (in blocks, never moved) and generation-counted, so a stale Coroutine handle reads as
// finished. The lists of waiting routines are kept in pairs whose capacity is reused, so a frame
// of resumptions allocates nothing.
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
  struct Entry {
    RoutineRecord* record;
    uint32_t generation;
  };
  // Inline: the frame's loop over the waiting routines is most of their cost.
  inline void Enqueue(RoutineRecord* record);
  // Resumes the routine up to its next wait; `frame` is the current frame, stamped on the wait.
  inline void Resume(RoutineRecord* record, int frame);
  void Finish(RoutineRecord* record);

  // Records in blocks of kBlock, dense so that a frame's walk over them stays in the cache.
  static constexpr size_t kBlock = 256;
  // How far ahead the walk after Update fetches coroutine frames (and twice as far, records).
  static constexpr size_t kAhead = 16;
  RoutineRecord* NewRecord();
  std::vector<std::unique_ptr<RoutineRecord[]>> blocks_;
  size_t used_ = 0;  // records handed out of the last block
  std::vector<RoutineRecord*> free_;
  std::vector<Entry> afterUpdate_;
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> spare_;  // an empty list with capacity, swapped in while one is worked through
  size_t running_ = 0;
};

// The routines of the current engine state.
RoutineScheduler& Routines();

}  // namespace engine::detail
