// The player's heroes and skills: UnlockedHero (level, star and the base attributes at them) and
// UnlockedSkill (level and the skill's attribute values at it), with the value records they hold.
//
// Both are shared objects: HeroManager holds them (std::shared_ptr) and screens keep references,
// so a change made through one holder is seen by all. Their fields are read by everybody and
// written only by their own operations.
//
// The derived lists are always those of the current level and star: the constructors compute
// them and each setter recomputes them at once, through the rules of the one HeroManager
// (LocalDataManager::Instance()->HeroMng: GetOriginalHeroAttributes, GetSkillAttributeValues).
// A setter computes the new list first and then assigns the level (or star) and the list
// together, so a recomputation that raises (a missing table row) leaves the record as it was.
// Those members are defined with the rules they use, in managers/hero_rules.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Palvex::GameData::Data {

// One hero attribute (`HeroAttributeId` a Palvex::Define::HeroAttribute value) and its value.
struct HeroAttribute {
  int32_t HeroAttributeId = 0;
  float Value = 0;
  bool operator==(const HeroAttribute&) const = default;
};

// One attribute value of a skill at a level. `Format` is the placeholder standing for the value
// in the skill's localised description (empty when the value is not shown); the battles also
// find values by it.
struct SkillAttributeValue {
  int32_t SkillAttributeId = 0;
  float Value = 0;
  bool IsPercentBased = false;
  std::string Format;
  bool operator==(const SkillAttributeValue&) const = default;
};

class UnlockedHero {
 public:
  // Stores the values and the given base attributes (the server-record conversion passes those
  // it computed with HeroManager::GetOriginalHeroAttributes).
  UnlockedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star,
               std::vector<HeroAttribute> heroAttributes);
  // The same, computing the base attributes at `level` and `star` itself.
  UnlockedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star);

  // The server's id of this owned hero.
  int32_t UnlockedHeroId() const { return unlockedHeroId_; }
  // Hero table id.
  int32_t HeroId() const { return heroId_; }
  int32_t Level() const { return level_; }
  int32_t Star() const { return star_; }
  // Base attributes at Level and Star, one per entry of the hero's attribute-value row, in its order.
  const std::vector<HeroAttribute>& HeroAttributes() const { return heroAttributes_; }

  // The local level-up.
  void SetLevel(int32_t level);
  // After the server confirms a star-up.
  void SetStar(int32_t star);

 private:
  int32_t unlockedHeroId_;
  int32_t heroId_;
  int32_t level_;
  int32_t star_;
  std::vector<HeroAttribute> heroAttributes_;
};

class UnlockedSkill {
 public:
  // Stores the values and the skill's attribute values at `level`.
  UnlockedSkill(int32_t unlockedSkillId, int32_t skillId, int32_t level);

  // The server's id of this unlocked skill.
  int32_t UnlockedSkillId() const { return unlockedSkillId_; }
  // Skill table id.
  int32_t SkillId() const { return skillId_; }
  int32_t Level() const { return level_; }
  // In the order of the skill's attribute-value row.
  const std::vector<SkillAttributeValue>& SkillAttributeValues() const { return skillAttributeValues_; }

  // After the server confirms a skill upgrade.
  void SetLevel(int32_t level);

  // The first value of the skill attribute; IndexOutOfRangeException
  // "unlockedSkill {0} skill {1} doesn't have attribute {2}" when there is none.
  const SkillAttributeValue& GetAttributeValue(int32_t attributeId) const;
  // The first value whose Format is exactly `format`; IndexOutOfRangeException
  // "unlockedSkill {0} skill {1} doesn't have attribute with format {2}" when there is none.
  const SkillAttributeValue& GetAttributeValue(std::string_view format) const;
  // Every value whose Format is one of `formats`, in the record's order; empty when none.
  std::vector<SkillAttributeValue> GetAttributeValues(const std::vector<std::string>& formats) const;

 private:
  int32_t unlockedSkillId_;
  int32_t skillId_;
  int32_t level_;
  std::vector<SkillAttributeValue> skillAttributeValues_;
};

}  // namespace Palvex::GameData::Data
