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
#include "gamedata/managers/hero_manager.h"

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

void ProvideCoreTables();

// A combatant for the core's modules: an effect module (with the given skills), a plain stats
// module, the damage contract reporting to an observer list, and its effect module's update run
// every frame.
class TestCombatant : public engine::Component, public IModuleGetter, public IDamageTaken {
 public:
  void Build(const std::vector<std::shared_ptr<UnlockedSkill>>* skills = nullptr, ObserverManager* observers = nullptr);
  StatsModule* GetStatsModule() override;
  EffectModule* GetEffectModule() override;
  void TakeDamage(DamageInfo info) override;
  void TakeSpellDamage(float value) override;
  void HealHPFlat(float value) override;
  void HealHPByPercentBaseHP(float p) override;
  void HealHPByPercentHPCurrent(float p) override;
  void HealHPByPercentHPLost(float p) override;
  void TakeSpellDamageByPercentHPCurrent(float p) override;
  void Update() override;

  std::unique_ptr<EffectModule> effects;
  std::unique_ptr<StatsModule> stats;
  ObserverManager* observers = nullptr;

 private:
  void Report(DamageInfo info);
};

// Records every report it hears.
struct RecordingObserver : IOnMonsterTakenDamage {
  struct Heard {
    engine::GameObject* goj;
    DamageInfo info;
  };
  std::vector<Heard> heard;
  void OnTakenDamage(engine::GameObject* goj, engine::Vector3, DamageInfo info) override;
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
  void SetUp() override;
  void TearDown() override;

  static std::shared_ptr<UnlockedSkill> Skill(int32_t skillId, int32_t level = 1);
  // A combatant with `hp` base HP.
  TestCombatant* Combatant(float hp = 400, const std::vector<std::shared_ptr<UnlockedSkill>>* skills = nullptr,
                           ObserverManager* observers = nullptr) {
    auto* c = engine::GameObject::Create("Combatant")->AddComponent<TestCombatant>();
    c->Build(skills, observers);
    c->stats->SetBaseHP(hp);
    return c;
  }
  // A timed effect of `effectId` with the given values.
  static std::shared_ptr<SkillEffectDurationInSeconds> Timed(int32_t effectId, std::vector<SkillAttributeValue> values);
  static SkillAttributeValue Value(int32_t attributeId, float value, bool percent = false);
};

}  // namespace battle_test
