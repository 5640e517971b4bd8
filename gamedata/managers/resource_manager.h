// ResourceManager: the fourteen resource, gear, hero-shard, book, gem and chest tables of the
// manager instance, the gear rules over them, and the player's owned resources, gears, chests and
// combat-energy harvest countdown. It raises no events: whoever changes resources tells the
// resource-change observers.
//
// Owned resources and owned gears are kept sorted, each with a map from its key (kind x 1000 +
// sub-kind; owned-gear id) to its index, which always indexes the list exactly. Every operation
// that rebuilds a list builds the new list and map first and swaps them in at the end, so one
// that raises (a repeated key, a gear type outside 1 to 6) leaves the state as it was.
//
//   resources: key = kind, then sub-kind, each left-padded with "0" to two characters, so kinds
//              and sub-kinds below 100 sort numerically and larger ones by text (9/105 before 9/12)
//   gears:     key = a letter for the gear type (Boots "a", Gloves "b", Ring "c", Helmet "d",
//              Armor "e", Weapon "f"), 99 - Quality (2), GearId (4), 999 - Level (3): higher
//              quality first, then lower gear id, then higher level
// Both sorts are stable (sort_keys.h). Changing a resource that is owned, or a gear's level, moves
// nothing until the next re-sort.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/common/resource.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/table_containers.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/resource_tables.h.
namespace Palvex::GameData::Data {
struct DF_Book;
struct DF_Chest;
struct DF_Gear;
struct DF_GearAttribute;
struct DF_GearAttributeHeroAttributeChange;
struct DF_GearAttributeValue;
struct DF_GearCombineResource;
struct DF_GearLevelUpResource;
struct DF_GearQuality;
struct DF_GearType;
struct DF_Gem;
struct DF_HeroShard;
struct DF_Resource;
struct DF_ResourceAttribute;
struct LevelResourceFormula;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class ResourceManager : public BaseDataManager {
 public:
  static const std::string_view allResourceJson;
  static const std::string_view resourceAttributesJson;
  static const std::string_view allGearJson;
  static const std::string_view gearLevelUpResourceJson;
  static const std::string_view allHeroShardJson;
  static const std::string_view allBookJson;
  static const std::string_view gearAttributeJson;
  static const std::string_view gearTypeJson;
  static const std::string_view gearQualityJson;
  static const std::string_view gearAttributeValuesJson;
  static const std::string_view gearAttributeHeroAttributeChangesJson;
  static const std::string_view allGemJson;
  static const std::string_view gearCombineResourcesJson;
  static const std::string_view chestJson;

  using OwnedGearPtr = std::shared_ptr<Data::OwnedGear>;

  explicit ResourceManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~ResourceManager() override;

  engine::Task<void> LoadDatabaseData() override;

  // Maps enumerate in file order; arrays are in file order.
  const ReadOnlyDictionary<int32_t, Data::DF_Resource>& DF_Resources() const { return resources_; }
  const ReadOnlyDictionary<int32_t, Data::DF_ResourceAttribute>& DF_ResourceAttributes() const {
    return resourceAttributes_;
  }
  const ReadOnlyDictionary<int32_t, Data::DF_Gear>& DF_Gears() const { return gears_; }
  const std::vector<Data::DF_GearLevelUpResource>& DF_GearLevelUpResources() const { return gearLevelUpResources_; }
  const ReadOnlyDictionary<int32_t, Data::DF_HeroShard>& DF_HeroShards() const { return heroShards_; }
  // Hero id to the hero's shard row.
  const ReadOnlyDictionary<int32_t, Data::DF_HeroShard>& DF_HeroHeroShards() const { return heroHeroShards_; }
  const ReadOnlyDictionary<int32_t, Data::DF_Book>& DF_Books() const { return books_; }
  const ReadOnlyDictionary<int32_t, Data::DF_GearAttribute>& DF_GearAttributes() const { return gearAttributes_; }
  const ReadOnlyDictionary<int32_t, Data::DF_GearType>& DF_GearTypes() const { return gearTypes_; }
  const ReadOnlyDictionary<int32_t, Data::DF_GearQuality>& DF_GearQualities() const { return gearQualities_; }
  // By GearId.
  const ReadOnlyDictionary<int32_t, Data::DF_GearAttributeValue>& DF_GearAttributeValues() const {
    return gearAttributeValues_;
  }
  // By GearAttributeId.
  const ReadOnlyDictionary<int32_t, Data::DF_GearAttributeHeroAttributeChange>& DF_GearAttributeHeroAttributeChanges()
      const {
    return gearAttributeHeroAttributeChanges_;
  }
  const ReadOnlyDictionary<int32_t, Data::DF_Gem>& DF_Gems() const { return gems_; }
  // By GearQualityId.
  const ReadOnlyDictionary<int32_t, Data::DF_GearCombineResource>& DF_GearCombineResources() const {
    return gearCombineResources_;
  }
  const ReadOnlyDictionary<int32_t, Data::DF_Chest>& DF_Chests() const { return chests_; }

