/*
 * Turns base stats into current stats, outgoing damage and HP changes. Init or the setters store
 * the bases; a modified stat hands its base and a bonus/reduce id pair to the effect module, so
 * the same getter can answer differently from one call to the next. CalculateTakeDamage only
 * computes a hit, and HP moves when LostHP is called. HP is stored as the amount lost, and it is
 * updated before the events are raised, so listeners read the new state.
 */
#include "battle/core/modules/stats_module.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/core/battle_define.h"
#include "battle/core/modules/effect_module.h"
#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::Modules::Stats {

using Define::Id;
using Define::SkillAttribute;

namespace {
// Floor of the modified attack speed: a base of 1 that effects cut to 0.1 still reads 0.2.
constexpr float kMinATKSpeed = 0.2f;
// The attribute whose formula Init picks up, and the one CalculateCritDMG leaves out of that
// formula's variables.
constexpr int32_t kCritDMG = Id(Define::HeroAttribute::CRITDMG);

// Stores each record's Value, in the records' order, in the field its id names through
// `idToField`; ids outside it, and names without a field ("CritDMG"), store nothing.
template <class Record>
void FillFields(const std::vector<Record>& records, int32_t Record::*id, const std::map<int32_t, std::string>& idToField,
                const std::map<std::string, float*>& fields) {
  // A field that no record names keeps what it held, so a second Init does not clear values absent
  // from its records.
  for (const Record& r : records) {
    auto name = idToField.find(r.*id);
    if (name == idToField.end()) continue;
    if (auto field = fields.find(name->second); field != fields.end()) *field->second = r.Value;
  }
}

}  // namespace

StatsModule::StatsModule(engine::GameObject* goj, Effect::EffectModule* effectModule)
    : goj(goj), effectModule(effectModule) {
  if (!goj) throw engine::ArgumentNullException("goj");
  if (!effectModule) throw engine::ArgumentNullException("effectModule");
}

float StatsModule::DEF() const {
  return effectModule->GetAttributeModifyValue(def, {Id(SkillAttribute::BonusDEF), Id(SkillAttribute::ReduceDEF)});
}

float StatsModule::ATK() const {
  return effectModule->GetAttributeModifyValue(atk, {Id(SkillAttribute::BonusATK), Id(SkillAttribute::ReduceATK)});
}

float StatsModule::ATKSpeed() const {
  const float value = effectModule->GetAttributeModifyValue(
      atkSpeed, {Id(SkillAttribute::BonusATKSpeed), Id(SkillAttribute::ReduceATKSpeed)});
  return std::max(value, kMinATKSpeed);
}

// Multiplied first, so that a whole percent (70 of 100) is not cut to the one below.
int32_t StatsModule::PercentHPLost() const { return Common::TruncateToInt32(hpLost * 100.0f / hp); }

// The test comes before the addition, so hpLost never passes hp here and HP() lands exactly on 0:
// with hp 100 and 70 lost, a loss of 30 takes the first branch. A further loss at 0 HP raises
// OnAllHPRemoveEvent again, so its listeners must bear repeated calls.
void StatsModule::LostHP(float value) {
  if (hp <= hpLost + value) {
    hpLost = hp;
    OnAllHPRemoveEvent.Invoke(goj.get());
  } else {
    hpLost += value;
  }
  OnHPChangedEvent.Invoke(goj.get());
}

// Healing beyond full is dropped: with 20 lost, a heal of 50 gives -30, stored as 0. The event is
// raised even when nothing was lost.
void StatsModule::HealHP(float value) {
  const float lost = hpLost - value;
  hpLost = lost <= 0 ? 0 : lost;
  OnHPChangedEvent.Invoke(goj.get());
}

