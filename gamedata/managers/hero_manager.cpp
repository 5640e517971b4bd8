#include "gamedata/managers/hero_manager.h"

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> HeroManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::HeroTables{}, [this](auto table) { Store(std::move(table)); });
}

void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeValue> t) {
  Dictionary<int32_t, SkillAttributeValues> bySkill;
  bySkill.Reserve(static_cast<std::size_t>(t.Count()));
  for (const auto& [skillId, row] : t) bySkill.Add(skillId, row.AttributeValues);
  skillAttributeValues_ = ReadOnlyDictionary<int32_t, SkillAttributeValues>(std::move(bySkill));
}

}  // namespace Palvex::GameData
