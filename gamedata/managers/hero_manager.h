// HeroManager: the fifteen hero and skill tables, the player's unlocked heroes and skills with
// their id maps and one critical-hit generator per unlocked hero, and the rules that compute a
// hero's attributes and a skill's values from the tables. Every table but DF_HeroAttributes is
// shared by the whole process (class-wide); DF_HeroAttributes belongs to the manager instance.
// It raises no events: whoever changes hero state through it tells the observers.
//
// Unlocked state: every unlocked hero is in the hero map, the hero-id map (one unlocked hero per
// hero id) and the generator map; every unlocked skill in the skill map and the skill-id map (one
// per skill id). The setters build the new maps first and swap them in at the end, and an add
// checks every key before it stores anything, so one that raises (a repeated key) leaves the
// state as it was.
//
// Orders (stable sorts by text key, sort_keys.h):
//   hero rows      "A" unlocked, "B" unlock costs held, "C" otherwise; 10 - Quality; Name
//   unlocked ids   999 - Level (at least two digits); 99 - Star; 10 - Quality; Name
//
// Attribute lists (base, gear changes, passive changes, final) are aligned by position: entry i
// is the i-th attribute of the hero's attribute-value row. Formulas are evaluated by
// Helper::EvaluationString (compiled once per text); every attribute value is a 32-bit float:
// variables are widened to double, results narrowed to float. Nothing here rounds; screens round
// for display. A formula knows a hero attribute by its row's Name with every blank as "_".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/random.h"
#include "foundation/common/resource.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/table_containers.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/hero_tables.h.
namespace Palvex::GameData::Data {
struct DF_Hero;
struct DF_HeroAttribute;
struct DF_HeroAttributeValue;
struct DF_HeroCategory;
struct DF_HeroLevelUpResource;
struct DF_HeroQuality;
struct DF_HeroStarUpPlayerLevel;
struct DF_HeroStarUpResource;
struct DF_HeroUnlockResource;
struct DF_Skill;
struct DF_SkillAttribute;
struct DF_SkillAttributeHeroAttributeChange;
struct DF_SkillAttributeValue;
struct DF_SkillEffect;
struct DF_SkillLevelUpResource;
struct LevelResourceFormula;
struct SkillAttributeValueFormula;
struct StarResourceFormula;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class HeroManager : public BaseDataManager {
 public:
  static const std::string_view heroesJson;
  static const std::string_view heroLevelUpResourcesJson;
  static const std::string_view heroStarUpResourcesJson;
  static const std::string_view heroStarUpPlayerLevelJson;
  static const std::string_view heroAttributesJson;
  static const std::string_view heroAttributeValuesJson;
  static const std::string_view heroCategoriesJson;
  static const std::string_view heroQualitiesJson;
  static const std::string_view heroUnlockResourceJson;
  static const std::string_view skillsJson;
  static const std::string_view skillEffectsJson;
  static const std::string_view skillAttributesJson;
  static const std::string_view skillAttributeValuesJson;
  static const std::string_view skillAttributeHeroAttributeChangesJson;
  static const std::string_view skillLevelUpResourceJson;

  using SkillAttributeValues = std::vector<Data::SkillAttributeValueFormula>;

  explicit HeroManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~HeroManager() override;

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

