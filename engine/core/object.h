// Base of every engine object (scene objects and their components) and the weak handle `Ref<T>`,
// which reads as null once its object is destroyed, as the game code expects of object fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/exceptions.h"

namespace engine {

class Object;

namespace detail {

class ObjectModel;

struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot table shared by all handles; main thread only.
class ObjectTable {
 public:
  static ObjectTable& Get() { return table_; }
  void Register(Object* o);
  void Invalidate(Object* o);
  Object* Lookup(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation ? slots_[slot].object : nullptr;
  }
  size_t LiveCount() const { return live_; }

 private:
  // Made before any other static (constant initialisation) and gone after all of them, so every
  // handle may reach it without a guard.
  static ObjectTable table_;
  std::vector<ObjectSlot> slots_;  // slot 0 (null handles) is never handed out
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// Raises MissingReferenceException for a handle whose object died, NullReferenceException otherwise.
[[noreturn]] void ThrowDeadReference(bool wasAssigned);

}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Engine objects live in pools by size (main thread only), so that objects of one type lie
  // close together and the frame's walks over them stay in the cache.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

  // False once destroyed (the memory may live on while a running task still holds it).
  bool IsAlive() const { return !destroyed_; }
  uint32_t GetInstanceID() const { return slot_ * 4096u + (generation_ & 4095u); }

  // Keeps the memory of a destroyed object until the matching Unpin (running tasks use this).
  void Pin() { ++pins_; }
  void Unpin();
  int PinCount() const { return pins_; }

 protected:
  // Marks the object destroyed: every handle to it reads null from now on.
  void MarkDestroyed();

 private:
  template <class>
  friend class Ref;
  friend class detail::ObjectTable;
  friend class detail::ObjectModel;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int32_t pins_ = 0;
  bool destroyed_ = false;
  bool inGraveyard_ = false;
  bool isGameObject_ = false;  // set by the object model, which makes every scene object
};

// A weak, generation-checked handle. Equal to nullptr once the object is destroyed;
// `->` on such a handle raises MissingReferenceException instead of touching freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) {             // NOLINT: handles are made from pointers freely
    if (p && p->IsAlive()) {
      slot_ = static_cast<const Object*>(p)->slot_;
      generation_ = static_cast<const Object*>(p)->generation_;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const {
    Object* o = detail::ObjectTable::Get().Lookup(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const {
    T* p = get();
    if (!p) detail::ThrowDeadReference(slot_ != 0);
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p || (!p && !get()); }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  // A handle that was given an object (alive or not), as opposed to one never set.
  bool WasAssigned() const { return slot_ != 0; }
  void Reset() { slot_ = generation_ = 0; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  template <class>
  friend class Ref;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// True when `p` is set and alive: the engine's notion of a live object.
template <class T>
inline bool IsAlive(const T* p) {
  return p && p->IsAlive();
}
template <class T>
inline bool IsAlive(const Ref<T>& r) {
  return static_cast<bool>(r);
}

}  // namespace engine
