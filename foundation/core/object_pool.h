// Object pools: scene objects made once from a template and then toggled active and inactive
// instead of being created and destroyed per shot, hit or monster.
//
// An object is free while it is not active in the hierarchy and in use while it is active. Pools
// hand objects out inactive (the caller activates what it takes), only grow, and never destroy an
// object: objects live until their scene is unloaded or their owner destroys them. The free-object
// search is a linear walk from the start. Main thread only.
//
//  - KordanObjectPooler2<T>: hands out components of type T; derived pools override
//    AddPoolObject to prepare each copy they make.
//  - KordanObjectPooler3: hands out plain scene objects; may be told not to grow.
//  - KordanObjectPooler<TKey>: a scene component keeping one list (and one template) per key.
//
// Pools keep weak handles: an object destroyed behind a pool's back reads as a
// MissingReferenceException when the pool next looks at it, never as freed memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/media/particles.h"

namespace Kordan::Common {

namespace detail {
[[noreturn]] inline void ThrowPoolDidNotGrow() {
  throw engine::InvalidOperationException("The pool has no free object and AddPoolObject(1) made none.");
}
}  // namespace detail

// A pool of components of type T, all made from one template.
template <class T>
class KordanObjectPooler2 {
 public:
  explicit KordanObjectPooler2(engine::Prefab prfObject) : prfObject(std::move(prfObject)) {}
  virtual ~KordanObjectPooler2() = default;

  // A free pooled component; the pool grows by one when every object is in use.
  T* GetPooledObject() {
    while (true) {
      for (size_t i = 0; i < pooledObjects.size(); ++i) {
        T* candidate = pooledObjects[i].operator->();
        if (!candidate->gameObject()->activeInHierarchy()) return candidate;
      }
      size_t before = pooledObjects.size();
      AddPoolObject(1);
      // A derived AddPoolObject that makes nothing would otherwise spin here for ever.
      if (pooledObjects.size() == before) detail::ThrowPoolDidNotGrow();
    }
  }

  // Objects made so far, free or in use.
  int32_t CountPoolObject() const { return static_cast<int32_t>(pooledObjects.size()); }

  // Makes `amountToPool` more objects: clones the template at the scene root, deactivates the
  // clone and keeps its T component. Nothing happens for zero or a negative amount.
  virtual void AddPoolObject(int32_t amountToPool) {
    for (int32_t i = 0; i < amountToPool; ++i) {
      engine::GameObject* clone = engine::Instantiate(prfObject);
      clone->SetActive(false);
      pooledObjects.emplace_back(clone->GetComponent<T>());
    }
  }

  // Frees the component's scene object by deactivating it.
  void SetBackToPool(T* go) { engine::Ref<T>(go)->gameObject()->SetActive(false); }

 protected:
  std::vector<engine::Ref<T>> pooledObjects;
  engine::Prefab prfObject;
};

// A pool of plain scene objects made from `prfObject`, which the owner sets right after creation
// (usually followed by AddPoolObject(3) to pre-fill).
class KordanObjectPooler3 {
 public:
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;
  // Whether the pool may grow when every object is in use.
  bool shouldExpand = true;
  engine::Prefab prfObject;

  // A free object, or null when every object is in use and the pool may not grow.
  engine::GameObject* GetPooledObject() {
    while (true) {
      for (auto& ref : pooledObjects) {
        engine::GameObject* candidate = ref.operator->();
        if (!candidate->activeInHierarchy()) return candidate;
      }
      if (!shouldExpand) return nullptr;
      size_t before = pooledObjects.size();
      AddPoolObject(1);
      if (pooledObjects.size() == before) detail::ThrowPoolDidNotGrow();
    }
  }

  void AddPoolObject(int32_t amountToPool) {
    for (int32_t i = 0; i < amountToPool; ++i) {
      engine::GameObject* clone = engine::Instantiate(prfObject);
      clone->SetActive(false);
      pooledObjects.emplace_back(clone);
    }
  }

  int32_t CountPoolObject() const { return static_cast<int32_t>(pooledObjects.size()); }

  void SetBackToPool(engine::GameObject* go) { engine::Ref<engine::GameObject>(go)->SetActive(false); }
};

// A keyed pool: one list of objects and one template per key. A scene component: it becomes
// Instance() when it wakes and makes its dictionary on its first frame; its operations must not be
// used before that (they raise NullReferenceException).
template <class TKey>
class KordanObjectPooler : public engine::Component {
 public:
  struct PrefabAndGOj {
    // Refuses an empty template with ArgumentNullException naming "prefab".
    explicit PrefabAndGOj(engine::Prefab prefab) : Prefab(std::move(prefab)) {
      if (!Prefab.IsValid()) throw engine::ArgumentNullException("prefab");
    }
    // The template of the key: the one given when the key was first filled.
    engine::Prefab Prefab;
    // The objects made for the key, in creation order.
    std::vector<engine::Ref<engine::GameObject>> GameObjects;
  };