  // --- Table lookups: a missing key raises KeyNotFoundException ---

  const Data::DF_Resource& GetDF_Resource(int32_t resourceId) const;
  const Data::DF_Gear& GetDF_Gear(int32_t gearId) const;
  const Data::DF_Book& GetDF_Book(int32_t id) const;
  const Data::DF_HeroShard& GetDF_HeroShard(int32_t id) const;
  const Data::DF_Gem& GetDF_Gem(int32_t id) const;
  const Data::DF_Chest& GetDF_Chest(int32_t id) const;
  const Data::DF_GearAttribute& GetDF_GearAttribute(int32_t id) const;
  const Data::DF_GearQuality& GetDF_GearQuality(int32_t id) const;
  // The quality row with id `id` + 1.
  const Data::DF_GearQuality& GetDF_GearNextQuality(int32_t id) const;
  const Data::DF_HeroShard& GetDF_HeroShardByHeroId(int32_t heroId) const;
  // The gear-type row whose id is the gear row's Type.
  const Data::DF_GearType& GetDF_GearTypeByGear(int32_t gearId) const;
  // Every gear-type row, in file order.
  std::vector<Data::DF_GearType> GetDF_GearTypes() const;
  // The first gear-type row of that slot, or an empty row (id 0, empty texts) when none has it.
  Data::DF_GearType GetDF_GearTypeBySlot(int32_t slot) const;
  // The gear's attribute-value row, its attributes by unlocking quality.
  const Data::DF_GearAttributeValue& GetGearAttributeValueByGearId(int32_t gearId) const;

  // --- Gear rules (gear_rules.cpp) ---

  // Every attribute of the gear's row, in the row's order (by unlocking quality), locked or not:
  // the quality's MultiplyFactor x the formula over "level" (narrowed to float), in float;
  // unlocked when `quality` reaches the attribute's unlocking quality.
  std::vector<Data::GearAttributeValue> GetGearAttributeValues(int32_t gearId, int32_t level, int32_t quality) const;
  // The resources of the level-up row whose range holds `levelReach` (the gear row must exist;
  // the gear plays no other part). IndexOutOfRangeException beyond every row.
  const std::vector<Data::LevelResourceFormula>& GetResourcesNeedUpgradeGear(int32_t gearId, int32_t levelReach) const;
  // Raising a gear from `currentLevel`: that row's formulas over "level" = `currentLevel` + 1,
  // narrowed to float and cut toward zero.
  std::vector<Data::Resource> GetAmountForGearLevelUp(int32_t gearId, int32_t currentLevel) const;
  // The resources of the combine that makes quality `gearQualityId`.
  const std::vector<Data::LevelResourceFormula>& GetResourcesForCombine(int32_t gearQualityId) const;
  // A combine that makes quality `qualityReach` from gears at `currentLevel`: the formulas over
  // "level" = `currentLevel` + 1, cut toward zero straight from the double (no float step).
  std::vector<Data::Resource> GetAmountForCombineGear(int32_t qualityReach, int32_t currentLevel) const;
  const Data::DF_GearAttributeHeroAttributeChange& GetDF_GearAttributeHeroAttributeChange(
      int32_t gearAttributeId) const;
  // What the gears change on a hero with these base attributes: a list with the base list's ids,
  // holding for each hero attribute the sum, in float, of the change formulas (over
  // "hero_attribute_value" = the base value and "value" = the gear attribute's) of every unlocked
  // attribute of every gear whose change row names that attribute; change rows naming no
  // attribute (0 or less) are skipped, one naming an attribute the list lacks raises
  // IndexOutOfRangeException.
  std::vector<Data::HeroAttribute> GetHeroAttributeChangesFromGear(const std::vector<Data::HeroAttribute>& originalHeroAtrtibutes,
                                                                   const std::vector<OwnedGearPtr>& gears) const;
  // The same for an unlocked hero's stored base attributes and the gears it wears.
  std::vector<Data::HeroAttribute> GetHeroAttributeChangesFromGear(int32_t unlockedHeroId) const;

