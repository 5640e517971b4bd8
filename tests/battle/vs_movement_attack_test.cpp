// Running to the target around standing fighters, re-pathing, and the normal attacks of monsters,
// melee and ranged heroes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/core/projectile_mover.h"
#include "battle/vs/modules/attack_module.h"
#include "battle/vs/modules/movement_module.h"
#include "vs_fixture.h"

namespace battle_test {
namespace {

// Stages small fights with fixture-built heroes and monsters, advances them with the harness, then
// reads positions, agent and obstacle switches, lost HP and effect ids. The movement cases give a
// runner its enemies, make it look for a target and let some frames pass, because the agent does
// not come on at once. The hero attack case calls Attack() on the module itself, so each hit is
// checked apart from the attack rhythm, while the monster case leaves the hits to its state
// machine.
class VSMovementAttackTest : public VSFixture {
 protected:
  // Distance on the ground: height is dropped, so (0, 0, 0) and (3, 7, 4) are 5 apart.
  static float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // A module of another type gives null, and the callers dereference the result at once, so this
  // suits only fighters that carry this kind of attack module.
  static Palvex::Battle::VSBattle::Modules::AttackModule* AttackOf(VSController* f) {
    return dynamic_cast<Palvex::Battle::VSBattle::Modules::AttackModule*>(f->AttackModule());
  }
};

TEST_F(VSMovementAttackTest, ARunnerGoesRoundStandingFightersToItsTarget) {
  HeroVSController* runner = Hero(1, {-7, 0, 0});
  // The straight line from (-7, 0) to (7, 0.5) crosses x = 0 at z = 0.25, close beside this
  // fighter, so walking straight on would fail the distance check below.
  HeroVSController* wallA = Hero(1, {0, 0, 0});
  // The two stand 1.2 apart, less than twice the 1.1 radius of a hole, so the holes overlap and
  // leave no way between them.
  HeroVSController* wallB = Hero(1, {0, 0, 1.2f});
  MonsterVSController* target = Monster({7, 0, 0.5f});
  runner->SetEnemies({target});
  runner->TryLoopFindNewTarget();
  harness_.RunFrames(3);
  ASSERT_EQ(runner->CurrentState(), runner->RunningState());
  // The Running state comes before the agent is switched on, hence further frames before the
  // switches are read.
  harness_.RunFrames(5);
  EXPECT_TRUE(runner->NavMeshAgent()->enabled());
  EXPECT_FALSE(runner->NavMeshObstacle()->enabled()) << "a running fighter carves no hole";
  float closest = 100;
  // The condition also takes the samples: each check lowers `closest`, so the whole run is covered
  // and not just its end.
  bool arrived = harness_.RunUntil(
      [&] {
        const engine::Vector3 p = runner->transform()->position();
        closest = std::min({closest, Flat(p, wallA->transform()->position()), Flat(p, wallB->transform()->position())});
        return runner->CurrentState() == runner->AttackingState();
      },
      15);
  ASSERT_TRUE(arrived);
  // The standing fighters' holes: their body radius 0.6 widened by the field's agent radius 0.5.
  EXPECT_GT(closest, 1.0f);
  // The bound is 1.9, against about 14 at the start.
  EXPECT_LT(Flat(runner->transform()->position(), target->transform()->position()), 1.5f + 0.3f + 0.1f);
  EXPECT_FALSE(runner->NavMeshAgent()->enabled());
  EXPECT_TRUE(runner->NavMeshObstacle()->enabled()) << "standing again: an obstacle for the others";
}

TEST_F(VSMovementAttackTest, TheAgentIsSentAgainOnlyWhenTheTargetMovedFarEnough) {
  HeroVSController* runner = Hero(1, {-10, 0, 0});
  MonsterVSController* target = Monster({10, 0, 0});
  runner->SetEnemies({target});
  runner->FindNewTarget();
  // Six frames take the runner past the delay before its agent is on and has a destination.
  harness_.RunFrames(6);
  auto* movement = dynamic_cast<Palvex::Battle::VSBattle::Modules::MovementModule*>(runner->MovementModule());
  ASSERT_TRUE(runner->NavMeshAgent()->enabled());
  EXPECT_EQ(movement->LastDestination(), (engine::Vector3{10, 0, 0}));
  struct Step {
    float z;
    bool renewed;
  };
  // Squared distances from the last destination: 0.19998784 keeps it, 0.20007729 renews it.
  for (const Step s : {Step{0.4472f, false}, Step{0.4473f, true}}) {
    // The order of the steps matters: the first leaves the destination at z = 0, so the second is
    // measured from 0 too. After a renewal at 0.4473, a move to 0.4472 would count as 0.0001.
    target->transform()->SetPosition({10, 0, s.z});
    harness_.Frame();
    EXPECT_EQ(movement->LastDestination().z == s.z, s.renewed) << s.z;
    if (!s.renewed) EXPECT_EQ(movement->LastDestination().z, 0.0f);
  }
}

TEST_F(VSMovementAttackTest, LeavingTheRunWithinFiveFramesLeavesTheAgentOff) {
  HeroVSController* runner = Hero(1, {-10, 0, 0});
  runner->SetEnemies({Monster({10, 0, 0})});
  runner->FindNewTarget();
  // Two frames in, the obstacle is already off and the agent not yet on; the run has to end inside
  // this gap.
  harness_.RunFrames(2);
  EXPECT_FALSE(runner->NavMeshObstacle()->enabled());
  runner->EndGame();
  // Ten frames outlast the delay, so a pending switch-on that survived EndGame() would show here.
  harness_.RunFrames(10);
  EXPECT_FALSE(runner->NavMeshAgent()->enabled());
  EXPECT_TRUE(runner->NavMeshObstacle()->enabled());
}

TEST_F(VSMovementAttackTest, EachKindOfAttackOnALivingAndOnAFallenTarget) {
  RecordingObserver heard;
  observers_.AddMonsterTakenDamageObserver(&heard);
  struct Case {
    const char* what;
    bool ranged;
    std::vector<int32_t> passives;
    float dealt;                       // to a living target with DEF 0, ATK 100, no critical hits
    std::vector<int32_t> selfEffects;  // after the hit
    std::vector<int32_t> targetEffects;
  };
  const Case cases[] = {
      {"melee", false, {}, 100, {}, {}},
      {"melee with 9: bonus damage", false, {9}, 150, {}, {}},
      {"melee with 60: its effect on the attacker", false, {60}, 100, {5}, {}},
      {"ranged with 9: no bonus", true, {9}, 100, {}, {}},
      {"ranged with 36: its effect travels to the target", true, {36}, 100, {}, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroSpec desc;
    desc.ranged = c.ranged;
    desc.attackSound = true;
    desc.heroId = 3;
    desc.skills = c.passives;
    HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
    // Without this check, "ranged with 9: no bonus" would also pass if the passive had never been
    // loaded.
    EXPECT_EQ(hero->GetActivationSkillModule()->ActivationSkills().size(), c.passives.size());
    MonsterVSController* fallen = Monster({1.4f, 0, 0});
    fallen->GetStatsModule()->LostHP(5000);
    Aim(hero, {fallen});
    // Cleared after the felling blow and for each case anew, so that what is heard comes from the
    // attack alone.
    heard.heard.clear();
    AttackOf(hero)->Attack();
    EXPECT_EQ(hero->AudioAttack()->isPlaying(), !c.ranged) << "the sound plays for melee only";
    harness_.RunFrames(30);
    EXPECT_TRUE(heard.heard.empty()) << "nothing reaches a fallen target";
    int activeHits = 0;
    // The cast tells the two kinds of hero apart: it is null for a ranged one, which has no hit
    // particles to count.
    if (auto* melee = dynamic_cast<HeroMeleeVSController*>(hero)) {
      for (const auto& ref : melee->hitObjectPooler.pooledObjects) activeHits += ref->activeSelf();
      EXPECT_EQ(activeHits, 0) << "no hit particle";
    }

    MonsterVSController* living = Monster({0, 0, 1.4f});
    Aim(hero, {living});
    AttackOf(hero)->Attack();
    // Read before any frame runs, since the particle and the melee damage must be there as soon as
    // Attack() returns.
    if (auto* melee = dynamic_cast<HeroMeleeVSController*>(hero)) {
      activeHits = 0;
      for (const auto& ref : melee->hitObjectPooler.pooledObjects) {
        if (!ref->activeSelf()) continue;
        ++activeHits;
        const engine::Vector3 at = ref->transform()->position();
        EXPECT_NEAR(at.z, 1.4f, 1e-4f) << "at the target's hit point";
        EXPECT_NEAR(at.y, 1.0f, 1e-4f);
      }
      EXPECT_EQ(activeHits, 1);
      EXPECT_FLOAT_EQ(Lost(living), c.dealt) << "a melee hit lands at once";
    } else {
      EXPECT_FLOAT_EQ(Lost(living), 0) << "a shot lands when it arrives";
    }
    harness_.RunFrames(30);  // 0.5 s: the shot has arrived, the hit particle (0.4 s) is back
    EXPECT_FLOAT_EQ(Lost(living), c.dealt);
    EXPECT_EQ(EffectIds(hero), c.selfEffects);
    EXPECT_EQ(EffectIds(living), c.targetEffects);
    if (auto* melee = dynamic_cast<HeroMeleeVSController*>(hero)) {
      for (const auto& ref : melee->hitObjectPooler.pooledObjects) EXPECT_FALSE(ref->activeSelf());
      EXPECT_EQ(melee->hitObjectPooler.CountPoolObject(), 3);
    }
    if (auto* ranged = dynamic_cast<HeroRangedVSController*>(hero))
      EXPECT_EQ(ranged->ProjectileObjectPooler->CountPoolObject(), 3);
    // Removed at once, because the next case puts its fighters on the same spots.
    for (VSController* x : std::vector<VSController*>{hero, fallen, living}) engine::DestroyImmediate(x->gameObject());
  }
}

TEST_F(VSMovementAttackTest, AMonsterHitsItsTargetAndTurnsToIt) {
  HeroVSController* hero = Hero(1, {0, 0, 1.8f});
  MonsterVSController* monster = Monster({0, 0, 0});
  monster->SetEnemies({hero});
  harness_.RunFrames(2);
  monster->FindNewTarget();
  // At 1.8 the hero is near enough for the monster to attack without running first.
  ASSERT_EQ(monster->CurrentState(), monster->AttackingState());
  Run(2);
  EXPECT_FLOAT_EQ(Lost(hero), 20) << "ATK 10 at one attack a second for 2 s";
  // The hero stands along +z; 0.99 allows a turn about 8 degrees short.
  EXPECT_GT(monster->transform()->forward().z, 0.99f) << "it faces its target";
}

}  // namespace
}  // namespace battle_test
