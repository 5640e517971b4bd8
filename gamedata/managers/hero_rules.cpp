// HeroManager's rules: base attributes and the compound pass, skill attribute values, passive
// skill changes, final attributes and power; and the members of the hero records that recompute
// through them.
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/hero.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GameData {

using Common::Helper;
using Common::NarrowToFloat;
using Data::HeroAttribute;

// Works in two passes over the hero's row. The first evaluates each plain attribute from level and
// star; the second, CalculateHeroAttributeCompound, fills the compound ones from those results.
// Slot i of the list belongs to entry i of the row, and that order matters later, because gear and
// passive changes are added by position.
std::vector<HeroAttribute> HeroManager::GetOriginalHeroAttributes(int32_t heroId, int32_t level, int32_t star) const {
  const auto& row = GetDF_HeroAttributeValue(heroId);
  std::vector<HeroAttribute> list(row.Attributes.size());
  const double lv = level;
  const double st = star;
  for (std::size_t i = 0; i < row.Attributes.size(); ++i) {
    const auto& a = row.Attributes[i];
    // A compound formula reads other attributes, so its slot stays at its default until the plain
    // values of the whole row are in place.
    if (GetDF_HeroAttribute(a.AttributeId).IsCompound) continue;
    const double v = Helper::EvaluationString(a.AttributeValueFormula, {{"level", lv}, {"star", st}});
    list[i] = {a.AttributeId, NarrowToFloat(v)};
  }
  CalculateHeroAttributeCompound(row, list);
  return list;
}

// Rewrites the compound entries in place, in row order. A compound formula therefore sees the
// finished value of a compound earlier in the row, but only the current content of one that comes
// later, so reordering a row can change results.
void HeroManager::CalculateHeroAttributeCompound(const Data::DF_HeroAttributeValue& df_HeroAttributeValues,
                                                 std::vector<HeroAttribute>& heroAttributes) const {
  std::vector<std::pair<std::string_view, double>> variables;
  for (std::size_t i = 0; i < df_HeroAttributeValues.Attributes.size(); ++i) {
    const auto& a = df_HeroAttributeValues.Attributes[i];
    if (!GetDF_HeroAttribute(a.AttributeId).IsCompound) continue;
    // Raised only once a compound attribute is reached; a row without any gets through even when
    // the table repeats a name.
    if (repeatedHeroAttributeName_) ThrowDuplicateKey(*repeatedHeroAttributeName_);
    if (i >= heroAttributes.size()) throw engine::IndexOutOfRangeException();
    // Every attribute of the table, as the list holds it at this moment.
    variables.clear();
    // Rebuilt for each compound entry, because the previous round may have changed the list. An
    // attribute the hero does not have still gets a variable, with value 0, so a formula can name
    // it.
    for (std::size_t j = 0; j < heroAttributes_.size(); ++j) {
      double value = 0;
      for (const auto& h : heroAttributes) {
        if (h.HeroAttributeId == heroAttributes_[j].Id) {
          value = h.Value;
          break;
        }
      }
      variables.emplace_back(heroAttributeNames_[j], value);
    }
    heroAttributes[i] = {a.AttributeId, NarrowToFloat(Helper::EvaluationString(a.AttributeValueFormula, variables))};
  }
}

// Gives one value per entry of the skill's row, in row order, with the formula evaluated over
// "level" alone. Whether the value is a percentage comes from the skill attribute's own row, not
// from this one.
std::vector<Data::SkillAttributeValue> HeroManager::GetSkillAttributeValues(int32_t skillId, int32_t level) const {
  const auto& row = GetDF_SkillAttributeValues(skillId);
  std::vector<Data::SkillAttributeValue> out;
  out.reserve(row.size());
  for (const auto& v : row) {
    const float value = NarrowToFloat(Helper::EvaluationString(v.ValueByLevelFormula, {{"level", double(level)}}));
    out.push_back({v.SkillAttributeId, value, GetDF_SkillAttribute(v.SkillAttributeId).IsPercent, v.Format});
  }
  return out;
}

namespace {

using Attr = Define::SkillAttribute;

// The passive skills that change hero attributes, each with the skill attributes it applies, in
// order; other skills change nothing.
struct PassiveChange {
  int32_t skillId;
  std::initializer_list<Attr> attributes;
};
// An initializer_list does not own its elements. They last here because the table has static
// storage and is brace-initialized directly; a PassiveChange that took its list from a temporary
// would be left pointing at dead elements.
const std::array<PassiveChange, 17> kPassiveChanges = {{
    {3, {Attr::BonusATK}},                          // SpiritOfLava
    {6, {Attr::BonusDEF}},                          // SpiritOfFrost
    {12, {Attr::BonusATK}},                         // WildfireHeart
    {15, {Attr::BonusATKSpeed}},                    // GreenForestGunner
    {18, {Attr::BonusATKSpeed, Attr::ReduceDEF}},   // LightningStrike
    {21, {Attr::BonusHP}},                          // NatureFanatic
    {27, {Attr::BonusATK}},                         // KnightFaith
    {33, {Attr::BonusATKSpeed}},                    // SnowWind
    {39, {Attr::BonusATK, Attr::BonusATKSpeed}},    // BraveDwarf
    {42, {Attr::BonusHP, Attr::BonusDEF}},          // LifePower
    {45, {Attr::BonusHP, Attr::BonusDEF}},          // ArmorForging
    {48, {Attr::BonusATK, Attr::BonusHP}},          // MagicalNature
    {54, {Attr::BonusDEF}},                         // ThickSkinFattyMeat
    {63, {Attr::BonusATK, Attr::BonusHP}},          // PioneerAngel
    {66, {Attr::BonusATK}},                         // KnightMark
    {72, {Attr::BonusATK, Attr::BonusHP}},          // GaintSword
    {75, {Attr::BonusATK}},                         // PracticeInTheHell
}};

// Position of the hero attribute in the list; IndexOutOfRangeException when it is not there.
std::size_t PositionOf(const std::vector<HeroAttribute>& list, int32_t heroAttributeId) {
  // A linear scan that stops at the first match, so if an id were repeated the earlier position
  // would count.
  for (std::size_t p = 0; p < list.size(); ++p) {
    if (list[p].HeroAttributeId == heroAttributeId) return p;
  }
  throw engine::IndexOutOfRangeException();
}

// Keeps the ids and order of the base list, so a position found in one is valid in the other.
std::vector<HeroAttribute> ZeroChanges(const std::vector<HeroAttribute>& base) {
  std::vector<HeroAttribute> change;
  change.reserve(base.size());
  for (const auto& a : base) change.push_back({a.HeroAttributeId, 0});
  return change;
}

}  // namespace

// Computes what the passives add, without adding it: the result runs parallel to the base list and
// stays 0 where no skill applies. Changes are assigned, not summed, so when two skills touch one
// hero attribute the later in `unlockedSkills` stands. With a base of 150, a percent value of 20
// gives 30, while a flat value of 20 gives 20.
HeroManager::Attributes HeroManager::GetHeroAttributesChangesFromPassiveSkill(
    const Attributes& originalHeroAttributes, const std::vector<UnlockedSkillPtr>& unlockedSkills) const {
  auto change = ZeroChanges(originalHeroAttributes);
  for (const auto& skill : unlockedSkills) {
    for (const auto& passive : kPassiveChanges) {
      if (passive.skillId != skill->SkillId()) continue;
      for (Attr attribute : passive.attributes) {
        const int32_t a = Define::Id(attribute);
        const int32_t heroAttributeId = skillAttributeHeroAttributeChanges_.at(a).HeroAttributeId;
        // Searched in the base list but used on `change`, which ZeroChanges built in the same
        // order. A hero without the attribute makes the whole calculation fail rather than skip
        // the skill.
        const std::size_t p = PositionOf(originalHeroAttributes, heroAttributeId);
        const float value = skill->GetAttributeValue(a).Value;
        // A percent of the base, or the value itself (flat); either way the change is set.
        change[p].Value = GetDF_SkillAttribute(a).IsPercent ? value * originalHeroAttributes[p].Value / 100.0f : value;
      }
    }
  }
  return change;
}

// Percentages are taken from the hero's stored attributes, so worn gear does not enlarge a passive
// bonus.
HeroManager::Attributes HeroManager::GetHeroAttributesChangesFromPassiveSkill(int32_t unlockedHeroId) const {
  return GetHeroAttributesChangesFromPassiveSkill(GetUnlockedHero(unlockedHeroId)->HeroAttributes(),
                                                  GetUnlockedSkillByUnlockedHeroId(unlockedHeroId));
}

// Adds the three lists position by position and keeps the ids of the first, so all must follow the
// hero's row order; the ids are not compared. Base 100, gear 20 and passive 10 give 130. A null
// `passiveSkillAttribute` leaves the passives out of the sum.
HeroManager::Attributes HeroManager::GetCompoundHeroAttributes(int32_t heroId, const Attributes& originalHeroAttributes,
                                                               const Attributes& gearAdditionalAttribute,
                                                               const Attributes* passiveSkillAttribute) const {
  // Longer change lists are accepted and their tail ignored. Shorter ones are refused here,
  // because the loop below indexes without checking.
  const std::size_t n = originalHeroAttributes.size();
  if (gearAdditionalAttribute.size() < n || (passiveSkillAttribute && passiveSkillAttribute->size() < n)) {
    throw engine::IndexOutOfRangeException();
  }
  Attributes list;
  list.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    float value = originalHeroAttributes[i].Value + gearAdditionalAttribute[i].Value;
    if (passiveSkillAttribute) value += (*passiveSkillAttribute)[i].Value;
    list.push_back({originalHeroAttributes[i].HeroAttributeId, value});
  }
  // Must follow the sums, so that compound formulas read totals including gear and passives.
  // Whatever was added at a compound position is replaced by the formula's result.
  CalculateHeroAttributeCompound(GetDF_HeroAttributeValue(heroId), list);
  return list;
}

