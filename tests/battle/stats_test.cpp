// Stats modules: HP percentages, the damage a hit removes (DEF and immunity), modified stats, the
// critical roll and formula, and the order of the HP events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/core/battle_random.h"
#include "core_fixture.h"
#include "engine/base/exceptions.h"

namespace battle_test {
namespace {

using Palvex::Define::DamageType;
using Palvex::GameData::Data::HeroAttribute;
using Palvex::GameData::Data::MonsterAttribute;
using Stats::MonsterStatsModule;

class StatsTest : public CoreFixture {};

TEST_F(StatsTest, PercentagesOfHPLost) {
  struct Case {
    float hp, lost;
    int32_t percentLost, current;
  };
  // 67.9 / 200 = 33.95 % lost, cut to 33; 1 / 3 = 33.3 %; 53 of 100 is 53 %, not the 52.999996
  // that 0.53 x 100 gives in single precision; nothing lost; everything lost.
  for (const Case& c : {Case{200, 67.9f, 33, 67}, Case{3, 1, 33, 67}, Case{100, 53, 53, 47}, Case{500, 0, 0, 100},
                        Case{80, 80, 100, 0}}) {
    TestCombatant* t = Combatant(c.hp);
    t->stats->LostHP(c.lost);
    EXPECT_EQ(t->stats->PercentHPLost(), c.percentLost) << c.hp << " " << c.lost;
    EXPECT_EQ(t->stats->CurrentPercentHP(), c.current) << c.hp << " " << c.lost;
  }
}

// A stored percent reads back as itself at every whole percent: boss castle 1's boss (HP 3840)
// read 33 back as 34 with the division done first, and so claimed one percent more than it had;
// the other HPs are whole and half values whose single-precision products round both ways.
TEST_F(StatsTest, AStoredPercentReadsBackAsItself) {
  for (float hp : {3840.0f, 1.0f, 3.0f, 7.5f, 200.0f, 999.5f, 12345.0f, 65536.0f, 150001.0f}) {
    TestCombatant* t = Combatant(hp);
    for (int32_t percent = 0; percent <= 100; ++percent) {
      t->stats->SetCurrentHPByPercent(percent);
      EXPECT_EQ(t->stats->CurrentPercentHP(), percent) << "hp " << hp;
      EXPECT_GE(t->stats->HPLost(), 0) << "hp " << hp << " at " << percent;
      EXPECT_LE(t->stats->HPLost(), hp) << "hp " << hp << " at " << percent;
    }
  }
}

TEST_F(StatsTest, DamageTakenAfterDefenceAndImmunity) {
  struct Case {
    float def;
    std::vector<float> immunities;
    float expected;  // of a 300 hit
  };
  const std::vector<Case> cases = {
      {0, {}, 300},                              // x 1
      {100, {}, 150},                            // x 100 / 200
      {-50, {}, 400},                            // x (2 - 100 / 150) = 4 / 3
      {0, {20, 10}, 210},                        // x (1 - 30 / 100)
      {100, {20, 10}, 105},                      // x 0.5 x 0.7
      {0, {-10}, 300},                           // a total at or below 0 removes nothing
  };
  for (const Case& c : cases) {
    TestCombatant* t = Combatant();
    t->stats->SetBaseDEF(c.def);
    // Through the stacking effect 1, so that every immunity counts.
    for (float i : c.immunities) t->effects->AddEffect({Timed(1, {Value(22, i, true), Value(19, 60)})});
    harness_.RunFrames(static_cast<int>(c.immunities.size()) + 1);
    EXPECT_NEAR(t->stats->CalculateTakeDamage(300), c.expected, 1e-3) << c.def;
  }
}

TEST_F(StatsTest, ModifiedStatsAddFlatsThenScaleByThePercents) {
  TestCombatant* t = Combatant();
  t->stats->SetBaseAtk(100);
  t->stats->SetBaseAtkSpeed(1.0f);
  // ATK +20 %, -5 % (the reduction pair) and a flat +10: (100 + 10) x 1.15 = 126.5.
  t->effects->AddEffect({Timed(1, {Value(8, 20, true), Value(19, 60)}), Timed(1, {Value(9, -5, true), Value(19, 60)}),
                         Timed(1, {Value(8, 10), Value(19, 60)})});
  // ATK Speed -90 % of 1.0 is 0.1, raised to the floor of 0.2.
  t->effects->AddEffect({Timed(1, {Value(7, -90, true), Value(19, 60)})});
  harness_.RunFrames(5);
  EXPECT_FLOAT_EQ(t->stats->ATK(), 126.5f);
  EXPECT_FLOAT_EQ(t->stats->ATKSpeed(), 0.2f);
  EXPECT_FLOAT_EQ(t->stats->BaseATK(), 100);
  EXPECT_FLOAT_EQ(t->stats->DEF(), 0);  // no DEF effect
}

TEST_F(StatsTest, HPEventsComeInOrder) {
  TestCombatant* t = Combatant(100);
  std::vector<std::string> events;
  t->stats->OnAllHPRemoveEvent.Add([&](engine::GameObject*) { events.push_back("removed"); });
  t->stats->OnHPChangedEvent.Add([&](engine::GameObject*) { events.push_back("changed"); });
  t->stats->LostHP(40);
  EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
  t->stats->LostHP(60);  // exactly to 0
  t->stats->LostHP(5);   // already at 0
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "removed", "changed", "removed", "changed"}));
  EXPECT_FLOAT_EQ(t->stats->HPLost(), 100);
  events.clear();
  t->stats->HealHP(250);  // more than lost
  EXPECT_FLOAT_EQ(t->stats->HPLost(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
  events.clear();
  t->stats->SetBaseHP(500);
  t->stats->SetCurrentHPByPercent(30);
  EXPECT_FLOAT_EQ(t->stats->HPLost(), 350);
  t->stats->ResetHP();
  EXPECT_FLOAT_EQ(t->stats->HPLost(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(StatsTest, PercentDamage) {
  TestCombatant* t = Combatant(400);
  t->stats->SetBaseAtk(80);
  t->stats->LostHP(100);
  EXPECT_EQ(t->stats->CalculateDMGByPercentATK(150), DamageInfo(120, DamageType::Attack_Normal));
  EXPECT_EQ(t->stats->CalculateDMGByPercentATK(50, DamageType::Spell), DamageInfo(40, DamageType::Spell));
  EXPECT_EQ(t->stats->CalculateDMGByPercentHP(10), DamageInfo(30, DamageType::Attack_Normal));  // of 300 left
  EXPECT_EQ(t->stats->CalculateDMG(), DamageInfo(80, DamageType::Attack_Normal));
}

class HeroStatsTest : public CoreFixture {
 protected:
  HeroStatsModule& Hero(float critRate, float atk = 100, float critDmgBonus = 0.1f) {
    host_ = engine::GameObject::Create("Hero-1");
    effects_ = std::make_unique<EffectModule>(host_);
    stats_ = std::make_unique<HeroStatsModule>(host_, effects_.get(), BattleRandom::HeroCritRateRandom(7));
    stats_->Init(1, {{1, 500}, {2, 1.2f}, {3, atk}, {4, 20}, {5, critRate}, {6, 999}, {7, critDmgBonus}, {8, 3.5f},
                     {9, 4.5f}, {42, 1}});
    return *stats_;
  }
  engine::GameObject* host_ = nullptr;
  std::unique_ptr<EffectModule> effects_;
  std::unique_ptr<HeroStatsModule> stats_;
};

TEST_F(HeroStatsTest, InitFillsTheNamedFieldsOnly) {
  HeroStatsModule& h = Hero(5);
  EXPECT_FLOAT_EQ(h.BaseHP(), 500);
  EXPECT_FLOAT_EQ(h.BaseATKSpeed(), 1.2f);
  EXPECT_FLOAT_EQ(h.BaseATK(), 100);
  EXPECT_FLOAT_EQ(h.BaseDEF(), 20);
  EXPECT_FLOAT_EQ(h.BaseCritRate(), 5);
  EXPECT_FLOAT_EQ(h.CritDMGBonus(), 0.1f);
  EXPECT_FLOAT_EQ(h.BattleATKRadius(), 3.5f);
  EXPECT_FLOAT_EQ(h.VSATKRadius(), 4.5f);
  EXPECT_EQ(h.CritDmgFormula(), std::optional<std::string>("ATK*(1,5+CRIT_DMG_Bonus)"));
  h.Init(1, {{3, 70}, {3, 90}});  // a later record of an id wins
  EXPECT_FLOAT_EQ(h.BaseATK(), 90);
  EXPECT_FLOAT_EQ(h.BaseHP(), 500);
}

TEST_F(HeroStatsTest, CriticalDamageComesFromTheFormula) {
  // ATK 100 x (1.5 + 0.1) = 160; with a +25 % ATK effect 125 x 1.6 = 200.
  HeroStatsModule& h = Hero(5);
  EXPECT_FLOAT_EQ(h.CalculateCritDMG(), 160);
  effects_->AddEffect({Timed(7, {Value(8, 25, true), Value(19, 60)})});
  effects_->Update();
  EXPECT_FLOAT_EQ(h.CritDMG(), 200);
  EXPECT_THROW(
      {
        try {
          (void)h.GetValueByHeroAttributeName("Luck");
        } catch (const engine::NotImplementedException& e) {
          EXPECT_STREQ(e.what(), "GetValueByHeroAttributeName Luck");
          throw;
        }
      },
      engine::NotImplementedException);
}

TEST_F(HeroStatsTest, CriticalRateDecidesTheHit) {
  struct Case {
    float critRate;
    int expectedCrits;  // of 300 hits
  };
  for (const Case& c : {Case{0, 0}, Case{99, 300}, Case{150, 300}}) {
    HeroStatsModule& h = Hero(c.critRate);
    int crits = 0;
    for (int i = 0; i < 300; ++i) {
      DamageInfo d = h.CalculateDMG();
      if (d.DamageType == DamageType::Attaci_Critical) {
        ++crits;
        EXPECT_FLOAT_EQ(d.FinalDamage, 160);  // the critical damage replaces ATK
      } else {
        EXPECT_EQ(d, DamageInfo(100, DamageType::Attack_Normal));
      }
    }
    EXPECT_EQ(crits, c.expectedCrits) << c.critRate;
  }
  // A middling rate crits sometimes, not always.
  HeroStatsModule& h = Hero(50);
  int crits = 0;
  for (int i = 0; i < 300; ++i) crits += h.CalculateDMG().DamageType == DamageType::Attaci_Critical;
  EXPECT_GT(crits, 90);
  EXPECT_LT(crits, 210);
}

TEST_F(HeroStatsTest, AHeroWithoutACritFormulaFailsItsFirstCriticalHit) {
  host_ = engine::GameObject::Create("Hero-2");
  effects_ = std::make_unique<EffectModule>(host_);
  stats_ = std::make_unique<HeroStatsModule>(host_, effects_.get(), BattleRandom::HeroCritRateRandom(8));
  stats_->Init(2, {{3, 50}, {5, 100}});
  EXPECT_FALSE(stats_->CritDmgFormula());
  EXPECT_THROW((void)stats_->CalculateDMG(), engine::ArgumentNullException);
  EXPECT_THROW(stats_->Init(99, {}), engine::KeyNotFoundException);  // no attribute-value row
}

TEST_F(StatsTest, MonsterInitAndSpeed) {
  engine::GameObject* host = engine::GameObject::Create("Monster-1");
  EffectModule effects(host);
  MonsterStatsModule m(host, &effects);
  m.Init({{1, 300}, {2, 1.5f}, {3, 12}, {4, 40}, {5, 0.8f}, {6, 2}, {7, 99}});
  EXPECT_FLOAT_EQ(m.BaseHP(), 300);
  EXPECT_FLOAT_EQ(m.BaseSpeed(), 1.5f);
  EXPECT_FLOAT_EQ(m.BaseDEF(), 12);
  EXPECT_FLOAT_EQ(m.BaseATK(), 40);
  EXPECT_FLOAT_EQ(m.BaseATKSpeed(), 0.8f);
  EXPECT_FLOAT_EQ(m.VSATKRadius(), 2);
  // An ice slow of -30 %: 1.5 x 0.7 = 1.05.
  effects.AddEffect({Timed(16, {Value(15, -30, true), Value(19, 2)})});
  effects.Update();
  EXPECT_FLOAT_EQ(m.Speed(), 1.05f);
}

TEST_F(StatsTest, ConstructorsRejectMissingCollaborators) {
  engine::GameObject* host = engine::GameObject::Create("Host");
  EffectModule effects(host);
  EXPECT_EQ(MissingParameter([&] { StatsModule s(nullptr, &effects); }), "goj");
  EXPECT_EQ(MissingParameter([&] { StatsModule s(host, nullptr); }), "effectModule");
  EXPECT_EQ(MissingParameter([&] { HeroStatsModule s(host, &effects, nullptr); }), "critRateRandom");
  EXPECT_EQ(MissingParameter([&] { EffectModule e(nullptr); }), "objectHost");
}

}  // namespace
}  // namespace battle_test
