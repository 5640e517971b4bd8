// The encrypted file store: the byte format against the openssl command, the record-level loads
// and their edge cases, crash-safe saves, the packaged-default copy and the key setting.
#include <gtest/gtest.h>

#include "support/command.h"
#include "support/temp_folder.h"

#include "engine/platform/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/content/assets.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/test/harness.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/common/save_load_manager.h"
#include "foundation/common/time_countdown.h"
#include "foundation/core/read_write_file.h"

namespace {

namespace fs = std::filesystem;
using Kordan::Common::ReadWriteFile;
using Palvex::Common::AESEncrypt;
using Palvex::GameData::SaveLoadDisk::ISaveLoad;
using Palvex::GameData::SaveLoadDisk::SaveLoadManager;

// The key text of these tests and its bytes in hexadecimal (from od -tx1), for the openssl command.
constexpr const char* kKeyText = "Cache-Key-For-Tests-0123456789ab";
// The bytes of kKeyText as 64 hexadecimal digits, the form that the -K option takes. The two must
// be changed together, or the tests against openssl fail.
constexpr const char* kKeyHex = "43616368652d4b65792d466f722d54657374732d303132333435363738396162";
constexpr const char* kOtherKeyText = "Another-Key-Of-Tests-9876543210z";

// Music and SoundFx start as true, so the tests can tell a field that kept its initial value, as
// when the JSON leaves it out, from one set to zero, as when there is no file.
struct Setting {
  bool Music = true;
  bool SoundFx = true;
  int32_t CountClickCancelRateApp = 0;
  bool IsClickOKRateApp = false;
  std::string Name;
  // The order here is the order of the members in saved JSON, which the hand-written texts below
  // rely on.
  PALVEX_JSON_FIELDS(Setting, Music, SoundFx, CountClickCancelRateApp, IsClickOKRateApp, Name)
  bool operator==(const Setting&) const = default;
};

// A record with a countdown, which is held in memory only.
struct Chain {
  int32_t Cycle = 0;
  std::vector<int32_t> Rows;
  Palvex::GameData::Data::TimeCountdown timeCountdown;
  // Placed behind the countdown, so a save that leaves the countdown out must still write this
  // field and a load must still find it.
  int32_t After = 0;
  PALVEX_JSON_FIELDS(Chain, Cycle, Rows, timeCountdown, After)
};

struct Empty {
  PALVEX_JSON_EMPTY(Empty)
};

using test_support::RunCommand;

bool HaveOpenssl() {
  int status = 0;
  RunCommand("openssl version >/dev/null 2>&1", status);
  return status == 0;
}

// A missing file gives an empty string, the same as an empty file, so tests that must know the
// difference ask fs::exists. Binary mode keeps the bytes as they are.
std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives a test its own folder with data, assets and work side by side: the store reads and writes
// in data, packaged files come from assets, and work holds the files exchanged with openssl.
class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store makes no folders itself, so data/Cache has to be there before the first save.
    fs::create_directories(dir_ / "data" / "Cache");
    fs::create_directories(dir_ / "assets");
    fs::create_directories(dir_ / "work");
    oldAssetRoot_ = engine::AssetCatalog::Root();
    engine::AssetCatalog::SetRoot((dir_ / "assets").string());
    AESEncrypt::SetKeyText(kKeyText);
  }
  void TearDown() override {
    // The hook, the key and the asset root are static settings that outlive the fixture; a test
    // that stops half-way would otherwise hand them to the next one.
    engine::FileIO::SetWriteHook(nullptr);
    AESEncrypt::ClearKeyText();
    engine::AssetCatalog::SetRoot(oldAssetRoot_);
  }

  fs::path Data(const std::string& name) const { return dir_ / "data" / name; }
  std::vector<std::string> CacheEntries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "data" / "Cache")) out.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before a test compares
    // them.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The file openssl makes for `plain` under the key with a vector from `openssl rand`: vector first.
  std::string OpensslFile(const std::string& plain, const std::string& extraFlags = "") {
    int status = 0;
    std::string ivHex = RunCommand("openssl rand -hex 16", status);
    EXPECT_EQ(status, 0);
    while (!ivHex.empty() && (ivHex.back() == '\n' || ivHex.back() == '\r')) ivHex.pop_back();
    EXPECT_EQ(ivHex.size(), 32u);
    WriteAll(dir_ / "work" / "plain", plain);
    std::string cipher = RunCommand("openssl enc -aes-256-cbc " + extraFlags + " -K " + kKeyHex + " -iv " + ivHex + " -in " +
                                 (dir_ / "work" / "plain").string() + " 2>/dev/null",
                             status);
    EXPECT_EQ(status, 0);
    std::string iv;
    // Turns each pair of digits into one byte: "a3" is read in base 16 as 163 and stored as the
    // byte 0xA3. The vector goes first, which is where the store looks for it.
    for (size_t i = 0; i < ivHex.size(); i += 2) iv.push_back(static_cast<char>(std::stoi(ivHex.substr(i, 2), nullptr, 16)));
    return iv + cipher;
  }

  // What openssl decrypts from one of our files (vector first).
  std::string OpensslDecrypt(const std::string& file) {
    int status = 0;
    std::string ivHex;
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < 16; ++i) {
      // Writes a byte as two digits, high half first: 0xA3 gives index 10, the letter a, then
      // index 3. The cast to unsigned char matters, because a negative char would give an index
      // before the table.
      ivHex.push_back(hex[static_cast<unsigned char>(file[i]) >> 4]);
      ivHex.push_back(hex[static_cast<unsigned char>(file[i]) & 15]);
    }
    // Everything behind the 16-byte vector is cipher text. The file has to hold at least those 16
    // bytes, or the loop above and substr go past its end.
    WriteAll(dir_ / "work" / "cipher", file.substr(16));
    std::string plain = RunCommand(std::string("openssl enc -d -aes-256-cbc -K ") + kKeyHex + " -iv " + ivHex + " -in " +
                                (dir_ / "work" / "cipher").string() + " 2>/dev/null",
                            status);
    EXPECT_EQ(status, 0) << "openssl could not decrypt the file";
    return plain;
  }

  // Members are built in this order and destroyed in reverse: dir_ reads folder_, so it has to
  // come after it, and the harness and the store are gone before the folder object is.
  test_support::TempFolder folder_{"store", "data"};
  fs::path dir_ = folder_.path();
  engine::test::Harness harness_;
  SaveLoadManager store_;
  ISaveLoad& store() { return store_; }
  std::string oldAssetRoot_;
};