  static const Data::DF_Hero& GetDF_Hero(int32_t heroId);
  static const Data::DF_HeroCategory& GetDF_HeroCategory(int32_t id);
  static const Data::DF_HeroQuality& GetDF_HeroQuality(int32_t id);
  static const Data::DF_Skill& GetDF_Skill(int32_t id);
  static const Data::DF_SkillEffect& GetDF_SkillEffect(int32_t id);
  static const Data::DF_SkillAttribute& GetDF_SkillAttribute(int32_t id);
  // The hero's skill rows, in file order.
  static const std::vector<Data::DF_Skill>& GetDF_Skills(int32_t heroId);
  // The skill's attribute formulas.
  static const SkillAttributeValues& GetDF_SkillAttributeValues(int32_t skillId);
  static const Data::DF_HeroAttributeValue& GetDF_HeroAttributeValue(int32_t heroId);
  static const Data::DF_HeroUnlockResource& GetDF_HeroUnlockResource(int32_t heroId);
  // Row attrId - 1 of DF_HeroAttributes, whatever its Id; IndexOutOfRangeException outside 1 to
  // the row count.
  const Data::DF_HeroAttribute& GetDF_HeroAttribute(int32_t attrId) const;
  // The hero rows of a category, in file order.
  static std::vector<Data::DF_Hero> GetDF_HerosByCategory(int32_t category);
  // Every hero row: unlocked heroes first, then those whose unlock costs are held, then the rest;
  // within each higher quality first, then by name. A locked hero's quality row is looked up.
  std::vector<Data::DF_Hero> GetDF_HeroesByDefaultSort() const;
  // Whether the player holds the hero's unlock costs: its hero shards (by their sub-kind) and
  // Gold; other kinds are not compared (the resource rule of the hero-unlock notice).
  static bool HoldsHeroUnlockResources(int32_t heroId);

  // --- Unlocked heroes ---

  using UnlockedHeroPtr = std::shared_ptr<Data::UnlockedHero>;
  using UnlockedSkillPtr = std::shared_ptr<Data::UnlockedSkill>;

  // KeyNotFoundException when absent.
  UnlockedHeroPtr GetUnlockedHero(int32_t unlockedHeroId) const { return unlockedHeroes_.at(unlockedHeroId); }
  // Through the hero-id map; KeyNotFoundException when the hero is not unlocked.
  UnlockedHeroPtr GetUnlockedHeroByHeroId(int32_t heroId) const;
  // False (and `unlockedHero` untouched) on any error of the lookup.
  bool TryGetUnlockedHeroByHeroId(int32_t heroId, UnlockedHeroPtr& unlockedHero) const;
  bool CheckHaveUnlockedHero(int32_t heroId) const { return mapHeroIdToUnlockedHeroId_.ContainsKey(heroId); }
  bool CheckHeroIsUnlocked(int32_t heroId) const { return mapHeroIdToUnlockedHeroId_.ContainsKey(heroId); }
  int32_t CountUnlockedHeroes() const { return unlockedHeroes_.Count(); }
  // In insertion order.
  std::vector<int32_t> GetUnlockedHeroIds() const;
  // Higher level first, then higher star, then higher quality, then name (levels up to 899 and
  // stars up to 89 keep their order).
  std::vector<int32_t> GetUnlockedHeroIdsByDefaultSort() const;
  // 0 when there are no unlocked heroes.
  int32_t GetMaxUnlockedHeroLevel() const;
  int32_t GetMaxUnlockedHeroStar() const;
  // The hero's own critical-hit generator; KeyNotFoundException when absent.
  std::shared_ptr<engine::RandomGenerator> GetHeroCritRateRandom(int32_t unlockedHeroId) const {
    return heroCritRateRandomDic_.at(unlockedHeroId);
  }

  const Dictionary<int32_t, UnlockedHeroPtr>& UnlockedHeroes() const { return unlockedHeroes_; }
  const Dictionary<int32_t, int32_t>& MapHeroIdToUnlockedHeroId() const { return mapHeroIdToUnlockedHeroId_; }

  // --- Unlocked skills ---

  UnlockedSkillPtr GetUnlockedSkill(int32_t unlockedSkillId) const { return unlockedSkills_.at(unlockedSkillId); }
  bool CheckHaveUnlockedSkill(int32_t unlockedSkillId) const { return unlockedSkills_.ContainsKey(unlockedSkillId); }
  // Through the skill-id map; KeyNotFoundException when absent.
  UnlockedSkillPtr GetUnlockedSkillBySkillId(int32_t skillId) const;
  // False (and `unlockedSkill` untouched) on any error of the lookup.
  bool TryGetUnlockedSkillBySkillId(int32_t skillId, UnlockedSkillPtr& unlockedSkill) const;
  // Whether some unlocked skill has that skill id.
  bool CheckSkillIsUnlocked(int32_t skillId) const;
  // The hero's skill rows, in file order, that are unlocked, as unlocked skills.
  std::vector<UnlockedSkillPtr> GetUnlockedSkillByUnlockedHeroId(int32_t unlockedHeroId) const;
  // The same, passive skills only.
  std::vector<UnlockedSkillPtr> GetPassiveUnlockedSkillByUnlockedHeroId(int32_t unlockedHeroId) const;
  // `skillIds` = the hero's skill rows unlocked at exactly `heroLevel`, in file order; true when
  // there is one.
  static bool IsSkillUnlockedAtHeroLevel(int32_t heroId, int32_t heroLevel, std::vector<int32_t>& skillIds);

