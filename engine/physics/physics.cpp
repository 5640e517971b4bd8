#include "engine/physics/physics.h"

#include <algorithm>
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
    b.trigger = c->trigger_;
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

  void Retrigger(const Collider* c) {
    BodyOf(c).trigger = c->trigger_;
    DropPairsAsTrigger(c);
  }
  void Resize(const Collider* c) { BodyOf(c).templated = false; }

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
    physics::Shape shape;
    for (Body& b : bodies_) {
      Collider* c = b.collider;
      if (c->trigger_ && !triggers) continue;
      if (!(layerMask & (1 << (c->gameObject()->layer() & 31)))) continue;
      Reshape(b, shape, memo);
      if (!visit(Queried{shape, c})) return;
    }
  }

  bool queriesHitTriggers_ = true;

 private:
  // A body as a query sees it: its shape where it stands now.
  struct Queried {
    const physics::Shape& shape;
    Collider* collider;
  };
  struct Body {
    Collider* collider = nullptr;
    uint32_t order = 0;
    const Transform* transform = nullptr;  // the collider's (an object keeps its transform)
    bool trigger = false;                  // the collider's, kept by SetIsTrigger
    // For an object without a parent: the shape before its position, and the rotation and scale it
    // was made for (a change of the collider's sizes drops it).
    bool templated = false;
    Quaternion rotation;
    Vector3 scale;
    physics::ShapeTemplate shapeTemplate;
  };
  // The world box of a body, kept beside the others for the sweep.
  struct Box {
    Vector3 min, max;
  };
  struct Id {
    uint32_t order;
    Collider* collider;
    const Transform* transform;
    const Transform* root;  // of the transform
  };
  // The body of a registered collider.
  Body& BodyOf(const Collider* c) {
    return *std::lower_bound(bodies_.begin(), bodies_.end(), c->order_,
                             [](const Body& x, uint32_t order) { return x.order < order; });
  }
  // A body's extent along x, in the sweep's order.
  struct Span {
    float min = 0, max = 0;
    uint32_t body = 0;
  };
  struct BoxPair {
    uint32_t trigger, other;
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
  static void Reshape(Body& b, physics::Shape& shape, physics::AffineMemo& memo) {
    const Transform* t = b.transform;
    if (t->parent()) {
      b.templated = false;
      shape = ShapeOf(b.collider, t, memo);
      return;
    }
    const Quaternion rotation = t->localRotation();
    const Vector3 scale = t->localScale();
    if (!b.templated || !SameBits(rotation, b.rotation) || !SameBits(scale, b.scale)) {
      b.shapeTemplate = TemplateOf(b.collider, physics::LocalAffine(t));
      b.templated = true;
      b.rotation = rotation;
      b.scale = scale;
    }
    shape = physics::Place(b.shapeTemplate, t->localPosition());
  }

  // Whether one body's transform is the other's or above it. A transform without a parent is above
  // another only as its root, and under one only as itself (which is its own root).
  bool SameBody(uint32_t a, uint32_t b) const {
    const Transform* ta = ids_[a].transform;
    const Transform* tb = ids_[b].transform;
    if (ids_[b].root == tb) return ids_[a].root == tb;
    if (ids_[a].root == ta) return ids_[b].root == ta;
    return ta->IsChildOf(tb) || tb->IsChildOf(ta);
  }

  // All six comparisons at once (one branch for the caller, not one each).
  [[gnu::always_inline]] static bool BoxesOverlap(const Box& s, const Box& o) {
    return (s.min.x <= o.max.x) & (o.min.x <= s.max.x) & (s.min.y <= o.max.y) & (o.min.y <= s.max.y) &
           (s.min.z <= o.max.z) & (o.min.z <= s.max.z);
  }

  // Marks each of the first `count` candidates in the trigger's row when the two touch.
  void TestCandidates(size_t count) {
    for (size_t k = 0; k < count; ++k) {
      const auto [trigger, other] = candidates_[k];
      if (!physics::Overlap(shapes_[trigger], shapes_[other]) || SameBody(trigger, other)) continue;
      rows_[static_cast<size_t>(triggerRank_[trigger]) * rowWords_ + other / 64] |= uint64_t{1} << (other % 64);
    }
  }

  // Sorts the bodies along x (insertion sort on last phase's order keeps it cheap while things move
  // a little) and sweeps them, testing every pair that holds a trigger: a body against the triggers
  // whose span it starts in, and a trigger also against the other bodies that started before it and
  // reach it (kept in a list that drops, whenever a trigger starts, the bodies that end before it).
  // The pairs found are marked in one row of bits a trigger, so reading the rows in body order gives
  // them ordered by key (bodies are in creation order) with no sort.
  void FindPairs() {
    const size_t n = bodies_.size();
    if (sweepDirty_ || sweep_.size() != n) {
      sweep_.resize(n);
      for (size_t i = 0; i < n; ++i) sweep_[i].body = static_cast<uint32_t>(i);
      sweepDirty_ = false;
    }
    for (Span& e : sweep_) {
      e.min = boxes_[e.body].min.x;
      e.max = boxes_[e.body].max.x;
    }
    for (size_t i = 1; i < n; ++i) {
      if (!(sweep_[i - 1].min > sweep_[i].min)) continue;
      const Span v = sweep_[i];
      size_t j = i;
      do {
        sweep_[j] = sweep_[j - 1];
        --j;
      } while (j > 0 && sweep_[j - 1].min > v.min);
      sweep_[j] = v;
    }
    rowWords_ = (n + 63) / 64;
    rows_.assign(triggerBodies_.size() * rowWords_, 0);
    activeTriggers_.clear();
    activeBodies_.clear();
    // A pair met is kept for the exact test when the boxes touch. It is written either way and kept
    // by advancing the count: whether boxes touch is close to a coin toss in a crowd, and a branch on
    // it would be mispredicted about as often. The list has room for every pair a body can meet
    // before the body's turn starts, so the count stays a local.
    const Box* boxes = boxes_.data();
    BoxPair* candidates = candidates_.data();
    size_t count = 0;
    auto candidate = [&](uint32_t trigger, uint32_t other) {
      candidates[count] = BoxPair{trigger, other};
      count += BoxesOverlap(boxes[trigger], boxes[other]) ? 1 : 0;
    };
    for (const Span& s : sweep_) {
      const uint32_t b = s.body;
      const float x = s.min;
      const bool trigger = triggerRank_[b] >= 0;
      const size_t room = count + 2 * activeTriggers_.size() + activeBodies_.size();
      if (room > candidates_.size()) {
        candidates_.resize(room * 2);
        candidates = candidates_.data();
      }
      for (size_t k = 0; k < activeTriggers_.size();) {
        const Span t = activeTriggers_[k];
        if (t.max < x) {
          activeTriggers_[k] = activeTriggers_.back();
          activeTriggers_.pop_back();
        } else {
          candidate(t.body, b);
          if (trigger) candidate(b, t.body);
          ++k;
        }
      }
      if (!trigger) {
        activeBodies_.push_back(s);
        continue;
      }
      // Bodies that end before this trigger starts end before every later one too.
      size_t kept = 0;
      for (const Span before : activeBodies_) {
        if (!(before.max >= x)) continue;
        activeBodies_[kept++] = before;
        candidate(b, before.body);
      }
      activeBodies_.resize(kept);
      activeTriggers_.push_back(s);
    }
    TestCandidates(count);
    size_t found = 0;
    for (const uint64_t bits : rows_) found += static_cast<size_t>(__builtin_popcountll(bits));
    current_.resize(found);
    Pair* out = current_.data();
    for (size_t r = 0; r < triggerBodies_.size(); ++r) {
      const Id& t = ids_[triggerBodies_[r]];
      for (size_t w = 0; w < rowWords_; ++w) {
        for (uint64_t bits = rows_[r * rowWords_ + w]; bits; bits &= bits - 1) {
          const Id& o = ids_[w * 64 + static_cast<size_t>(__builtin_ctzll(bits))];
          out->key = PairKey(t.order, o.order);
          out->trigger = t.collider;
          out->other = o.collider;
          ++out;
        }
      }
    }
  }

  // Handlers may enable, disable or destroy colliders while the deliveries run: those change the
  // body and pair lists only, never the delivery list, which this phase alone fills.
  void Step() {
    physics::AffineMemo memo;
    const size_t n = bodies_.size();
    shapes_.resize(n);
    boxes_.resize(n);
    ids_.resize(n);
    triggerRank_.resize(n);
    triggerBodies_.clear();
    for (size_t i = 0; i < n; ++i) {
      Body& b = bodies_[i];
      Reshape(b, shapes_[i], memo);
      const Transform* t = b.transform;
      ids_[i] = Id{b.order, b.collider, t, t->parent() ? t->root() : t};
      triggerRank_[i] = -1;
      if (b.trigger) {
        triggerRank_[i] = static_cast<int32_t>(triggerBodies_.size());
        triggerBodies_.push_back(static_cast<uint32_t>(i));
      }
    }
    // Read once the shapes are all written (reading each just after its write waits on the write).
    for (size_t i = 0; i < n; ++i) boxes_[i] = Box{shapes_[i].min, shapes_[i].max};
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
    // The components as the delivery starts (handlers may add or remove some).
    deliveredTo_.assign(owner->components().begin(), owner->components().end());
    for (Component* c : deliveredTo_) {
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
  // Per body, as of this Physics phase: its shape and world box, its order, collider and transform,
  // and its rank among the triggers in creation order (-1 for a body that is not one).
  std::vector<physics::Shape> shapes_;
  std::vector<Box> boxes_;
  std::vector<Id> ids_;
  std::vector<int32_t> triggerRank_;
  std::vector<uint32_t> triggerBodies_;  // the triggers' bodies by rank
  std::vector<Span> sweep_;              // along x, each body's span as of this Physics phase
  bool sweepDirty_ = true;
  std::vector<Span> activeTriggers_;
  std::vector<Span> activeBodies_;   // bodies that are not triggers, while the sweep may reach them
  std::vector<BoxPair> candidates_;  // the sweep's pairs whose boxes touch, first
  std::vector<uint64_t> rows_;       // a row of bits over the bodies for each trigger: the pairs found
  size_t rowWords_ = 0;
  std::vector<Pair> pairs_, current_;  // by key
  std::vector<Delivery> deliveries_, enters_;
  std::vector<Component*> deliveredTo_;
};

// ---------------------------------------------------------------------------------------------
// Colliders

Collider::Collider(Kind kind) : kind_(kind), order_(PhysicsWorld::Get().NextOrder()) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
  if (trigger_ == value) return;
  trigger_ = value;
  if (registered_) PhysicsWorld::Get().Retrigger(this);
}

void Collider::Resized() {
  if (registered_) PhysicsWorld::Get().Resize(this);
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
