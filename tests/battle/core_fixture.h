// A small world for the battle core: the hero tables with the skills, effects and attributes the
// core's rules name, loaded through the hero manager's own loader, and a test combatant that
// carries an effect module and a stats module and keeps the IDamageTaken contract.
//
// Skill effects 1-17: HealHP (1) stacks, 2 has no overlap type, every other one overrides.
// Hero attributes 1-9 named as the authored tables name them; hero 1's CRIT DMG (6) formula is
// ATK * (1.5 + CRIT_DMG_Bonus).
// Skills (id: kind; attribute id = value "format"), the values at level 1 unless said:
//   3 passive, no rule:             8 = 10 "{0}"
//   8 proactive (LightningOfLuck):  21 = 100 "{0}", 19 = 2 "{1}", 16 = 5 "{2}"
//   9 passive (SuddenLightning):    21 = 100 at level 1, 0 at level 2 "", 23 = 50 "{1}"
//   23 proactive (EnergyWave):      21 = 0 "{0}", 1 = 9 "{1}", 7 = -20 % "{2}", 19 = 3 "{3}"
//   24 passive (ShieldAndSword):    24 = 30 "{0}", 10 = 50 % "{1}"
//   30 passive (MagicFromTheRoots): 21 = 0 "{0}", 9 = -10 % "{1}", 19 = 4 "{2}"
//   31 proactive (IceBow):          19 = 5 "{0}", 21 = 100 "{1}", 15 = -30 % "{2}", 19 = 2 "{3}"
//   51 passive (BlackMagic):        8 = 15 % "{0}", 10 = 25 % "{1}", 19 = 3 "{2}"
//   57 passive (PossibilityOfStorms): 24 = 40 "{0}", 6 = 30 % "{1}"
//   60 passive (SharpClaws):        21 = 100 "{0}", 6 = 25 % "{1}", 19 = 2 "{2}"
// Percent skill attributes: 2-11, 14, 15, 17, 18, 21-24 (as the authored tables).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_random.h"
#include "battle/core/contracts.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/observer_manager.h"
#include "engine/base/exceptions.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "gamedata/gamedata_fixture.h"
#include "gamedata/local_data_manager.h"

