/*
 * Runs the lifecycle of scene objects and their components: registration in a slot table,
 * activation, per-frame calls and destruction. Activate leads a behaviour through Awake and
 * OnEnable and queues its Start; RunStarts then puts it in the update lists that RunUpdates and
 * RunLateUpdates walk. Destroy only queues, ProcessDestroyQueue runs the hooks and moves the dead
 * into the graveyard, and FreeGraveyard deletes them later. User hooks can call back into the
 * model at nearly any point, so lists are copied or swapped out before hooks run, and state is
 * checked again after them.
 */
#include "engine/core/internal/object_model.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/internal/routine_scheduler.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Handles

namespace detail {

constinit ObjectTable ObjectTable::table_;

// Slot 0 is filled with a null entry before the first object, so a real object has a nonzero slot
// and Invalidate can read 0 as "no slot". Freed slots are reused last in, first out, and the
// object takes over the generation the slot has reached.
void ObjectTable::Register(Object* o) {
  if (slots_.empty()) slots_.push_back(ObjectSlot{nullptr, 0});
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(ObjectSlot{});
  }
  slots_[slot].object = o;
  o->slot_ = slot;
  o->generation_ = slots_[slot].generation;
  ++live_;
}

void ObjectTable::Invalidate(Object* o) {
  if (o->slot_ == 0) return;
  ObjectSlot& s = slots_[o->slot_];
  // The slot may already belong to a later object, whose entry must stay.
  if (s.object != o) return;
  s.object = nullptr;
  // A new generation tells the slot's next object from this one. When the count wraps to 0 it goes
  // on at 1.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(o->slot_);
  --live_;
}

void ThrowDeadReference(bool wasAssigned) {
  if (wasAssigned) throw MissingReferenceException();
  throw NullReferenceException();
}

}  // namespace detail

Object::Object() { detail::ObjectTable::Get().Register(this); }

Object::~Object() {
  if (!destroyed_) detail::ObjectTable::Get().Invalidate(this);
}

// Gives up the table slot at once, while the memory may live on in the graveyard. The flag keeps
// the destructor from invalidating a second time.
void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  detail::ObjectTable::Get().Invalidate(this);
}

void Object::Unpin() { --pins_; }

// ---------------------------------------------------------------------------------------------
// Components

Component::Component() = default;
Component::~Component() = default;

// Throws rather than returning null, so transform(), name() and SetName() throw too on a dead or
// unattached component.
GameObject* Component::gameObject() const {
  if (!IsAlive() || !gameObject_) throw MissingReferenceException();
  return gameObject_;
}

Transform* Component::transform() const { return gameObject()->transform(); }
const std::string& Component::name() const { return gameObject()->name(); }
void Component::SetName(std::string name) { gameObject()->SetName(std::move(name)); }

void Component::SetEnabled(bool value) { detail::Objects().SetEnabled(this, value); }

// Reached when a class does not override Update, or when an override calls the base. RunUpdates
// sees the flag after the call and drops the component from its list, so the empty call happens
// once and not every frame. LateUpdate works the same way.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

Coroutine Component::StartCoroutine(Routine routine) { return detail::Routines().Start(this, std::move(routine)); }

void Component::StopCoroutine(const Coroutine& handle) {
  detail::RoutineRecord* r = handle.Record();
  // A stale handle gives no record, and a routine started on another component is left running.
  if (r && r->owner == this) detail::Routines().Stop(r);
}

void Component::StopAllCoroutines() { detail::Routines().StopAll(this); }

// ---------------------------------------------------------------------------------------------
// Scene objects

namespace detail {

GameObject* NewGameObject(std::string name, Transform* transform, Transform* parent) {
  return Objects().CreateObject(std::move(name), transform, parent);
}

void AttachComponent(GameObject* owner, Component* component) { Objects().Attach(owner, component); }

void CollectTree(GameObject* g, std::vector<GameObject*>& out, bool includeInactive) {
  // An inactive object cuts off its whole subtree, as nothing below it can be active in the
  // hierarchy.
  if (!includeInactive && !g->activeInHierarchy()) return;
  out.push_back(g);
  for (Transform* child : g->transform()->children()) CollectTree(child->gameObject(), out, includeInactive);
}

void CollectAllObjects(std::vector<GameObject*>& out, bool includeInactive) {
  for (GameObject* root : Objects().Roots()) {
    if (root->IsAlive()) CollectTree(root, out, includeInactive);
  }
}

}  // namespace detail

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) { detail::Objects().SetActive(this, value); }

