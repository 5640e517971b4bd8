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
// Engine modules (UI events, tweens, physics, animation) plug into the phases as services.
#pragma once

#include <functional>
#include <string>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

enum class FramePhase { Input = 0, Physics = 1, Animation = 2, Tweens = 3, Render = 4 };

// A module that lives as long as the engine state (until Reset), created on first use.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class Engine {
 public:
  static Engine& Get();
  // Destroys every object and service and starts from an empty world (tests use it between cases).
  static void Reset();

  // Runs one frame that lasted `realSeconds` of real time.
  void Frame(double realSeconds);
  bool InFrame() const { return inFrame_; }

  int AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0);
  void RemovePhaseHandler(int id);

  template <class T>
  T& Service() {
    for (auto& [type, service] : services_) {
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*service);
    }
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    services_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindService() {
    for (auto& [type, service] : services_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    }
    return nullptr;
  }

  // Application events reaching every live component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  // OnApplicationQuit on every component, then every object is destroyed.
  void Shutdown();

  // Counters for tests and benchmarks.
  size_t LiveObjectCount() const;
  size_t UpdateListSize() const { return updaters_.size(); }
  size_t RunningRoutineCount() const;

  // Internal: object lifecycle, used by objects and the scene manager.
  void RegisterRoot(GameObject* g);
  void UnregisterRoot(GameObject* g);
  const std::vector<GameObject*>& Roots() const { return roots_; }
  void OnParentChanged(GameObject* g, Transform* oldParent);
  // Whether `t` may move under `parent`: not while either is being destroyed (logged).
  bool MayReparent(Transform* t, Transform* parent);
  // True while the object's tree is being destroyed (its hooks are running).
  static bool BeingDestroyed(const GameObject* g);
  void SetActive(GameObject* g, bool value);
  void SetEnabled(Component* c, bool value);
  GameObject* CreateObject(std::string name, Transform* transform, Transform* parent);
  void Attach(GameObject* g, Component* c);
  void DestroyNow(Object* o);
  void DestroyLater(Object* o, float seconds);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }
  Coroutine StartRoutine(Component* owner, Routine routine);
  void StopRoutine(detail::RoutineRecord* record);
  void StopAllRoutines(Component* owner);
  void EnqueueRoutine(detail::RoutineRecord* record);
  // Runs a scene-load request at the end of the current frame (at once outside a frame).
  void RequestAtEndOfFrame(std::function<void()> work);
  void RequestAtFrameStart(std::function<void()> work);

 private:
  Engine();
  ~Engine();
  friend struct EngineDeleter;

  void DestroyAll();
  void TearDown();
  void Activate(Component* c);
  void Deactivate(Component* c, bool byObject);
  void PropagateActive(GameObject* g, bool state);
  void AddToUpdateLists(Component* c);
  void RemoveFromUpdateLists(Component* c);
  void DestroyObjectTree(GameObject* g);
  void DestroyComponent(Component* c);
  void Bury(Object* o);
  void FreeGraveyard(bool force);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunPhase(FramePhase phase);
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  void ResumeRecord(detail::RoutineRecord* r);
  void FinishRecord(detail::RoutineRecord* r);
  void ProcessDestroyQueue();

  bool inFrame_ = false;
  int buildDepth_ = 0;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  bool updatersDirty_ = false;
  bool lateUpdatersDirty_ = false;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> pendingAwake_;
  std::vector<Object*> graveyard_;
  std::vector<Ref<Object>> destroyQueue_;
  struct TimedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::function<void()>> endOfFrameWork_;
  std::vector<std::function<void()>> frameStartWork_;

  struct RoutineEntry {
    detail::RoutineRecord* record;
    uint32_t generation;
  };
  std::vector<std::unique_ptr<detail::RoutineRecord>> routinePool_;
  std::vector<detail::RoutineRecord*> freeRoutines_;
  std::vector<RoutineEntry> afterUpdate_;
  std::vector<RoutineEntry> endOfFrame_;
  size_t runningRoutines_ = 0;

  struct PhaseHandler {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<PhaseHandler>> phaseHandlers_;
  std::vector<std::shared_ptr<PhaseHandler>> phaseScratch_;
  int nextPhaseId_ = 0;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
};

// Defers Awake/OnEnable of everything created inside it until it closes (template building).
class BuildScope {
 public:
  BuildScope() { Engine::Get().BeginBuild(); }
  ~BuildScope() { Engine::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
