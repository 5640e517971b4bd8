// The authored database (data/tables) with its 25 heroes and their 75 skills copied as further
// heroes and skills, for benchmarks that need more heroes than the tables hold: copy k of hero h is
// hero h + 25k with skills s + 75k; the tables of hero rows, their attributes, star-up and unlock
// costs, skills and skill values take the copies up to `heroRows` heroes, every other table is
// the authored one.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "gamedata/tables/catalogue.h"
#include "gamedata/tables/table.h"

namespace bench_heroes {

inline constexpr int32_t kAuthoredHeroes = 25;
inline constexpr int32_t kAuthoredSkills = 75;

inline std::string ReadTable(const std::string& sourceDir, std::string_view file) {
  std::ifstream in(sourceDir + "/data/tables/" + std::string(file) + ".json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Row>
std::string TableJson(const std::string& sourceDir, int32_t heroRows) {
  using namespace Palvex::GameData::Data;
  using T = Palvex::GameData::Tables::Table<Row>;
  const std::string text = ReadTable(sourceDir, T::File);
  if constexpr (std::is_same_v<Row, DF_Hero> || std::is_same_v<Row, DF_HeroAttributeValue> ||
                std::is_same_v<Row, DF_HeroStarUpResource> || std::is_same_v<Row, DF_HeroUnlockResource> ||
                std::is_same_v<Row, DF_Skill> || std::is_same_v<Row, DF_SkillAttributeValue>) {
    auto wrap = Palvex::GameData::Tables::ReadTable<Row>(text);
    auto& rows = wrap.*T::Rows;
    const std::size_t authored = rows.size();
    for (int32_t copy = 1; copy * kAuthoredHeroes < heroRows; ++copy) {
      for (std::size_t i = 0; i < authored; ++i) {
        Row row = rows[i];
        int32_t heroId = 0;
        if constexpr (std::is_same_v<Row, DF_Hero>) heroId = row.Id += copy * kAuthoredHeroes;
        if constexpr (std::is_same_v<Row, DF_HeroAttributeValue> || std::is_same_v<Row, DF_HeroStarUpResource> ||
                      std::is_same_v<Row, DF_HeroUnlockResource>) {
          heroId = row.HeroId += copy * kAuthoredHeroes;
        }
        if constexpr (std::is_same_v<Row, DF_Skill>) {
          row.Id += copy * kAuthoredSkills;
          heroId = row.HeroId += copy * kAuthoredHeroes;
        }
        if constexpr (std::is_same_v<Row, DF_SkillAttributeValue>) {
          row.SkillId += copy * kAuthoredSkills;
          heroId = (row.SkillId - 1) / 3 + 1;  // three skills per hero, in hero order
        }
        if (heroId <= heroRows) rows.push_back(std::move(row));
      }
    }
    return Palvex::GameData::Tables::WriteTable<Row>(wrap);
  } else {
    return text;
  }
}

}  // namespace bench_heroes
