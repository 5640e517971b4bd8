#include "gamedata/managers/hero_manager.h"

#include <algorithm>
#include <set>

#include "engine/core/exceptions.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> HeroManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::HeroTables{}, [this](auto table) { Store(std::move(table)); });
}

void HeroManager::Store(std::vector<Data::DF_HeroAttribute> t) {
  std::vector<std::string> names;
  std::optional<std::string> repeated;
  std::set<std::string> seen;
  names.reserve(t.size());
  for (const auto& row : t) {
    std::string name = row.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (!seen.insert(name).second && !repeated) repeated = name;
    names.push_back(std::move(name));
  }
  heroAttributes_ = std::move(t);
  heroAttributeNames_ = std::move(names);
  repeatedHeroAttributeName_ = std::move(repeated);
}

void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeValue> t) {
  Dictionary<int32_t, SkillAttributeValues> bySkill;
  bySkill.Reserve(static_cast<std::size_t>(t.Count()));
  for (const auto& [skillId, row] : t) bySkill.Add(skillId, row.AttributeValues);
  skillAttributeValues_ = ReadOnlyDictionary<int32_t, SkillAttributeValues>(std::move(bySkill));
}

const Data::DF_HeroAttribute& HeroManager::GetDF_HeroAttribute(int32_t attrId) const {
  if (attrId < 1 || attrId > static_cast<int32_t>(heroAttributes_.size())) throw engine::IndexOutOfRangeException();
  return heroAttributes_[static_cast<std::size_t>(attrId - 1)];
}

}  // namespace Palvex::GameData