int GameObject::sceneHandle() const {
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  // Only the root's scene_ counts. A child's own value may be out of date until OnParentChanged
  // makes it a root again.
  return t->gameObject_->scene_;
}

// Returns the first match, parents before children, among active objects only. Each call walks the
// scene until all active objects are collected, so its cost grows with the scene.
GameObject* GameObject::Find(std::string_view name) {
  std::vector<GameObject*> all;
  detail::CollectAllObjects(all, false);
  for (GameObject* g : all) {
    if (g->name() == name) return g;
  }
  return nullptr;
}

void Destroy(Object* object, float seconds) {
  if (!object || !object->IsAlive()) return;
  detail::Objects().DestroyLater(object, seconds);
}

void DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  detail::Objects().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  Transform* t = object->transform();
  while (t->parent()) t = t->parent();
  // The mark goes on the root, so the whole tree around the given object is kept, not just the
  // object.
  GameObject* root = t->gameObject();
  root->keptAcrossLoads_ = true;
  root->scene_ = -1;
}

BuildScope::BuildScope() { detail::Objects().BeginBuild(); }
BuildScope::~BuildScope() { detail::Objects().EndBuild(); }

// ---------------------------------------------------------------------------------------------
// The object model

namespace detail {

void ObjectModel::RegisterRoot(GameObject* g) {
  // Removed roots leave null entries, and this bounds them: with 10 live roots the list is
  // compacted once it holds 84 entries. Compacting before rootSlot_ is taken keeps the new index
  // right.
  if (roots_.size() >= 2 * liveRoots_ + 64) CompactRoots();
  g->rootSlot_ = static_cast<int32_t>(roots_.size());
  roots_.push_back(g);
  ++liveRoots_;
  // Fills in only an unset scene; a root that comes out of another tree arrives with its scene
  // already set by OnParentChanged.
  if (g->scene_ == 0) g->scene_ = activeScene_;
}

void ObjectModel::UnregisterRoot(GameObject* g) {
  if (g->rootSlot_ < 0) return;
  // Leaves a hole instead of erasing, so the rootSlot_ of the other roots stays valid.
  roots_[static_cast<size_t>(g->rootSlot_)] = nullptr;
  g->rootSlot_ = -1;
  --liveRoots_;
  rootsDirty_ = true;
}

void ObjectModel::CompactRoots() {
  rootsDirty_ = false;
  size_t out = 0;
  for (GameObject* g : roots_) {
    if (!g) continue;
    g->rootSlot_ = static_cast<int32_t>(out);
    roots_[out++] = g;
  }
  roots_.resize(out);
}

// True only between the marking in DestroyObjectTree and MarkDestroyed, which is while the tree's
// hooks run.
bool ObjectModel::BeingDestroyed(const GameObject* g) { return g->IsAlive() && g->inGraveyard_; }

bool ObjectModel::MayReparent(Transform* t, Transform* parent) {
  GameObject* g = t->gameObject_;
  if (BeingDestroyed(g)) {
    Log::Error("The object '" + g->name() + "' cannot be moved: it is being destroyed.");
    return false;
  }
  if (parent && parent->IsAlive() && BeingDestroyed(parent->gameObject_)) {
    Log::Error("The object '" + g->name() + "' cannot be moved under '" + parent->gameObject_->name() +
               "', which is being destroyed.");
    return false;
  }
  return true;
}

GameObject* ObjectModel::CreateObject(std::string name, Transform* transform, Transform* parent) {
  if (parent && parent->IsAlive() && BeingDestroyed(parent->gameObject_)) {
    // Its hooks are running the tree's destruction: a child would be left holding a freed parent.
    Log::Error("The object '" + name + "' cannot be created under '" + parent->gameObject_->name() +
               "', which is being destroyed; it is created at the root of the scene instead.");
    parent = nullptr;
  }
  auto* g = new GameObject();
  g->isGameObject_ = true;
  g->name_ = std::move(name);
  g->components_.reserve(4);
  g->transform_ = transform;
  transform->gameObject_ = g;
  // The transform goes in first, so it is the first entry in the component list.
  g->components_.push_back(transform);
  if (parent && parent->IsAlive()) {
    transform->parent_ = parent;
    parent->AddChild(transform);
    g->activeInHierarchy_ = parent->gameObject_->activeInHierarchy_;
  } else {
    RegisterRoot(g);
    g->activeInHierarchy_ = true;
  }
  // The transform's state is set by hand here, since it does not pass through Attach.
  transform->awoken_ = true;
  transform->active_ = g->activeInHierarchy_;
  if (parent && parent->IsAlive()) {
    transform->parentChangeKeptWorld_ = false;
    transform->OnParentChanged();
    parent->OnChildrenChanged(transform->siblingSlot_);
  }
  return g;
}

void ObjectModel::Attach(GameObject* g, Component* c) {
  c->gameObject_ = g;
  g->components_.push_back(c);
  // On an inactive object nothing runs yet: Awake waits until PropagateActive first activates the
  // object.
  if (g->activeInHierarchy_) Activate(c);
}

void ObjectModel::Activate(Component* c) {
  if (!c->IsBehaviour()) {
    c->awoken_ = true;
    c->active_ = true;
    return;
  }
  // Inside a BuildScope the hooks wait, so that Awake sees the finished build. EndBuild calls
  // Activate again for what is queued here.
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  GameObject* g = c->gameObject_;
  if (!c->awoken_) {
    // Set before the call, so that a nested Activate from within Awake does not run Awake twice.
    c->awoken_ = true;
    Guarded([c] { c->Awake(); });
    // Awake may have destroyed the component or switched its object off; OnEnable must not follow
    // then.
    if (!c->IsAlive() || !g->activeInHierarchy_) return;
  }
  // If Awake itself disabled and enabled the component, the nested call has already made it
  // active, and OnEnable is not repeated.
  if (c->enabled_ && !c->active_) {
    c->active_ = true;
    Guarded([c] { c->OnEnable(); });
    if (!c->IsAlive() || !c->active_) return;
    if (!c->started_) {
      // Disabling and enabling again before the first Start must not queue it twice. Updates begin
      // only after Start, while a component that has started goes straight back into the lists.
      if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.push_back(c);
      }
    } else {
      AddToUpdateLists(c);
    }
  }
}

