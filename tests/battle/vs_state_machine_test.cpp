// The squad fighter's states: the transition table, the stale requests, the swing's pacing and the
// cast's completion. A stunned fighter casts by no road.
#include <gtest/gtest.h>

#include <string>

#include "vs_fixture.h"

namespace battle_test {
namespace {

class VSStateMachineTest : public VSFixture {
 protected:
  // The order matters: EveryInputInEveryState loops from Standing to Dying and uses each value as
  // a column of its table. Same is no state, only a mark in that table, so it has to stay outside
  // the range.
  enum S { Standing, Running, Attacking, Casting, Stunning, Dying, Same };
  static Palvex::Battle::Modules::IStateModule* StateOf(VSController* f, S s) {
    switch (s) {
      case Standing:
        return f->StandingState();
      case Running:
        return f->RunningState();
      case Attacking:
        return f->AttackingState();
      case Casting:
        return f->SpellCastingState();
      case Stunning:
        return f->StunningState();
      case Dying:
        return f->DyingState();
      case Same:
        return nullptr;
    }
    return nullptr;
  }
  // A hero with an in-range skill (5), no automatic use, in state `s`.
  HeroVSController* HeroIn(S s, float x) {
    HeroSpec desc;
    desc.skills = {5};
    HeroVSController* hero = Hero(1, {x, 0, -6}, desc);
    // The hero's own current state is passed as the source, since ChangeState drops a request from
    // any other state unless it leads to the stun or the death.
    hero->ChangeState(hero->CurrentState(), StateOf(hero, s));
    return hero;
  }
};

TEST_F(VSStateMachineTest, EveryInputInEveryState) {
  // Rows: inputs 1-10; columns: Standing, Running, Attacking, SpellCasting (not yet complete),
  // Stunning, Dying. Same: no change. Stunning ignores CastSpell (6).
  const S table[10][6] = {
      /* 1 found inside  */ {Attacking, Attacking, Same, Same, Same, Same},
      /* 2 found outside */ {Running, Same, Running, Same, Same, Same},
      /* 3 target enters */ {Same, Attacking, Same, Same, Same, Same},
      /* 4 target leaves */ {Same, Same, Running, Same, Same, Same},
      /* 5 target dead   */ {Same, Standing, Standing, Same, Same, Same},
      /* 6 cast spell    */ {Casting, Casting, Casting, Casting, Same, Casting},
      /* 7 exit stun     */ {Same, Same, Same, Same, Standing, Same},
      /* 8 stun          */ {Stunning, Stunning, Stunning, Stunning, Stunning, Stunning},
      /* 9 die           */ {Dying, Dying, Dying, Dying, Dying, Dying},
      /* 10 end game     */ {Standing, Standing, Standing, Standing, Standing, Standing},
  };
  const char* names[] = {"Standing", "Running", "Attacking", "SpellCasting", "Stunning", "Dying"};
  for (int input = 1; input <= 10; ++input) {
    for (int from = Standing; from <= Dying; ++from) {
      SCOPED_TRACE("input " + std::to_string(input) + " in " + names[from]);
      HeroVSController* hero = HeroIn(static_cast<S>(from), static_cast<float>(from) * 2 - 6);
      // The start is asserted because a Same cell expects the starting state back and would prove
      // nothing about a hero that never reached it.
      ASSERT_EQ(hero->CurrentState(), StateOf(hero, static_cast<S>(from)));
      hero->HandleInput(static_cast<Input>(input));
      // Inputs count from 1 and rows from 0: input 6 in Stunning (4) reads table[5][4], which is
      // Same, so the hero must still be stunned.
      const S expected = table[input - 1][from];
      EXPECT_EQ(hero->CurrentState(), StateOf(hero, expected == Same ? static_cast<S>(from) : expected));
      engine::DestroyImmediate(hero->gameObject());
    }
  }
}

TEST_F(VSStateMachineTest, AReadyInRangeSkillTakesThePlaceOfTheAttack) {
  HeroSpec desc;
  desc.skills = {5};
  HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
  hero->SetIsAutoSkill(true);
  hero->HandleInput(Input::FoundNewTargetEnemy_InAreaAttack);
  EXPECT_EQ(hero->CurrentState(), hero->SpellCastingState());
  EXPECT_TRUE(hero->IsWaitSkillCountdown()) << "the cool-down starts with the cast";
  // During the cool-down the same input attacks.
  hero->EndGame();
  // EndGame had to come first: an uncompleted cast ignores this input, so the hero is taken out of
  // it by hand while the cool-down runs on.
  hero->HandleInput(Input::FoundNewTargetEnemy_InAreaAttack);
  EXPECT_EQ(hero->CurrentState(), hero->AttackingState());
}

TEST_F(VSStateMachineTest, StaleRequestsReachOnlyTheStunAndTheDeath) {
  HeroVSController* hero = Hero(1, {0, 0, 0});
  auto* stale = hero->RunningState();
  ASSERT_NE(hero->CurrentState(), stale);
  hero->ChangeState(stale, hero->AttackingState());
  EXPECT_EQ(hero->CurrentState(), hero->StandingState()) << "dropped";
  hero->ChangeState(stale, hero->StunningState());
  EXPECT_EQ(hero->CurrentState(), hero->StunningState());
  hero->ChangeState(stale, hero->DyingState());
  EXPECT_EQ(hero->CurrentState(), hero->DyingState());
  // The same stale request for the stun was accepted from Standing above; from Dying it is
  // refused.
  hero->ChangeState(stale, hero->StunningState());
  EXPECT_EQ(hero->CurrentState(), hero->DyingState()) << "nothing stale leaves dying";
}

TEST_F(VSStateMachineTest, AStunnedFighterCastsByNoRoad) {
  HeroSpec desc;
  desc.skills = {17};  // ranged set: the automatic use casts it whenever there is a target
  HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
  MonsterVSController* monster = Monster({8, 0, 0});
  // With a target in place the automatic use would cast, so the missing cast below is the stun's
  // doing.
  Aim(hero, {monster});
  hero->GetEffectModule()->AddEffect({Timed(15, {Value(19, 2)})});
  harness_.Frame();
  ASSERT_EQ(hero->CurrentState(), hero->StunningState());
  // The skill button's road.
  hero->HandleInput(Input::CastSpell);
  EXPECT_EQ(hero->CurrentState(), hero->StunningState());
  EXPECT_FALSE(hero->IsWaitSkillCountdown());
  // The automatic road.
  hero->SetIsAutoSkill(true);
  // 1.5 s ends inside the stun; the further 1 s runs past its end. The last check reads the
  // cool-down, which shows the cast even if the hero has left the casting state by then.
  Run(1.5);
  EXPECT_EQ(hero->CurrentState(), hero->StunningState());
  EXPECT_FALSE(hero->IsWaitSkillCountdown());
  Run(1);
  EXPECT_TRUE(hero->IsWaitSkillCountdown()) << "cast once the stun is over";
}

TEST_F(VSStateMachineTest, OneSwingTakesTheAttackPeriod) {
  struct Case {
    float atkSpeed;
    bool waits;  // the 1 s clip is shorter than the period
    int hits;    // in 10 s: at 0.5 + 2k s, or at 0.25 + 0.5k s
  };
  // The period is 1 / atkSpeed. At 0.5 it is 2 s, so the 1 s clip leaves a wait, and hits at 0.5,
  // 2.5, 4.5, 6.5 and 8.5 s make 5. At 2 it is 0.5 s, shorter than the clip, and hits from 0.25 to
  // 9.75 s make 20.
  for (const Case c : {Case{0.5f, true, 5}, Case{2, false, 20}}) {
    SCOPED_TRACE(c.atkSpeed);
    RecordingObserver heard;
    observers_.AddMonsterTakenDamageObserver(&heard);
    HeroSpec desc;
    desc.atkSpeed = c.atkSpeed;
    desc.atk = 10;
    HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
    MonsterVSController* monster = Monster({1.4f, 0, 0});
    hero->SetEnemies({monster});
    harness_.RunFrames(2);  // the range trigger reports the monster
    // The search comes after the range trigger's report so that it finds the monster within reach
    // and the hero attacks rather than runs.
    hero->FindNewTarget();
    ASSERT_EQ(hero->CurrentState(), hero->AttackingState());
    bool sawWait = false;
    for (int i = 0; i < 600; ++i) {
      harness_.Frame();
      // The flag need not be up when the loop ends, so it is sampled every frame and kept once
      // seen.
      sawWait = sawWait || hero->VSAnimator()->GetBool("WaitToAttack");
    }
    EXPECT_EQ(sawWait, c.waits);
    EXPECT_NEAR(static_cast<int>(heard.heard.size()), c.hits, 1);
    observers_.RemoveMonsterTakenDamageObserver(&heard);
    engine::DestroyImmediate(hero->gameObject());
    engine::DestroyImmediate(monster->gameObject());
  }
}

TEST_F(VSStateMachineTest, ACastCompletesIntoTheFightOnceThereIsATarget) {
  HeroSpec desc;
  desc.skills = {5};
  HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
  MonsterVSController* monster = Monster({1.4f, 0, 0});
  // The monster comes into range here but is not yet among the hero's enemies, so the cast will
  // complete without a target.
  harness_.RunFrames(2);
  hero->HandleInput(Input::CastSpell);
  auto* casting = dynamic_cast<SpellCastingState*>(hero->SpellCastingState());
  hero->HandleInput(Input::FoundNewTargetEnemy_InAreaAttack);
  EXPECT_EQ(hero->CurrentState(), casting) << "before its completion the cast ignores targets";
  Run(1.5);  // the 1.2 s cast clip: fire at 0.6 s, complete at 90 %
  EXPECT_EQ(casting->CurrentAnimEvent(), SpellCastingState::AnimEvent::AnimCompleted);
  EXPECT_EQ(EffectIds(hero), std::vector<int32_t>{9});
  EXPECT_EQ(hero->CurrentState(), casting) << "no target: it waits";
  // No input is sent after this: the completed cast has to notice the new enemy by itself and pass
  // the hero on to the attack.
  hero->SetEnemies({monster});
  Run(0.2);
  EXPECT_EQ(hero->CurrentState(), hero->AttackingState());
}

TEST_F(VSStateMachineTest, CastingAgainRestartsTheCoolDown) {
  HeroSpec desc;
  desc.skills = {5};
  HeroVSController* hero = Hero(1, {0, 0, 0}, desc);
  hero->HandleInput(Input::CastSpell);
  Run(3);
  hero->HandleInput(Input::CastSpell);
  // Six seconds after the first cast its 5 s would be over, so a cool-down still running belongs
  // to the second; 3 + 2.1 = 5.1 s after that one it has ended.
  Run(3);
  EXPECT_TRUE(hero->IsWaitSkillCountdown()) << "5 s from the second cast";
  Run(2.1);
  EXPECT_FALSE(hero->IsWaitSkillCountdown());
}

}  // namespace
}  // namespace battle_test
