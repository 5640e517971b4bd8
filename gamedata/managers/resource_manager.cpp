/*
 * Holds the static resource, gear, hero-shard, book, gem and chest tables beside the player's
 * owned resources and gears, and answers lookups over both. Loading routes every table by its type
 * to a Store overload, and until that has run the table lookups find nothing and raise. Owned data
 * sits in two sorted lists, each paired with a map from key to index. Changes to which records are
 * owned go through StoreOwnedResources or StoreOwnedGears, which sort, index and then replace both
 * members together; edits that keep a record's key write straight into its slot. Gears are held by
 * shared pointer, so an edit to one is seen by whoever else holds it.
 */
#include "gamedata/managers/resource_manager.h"

#include <algorithm>
#include <utility>

#include "engine/content/locale.h"
#include "foundation/common/helper.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/core/define.h"
#include "gamedata/core/goods.h"
#include "gamedata/core/sort_keys.h"
#include "gamedata/core/text_format.h"
#include "gamedata/tables/addresses.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

using Data::Resource;
using Define::Id;
using ResourceKind = Define::Resource;

// These names only repeat the address that each row type's Table entry declares, so a path is
// changed there and not here.
const std::string_view ResourceManager::allResourceJson = Tables::Table<Data::DF_Resource>::Address;
const std::string_view ResourceManager::resourceAttributesJson = Tables::Table<Data::DF_ResourceAttribute>::Address;
const std::string_view ResourceManager::allGearJson = Tables::Table<Data::DF_Gear>::Address;
const std::string_view ResourceManager::gearLevelUpResourceJson = Tables::Table<Data::DF_GearLevelUpResource>::Address;
const std::string_view ResourceManager::allHeroShardJson = Tables::Table<Data::DF_HeroShard>::Address;
const std::string_view ResourceManager::allBookJson = Tables::Table<Data::DF_Book>::Address;
const std::string_view ResourceManager::gearAttributeJson = Tables::Table<Data::DF_GearAttribute>::Address;
const std::string_view ResourceManager::gearTypeJson = Tables::Table<Data::DF_GearType>::Address;
const std::string_view ResourceManager::gearQualityJson = Tables::Table<Data::DF_GearQuality>::Address;
const std::string_view ResourceManager::gearAttributeValuesJson = Tables::Table<Data::DF_GearAttributeValue>::Address;
const std::string_view ResourceManager::gearAttributeHeroAttributeChangesJson =
    Tables::Table<Data::DF_GearAttributeHeroAttributeChange>::Address;
const std::string_view ResourceManager::allGemJson = Tables::Table<Data::DF_Gem>::Address;
const std::string_view ResourceManager::gearCombineResourcesJson = Tables::Table<Data::DF_GearCombineResource>::Address;
const std::string_view ResourceManager::chestJson = Tables::Table<Data::DF_Chest>::Address;

ResourceManager::ResourceManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// Defined here because destroying the tables needs the full row types, which the header only
// declares.
ResourceManager::~ResourceManager() = default;

// The generic lambda lets overload resolution on the table's type pick the Store to call, so a new
// table needs an overload for its container type or this does not compile. It captures a bare
// this, so the manager must stay alive until the task has finished.
engine::Task<void> ResourceManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::ResourceTables{}, [this](auto table) { Store(std::move(table)); });
}

// The incoming rows are read-only, so each is copied, sorted and put in a new dictionary. Unlock
// qualities 3, 1, 3 become 1, 3, 3, with the first 3 still ahead of the second.
void ResourceManager::Store(ReadOnlyDictionary<int32_t, Data::DF_GearAttributeValue> t) {
  Dictionary<int32_t, Data::DF_GearAttributeValue> sorted;
  sorted.Reserve(static_cast<std::size_t>(t.Count()));
  for (const auto& [gearId, row] : t) {
    Data::DF_GearAttributeValue copy = row;
    std::stable_sort(copy.AttributeValues.begin(), copy.AttributeValues.end(),
                     [](const auto& a, const auto& b) { return a.UnlockGearQualityId < b.UnlockGearQualityId; });
    sorted.Add(gearId, std::move(copy));
  }
  gearAttributeValues_ = ReadOnlyDictionary<int32_t, Data::DF_GearAttributeValue>(std::move(sorted));
}

