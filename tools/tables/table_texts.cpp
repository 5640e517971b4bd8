/*
 * Gathers the localisation keys that table rows use, from a fixed choice of text columns. Each
 * value goes through one helper that skips empty strings and puts the rest in a set, which removes
 * duplicates and sorts them by byte order.
 */
#include "tools/tables/table_texts.h"

#include <set>

namespace Palvex::TablesTool {

namespace Data = ::Palvex::GameData::Data;

std::vector<std::string> LocalisationKeys(const TableSet& t) {
  std::set<std::string> keys;
  auto add = [&](const std::string& s) {
    if (!s.empty()) keys.insert(s);
  };
  // A column counts only if it is named below, so a new player-facing column needs its own line. A
  // name shared by a hero and a gear row gives one key.
  for (const auto& r : t.Rows<Data::DF_Hero>()) {
    add(r.Name);
    add(r.Desc);
  }
  for (const auto& r : t.Rows<Data::DF_Skill>()) {
    add(r.Name);
    add(r.Desc);
  }
  for (const auto& r : t.Rows<Data::DF_HeroAttribute>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_Resource>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_Gear>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_GearAttribute>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_GearQuality>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_Chest>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_Campaign>()) add(r.Name);
  for (const auto& r : t.Rows<Data::DF_QuestTask>()) add(r.Name);
  // The key is the format string as stored, before anything is filled in.
  for (const auto& r : t.Rows<Data::DF_AchievementCategory>()) add(r.TitleFormat);
  for (const auto& r : t.Rows<Data::DF_TutorialStep>()) add(r.Message);
  return {keys.begin(), keys.end()};
}

}  // namespace Palvex::TablesTool