// Multiplied first, like the reading; the single-precision result can still read back one percent
// off (hp 3840 at 33 % reads 34 % after "hp - 0.33 x hp"), so the loss moves by the last bit or two
// until the percent reads back as stored: a boss keeps exactly the percent its last fight left.
void StatsModule::SetCurrentHPByPercent(int32_t currentPercentHP) {
  // For hp 200 at 75 %, the loss is 25 x 200 / 100 = 50, which reads back as 75, so the loop ends
  // without a correction.
  float lost = static_cast<float>(100 - currentPercentHP) * hp / 100.0f;
  // hp > 0 keeps the division below valid, and a percent outside 0 to 100 is stored uncorrected.
  // The step limit ends the search even if no match is found.
  for (int step = 0; step < 8 && hp > 0 && currentPercentHP >= 0 && currentPercentHP <= 100; ++step) {
    // Must stay the same arithmetic as PercentHPLost, or the loss would be tuned to a reading that
    // CurrentPercentHP does not give.
    const int32_t read = 100 - Common::TruncateToInt32(lost * 100.0f / hp);
    if (read == currentPercentHP) break;
    // A reading above the target means too little was lost, so the loss grows; otherwise it
    // shrinks toward 0.
    lost = std::nextafter(lost, read > currentPercentHP ? std::numeric_limits<float>::infinity() : 0.0f);
  }
  hpLost = lost;
}

// DEF 100 halves a hit, DEF 0 leaves it whole and DEF -100 gives 2 - 100 / 200 = 1.5 times; the
// two branches meet at 1, and a negative DEF stays below double damage. Immunity applies to what
// DEF lets through: 80 damage against DEF 100 and an immunity total of 25 gives 40, then 30.
float StatsModule::CalculateTakeDamage(float damage) const {
  const float d = DEF();
  const float m = d >= 0 ? 100.0f / (d + 100.0f) : 2.0f - 100.0f / (100.0f - d);
  const float taken = damage * m;
  const float immune = effectModule->GetTotalAttributeValue(SkillAttribute::ImmuneToDamage);
  return immune > 0 ? taken * (1.0f - immune / 100.0f) : taken;
}

DamageInfo StatsModule::CalculateDMG() { return DamageInfo(ATK(), Define::DamageType::Attack_Normal); }

// Takes the percent of the modified ATK, not the base: 150 % of an ATK of 40 is 60. It makes no
// critical roll, even for a hero.
DamageInfo StatsModule::CalculateDMGByPercentATK(float percent, std::optional<Define::DamageType> damageType) const {
  return DamageInfo(ATK() * percent / 100.0f, damageType.value_or(Define::DamageType::Attack_Normal));
}

// Uses the HP left, not the full HP: with hp 200 and 50 lost, 10 % is 15.
DamageInfo StatsModule::CalculateDMGByPercentHP(float percent, std::optional<Define::DamageType> damageType) const {
  return DamageInfo(HP() * percent / 100.0f, damageType.value_or(Define::DamageType::Attack_Normal));
}

void StatsModule::RemoveAllListeners() {
  OnAllHPRemoveEvent.RemoveAll();
  OnHPChangedEvent.RemoveAll();
}

// --- Heroes ---

const std::map<int32_t, std::string>& HeroStatsModule::mapAttributeToField() {
  // These names must match the keys of `fields` in Init. They are not the names formulas use:
  // "ATKSpeed" here is "ATK_Speed" in GetValueByHeroAttributeName.
  static const std::map<int32_t, std::string> map = {
      {1, "HP"},       {2, "ATKSpeed"},     {3, "ATK"},           {4, "DEF"},         {5, "CritRate"},
      {6, "CritDMG"},  {7, "critDmgBonus"}, {8, "BattleATKRadius"}, {9, "VSATKRadius"},
  };
  return map;
}

HeroStatsModule::HeroStatsModule(engine::GameObject* goj, Effect::EffectModule* effectModule,
                                 std::shared_ptr<engine::RandomGenerator> critRateRandom)
    : StatsModule(goj, effectModule), critRateRandom(std::move(critRateRandom)) {
  // The parameter of the same name has been moved from, so the test needs the member.
  if (!this->critRateRandom) throw engine::ArgumentNullException("critRateRandom");
}

void HeroStatsModule::Init(int32_t heroId, const std::vector<GameData::Data::HeroAttribute>& heroAttributes) {
  const std::map<std::string, float*> fields = {{"HP", &hp},
                                                {"ATKSpeed", &atkSpeed},
                                                {"ATK", &atk},
                                                {"DEF", &def},
                                                {"CritRate", &critRate},
                                                {"critDmgBonus", &critDmgBonus},
                                                {"BattleATKRadius", &battleAtkRadius},
                                                {"VSATKRadius", &vsAtkRadius}};
  // The row first: a hero without one fails before anything changes.
  std::optional<std::string> formula;
  // Takes the first matching record. Without one the formula stays empty, and the failure shows
  // only when critical damage is calculated.
  for (const auto& a : GameData::HeroManager::GetDF_HeroAttributeValue(heroId).Attributes) {
    if (a.AttributeId == kCritDMG) {
      formula = a.AttributeValueFormula;
      break;
    }
  }
  FillFields(heroAttributes, &GameData::Data::HeroAttribute::HeroAttributeId, mapAttributeToField(), fields);
  critDmgFormula = std::move(formula);
}

