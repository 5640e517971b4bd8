// The catalogue of the static tables as plain data (tables/catalogue.h), for the units that name
// every table without reading its rows: serving each table's file, listing them. It sees no
// table's header, so touching one table's rows does not rebuild them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gamedata/tables/table.h"

namespace Palvex::GameData::Tables {

// One catalogue row as plain data.
struct TableInfo {
  TableOwner owner;
  // 1-based position within the owner's loads.
  int32_t order;
  std::string_view file;
  // "Assets/Database/" + file + ".json.bytes".
  std::string_view address;
  std::string_view wrapper;
  std::string_view member;
  std::string_view row;
  ContainerKind container;
  // Dictionary key field, or for arrays the field lookups match on (empty for range tables).
  std::string_view key;
  SecondIndex second;
  std::string_view secondKey;
};

// Every entry of kCatalogue, in its order (defined in catalogue.cpp).
std::span<const TableInfo> CatalogueList();

}  // namespace Palvex::GameData::Tables
