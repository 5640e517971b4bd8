// HeroManager: the fifteen hero and skill tables, and the rules that compute a hero's attributes
// and a skill's values from them. Every table but DF_HeroAttributes is shared by the whole
// process (class-wide); DF_HeroAttributes belongs to the manager instance.
//
// Attribute lists (base, gear changes, passive changes, final) are aligned by position: entry i
// is the i-th attribute of the hero's attribute-value row. Formulas are evaluated by
// Helper::EvaluationString (compiled once per text); every attribute value is a 32-bit float:
// variables are widened to double, results narrowed to float. Nothing here rounds; screens round
// for display. A formula knows a hero attribute by its row's Name with every blank as "_".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/hero.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/table_containers.h"

namespace Palvex::GameData {

class HeroManager : public BaseDataManager {
 public:
  static constexpr std::string_view heroesJson = Tables::Table<Data::DF_Hero>::Address;
  static constexpr std::string_view heroLevelUpResourcesJson = Tables::Table<Data::DF_HeroLevelUpResource>::Address;
  static constexpr std::string_view heroStarUpResourcesJson = Tables::Table<Data::DF_HeroStarUpResource>::Address;
  static constexpr std::string_view heroStarUpPlayerLevelJson = Tables::Table<Data::DF_HeroStarUpPlayerLevel>::Address;
  static constexpr std::string_view heroAttributesJson = Tables::Table<Data::DF_HeroAttribute>::Address;
  static constexpr std::string_view heroAttributeValuesJson = Tables::Table<Data::DF_HeroAttributeValue>::Address;
  static constexpr std::string_view heroCategoriesJson = Tables::Table<Data::DF_HeroCategory>::Address;
  static constexpr std::string_view heroQualitiesJson = Tables::Table<Data::DF_HeroQuality>::Address;
  static constexpr std::string_view heroUnlockResourceJson = Tables::Table<Data::DF_HeroUnlockResource>::Address;
  static constexpr std::string_view skillsJson = Tables::Table<Data::DF_Skill>::Address;
  static constexpr std::string_view skillEffectsJson = Tables::Table<Data::DF_SkillEffect>::Address;
  static constexpr std::string_view skillAttributesJson = Tables::Table<Data::DF_SkillAttribute>::Address;
  static constexpr std::string_view skillAttributeValuesJson = Tables::Table<Data::DF_SkillAttributeValue>::Address;
  static constexpr std::string_view skillAttributeHeroAttributeChangesJson =
      Tables::Table<Data::DF_SkillAttributeHeroAttributeChange>::Address;
  static constexpr std::string_view skillLevelUpResourceJson = Tables::Table<Data::DF_SkillLevelUpResource>::Address;

  using SkillAttributeValues = std::vector<Data::DF_SkillAttributeValue::AttributeValue>;

  explicit HeroManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  engine::Task<void> LoadDatabaseData() override;

