// The definitions of ReadTable and WriteTable (tables/table.h), for the units that compile them:
// each owner's tables unit (gamedata/tables/<owner>_tables.cpp) compiles the pair of every table
// of its list with PALVEX_TABLE_READERS, and no other unit includes this header.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/platform/json.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Tables {

template <class Row>
typename Table<Row>::Wrap ReadTable(std::string_view json) {
  return engine::json::FromJson<typename Table<Row>::Wrap>(json);
}

template <class Row>
std::string WriteTable(const typename Table<Row>::Wrap& wrap) {
  return engine::json::ToJson(wrap);
}

namespace detail {

// The readers and writers of a list's tables. Its explicit instantiation compiles them all: the
// definition of `functions` takes the address of each, so each is emitted with it.
template <class List>
struct Readers;
template <class... Rows>
struct Readers<TableList<Rows...>> {
  static const std::tuple<decltype(&ReadTable<Rows>)..., decltype(&WriteTable<Rows>)...> functions;
};
template <class... Rows>
const std::tuple<decltype(&ReadTable<Rows>)..., decltype(&WriteTable<Rows>)...> Readers<TableList<Rows...>>::functions{
    &ReadTable<Rows>..., &WriteTable<Rows>...};

}  // namespace detail

}  // namespace Palvex::GameData::Tables

// Compiles ReadTable and WriteTable for every table of an owner's list (a TableList type),
// at namespace scope of one unit.
#define PALVEX_TABLE_READERS(List) template struct ::Palvex::GameData::Tables::detail::Readers<List>;
