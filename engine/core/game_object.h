// Scene objects: a name, an own active flag, a place in the hierarchy and a list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject;

void DontDestroyOnLoad(GameObject* object);

namespace detail {
class ObjectModel;
// Runs the engine's bookkeeping for a component just attached to its object.
void AttachComponent(GameObject* owner, Component* component);
GameObject* NewGameObject(std::string name, Transform* transform, Transform* parent);
}  // namespace detail

class GameObject : public Object {
 public:
  // A new object with a plain transform, active, at the root of the active scene or under `parent`.
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr) {
    return CreateWith<Transform>(std::move(name), parent);
  }
  // The same with a derived transform (a rect transform for UI objects).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return detail::NewGameObject(std::move(name), new TTransform(), parent);
  }

  // The first active object with this name, searched through the loaded scenes; or null.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The scene the object belongs to (its root's scene); kDontDestroyOnLoadScene once kept.
  int sceneHandle() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    T* c = new T(std::forward<A>(args)...);
    detail::AttachComponent(this, c);
    return c;
  }

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_) {
      if (c->IsAlive())
        if (T* t = ComponentCast<T>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c->IsAlive())
        if (T* t = ComponentCast<T>(c)) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      if (T* t = child->gameObject_->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject* g = t->gameObject_;
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (T* found = g->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class detail::ObjectModel;
  friend class Transform;
  friend GameObject* detail::NewGameObject(std::string, Transform*, Transform*);
  friend void detail::AttachComponent(GameObject*, Component*);
  friend void DontDestroyOnLoad(GameObject* object);

  GameObject() = default;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_) {
      if (c->IsAlive())
        if (T* t = ComponentCast<T>(c)) out.push_back(t);
    }
    for (Transform* child : transform_->children()) child->gameObject_->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  Transform* transform_ = nullptr;
  std::vector<Component*> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool keptAcrossLoads_ = false;
  bool destroyQueued_ = false;
  int layer_ = 0;
  int scene_ = 0;
  int32_t rootSlot_ = -1;  // its place in the object model's roots while it is a root
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
  return gameObject()->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject()->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject()->GetComponentInParent<T>(includeInactive);
}

// Destroys an object or component at the end of the frame (after `seconds` of game time when given).
void Destroy(Object* object, float seconds = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float seconds = 0.0f) {
  Destroy(static_cast<Object*>(ref.get()), seconds);
}
// Destroys at once: OnDisable then OnDestroy on every component of the object and its children.
void DestroyImmediate(Object* object);
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
  DestroyImmediate(static_cast<Object*>(ref.get()));
}
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
void CollectAllObjects(std::vector<GameObject*>& out, bool includeInactive);
}

// Every live component of type T in the loaded scenes (active ones unless asked), hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<GameObject*> objects;
  detail::CollectAllObjects(objects, includeInactive);
  std::vector<T*> out;
  for (GameObject* g : objects) {
    for (Component* c : g->components()) {
      if (!c->IsAlive()) continue;
      if (!includeInactive && c->IsBehaviour() && !c->enabled()) continue;
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
    }
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
