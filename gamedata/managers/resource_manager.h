// ResourceManager: the fourteen resource, gear, hero-shard, book, gem and chest tables of the
// manager instance, and the gear rules over them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/table_containers.h"

namespace Palvex::GameData {

class ResourceManager : public BaseDataManager {
 public:
  static constexpr std::string_view allResourceJson = Tables::Table<Data::DF_Resource>::Address;
  static constexpr std::string_view resourceAttributesJson = Tables::Table<Data::DF_ResourceAttribute>::Address;
  static constexpr std::string_view allGearJson = Tables::Table<Data::DF_Gear>::Address;
  static constexpr std::string_view gearLevelUpResourceJson = Tables::Table<Data::DF_GearLevelUpResource>::Address;
  static constexpr std::string_view allHeroShardJson = Tables::Table<Data::DF_HeroShard>::Address;
  static constexpr std::string_view allBookJson = Tables::Table<Data::DF_Book>::Address;
  static constexpr std::string_view gearAttributeJson = Tables::Table<Data::DF_GearAttribute>::Address;
  static constexpr std::string_view gearTypeJson = Tables::Table<Data::DF_GearType>::Address;
  static constexpr std::string_view gearQualityJson = Tables::Table<Data::DF_GearQuality>::Address;
  static constexpr std::string_view gearAttributeValuesJson = Tables::Table<Data::DF_GearAttributeValue>::Address;
  static constexpr std::string_view gearAttributeHeroAttributeChangesJson =
      Tables::Table<Data::DF_GearAttributeHeroAttributeChange>::Address;
  static constexpr std::string_view allGemJson = Tables::Table<Data::DF_Gem>::Address;
  static constexpr std::string_view gearCombineResourcesJson = Tables::Table<Data::DF_GearCombineResource>::Address;
  static constexpr std::string_view chestJson = Tables::Table<Data::DF_Chest>::Address;

  explicit ResourceManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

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

  const Data::DF_Gear& GetDF_Gear(int32_t gearId) const { return gears_.at(gearId); }
  const Data::DF_GearQuality& GetDF_GearQuality(int32_t id) const { return gearQualities_.at(id); }
  // The gear-type row whose id is the gear row's Type.
  const Data::DF_GearType& GetDF_GearTypeByGear(int32_t gearId) const { return gearTypes_.at(GetDF_Gear(gearId).Type); }
  // The gear's attribute-value row, its attributes by unlocking quality.
  const Data::DF_GearAttributeValue& GetGearAttributeValueByGearId(int32_t gearId) const {
    return gearAttributeValues_.at(gearId);
  }

  // --- Gear rules (gear_rules.cpp) ---

  // Every attribute of the gear's row, in the row's order (by unlocking quality), locked or not:
  // the quality's MultiplyFactor x the formula over "level" (narrowed to float), in float;
  // unlocked when `quality` reaches the attribute's unlocking quality.
  std::vector<Data::GearAttributeValue> GetGearAttributeValues(int32_t gearId, int32_t level, int32_t quality) const;

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Resource> t) { resources_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ResourceAttribute> t) { resourceAttributes_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Gear> t) { gears_ = std::move(t); }
  void Store(std::vector<Data::DF_GearLevelUpResource> t) { gearLevelUpResources_ = std::move(t); }
  void Store(Tables::IndexedTable<Data::DF_HeroShard, Data::DF_HeroShard> t) {
    heroShards_ = std::move(t.Rows);
    heroHeroShards_ = std::move(t.BySecondKey);
  }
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
};

}  // namespace Palvex::GameData
