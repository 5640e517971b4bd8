#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/log.h"
#include "engine/physics/shapes.h"

namespace engine {

namespace {

uint64_t PairKey(uint32_t trigger, uint32_t other) { return (static_cast<uint64_t>(trigger) << 32) | other; }

bool Participates(const Collider* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

}  // namespace

// The enabled colliders on active objects, their world shapes and the overlapping trigger pairs.
class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld() {
    Engine::Get().AddPhaseHandler(PhaseSlots::PhysicsTriggers, [this] { Step(); });
  }

  static PhysicsWorld& Get() { return Engine::Get().Service<PhysicsWorld>(); }

  uint32_t NextOrder() { return ++lastOrder_; }

  void Add(Collider* c) {
    Body b;
    b.collider = c;
    b.order = c->order_;
    b.transform = c->transform();
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), b.order,
                               [](const Body& x, uint32_t order) { return x.order < order; });
    bodies_.insert(it, b);
    sweepDirty_ = true;
  }

  void Remove(Collider* c) {
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), c->order_,
                               [](const Body& x, uint32_t order) { return x.order < order; });
    if (it != bodies_.end() && it->collider == c) bodies_.erase(it);
    sweepDirty_ = true;
    DropPairs(c);
  }

  void DropPairs(const Collider* c) {
    std::erase_if(pairs_, [c](const Pair& p) { return p.trigger == c || p.other == c; });
  }
  void DropPairsAsTrigger(const Collider* c) {
    std::erase_if(pairs_, [c](const Pair& p) { return p.trigger == c; });
  }

  physics::Shape ShapeOf(const Collider* c) const {
    physics::AffineMemo memo;
    return ShapeOf(c, memo);
  }
  static physics::Shape ShapeOf(const Collider* c, physics::AffineMemo& memo) {
    return ShapeOf(c, c->transform(), memo);
  }
  static physics::Shape ShapeOf(const Collider* c, const Transform* t, physics::AffineMemo& memo) {
    const physics::Affine m = memo.World(t);
    switch (c->kind_) {
      case Collider::Kind::Box: return physics::MakeBox(m, c->center_, static_cast<const BoxCollider*>(c)->size_);
      case Collider::Kind::Sphere: return physics::MakeSphere(m, c->center_, static_cast<const SphereCollider*>(c)->radius_);
      case Collider::Kind::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        return physics::MakeCapsule(m, c->center_, cap->radius_, cap->height_, cap->direction_);
      }
    }
    return {};
  }

  bool IncludesTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
  }

  template <class Visit>
  void ForEachQueried(int layerMask, QueryTriggerInteraction q, Visit&& visit) {
    const bool triggers = IncludesTriggers(q);
    physics::AffineMemo memo;
    for (Body& b : bodies_) {
      const Collider* c = b.collider;
      if (c->trigger_ && !triggers) continue;
      if (!(layerMask & (1 << (c->gameObject()->layer() & 31)))) continue;
      Reshape(b, memo);
      if (!visit(b)) return;
    }
  }

  bool queriesHitTriggers_ = true;

 private:
  struct Body {
    Collider* collider = nullptr;
    uint32_t order = 0;
    physics::Shape shape;
    const Transform* transform = nullptr;  // the collider's (an object keeps its transform)
    // For an object without a parent: the shape before its position, and what it was made of.
    bool templated = false;
    uint32_t sizes = 0;
    Quaternion rotation;
    Vector3 scale;
    physics::ShapeTemplate shapeTemplate;
  };
  // The world box of a body, kept beside the others for the sweep.
  struct Box {
    Vector3 min, max;
  };
  struct Pair {
    uint64_t key;
    Collider* trigger;
    Collider* other;
  };
  struct Delivery {
    bool enter;
    Ref<Collider> trigger;
    Ref<Collider> other;
  };

  static bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  static bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  static physics::ShapeTemplate TemplateOf(const Collider* c, const physics::Affine& m) {
    switch (c->kind_) {
      case Collider::Kind::Box: return physics::BoxTemplate(m, c->center_, static_cast<const BoxCollider*>(c)->size_);
      case Collider::Kind::Sphere:
        return physics::SphereTemplate(m, c->center_, static_cast<const SphereCollider*>(c)->radius_);
      case Collider::Kind::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        return physics::CapsuleTemplate(m, c->center_, cap->radius_, cap->height_, cap->direction_);
      }
    }
    return {};
  }

  // The body's shape where its transform stands now.
  static void Reshape(Body& b, physics::AffineMemo& memo) {
    const Transform* t = b.transform;
    if (t->parent()) {
      b.templated = false;
      b.shape = ShapeOf(b.collider, t, memo);
      return;
    }
    const Quaternion rotation = t->localRotation();
    const Vector3 scale = t->localScale();
    if (!b.templated || b.sizes != b.collider->sizes_ || !SameBits(rotation, b.rotation) || !SameBits(scale, b.scale)) {
      b.shapeTemplate = TemplateOf(b.collider, physics::LocalAffine(t));
      b.templated = true;
      b.sizes = b.collider->sizes_;
      b.rotation = rotation;
      b.scale = scale;
    }
    b.shape = physics::Place(b.shapeTemplate, t->localPosition());
  }

  static bool SameBody(const Body& a, const Body& b) {
    return a.transform->IsChildOf(b.transform) || b.transform->IsChildOf(a.transform);
  }

  [[gnu::always_inline]] static bool BoxesOverlap(const Box& s, const Box& o) {
    return s.min.x <= o.max.x && o.min.x <= s.max.x && s.min.y <= o.max.y && o.min.y <= s.max.y &&
           s.min.z <= o.max.z && o.min.z <= s.max.z;
  }

  [[gnu::always_inline]] void Candidate(uint32_t trigger, uint32_t other) {
    if (BoxesOverlap(boxes_[trigger], boxes_[other])) TestPair(bodies_[trigger], bodies_[other]);
  }

  void TestPair(const Body& trigger, const Body& other) {
    if (SameBody(trigger, other)) return;
    if (!physics::Overlap(trigger.shape, other.shape)) return;
    current_.push_back(Pair{PairKey(trigger.order, other.order), trigger.collider, other.collider});
  }

  // Orders the pairs by key (keys are unique): a radix sort over the key's bytes, passing over the
  // bytes in which no two keys differ.
  void SortPairs(std::vector<Pair>& pairs) {
    const size_t n = pairs.size();
    if (n < 64) {
      std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
      return;
    }
    uint64_t any = 0, all = ~uint64_t{0};
    for (const Pair& p : pairs) {
      any |= p.key;
      all &= p.key;
    }
    const uint64_t varying = any ^ all;
    sortScratch_.resize(n);
    Pair* from = pairs.data();
    Pair* to = sortScratch_.data();
    for (size_t d = 0; d < 8; ++d) {
      const unsigned shift = static_cast<unsigned>(8 * d);
      if (((varying >> shift) & 0xFF) == 0) continue;
      std::array<uint32_t, 256> count{};
      for (size_t i = 0; i < n; ++i) ++count[(from[i].key >> shift) & 0xFF];
      uint32_t sum = 0;
      for (uint32_t& c : count) {
        const uint32_t here = c;
        c = sum;
        sum += here;
      }
      for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> shift) & 0xFF]++] = from[i];
      std::swap(from, to);
    }
    if (from != pairs.data()) std::copy(from, from + n, pairs.data());
  }

  // Sorts the bodies along x (insertion sort keeps it cheap while things move a little) and
  // sweeps them, testing every pair that holds a trigger: a body against the triggers whose span
  // it starts in, and a trigger also against the other bodies that started before it and reach it
  // (kept in a list that drops, whenever a trigger starts, the bodies that end before it).
  void FindPairs() {
    if (sweepDirty_ || sweep_.size() != bodies_.size()) {
      sweep_.resize(bodies_.size());
      for (size_t i = 0; i < bodies_.size(); ++i) sweep_[i] = static_cast<uint32_t>(i);
      sweepDirty_ = false;
    }
    for (size_t i = 0; i < sweep_.size(); ++i) {
      const uint32_t v = sweep_[i];
      const float key = boxes_[v].min.x;
      size_t j = i;
      while (j > 0 && boxes_[sweep_[j - 1]].min.x > key) {
        sweep_[j] = sweep_[j - 1];
        --j;
      }
      sweep_[j] = v;
    }
    current_.clear();
    activeTriggers_.clear();
    activeBodies_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i) {
      const uint32_t b = sweep_[i];
      const float x = boxes_[b].min.x;
      const bool trigger = triggers_[b] != 0;
      for (size_t k = 0; k < activeTriggers_.size();) {
        const uint32_t t = activeTriggers_[k];
        if (boxes_[t].max.x < x) {
          activeTriggers_[k] = activeTriggers_.back();
          activeTriggers_.pop_back();
        } else {
          Candidate(t, b);
          if (trigger) Candidate(b, t);
          ++k;
        }
      }
      if (!trigger) {
        activeBodies_.push_back(b);
        continue;
      }
      // Bodies that end before this trigger starts end before every later one too.
      size_t kept = 0;
      for (const uint32_t before : activeBodies_) {
        if (!(boxes_[before].max.x >= x)) continue;
        activeBodies_[kept++] = before;
        Candidate(b, before);
      }
      activeBodies_.resize(kept);
      activeTriggers_.push_back(b);
    }
    SortPairs(current_);
  }

  // Handlers may enable, disable or destroy colliders while the deliveries run: those change the
  // body and pair lists only, never the delivery list, which this phase alone fills.
  void Step() {
    physics::AffineMemo memo;
    boxes_.resize(bodies_.size());
    triggers_.resize(bodies_.size());
    for (size_t i = 0; i < bodies_.size(); ++i) {
      Body& b = bodies_[i];
      Reshape(b, memo);
      boxes_[i] = Box{b.shape.min, b.shape.max};
      triggers_[i] = b.collider->trigger_ ? 1 : 0;
    }
    FindPairs();
    deliveries_.clear();
    enters_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
      if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
        deliveries_.push_back(Delivery{false, pairs_[i].trigger, pairs_[i].other});
        ++i;
      } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
        enters_.push_back(Delivery{true, current_[j].trigger, current_[j].other});
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    pairs_.swap(current_);
    deliveries_.insert(deliveries_.end(), enters_.begin(), enters_.end());
    for (size_t k = 0; k < deliveries_.size(); ++k) Deliver(deliveries_[k]);
  }

  void Deliver(const Delivery& d) {
    Collider* trigger = d.trigger.get();
    Collider* other = d.other.get();
    if (!Participates(trigger) || !Participates(other) || !trigger->trigger_) return;
    GameObject* owner = trigger->gameObject();
    const std::vector<Component*> components = owner->components();
    for (Component* c : components) {
      if (!owner->IsAlive() || !owner->activeInHierarchy()) return;
      if (!c->IsAlive() || !other->IsAlive()) continue;
      if (d.enter) {
        if (auto* h = ComponentCast<ITriggerEnterHandler>(c)) detail::Guarded([&] { h->OnTriggerEnter(*other); });
      } else {
        if (auto* h = ComponentCast<ITriggerExitHandler>(c)) detail::Guarded([&] { h->OnTriggerExit(*other); });
      }
    }
  }

  uint32_t lastOrder_ = 0;
  std::vector<Body> bodies_;  // creation order
  std::vector<Box> boxes_;        // per body, as of this Physics phase
  std::vector<uint8_t> triggers_;  // per body: whether it is a trigger, as of this Physics phase
  std::vector<uint32_t> sweep_;
  bool sweepDirty_ = true;
  std::vector<uint32_t> activeTriggers_;
  std::vector<uint32_t> activeBodies_;  // bodies that are not triggers, while the sweep may reach them
  std::vector<Pair> pairs_, current_;  // by key
  std::vector<Pair> sortScratch_;
  std::vector<Delivery> deliveries_, enters_;
};