  // --- Resource presentation ---

  // The image of a resource: a chest's, a hero shard's ("HeroShard_NoSpecify.png" for sub-kind
  // 0), a book's, a gear's or a gem's row by the sub-kind; for every other kind the kind's own.
  std::string GetImage(int32_t resourceId, int32_t subtypeId) const;
  // The localised "You don't have enough {0}" with the kind's localised name.
  std::string GetMsgDontHaveEnoughResource(int32_t resourceId) const;

  // --- Owned resources ---

  // Sorts the records and stores them (the start-up loader). Two records of one key raise
  // ArgumentException and nothing changes.
  void SetOwnedResources(std::vector<Data::Resource> items);
  // Adds a signed change: to the owned record of its key (which may fall below 0), or, when the
  // key is not owned, as a new record with its own amount, put in its sorted place.
  void ChangeOwnedResouce(const Data::Resource& ownedResource);
  // Each change in order.
  void ChangeOwnedResouces(const std::vector<Data::Resource>& ownedResource);
  // The owned record of that key; {resourceId, resourceSubtypeId, 0} when none.
  Data::Resource GetOwnedResource(int32_t resourceId, int32_t resourceSubtypeId) const;
  // The owned hero shards of the hero's shard row.
  Data::Resource GetOwnedHeroShardByHeroId(int32_t heroId) const;
  // The owned records of one kind with an amount above 0, in stored order.
  std::vector<Data::Resource> GetOwnedResources(int32_t resourceId) const;
  // A copy of every owned record.
  std::vector<Data::Resource> GetOwnedResources() const { return ownedResources_; }
  // True when a Gem record is owned, whatever its amount.
  bool CheckHaveGem() const;
  // Sorted; MapOwnedResources() gives each key's index.
  const std::vector<Data::Resource>& OwnedResources() const { return ownedResources_; }
  const std::unordered_map<int32_t, int32_t>& MapOwnedResources() const { return mapOwnedResources_; }

  // --- Owned gears ---

  // Sorts and stores the gears (the start-up loader).
  void SetOwnedGears(std::vector<OwnedGearPtr> items);
  // Adds the gears and re-sorts (rewards, purchases, chest openings).
  void AddOwnedGears(const std::vector<OwnedGearPtr>& newOwnedGears);
  // Keeps the gears whose id is not listed and re-sorts (combines).
  void RemoveOwnedGears(const std::vector<int32_t>& ownedGearIds);
  // Puts the given gear in the place of the stored one with its OwnedGearId, without re-sorting
  // (wear, strip off, combine, upgrade all); KeyNotFoundException when that id is not owned.
  void ChangeOwnedGear(const OwnedGearPtr& ownedGear);
  // OwnedGear::ChangeLevel on the stored gear (the local level-up); no re-sort.
  void ChangeOwnedGearLevel(int32_t ownedGearId, int32_t level);
  // KeyNotFoundException when the id is not owned.
  OwnedGearPtr GetOwnedGearById(int32_t ownedGearId) const;
  // The gears that hero wears, in stored order.
  std::vector<OwnedGearPtr> GetOwnedGearWornByUnlockedHeroId(int32_t unlockedHeroId) const;
  // The first gear of that type the hero wears, or null.
  OwnedGearPtr GetOwnedGearWornByUnlockedHeroId(int32_t unlockedHeroId, int32_t gearTypeId) const;
  bool CheckAnyWornGearByUnlockedHeroId(int32_t unlockedHeroId) const;
  // The gears worn by that unlocked-hero id, in stored order.
  std::vector<OwnedGearPtr> GetEquippedGearByHero(int32_t heroId) const { return GetOwnedGearWornByUnlockedHeroId(heroId); }
  std::vector<OwnedGearPtr> GetOwnedGearsByGearType(int32_t gearType) const;
  // Those of one type that nobody wears.
  std::vector<OwnedGearPtr> GetOwnedGearsNotWornByType(int32_t type) const;
  // The gears of that type, or of every type.
  int32_t CountOwnedGear(std::optional<int32_t> gearType = std::nullopt) const;
  // The worn gears (worn by an id above 0), of that type or of every type.
  int32_t CountOwnedGearWorn(std::optional<int32_t> gearType = std::nullopt) const;
  // 0 when there are no gears.
  int32_t GetMaxOwnedGearLevel() const;
  // True when some gear is above level 1.
  bool CheckAtLeastGearLeveUp() const;
  // Sorted; MapOwnedGears() gives each owned-gear id's index.
  const std::vector<OwnedGearPtr>& OwnedGears() const { return ownedGears_; }
  const std::unordered_map<int32_t, int32_t>& MapOwnedGears() const { return mapOwnedGears_; }

