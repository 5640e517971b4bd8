// What every static table declares about itself, so that one generic loader can read any of them:
// its file, its wrapper record and the wrapper's member, the container it is kept in and its key.
//
// Each owner's header specialises `Table<Row>` for its row records (the PALVEX_TABLE_* macros below) and lists
// its rows in load order (`TableList`); tables/catalogue.h joins the nine lists in start-up order.
// A loader walks an owner's list at compile time:
//
//   ForEachTable(HeroTables{}, [&]<class Row>() {
//     using T = Table<Row>;
//     T::Wrap wrap = ...parse T::Address...;
//     const auto& rows = wrap.*T::Rows;
//     if constexpr (T::Container == ContainerKind::Dictionary) { ... row.*T::Key ... }
//   });
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/tables/addresses.h"

namespace Palvex::GameData::Tables {

// The nine managers that own tables, in the order the start-up begins their loads.
enum class TableOwner : int32_t {
  SystemConfig,
  Tutorial,
  Player,
  TDBattle,
  Quest,
  VSBattle,
  Hero,
  Resource,
  Ads,
};

// How a manager keeps a table once parsed.
enum class ContainerKind : int32_t {
  // The row array as parsed, in file order; lookups scan it.
  Array,
  // A read-only dictionary from a 32-bit key field to the row, in file order; a repeated key fails the load.
  Dictionary,
};

// A second index some dictionary tables carry beside their primary key.
enum class SecondIndex : int32_t {
  None,
  // One row per key; a repeated key fails the load.
  Unique,
  // Every row of a key, in file order.
  Grouped,
};

// The folder and extension of every table address (literals of gamedata/tables/addresses.h), so
// that each entry's full address is one compile-time constant (`Table<Row>::Address`); the
// managers' address constants are those.

inline constexpr std::string_view kTableFolder = PALVEX_TABLE_FOLDER;
inline constexpr std::string_view kTableExtension = PALVEX_TABLE_EXTENSION;

// "Assets/Database/" + file + ".json.bytes".
inline std::string TableAddress(std::string_view file) {
  std::string s;
  s.reserve(kTableFolder.size() + file.size() + kTableExtension.size());
  s.append(kTableFolder).append(file).append(kTableExtension);
  return s;
}

// Specialised for every row record of the catalogue.
template <class Row>
struct Table;

// Row records in load order.
template <class... Rows>
struct TableList {
  static constexpr std::size_t size = sizeof...(Rows);
};

template <class... A, class... B>
constexpr TableList<A..., B...> operator+(TableList<A...>, TableList<B...>) {
  return {};
}

// Calls `f.template operator()<Row>()` for every row of the list, in order.
template <class... Rows, class F>
constexpr void ForEachTable(TableList<Rows...>, F&& f) {
  (f.template operator()<Rows>(), ...);
}

// A table's text (decrypted) read into its wrapper record, as engine::json::FromJson reads it, and
// the wrapper written as text, as engine::json::ToJson writes it. Each table's pair is compiled
// once, in the unit of its owner's tables (gamedata/tables/<owner>_tables.cpp, see
// table_reading.h), so that the loaders, the tables tool, the tests and the benchmarks that read
// every table call them instead of compiling every reader again.
template <class Row>
typename Table<Row>::Wrap ReadTable(std::string_view json);
template <class Row>
std::string WriteTable(const typename Table<Row>::Wrap& wrap);

}  // namespace Palvex::GameData::Tables

// One catalogue entry, written inside namespace Palvex::GameData::Tables. Arguments: the owner,
// the file (a string literal), the row record and its wrapper (bare names of
// Palvex::GameData::Data), the wrapper's member, and for an array the field lookups match on (empty
// for range tables), for a dictionary the row's key field.
#define PALVEX_TABLE_COMMON(OwnerV, FileV, RowT, WrapT, MemberF) \
  using Row = ::Palvex::GameData::Data::RowT;                    \
  using Wrap = ::Palvex::GameData::Data::WrapT;                  \
  static constexpr TableOwner Owner = TableOwner::OwnerV;        \
  static constexpr std::string_view File = FileV;                \
  static constexpr std::string_view RowName = #RowT;             \
  static constexpr std::string_view WrapName = #WrapT;           \
  static constexpr std::string_view Member = #MemberF;           \
  static constexpr auto Rows = &Wrap::MemberF;                   \
  static constexpr std::string_view Address = PALVEX_TABLE_FOLDER FileV PALVEX_TABLE_EXTENSION;

#define PALVEX_TABLE_NO_SECOND_INDEX                       \
  static constexpr SecondIndex Second = SecondIndex::None; \
  static constexpr std::string_view SecondKeyName = "";    \
  static constexpr std::nullptr_t SecondKey = nullptr;

#define PALVEX_TABLE_ARRAY(OwnerV, FileV, RowT, WrapT, MemberF, LookupName) \
  template <>                                                               \
  struct Table<::Palvex::GameData::Data::RowT> {                            \
    PALVEX_TABLE_COMMON(OwnerV, FileV, RowT, WrapT, MemberF)                \
    static constexpr ContainerKind Container = ContainerKind::Array;        \
    static constexpr std::string_view KeyName = LookupName;                 \
    static constexpr std::nullptr_t Key = nullptr;                          \
    PALVEX_TABLE_NO_SECOND_INDEX                                            \
  };

#define PALVEX_TABLE_DICTIONARY(OwnerV, FileV, RowT, WrapT, MemberF, KeyF) \
  template <>                                                              \
  struct Table<::Palvex::GameData::Data::RowT> {                           \
    PALVEX_TABLE_COMMON(OwnerV, FileV, RowT, WrapT, MemberF)               \
    static constexpr ContainerKind Container = ContainerKind::Dictionary;  \
    static constexpr std::string_view KeyName = #KeyF;                     \
    static constexpr auto Key = &Row::KeyF;                                \
    PALVEX_TABLE_NO_SECOND_INDEX                                           \
  };

// A dictionary with a second index (Unique or Grouped) on another key field.
#define PALVEX_TABLE_DICTIONARY2(OwnerV, FileV, RowT, WrapT, MemberF, KeyF, SecondV, SecondF) \
  template <>                                                                                 \
  struct Table<::Palvex::GameData::Data::RowT> {                                              \
    PALVEX_TABLE_COMMON(OwnerV, FileV, RowT, WrapT, MemberF)                                  \
    static constexpr ContainerKind Container = ContainerKind::Dictionary;                     \
    static constexpr std::string_view KeyName = #KeyF;                                        \
    static constexpr auto Key = &Row::KeyF;                                                   \
    static constexpr SecondIndex Second = SecondIndex::SecondV;                               \
    static constexpr std::string_view SecondKeyName = #SecondF;                               \
    static constexpr auto SecondKey = &Row::SecondF;                                          \
  };