  bool shouldExpand = true;

  // The last pool of this closed type that was created (null once it is destroyed).
  static KordanObjectPooler* Instance() { return instance_.get(); }

  void Awake() override { instance_ = this; }
  void Start() override { pooledObjects.emplace(); }
  // The delayed returns run on this component: they stop when it is disabled, not only when its
  // object is deactivated or destroyed.
  void OnDisable() override { StopAllCoroutines(); }

  // A free object of `key`, or null when the key is unknown, or when every object of the key is in
  // use and the pool may not grow. Growth uses the key's first template.
  engine::GameObject* GetPooledObject(const TKey& key, engine::GameObject* parent) {
    auto& dict = Dictionary();
    auto it = dict.find(key);
    if (it == dict.end()) return nullptr;
    for (auto& ref : it->second.GameObjects) {
      engine::GameObject* candidate = ref.operator->();
      if (!candidate->activeInHierarchy()) return candidate;
    }
    if (!shouldExpand) return nullptr;
    engine::Prefab prefab = it->second.Prefab;
    std::vector<engine::GameObject*> made = AddPoolObject(key, prefab, 1, parent);
    return made.empty() ? nullptr : made.front();
  }

  // As above, but first fills an unknown (or exhausted, non-growing) key with one copy of `prefab`.
  engine::GameObject* GetPooledObject(const TKey& key, const engine::Prefab& prefab, engine::GameObject* parent) {
    if (engine::GameObject* found = GetPooledObject(key, parent)) return found;
    AddPoolObject(key, prefab, 1, parent);
    return GetPooledObject(key, parent);
  }

  // 0 for an unknown key, else the number of objects made for it.
  int32_t CountPoolObject(const TKey& key) {
    auto& dict = Dictionary();
    auto it = dict.find(key);
    return it == dict.end() ? 0 : static_cast<int32_t>(it->second.GameObjects.size());
  }

  // Makes `amountToPool` copies of `prefab` under `parent` and adds them to the key. A known key
  // keeps its first template: `prefab` shapes only these new copies.
  std::vector<engine::GameObject*> AddPoolObject(const TKey& key, const engine::Prefab& prefab, int32_t amountToPool,
                                                 engine::GameObject* parent) {
    auto& dict = Dictionary();
    std::vector<engine::GameObject*> made = InstantiateObject(prefab, amountToPool, parent);
    auto it = dict.find(key);
    if (it != dict.end()) {
      for (engine::GameObject* g : made) it->second.GameObjects.emplace_back(g);
    } else {
      PrefabAndGOj entry(prefab);
      for (engine::GameObject* g : made) entry.GameObjects.emplace_back(g);
      dict.emplace(key, std::move(entry));
    }
    return made;
  }

  // Deactivates `go` at once.
  void GetGOBackToPool(engine::GameObject* go) { engine::Ref<engine::GameObject>(go)->SetActive(false); }
  // Deactivates `go` after `seconds` of scaled game time, through a routine on this pool.
  void GetGOBackToPool(engine::GameObject* go, float seconds) {
    StartCoroutine(GetGOBackToPoolRoutine(engine::Ref<engine::GameObject>(go), seconds));
  }
  // Deactivates the particle system's object once its main duration has passed on scaled game
  // time, through a routine on this pool.
  void GetGOParticleSystemBackToPool(engine::ParticleSystem* go) {
    StartCoroutine(GetGOParticleSystemBackToPoolRoutine(engine::Ref<engine::ParticleSystem>(go)));
  }

 protected:
  // `amountToPool` inactive copies of `prefab`, under the parent's transform when a parent is given.
  std::vector<engine::GameObject*> InstantiateObject(const engine::Prefab& prefab, int32_t amountToPool,
                                                     engine::GameObject* parent) {
    std::vector<engine::GameObject*> made;
    if (amountToPool <= 0) return made;
    if (!prefab.IsValid()) throw engine::ArgumentNullException("prefab");
    engine::Transform* under = parent ? parent->transform() : nullptr;
    for (int32_t i = 0; i < amountToPool; ++i) {
      engine::GameObject* clone = engine::Instantiate(prefab, under);
      clone->SetActive(false);
      made.push_back(clone);
    }
    return made;
  }

  engine::Routine GetGOBackToPoolRoutine(engine::Ref<engine::GameObject> go, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    go->SetActive(false);
  }

  engine::Routine GetGOParticleSystemBackToPoolRoutine(engine::Ref<engine::ParticleSystem> go) {
    co_await engine::WaitForSeconds(go->main().duration);
    go->gameObject()->SetActive(false);
  }

  std::optional<std::map<TKey, PrefabAndGOj>> pooledObjects;

 private:
  std::map<TKey, PrefabAndGOj>& Dictionary() {
    if (!pooledObjects) throw engine::NullReferenceException();
    return *pooledObjects;
  }

  static inline engine::Ref<KordanObjectPooler> instance_;
};

}  // namespace Kordan::Common
