/*
 * Exercises three object pools: one that hands out components, one for plain game objects, and one
 * that is itself a component and keeps its objects by key. They share one rule: an object is free
 * while it is inactive. Getting an object does not activate it, so a caller that asks again before
 * activating it receives the same one. Returning an object deactivates it. When none is free, a
 * pool that may grow makes another copy from its template. The keyed pool also needs one engine
 * frame after its creation before it can be used.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"
#include "foundation/core/object_pool.h"

namespace {

using Kordan::Common::KordanObjectPooler;
using Kordan::Common::KordanObjectPooler2;
using Kordan::Common::KordanObjectPooler3;

struct Projectile : engine::Component {
  int prepared = 0;
};

// The lambda captures the name and the flag by value because a pool can run it after this function
// has returned. Without the Projectile, the template suits the object pools and serves as a faulty
// one for the component pool.
engine::Prefab MakeTemplate(const std::string& name, bool withProjectile = true) {
  return engine::Prefab(name, [name, withProjectile](engine::Transform* parent) {
    auto* g = engine::GameObject::Create(name, parent);
    if (withProjectile) g->AddComponent<Projectile>();
    return g;
  });
}

class PoolTest : public ::testing::Test {
 protected:
  engine::test::Harness harness;
};

// ------------------------------------------------------------------------------------------------
// KordanObjectPooler2<T>

TEST_F(PoolTest, ComponentPoolGrowsOneAtATimeAndReusesFreedObjects) {
  KordanObjectPooler2<Projectile> pool(MakeTemplate("Arrow"));
  EXPECT_EQ(pool.CountPoolObject(), 0);

  Projectile* a = pool.GetPooledObject();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pool.CountPoolObject(), 1);
  EXPECT_FALSE(a->gameObject()->activeSelf());  // handed out inactive
  EXPECT_EQ(a->gameObject()->transform()->parent(), nullptr);
  EXPECT_EQ(pool.GetPooledObject(), a);  // still free: the caller has not activated it
  EXPECT_EQ(pool.CountPoolObject(), 1);

  // Activating the object is what marks it as taken. With nothing free, the next request adds one
  // and the count goes from 1 to 2.
  a->gameObject()->SetActive(true);
  Projectile* b = pool.GetPooledObject();
  EXPECT_NE(b, a);
  EXPECT_EQ(pool.CountPoolObject(), 2);
  b->gameObject()->SetActive(true);

  pool.SetBackToPool(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.GetPooledObject(), a);  // the first free one from the start
  EXPECT_EQ(pool.CountPoolObject(), 2);

  // Zero and negative amounts add nothing; 3 then takes the count from 2 to 5.
  pool.AddPoolObject(0);
  pool.AddPoolObject(-3);
  EXPECT_EQ(pool.CountPoolObject(), 2);
  pool.AddPoolObject(3);
  EXPECT_EQ(pool.CountPoolObject(), 5);
}

struct PreparingPool : KordanObjectPooler2<Projectile> {
  using KordanObjectPooler2::KordanObjectPooler2;
  int calls = 0;
  bool makeNothing = false;
  // The base call appends, so the size taken before it marks where the new objects start, and only
  // those are prepared. With makeNothing set, growth yields no object.
  void AddPoolObject(int32_t amountToPool) override {
    ++calls;
    if (makeNothing) return;
    size_t before = pooledObjects.size();
    KordanObjectPooler2::AddPoolObject(amountToPool);
    for (size_t i = before; i < pooledObjects.size(); ++i) pooledObjects[i]->prepared = 7;
  }
};

TEST_F(PoolTest, GrowthGoesThroughTheOverride) {
  PreparingPool pool(MakeTemplate("Orc"));
  Projectile* p = pool.GetPooledObject();
  EXPECT_EQ(pool.calls, 1);
  EXPECT_EQ(p->prepared, 7);

  // The only object is now in use, so the request has to grow the pool, and the override adds
  // nothing.
  p->gameObject()->SetActive(true);
  pool.makeNothing = true;
  EXPECT_THROW(pool.GetPooledObject(), engine::InvalidOperationException);  // rather than spinning
}

// The pool keeps its entry for the destroyed object, and the next request meets it and raises. The
// second pool fails with a different error because its copy never had a Projectile.
TEST_F(PoolTest, ObjectsDestroyedBehindThePoolRaiseInsteadOfTouchingFreedMemory) {
  KordanObjectPooler2<Projectile> pool(MakeTemplate("Arrow"));
  Projectile* a = pool.GetPooledObject();
  engine::DestroyImmediate(a->gameObject());
  harness.Frame();
  EXPECT_THROW(pool.GetPooledObject(), engine::MissingReferenceException);

  KordanObjectPooler2<Projectile> bare(MakeTemplate("Rock", /*withProjectile=*/false));
  EXPECT_THROW(bare.GetPooledObject(), engine::NullReferenceException);  // the template has no T
}