float HeroStatsModule::CritRate() const {
  return effectModule->GetAttributeModifyValue(
      critRate, {Id(SkillAttribute::BonusCRITRate), Id(SkillAttribute::ReduceCRITRate)});
}

float HeroStatsModule::CalculateCritDMG() const {
  std::map<std::string, double> variables;
  for (const auto& row : GameData::LocalDataManager::Instance()->HeroMng.DF_HeroAttributes()) {
    // The critical damage can't be a variable of its own formula: reading it by name would call
    // this method again without end.
    if (row.Id == kCritDMG) continue;
    std::string name = row.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    // Two names can become equal once blanks are replaced, as "ATK Speed" and "ATK_Speed" do.
    if (variables.count(name)) {
      throw engine::ArgumentException("An item with the same key has already been added. Key: " + name);
    }
    variables.emplace(name, GetValueByHeroAttributeName(name));
  }
  // Tested after the loop, so an attribute name without a rule is reported before a missing
  // formula.
  if (!critDmgFormula) throw engine::ArgumentNullException("critDmgFormula");
  return Common::NarrowToFloat(Common::Helper::EvaluationString(*critDmgFormula, variables));
}

float HeroStatsModule::GetValueByHeroAttributeName(const std::string& name) const {
  if (name == "HP") return HP();
  if (name == "ATK_Speed") return ATKSpeed();
  if (name == "ATK") return ATK();
  if (name == "DEF") return DEF();
  if (name == "CRIT_Rate") return CritRate();
  if (name == "CRIT_DMG") return CalculateCritDMG();
  if (name == "CRIT_DMG_Bonus") return critDmgBonus;
  if (name == "Battle_ATK_Radius") return battleAtkRadius;
  if (name == "Arena_ATK_Radius") return 0;
  throw engine::NotImplementedException("GetValueByHeroAttributeName " + name);
}

DamageInfo HeroStatsModule::CalculateDMG() {
  // The roll is drawn whatever the rate, so each call advances the generator by one. A rate of 30
  // wins on rolls 1 to 30; a rate below 1 never wins, and 99 or more always does.
  const int32_t r = critRateRandom->Range(1, 100);
  if (CritRate() >= static_cast<float>(r)) return DamageInfo(CalculateCritDMG(), Define::DamageType::Attaci_Critical);
  return DamageInfo(ATK(), Define::DamageType::Attack_Normal);
}

// --- Monsters ---

const std::map<int32_t, std::string>& MonsterStatsModule::mapAttributeToField() {
  // Monster ids are numbered apart from hero ids: 3 is DEF here but ATK for a hero, so the two
  // maps can't be swapped.
  static const std::map<int32_t, std::string> map = {
      {1, "HP"}, {2, "Speed"}, {3, "DEF"}, {4, "ATK"}, {5, "ATKSpeed"}, {6, "VSATKRadius"},
  };
  return map;
}

void MonsterStatsModule::Init(const std::vector<GameData::Data::MonsterAttribute>& monsterAttributes) {
  const std::map<std::string, float*> fields = {{"HP", &hp},   {"Speed", &speed},       {"DEF", &def},
                                                {"ATK", &atk}, {"ATKSpeed", &atkSpeed}, {"VSATKRadius", &vsAtkRadius}};
  FillFields(monsterAttributes, &GameData::Data::MonsterAttribute::MonsterAttributeId, mapAttributeToField(), fields);
}

// Unlike ATKSpeed, no lower bound is applied here.
float MonsterStatsModule::Speed() const {
  return effectModule->GetAttributeModifyValue(speed,
                                               {Id(SkillAttribute::BonusSpeed), Id(SkillAttribute::ReduceSpeed)});
}

}  // namespace Palvex::Battle::Modules::Stats