// Kept out of the header because assigning the vector destroys the old rows, which needs the
// complete row type.
void ResourceManager::Store(std::vector<Data::DF_GearLevelUpResource> t) { gearLevelUpResources_ = std::move(t); }
// Both views come from one load and must be replaced together, or lookups by shard id and by hero
// id could give different rows.
void ResourceManager::Store(Tables::IndexedTable<Data::DF_HeroShard, Data::DF_HeroShard> t) {
  heroShards_ = std::move(t.Rows);
  heroHeroShards_ = std::move(t.BySecondKey);
}

// These getters return references into the tables, so a caller should not keep one across another
// LoadDatabaseData, which replaces them.
const Data::DF_Resource& ResourceManager::GetDF_Resource(int32_t resourceId) const { return resources_.at(resourceId); }
const Data::DF_Gear& ResourceManager::GetDF_Gear(int32_t gearId) const { return gears_.at(gearId); }
const Data::DF_Book& ResourceManager::GetDF_Book(int32_t id) const { return books_.at(id); }
const Data::DF_HeroShard& ResourceManager::GetDF_HeroShard(int32_t id) const { return heroShards_.at(id); }
const Data::DF_Gem& ResourceManager::GetDF_Gem(int32_t id) const { return gems_.at(id); }
const Data::DF_Chest& ResourceManager::GetDF_Chest(int32_t id) const { return chests_.at(id); }
const Data::DF_GearAttribute& ResourceManager::GetDF_GearAttribute(int32_t id) const { return gearAttributes_.at(id); }
const Data::DF_GearQuality& ResourceManager::GetDF_GearQuality(int32_t id) const { return gearQualities_.at(id); }
// Relies on quality ids being consecutive: id 4 reads row 5. The highest quality has no row after
// it and raises, so check for it before calling.
const Data::DF_GearQuality& ResourceManager::GetDF_GearNextQuality(int32_t id) const {
  return gearQualities_.at(id + 1);
}
const Data::DF_HeroShard& ResourceManager::GetDF_HeroShardByHeroId(int32_t heroId) const {
  return heroHeroShards_.at(heroId);
}
// Two lookups in a row: a missing gear row raises, and so does a gear whose Type has no row.
const Data::DF_GearType& ResourceManager::GetDF_GearTypeByGear(int32_t gearId) const {
  return gearTypes_.at(GetDF_Gear(gearId).Type);
}
const Data::DF_GearAttributeValue& ResourceManager::GetGearAttributeValueByGearId(int32_t gearId) const {
  return gearAttributeValues_.at(gearId);
}
const std::vector<Data::LevelResourceFormula>& ResourceManager::GetResourcesForCombine(int32_t gearQualityId) const {
  return gearCombineResources_.at(gearQualityId).Resources;
}
const Data::DF_GearAttributeHeroAttributeChange& ResourceManager::GetDF_GearAttributeHeroAttributeChange(
    int32_t gearAttributeId) const {
  return gearAttributeHeroAttributeChanges_.at(gearAttributeId);
}

std::vector<Data::DF_GearType> ResourceManager::GetDF_GearTypes() const {
  std::vector<Data::DF_GearType> out;
  out.reserve(static_cast<std::size_t>(gearTypes_.Count()));
  for (const auto& [id, row] : gearTypes_) out.push_back(row);
  return out;
}

// Slot is not the table's key, hence the scan. The result is a copy because the empty fallback row
// is not stored anywhere a reference could point to.
Data::DF_GearType ResourceManager::GetDF_GearTypeBySlot(int32_t slot) const {
  for (const auto& [id, row] : gearTypes_) {
    if (row.Slot == slot) return row;
  }
  return Data::DF_GearType{};
}