// ------------------------------------------------------------------------------------------------
// KordanObjectPooler3

TEST_F(PoolTest, ObjectPoolThatMayNotGrowReturnsNothingWhenAllAreInUse) {
  struct Case {
    bool shouldExpand;
    bool expectObject;
    int32_t countAfter;
  };
  for (const Case& c : {Case{false, false, 2}, Case{true, true, 3}}) {
    SCOPED_TRACE(c.shouldExpand ? "may grow" : "may not grow");
    KordanObjectPooler3 pool;
    pool.prfObject = MakeTemplate("Hit", false);
    pool.shouldExpand = c.shouldExpand;
    // An explicit fill works even with shouldExpand off; the flag limits growth on request.
    pool.AddPoolObject(2);
    for (auto& r : pool.pooledObjects) r->SetActive(true);

    engine::GameObject* got = pool.GetPooledObject();
    EXPECT_EQ(got != nullptr, c.expectObject);
    EXPECT_EQ(pool.CountPoolObject(), c.countAfter);
    if (got) {
      EXPECT_FALSE(got->activeSelf());
    }

    // If the pool grew, its third object is inactive too, as nobody activated it. The one at index
    // 1 still wins because it comes earlier in the list.
    pool.SetBackToPool(pool.pooledObjects[1].get());
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1].get());
  }
}

// ------------------------------------------------------------------------------------------------
// KordanObjectPooler<TKey>

class KeyedPoolTest : public PoolTest {
 protected:
  void SetUp() override {
    owner = engine::GameObject::Create("Pools");
    pool = owner->AddComponent<KordanObjectPooler<int32_t>>();
    parent = engine::GameObject::Create("Effects");
    harness.Frame();  // the dictionary is made on the first frame
  }
  engine::GameObject* owner = nullptr;
  KordanObjectPooler<int32_t>* pool = nullptr;
  engine::GameObject* parent = nullptr;
};

TEST_F(KeyedPoolTest, KeyKeepsItsFirstTemplateForLaterGrowth) {
  engine::Prefab fire = MakeTemplate("Fire", false);
  engine::Prefab ice = MakeTemplate("Ice", false);

  auto first = pool->AddPoolObject(1, fire, 1, parent);
  auto second = pool->AddPoolObject(1, ice, 1, parent);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0]->name(), "Fire(Clone)");
  EXPECT_EQ(second[0]->name(), "Ice(Clone)");  // the new copies follow the given template...
  EXPECT_EQ(first[0]->transform()->parent(), parent->transform());
  EXPECT_FALSE(second[0]->activeSelf());

  first[0]->SetActive(true);
  second[0]->SetActive(true);
  // This form passes no template, so growth relies on the one remembered for the key. Both copies
  // are active, so one more is made: 1 + 1 + 1 = 3.
  engine::GameObject* grown = pool->GetPooledObject(1, parent);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->name(), "Fire(Clone)");  // ...but growth uses the key's first template
  EXPECT_EQ(grown->transform()->parent(), parent->transform());
  EXPECT_EQ(pool->CountPoolObject(1), 3);
}

