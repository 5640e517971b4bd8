// Damage observers and the homing projectile: the order observers are told in, the flight and its
// impact, reuse from a pool, and targets that die or leave before the projectile arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/projectile_mover.h"
#include "core_fixture.h"
#include "engine/core/time.h"
#include "engine/media/particles.h"
#include "foundation/core/object_pool.h"

namespace battle_test {
namespace {

using Palvex::Define::DamageType;

struct NamedObserver : IOnMonsterTakenDamage {
  NamedObserver(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(log) {}
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onHeard;
  void OnTakenDamage(engine::GameObject*, engine::Vector3, DamageInfo) override {
    log.push_back(name);
    if (onHeard) onHeard();
  }
};

TEST(ObserverManagerTest, ObserversAreToldInRegistrationOrder) {
  engine::test::Harness harness;
  std::vector<std::string> log;
  NamedObserver bars("bars", log), numbers("numbers", log), late("late", log);
  Palvex::Battle::ObserverManager observers;
  observers.AddMonsterTakenDamageObserver(&bars);
  observers.AddMonsterTakenDamageObserver(&numbers);
  observers.AddMonsterTakenDamageObserver(&bars);  // twice: told twice
  numbers.onHeard = [&] {
    observers.AddMonsterTakenDamageObserver(&late);  // told in the same pass
    numbers.onHeard = nullptr;
  };
  observers.NotifyMonsterTakenDamageObservers(nullptr, {}, DamageInfo(-5, DamageType::Attack_Normal));
  EXPECT_EQ(log, (std::vector<std::string>{"bars", "numbers", "bars", "late"}));
  log.clear();
  observers.RemoveMonsterTakenDamageObserver(&bars);  // the first occurrence
  observers.NotifyMonsterTakenDamageObservers(nullptr, {}, DamageInfo(-5, DamageType::Attack_Normal));
  EXPECT_EQ(log, (std::vector<std::string>{"numbers", "bars", "late"}));
}

class ProjectileTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    observers.AddMonsterTakenDamageObserver(&heard);
    NewTarget();
    pool = std::make_unique<Kordan::Common::KordanObjectPooler2<ProjectileMover>>(engine::Prefab("Arrow", [](engine::Transform* parent) {
      engine::GameObject* root = engine::GameObject::Create("Arrow", parent);
      auto* mover = root->AddComponent<ProjectileMover>();
      mover->projectileBullet = engine::GameObject::Create("Bullet", root->transform());
      mover->hit = Visual("Hit", root->transform(), 0.5f);
      mover->flash = Visual("Flash", root->transform(), 0.3f);
      return root;
    }));
    pool->AddPoolObject(1);
  }
  // A fresh target 3 units ahead, its aim point at its origin, and fresh counts.
  void NewTarget() {
    target = Combatant(500, nullptr, &observers);
    target->transform()->SetPosition({0, 0, 3});
    aim = engine::GameObject::Create("HitDamagePoint", target->transform())->transform();
    heard.heard.clear();
    collisions = completions = 0;
  }
  static engine::GameObject* Visual(const std::string& name, engine::Transform* parent, float duration) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    // The particle system sits on the first child, as some visuals have it.
    auto* ps = engine::GameObject::Create(name + "Ps", g->transform())->AddComponent<engine::ParticleSystem>();
    ps->main().duration = duration;
    ps->main().loop = false;
    return g;
  }
  // Takes a projectile, places it at the origin facing the target, arms it and counts its events.
  ProjectileMover* Shoot(DamageInfo damage, std::optional<SkillEffectList> effects = std::nullopt) {
    ProjectileMover* p = pool->GetPooledObject();
    p->transform()->SetPosition({0, 0, 0});
    p->gameObject()->SetActive(true);
    p->Init(&observers, target->gameObject(), aim, damage, std::move(effects));
    p->OnCollisionTargetEvent.Add([this] { ++collisions; });
    p->OnHitPsCompleteEvent.Add([this, p] {
      ++completions;
      pool->SetBackToPool(p);
    });
    return p;
  }

  ObserverManager observers;
  RecordingObserver heard;
  TestCombatant* target = nullptr;
  engine::Transform* aim = nullptr;
  std::unique_ptr<Kordan::Common::KordanObjectPooler2<ProjectileMover>> pool;
  int collisions = 0;
  int completions = 0;
};

TEST_F(ProjectileTest, FliesToItsAimPointAndHits) {
  ProjectileMover* p = Shoot(DamageInfo(100, DamageType::Attaci_Critical), SkillEffectList{Timed(9, {Value(10, 5), Value(19, 3)})});
  // 3 units at 15 units/s in frames of 1/60 s (0.25 units each): the 12th frame leaves less than
  // 0.1 units, at 0.2 s.
  const float start = engine::Time::time();
  ASSERT_TRUE(harness_.RunUntil([&] { return collisions == 1; }, 1));
  EXPECT_NEAR(engine::Time::time() - start, 0.2, 1e-3);
  EXPECT_FLOAT_EQ(p->speed, 0);
  EXPECT_FALSE(p->projectileBullet->activeSelf());
  EXPECT_TRUE(p->hit->activeSelf());
  ASSERT_EQ(heard.heard.size(), 1u);
  EXPECT_EQ(heard.heard[0].info, DamageInfo(-100, DamageType::Attaci_Critical));
  EXPECT_EQ(target->effects->QueuedCount() + target->effects->SkillEffects().size(), 1u);
  // The impact visual hides after its 0.5 s and the projectile goes back to the pool.
  EXPECT_EQ(completions, 0);
  harness_.Advance(0.55);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, AReusedProjectileFliesAtItsNotedSpeedAndShowsItsFlashAgain) {
  ProjectileMover* first = Shoot(DamageInfo(10, DamageType::Attack_Normal));
  harness_.Advance(1.0);
  ASSERT_EQ(completions, 1);
  ProjectileMover* again = Shoot(DamageInfo(10, DamageType::Attack_Normal));
  EXPECT_EQ(again, first);
  EXPECT_FLOAT_EQ(again->speed, 15);
  EXPECT_TRUE(again->flash->activeSelf());
  EXPECT_TRUE(again->projectileBullet->activeSelf());
  EXPECT_FALSE(again->hit->activeSelf());
  harness_.Advance(0.32);  // the flash lasts 0.3 s
  EXPECT_FALSE(again->flash->activeSelf());
  harness_.Advance(1.0);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(heard.heard.size(), 2u);
}

TEST_F(ProjectileTest, ATargetThatLeavesOrDiesGetsNothing) {
  struct Case {
    std::string what;
    std::function<void(TestCombatant*)> before;
    int collisions;  // the visuals still play at 0 HP
  };
  const std::vector<Case> cases = {
      {"destroyed", [](TestCombatant* t) { engine::Destroy(t->gameObject()); }, 0},
      {"back in its pool", [](TestCombatant* t) { t->gameObject()->SetActive(false); }, 0},
      {"already dead", [](TestCombatant* t) { t->stats->LostHP(500); }, 1},
  };
  for (const Case& c : cases) {
    NewTarget();
    Shoot(DamageInfo(100, DamageType::Attack_Normal), SkillEffectList{Timed(9, {Value(10, 5), Value(19, 3)})});
    harness_.Frame();
    c.before(target);
    harness_.Advance(1.0);
    EXPECT_EQ(collisions, c.collisions) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_TRUE(heard.heard.empty()) << c.what;
    if (c.collisions) {
      EXPECT_EQ(target->effects->QueuedCount() + target->effects->SkillEffects().size(), 0u) << c.what;
    }
  }
}

}  // namespace
}  // namespace battle_test
