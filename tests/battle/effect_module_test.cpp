// The effect module: one queued effect applied per update, overriding and stacking, expiry by game
// time, the heal tick, the low-HP passives and removing everything.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core_fixture.h"
#include "engine/base/exceptions.h"
#include "engine/core/time.h"

namespace battle_test {
namespace {

using Effect::SkillEffects::SkillEffectDurationByLowHP;

class EffectModuleTest : public CoreFixture {
 protected:
  // "+id" for every effect added, "-id" for every effect removed.
  std::vector<std::string> events;
  void Record(EffectModule& m) {
    m.OnAddNewEffectEvent.Add([this](engine::GameObject*, int32_t id) { events.push_back("+" + std::to_string(id)); });
    m.OnRemoveEffectEvent.Add([this](engine::GameObject*, int32_t id) { events.push_back("-" + std::to_string(id)); });
  }
};

TEST_F(EffectModuleTest, OneQueuedEffectIsAppliedPerUpdate) {
  TestCombatant* t = Combatant();
  Record(*t->effects);
  t->effects->AddEffect({Timed(7, {Value(8, 10), Value(19, 5)}), Timed(9, {Value(10, 4), Value(19, 5)})});
  EXPECT_EQ(t->effects->QueuedCount(), 2u);
  harness_.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"+7"}));
  harness_.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"+7", "+9"}));
  EXPECT_EQ(t->effects->SkillEffects().size(), 2u);
}

TEST_F(EffectModuleTest, AnOverridingEffectRenewsTheActiveOne) {
  TestCombatant* t = Combatant();
  Record(*t->effects);
  auto first = Timed(9, {Value(10, 4), Value(19, 5)});
  t->effects->AddEffect({first});
  harness_.Frame();
  harness_.Advance(2.0);
  const float now = engine::Time::time();
  t->effects->AddEffect({Timed(9, {Value(10, 30), Value(19, 10)})});
  harness_.Frame();
  ASSERT_EQ(t->effects->SkillEffects().size(), 1u);
  EXPECT_EQ(t->effects->SkillEffects()[0], first);  // keeps its place and clock
  EXPECT_FLOAT_EQ(first->GetAttriuteValue(10).Value, 30);
  EXPECT_NEAR(first->TimeEnd(), now + 10, 0.05);
  EXPECT_EQ(events, (std::vector<std::string>{"+9", "+9"}));  // no removal in between
  EXPECT_FLOAT_EQ(t->stats->DEF(), 30);
}

TEST_F(EffectModuleTest, StackingEffectsAllCount) {
  TestCombatant* t = Combatant();
  t->stats->SetBaseAtk(100);
  t->effects->AddEffect({Timed(1, {Value(8, 10, true), Value(19, 5)}), Timed(1, {Value(8, 20, true), Value(19, 5)})});
  t->effects->AddEffect({Timed(2, {Value(8, 5), Value(19, 5)})});  // overlap None appends too
  harness_.RunFrames(3);
  EXPECT_EQ(t->effects->SkillEffects().size(), 3u);
  EXPECT_FLOAT_EQ(t->effects->GetTotalAttributeValue(Palvex::Define::SkillAttribute::BonusATK), 35);
  EXPECT_FLOAT_EQ(t->stats->ATK(), 105 * 1.3f);
}

TEST_F(EffectModuleTest, TimedEffectsExpireByGameTimeFromTheirConstruction) {
  TestCombatant* t = Combatant();
  Record(*t->effects);
  // Without a duration: gone at the first update later than its construction.
  t->effects->AddEffect({Timed(7, {Value(8, 10)})});
  harness_.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"+7", "-7"}));
  events.clear();
  // Made now with 1 s, applied only after 0.6 s of queueing: it still ends 1 s after it was made.
  auto late = Timed(9, {Value(10, 4), Value(19, 1)});
  const float made = engine::Time::time();
  t->effects->AddEffect({Timed(10, {Value(11, -4), Value(19, 60)})});
  harness_.Advance(0.6);
  t->effects->AddEffect({late});
  EXPECT_FLOAT_EQ(late->TimeEnd(), late->TimeStart() + 1);
  ASSERT_TRUE(harness_.RunUntil([&] { return events.size() == 3; }, 5));
  EXPECT_EQ(events, (std::vector<std::string>{"+10", "+9", "-9"}));
  EXPECT_NEAR(engine::Time::time() - made, 1.0, 0.05);
  // Time standing still holds the effect.
  harness_.SetTimeScale(0);
  t->effects->AddEffect({Timed(8, {Value(9, -5), Value(19, 0.5f)})});
  harness_.Advance(3);
  EXPECT_EQ(events.back(), "+8");
}

