#include "gamedata/managers/resource_manager.h"

#include <algorithm>

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> ResourceManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::ResourceTables{}, [this](auto table) { Store(std::move(table)); });
}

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

}  // namespace Palvex::GameData