// The sub-kind matters only for the five kinds listed; the default branch ignores it and reads the
// kind's own row. Only hero shards treat sub-kind 0 specially, so for the other four it is looked
// up like any other id and raises if the table lacks it.
std::string ResourceManager::GetImage(int32_t resourceId, int32_t subtypeId) const {
  switch (static_cast<ResourceKind>(resourceId)) {
    case ResourceKind::Chest:
      return GetDF_Chest(subtypeId).Image;
    case ResourceKind::HeroShard:
      return subtypeId == 0 ? std::string(content::kHeroShardNoSpecifyImage) : GetDF_HeroShard(subtypeId).Image;
    case ResourceKind::Book:
      return GetDF_Book(subtypeId).Image;
    case ResourceKind::Gear:
      return GetDF_Gear(subtypeId).Image;
    case ResourceKind::Gem:
      return GetDF_Gem(subtypeId).Image;
    default:
      return GetDF_Resource(resourceId).Image;
  }
}

// The row's Name is itself a locale key, so it is translated first and then put into the
// translated message.
std::string ResourceManager::GetMsgDontHaveEnoughResource(int32_t resourceId) const {
  const std::string name = engine::Localization::Get(GetDF_Resource(resourceId).Name);
  return FormatText(engine::Localization::Get(Define::LocaleStringKey::DontHaveEnoughResource), {name});
}

// --- Owned resources ---

namespace {

// Kind 9 with sub-kind 12 gives "0912" and with sub-kind 105 gives "09105"; they first differ at
// the fourth character, which puts 105 first.
std::string ResourceSortKey(const Resource& r) { return PadLeft(r.ResourceId, 2) + PadLeft(r.ResourceSubtypeId, 2); }

// Each key to its index; a repeated key raises before anything is stored.
template <class T, class KeyOf>
std::unordered_map<int32_t, int32_t> IndexByKey(const std::vector<T>& items, KeyOf&& keyOf) {
  std::unordered_map<int32_t, int32_t> map;
  map.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int32_t key = keyOf(items[i]);
    // try_emplace leaves the first entry alone and reports false when the key is already there.
    if (!map.try_emplace(key, static_cast<int32_t>(i)).second) ThrowDuplicateKey(key);
  }
  return map;
}