// ---------------------------------------------------------------------------------------------
// Colliders

Collider::Collider(Kind kind) : kind_(kind), order_(PhysicsWorld::Get().NextOrder()) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
  if (trigger_ == value) return;
  trigger_ = value;
  if (registered_) PhysicsWorld::Get().DropPairsAsTrigger(this);
}

void Collider::OnEnable() {
  if (registered_) return;
  registered_ = true;
  PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  PhysicsWorld::Get().Remove(this);
}

Bounds Collider::bounds() const {
  const physics::Shape s = PhysicsWorld::Get().ShapeOf(this);
  return Bounds{s.min, s.max};
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Queries

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers_; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers_ = value; }

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  int count = 0;
  if (results.empty()) return 0;
  PhysicsWorld::Get().ForEachQueried(layerMask, triggers, [&](const auto& body) {
    if (physics::OverlapSphere(body.shape, position, radius)) results[static_cast<size_t>(count++)] = body.collider;
    return static_cast<size_t>(count) < results.size();
  });
  return count;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Get().ForEachQueried(layerMask, triggers, [&](const auto& body) {
    if (physics::OverlapSphere(body.shape, position, radius)) out.push_back(body.collider);
    return true;
  });
  return out;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  const Vector3 dir = ray.direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  float best = maxDistance;
  PhysicsWorld::Get().ForEachQueried(layerMask, triggers, [&](const auto& body) {
    float t;
    Vector3 n;
    if (physics::RayCast(body.shape, ray.origin, dir, best, t, n) && (!found || t < best)) {
      found = true;
      best = t;
      hit.collider = body.collider;
      hit.distance = t;
      hit.point = ray.origin + dir * t;
      hit.normal = n;
    }
    return true;
  });
  return found;
}

}  // namespace engine
