// The catalogue of the 57 static tables, in start-up order (owner by owner, each owner's tables in
// its load order), as types for generic loading and as plain data for listing and checks. A unit
// that only names the tables (their files, addresses and members) reads the plain data through
// tables/catalogue_list.h, which sees no table's rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/tables/ads_tables.h"
#include "gamedata/tables/catalogue_list.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/player_tables.h"
#include "gamedata/tables/quest_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/system_config_tables.h"
#include "gamedata/tables/table.h"
#include "gamedata/tables/td_battle_tables.h"
#include "gamedata/tables/tutorial_tables.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::GameData::Tables {

// The tables of one owner, in its load order.
template <TableOwner Owner>
struct OwnerTables;
template <> struct OwnerTables<TableOwner::SystemConfig> { using type = SystemConfigTables; };
template <> struct OwnerTables<TableOwner::Tutorial> { using type = TutorialTables; };
template <> struct OwnerTables<TableOwner::Player> { using type = PlayerTables; };
template <> struct OwnerTables<TableOwner::TDBattle> { using type = TDBattleTables; };
template <> struct OwnerTables<TableOwner::Quest> { using type = QuestTables; };
template <> struct OwnerTables<TableOwner::VSBattle> { using type = VSBattleTables; };
template <> struct OwnerTables<TableOwner::Hero> { using type = HeroTables; };
template <> struct OwnerTables<TableOwner::Resource> { using type = ResourceTables; };
template <> struct OwnerTables<TableOwner::Ads> { using type = AdsTables; };

inline constexpr std::array<TableOwner, 9> kTableOwners = {
    TableOwner::SystemConfig, TableOwner::Tutorial, TableOwner::Player, TableOwner::TDBattle, TableOwner::Quest,
    TableOwner::VSBattle,     TableOwner::Hero,     TableOwner::Resource, TableOwner::Ads,
};

// All 57 tables in catalogue order.
using Catalogue = decltype(SystemConfigTables{} + TutorialTables{} + PlayerTables{} + TDBattleTables{} +
                           QuestTables{} + VSBattleTables{} + HeroTables{} + ResourceTables{} + AdsTables{});

namespace detail {
template <class Row>
constexpr TableInfo InfoOf(int32_t order) {
  using T = Table<Row>;
  return {T::Owner, order, T::File, T::Address, T::WrapName, T::Member, T::RowName,
          T::Container, T::KeyName, T::Second, T::SecondKeyName};
}
template <class... Rows>
constexpr std::array<TableInfo, sizeof...(Rows)> MakeCatalogue(TableList<Rows...>) {
  std::array<TableInfo, sizeof...(Rows)> out{InfoOf<Rows>(0)...};
  int32_t order = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    order = (i > 0 && out[i].owner == out[i - 1].owner) ? order + 1 : 1;
    out[i].order = order;
  }
  return out;
}
}  // namespace detail

inline constexpr auto kCatalogue = detail::MakeCatalogue(Catalogue{});
static_assert(kCatalogue.size() == 57);

}  // namespace Palvex::GameData::Tables