  // --- Chests and the harvest ---

  // Written by the harvest road; all zero at first, so it reads as elapsed.
  Data::HarvestCombatEnergy HarvestCombatEnergy;
  // Replaced whole when the owned chests are loaded from the server; empty until then.
  std::shared_ptr<Data::OwnedChestData> OwnedChestData =
      std::make_shared<Data::OwnedChestData>(std::vector<Data::OwnedChest>{});

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Resource> t) { resources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ResourceAttribute> t) { resourceAttributes_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Gear> t) { gears_ = std::move(t); }
  void Store(std::vector<Data::DF_GearLevelUpResource> t);
  void Store(Tables::IndexedTable<Data::DF_HeroShard, Data::DF_HeroShard> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Book> t) { books_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearAttribute> t) { gearAttributes_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearType> t) { gearTypes_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearQuality> t) { gearQualities_ = std::move(t); }
  // Each row's attributes sorted by UnlockGearQualityId, file order among equal qualities.
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearAttributeValue> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearAttributeHeroAttributeChange> t) {
    gearAttributeHeroAttributeChanges_ = std::move(t);
  }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Gem> t) { gems_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_GearCombineResource> t) { gearCombineResources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Chest> t) { chests_ = std::move(t); }

  ReadOnlyDictionary<int32_t, Data::DF_Resource> resources_;
  ReadOnlyDictionary<int32_t, Data::DF_ResourceAttribute> resourceAttributes_;
  ReadOnlyDictionary<int32_t, Data::DF_Gear> gears_;
  std::vector<Data::DF_GearLevelUpResource> gearLevelUpResources_;
  ReadOnlyDictionary<int32_t, Data::DF_HeroShard> heroShards_;
  ReadOnlyDictionary<int32_t, Data::DF_HeroShard> heroHeroShards_;
  ReadOnlyDictionary<int32_t, Data::DF_Book> books_;
  ReadOnlyDictionary<int32_t, Data::DF_GearAttribute> gearAttributes_;
  ReadOnlyDictionary<int32_t, Data::DF_GearType> gearTypes_;
  ReadOnlyDictionary<int32_t, Data::DF_GearQuality> gearQualities_;
  ReadOnlyDictionary<int32_t, Data::DF_GearAttributeValue> gearAttributeValues_;
  ReadOnlyDictionary<int32_t, Data::DF_GearAttributeHeroAttributeChange> gearAttributeHeroAttributeChanges_;
  ReadOnlyDictionary<int32_t, Data::DF_Gem> gems_;
  ReadOnlyDictionary<int32_t, Data::DF_GearCombineResource> gearCombineResources_;
  ReadOnlyDictionary<int32_t, Data::DF_Chest> chests_;

  // Stores the sorted list and its map, built anew from `items`.
  void StoreOwnedResources(std::vector<Data::Resource> items);
  void StoreOwnedGears(std::vector<OwnedGearPtr> items);

  std::vector<Data::Resource> ownedResources_;
  std::unordered_map<int32_t, int32_t> mapOwnedResources_;
  std::vector<OwnedGearPtr> ownedGears_;
  std::unordered_map<int32_t, int32_t> mapOwnedGears_;
};

}  // namespace Palvex::GameData