namespace battle_test {

using namespace Palvex::Battle;
using namespace Palvex::Battle::Modules;
using Palvex::Battle::Modules::Effect::EffectModule;
using Palvex::Battle::Modules::Effect::SkillEffects::SkillEffectDurationInSeconds;
using Palvex::Battle::Modules::Effect::SkillEffects::SkillEffectList;
using Palvex::Battle::Modules::Stats::HeroStatsModule;
using Palvex::Battle::Modules::Stats::StatsModule;
using Palvex::GameData::Data::SkillAttributeValue;
using Palvex::GameData::Data::UnlockedSkill;
using Palvex::GameData::LocalDataManager;

inline void ProvideCoreTables() {
  using namespace Palvex::GameData::Data;
  using gamedata_test::ProvideTable;
  gamedata_test::ProvideEmptyTables(Palvex::GameData::Tables::HeroTables{});
  std::string effects = "[";
  for (int id = 1; id <= 17; ++id) {
    const int overlap = id == 1 ? 1 : id == 2 ? 0 : 2;
    effects += (id > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(id) +
               ",\"OverlapType\":" + std::to_string(overlap) + "}";
  }
  ProvideTable<DF_SkillEffect>(effects + "]");
  ProvideTable<DF_HeroAttribute>(
      R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"ATK Speed"},{"Id":3,"Name":"ATK"},{"Id":4,"Name":"DEF"},)"
      R"({"Id":5,"Name":"CRIT Rate"},{"Id":6,"Name":"CRIT DMG","IsCompound":true},{"Id":7,"Name":"CRIT DMG Bonus"},)"
      R"({"Id":8,"Name":"Battle ATK Radius"},{"Id":9,"Name":"Arena ATK Radius"}])");
  ProvideTable<DF_HeroAttributeValue>(
      R"j([{"HeroId":1,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"100"},)j"
      R"j({"AttributeId":6,"AttributeValueFormula":"ATK*(1,5+CRIT_DMG_Bonus)"}]},)j"
      R"j({"HeroId":2,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"100"}]}])j");
  std::string attributes = "[";
  for (int id = 1; id <= 24; ++id) {
    const bool percent = (id >= 2 && id <= 11) || id == 14 || id == 15 || id == 17 || id == 18 || id >= 21;
    attributes += (id > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(id) +
                  ",\"IsPercent\":" + (percent ? "true" : "false") + "}";
  }
  ProvideTable<DF_SkillAttribute>(attributes + "]");
  ProvideTable<DF_Skill>(
      R"([{"Id":3,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":8,"HeroId":1,"SkillType":1,"SkillUsage":2},)"
      R"({"Id":9,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":23,"HeroId":1,"SkillType":1,"SkillUsage":2},)"
      R"({"Id":24,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":30,"HeroId":1,"SkillType":2,"SkillUsage":3},)"
      R"({"Id":31,"HeroId":1,"SkillType":1,"SkillUsage":1,"SkillHowTo":2},{"Id":51,"HeroId":1,"SkillType":2,"SkillUsage":3},)"
      R"({"Id":57,"HeroId":1,"SkillType":2,"SkillUsage":3},{"Id":60,"HeroId":1,"SkillType":2,"SkillUsage":3}])");
  ProvideTable<DF_SkillAttributeValue>(
      R"([{"SkillId":3,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"10","Format":"{0}"}]},)"
      R"({"SkillId":8,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{1}"},)"
      R"({"SkillAttributeId":16,"ValueByLevelFormula":"5","Format":"{2}"}]},)"
      R"({"SkillId":9,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"200-100*level","Format":""},)"
      R"({"SkillAttributeId":23,"ValueByLevelFormula":"50","Format":"{1}"}]},)"
      R"({"SkillId":23,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"0","Format":"{0}"},)"
      R"({"SkillAttributeId":1,"ValueByLevelFormula":"9","Format":"{1}"},)"
      R"({"SkillAttributeId":7,"ValueByLevelFormula":"-20","Format":"{2}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"3","Format":"{3}"}]},)"
      R"({"SkillId":24,"AttributeValues":[{"SkillAttributeId":24,"ValueByLevelFormula":"30","Format":"{0}"},)"
      R"({"SkillAttributeId":10,"ValueByLevelFormula":"50","Format":"{1}"}]},)"
      R"({"SkillId":30,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"0","Format":"{0}"},)"
      R"({"SkillAttributeId":9,"ValueByLevelFormula":"-10","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"4","Format":"{2}"}]},)"
      R"({"SkillId":31,"AttributeValues":[{"SkillAttributeId":19,"ValueByLevelFormula":"5","Format":"{0}"},)"
      R"({"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{1}"},)"
      R"({"SkillAttributeId":15,"ValueByLevelFormula":"-30","Format":"{2}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{3}"}]},)"
      R"({"SkillId":51,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"15","Format":"{0}"},)"
      R"({"SkillAttributeId":10,"ValueByLevelFormula":"25","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"3","Format":"{2}"}]},)"
      R"({"SkillId":57,"AttributeValues":[{"SkillAttributeId":24,"ValueByLevelFormula":"40","Format":"{0}"},)"
      R"({"SkillAttributeId":6,"ValueByLevelFormula":"30","Format":"{1}"}]},)"
      R"({"SkillId":60,"AttributeValues":[{"SkillAttributeId":21,"ValueByLevelFormula":"100","Format":"{0}"},)"
      R"({"SkillAttributeId":6,"ValueByLevelFormula":"25","Format":"{1}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2","Format":"{2}"}]}])");
}