// The changes from gear and from passives are worked out separately and meet only in
// GetCompoundHeroAttributes, which also redoes the compound attributes.
HeroManager::Attributes HeroManager::GetFinalHeroAttributes(int32_t unlockedHeroId) const {
  const auto hero = GetUnlockedHero(unlockedHeroId);
  const Attributes base = hero->HeroAttributes();
  const auto gear = Root::ResourceMng().GetHeroAttributeChangesFromGear(unlockedHeroId);
  const auto passive = GetHeroAttributesChangesFromPassiveSkill(unlockedHeroId);
  return GetCompoundHeroAttributes(hero->HeroId(), base, gear, &passive);
}

// The same calculation for attributes, gear and skills handed in by the caller, so a combination
// can be evaluated without being the hero's current one. Both kinds of change start from the same
// original list, so neither builds on the other.
HeroManager::Attributes HeroManager::GetFinalHeroAttributes(int32_t heroId, const Attributes& originalHeroAtrtibutes,
                                                            const std::vector<OwnedGearPtr>& gears,
                                                            const std::vector<UnlockedSkillPtr>& unlockedSkills) const {
  const auto gear = Root::ResourceMng().GetHeroAttributeChangesFromGear(originalHeroAtrtibutes, gears);
  const auto passive = GetHeroAttributesChangesFromPassiveSkill(originalHeroAtrtibutes, unlockedSkills);
  return GetCompoundHeroAttributes(heroId, originalHeroAtrtibutes, gear, &passive);
}

