// Private to the engine: the handlers registered for the frame's phases (frame_phases.h).
//
// Handlers may add or remove handlers while a phase runs: the ones present when the phase began
// run, unless removed meanwhile. Running a phase allocates nothing once the lists have grown.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_phases.h"

namespace engine::detail {

class PhaseTable {
 public:
  int Add(PhaseSlot slot, std::function<void()> handler);
  void Remove(int id);
  // Runs the handlers of the phase; an exception from one is logged and the next runs.
  void Run(FramePhase phase);

 private:
  struct Handler {
    int id;
    PhaseSlot slot;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Handler>> handlers_;  // by phase, then order, then registration
  std::vector<std::shared_ptr<Handler>> scratch_;
  int nextId_ = 0;
};

}  // namespace engine::detail