// A combatant for the core's modules: an effect module (with the given skills), a plain stats
// module, the damage contract reporting to an observer list, and its effect module's update run
// every frame.
class TestCombatant : public engine::Component, public IModuleGetter, public IDamageTaken {
 public:
  void Build(const std::vector<std::shared_ptr<UnlockedSkill>>* skills = nullptr, ObserverManager* observers = nullptr) {
    effects = std::make_unique<EffectModule>(gameObject(), skills);
    stats = std::make_unique<StatsModule>(gameObject(), effects.get());
    effects->AddStatsModuleListener(*stats);
    this->observers = observers;
  }
  StatsModule* GetStatsModule() override { return stats.get(); }
  EffectModule* GetEffectModule() override { return effects.get(); }
  void TakeDamage(DamageInfo info) override {
    const float taken = stats->CalculateTakeDamage(info.FinalDamage);
    stats->LostHP(taken);
    Report(DamageInfo(-taken, info.DamageType));
  }
  void TakeSpellDamage(float value) override { TakeDamage(DamageInfo(value, Palvex::Define::DamageType::Spell)); }
  void HealHPFlat(float value) override {
    stats->HealHP(value);
    Report(DamageInfo(value, Palvex::Define::DamageType::Heal));
  }
  void HealHPByPercentBaseHP(float p) override { HealHPFlat(stats->BaseHP() * p / 100); }
  void HealHPByPercentHPCurrent(float p) override { HealHPFlat(stats->HP() * p / 100); }
  void HealHPByPercentHPLost(float p) override { HealHPFlat(stats->HPLost() * p / 100); }
  void TakeSpellDamageByPercentHPCurrent(float p) override { TakeSpellDamage(stats->HP() * p / 100); }
  void Update() override { effects->Update(); }

  std::unique_ptr<EffectModule> effects;
  std::unique_ptr<StatsModule> stats;
  ObserverManager* observers = nullptr;

 private:
  void Report(DamageInfo info) {
    if (observers) observers->NotifyMonsterTakenDamageObservers(gameObject(), transform()->position(), info);
  }
};

// Records every report it hears.
struct RecordingObserver : IOnMonsterTakenDamage {
  struct Heard {
    engine::GameObject* goj;
    DamageInfo info;
  };
  std::vector<Heard> heard;
  void OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo info) override {
    heard.push_back({goj, info});
  }
};

// The parameter an ArgumentNullException raised by `make` names ("none" when nothing is raised).
template <class F>
std::string MissingParameter(F&& make) {
  try {
    make();
  } catch (const engine::ArgumentNullException& e) {
    return e.ParamName();
  }
  return "none";
}

class CoreFixture : public gamedata_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    LocalDataManager::ResetInstanceForTesting();
    ProvideCoreTables();
    harness_.Await(LocalDataManager::Instance()->HeroMng.LoadDatabaseData());
    BattleRandom::SetNextBattleSeed(20240611);
    BattleRandom::BeginBattle();
  }
  void TearDown() override {
    LocalDataManager::ResetInstanceForTesting();
    GameDataTest::TearDown();
  }

  static std::shared_ptr<UnlockedSkill> Skill(int32_t skillId, int32_t level = 1) {
    return std::make_shared<UnlockedSkill>(1000 + skillId, skillId, level);
  }
  // A combatant with `hp` base HP.
  TestCombatant* Combatant(float hp = 400, const std::vector<std::shared_ptr<UnlockedSkill>>* skills = nullptr,
                           ObserverManager* observers = nullptr) {
    auto* c = engine::GameObject::Create("Combatant")->AddComponent<TestCombatant>();
    c->Build(skills, observers);
    c->stats->SetBaseHP(hp);
    return c;
  }
  // A timed effect of `effectId` with the given values.
  static std::shared_ptr<SkillEffectDurationInSeconds> Timed(int32_t effectId, std::vector<SkillAttributeValue> values) {
    return std::make_shared<SkillEffectDurationInSeconds>(effectId, std::move(values));
  }
  static SkillAttributeValue Value(int32_t attributeId, float value, bool percent = false) {
    return SkillAttributeValue{attributeId, value, percent, ""};
  }
};

}  // namespace battle_test