void ObjectModel::Deactivate(Component* c, bool byObject) {
  if (!c->IsBehaviour()) {
    c->active_ = false;
    return;
  }
  // Routines stop when the object goes inactive, even on a component that is itself disabled.
  // SetEnabled passes false, so disabling a component leaves its routines running.
  if (byObject) Routines().StopAll(c);
  if (!c->active_) return;
  // Cleared before OnDisable, so that a nested Deactivate returns early and the hook runs once.
  c->active_ = false;
  RemoveFromUpdateLists(c);
  Guarded([c] { c->OnDisable(); });
}

void ObjectModel::EndBuild() {
  // Scopes nest: with two open, closing the inner one takes the depth from 2 to 1 and runs
  // nothing; closing the outer one runs the queue.
  if (--buildDepth_ > 0) return;
  auto pending = componentLists_.Borrow();
  // Swapped out first, since an Awake may open a scope of its own and fill pendingAwake_ again.
  pending->swap(pendingAwake_);
  for (Component* c : *pending) {
    if (c->IsAlive() && c->gameObject_->activeInHierarchy_) Activate(c);
  }
}

// Works in two passes: the first sets the flag on the whole affected subtree, the second runs
// hooks. A hook therefore sees the final state of the tree, and may change it without disturbing
// the walk.
void ObjectModel::PropagateActive(GameObject* root, bool state) {
  auto affected = objectLists_.Borrow();
  auto stack = objectLists_.Borrow();
  stack->push_back(root);
  while (!stack->empty()) {
    GameObject* g = stack->back();
    stack->pop_back();
    if (g->activeInHierarchy_ == state) continue;
    g->activeInHierarchy_ = state;
    affected->push_back(g);
    const auto& kids = g->transform_->children();
    // Pushed in reverse so that they pop in sibling order: children A, B go on as B, A and A is
    // handled first.
    for (size_t i = kids.size(); i-- > 0;) {
      GameObject* k = kids[i]->gameObject_;
      // A child switched off by itself stays inactive when its parent comes on, and its subtree is
      // skipped with it.
      if (k->activeSelf_ || !state) stack->push_back(k);
    }
  }
  auto comps = componentLists_.Borrow();
  for (GameObject* g : *affected) {
    // An earlier hook may have destroyed this object or flipped it back; that later change has run
    // its own hooks.
    if (!g->IsAlive() || g->activeInHierarchy_ != state) continue;
    comps->assign(g->components_.begin(), g->components_.end());
    for (Component* c : *comps) {
      if (!c->IsAlive() || g->activeInHierarchy_ != state) continue;
      if (state) {
        Activate(c);
      } else {
        Deactivate(c, true);
      }
    }
  }
}

