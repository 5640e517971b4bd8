// Active skills and the base attack module: the on-hit passives, bonus damage, the rule table of
// on-hit effects and where they go, timed activations and the animation pacing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/base_attack_module.h"
#include "core_fixture.h"
#include "engine/animation/animator.h"
#include "engine/base/exceptions.h"

namespace battle_test {
namespace {

using ActivationSkill::ActivationSkillModule;
using Palvex::Define::DamageType;

// An attack module that records where its effects go.
class RecordingAttack : public BaseAttackModule {
 public:
  using BaseAttackModule::BaseAttackModule;
  std::shared_ptr<engine::AnimationClip> clip = std::make_shared<engine::AnimationClip>("Attack", 1.2f);
  std::vector<SkillEffectList> toSelf, toEnemy;
  std::shared_ptr<engine::AnimationClip> AnimationClip() const override { return clip; }
  void AddEffectToSelf(const SkillEffectList& effects) override { toSelf.push_back(effects); }
  void AddEffectToEnemy(const SkillEffectList& effects) override { toEnemy.push_back(effects); }
  void DamageToEnemy(DamageInfo) override {}
};

class AttackModuleTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    attacker = Combatant();
    animator = attacker->gameObject()->AddComponent<engine::Animator>();
    attack = std::make_unique<RecordingAttack>(attacker, attacker->effects.get(), attacker->stats.get(), animator);
  }
  // An activation module with the given skills active (passives through the constructor, others
  // activated without a duration).
  std::unique_ptr<ActivationSkillModule> Active(std::vector<std::shared_ptr<UnlockedSkill>> passives,
                                                std::vector<std::shared_ptr<UnlockedSkill>> activated = {}) {
    auto m = std::make_unique<ActivationSkillModule>(attacker, &passives);
    for (auto& s : activated) m->AddActivationSkill(s);
    return m;
  }
  static std::vector<int32_t> Ids(const SkillEffectList& effects) {
    std::vector<int32_t> ids;
    for (const auto& e : effects) ids.push_back(e->SkillEffectId());
    return ids;
  }

  TestCombatant* attacker = nullptr;
  engine::Animator* animator = nullptr;
  std::unique_ptr<RecordingAttack> attack;
};

TEST_F(AttackModuleTest, OnlyTheOnHitPassivesStartActive) {
  // 9, 30, 51 and 60 are on-hit passives; 3 and 24 are passives without an on-hit rule; 23 is not
  // passive.
  auto m = Active({Skill(3), Skill(9), Skill(24), Skill(30), Skill(23), Skill(51), Skill(60)});
  std::vector<int32_t> ids;
  for (const auto& s : m->ActivationSkills()) ids.push_back(s->SkillId());
  EXPECT_EQ(ids, (std::vector<int32_t>{9, 30, 51, 60}));
  EXPECT_TRUE(Active({})->ActivationSkills().empty());
  // A passive without a rule adds no damage and no effect.
  auto only3 = Active({}, {Skill(3)});
  DamageInfo d(200, DamageType::Attack_Normal);
  attack->ChangeDmgByActivationSkill(*only3, d);
  EXPECT_FLOAT_EQ(d.FinalDamage, 200);
  EXPECT_FALSE(attack->CreateSkillEffect(*only3, d));
}

TEST_F(AttackModuleTest, SuddenLightningAddsItsBonusOnASuccessfulRoll) {
  struct Case {
    std::vector<int32_t> levels;  // one active skill 9 per entry: level 1 rolls 100, level 2 rolls 0
    float expected;               // of a 200 hit
  };
  // 200 + 50 % = 300; two successes compound: 300 + 150 = 450.
  for (const Case& c : {Case{{1}, 300}, Case{{2}, 200}, Case{{1, 1}, 450}, Case{{2, 1}, 300}}) {
    std::vector<std::shared_ptr<UnlockedSkill>> skills;
    for (int32_t level : c.levels) skills.push_back(Skill(9, level));
    auto m = Active({}, skills);
    for (int hit = 0; hit < 20; ++hit) {
      DamageInfo d(200, DamageType::Attack_Normal);
      attack->ChangeDmgByActivationSkill(*m, d);
      EXPECT_FLOAT_EQ(d.FinalDamage, c.expected);
    }
  }
}

TEST_F(AttackModuleTest, TheFirstFiringRuleGivesTheEffects) {
  struct Case {
    std::vector<int32_t> active;
    DamageType hit;
    std::vector<int32_t> effects;  // none when empty
  };
  const std::vector<Case> cases = {
      {{23}, DamageType::Attack_Normal, {6}},         // EnergyWave fires on every hit
      {{51}, DamageType::Attack_Normal, {}},          // BlackMagic only on critical hits
      {{51}, DamageType::Attaci_Critical, {7, 9}},
      {{30, 60}, DamageType::Attack_Normal, {5}},     // 30 rolls 0 and passes on to 60
      {{8, 23}, DamageType::Attack_Normal, {15}},     // the first that fires wins
      {{31}, DamageType::Attack_Normal, {16}},        // IceBow rolls its "{1}" value
      {{3, 9}, DamageType::Attack_Normal, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<UnlockedSkill>> skills;
    for (int32_t id : c.active) skills.push_back(Skill(id));
    auto m = Active({}, skills);
    auto effects = attack->CreateSkillEffect(*m, DamageInfo(100, c.hit));
    if (c.effects.empty()) {
      EXPECT_FALSE(effects) << c.active.front();
    } else {
      ASSERT_TRUE(effects) << c.active.front();
      EXPECT_EQ(Ids(*effects), c.effects) << c.active.front();
    }
  }
  // The values come from the rule's formats: EnergyWave's "{2}" and "{3}".
  auto m = Active({}, {Skill(23)});
  auto effects = attack->CreateSkillEffect(*m, DamageInfo(100, DamageType::Attack_Normal));
  ASSERT_TRUE(effects);
  const auto& values = (*effects)[0]->SkillAttributeValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], (SkillAttributeValue{7, -20, true, "{2}"}));
  EXPECT_EQ(values[1], (SkillAttributeValue{19, 3, false, "{3}"}));
}