TEST_F(KeyedPoolTest, UnknownKeysGiveNothingAndTheThreeArgumentFormFillsThem) {
  // With no template stored for the key and none given, the pool returns null instead of raising.
  EXPECT_EQ(pool->GetPooledObject(9, parent), nullptr);
  EXPECT_EQ(pool->CountPoolObject(9), 0);

  engine::GameObject* made = pool->GetPooledObject(9, MakeTemplate("Spark", false), nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), nullptr);  // no parent: at the scene root
  EXPECT_EQ(pool->CountPoolObject(9), 1);
  EXPECT_EQ(pool->GetPooledObject(9, parent), made);  // free until the caller activates it

  pool->shouldExpand = false;
  made->SetActive(true);
  EXPECT_EQ(pool->GetPooledObject(9, parent), nullptr);
  EXPECT_EQ(pool->CountPoolObject(9), 1);
  // The three-argument form adds a copy even when the pool may not grow.
  EXPECT_NE(pool->GetPooledObject(9, MakeTemplate("Spark", false), nullptr), nullptr);
  EXPECT_EQ(pool->CountPoolObject(9), 2);
}

TEST_F(KeyedPoolTest, EmptyTemplateIsAnArgumentNullErrorNamingPrefab) {
  // An amount of 0 would copy nothing yet still raises, so the template is checked whatever the
  // amount. The catch block is there to read the parameter name.
  for (int32_t amount : {0, 2}) {
    try {
      pool->AddPoolObject(5, engine::Prefab(), amount, nullptr);
      ADD_FAILURE() << "no error for amount " << amount;
    } catch (const engine::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "prefab");
    }
  }
  EXPECT_EQ(pool->CountPoolObject(5), 0);
}

TEST_F(KeyedPoolTest, DelayedReturnWaitsScaledGameTime) {
  engine::GameObject* go = pool->GetPooledObject(2, MakeTemplate("Smoke", false), parent);
  go->SetActive(true);
  // The first 0.9 s count toward the 1 s delay, the 5 s at scale 0 add nothing, and 0.2 s more
  // make 1.1 s, past the delay.
  pool->GetGOBackToPool(go, 1.0f);
  harness.Advance(0.9);
  EXPECT_TRUE(go->activeSelf());
  harness.SetTimeScale(0);
  harness.Advance(5.0);
  EXPECT_TRUE(go->activeSelf());  // frozen game time
  harness.SetTimeScale(1);
  harness.Advance(0.2);
  EXPECT_FALSE(go->activeSelf());

  go->SetActive(true);
  // Without a delay the object goes back within the call, with no frame in between.
  pool->GetGOBackToPool(go);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(KeyedPoolTest, DelayedReturnsStopWhenThePoolIsDisabled) {
  engine::GameObject* go = pool->GetPooledObject(2, MakeTemplate("Smoke", false), parent);
  go->SetActive(true);
  pool->GetGOBackToPool(go, 1.0f);
  harness.Advance(0.5);
  // Half of the delay is still to run here. Enabling the pool later does not resume it, so the
  // object stays in use until it is returned again.
  pool->SetEnabled(false);  // the component only; its object stays active
  harness.Advance(2.0);
  EXPECT_TRUE(go->activeSelf());
  pool->SetEnabled(true);
  harness.Advance(2.0);
  EXPECT_TRUE(go->activeSelf());  // a stopped return does not come back
}

TEST_F(KeyedPoolTest, InstanceIsTheLastCreatedPoolAndOperationsNeedTheFirstFrame) {
  EXPECT_EQ(KordanObjectPooler<int32_t>::Instance(), pool);
  auto* later = engine::GameObject::Create("More pools")->AddComponent<KordanObjectPooler<int32_t>>();
  EXPECT_EQ(KordanObjectPooler<int32_t>::Instance(), later);
  // The new pool has not had a frame yet, so even a count raises.
  EXPECT_THROW(later->CountPoolObject(1), engine::NullReferenceException);
  harness.Frame();
  EXPECT_EQ(later->CountPoolObject(1), 0);
  // The earlier pool still exists, but Instance does not fall back to it: destroying the latest
  // pool leaves null.
  engine::DestroyImmediate(later->gameObject());
  EXPECT_EQ(KordanObjectPooler<int32_t>::Instance(), nullptr);
}

TEST_F(KeyedPoolTest, PrefabAndGOjRefusesAnEmptyTemplate) {
  using Entry = KordanObjectPooler<int32_t>::PrefabAndGOj;
  // The constructor itself refuses an empty template; an entry made from a valid one starts with
  // no objects.
  EXPECT_THROW(Entry{engine::Prefab{}}, engine::ArgumentNullException);
  Entry ok(MakeTemplate("Any", false));
  EXPECT_TRUE(ok.GameObjects.empty());
}

}  // namespace