  const Dictionary<int32_t, UnlockedSkillPtr>& UnlockedSkills() const { return unlockedSkills_; }
  const Dictionary<int32_t, int32_t>& MapSkillIdToUnlockedSkillIds() const { return mapSkillIdToUnlockedSkillIds_; }

  // --- Setters (the start-up loaders and the server clients, with converted records) ---

  // Replaces the unlocked heroes, each with a new generator.
  void SetUnlockedHeroes(const std::vector<UnlockedHeroPtr>& unlockedHeroes);
  // A hero just unlocked, with a new generator; a stored unlocked-hero id or hero id raises.
  void AddUnlockedHero(const UnlockedHeroPtr& unlockedHero);
  // Replaces the unlocked skills.
  void SetUnlockedSkills(const std::vector<UnlockedSkillPtr>& unlockedSkills);
  // A stored unlocked-skill id or skill id raises.
  void AddUnlockedSkill(const UnlockedSkillPtr& unlockedSkill);
  // Adds, in order, each skill whose unlocked-skill id is not stored yet; a skill id stored under
  // another unlocked-skill id raises and nothing is added.
  void AddUnlockedSkill(const std::vector<UnlockedSkillPtr>& unlockedSkills);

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

  using OwnedGearPtr = std::shared_ptr<Data::OwnedGear>;
  using Attributes = std::vector<Data::HeroAttribute>;

  // What the passive skills change: a list with the base list's ids. Only the skills of the fixed
  // passive table act, each applying its skill attributes in the table's order: the change of the
  // hero attribute that the attribute's change row names is set (not added, so a later skill on
  // the same hero attribute replaces an earlier one) to the skill's value x the base value / 100
  // for a percent attribute, or to the skill's value itself (a flat change) for one that is not.
  Attributes GetHeroAttributesChangesFromPassiveSkill(const Attributes& originalHeroAttributes,
                                                      const std::vector<UnlockedSkillPtr>& unlockedSkills) const;
  // The same for an unlocked hero's stored base attributes and all its unlocked skills.
  Attributes GetHeroAttributesChangesFromPassiveSkill(int32_t unlockedHeroId) const;
  // Entry i = base[i] + gear[i] (+ passive[i] when a passive list is given), summed in float in
  // that order, then the compound pass; a change list shorter than the base raises
  // IndexOutOfRangeException.
  Attributes GetCompoundHeroAttributes(int32_t heroId, const Attributes& originalHeroAttributes,
                                       const Attributes& gearAdditionalAttribute,
                                       const Attributes* passiveSkillAttribute) const;
  // An unlocked hero's stored base attributes with its worn gear and its passive skills.
  Attributes GetFinalHeroAttributes(int32_t unlockedHeroId) const;
  // The same from given parts (heroes that are not the player's).
  Attributes GetFinalHeroAttributes(int32_t heroId, const Attributes& originalHeroAtrtibutes,
                                    const std::vector<OwnedGearPtr>& gears,
                                    const std::vector<UnlockedSkillPtr>& unlockedSkills) const;
  // The configuration's "HeroPowerFormula" over the attributes of the base at `level` and `star`
  // (computed afresh) with the gear and no passive skills, each by name, and "Skill_Level" (the
  // sum of the skills' levels); narrowed to float and cut toward zero.
  int32_t CalculatePowerOfHero(int32_t heroId, int32_t level, int32_t star, const std::vector<OwnedGearPtr>& ownedGears,
                               const std::vector<UnlockedSkillPtr>& unlockedSkill) const;
  // The power of an unlocked hero with the gear it wears and all its unlocked skills.
  int32_t CalculatePowerUnlockedHero(int32_t unlockedHeroId) const;