void ObjectModel::SetActive(GameObject* g, bool value) {
  if (!g->IsAlive() || g->activeSelf_ == value) return;
  g->activeSelf_ = value;
  Transform* parent = g->transform_->parent_;
  // For the parent its children changed: the layouts on it place only the active ones.
  if (parent) parent->OnChildrenChanged(g->transform_->siblingSlot_);
  bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
  bool now = value && parentActive;
  // An object switched on under an inactive parent changes activeSelf_ only: now is false, as
  // activeInHierarchy_ already is, and no hook runs.
  if (now != g->activeInHierarchy_) PropagateActive(g, now);
}

void ObjectModel::SetEnabled(Component* c, bool value) {
  if (!c->IsAlive() || !c->IsBehaviour() || c->enabled_ == value) return;
  c->enabled_ = value;
  if (value) {
    if (c->gameObject_->activeInHierarchy_) Activate(c);
  } else {
    Deactivate(c, false);
  }
}

// Expects parent_ to hold the new parent already. A move between two parents leaves the root list
// alone; only gaining a first parent or losing the last one touches it.
void ObjectModel::OnParentChanged(GameObject* g, Transform* oldParent) {
  Transform* parent = g->transform_->parent_;
  if (!oldParent && parent) UnregisterRoot(g);
  if (oldParent && !parent) {
    // Must come before RegisterRoot, which would otherwise give an unset scene the active one.
    g->scene_ = oldParent->gameObject_->sceneHandle();
    RegisterRoot(g);
  }
  if (parent) g->keptAcrossLoads_ = false;
  bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
  bool now = g->activeSelf_ && parentActive;
  if (now != g->activeInHierarchy_) PropagateActive(g, now);
}

void ObjectModel::AddToUpdateLists(Component* c) {
  // The slot check makes a repeated call harmless, which RunStarts relies on when Start has
  // disabled and enabled its own component.
  if (!c->noUpdate_ && c->updateSlot_ < 0) {
    c->updateSlot_ = static_cast<int32_t>(updaters_.size());
    updaters_.push_back(c);
  }
  if (!c->noLateUpdate_ && c->lateUpdateSlot_ < 0) {
    c->lateUpdateSlot_ = static_cast<int32_t>(lateUpdaters_.size());
    lateUpdaters_.push_back(c);
  }
}

void ObjectModel::RemoveFromUpdateLists(Component* c) {
  if (c->updateSlot_ >= 0) {
    // Leaves an empty slot because a run may be walking this list; erasing would shift components
    // under its index.
    updaters_[static_cast<size_t>(c->updateSlot_)] = nullptr;
    c->updateSlot_ = -1;
    updatersDirty_ = true;
  }
  if (c->lateUpdateSlot_ >= 0) {
    lateUpdaters_[static_cast<size_t>(c->lateUpdateSlot_)] = nullptr;
    c->lateUpdateSlot_ = -1;
    lateUpdatersDirty_ = true;
  }
}

namespace {

// Closes the gaps in place, keeps the order and rewrites the indices: in [A, null, B], B's slot
// goes from 2 to 1. Must not run while the list is being walked.
void Compact(std::vector<Component*>& list, int32_t Component::*slot) {
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->*slot = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
}

}  // namespace

