// The frame loop. One main thread runs everything; one call of Frame() is one frame:
//
//   clocks advance → main-thread queue (task continuations, worker completions, due delays)
//   → pending asynchronous scene activation → Start of components enabled since
//   → Input phase (UI events) → Physics phase (triggers) → Update
//   → routines waiting on frames, seconds, conditions and tasks → Animation phase
//   → Tweens phase → LateUpdate → Render phase → end-of-frame routines
//   → scene load requested during the frame → objects destroyed during the frame are destroyed
//   → memory of destroyed objects that nothing pins is freed.
//
// Engine modules (UI events, tweens, physics, animation) plug into the phases with
// AddPhaseHandler at their slot of the table in frame_phases.h, and keep their state in engine
// services (Service<T>), which live until Reset. The engine's own parts are units of their own,
// private to the engine's modules: the object model (internal/object_model.h), the routine
// scheduler (internal/routine_scheduler.h) and the phase table (internal/phase_table.h).
// State that outlives an engine state (process-wide tables of a module) is cleared on Reset by
// the module's own ResetHook.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/frame_phases.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

// A module that lives as long as the engine state (until Reset), created on first use.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

namespace detail {
class ObjectModel;
class RoutineScheduler;
class PhaseTable;
ObjectModel& Objects();
RoutineScheduler& Routines();
}  // namespace detail

class Engine {
 public:
  static Engine& Get();
  // Destroys every object and service and starts from an empty world (tests use it between
  // cases), then runs every module's reset hook.
  static void Reset();

  // Runs one frame that lasted `realSeconds` of real time.
  void Frame(double realSeconds);
  bool InFrame() const { return inFrame_; }

  // Registers work for a phase at its slot (frame_phases.h); returns an id for RemovePhaseHandler.
  int AddPhaseHandler(PhaseSlot slot, std::function<void()> handler);
  int AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0) {
    return AddPhaseHandler(PhaseSlot{phase, order}, std::move(handler));
  }
  void RemovePhaseHandler(int id);

  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    services_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindService() {
    // Looked up once by type, then straight from the type's slot (cleared when services go).
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<T*>(serviceSlots_[slot]);
    for (auto& [type, service] : services_) {
      if (type != std::type_index(typeid(T))) continue;
      if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
      serviceSlots_[slot] = service.get();
      return static_cast<T*>(service.get());
    }
    return nullptr;
  }

  // Application events reaching every live component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  // OnApplicationQuit on every component, then every object is destroyed.
  void Shutdown();

  // Runs work at the end of the current frame, before destruction (at once outside a frame).
  void RequestAtEndOfFrame(std::function<void()> work);
  // Runs work at the start of the next frame, after the main-thread queue.
  void RequestAtFrameStart(std::function<void()> work);

  // Counters for tests and benchmarks.
  size_t LiveObjectCount() const;
  size_t UpdateListSize() const;
  size_t RunningRoutineCount() const;

 private:
  Engine();
  ~Engine();
  friend struct EngineDeleter;
  friend detail::ObjectModel& detail::Objects();
  friend detail::RoutineScheduler& detail::Routines();

  void TearDown();
  static void RunAll(std::vector<std::function<void()>>& work);
  static size_t NextServiceSlot();
  // A number of its own for every service type, the same for the whole process.
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  bool inFrame_ = false;
  std::unique_ptr<detail::ObjectModel> objects_;
  std::unique_ptr<detail::RoutineScheduler> routines_;
  std::unique_ptr<detail::PhaseTable> phases_;
  std::vector<std::function<void()>> endOfFrameWork_;
  std::vector<std::function<void()>> frameStartWork_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
  std::vector<EngineService*> serviceSlots_;  // by ServiceSlot, null where not looked up yet
};

// Clears process-wide state of a module when the engine state is reset. A module defines one at
// namespace scope in its own file:
//   const ResetHook kClearScenes(&ClearSceneState);
// Reset runs the hooks, in the order they were made, once the old engine state is gone.
class ResetHook {
 public:
  explicit ResetHook(void (*clear)());
};

// Lets a module let go of what it holds for work that will never run when the application shuts
// down (after the objects and the waiting tasks are gone). Defined like a ResetHook.
class ShutdownHook {
 public:
  explicit ShutdownHook(void (*release)());
};

// Defers Awake/OnEnable of everything created inside it until it closes (template building).
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