TEST_F(AttackModuleTest, RoutingGivesEveryHolderItsOwnInstances) {
  // 30 and 60 active, only 60's roll succeeds: its BonusATKSpeed goes to the target for 30 and to
  // the attacker for 60, as two separate instances.
  auto m = Active({Skill(30), Skill(60)});
  attack->CreateNAddEffectByActivationSkill(*m, DamageInfo(100, DamageType::Attack_Normal));
  ASSERT_EQ(attack->toEnemy.size(), 1u);
  ASSERT_EQ(attack->toSelf.size(), 1u);
  EXPECT_EQ(Ids(attack->toEnemy[0]), (std::vector<int32_t>{5}));
  EXPECT_EQ(Ids(attack->toSelf[0]), (std::vector<int32_t>{5}));
  EXPECT_NE(attack->toEnemy[0][0], attack->toSelf[0][0]);
  // BlackMagic on a critical hit: both effects to the attacker; a plain hit routes nothing.
  attack->toSelf.clear();
  attack->toEnemy.clear();
  auto black = Active({Skill(51)});
  attack->CreateNAddEffectByActivationSkill(*black, DamageInfo(100, DamageType::Attack_Normal));
  EXPECT_TRUE(attack->toSelf.empty());
  attack->CreateNAddEffectByActivationSkill(*black, DamageInfo(100, DamageType::Attaci_Critical));
  ASSERT_EQ(attack->toSelf.size(), 1u);
  EXPECT_EQ(Ids(attack->toSelf[0]), (std::vector<int32_t>{7, 9}));
  EXPECT_TRUE(attack->toEnemy.empty());
}

TEST_F(AttackModuleTest, TheFirstTimedActivationToEndRemovesEveryEntry) {
  auto m = Active({});
  auto iceBow = Skill(31);
  m->AddActivationSkill(iceBow, 2.0f);
  harness_.Advance(1.0);
  m->AddActivationSkill(iceBow, 5.0f);
  EXPECT_EQ(m->ActivationSkills().size(), 2u);
  harness_.Advance(1.1);
  EXPECT_TRUE(m->ActivationSkills().empty());
  // Game time: at time scale 0 the activation stays.
  m->AddActivationSkill(iceBow, 0.5f);
  harness_.SetTimeScale(0);
  harness_.Advance(2.0);
  EXPECT_EQ(m->ActivationSkills().size(), 1u);
}

TEST_F(AttackModuleTest, AnimationPacingFollowsTheAttackSpeed) {
  struct Case {
    float atkSpeed;
    float speed, wait;
  };
  // 1.2 s clip: at 0.5 attacks/s a = 0.6 (speed 1, wait 2 - 1.2); at 2 a = 2.4 (no wait).
  for (const Case& c : {Case{0.5f, 1, 0.8f}, Case{2, 2.4f, 0}}) {
    attack->SetAnimatorSpeed(c.atkSpeed);
    EXPECT_FLOAT_EQ(animator->speed(), c.speed);
    EXPECT_NEAR(attack->TimeWaitToAttack(), c.wait, 1e-6);
  }
  // Entered, the pacing follows effects on the attacker: +100 % of 0.5 gives 1 (a = 1.2).
  attacker->stats->SetBaseAtkSpeed(0.5f);
  attack->Enter();
  EXPECT_FLOAT_EQ(animator->speed(), 1);
  attacker->effects->AddEffect({Timed(5, {Value(6, 100, true), Value(19, 1)})});
  harness_.Frame();
  EXPECT_FLOAT_EQ(animator->speed(), 1.2f);
  harness_.Advance(1.1);  // the effect expires
  EXPECT_FLOAT_EQ(animator->speed(), 1);
  attack->Exit();
  attacker->effects->AddEffect({Timed(5, {Value(6, 100, true), Value(19, 1)})});
  harness_.Frame();
  EXPECT_FLOAT_EQ(animator->speed(), 1);  // no longer listening
}

TEST_F(AttackModuleTest, ConstructorsNameTheMissingArgument) {
  EffectModule* e = attacker->effects.get();
  StatsModule* s = attacker->stats.get();
  EXPECT_EQ(MissingParameter([&] { RecordingAttack a(nullptr, nullptr, nullptr, nullptr); }), "monoBehaviour");
  EXPECT_EQ(MissingParameter([&] { RecordingAttack a(attacker, nullptr, s, animator); }), "effectModule");
  EXPECT_EQ(MissingParameter([&] { RecordingAttack a(attacker, e, nullptr, animator); }), "statsModule");
  EXPECT_EQ(MissingParameter([&] { RecordingAttack a(attacker, e, s, nullptr); }), "animator");
  EXPECT_EQ(MissingParameter([&] { ActivationSkillModule m(nullptr); }), "monoBehaviour");
}

}  // namespace
}  // namespace battle_test
