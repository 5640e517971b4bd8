/*
 * Encrypts and decrypts table files in scratch folders and compares the results with the openssl
 * command, so that an error made alike in both directions cannot cancel itself out. An encrypted
 * file is a 16-byte vector followed by AES-256-CBC blocks, and the tests take it apart or put it
 * together by hand to suit openssl. Further tests cover refused input, which must leave no output
 * file behind, and the choice of key between a settings file and a given text. The tests that need
 * openssl are skipped where it is not installed.
 */
#include <array>
#include <cstdio>
#include <string>

#include "engine/base/exceptions.h"
#include "engine/platform/crypto.h"
#include "tests/tools/tables_test_util.h"
#include "tools/tables/table_files.h"

namespace {

using namespace Palvex::TablesTool;
using namespace tables_test;

// The 32 characters are used directly as the 32 bytes of an AES-256 key. KeyHex spells the same
// bytes ('0' is 30, 'v' is 76), so the two must change together.
constexpr const char* kKey = "0123456789abcdefghijklmnopqrstuv";
// The same key as hexadecimal bytes, for the openssl command.
std::string KeyHex() { return "303132333435363738396162636465666768696a6b6c6d6e6f707172737475" "76"; }

// Returns the command's standard output, read by byte count so that binary output with zero bytes
// survives. The status is -1 if the command could not be started, otherwise what pclose gives,
// which is 0 only for a successful exit.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  status = ::pclose(p);
  return out;
}

bool HaveOpenssl() {
  int status = 0;
  RunCommand("openssl version >/dev/null 2>&1", status);
  return status == 0;
}

TEST(TablesFiles, FolderEncryptionIsReadByOpensslAndDecryptsBack) {
  if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
  ScratchDir dir;
  // Only the input folder is created here; the other two are left to EncryptPath and DecryptPath.
  const fs::path in = dir.path() / "in", out = dir.path() / "out", back = dir.path() / "back";
  fs::create_directories(in);
  // The accented letter is written as two UTF-8 bytes in an ordinary literal between the raw ones,
  // since raw strings do not process \x escapes.
  const std::string hero = R"({"Heroes":[{"Id":1,"Name":"Ember Knight","Desc":"caf)" "\xC3\xA9" R"("}]})";
  const std::string empty = R"({"Books":[]})";
  WriteFile(in / "Hero.json", hero);
  WriteFile(in / "Book.json", empty);
  WriteFile(in / "notes.txt", "not a table");

  // The count is of tables written: notes.txt is passed over.
  EXPECT_EQ(EncryptPath(kKey, in, out), 2);
  ASSERT_TRUE(fs::exists(out / "Hero.json.bytes"));
  ASSERT_TRUE(fs::exists(out / "Book.json.bytes"));
  EXPECT_FALSE(fs::exists(out / "notes.txt.bytes"));
  for (const auto& [name, plain] : {std::pair{"Hero", hero}, std::pair{"Book", empty}}) {
    // Padding is always added, so the 12 bytes of the empty table become one block and the file 16
    // + 16 = 32 bytes; a text of exactly 16 bytes would take two blocks.
    const std::string bytes = ReadFile(out / (std::string(name) + ".json.bytes"));
    // A 16-byte vector, then whole blocks with one block of padding at most.
    ASSERT_EQ(bytes.size(), 16 + 16 * (plain.size() / 16 + 1)) << name;
    // openssl takes the vector as a hexadecimal argument, not from the file, so the first 16 bytes
    // are split off and only the rest is given as input.
    const fs::path cipher = dir.path() / (std::string(name) + ".cipher");
    WriteFile(cipher, bytes.substr(16));
    const std::string iv =
        engine::crypto::HexEncode(engine::crypto::AsBytes(std::string_view(bytes).substr(0, 16)));
    int status = 0;
    const std::string got = RunCommand("openssl enc -d -aes-256-cbc -K " + KeyHex() + " -iv " + iv + " -in " +
                                    cipher.string() + " 2>/dev/null",
                                status);
    EXPECT_EQ(status, 0) << name;
    EXPECT_EQ(got, plain) << name;
  }

  EXPECT_EQ(DecryptPath(kKey, out, back), 2);
  EXPECT_EQ(ReadFile(back / "Hero.json"), hero);
  EXPECT_EQ(ReadFile(back / "Book.json"), empty);
}

