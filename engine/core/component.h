// Components: the behaviour attached to scene objects, with the lifecycle hooks the engine calls.
//
// Hook order (all on the main thread):
//  - Awake, then OnEnable, run inside Instantiate / AddComponent for an object active in the
//    hierarchy (Awake once, the first time the object is active, even when the component is
//    disabled; OnEnable whenever it becomes enabled and active).
//  - Start runs once, before the component's first Update, at the start of the frame after it
//    was enabled.
//  - Update and LateUpdate run every frame while enabled and active.
//  - OnDisable when it stops being enabled and active; OnDestroy when destroyed (if it woke).
// Overrides of Update and LateUpdate must not call the empty base versions: the engine drops a
// component from the per-frame lists the first time a base version runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Coroutine;

namespace detail {
struct RoutineRecord;
class ObjectModel;
class RoutineScheduler;
}  // namespace detail

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // The owning scene object; raises MissingReferenceException once this component is destroyed.
  GameObject* gameObject() const;
  Transform* transform() const;
  const std::string& name() const;
  void SetName(std::string name);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return active_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Starts a routine on this component; it runs at once up to its first wait. Routines end when
  // the object is deactivated or destroyed (not when only the component is disabled).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Whether the component can be switched off (the transform cannot).
  virtual bool IsBehaviour() const { return true; }

 private:
  friend class detail::ObjectModel;
  friend class detail::RoutineScheduler;
  friend class GameObject;
  friend struct detail::RoutineRecord;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool active_ = false;  // enabled and its object active in the hierarchy (OnEnable ran)
  bool startQueued_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  int32_t updateSlot_ = -1;
  int32_t lateUpdateSlot_ = -1;
  std::vector<detail::RoutineRecord*> routines_;
};

// dynamic_cast<T*>(component), remembered for each dynamic type: from the Component part of an
// object the cast to T succeeds or fails, and lands at the same distance, for every object of one
// dynamic type, as long as no component class has virtual bases (none has). The lookups of
// components by type run it for every component they pass.
//
// What is remembered is a small table per target type and thread, each dynamic type in the slot
// its type description's address picks (a type whose slot another took is cast again). The table
// is trivially destructible on purpose: it still answers while the process ends, when a static's
// destructor destroys objects after the thread's own objects have gone.
inline constexpr std::size_t kComponentCastSlots = 32;

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  constexpr std::ptrdiff_t kNoCast = std::numeric_limits<std::ptrdiff_t>::min();
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  static thread_local Slot memo[kComponentCastSlots];
  const std::type_info* type = &typeid(*c);
  // Type descriptions are at least 16 bytes apart.
  Slot& slot = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kComponentCastSlots];
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(c);
    slot.offset = t ? reinterpret_cast<const volatile char*>(t) - reinterpret_cast<const volatile char*>(c) : kNoCast;
    slot.type = type;
  }
  if (slot.offset == kNoCast) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
}

}  // namespace engine
