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
#include <utility>
#include <vector>

#include "engine/core/game_object.h"

namespace engine::detail {

// Lends lists kept between uses, so that the frame's bookkeeping allocates nothing once the lists
// have grown. Each borrower has a list of its own, so hooks that run while one is lent may borrow
// again.
template <class T>
class ScratchLists {
 public:
  class Lease {
   public:
    explicit Lease(ScratchLists& owner) : owner_(owner) {
      if (!owner.free_.empty()) {
        list_ = std::move(owner.free_.back());
        owner.free_.pop_back();
      }
    }
    ~Lease() {
      list_.clear();
      owner_.free_.push_back(std::move(list_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    ScratchLists& owner_;
    std::vector<T> list_;
  };
  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<std::vector<T>> free_;
};

class ObjectModel {
 public:
  ObjectModel() = default;
  ObjectModel(const ObjectModel&) = delete;
  ObjectModel& operator=(const ObjectModel&) = delete;

  // The roots of every loaded scene, in the order they became roots.
  const std::vector<GameObject*>& Roots() {
    if (rootsDirty_) CompactRoots();
    return roots_;
  }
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
  void CompactRoots();
  void Activate(Component* c);
  void Deactivate(Component* c, bool byObject);
  void PropagateActive(GameObject* g, bool state);
  void AddToUpdateLists(Component* c);
  void RemoveFromUpdateLists(Component* c);
  void DestroyObjectTree(GameObject* g);
  void DestroyComponent(Component* c);

  int buildDepth_ = 0;
  int activeScene_ = 1;
  // Roots in order; a root that stops being one leaves a null behind until the next compaction,
  // so that destroying many roots does not shift the list each time.
  std::vector<GameObject*> roots_;
  size_t liveRoots_ = 0;
  bool rootsDirty_ = false;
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
  ScratchLists<GameObject*> objectLists_;
  ScratchLists<Component*> componentLists_;
  ScratchLists<Ref<Object>> refLists_;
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