TEST(TablesFiles, DecryptsWhatOpensslEncrypts) {
  if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
  ScratchDir dir;
  const std::string plain = R"({"Gems":[{"Id":1,"SuccessRateChange":10}]})";
  const std::string iv = "000102030405060708090a0b0c0d0e0f";
  WriteFile(dir.path() / "plain.json", plain);
  int status = 0;
  const std::string cipher = RunCommand("openssl enc -aes-256-cbc -K " + KeyHex() + " -iv " + iv + " -in " +
                                     (dir.path() / "plain.json").string() + " 2>/dev/null",
                                 status);
  ASSERT_EQ(status, 0);
  // The vector goes in front as 16 raw bytes, not as its 32 hexadecimal digits.
  WriteFile(dir.path() / "Gem.json.bytes",
            engine::crypto::AsString(engine::crypto::HexDecode(iv)) + cipher);
  DecryptFile(kKey, dir.path() / "Gem.json.bytes", dir.path() / "Gem.json");
  EXPECT_EQ(ReadFile(dir.path() / "Gem.json"), plain);
}

TEST(TablesFiles, RefusesWhatWouldMakeABadAsset) {
  ScratchDir dir;
  WriteFile(dir.path() / "Broken.json", R"({"Heroes":[)");
  WriteFile(dir.path() / "Good.json", R"({"Heroes":[]})");
  // Not JSON: nothing is written.
  EXPECT_THROW(EncryptFile(kKey, dir.path() / "Broken.json", dir.path() / "Broken.json.bytes"), engine::FormatException);
  EXPECT_FALSE(fs::exists(dir.path() / "Broken.json.bytes"));
  // A key of the wrong size.
  EXPECT_THROW(EncryptFile("short", dir.path() / "Good.json", dir.path() / "Good.json.bytes"), engine::ArgumentException);
  // Another key cannot read the file.
  EncryptFile(kKey, dir.path() / "Good.json", dir.path() / "Good.json.bytes");
  // The wrong key must give this exception whether the padding fails or, as in the next test,
  // happens to hold.
  EXPECT_THROW(DecryptFile("vutsrqponmlkjihgfedcba9876543210", dir.path() / "Good.json.bytes", dir.path() / "x.json"),
               engine::CryptographicException);
}

// A file whose padding checks under the key but whose text is noise: made with `openssl enc
// -aes-256-ecb -nopad -d` on a block of 0x42 bytes, the IV chosen so that the plain block is
// fifteen "{" and a padding byte 1 (`openssl enc -d -aes-256-cbc` prints "{{{{{{{{{{{{{{{").
TEST(TablesFiles, NoiseThatPassesThePaddingCheckIsNotWritten) {
  ScratchDir dir;
  const std::string hex = "077829982f7640f3c9aec5625b3b8f0d42424242424242424242424242424242";
  std::string file;
  // Each pair of digits becomes one byte, so the 64 digits give a 32-byte file: the vector and one
  // block.
  for (size_t i = 0; i < hex.size(); i += 2) file.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  WriteFile(dir.path() / "Noise.json.bytes", file);
  EXPECT_THROW(DecryptFile("vutsrqponmlkjihgfedcba9876543210", dir.path() / "Noise.json.bytes", dir.path() / "Noise.json"),
               engine::CryptographicException);
  EXPECT_FALSE(fs::exists(dir.path() / "Noise.json"));
}

TEST(TablesFiles, KeyComesFromTheSettingsFileWhenItExists) {
  ScratchDir dir;
  const fs::path settings = dir.path() / "settings.json";
  // Also a valid 32 characters, but different from kKey, so the result shows which source was
  // used.
  const std::string other = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  WriteFile(settings, R"({"aes_key": ")" + std::string(kKey) + R"(", "server": "x"})");
  EXPECT_EQ(ResolveKeyText(settings, other), kKey);
  EXPECT_EQ(ResolveKeyText(dir.path() / "missing.json", other), other);
  EXPECT_THROW(ResolveKeyText(dir.path() / "missing.json", std::nullopt), engine::ArgumentException);

  WriteFile(settings, R"({"server": "x"})");
  // A settings file that exists but lacks the key is an error; the given key is not used in its
  // place.
  EXPECT_THROW(ResolveKeyText(settings, other), engine::ArgumentException);
  // A key of the wrong length is refused without showing it.
  WriteFile(settings, R"({"aes_key": "secret-but-short"})");
  // EXPECT_THROW would not give access to the message, so the exception is caught by hand. The
  // rejected key has 16 characters, a valid length for AES-128 but not for the 32 needed here.
  try {
    ResolveKeyText(settings, std::nullopt);
    ADD_FAILURE() << "a short key was accepted";
  } catch (const engine::ArgumentException& e) {
    EXPECT_EQ(std::string(e.what()).find("secret-but-short"), std::string::npos) << e.what();
  }
}

}  // namespace
