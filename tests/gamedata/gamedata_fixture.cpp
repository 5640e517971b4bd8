/*
 * Builds encrypted table text and moves raw bytes in and out of a per-test data folder. SetUp
 * installs the key that encryption and decryption share, and TearDown clears it, so the helpers
 * that encrypt or decrypt belong between the two. File helpers resolve names through DataFile.
 */
#include "tests/gamedata/gamedata_fixture.h"

#include "gamedata/tables/catalogue_list.h"

namespace gamedata_test {

std::string Encrypted(std::string_view text) {
  auto bytes = Palvex::Common::AESEncrypt::EncryptToByte(text);
  return std::string(bytes.begin(), bytes.end());
}

void ProvideEmptyTables() {
  for (const auto& table : Palvex::GameData::Tables::CatalogueList()) {
    // A member called Rows would give {"Rows":[]}, encrypted.
    engine::AssetCatalog::OverrideText(std::string(table.address),
                                       Encrypted("{\"" + std::string(table.member) + "\":[]}"));
  }
}

void GameDataTest::SetUp() {
  fs::create_directories(dir_ / "data");
  Palvex::Common::AESEncrypt::SetKeyText(kKeyText);
}

void GameDataTest::TearDown() { Palvex::Common::AESEncrypt::ClearKeyText(); }

fs::path GameDataTest::DataFile(std::string_view name) const { return dir_ / "data" / std::string(name); }

void GameDataTest::WriteDataFile(std::string_view name, std::string_view bytes) const {
  // The name may hold a subfolder, as in "Cache/x"; ofstream creates no folders itself.
  fs::create_directories(DataFile(name).parent_path());
  std::ofstream f(DataFile(name), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GameDataTest::ReadDataFile(std::string_view name) const {
  // A missing file reads as an empty string, just like an empty one.
  std::ifstream f(DataFile(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string GameDataTest::DecryptedDataFile(std::string_view name) const {
  return Palvex::Common::AESEncrypt::DecryptFromByte(engine::crypto::AsBytes(ReadDataFile(name)));
}

std::vector<std::string> GameDataTest::CacheFiles() const {
  std::vector<std::string> out;
  // directory_iterator throws on a missing folder.
  if (!fs::exists(dir_ / "data" / "Cache")) return out;
  for (const auto& e : fs::directory_iterator(dir_ / "data" / "Cache")) out.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting lets tests compare against a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace gamedata_test
