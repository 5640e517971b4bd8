/*
 * Checks how settings are put together: defaults from settings.json, then an override file named
 * by a path or by an environment variable, with development settings read separately. The loaded
 * settings, the asset root and the environment belong to the whole process, so the fixture saves
 * or clears them before each test and puts them back after it. Load also makes its result the
 * current settings, and Reset drops them so that the next use reads the files again. Malformed
 * input must end in a SettingsException, while unknown members only give a warning.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/content/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/json_document.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/palvex-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    oldRoot_ = AssetCatalog::Root();
    // Copied into a string because the pointer from getenv may not outlive the unsetenv that
    // follows. Clearing the variable keeps a developer's own override out of the tests.
    if (const char* env = std::getenv("PALVEX_SETTINGS")) oldEnv_ = env;
    ::unsetenv("PALVEX_SETTINGS");
  }
  void TearDown() override {
    if (oldEnv_) {
      ::setenv("PALVEX_SETTINGS", oldEnv_->c_str(), 1);
    } else {
      ::unsetenv("PALVEX_SETTINGS");
    }
    AssetCatalog::SetRoot(oldRoot_);
    // Drops settings read from this test's files, so the next reader loads them under the restored
    // root and environment.
    Settings::Reset();
    std::filesystem::remove_all(dir_);
  }
  // Returns the full path for the loader; a second call with the same name replaces the file,
  // which the loop over malformed texts relies on.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    FileIO::WriteText(path, text);
    return path;
  }

  test::Harness harness_;
  std::string dir_;
  std::string oldRoot_;
  // Empty means that the variable was not set, which differs from set to an empty text; TearDown
  // restores either state.
  std::optional<std::string> oldEnv_;
};

TEST_F(SettingsTest, TheShippedDefaultsAreComplete) {
  const BuildSettings& s = Settings::Load();
  EXPECT_EQ(Settings::DefaultsPath(), BuildAssetsFolder() + "/settings.json");
  // Guards the substr below, where subtracting 10 from a shorter size would wrap around.
  ASSERT_GE(s.server_base_url.size(), 10u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(s.server_base_url.rfind("https://", 0), 0u);
  EXPECT_EQ(s.server_base_url.substr(s.server_base_url.size() - 10), "/api/v1.0/");
  EXPECT_EQ(s.aes_key.size(), 32u);
  ASSERT_EQ(s.salts.size(), 16u);
  for (const auto& salt : s.salts) {
    EXPECT_GE(salt.size(), 6u) << salt;
    EXPECT_LE(salt.size(), 10u) << salt;
    for (char c : salt) EXPECT_TRUE(c >= 'a' && c <= 'z') << salt;
  }
  for (const std::string* text : {&s.store_url, &s.support_url, &s.app_version, &s.ads_app_key, &s.asset_host}) {
    EXPECT_FALSE(text->empty());
  }
  EXPECT_EQ(s.http_max_reply_bytes, 16777216);  // 16 MB
  // The addresses are compared: Load returns the very object that Current gives out, not a copy.
  EXPECT_EQ(&Settings::Current(), &s);
}

TEST_F(SettingsTest, AnOverrideFileReplacesOnlyWhatItHas) {
  // A copy, not a reference, so the loads that follow cannot change the values compared against.
  const BuildSettings defaults = Settings::Load();
  std::string path = Write("local.json", R"({"server_base_url": "http://127.0.0.1:8080/api/v1.0/", "app_version": "9.9.9"})");
  const BuildSettings& s = Settings::Load(path);
  EXPECT_EQ(s.server_base_url, "http://127.0.0.1:8080/api/v1.0/");
  EXPECT_EQ(s.app_version, "9.9.9");
  EXPECT_EQ(s.aes_key, defaults.aes_key);
  EXPECT_EQ(s.salts, defaults.salts);
  EXPECT_EQ(s.store_url, defaults.store_url);

  // The environment names the override file when no path is given.
  std::string other = Write("env.json", R"({"store_url": "https://store.test/x"})");
  ::setenv("PALVEX_SETTINGS", other.c_str(), 1);
  // Current would otherwise keep giving the settings loaded above and not look at the variable.
  Settings::Reset();
  EXPECT_EQ(Settings::Current().store_url, "https://store.test/x");
  EXPECT_EQ(Settings::Current().app_version, defaults.app_version);
  // A path given to the loader wins over the environment.
  EXPECT_EQ(Settings::Load(path).store_url, defaults.store_url);
}

TEST_F(SettingsTest, DefaultsUnderTheAssetRootComeFirst) {
  // Read from the build's own folder before the asset root is moved.
  std::string text = FileIO::ReadText(BuildAssetsFolder() + "/settings.json");
  std::filesystem::create_directories(dir_ + "/assets");
  FileIO::WriteText(dir_ + "/assets/settings.json", text);
  AssetCatalog::SetRoot(dir_ + "/assets");
  EXPECT_EQ(Settings::DefaultsPath(), dir_ + "/assets/settings.json");
  // A version of its own proves that Load reads this file and not the equal one in the build's
  // folder.
  FileIO::WriteText(dir_ + "/assets/settings.json", R"({"app_version": "0.0.1"})");
  EXPECT_EQ(Settings::Load().app_version, "0.0.1");
}

TEST_F(SettingsTest, MalformedFilesRaiseClearErrors) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"{\"app_version\": ", "is not valid JSON"},
      {"[1, 2]", "must hold one JSON object"},
      {R"({"app_version": 100})", "\"app_version\" as number; it must be text"},
      {R"({"salts": "harbor"})", "\"salts\" as string"},
      {R"({"salts": ["harbor", 3]})", "a salt that is not a non-empty text"},
      {R"({"salts": ["harbor", "lantern"]})", "has 2 salts; it must have 16"},
      {R"({"aes_key": "too short"})", "not 32 ASCII characters"},
      {R"({"aes_key": "0123456789abcdef0123456789abcd\u00e9"})", "not 32 ASCII characters"},
      {R"({"http_max_reply_bytes": 0})", "\"http_max_reply_bytes\" that is not a whole number of at least 1"},
      {R"({"http_max_reply_bytes": "16"})", "\"http_max_reply_bytes\" that is not a whole number"},
      {R"({"http_max_reply_bytes": 1.5})", "\"http_max_reply_bytes\" that is not a whole number"},
      // The error names the file and what is wrong, never what the file holds.
      {R"({"server_base_url": "https://x/api/v1.0/", "aes_key": "SECRET-KEY-TEXT)", "is not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = Write("bad.json", c.text);
    // Caught by hand because the message has to be examined, which EXPECT_THROW does not allow.
    try {
      Settings::Load(path);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsException& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
      EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
    }
  }
  // An override file that was asked for but does not exist is an error, not a silent return to the
  // defaults.
  EXPECT_THROW(Settings::Load(dir_ + "/missing.json"), SettingsException);
}

TEST_F(SettingsTest, ServerSecretsAreDevelopmentSettingsOnly) {
  // The shipped settings hold no server-to-server key, and the development file is not shipped.
  json::Json shipped = json::Parse(FileIO::ReadText(BuildAssetsFolder() + "/settings.json"));
  EXPECT_FALSE(shipped.contains("s2s_signing_key"));
  EXPECT_FALSE(FileIO::Exists(BuildAssetsFolder() + "/settings.dev.json"));

  // A shipped settings file that carries one is warned about and the member is not read.
  std::string path = Write("leaky.json", R"({"s2s_signing_key": "k9x2p7"})");
  // The stray member does not stop the load; the warning is the only sign of it.
  EXPECT_NO_THROW(Settings::Load(path));
  EXPECT_TRUE(harness_.HasLog(LogType::Warning, "\"s2s_signing_key\", which is a development setting"));

  EXPECT_EQ(Settings::ParseDevelopment(R"({"s2s_signing_key": "k9x2p7"})", "dev.json").s2s_signing_key, "k9x2p7");
  EXPECT_THROW(Settings::ParseDevelopment(R"({"s2s_signing_key": 7})", "dev.json"), SettingsException);
  // Both kinds of build are covered: development settings can be read in one and raise an
  // exception in the other, whatever the environment names.
  if (Settings::IsDevelopmentBuild()) {
    EXPECT_FALSE(Settings::Development().s2s_signing_key.empty());
  } else {
    EXPECT_THROW(Settings::Development(), InvalidOperationException);
  }
  // The file named by the environment replaces the source tree's in a development build only.
  std::string dev = Write("dev.json", R"({"s2s_signing_key": "m3q8z1"})");
  ::setenv("PALVEX_DEV_SETTINGS", dev.c_str(), 1);
  if (Settings::IsDevelopmentBuild()) {
    // Development was already called above, so its answer has to follow the variable and not an
    // earlier read.
    EXPECT_EQ(Settings::Development().s2s_signing_key, "m3q8z1");
  } else {
    EXPECT_THROW(Settings::Development(), InvalidOperationException);
  }
  ::unsetenv("PALVEX_DEV_SETTINGS");
}

TEST_F(SettingsTest, UnknownMembersAreIgnoredWithAWarning) {
  std::string path = Write("typo.json", R"({"aes_kye": "x"})");
  const BuildSettings defaults = Settings::Load();
  // The misspelt member must not reach the real key, which keeps its default.
  EXPECT_EQ(Settings::Load(path).aes_key, defaults.aes_key);
  EXPECT_TRUE(harness_.HasLog(LogType::Warning, "unknown member \"aes_kye\""));
}

}  // namespace
}  // namespace engine