void ObjectModel::RunStarts() {
  // A Start may activate further components; the loop runs their Start in this same call.
  while (!pendingStarts_.empty()) {
    auto batch = componentLists_.Borrow();
    batch->swap(pendingStarts_);
    for (Component* c : *batch) {
      c->startQueued_ = false;
      // Components destroyed or disabled since they were queued are dropped. With startQueued_
      // cleared, a disabled one can queue again when it is next enabled.
      if (!c->IsAlive() || !c->active_ || c->started_) continue;
      c->started_ = true;
      Guarded([c] { c->Start(); });
      if (c->IsAlive() && c->active_) AddToUpdateLists(c);
    }
  }
}

namespace {
constexpr size_t kUpdatePrefetch = 4;  // how many components on RunUpdates fetches
}  // namespace

void ObjectModel::RunUpdates() {
  // A component added during the run lands at index n or later and gets its first Update in the
  // next run.
  const size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    // Components are allocated one by one: fetch those a few places on while this one runs (a hint
    // only; a destroyed component's memory is still the pool's, and an empty slot is skipped). The
    // list only grows while it runs (a removal leaves an empty slot), so it holds the first n.
    if (i + kUpdatePrefetch < n) {
      if (const char* ahead = reinterpret_cast<const char*>(updaters_[i + kUpdatePrefetch])) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
      }
    }
    Component* c = updaters_[i];
    if (!c) continue;
    try {
      c->Update();
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Write(LogType::Exception, "Exception: unknown exception", CaptureStackTrace());
    }
    // The slot is compared because Update may have removed the component, leaving the slot empty
    // already.
    if (c->noUpdate_ && updaters_[i] == c) {
      updaters_[i] = nullptr;
      c->updateSlot_ = -1;
      updatersDirty_ = true;
    }
  }
  if (updatersDirty_) {
    updatersDirty_ = false;
    Compact(updaters_, &Component::updateSlot_);
  }
}

void ObjectModel::RunLateUpdates() {
  const size_t n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (!c) continue;
    Guarded([c] { c->LateUpdate(); });
    if (c->noLateUpdate_ && lateUpdaters_[i] == c) {
      lateUpdaters_[i] = nullptr;
      c->lateUpdateSlot_ = -1;
      lateUpdatersDirty_ = true;
    }
  }
  if (lateUpdatersDirty_) {
    lateUpdatersDirty_ = false;
    Compact(lateUpdaters_, &Component::lateUpdateSlot_);
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void ObjectModel::DestroyLater(Object* o, float seconds) {
  if (seconds > 0) {
    // Held as a Ref, since the target may be destroyed by other means before its time. At time 10
    // a delay of 2.5 makes it due at 12.5.
    timedDestroys_.push_back(TimedDestroy{Ref<Object>(o), Time::timeAsDouble() + seconds});
    return;
  }
  if (o->isGameObject_) {
    auto* g = static_cast<GameObject*>(o);
    if (g->destroyQueued_) return;
    g->destroyQueued_ = true;
  }
  destroyQueue_.push_back(Ref<Object>(o));
}

void ObjectModel::DestroyNow(Object* o) {
  if (o->isGameObject_) {
    DestroyObjectTree(static_cast<GameObject*>(o));
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Can't destroy Transform component of '" + c->gameObject_->name() +
                 "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
      return;
    }
    DestroyComponent(c);
  }
}