// Builds the attributes from level, star and gear, then feeds them by name to a configured
// formula. Passives are left out of the attributes by the null argument; skills count through the
// sum of their levels instead.
int32_t HeroManager::CalculatePowerOfHero(int32_t heroId, int32_t level, int32_t star,
                                          const std::vector<OwnedGearPtr>& ownedGears,
                                          const std::vector<UnlockedSkillPtr>& unlockedSkill) const {
  const auto base = GetOriginalHeroAttributes(heroId, level, star);
  const auto gear = Root::ResourceMng().GetHeroAttributeChangesFromGear(base, ownedGears);
  const auto attributes = GetCompoundHeroAttributes(heroId, base, gear, nullptr);
  std::vector<std::pair<std::string_view, double>> variables;
  variables.reserve(attributes.size() + 1);
  // The formula finds its variables by name, so a second one of the same name is refused.
  // "Skill_Level" goes through the same check and would clash with an attribute of that name.
  auto add = [&](std::string_view name, double value) {
    for (const auto& v : variables) {
      if (v.first == name) ThrowDuplicateKey(name);
    }
    variables.emplace_back(name, value);
  };
  for (const auto& a : attributes) {
    (void)GetDF_HeroAttribute(a.HeroAttributeId);
    // Names are stored by position while attributes carry ids, so this relies on ids running from
    // 1 in table order: id 3 reads position 2.
    add(heroAttributeNames_[static_cast<std::size_t>(a.HeroAttributeId - 1)], a.Value);
  }
  // Summed in 64 bits so that adding many levels cannot overflow.
  int64_t skillLevels = 0;
  for (const auto& skill : unlockedSkill) skillLevels += skill->Level();
  add("Skill_Level", static_cast<double>(skillLevels));
  const std::string formula = Root::SystemConfigMng().GetSystemConfigValueByKey<std::string>("HeroPowerFormula");
  // The fraction is cut, not rounded: a result of 1234.75 becomes 1234.
  return Common::TruncateToInt32ThroughFloat(Helper::EvaluationString(formula, variables));
}

