// The members of the hero records that need no manager (the recomputing ones are in
// managers/hero_rules.cpp).
#include "gamedata/data/hero.h"

#include <algorithm>
#include <utility>

#include "engine/base/exceptions.h"

namespace Palvex::GameData::Data {

// Stores the attributes as handed in; nothing is computed or checked here.
UnlockedHero::UnlockedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star,
                           std::vector<HeroAttribute> heroAttributes)
    : unlockedHeroId_(unlockedHeroId),
      heroId_(heroId),
      level_(level),
      star_(star),
      heroAttributes_(std::move(heroAttributes)) {}

// Returns the first match as a reference into this skill's own list, so it must not outlive the
// skill or a change of that list.
const SkillAttributeValue& UnlockedSkill::GetAttributeValue(int32_t attributeId) const {
  for (const auto& v : skillAttributeValues_) {
    if (v.SkillAttributeId == attributeId) return v;
  }
  throw engine::IndexOutOfRangeException("unlockedSkill " + std::to_string(unlockedSkillId_) + " skill " +
                                         std::to_string(skillId_) + " doesn't have attribute " +
                                         std::to_string(attributeId));
}

// The format must match exactly, case included; if several values share it, the first one wins.
const SkillAttributeValue& UnlockedSkill::GetAttributeValue(std::string_view format) const {
  for (const auto& v : skillAttributeValues_) {
    if (v.Format == format) return v;
  }
  throw engine::IndexOutOfRangeException("unlockedSkill " + std::to_string(unlockedSkillId_) + " skill " +
                                         std::to_string(skillId_) + " doesn't have attribute with format " +
                                         std::string(format));
}

// Unlike the single lookups, a format without a value raises nothing and may leave the result
// empty. The result holds copies in the skill's order, not that of `formats`, and repeats in
// `formats` add nothing: held formats a, b, a with a request for {b, a} give all three values as
// a, b, a.
std::vector<SkillAttributeValue> UnlockedSkill::GetAttributeValues(const std::vector<std::string>& formats) const {
  std::vector<SkillAttributeValue> out;
  for (const auto& v : skillAttributeValues_) {
    if (std::find(formats.begin(), formats.end(), v.Format) != formats.end()) out.push_back(v);
  }
  return out;
}

}  // namespace Palvex::GameData::Data