void ObjectModel::DestroyObjectTree(GameObject* root) {
  if (!root->IsAlive() || root->inGraveyard_) return;
  // Marks the whole tree first: it guards against re-entry from the hooks below, and freezes the
  // tree's shape while they run (no creation under it, no reparenting into or out of it).
  root->inGraveyard_ = true;
  auto tree = objectLists_.Borrow();
  auto stack = objectLists_.Borrow();
  auto comps = componentLists_.Borrow();
  stack->push_back(root);
  while (!stack->empty()) {
    GameObject* g = stack->back();
    stack->pop_back();
    tree->push_back(g);
    g->inGraveyard_ = true;
    // Inactive children are collected too; destruction takes the whole subtree.
    const auto& kids = g->transform_->children();
    for (size_t i = kids.size(); i-- > 0;) stack->push_back(kids[i]->gameObject_);
  }
  // The whole tree gets OnDisable before any of it gets OnDestroy, and nothing is marked destroyed
  // until both passes are over, so hooks can still reach the rest of the tree.
  for (GameObject* g : *tree) {
    comps->assign(g->components_.begin(), g->components_.end());
    for (Component* c : *comps) {
      if (c->IsAlive()) Deactivate(c, true);
    }
  }
  for (GameObject* g : *tree) {
    comps->assign(g->components_.begin(), g->components_.end());
    for (Component* c : *comps) {
      // OnDestroy pairs with Awake: a component that never awoke gets neither.
      if (c->IsAlive() && c->awoken_ && c->IsBehaviour()) Guarded([c] { c->OnDestroy(); });
    }
  }
  Transform* parent = root->transform_->parent_;
  if (parent) {
    const int slot = root->transform_->siblingSlot_;
    parent->RemoveChild(root->transform_);
    root->transform_->parent_ = nullptr;
    root->transform_->Moved();
    if (parent->IsAlive()) parent->OnChildrenChanged(slot);
  } else {
    UnregisterRoot(root);
  }
  for (GameObject* g : *tree) {
    for (Component* c : g->components_) {
      if (c->IsAlive()) {
        // Needed again after Deactivate, because a hook may have enabled a component since. A dead
        // pointer would otherwise stay in the update lists.
        RemoveFromUpdateLists(c);
        c->MarkDestroyed();
        c->inGraveyard_ = true;
        graveyard_.push_back(c);
      }
    }
    g->MarkDestroyed();
    graveyard_.push_back(g);
  }
}

void ObjectModel::DestroyComponent(Component* c) {
  if (!c->IsAlive() || c->inGraveyard_) return;
  // Set before the hooks, so that destroying the component again from inside them returns at once.
  c->inGraveyard_ = true;
  Deactivate(c, true);
  if (c->awoken_) Guarded([c] { c->OnDestroy(); });
  RemoveFromUpdateLists(c);
  auto& list = c->gameObject_->components_;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  c->MarkDestroyed();
  graveyard_.push_back(c);
}

void ObjectModel::ProcessDestroyQueue() {
  if (!timedDestroys_.empty()) {
    double now = Time::timeAsDouble();
    std::vector<TimedDestroy> keep;
    for (auto& t : timedDestroys_) {
      if (!t.target) continue;
      if (t.due <= now) {
        // Goes through the queue instead of destroying here, so no hook can add to timedDestroys_
        // while it is being walked.
        DestroyLater(t.target.get(), 0);
      } else {
        keep.push_back(t);
      }
    }
    timedDestroys_.swap(keep);
  }
  // Hooks may destroy more; loop until the queue stays empty.
  while (!destroyQueue_.empty()) {
    auto batch = refLists_.Borrow();
    batch->swap(destroyQueue_);
    for (auto& r : *batch) {
      // An earlier entry of the batch may have destroyed this one, for example a parent and then
      // its child.
      if (Object* o = r.get()) DestroyNow(o);
    }
  }
}

void ObjectModel::FreeGraveyard(bool force) {
  size_t out = 0;
  for (size_t i = 0; i < graveyard_.size(); ++i) {
    Object* o = graveyard_[i];
    // A component still waiting for its Start is in the list of pending starts until the next
    // frame drops it: its memory stays until then.
    const bool startPending = !o->isGameObject_ && static_cast<Component*>(o)->startQueued_;
    // Pinned objects stay for a later pass, and the kept ones are packed to the front. With force
    // set, pins and pending starts no longer hold anything back.
    if ((o->pins_ > 0 || startPending) && !force) {
      graveyard_[out++] = o;
    } else {
      delete o;
    }
  }
  graveyard_.resize(out);
}

void ObjectModel::DestroyRoots() {
  // A copy, because destroying a root changes the root list and hooks may add to it.
  std::vector<GameObject*> roots = Roots();
  for (GameObject* g : roots) {
    if (g->IsAlive()) DestroyObjectTree(g);
  }
  ProcessDestroyQueue();
}

// Stops after 8 rounds even if roots remain, so hooks that keep creating roots cannot hold this
// loop forever. The memory is left to FreeGraveyard.
void ObjectModel::DestroyAll() {
  // Hooks may create objects while others go; a few rounds settle it.
  for (int round = 0; round < 8 && liveRoots_ > 0; ++round) DestroyRoots();
}

}  // namespace detail

}  // namespace engine
