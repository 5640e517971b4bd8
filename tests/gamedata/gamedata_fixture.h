// A temporary persistent data folder, a key for the encrypted files, the engine harness, and
// small table fixtures encrypted here and served through asset overrides.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/tables/table.h"
#include "support/temp_folder.h"

namespace gamedata_test {

namespace fs = std::filesystem;

inline constexpr const char* kKeyText = "Tables-And-Caches-Test-Key-0042!";

// The encrypted form of a text, as the bytes of a text asset or a file.
std::string Encrypted(std::string_view text);

// Serves the table of `Row` with the given bytes, or with the given JSON array of rows.
template <class Row>
void ProvideTableBytes(std::string bytes) {
  engine::AssetCatalog::OverrideText(std::string(Palvex::GameData::Tables::Table<Row>::Address), std::move(bytes));
}
template <class Row>
void ProvideTable(std::string_view rowsJson) {
  using T = Palvex::GameData::Tables::Table<Row>;
  ProvideTableBytes<Row>(Encrypted("{\"" + std::string(T::Member) + "\":" + std::string(rowsJson) + "}"));
}
// Serves every table of the list with no rows.
template <class... Rows>
void ProvideEmptyTables(Palvex::GameData::Tables::TableList<Rows...>) {
  (ProvideTable<Rows>("[]"), ...);
}
// Serves every table of the catalogue with no rows, in its order.
void ProvideEmptyTables();

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path DataFile(std::string_view name) const;
  void WriteDataFile(std::string_view name, std::string_view bytes) const;
  std::string ReadDataFile(std::string_view name) const;
  // The plain text of an encrypted file of the data folder.
  std::string DecryptedDataFile(std::string_view name) const;
  // The names of the files in the data folder's "Cache", sorted.
  std::vector<std::string> CacheFiles() const;

  test_support::TempFolder folder_{"gamedata", "data"};
  fs::path dir_ = folder_.path();
  engine::test::Harness harness_;
};

}  // namespace gamedata_test
