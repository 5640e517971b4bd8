// Private to the engine: the object model of one engine state. It keeps the roots of the loaded
// scenes, the per-frame lists of components that need Update and LateUpdate, the pending Awake
// (inside a build scope) and Start calls, and destruction: the queue of objects destroyed during
// the frame, timed destructions, and the graveyard whose memory is freed once nothing pins it.
//
// Objects, components and transforms reach it through detail::Objects(); the engine drives its
// frame steps (RunStarts, RunUpdates, RunLateUpdates, ProcessDestroyQueue, FreeGraveyard).
//
// While an object's tree is being destroyed (its OnDisable and OnDestroy hooks are running) the
// tree's shape is frozen: an object created under it is made at the scene root instead, and
// moving an object into or out of it is refused; each case is logged as an error.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine::detail {

class ObjectModel {
 public:
  ObjectModel() = default;
  ObjectModel(const ObjectModel&) = delete;
  ObjectModel& operator=(const ObjectModel&) = delete;

  // The roots of every loaded scene, in creation order.
  const std::vector<GameObject*>& Roots() const { return roots_; }
  // The scene that new root objects join (the scene manager sets it as scenes load).
  void SetActiveScene(int handle) { activeScene_ = handle; }

  GameObject* CreateObject(std::string name, Transform* transform, Transform* parent);
  void Attach(GameObject* g, Component* c);
  // Whether `t` may move under `parent`: not while either tree is being destroyed (logged).
  bool MayReparent(Transform* t, Transform* parent);
  void OnParentChanged(GameObject* g, Transform* oldParent);
  // True while the object's tree is being destroyed.
  static bool BeingDestroyed(const GameObject* g);

  void SetActive(GameObject* g, bool value);
  void SetEnabled(Component* c, bool value);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  void DestroyNow(Object* o);
  void DestroyLater(Object* o, float seconds);

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // Destroys what was destroyed during the frame, and the timed destructions that are due.
  void ProcessDestroyQueue();
  // Frees destroyed objects that nothing pins (all of them when forced).
  void FreeGraveyard(bool force);

  // Runs `hook` on every awoken behaviour of the loaded scenes, inactive ones included; an
  // exception is logged and the next one runs.
  template <class F>
  void ForEachAwokenBehaviour(F&& hook);
  // Destroys every root's tree and what their hooks destroy in turn.
  void DestroyRoots();
  // The same until nothing is left (hooks may create objects while others go).
  void DestroyAll();

  size_t UpdateListSize() const { return updaters_.size(); }

 private:
  void RegisterRoot(GameObject* g);
  void UnregisterRoot(GameObject* g);
  void Activate(Component* c);
  void Deactivate(Component* c, bool byObject);
  void PropagateActive(GameObject* g, bool state);
  void AddToUpdateLists(Component* c);
  void RemoveFromUpdateLists(Component* c);
  void DestroyObjectTree(GameObject* g);
  void DestroyComponent(Component* c);
  // Takes a destroyed component out of the starts still queued.
  void ForgetStart(Component* c);

  int buildDepth_ = 0;
  int activeScene_ = 1;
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
};

// The object model of the current engine state.
ObjectModel& Objects();

}  // namespace engine::detail

#include "engine/core/internal/guarded.h"

namespace engine::detail {

template <class F>
void ObjectModel::ForEachAwokenBehaviour(F&& hook) {
  std::vector<GameObject*> all;
  CollectAllObjects(all, true);
  for (GameObject* g : all) {
    for (Component* c : std::vector<Component*>(g->components_)) {
      if (c->IsAlive() && c->awoken_ && c->IsBehaviour()) Guarded([&] { hook(c); });
    }
  }
}

}  // namespace engine::detail