TEST_F(FileStoreTest, FilesWrittenByTheOpensslCommandLoad) {
  if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
  struct Case {
    const char* what;
    std::string plain;
    Setting expected;
  };
  // Fields that the JSON leaves out are expected at the record's initial values, for example Music
  // as true in the second case. The last text is 16 characters long, so padding adds a whole extra
  // block and the file is 16 + 32 = 48 bytes.
  const Case cases[] = {
      {"plain record", R"({"Music":false,"SoundFx":true,"CountClickCancelRateApp":4,"IsClickOKRateApp":true,"Name":"Ann"})",
       {false, true, 4, true, "Ann"}},
      {"leading byte-order mark", "\xEF\xBB\xBF" R"({"CountClickCancelRateApp":2})", {true, true, 2, false, ""}},
      {"non-ASCII text", R"({"Name":"Caf)" "\xC3\xA9" R"( \u20ac"})", {true, true, 0, false, "Caf\xC3\xA9 \xE2\x82\xAC"}},
      {"members in another order, unknown ones",
       R"({"Extra":[1,2],"Name":"x","Music":false})", {false, true, 0, false, "x"}},
      {"exactly one block of text", R"({"Name":"abcde"})", {true, true, 0, false, "abcde"}},
  };
  for (const Case& c : cases) {
    WriteAll(Data("Cache/Setting.json.bytes"), OpensslFile(c.plain));
    auto [ok, record] = harness_.Await(store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes"));
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(record, c.expected) << c.what;
  }

  // The Base64 form of such a file reads through DecryptFromString.
  const std::string file = OpensslFile("{}");
  EXPECT_EQ(AESEncrypt::DecryptFromString(engine::crypto::Base64Encode(engine::crypto::AsBytes(file))), "{}");
}

TEST_F(FileStoreTest, OurFilesDecryptWithTheOpensslCommand) {
  if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
  struct Case {
    const char* what;
    std::function<void()> save;
    std::string json;  // written by hand from the record
  };
  // The cases save under one name, and the loop reads that name back. The texts fix the exact
  // output: member order, no spaces, and non-ASCII letters as plain UTF-8 bytes rather than
  // escapes.
  const Case cases[] = {
      {"value record",
       [&] { store().SaveAESToFile(Setting{false, true, 3, false, "Caf\xC3\xA9"}, "Cache/Setting.json.bytes"); },
       R"({"Music":false,"SoundFx":true,"CountClickCancelRateApp":3,"IsClickOKRateApp":false,"Name":"Caf)" "\xC3\xA9" R"("})"},
      {"reference record",
       [&] { store().SaveAESToFile(std::make_shared<Setting>(Setting{true, false, 0, true, ""}), "Cache/Setting.json.bytes"); },
       R"({"Music":true,"SoundFx":false,"CountClickCancelRateApp":0,"IsClickOKRateApp":true,"Name":""})"},
      {"countdown left out",
       [&] {
         Chain chain{2, {5, 6}, Palvex::GameData::Data::TimeCountdown(90), 7};
         store().SaveAESToFile(chain, "Cache/Setting.json.bytes");
       },
       R"({"Cycle":2,"Rows":[5,6],"After":7})"},
      {"empty object", [&] { store().SaveAESToFile(Empty{}, "Cache/Setting.json.bytes"); }, "{}"},
  };
  for (const Case& c : cases) {
    c.save();
    // For the countdown case the text has 34 characters, so the file is 16 + 16 × (34 / 16 + 1) =
    // 16 + 48 = 64 bytes.
    const std::string file = ReadAll(Data("Cache/Setting.json.bytes"));
    // 16 + 16 × (n div 16 + 1) bytes for n bytes of text.
    EXPECT_EQ(file.size(), 16 + 16 * (c.json.size() / 16 + 1)) << c.what;
    EXPECT_EQ(OpensslDecrypt(file), c.json) << c.what;
  }
  // The last case left the file for {}: 2 characters fill one padded block, which makes 16 + 16 =
  // 32. A longer record added at the end of the list would change this.
  EXPECT_EQ(ReadAll(Data("Cache/Setting.json.bytes")).size(), 32u);
  EXPECT_EQ(AESEncrypt::EncryptToByte("{}").size(), 32u);
  // The Base64 form carries the same bytes.
  const auto bytes = engine::crypto::Base64Decode(AESEncrypt::EncryptToString("{\"a\":1}"));
  EXPECT_EQ(OpensslDecrypt(engine::crypto::AsString(bytes)), "{\"a\":1}");
}

TEST_F(FileStoreTest, TwoSavesOfOneRecordDifferAndBothLoad) {
  const Setting record{false, false, 9, true, "twice"};
  store().SaveAESToFile(record, "Cache/Setting.json.bytes");
  const std::string first = ReadAll(Data("Cache/Setting.json.bytes"));
  store().SaveAESToFile(record, "Cache/Setting.json.bytes");
  const std::string second = ReadAll(Data("Cache/Setting.json.bytes"));
  EXPECT_EQ(first.size(), second.size());
  EXPECT_NE(first.substr(0, 16), second.substr(0, 16));  // a new vector each time
  EXPECT_NE(first, second);
  // The second save replaced the first file, so both contents are put back in turn and loaded. The
  // vector travels in the file, so a load needs nothing else but the key.
  for (const std::string& file : {first, second}) {
    WriteAll(Data("Cache/Setting.json.bytes"), file);
    auto [ok, loaded] = harness_.Await(store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(loaded, record);
  }
  // The countdown field comes back as a fresh countdown.
  store().SaveAESToFile(Chain{1, {2}, Palvex::GameData::Data::TimeCountdown(500), 3}, "Cache/Chain.json.bytes");
  auto [ok, chain] = harness_.Await(store().TryLoadAESFromDisk<Chain>("Cache/Chain.json.bytes"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(chain.Cycle, 1);
  EXPECT_EQ(chain.After, 3);
  // Saved with 500 but not part of the text, so the load starts it at 0, while Cycle and After on
  // either side keep their values.
  EXPECT_EQ(chain.timeCountdown.DefaultTimeUntilZero, 0.0);
}

// The try-loads report an absent file, an empty one and an absent folder alike, as false and
// without an error. Compare the next test, where a file with even one unreadable byte fails the
// load.
TEST_F(FileStoreTest, MissingAndEmptyFilesGiveNoRecordOfEitherKind) {
  WriteAll(Data("Cache/Empty.json.bytes"), "");
  for (const char* name : {"Cache/Missing.json.bytes", "Cache/Empty.json.bytes", "NoFolder/Missing.json.bytes"}) {
    auto [okValue, value] = harness_.Await(store().TryLoadAESFromDisk<Setting>(name));
    EXPECT_FALSE(okValue) << name;
    // Every field at its zero value, not at the record's initial value.
    EXPECT_EQ(value, (Setting{false, false, 0, false, ""})) << name;
    auto [okRef, ref] = harness_.Await(store().TryLoadAESFromDisk<std::shared_ptr<Setting>>(name));
    EXPECT_FALSE(okRef) << name;
    EXPECT_EQ(ref, nullptr) << name;
    auto [okJson, json] = harness_.Await(store().TryLoadJsonFromDisk<std::shared_ptr<Setting>>(name));
    EXPECT_FALSE(okJson) << name;
    EXPECT_EQ(json, nullptr) << name;
  }
  // A reference record that is there loads as a new record.
  store().SaveAESToFile(Setting{false, true, 1, false, "r"}, "Cache/Setting.json.bytes");
  auto [ok, ref] = harness_.Await(store().TryLoadAESFromDisk<std::shared_ptr<Setting>>("Cache/Setting.json.bytes"));
  ASSERT_TRUE(ok);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(*ref, (Setting{false, true, 1, false, "r"}));
  // An empty reference cannot be saved, and nothing is written.
  EXPECT_THROW(store().SaveAESToFile(std::shared_ptr<Setting>(), "Cache/Null.json.bytes"), engine::ArgumentNullException);
  EXPECT_FALSE(fs::exists(Data("Cache/Null.json.bytes")));
}

TEST_F(FileStoreTest, FilesThatDoNotDecryptOrParseFailTheLoadAndStayOnDisk) {
  // The key has to be put back before the other samples are made: this one alone is sealed under
  // the other key, while notJson, wrongShape and emptyText must decrypt and fail on their text.
  AESEncrypt::SetKeyText(kOtherKeyText);
  const auto otherKeyFile = AESEncrypt::EncryptToByte(R"({"Music":false,"Name":"from another key"})");
  AESEncrypt::SetKeyText(kKeyText);
  const auto notJson = AESEncrypt::EncryptToByte("Music=false");
  const auto wrongShape = AESEncrypt::EncryptToByte(R"({"CountClickCancelRateApp":"three"})");
  const auto emptyText = AESEncrypt::EncryptToByte("");
  // 32 bytes, a vector and one block, which the cases below cut to 15, 16 and 31: too short for
  // the vector, no block at all, and a block that is not whole.
  const std::string good = engine::crypto::AsString(AESEncrypt::EncryptToByte("{}"));

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"1 byte", std::string(1, '\x01')},
      {"15 bytes", good.substr(0, 15)},
      {"only a vector", good.substr(0, 16)},
      {"a block cut short", good.substr(0, 31)},
      {"a vector and a block of zeros", std::string(32, '\0')},
      {"another key", engine::crypto::AsString(otherKeyFile)},
      {"not JSON", engine::crypto::AsString(notJson)},
      {"a member of the wrong kind", engine::crypto::AsString(wrongShape)},
      {"empty text", engine::crypto::AsString(emptyText)},
  };
  for (const Case& c : cases) {
    WriteAll(Data("Cache/Setting.json.bytes"), c.bytes);
    auto task = store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes");
    // RunUntil is used instead of Await, which would throw here, so the faulted state can be
    // checked before Result raises the error.
    harness_.RunUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsFaulted()) << c.what;
    // Text decrypted under the wrong key can now and then end in valid padding and fail at the
    // JSON reader instead, so the loop asks only for the shared base engine::Exception; exact
    // kinds are checked after it.
    EXPECT_THROW(task.Result(), engine::Exception) << c.what;
    auto plain = store().LoadAESFromDisk<Setting>("Cache/Setting.json.bytes");
    harness_.RunUntil([&] { return plain.IsCompleted(); });
    EXPECT_TRUE(plain.IsFaulted()) << c.what;
    EXPECT_EQ(ReadAll(Data("Cache/Setting.json.bytes")), c.bytes) << c.what << ": the store changed the file";
  }

  // The kinds of error: decryption failures are the cipher's, parse failures the reader's.
  WriteAll(Data("Cache/Setting.json.bytes"), good.substr(0, 15));
  EXPECT_THROW(harness_.Await(store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes")), engine::CryptographicException);
  WriteAll(Data("Cache/Setting.json.bytes"), engine::crypto::AsString(notJson));
  EXPECT_THROW(harness_.Await(store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes")), engine::json::JsonException);
}

TEST_F(FileStoreTest, PlainLoadsNameTheEmptyFileAndRaiseForAMissingOne) {
  WriteAll(Data("Cache/Empty.json.bytes"), "");
  WriteAll(Data("Cache/Empty.json"), "");
  // Takes either kind of load task. The type name must be the plain Exception, not a derived kind,
  // and the message carries the name as the caller passed it. ASSERT_TRUE leaves just this lambda,
  // and the test goes on.
  auto expectMessage = [&](auto task, const std::string& message) {
    harness_.RunUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsFaulted());
    try {
      task.Result();
    } catch (const engine::Exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
      EXPECT_STREQ(e.TypeName(), "Exception");
    }
  };
  expectMessage(store().LoadAESFromDisk<Setting>("Cache/Empty.json.bytes"), "json from file is empty. Cache/Empty.json.bytes");
  expectMessage(store().LoadJsonFromDisk<Setting>("Cache/Empty.json"), "json from file is empty. Cache/Empty.json");
  // Here the plain loads differ from the try-loads: a missing file is an error of its own kind,
  // apart from the empty file above.
  EXPECT_THROW(harness_.Await(store().LoadAESFromDisk<Setting>("Cache/Missing.json.bytes")), engine::FileNotFoundException);
  EXPECT_THROW(harness_.Await(store().LoadJsonFromDisk<Setting>("Cache/Missing.json")), engine::FileNotFoundException);

  // Plain JSON files: written as compact text, read back, the try-form too.
  store().SaveJsonToFile(Setting{false, true, 2, false, "j"}, "Cache/Plain.json");
  EXPECT_EQ(ReadAll(Data("Cache/Plain.json")),
            R"({"Music":false,"SoundFx":true,"CountClickCancelRateApp":2,"IsClickOKRateApp":false,"Name":"j"})");
  EXPECT_EQ(harness_.Await(store().LoadJsonFromDisk<Setting>("Cache/Plain.json")), (Setting{false, true, 2, false, "j"}));
  auto [ok, loaded] = harness_.Await(store().TryLoadJsonFromDisk<Setting>("Cache/Plain.json"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(loaded.Name, "j");
  // Encrypted loads of an existing file.
  store().SaveAESToFile(Setting{true, false, 5, true, "e"}, "Cache/Enc.json.bytes");
  EXPECT_EQ(harness_.Await(store().LoadAESFromDisk<std::shared_ptr<Setting>>("Cache/Enc.json.bytes"))->CountClickCancelRateApp, 5);
}

TEST_F(FileStoreTest, AFailedSaveLeavesThePreviousFileWhole) {
  const Setting before{false, false, 1, true, "before"};
  store().SaveAESToFile(before, "Cache/Setting.json.bytes");
  // Kept as raw bytes, not as a record: a new save takes a new vector, so even rewriting the same
  // record would change them.
  const std::string onDisk = ReadAll(Data("Cache/Setting.json.bytes"));

  // Both stages come before the new content takes the final name, so an error at either must leave
  // the old file there.
  for (auto stage : {engine::FileIO::WriteStage::TemporaryWritten, engine::FileIO::WriteStage::TemporarySynced}) {
    // Captures stage by value and throws at that stage alone, so the second round lets the first
    // stage pass.
    engine::FileIO::SetWriteHook([stage](engine::FileIO::WriteStage s, const std::string&) {
      if (s == stage) throw engine::IOException("No space left on device");
    });
    EXPECT_THROW(store().SaveAESToFile(Setting{true, true, 2, false, "after"}, "Cache/Setting.json.bytes"), engine::IOException);
    engine::FileIO::SetWriteHook(nullptr);
    EXPECT_EQ(ReadAll(Data("Cache/Setting.json.bytes")), onDisk);
    EXPECT_EQ(CacheEntries(), std::vector<std::string>{"Setting.json.bytes"});  // no temporary file left
    auto [ok, loaded] = harness_.Await(store().TryLoadAESFromDisk<Setting>("Cache/Setting.json.bytes"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(loaded, before);
  }
  // The store creates no folders.
  EXPECT_THROW(store().SaveAESToFile(before, "Nowhere/Setting.json.bytes"), engine::DirectoryNotFoundException);
  EXPECT_FALSE(fs::exists(Data("Nowhere")));
}

TEST_F(FileStoreTest, RemoveFileDeletesAndAMissingFileIsNoError) {
  store().SaveAESToFile(Setting{}, "Cache/Setting.json.bytes");
  store().RemoveFile("Cache/Setting.json.bytes");
  EXPECT_FALSE(fs::exists(Data("Cache/Setting.json.bytes")));
  EXPECT_NO_THROW(store().RemoveFile("Cache/Setting.json.bytes"));
  EXPECT_NO_THROW(store().RemoveFile("NoFolder/Setting.json.bytes"));
  // Names stay inside the data folder.
  EXPECT_THROW(store().RemoveFile("../outside"), engine::ArgumentException);
  EXPECT_THROW(store().SaveAESToFile(Setting{}, "/tmp/absolute.json.bytes"), engine::ArgumentException);
}

TEST_F(FileStoreTest, ReadWriteFileTextsAndBytes) {
  ReadWriteFile::WriteToFile("Cache/a.txt", "h\xC3\xA9llo");
  EXPECT_EQ(ReadAll(Data("Cache/a.txt")), "h\xC3\xA9llo");
  EXPECT_EQ(harness_.Await(ReadWriteFile::ReadFromFile("Cache/a.txt")), "h\xC3\xA9llo");
  // A byte-order mark is skipped; bytes that are not UTF-8 read as U+FFFD.
  WriteAll(Data("Cache/b.txt"), "\xEF\xBB\xBFx\xFFy");
  // Six bytes go in: the three-byte mark is dropped, x and y stay, and 0xFF becomes the three
  // bytes EF BF BD.
  EXPECT_EQ(harness_.Await(ReadWriteFile::ReadFromFile("Cache/b.txt")), "x\xEF\xBF\xBDy");
  auto [found, text] = harness_.Await(ReadWriteFile::TryReadFromFile("Cache/a.txt"));
  EXPECT_TRUE(found);
  EXPECT_EQ(text, "h\xC3\xA9llo");
  auto [missing, none] = harness_.Await(ReadWriteFile::TryReadFromFile("Cache/none.txt"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(none, "");

  // Zeros at both ends and a 255 show that the byte calls neither stop at a zero nor decode as
  // text.
  const std::vector<uint8_t> bytes{0, 255, 16, 0};
  ReadWriteFile::WriteBytesToFile("Cache/c.bin", bytes);
  EXPECT_EQ(harness_.Await(ReadWriteFile::ReadBytesFromFile("Cache/c.bin")), bytes);
  auto [foundBytes, content] = harness_.Await(ReadWriteFile::TryReadBytesFromFile("Cache/c.bin"));
  EXPECT_TRUE(foundBytes);
  EXPECT_EQ(content, bytes);
  auto [missingBytes, empty] = harness_.Await(ReadWriteFile::TryReadBytesFromFile("Cache/none.bin"));
  EXPECT_FALSE(missingBytes);
  EXPECT_TRUE(empty.empty());
  EXPECT_THROW(harness_.Await(ReadWriteFile::ReadBytesFromFile("Cache/none.bin")), engine::FileNotFoundException);
  EXPECT_THROW(harness_.Await(ReadWriteFile::ReadFromFile("Cache/none.txt")), engine::FileNotFoundException);
}

TEST_F(FileStoreTest, CopyDefaultReplacesTheFileOnlyOnceThePackagedFileIsRead) {
  fs::create_directories(dir_ / "assets" / "Cache");
  // The length has to be given because of the zero byte: 8 + 1 + 5 = 14. Built from the literal
  // alone, the string would end after "packaged".
  WriteAll(dir_ / "assets" / "Cache" / "Setting.json.bytes", std::string("packaged\0bytes", 14));
  WriteAll(Data("Cache/Setting.json.bytes"), "old");

  harness_.Await(ReadWriteFile::CopyDefault("Cache/Setting.json.bytes", "Cache/Copy.json.bytes"));
  EXPECT_EQ(ReadAll(Data("Cache/Copy.json.bytes")), std::string("packaged\0bytes", 14));
  // The store's form takes one name and uses it for both the packaged file and the destination,
  // here replacing "old".
  harness_.Await(store().CopyDefaultFile("Cache/Setting.json.bytes"));
  EXPECT_EQ(ReadAll(Data("Cache/Setting.json.bytes")), std::string("packaged\0bytes", 14));
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);

  // No packaged file: the copy fails and the destination stays; the store's form completes.
  WriteAll(Data("Cache/Tutorial.json.bytes"), "keep me");
  EXPECT_THROW(harness_.Await(ReadWriteFile::CopyDefault("Cache/Tutorial.json.bytes", "Cache/Tutorial.json.bytes")),
               engine::FileNotFoundException);
  EXPECT_EQ(ReadAll(Data("Cache/Tutorial.json.bytes")), "keep me");
  // The same missing file, but the store's form treats it as nothing to copy: it completes, keeps
  // an existing file, and in the next case creates none.
  EXPECT_NO_THROW(harness_.Await(store().CopyDefaultFile("Cache/Tutorial.json.bytes")));
  EXPECT_EQ(ReadAll(Data("Cache/Tutorial.json.bytes")), "keep me");
  EXPECT_NO_THROW(harness_.Await(store().CopyDefaultFile("Cache/Absent.json.bytes")));
  EXPECT_FALSE(fs::exists(Data("Cache/Absent.json.bytes")));

  // A failing fetch leaves the destination as it was.
  engine::AssetCatalog::Fail("Cache/Setting.json.bytes", "fetch failed");
  WriteAll(Data("Cache/Copy.json.bytes"), "previous");
  EXPECT_THROW(harness_.Await(ReadWriteFile::CopyDefault("Cache/Setting.json.bytes", "Cache/Copy.json.bytes")), engine::Exception);
  EXPECT_EQ(ReadAll(Data("Cache/Copy.json.bytes")), "previous");
  // Overrides are held by the catalog, not the fixture, so the injected failure has to be removed
  // here or it would also hit later copies.
  engine::AssetCatalog::ClearOverrides();

  // Errors other than a missing packaged file fail the store's form too.
  fs::create_directories(dir_ / "assets" / "Other");
  WriteAll(dir_ / "assets" / "Other" / "x.json.bytes", "x");
  // The packaged file exists, but data has no folder Other and the copy makes none, so the write
  // is what fails.
  EXPECT_THROW(harness_.Await(store().CopyDefaultFile("Other/x.json.bytes")), engine::DirectoryNotFoundException);
  // Names stay inside the asset root and the data folder.
  EXPECT_THROW(harness_.Await(ReadWriteFile::CopyDefault("../data/Cache/Setting.json.bytes", "Cache/y")), engine::ArgumentException);
  EXPECT_THROW(harness_.Await(ReadWriteFile::CopyDefault("/etc/hostname", "Cache/y")), engine::ArgumentException);
  EXPECT_THROW(harness_.Await(ReadWriteFile::CopyDefault("Cache/Setting.json.bytes", "../y")), engine::ArgumentException);
}

TEST_F(FileStoreTest, TheKeyTextIsASettingOfExactly32AsciiCharacters) {
  const auto sealed = AESEncrypt::EncryptToByte("{\"k\":1}");
  // Empty, 5, 31 and 33 characters, then one of 32 bytes whose last two form a single non-ASCII
  // letter: the right number of bytes is not enough.
  for (const char* bad : {"", "short", "Cache-Key-For-Tests-0123456789a", "Cache-Key-For-Tests-0123456789abc",
                          "Cache-Key-For-Tests-0123456789\xC3\xA9"}) {
    EXPECT_THROW(AESEncrypt::SetKeyText(bad), engine::ArgumentException) << bad;
  }
  // A refused key leaves the one in place.
  EXPECT_EQ(AESEncrypt::DecryptFromByte(sealed), "{\"k\":1}");

  // Without an installed key, the key text of the build settings applies.
  AESEncrypt::ClearKeyText();
  EXPECT_FALSE(AESEncrypt::HasKeyText());
  const auto withBuildKey = AESEncrypt::EncryptToByte("{}");
  // Encrypting with no key installed brought in the build key, so HasKeyText turns from false to
  // true on first use, not when the key is cleared.
  EXPECT_TRUE(AESEncrypt::HasKeyText());
  EXPECT_EQ(engine::crypto::DecryptText(engine::Settings::Current().aes_key, withBuildKey), "{}");

  AESEncrypt::SetKeyText(kKeyText);
  EXPECT_TRUE(AESEncrypt::HasKeyText());
  EXPECT_EQ(AESEncrypt::DecryptFromString(AESEncrypt::EncryptToString("round trip")), "round trip");
  // Fails while the Base64 is decoded, so the error is a FormatException and not one from the
  // cipher.
  EXPECT_THROW(AESEncrypt::DecryptFromString("not base64!"), engine::FormatException);
}

}  // namespace