TEST_F(EffectModuleTest, HealOverTimeTicksEveryHalfSecond) {
  ObserverManager observers;
  RecordingObserver heard;
  observers.AddMonsterTakenDamageObserver(&heard);
  TestCombatant* t = Combatant(400, nullptr, &observers);
  t->stats->LostHP(300);
  // HealHP 5 % of 400 = 20 HP per tick, for 2 s: ticks at 0.5, 1, 1.5 and 2 s.
  t->effects->AddEffect({Timed(1, {Value(2, 5, true), Value(19, 2.01f)})});
  harness_.Advance(2.5);
  ASSERT_EQ(heard.heard.size(), 4u);
  for (const auto& h : heard.heard) EXPECT_EQ(h.info, DamageInfo(20, Palvex::Define::DamageType::Heal));
  EXPECT_FLOAT_EQ(t->stats->HPLost(), 220);
  EXPECT_TRUE(t->effects->SkillEffects().empty());
}

TEST_F(EffectModuleTest, HalfSecondTicksNotAskedForFollowOnePerCall) {
  auto e = Timed(1, {Value(2, 5, true), Value(19, 10)});
  harness_.Advance(1.6);
  std::vector<bool> ticks;
  for (int i = 0; i < 4; ++i) ticks.push_back(e->IsActionOnHalfSecond());
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, true, false}));
}

TEST_F(EffectModuleTest, LowHPPassivesFollowTheHPPercent) {
  std::vector<std::shared_ptr<UnlockedSkill>> skills = {Skill(3), Skill(24), Skill(8)};
  TestCombatant* t = Combatant(1000, &skills);
  Record(*t->effects);
  // Only the passive skills are kept; skill 3 has no rule.
  ASSERT_EQ(t->effects->PassiveSkills().size(), 2u);
  struct Step {
    float lose;  // HP lost before the step (negative: healed)
    bool holds;  // the entry holds an effect after the change
    std::vector<std::string> events;  // after one more update
  };
  const std::vector<Step> steps = {
      {600, false, {}},               // 40 %: above the threshold of 30
      {100, true, {"+9"}},            // 30.0 % creates BonusDEF
      {-5, false, {"+9", "-9"}},      // 30.5 % expires it at the next update
      {15, true, {"+9", "-9", "+9"}}, // 29 % creates a new one
  };
  for (const Step& s : steps) {
    if (s.lose > 0) t->stats->LostHP(s.lose);
    else t->stats->HealHP(-s.lose);
    EXPECT_EQ(t->effects->PassiveSkillEffectAdded(24).has_value(), s.holds) << s.lose;
    harness_.Frame();
    EXPECT_EQ(events, s.events) << s.lose;
  }
  // The effect carries the skill's "{1}" value: DEF +50 %.
  t->stats->SetBaseDEF(40);
  EXPECT_FLOAT_EQ(t->stats->DEF(), 60);
  EXPECT_FALSE(t->effects->PassiveSkillEffectAdded(3).has_value());
}

TEST_F(EffectModuleTest, DestroyAllEffectRemovesEverythingButTheLowHPEntries) {
  std::vector<std::shared_ptr<UnlockedSkill>> skills = {Skill(57)};
  TestCombatant* t = Combatant(100, &skills);
  Record(*t->effects);
  t->effects->DestroyAllEffect();
  EXPECT_TRUE(events.empty());  // nothing to remove, nothing raised
  t->stats->LostHP(70);  // 30 % <= 40: BonusATKSpeed
  t->effects->AddEffect({Timed(7, {Value(8, 1), Value(19, 9)})});
  harness_.RunFrames(2);
  t->effects->AddEffect({Timed(9, {Value(10, 1), Value(19, 9)})});  // still queued
  t->effects->DestroyAllEffect();
  EXPECT_EQ(events, (std::vector<std::string>{"+5", "+7", "-5", "-7"}));
  EXPECT_EQ(t->effects->QueuedCount(), 0u);
  // The entry keeps its effect: no new one until the HP percent has once been above 40.
  t->stats->LostHP(10);
  harness_.Frame();
  EXPECT_EQ(events.size(), 4u);
  t->stats->HealHP(50);  // 70 %
  t->stats->LostHP(40);  // 30 %
  harness_.Frame();
  EXPECT_EQ(events.back(), "+5");
}

TEST_F(EffectModuleTest, TableErrors) {
  EXPECT_THROW(Timed(99, {}), engine::KeyNotFoundException);  // an effect without a row
  std::vector<std::shared_ptr<UnlockedSkill>> twice = {Skill(24), std::make_shared<UnlockedSkill>(77, 24, 1)};
  EXPECT_THROW(Combatant(100, &twice), engine::ArgumentException);
}

}  // namespace
}  // namespace battle_test