// The 32-bit sum, wrapping as the amounts always have.
int32_t AddAmounts(int32_t a, int32_t b) {
  // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 + 1 comes out as
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// Sorting comes before indexing because the map records final positions. Both steps that can raise
// work on locals, and the members are touched only by the moves at the end. As the key is kind x
// 1000 + sub-kind, sub-kinds must stay below 1000: 1/1005 and 2/5 would both give 2005.
void ResourceManager::StoreOwnedResources(std::vector<Resource> items) {
  StableSortByTextKey(items, ResourceSortKey);
  auto map = IndexByKey(items, [](const Resource& r) { return Data::OwnedResourceKey(r); });
  ownedResources_ = std::move(items);
  mapOwnedResources_ = std::move(map);
}

void ResourceManager::SetOwnedResources(std::vector<Resource> items) { StoreOwnedResources(std::move(items)); }

// An owned key is updated in place, since Amount is part of neither the sort key nor the map key
// and both stay valid. Nothing is clamped: 5 changed by -8 leaves -3.
void ResourceManager::ChangeOwnedResouce(const Resource& ownedResource) {
  auto it = mapOwnedResources_.find(Data::OwnedResourceKey(ownedResource));
  if (it != mapOwnedResources_.end()) {
    auto& owned = ownedResources_[static_cast<std::size_t>(it->second)];
    owned.Amount = AddAmounts(owned.Amount, ownedResource.Amount);
    return;
  }
  // A new record shifts the indexes after it, so list and map are rebuilt from a copy, leaving the
  // members untouched if that raises.
  auto items = ownedResources_;
  items.push_back(ownedResource);
  StoreOwnedResources(std::move(items));
}

// Not all-or-nothing: if one change raises, the earlier ones stay. A key listed twice accumulates,
// so +3 and +4 of an unowned resource end as one record of 7.
void ResourceManager::ChangeOwnedResouces(const std::vector<Resource>& ownedResource) {
  for (const auto& r : ownedResource) ChangeOwnedResouce(r);
}

Resource ResourceManager::GetOwnedResource(int32_t resourceId, int32_t resourceSubtypeId) const {
  auto it = mapOwnedResources_.find(Data::OwnedResourceKey(resourceId, resourceSubtypeId));
  if (it == mapOwnedResources_.end()) return {resourceId, resourceSubtypeId, 0};
  return ownedResources_[static_cast<std::size_t>(it->second)];
}

// The shard row's Id serves as the sub-kind. A hero without a shard row raises, while a row with
// no owned shards gives amount 0.
Resource ResourceManager::GetOwnedHeroShardByHeroId(int32_t heroId) const {
  return GetOwnedResource(Id(ResourceKind::HeroShard), GetDF_HeroShardByHeroId(heroId).Id);
}

// The amount test matters because a record spent down to 0 stays in the list.
std::vector<Resource> ResourceManager::GetOwnedResources(int32_t resourceId) const {
  std::vector<Resource> out;
  for (const auto& r : ownedResources_) {
    if (r.ResourceId == resourceId && r.Amount > 0) out.push_back(r);
  }
  return out;
}

bool ResourceManager::CheckHaveGem() const {
  return std::any_of(ownedResources_.begin(), ownedResources_.end(),
                     [](const Resource& r) { return r.ResourceId == Id(ResourceKind::Gem); });
}

// --- Owned gears ---

namespace {

// The text sorts ascending, so quality and level are subtracted to put higher values first. A Ring
// (letter "c") of quality 3, gear id 12 and level 20 gives "c" "96" "0012" "979". The fields line
// up only while quality is 0 to 99, gear id at most 9999 and level 0 to 999.
std::string GearSortKey(const ResourceManager::OwnedGearPtr& g) {
  // Widening to 64 bits keeps the subtractions from overflowing, whatever the stored value.
  return std::string(1, Common::detail::GearTypeLetter(g->GearTypeId)) + PadLeft(99 - int64_t{g->Quality}, 2) +
         PadLeft(g->GearId, 4) + PadLeft(999 - int64_t{g->Level}, 3);
}

}  // namespace

// Works as StoreOwnedResources does, with OwnedGearId as the map key. The pointers must not be
// null, since both steps read through them.
void ResourceManager::StoreOwnedGears(std::vector<OwnedGearPtr> items) {
  StableSortByTextKey(items, GearSortKey);
  auto map = IndexByKey(items, [](const OwnedGearPtr& g) { return g->OwnedGearId; });
  ownedGears_ = std::move(items);
  mapOwnedGears_ = std::move(map);
}

void ResourceManager::SetOwnedGears(std::vector<OwnedGearPtr> items) { StoreOwnedGears(std::move(items)); }

// Copies pointers, not gears. If one new id is already owned, or repeats within the list, the
// rebuild raises and none are added.
void ResourceManager::AddOwnedGears(const std::vector<OwnedGearPtr>& newOwnedGears) {
  auto items = ownedGears_;
  items.insert(items.end(), newOwnedGears.begin(), newOwnedGears.end());
  StoreOwnedGears(std::move(items));
}

// Ids that are not owned are ignored. A removed gear lives on while someone else still holds its
// pointer.
void ResourceManager::RemoveOwnedGears(const std::vector<int32_t>& ownedGearIds) {
  std::vector<OwnedGearPtr> kept;
  for (const auto& g : ownedGears_) {
    if (std::find(ownedGearIds.begin(), ownedGearIds.end(), g->OwnedGearId) == ownedGearIds.end()) kept.push_back(g);
  }
  StoreOwnedGears(std::move(kept));
}

// The slot is found by the id the new gear carries, so the map stays right even when its type,
// quality or level would sort it elsewhere.
void ResourceManager::ChangeOwnedGear(const OwnedGearPtr& ownedGear) {
  auto it = mapOwnedGears_.find(ownedGear->OwnedGearId);
  if (it == mapOwnedGears_.end()) throw engine::KeyNotFoundException();
  ownedGears_[static_cast<std::size_t>(it->second)] = ownedGear;
}

void ResourceManager::ChangeOwnedGearLevel(int32_t ownedGearId, int32_t level) {
  GetOwnedGearById(ownedGearId)->ChangeLevel(level);
}

// Hands out the stored object itself, not a copy. Changing its OwnedGearId would leave the map
// pointing from the old id.
ResourceManager::OwnedGearPtr ResourceManager::GetOwnedGearById(int32_t ownedGearId) const {
  auto it = mapOwnedGears_.find(ownedGearId);
  if (it == mapOwnedGears_.end()) throw engine::KeyNotFoundException();
  return ownedGears_[static_cast<std::size_t>(it->second)];
}

// A gear nobody wears has WornUnlockedHeroId 0, so passing 0 returns the unworn gears.
std::vector<ResourceManager::OwnedGearPtr> ResourceManager::GetOwnedGearWornByUnlockedHeroId(
    int32_t unlockedHeroId) const {
  std::vector<OwnedGearPtr> out;
  for (const auto& g : ownedGears_) {
    if (g->WornUnlockedHeroId == unlockedHeroId) out.push_back(g);
  }
  return out;
}

ResourceManager::OwnedGearPtr ResourceManager::GetOwnedGearWornByUnlockedHeroId(int32_t unlockedHeroId,
                                                                                int32_t gearTypeId) const {
  for (const auto& g : ownedGears_) {
    if (g->WornUnlockedHeroId == unlockedHeroId && g->GearTypeId == gearTypeId) return g;
  }
  return nullptr;
}

bool ResourceManager::CheckAnyWornGearByUnlockedHeroId(int32_t unlockedHeroId) const {
  return std::any_of(ownedGears_.begin(), ownedGears_.end(),
                     [&](const OwnedGearPtr& g) { return g->WornUnlockedHeroId == unlockedHeroId; });
}

std::vector<ResourceManager::OwnedGearPtr> ResourceManager::GetOwnedGearsByGearType(int32_t gearType) const {
  std::vector<OwnedGearPtr> out;
  for (const auto& g : ownedGears_) {
    if (g->GearTypeId == gearType) out.push_back(g);
  }
  return out;
}

std::vector<ResourceManager::OwnedGearPtr> ResourceManager::GetOwnedGearsNotWornByType(int32_t type) const {
  std::vector<OwnedGearPtr> out;
  for (const auto& g : ownedGears_) {
    if (g->GearTypeId == type && g->WornUnlockedHeroId == 0) out.push_back(g);
  }
  return out;
}

// The empty optional is tested first, so it counts every gear and is never dereferenced.
int32_t ResourceManager::CountOwnedGear(std::optional<int32_t> gearType) const {
  return static_cast<int32_t>(std::count_if(ownedGears_.begin(), ownedGears_.end(), [&](const OwnedGearPtr& g) {
    return !gearType || g->GearTypeId == *gearType;
  }));
}

int32_t ResourceManager::CountOwnedGearWorn(std::optional<int32_t> gearType) const {
  return static_cast<int32_t>(std::count_if(ownedGears_.begin(), ownedGears_.end(), [&](const OwnedGearPtr& g) {
    return g->WornUnlockedHeroId > 0 && (!gearType || g->GearTypeId == *gearType);
  }));
}

// The whole list is scanned because the order puts type, quality and gear id before level, so the
// highest level can be anywhere.
int32_t ResourceManager::GetMaxOwnedGearLevel() const {
  int32_t best = 0;
  for (const auto& g : ownedGears_) best = std::max(best, g->Level);
  return best;
}

bool ResourceManager::CheckAtLeastGearLeveUp() const {
  return std::any_of(ownedGears_.begin(), ownedGears_.end(), [](const OwnedGearPtr& g) { return g->Level > 1; });
}

}  // namespace Palvex::GameData
