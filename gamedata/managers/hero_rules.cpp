// HeroManager's rules: base attributes and the compound pass, skill attribute values; and the
// members of the hero records that recompute through them.
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/hero.h"
#include "gamedata/managers/hero_manager.h"

namespace Palvex::GameData {

using Common::Helper;
using Common::NarrowToFloat;
using Data::HeroAttribute;

std::vector<HeroAttribute> HeroManager::GetOriginalHeroAttributes(int32_t heroId, int32_t level, int32_t star) const {
  const auto& row = GetDF_HeroAttributeValue(heroId);
  std::vector<HeroAttribute> list(row.Attributes.size());
  const double lv = level;
  const double st = star;
  for (std::size_t i = 0; i < row.Attributes.size(); ++i) {
    const auto& a = row.Attributes[i];
    if (GetDF_HeroAttribute(a.AttributeId).IsCompound) continue;
    const double v = Helper::EvaluationString(a.AttributeValueFormula, {{"level", lv}, {"star", st}});
    list[i] = {a.AttributeId, NarrowToFloat(v)};
  }
  CalculateHeroAttributeCompound(row, list);
  return list;
}

void HeroManager::CalculateHeroAttributeCompound(const Data::DF_HeroAttributeValue& df_HeroAttributeValues,
                                                 std::vector<HeroAttribute>& heroAttributes) const {
  std::vector<std::pair<std::string_view, double>> variables;
  for (std::size_t i = 0; i < df_HeroAttributeValues.Attributes.size(); ++i) {
    const auto& a = df_HeroAttributeValues.Attributes[i];
    if (!GetDF_HeroAttribute(a.AttributeId).IsCompound) continue;
    if (repeatedHeroAttributeName_) ThrowDuplicateKey(*repeatedHeroAttributeName_);
    if (i >= heroAttributes.size()) throw engine::IndexOutOfRangeException();
    // Every attribute of the table, as the list holds it at this moment.
    variables.clear();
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

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

UnlockedHero::UnlockedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star)
    : UnlockedHero(unlockedHeroId, heroId, level, star, Root::HeroMng().GetOriginalHeroAttributes(heroId, level, star)) {}

void UnlockedHero::SetLevel(int32_t level) {
  auto attributes = Root::HeroMng().GetOriginalHeroAttributes(heroId_, level, star_);
  level_ = level;
  heroAttributes_ = std::move(attributes);
}

void UnlockedHero::SetStar(int32_t star) {
  auto attributes = Root::HeroMng().GetOriginalHeroAttributes(heroId_, level_, star);
  star_ = star;
  heroAttributes_ = std::move(attributes);
}

UnlockedSkill::UnlockedSkill(int32_t unlockedSkillId, int32_t skillId, int32_t level)
    : unlockedSkillId_(unlockedSkillId),
      skillId_(skillId),
      level_(level),
      skillAttributeValues_(Root::HeroMng().GetSkillAttributeValues(skillId, level)) {}

void UnlockedSkill::SetLevel(int32_t level) {
  auto values = Root::HeroMng().GetSkillAttributeValues(skillId_, level);
  level_ = level;
  skillAttributeValues_ = std::move(values);
}

}  // namespace Palvex::GameData::Data