  // --- Upgrade costs (hero_costs.cpp): positive amounts, truncated through a float ---

  // The resources of the first level-up row whose range holds `levelReach`;
  // IndexOutOfRangeException when none does.
  static const std::vector<Data::LevelResourceFormula>& GetDF_LevelUpResources(int32_t levelReach);
  // The resources of the hero's star-up range holding `starReach` (KeyNotFoundException for a
  // hero without a row).
  using StarUpResources = std::vector<Data::StarResourceFormula>;
  static const StarUpResources& GetDF_StarUpResources(int32_t heroId, int32_t starReach);
  // The skill level-up row holding `levelReach`; the skill plays no part.
  static const std::vector<Data::LevelResourceFormula>& GetDF_SkillLevelUpResource(int32_t skillId,
                                                                                   int32_t levelReach);
  // Raising the hero from Level to Level + 1 ("level" = Level + 1).
  std::vector<Data::Resource> GetAmountForHeroLevelUp(int32_t unlockedHeroId) const;
  // Raising the hero from Star to Star + 1 ("star" = Star + 1).
  std::vector<Data::Resource> GetAmountForHeroStarUp(int32_t unlockedHeroId) const;
  // Raising a skill from `currentLevel` ("level" = `currentLevel` + 1).
  static std::vector<Data::Resource> GetAmountForSkillLevelUp(int32_t skillId, int32_t currentLevel);

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Hero> t);
  void Store(std::vector<Data::DF_HeroLevelUpResource> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> t);
  void Store(std::vector<Data::DF_HeroAttribute> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> t);
  // Categories 1 to 6 take their fixed colours.
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> t);
  void Store(Tables::IndexedTable<Data::DF_Skill, std::vector<Data::DF_Skill>> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeValue> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange> t);
  void Store(std::vector<Data::DF_SkillLevelUpResource> t);

  static ReadOnlyDictionary<int32_t, Data::DF_Hero> heroes_;
  static std::vector<Data::DF_HeroLevelUpResource> heroLevelUpResources_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> heroStarUpResources_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> heroStarUpPlayerLevels_;
  std::vector<Data::DF_HeroAttribute> heroAttributes_;
  // The formula variable of each row of heroAttributes_ (Name, blanks as "_"), and the first name
  // two rows share, if any: the variable map of the rules cannot be built then.
  std::vector<std::string> heroAttributeNames_;
  std::optional<std::string> repeatedHeroAttributeName_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> heroAttributeValues_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> heroCategories_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> heroQualities_;
  static ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> heroUnlockResources_;
  static ReadOnlyDictionary<int32_t, Data::DF_Skill> skills_;
  static ReadOnlyDictionary<int32_t, std::vector<Data::DF_Skill>> heroSkills_;
  static ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> skillEffects_;
  static ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> skillAttributes_;
  static ReadOnlyDictionary<int32_t, SkillAttributeValues> skillAttributeValues_;
  static ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange> skillAttributeHeroAttributeChanges_;
  static std::vector<Data::DF_SkillLevelUpResource> skillLevelUpResources_;

  // Adds one skill to the two maps, checking both keys first.
  static void AddSkillTo(Dictionary<int32_t, UnlockedSkillPtr>& skills, Dictionary<int32_t, int32_t>& bySkillId,
                         const UnlockedSkillPtr& unlockedSkill);
  std::vector<UnlockedSkillPtr> UnlockedSkillsOfHero(int32_t unlockedHeroId, bool passiveOnly) const;

  Dictionary<int32_t, std::shared_ptr<engine::RandomGenerator>> heroCritRateRandomDic_;
  Dictionary<int32_t, UnlockedHeroPtr> unlockedHeroes_;
  Dictionary<int32_t, int32_t> mapHeroIdToUnlockedHeroId_;
  Dictionary<int32_t, UnlockedSkillPtr> unlockedSkills_;
  Dictionary<int32_t, int32_t> mapSkillIdToUnlockedSkillIds_;
};

}  // namespace Palvex::GameData