// Gathers the hero's current level, star, worn gear and skills and returns the power without
// storing it, so callers must ask again after any of these change.
int32_t HeroManager::CalculatePowerUnlockedHero(int32_t unlockedHeroId) const {
  const auto hero = GetUnlockedHero(unlockedHeroId);
  return CalculatePowerOfHero(hero->HeroId(), hero->Level(), hero->Star(),
                              Root::ResourceMng().GetOwnedGearWornByUnlockedHeroId(unlockedHeroId),
                              GetUnlockedSkillByUnlockedHeroId(unlockedHeroId));
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

// Delegates with attributes computed by the hero manager, so the hero tables must be loaded before
// a hero is built this way.
UnlockedHero::UnlockedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star)
    : UnlockedHero(unlockedHeroId, heroId, level, star,
                   Root::HeroMng().GetOriginalHeroAttributes(heroId, level, star)) {}

// The attributes are computed before either member is written. If a lookup or formula throws, the
// old level and its matching attributes both remain.
void UnlockedHero::SetLevel(int32_t level) {
  auto attributes = Root::HeroMng().GetOriginalHeroAttributes(heroId_, level, star_);
  level_ = level;
  heroAttributes_ = std::move(attributes);
}

// Follows the same order as SetLevel, with the held level and the new star.
void UnlockedHero::SetStar(int32_t star) {
  auto attributes = Root::HeroMng().GetOriginalHeroAttributes(heroId_, level_, star);
  star_ = star;
  heroAttributes_ = std::move(attributes);
}

// The values are computed from the parameters, not from the members, so the initialization does
// not depend on the order in which the members are declared.
UnlockedSkill::UnlockedSkill(int32_t unlockedSkillId, int32_t skillId, int32_t level)
    : unlockedSkillId_(unlockedSkillId),
      skillId_(skillId),
      level_(level),
      skillAttributeValues_(Root::HeroMng().GetSkillAttributeValues(skillId, level)) {}

// Evaluates first and stores afterwards, so a failing formula cannot leave the new level beside
// the old values.
void UnlockedSkill::SetLevel(int32_t level) {
  auto values = Root::HeroMng().GetSkillAttributeValues(skillId_, level);
  level_ = level;
  skillAttributeValues_ = std::move(values);
}

}  // namespace Palvex::GameData::Data
