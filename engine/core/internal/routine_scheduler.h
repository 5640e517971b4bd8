// Private to the engine: the routines of one engine state. Started routines run at once up to
// their first wait; the engine resumes those waiting for a frame, seconds, a condition or a task
// after Update, and those waiting for the end of the frame after the Render phase. Records are
// pooled and generation-counted, so a stale Coroutine handle reads as finished.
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
  void Enqueue(RoutineRecord* record);
  void Resume(RoutineRecord* record);
  void Finish(RoutineRecord* record);

  std::vector<std::unique_ptr<RoutineRecord>> pool_;
  std::vector<RoutineRecord*> free_;
  std::vector<Entry> afterUpdate_;
  std::vector<Entry> endOfFrame_;
  size_t running_ = 0;
};

// The routines of the current engine state.
RoutineScheduler& Routines();

}  // namespace engine::detail
