// The one loader of the static tables, generic over the catalogue entries of tables/table.h.
//
// LoadTables(OwnerTables{}, sink) loads the tables of one manager:
//  1. begins the asset load of every table, in the list's order, keeping each handle;
//  2. awaits all the loads together;
//  3. in the list's order: takes the text asset's bytes, decrypts and parses them into the table's
//     wrapper record, builds the table's container from the wrapper's row array, hands it to
//     `sink` and releases the handle.
// A load that failed, bytes that do not decrypt or parse, and a repeated dictionary key fail the
// task with that error; the tables already handed over stay with the manager. Every handle is
// released whether the load succeeds or fails.
//
// The container handed to `sink` (a callable taking it by value) is, by the entry's kind:
//   array                         std::vector<Row>, in file order
//   dictionary                    ReadOnlyDictionary<int32_t, Row>, in file order
//   dictionary + unique index     IndexedTable<Row, Row>: the dictionary and one by the second key
//   dictionary + grouped index    IndexedTable<Row, std::vector<Row>>: the rows of each second key
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/task.h"
#include "engine/platform/crypto.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/tables/table.h"
#include "gamedata/tables/table_containers.h"

namespace Palvex::GameData::Tables {

namespace detail {

using TextHandle = engine::AssetHandle<std::shared_ptr<const engine::TextAsset>>;

template <class Row, auto Key>
ReadOnlyDictionary<int32_t, Row> IndexRows(const std::vector<Row>& rows) {
  static_assert(std::is_same_v<decltype(Key), int32_t Row::*>, "table keys are 32-bit integer fields of the row");
  Dictionary<int32_t, Row> d;
  d.Reserve(rows.size());
  for (const Row& row : rows) d.Add(row.*Key, row);
  return ReadOnlyDictionary<int32_t, Row>(std::move(d));
}

template <class Row, auto Key>
ReadOnlyDictionary<int32_t, std::vector<Row>> GroupRows(const std::vector<Row>& rows) {
  static_assert(std::is_same_v<decltype(Key), int32_t Row::*>, "table keys are 32-bit integer fields of the row");
  Dictionary<int32_t, std::vector<Row>> d;
  for (const Row& row : rows) {
    if (auto* group = d.Find(row.*Key)) {
      group->push_back(row);
    } else {
      d.Add(row.*Key, std::vector<Row>{row});
    }
  }
  return ReadOnlyDictionary<int32_t, std::vector<Row>>(std::move(d));
}

// The container of one table, built from its parsed rows.
template <class Row>
auto BuildContainer(std::vector<Row>&& rows) {
  using T = Table<Row>;
  if constexpr (T::Container == ContainerKind::Array) {
    return std::move(rows);
  } else if constexpr (T::Second == SecondIndex::None) {
    return IndexRows<Row, T::Key>(rows);
  } else if constexpr (T::Second == SecondIndex::Unique) {
    return IndexedTable<Row, Row>{IndexRows<Row, T::Key>(rows), IndexRows<Row, T::SecondKey>(rows)};
  } else {
    return IndexedTable<Row, std::vector<Row>>{IndexRows<Row, T::Key>(rows), GroupRows<Row, T::SecondKey>(rows)};
  }
}

// Releases every handle it holds when it goes away (a released handle is not released twice).
template <std::size_t N>
struct HandleSet {
  std::array<TextHandle, N> handles;
  ~HandleSet() {
    for (auto& h : handles) h.Release();
  }
};

template <class Row, class Sink>
void ParseOne(const TextHandle& handle, Sink& sink) {
  using T = Table<Row>;
  if (handle.Status() == engine::AsyncOperationStatus::Failed) {
    if (auto error = handle.OperationException()) std::rethrow_exception(error);
    throw engine::AssetLoadException("Loading '" + handle.Address() + "' failed.");
  }
  const auto& asset = handle.Result();
  if (!asset) throw engine::NullReferenceException();
  // Helper::ParseFromEncryptedData, with the reading compiled once for the table (ReadTable).
  auto wrap = ReadTable<Row>(::Palvex::Common::AESEncrypt::DecryptFromByte(engine::crypto::AsBytes(asset->bytes)));
  sink(BuildContainer<Row>(std::move(wrap.*T::Rows)));
  handle.Release();
}

template <class... Rows, class Sink, std::size_t... I>
void ParseAll(const std::array<TextHandle, sizeof...(Rows)>& handles, Sink& sink, std::index_sequence<I...>) {
  (ParseOne<Rows>(handles[I], sink), ...);
}

}  // namespace detail

template <class... Rows, class Sink>
engine::Task<void> LoadTables(TableList<Rows...>, Sink sink) {
  constexpr std::size_t N = sizeof...(Rows);
  // Braced lists run left to right: the loads begin in the list's order.
  detail::HandleSet<N> loads{{engine::Assets::LoadText(std::string(Table<Rows>::Address))...}};
  std::vector<engine::Task<std::shared_ptr<const engine::TextAsset>>> waits;
  waits.reserve(N);
  for (const auto& h : loads.handles) waits.push_back(h.AsTask());
  // A failed load completes with an empty result; its error is raised when its turn comes.
  co_await engine::WhenAll(std::move(waits));
  detail::ParseAll<Rows...>(loads.handles, sink, std::make_index_sequence<N>{});
}

}  // namespace Palvex::GameData::Tables