  // Maps enumerate in file order; arrays are in file order.
  static const ReadOnlyDictionary<int32_t, Data::DF_Hero>& DF_Heroes() { return heroes_; }
  static const std::vector<Data::DF_HeroLevelUpResource>& DF_HeroLevelUpResources() { return heroLevelUpResources_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource>& DF_HeroStarUpResources() {
    return heroStarUpResources_;
  }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel>& DF_HeroStarUpPlayerLevels() {
    return heroStarUpPlayerLevels_;
  }
  // Attribute id n is row n - 1.
  const std::vector<Data::DF_HeroAttribute>& DF_HeroAttributes() const { return heroAttributes_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue>& DF_HeroAttributeValues() {
    return heroAttributeValues_;
  }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroCategory>& DF_HeroCategories() { return heroCategories_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroQuality>& DF_HeroQualities() { return heroQualities_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource>& DF_HeroUnlockResources() {
    return heroUnlockResources_;
  }
  static const ReadOnlyDictionary<int32_t, Data::DF_Skill>& DF_Skills() { return skills_; }
  // Hero id to that hero's skills, in file order.
  static const ReadOnlyDictionary<int32_t, std::vector<Data::DF_Skill>>& DF_HeroSkills() { return heroSkills_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_SkillEffect>& DF_SkillEffects() { return skillEffects_; }
  static const ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute>& DF_SkillAttributes() { return skillAttributes_; }
  // Skill id to the row's AttributeValues.
  static const ReadOnlyDictionary<int32_t, SkillAttributeValues>& DF_SkillAttributeValues() {
    return skillAttributeValues_;
  }
  static const ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange>&
  DF_SkillAttributeHeroAttributeChanges() {
    return skillAttributeHeroAttributeChanges_;
  }
  static const std::vector<Data::DF_SkillLevelUpResource>& DF_SkillLevelUpResources() { return skillLevelUpResources_; }

  // --- Table lookups: a missing key raises KeyNotFoundException ---

  // Row attrId - 1 of DF_HeroAttributes; IndexOutOfRangeException outside 1 to the row count.
  const Data::DF_HeroAttribute& GetDF_HeroAttribute(int32_t attrId) const;
  static const Data::DF_HeroAttributeValue& GetDF_HeroAttributeValue(int32_t heroId) {
    return heroAttributeValues_.at(heroId);
  }
  static const Data::DF_SkillAttribute& GetDF_SkillAttribute(int32_t id) { return skillAttributes_.at(id); }
  // The skill's attribute formulas.
  static const SkillAttributeValues& GetDF_SkillAttributeValues(int32_t skillId) {
    return skillAttributeValues_.at(skillId);
  }

  // --- Attributes ---

  // Base attributes at a level and star: the plain attributes of the hero's row from their
  // formulas over "level" and "star", then the compound pass.
  std::vector<Data::HeroAttribute> GetOriginalHeroAttributes(int32_t heroId, int32_t level, int32_t star) const;
  // The compound pass, in place: each compound attribute of the row, in row order, from its
  // formula over every attribute of the table by name (the list's first value of that id, or 0).
  void CalculateHeroAttributeCompound(const Data::DF_HeroAttributeValue& df_HeroAttributeValues,
                                      std::vector<Data::HeroAttribute>& heroAttributes) const;
  // The skill's attribute values at `level`, in the order of its attribute-value row.
  std::vector<Data::SkillAttributeValue> GetSkillAttributeValues(int32_t skillId, int32_t level) const;

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Hero> t) { heroes_ = std::move(t); }
  void Store(std::vector<Data::DF_HeroLevelUpResource> t) { heroLevelUpResources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> t) { heroStarUpResources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> t) { heroStarUpPlayerLevels_ = std::move(t); }
  void Store(std::vector<Data::DF_HeroAttribute> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> t) { heroAttributeValues_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> t) { heroCategories_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> t) { heroQualities_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> t) { heroUnlockResources_ = std::move(t); }
  void Store(Tables::IndexedTable<Data::DF_Skill, std::vector<Data::DF_Skill>> t) {
    skills_ = std::move(t.Rows);
    heroSkills_ = std::move(t.BySecondKey);
  }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> t) { skillEffects_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> t) { skillAttributes_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeValue> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange> t) {
    skillAttributeHeroAttributeChanges_ = std::move(t);
  }
  void Store(std::vector<Data::DF_SkillLevelUpResource> t) { skillLevelUpResources_ = std::move(t); }

  static inline ReadOnlyDictionary<int32_t, Data::DF_Hero> heroes_;
  static inline std::vector<Data::DF_HeroLevelUpResource> heroLevelUpResources_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> heroStarUpResources_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> heroStarUpPlayerLevels_;
  std::vector<Data::DF_HeroAttribute> heroAttributes_;
  // The formula variable of each row of heroAttributes_ (Name, blanks as "_"), and the first name
  // two rows share, if any: the variable map of the rules cannot be built then.
  std::vector<std::string> heroAttributeNames_;
  std::optional<std::string> repeatedHeroAttributeName_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> heroAttributeValues_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> heroCategories_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> heroQualities_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> heroUnlockResources_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_Skill> skills_;
  static inline ReadOnlyDictionary<int32_t, std::vector<Data::DF_Skill>> heroSkills_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> skillEffects_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> skillAttributes_;
  static inline ReadOnlyDictionary<int32_t, SkillAttributeValues> skillAttributeValues_;
  static inline ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange>
      skillAttributeHeroAttributeChanges_;
  static inline std::vector<Data::DF_SkillLevelUpResource> skillLevelUpResources_;
};

}  // namespace Palvex::GameData
