// HeroManager: the fifteen hero and skill tables. Every table but DF_HeroAttributes is shared by
// the whole process (class-wide); DF_HeroAttributes belongs to the manager instance.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/core/dictionary.h"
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

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Hero> t) { heroes_ = std::move(t); }
  void Store(std::vector<Data::DF_HeroLevelUpResource> t) { heroLevelUpResources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> t) { heroStarUpResources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> t) { heroStarUpPlayerLevels_ = std::move(t); }
  void Store(std::vector<Data::DF_HeroAttribute> t) { heroAttributes_ = std::move(t); }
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
