#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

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
    b.trigger = c->trigger_;
    Placing p;
    p.transform = c->transform();
    const size_t at = Find(c);
    bodies_.insert(bodies_.begin() + static_cast<ptrdiff_t>(at), b);
    placing_.insert(placing_.begin() + static_cast<ptrdiff_t>(at), p);
    sweepDirty_ = true;
    pairsInPlace_ = false;
  }

  void Remove(Collider* c) {
    const size_t at = Find(c);
    if (at < bodies_.size() && bodies_[at].collider == c) {
      bodies_.erase(bodies_.begin() + static_cast<ptrdiff_t>(at));
      placing_.erase(placing_.begin() + static_cast<ptrdiff_t>(at));
    }
    sweepDirty_ = true;
    pairsInPlace_ = false;
    DropPairs(c);
  }

  void Retrigger(const Collider* c) {
    bodies_[Find(c)].trigger = c->trigger_;
    sweepDirty_ = true;
    pairsInPlace_ = false;
    DropPairsAsTrigger(c);
  }
  void Resize(const Collider* c) { placing_[Find(c)].templated = false; }

  // The pairs of the last Physics phase are bits over its bodies: a collider's pairs as the other
  // are its bit in every trigger's row, and as a trigger its own row.
  void DropPairs(const Collider* c) {
    const size_t i = PairIndex(c);
    if (i == kNone) return;
    const uint64_t keep = ~(uint64_t{1} << (i % 64));
    for (size_t r = 0; r < pairTriggers_.size(); ++r) pairRows_[r * pairWords_ + i / 64] &= keep;
    DropRow(i);
  }
  void DropPairsAsTrigger(const Collider* c) {
    if (const size_t i = PairIndex(c); i != kNone) DropRow(i);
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

  static bool OnLayers(const Collider* c, int layerMask) {
    return (layerMask & (1 << (c->gameObject()->layer() & 31))) != 0;
  }

  template <class Visit>
  void ForEachQueried(int layerMask, QueryTriggerInteraction q, Visit&& visit) {
    const bool triggers = IncludesTriggers(q);
    physics::AffineMemo memo;
    physics::Shape shape;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      Collider* c = bodies_[i].collider;
      if (bodies_[i].trigger && !triggers) continue;
      if (!OnLayers(c, layerMask)) continue;
      Vector3 translation;
      Template(bodies_[i], placing_[i], memo, translation);
      physics::Place(bodies_[i].shapeTemplate, translation, shape);
      if (!visit(Queried{shape, c})) return;
    }
  }

  // The colliders a query sees touching the sphere, in creation order, until `visit` says stop.
  // The bounds come first: a body they keep out costs neither its shape made whole nor a look at
  // its object's layer.
  template <class Visit>
  void ForEachTouchingSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q, Visit&& visit) {
    using K = physics::Shape::Kind;
    const bool triggers = IncludesTriggers(q);
    const float reach = std::fabs(radius);
    const physics::Round query{center, {}, reach, K::Sphere};
    physics::AffineMemo memo;
    physics::Shape shape;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const Placing& p = placing_[i];
      Vector3 translation;
      Template(bodies_[i], placing_[i], memo, translation);
      const physics::Placed placed = physics::PlacePoints(p.kind, p.radius, p.centre, p.reach, translation);
      if (!physics::SphereReaches(placed.min, placed.max, center, reach)) continue;
      Collider* c = bodies_[i].collider;
      if (bodies_[i].trigger && !triggers) continue;
      if (!OnLayers(c, layerMask)) continue;
      bool touch;
      if (p.kind == K::Box) {
        physics::Place(bodies_[i].shapeTemplate, translation, shape);
        touch = physics::OverlapSphere(shape, center, radius);
      } else {
        touch = physics::OverlapRound(query, physics::Round{placed.a, placed.b, p.radius, p.kind});
      }
      if (touch && !visit(c)) return;
    }
  }

  bool queriesHitTriggers_ = true;

 private:
  static constexpr size_t kNone = SIZE_MAX;
  static constexpr size_t kAhead = 6;
  // How far the near lists reach past a trigger's box, and how far a box may move before they are
  // made anew (under half of it: the rest covers rounding).
  static constexpr float kSkin = 0.75f;
  static constexpr float kStray = 0.49f * kSkin;

  // A body as a query sees it: its shape where it stands now.
  struct Queried {
    const physics::Shape& shape;
    Collider* collider;
  };
  struct Linear {
    Vector3 col[3];
  };
  // A body: its collider, and the shape before its translation with the parent it was made under
  // and the linear part of that parent's world map.
  struct Body {
    Collider* collider = nullptr;
    uint32_t order = 0;
    bool trigger = false;  // the collider's, kept by SetIsTrigger
    const Transform* parent = nullptr;
    Linear parentLinear;
    physics::ShapeTemplate shapeTemplate;
  };
  // What the shape pass reads of a body every phase (beside the others, apart from the rest): the
  // transform, the rotation and scale of its own that the template was made for and what the
  // template gives the round part and box of the shape (a change of the collider's sizes drops it).
  struct Placing {
    const Transform* transform = nullptr;  // the collider's (an object keeps its transform)
    Quaternion rotation;
    Vector3 scale;
    Vector3 centre, reach;
    float radius = 0;
    physics::Shape::Kind kind = physics::Shape::Kind::Sphere;
    bool templated = false;
    bool parented = false;  // made under a parent
  };
  // The world box of a body, kept beside the others for the broad phase.
  struct Box {
    Vector3 min, max;
  };
  struct Id {
    uint32_t order;
    Collider* collider;
    const Transform* transform;
  };
  // Where a collider's body stands (or would stand) among the bodies.
  size_t Find(const Collider* c) const {
    return static_cast<size_t>(std::lower_bound(bodies_.begin(), bodies_.end(), c->order_,
                                                [](const Body& x, uint32_t order) { return x.order < order; }) -
                               bodies_.begin());
  }
  // A body's key in the order along x (its box stays with the others: the sort moves keys alone).
  struct Key {
    float x = 0;
    uint32_t body = 0;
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

  // Whether two values hold the same bits (compared in words, not by a library call).
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint32_t) == 0);
    uint32_t x[sizeof(T) / sizeof(uint32_t)], y[sizeof(T) / sizeof(uint32_t)];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    uint32_t differ = 0;
    for (size_t i = 0; i < sizeof x / sizeof x[0]; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
  }

  [[gnu::always_inline]] static physics::ShapeTemplate TemplateOf(const Collider* c, const physics::Affine& m) {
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

  // Brings the body's template up to where its transform stands now, and gives the translation
  // that places it. The template depends on the linear part of the world map alone, which the
  // parent's linear part and the object's rotation and scale give; the translation is where the
  // parent's map takes the object's position.
  [[gnu::always_inline]] static void Template(Body& b, Placing& p, physics::AffineMemo& memo, Vector3& translation) {
    const Transform* t = p.transform;
    const Transform* parent = t->parent();
    const Quaternion rotation = t->localRotation();
    const Vector3 scale = t->localScale();
    bool stale = !p.templated || !SameBits(rotation, p.rotation) || !SameBits(scale, p.scale) ||
                 p.parented != (parent != nullptr);
    const physics::Affine* above = nullptr;
    if (parent) {
      above = &memo.ParentWorld(t);
      Linear linear;
      std::memcpy(linear.col, above->col, sizeof linear.col);
      if (parent != b.parent || !SameBits(linear, b.parentLinear)) {
        stale = true;
        b.parent = parent;
        b.parentLinear = linear;
      }
    }
    if (stale) Remake(b, p, above);
    translation = above ? above->Point(t->localPosition()) : t->localPosition();
  }
  // The template made anew, for the world map's linear part as it stands (`above` is the parent's
  // world map, or null).
  [[gnu::noinline]] static void Remake(Body& b, Placing& p, const physics::Affine* above) {
    const Transform* t = p.transform;
    physics::Affine m = physics::LocalAffine(t);
    if (above) m = physics::Compose(*above, m);
    // Made in place (a copy would read back what was just written, and wait on it).
    ::new (static_cast<void*>(&b.shapeTemplate)) physics::ShapeTemplate(TemplateOf(b.collider, m));
    p.centre = b.shapeTemplate.centre;
    p.reach = b.shapeTemplate.reach;
    p.radius = b.shapeTemplate.shape.radius;
    p.kind = b.shapeTemplate.shape.kind;
    p.templated = true;
    p.parented = above != nullptr;
    p.rotation = t->localRotation();
    p.scale = t->localScale();
  }

  // Whether one body's transform is the other's or above it. Two transforms under different roots
  // are neither (a monster and a hero's range, the common pair); a transform without a parent is
  // above another only as its root, and under one only as itself (which is its own root).
  bool SameBody(uint32_t a, uint32_t b) const {
    if (roots_[a] != roots_[b]) return false;
    const Transform* ta = ids_[a].transform;
    const Transform* tb = ids_[b].transform;
    if (roots_[b] == tb) return roots_[a] == tb;
    if (roots_[a] == ta) return roots_[b] == ta;
    return ta->IsChildOf(tb) || tb->IsChildOf(ta);
  }

  // Columns of boxes and their bodies, for tests that run over many at once.
  struct Lined {
    std::vector<float> minX, maxX, minY, maxY, minZ, maxZ;
    std::vector<uint32_t> body;
    void Resize(size_t n) {
      for (auto* column : {&minX, &maxX, &minY, &maxY, &minZ, &maxZ}) column->resize(n);
      body.resize(n);
    }
    void Put(size_t i, const Box& box, uint32_t b) {
      minX[i] = box.min.x;
      maxX[i] = box.max.x;
      minY[i] = box.min.y;
      maxY[i] = box.max.y;
      minZ[i] = box.min.z;
      maxZ[i] = box.max.z;
      body[i] = b;
    }
  };

  // Appends the lined bodies [from, to) whose boxes touch the trigger's own (but the trigger) after
  // the first `count` candidates; returns the new count. The six comparisons run over the columns
  // four bodies at a time into bits, then the bodies are written for the bits that are set (about a
  // third of a trigger's window touches its box: the walk over the bits costs only those).
  size_t Gather(const Box& s, uint32_t trigger, size_t from, size_t to, uint32_t* candidates, size_t count) {
    using physics::Floats4;
    const float* minX = lined_.minX.data() + from;
    const float* maxX = lined_.maxX.data() + from;
    const float* minY = lined_.minY.data() + from;
    const float* maxY = lined_.maxY.data() + from;
    const float* minZ = lined_.minZ.data() + from;
    const float* maxZ = lined_.maxZ.data() + from;
    const size_t m = to - from;
    uint64_t* touching = touching_.data();
    std::fill_n(touching, (m + 63) / 64, 0);
    auto column = [](const float* at) {
      Floats4 v;
      std::memcpy(&v, at, sizeof v);
      return v;
    };
    auto all = [](float x) { return Floats4{x, x, x, x}; };
    const Floats4 loX = all(s.min.x), hiX = all(s.max.x), loY = all(s.min.y), hiY = all(s.max.y), loZ = all(s.min.z),
                  hiZ = all(s.max.z);
    size_t k = 0;
    for (; k + 4 <= m; k += 4) {
      const unsigned touch =
          physics::Bits4((loX <= column(maxX + k)) & (column(minX + k) <= hiX) & (loY <= column(maxY + k)) &
                         (column(minY + k) <= hiY) & (loZ <= column(maxZ + k)) & (column(minZ + k) <= hiZ));
      touching[k / 64] |= static_cast<uint64_t>(touch) << (k % 64);
    }
    for (; k < m; ++k) {
      const bool touch = (s.min.x <= maxX[k]) & (minX[k] <= s.max.x) & (s.min.y <= maxY[k]) & (minY[k] <= s.max.y) &
                         (s.min.z <= maxZ[k]) & (minZ[k] <= s.max.z);
      touching[k / 64] |= static_cast<uint64_t>(touch) << (k % 64);
    }
    const uint32_t* body = lined_.body.data() + from;
    for (size_t w = 0; w < (m + 63) / 64; ++w) {
      for (uint64_t bits = touching[w]; bits; bits &= bits - 1) {
        const uint32_t other = body[w * 64 + static_cast<size_t>(__builtin_ctzll(bits))];
        candidates[count] = other;
        count += static_cast<size_t>(other != trigger);
      }
    }
    return count;
  }

  // A body's shape for the general test: its own for a box, made from its round part otherwise.
  const physics::Shape& Whole(uint32_t body, physics::Shape& made) const {
    const physics::Round& r = rounds_[body];
    if (r.kind == physics::Shape::Kind::Box) return shapes_[body];
    made.kind = r.kind;
    made.a = r.a;
    made.b = r.b;
    made.radius = r.radius;
    return made;
  }

  // Brings each trigger's row up to its near bodies whose boxes touch its own and that pass the
  // exact test (made from nothing when the lists are new). A range (a sphere) against monsters
  // (capsules) is the common run: a trigger's near capsules under other roots come first in its
  // list, in fours, and go four at a time against its one sphere, the box tests and the exact tests
  // in lanes; being under other roots they are two bodies, and a four whose bits are those of the
  // last phase leaves the row as it stands (a pair comes or goes a few times a frame). The others
  // are tested one by one.
  void TestNear(bool fresh) {
    using K = physics::Shape::Kind;
    const size_t triggers = triggerBodies_.size();
    if (fresh) {
      rowWords_ = (bodies_.size() + 63) / 64;
      rows_.assign(triggers * rowWords_, 0);
      fours_.assign(near_.size(), 0);
    }
    const Box* boxes = boxes_.data();
    const physics::Round* rounds = rounds_.data();
    const uint32_t* near = near_.data();
    uint8_t* fours = fours_.data();
    physics::Shape madeT, madeO;
    size_t k = 0;
    for (size_t r = 0; r < triggers; ++r) {
      const uint32_t trigger = triggerBodies_[r];
      const physics::Round& t = rounds[trigger];
      const Box s = boxes[trigger];
      uint64_t* row = rows_.data() + r * rowWords_;
      auto put = [row](uint32_t other, bool pair) {
        uint64_t& word = row[other / 64];
        word = (word & ~(uint64_t{1} << (other % 64))) | static_cast<uint64_t>(pair) << (other % 64);
      };
      const size_t capsules = nearCapsules_[r], end = nearEnds_[r];
      if (t.kind == K::Sphere) {
        for (; k < capsules; k += 4) {
          const physics::Round* round[4];
          for (size_t w = 0; w < 4; ++w) round[w] = rounds + near[k + w];
          const unsigned touch = physics::TouchSphereCapsules4(t, s.min, s.max, round);
          if (touch == fours[k]) continue;
          fours[k] = static_cast<uint8_t>(touch);
          for (size_t w = 0; w < 4; ++w) put(near[k + w], (touch >> w) & 1);
        }
      }
      const Transform* root = roots_[trigger];
      for (; k < end; ++k) {
        const uint32_t other = near[k];
        const Box& o = boxes[other];
        bool pair = false;
        if (s.min.x <= o.max.x && o.min.x <= s.max.x && s.min.y <= o.max.y && o.min.y <= s.max.y &&
            s.min.z <= o.max.z && o.min.z <= s.max.z) {
          const physics::Round& round = rounds[other];
          pair =
              (roots_[other] != root || !SameBody(trigger, other)) &&
              (t.kind != K::Box && round.kind != K::Box ? physics::OverlapRound(t, round)
                                                        : physics::Overlap(Whole(trigger, madeT), Whole(other, madeO)));
        }
        put(other, pair);
      }
    }
  }

  // Each trigger keeps the bodies near it: those whose boxes touched its own widened by kSkin on
  // every side when the lists were made. While no box has moved (on any side) by more than kStray
  // since, a box that touches a trigger's now is on its list, so the lists are made anew only when
  // a collider comes, goes or changes its flag, a body's transform has another root, or a box has
  // gone that far (or is not finite), and every phase the pairs are found among the lists. The
  // exact test marks them in one row of bits a trigger, so reading the rows in body order gives
  // them ordered by key (bodies are in creation order) with no sort.
  void FindPairs(bool relaid) {
    const bool fresh = relaid || Strayed();
    if (fresh) FindNear();
    TestNear(fresh);
  }

  // Whether a box has moved by more than kStray on a side (or is not a number) since the near lists
  // were made.
  bool Strayed() const {
    static_assert(sizeof(Box) == 6 * sizeof(float));
    if (nearBoxes_.size() != boxes_.size() || nearRoots_ != roots_) return true;
    const size_t m = boxes_.size() * 6;
    const char* now = reinterpret_cast<const char*>(boxes_.data());
    const char* then = reinterpret_cast<const char*>(nearBoxes_.data());
    auto lanes = [](const char* at) {
      physics::Floats4 v;
      std::memcpy(&v, at, sizeof v);
      return v;
    };
    const physics::Floats4 limit = {kStray, kStray, kStray, kStray};
    // Lanes where four floats have moved too far (or are not numbers).
    auto beyond = [&](size_t at) {
      const physics::Floats4 d = lanes(now + 4 * at) - lanes(then + 4 * at);
      physics::Masks4 bits;
      std::memcpy(&bits, &d, sizeof bits);
      bits &= INT32_MAX;  // the magnitude
      physics::Floats4 distance;
      std::memcpy(&distance, &bits, sizeof distance);
      return ~(distance <= limit);
    };
    physics::Masks4 far = {0, 0, 0, 0};
    size_t k = 0;
    for (; k + 8 <= m; k += 8) far |= beyond(k) | beyond(k + 4);
    for (; k + 4 <= m; k += 4) far |= beyond(k);
    if (physics::Bits4(far) != 0) return true;
    for (; k < m; ++k) {
      float a, b;
      std::memcpy(&a, now + 4 * k, sizeof a);
      std::memcpy(&b, then + 4 * k, sizeof b);
      if (!(std::fabs(a - b) <= kStray)) return true;
    }
    return false;
  }

  // A box widened by kSkin on every side (and by a little more than the rounding of its sides).
  static Box Widened(const Box& b) {
    auto out = [](float side, float sign) {
      return std::isfinite(side) ? side + sign * (kSkin + std::fabs(side) * 1e-5f) : side;
    };
    return Box{{out(b.min.x, -1), out(b.min.y, -1), out(b.min.z, -1)},
               {out(b.max.x, 1), out(b.max.y, 1), out(b.max.z, 1)}};
  }

  // Makes the near lists. The bodies are kept sorted along x by the left side of their boxes
  // (insertion sort on the last order, cheap while things move a little) and each trigger's
  // widened box is tested against the bodies whose boxes start within it, widened on the left by
  // the widest of them: a body that reaches it starts there. Bodies much wider than the others (a
  // ground box), those whose boxes are not numbers and the triggers are left out of that order and
  // tested against every trigger.
  void FindNear() {
    const size_t n = bodies_.size();
    if (sweepDirty_) {
      sweep_.clear();
      for (size_t i = 0; i < n; ++i) {
        if (triggerRank_[i] < 0) sweep_.push_back(Key{0, static_cast<uint32_t>(i)});
      }
      sweepDirty_ = false;
    }
    float widths = 0;
    size_t counted = 0;
    for (Key& k : sweep_) {
      const Box& box = boxes_[k.body];
      k.x = std::isnan(box.min.x) ? -INFINITY : box.min.x;
      const float w = box.max.x - box.min.x;
      if (std::isfinite(w)) {
        widths += std::fabs(w);
        ++counted;
      }
    }
    for (size_t i = 1; i < sweep_.size(); ++i) {
      if (!(sweep_[i - 1].x > sweep_[i].x)) continue;
      const Key v = sweep_[i];
      size_t j = i;
      do {
        sweep_[j] = sweep_[j - 1];
        --j;
      } while (j > 0 && sweep_[j - 1].x > v.x);
      sweep_[j] = v;
    }
    const float wide = counted ? 8 * widths / static_cast<float>(counted) : 0;
    // The bodies in the order along x but the wide ones and the triggers, then those, as columns.
    lined_.Resize(n);
    size_t nears = 0;
    float reach = 0;
    wide_.clear();
    for (const Key& k : sweep_) {
      const Box& box = boxes_[k.body];
      const float w = box.max.x - box.min.x;
      if (w <= wide) {
        lined_.Put(nears++, box, k.body);
        reach = std::max(reach, w);
      } else {
        wide_.push_back(k.body);
      }
    }
    size_t all = nears;
    for (const uint32_t b : wide_) lined_.Put(all++, boxes_[b], b);
    for (const uint32_t t : triggerBodies_) lined_.Put(all++, boxes_[t], t);
    touching_.resize((n + 63) / 64);
    if (near_.size() < n) near_.resize(n);
    size_t count = 0;
    windows_.resize(triggerBodies_.size());
    nearEnds_.resize(triggerBodies_.size());
    nearCapsules_.resize(triggerBodies_.size());
    for (size_t r = 0; r < triggerBodies_.size(); ++r) {
      const uint32_t t = triggerBodies_[r];
      const Box s = Widened(boxes_[t]);
      // Rounding in the widened bound is covered by a margin far above it.
      const float from = s.min.x - reach - (std::fabs(s.min.x) + reach) * 1e-5f;
      const float* lefts = lined_.minX.data();
      // The first body that starts at `from` or later and the first that starts past the box, walked
      // from the last lists' (the lefts are in order, and things move a little).
      size_t first = std::min(windows_[r].first, nears), last = std::min(windows_[r].last, nears);
      while (first > 0 && lefts[first - 1] >= from) --first;
      while (first < nears && lefts[first] < from) ++first;
      last = std::max(last, first);
      while (last > first && lefts[last - 1] > s.max.x) --last;
      while (last < nears && lefts[last] <= s.max.x) ++last;
      windows_[r] = Window{first, last};
      if (count + n + 3 > near_.size()) near_.resize(2 * (count + n + 3));
      const size_t start = count;
      count = Gather(s, t, first, last, near_.data(), count);
      count = Gather(s, t, nears, all, near_.data(), count);
      // The capsules under other roots first, as many as make fours (the first of them again
      // where they fall short: marking a pair twice marks it once), then the others.
      others_.clear();
      size_t capsules = start;
      for (size_t k = start; k < count; ++k) {
        const uint32_t b = near_[k];
        if (rounds_[b].kind == physics::Shape::Kind::Capsule && roots_[b] != roots_[t]) {
          near_[capsules++] = b;
        } else {
          others_.push_back(b);
        }
      }
      while ((capsules - start) % 4 != 0) near_[capsules++] = near_[start];
      std::copy(others_.begin(), others_.end(), near_.begin() + static_cast<ptrdiff_t>(capsules));
      count = capsules + others_.size();
      nearCapsules_[r] = capsules;
      nearEnds_[r] = count;
    }
    near_.resize(count);
    nearBoxes_ = boxes_;
    nearRoots_ = roots_;
  }

  // The pairs that a set of rows holds, ordered by key.
  static void ListPairs(const std::vector<uint64_t>& rows, size_t words, const std::vector<uint32_t>& triggers,
                        const std::vector<Id>& ids, std::vector<Pair>& out) {
    out.clear();
    for (size_t r = 0; r < triggers.size(); ++r) {
      const Id& t = ids[triggers[r]];
      for (size_t w = 0; w < words; ++w) {
        for (uint64_t bits = rows[r * words + w]; bits; bits &= bits - 1) {
          const Id& o = ids[w * 64 + static_cast<size_t>(__builtin_ctzll(bits))];
          out.push_back(Pair{PairKey(t.order, o.order), t.collider, o.collider});
        }
      }
    }
  }

  // The exits and enters against last phase's pairs, by key.
  void Changes() {
    if (pairsInPlace_) {
      // The same bodies and triggers as last phase: the bits that went, then those that came, read
      // from the words that changed (a few in a frame), found once and in order.
      const size_t words = rows_.size();
      changed_.resize(words);
      size_t changes = 0;
      for (size_t k = 0; k < words; ++k) {
        changed_[changes] = static_cast<uint32_t>(k);
        changes += static_cast<size_t>(pairRows_[k] != rows_[k]);
      }
      changes_ = changes;
      for (const bool enter : {false, true}) {
        for (size_t c = 0; c < changes; ++c) {
          const size_t k = changed_[c], w = k % rowWords_;
          Collider* trigger = ids_[triggerBodies_[k / rowWords_]].collider;
          const uint64_t was = pairRows_[k], is = rows_[k];
          for (uint64_t bits = enter ? is & ~was : was & ~is; bits; bits &= bits - 1) {
            deliveries_.push_back(
                Delivery{enter, trigger, ids_[w * 64 + static_cast<size_t>(__builtin_ctzll(bits))].collider});
          }
        }
      }
      return;
    }
    ListPairs(pairRows_, pairWords_, pairTriggers_, pairIds_, was_);
    ListPairs(rows_, rowWords_, triggerBodies_, ids_, is_);
    enters_.clear();
    size_t i = 0, j = 0;
    while (i < was_.size() || j < is_.size()) {
      if (j == is_.size() || (i < was_.size() && was_[i].key < is_[j].key)) {
        deliveries_.push_back(Delivery{false, was_[i].trigger, was_[i].other});
        ++i;
      } else if (i == was_.size() || is_[j].key < was_[i].key) {
        enters_.push_back(Delivery{true, is_[j].trigger, is_[j].other});
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    deliveries_.insert(deliveries_.end(), enters_.begin(), enters_.end());
  }

  // Handlers may enable, disable or destroy colliders while the deliveries run: those change the
  // body list and the pairs just kept only, never the delivery list, which this phase alone fills.
  void Step() {
    physics::AffineMemo memo;
    const size_t n = bodies_.size();
    // The bodies and triggers stay as they are until a collider comes, goes or changes its flag.
    const bool relaid = !pairsInPlace_;
    if (relaid) {
      ids_.resize(n);
      triggerRank_.resize(n);
      triggerBodies_.clear();
      for (size_t i = 0; i < n; ++i) {
        ids_[i] = Id{bodies_[i].order, bodies_[i].collider, placing_[i].transform};
        triggerRank_[i] = -1;
        if (bodies_[i].trigger) {
          triggerRank_[i] = static_cast<int32_t>(triggerBodies_.size());
          triggerBodies_.push_back(static_cast<uint32_t>(i));
        }
      }
    }
    shapes_.resize(n);
    rounds_.resize(n);
    boxes_.resize(n);
    roots_.resize(n);
    // Through pointers of their own: the stores to the lists do not make their starts read again.
    Body* bodies = bodies_.data();
    Placing* placing = placing_.data();
    physics::Round* rounds = rounds_.data();
    Box* boxes = boxes_.data();
    const Transform** roots = roots_.data();
    for (size_t i = 0; i < n; ++i) {
      // The transforms lie apart in memory: a few bodies ahead, their lines are asked for early.
      if (i + kAhead < n) {
        const char* ahead = reinterpret_cast<const char*>(placing[i + kAhead].transform);
        for (size_t at = 0; at < sizeof(Transform); at += 64) __builtin_prefetch(ahead + at);
      }
      Placing& p = placing[i];
      Vector3 translation;
      Template(bodies[i], p, memo, translation);
      const physics::Placed placed = physics::PlacePoints(p.kind, p.radius, p.centre, p.reach, translation);
      rounds[i] = physics::Round{placed.a, placed.b, p.radius, p.kind};
      boxes[i] = Box{placed.min, placed.max};
      if (p.kind == physics::Shape::Kind::Box) physics::Place(bodies[i].shapeTemplate, translation, shapes_[i]);
      const Transform* t = p.transform;
      roots[i] = t->parent() ? t->root() : t;
    }
    FindPairs(relaid);
    deliveries_.clear();
    Changes();
    // The rows stand for the next phase (the fours found as they were leave them alone), and the
    // kept pairs become them: where they differ, or all of them when the bodies were laid anew.
    if (relaid) {
      pairRows_ = rows_;
      pairIds_ = ids_;
      pairTriggers_ = triggerBodies_;
    } else {
      for (size_t c = 0; c < changes_; ++c) pairRows_[changed_[c]] = rows_[changed_[c]];
    }
    pairWords_ = rowWords_;
    pairsInPlace_ = true;
    for (size_t k = 0; k < deliveries_.size(); ++k) Deliver(deliveries_[k]);
  }

  // Where a collider stands among the bodies of the last Physics phase, or kNone.
  size_t PairIndex(const Collider* c) const {
    auto it = std::lower_bound(pairIds_.begin(), pairIds_.end(), c->order_,
                               [](const Id& x, uint32_t order) { return x.order < order; });
    return it != pairIds_.end() && it->collider == c ? static_cast<size_t>(it - pairIds_.begin()) : kNone;
  }
  void DropRow(size_t body) {
    auto it = std::lower_bound(pairTriggers_.begin(), pairTriggers_.end(), static_cast<uint32_t>(body));
    if (it == pairTriggers_.end() || *it != body) return;
    std::fill_n(pairRows_.begin() + (it - pairTriggers_.begin()) * static_cast<ptrdiff_t>(pairWords_), pairWords_, 0);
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
  std::vector<Body> bodies_;      // creation order
  std::vector<Placing> placing_;  // the bodies' in the same order
  // Per body, as of this Physics phase: its shape (kept whole for boxes only) and world box, its
  // order, collider and transform, and its rank among the triggers in creation order (-1 for a body
  // that is not one).
  std::vector<physics::Shape> shapes_;
  std::vector<physics::Round> rounds_;
  std::vector<Box> boxes_;
  std::vector<Id> ids_;
  std::vector<const Transform*> roots_;  // of the bodies' transforms
  std::vector<int32_t> triggerRank_;
  std::vector<uint32_t> triggerBodies_;  // the triggers' bodies by rank
  std::vector<Key> sweep_;               // the bodies but the triggers along x as of the last Physics phase
  std::vector<uint32_t> wide_;           // those left out of the order for their width
  bool sweepDirty_ = true;
  Lined lined_;                      // the bodies in the order along x but the wide ones and the triggers, then those
  std::vector<uint64_t> touching_;   // bits: a trigger's box touches the lined ones
  std::vector<uint32_t> near_;       // the bodies near each trigger, a trigger's run after another
  std::vector<size_t> nearEnds_;     // where each trigger's near bodies end, by rank
  std::vector<Box> nearBoxes_;       // the bodies' boxes as the near lists were made
  std::vector<const Transform*> nearRoots_;  // and the roots of their transforms
  std::vector<uint32_t> others_;             // a trigger's near bodies but the capsules, while its list is made
  std::vector<size_t> nearCapsules_;         // where each trigger's near capsules end, by rank (they come first)
  struct Window {
    size_t first = 0, last = 0;
  };
  std::vector<Window> windows_;      // each trigger's lined bodies as of the last Physics phase
  std::vector<uint64_t> rows_;       // a row of bits over the bodies for each trigger: the pairs found
  std::vector<uint32_t> changed_;    // the words of the rows that differ from last phase's
  size_t changes_ = 0;               // how many
  std::vector<uint8_t> fours_;       // the bits each four of near capsules gave last, at its first
  size_t rowWords_ = 0;
  // The pairs kept from the last Physics phase: its rows, bodies and triggers. They stand in place
  // (the same bodies and triggers as now) until a collider comes, goes or changes its trigger flag.
  std::vector<uint64_t> pairRows_;
  std::vector<Id> pairIds_;
  std::vector<uint32_t> pairTriggers_;
  size_t pairWords_ = 0;
  bool pairsInPlace_ = false;
  std::vector<Pair> was_, is_;  // by key, when the pairs are not in place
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
  PhysicsWorld::Get().ForEachTouchingSphere(position, radius, layerMask, triggers, [&](Collider* c) {
    results[static_cast<size_t>(count++)] = c;
    return static_cast<size_t>(count) < results.size();
  });
  return count;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Get().ForEachTouchingSphere(position, radius, layerMask, triggers, [&](Collider* c) {
    out.push_back(c);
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
