#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/platform/files.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void TearDown() override { Engine::Reset(); }

  test_support::TempFolder folder_{"prefs", "data"};  // the data folder is made by the first save
  std::string dir_ = folder_.str();
  test::Harness harness_;
};

TEST_F(PreferencesTest, KeepsTypedValuesAndGivesFallbacks) {
  EXPECT_FALSE(Preferences::HasKey("app_version"));
  EXPECT_EQ(Preferences::GetString("app_version"), "");
  EXPECT_EQ(Preferences::GetString("app_version", "none"), "none");
  Preferences::SetString("app_version", "1.0.0");
  Preferences::SetInt("count", -7);
  Preferences::SetFloat("volume", 0.25f);
  EXPECT_TRUE(Preferences::HasKey("app_version"));
  EXPECT_EQ(Preferences::GetString("app_version"), "1.0.0");
  EXPECT_EQ(Preferences::GetInt("count"), -7);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
  // Another kind than the one stored reads as the fallback.
  EXPECT_EQ(Preferences::GetInt("app_version", 5), 5);
  EXPECT_EQ(Preferences::GetString("count", "x"), "x");
  EXPECT_EQ(Preferences::GetInt("volume", 3), 3);
  Preferences::SetInt("app_version", 2);  // a key takes the kind of its last value
  EXPECT_EQ(Preferences::GetInt("app_version"), 2);

  Preferences::DeleteKey("count");
  EXPECT_FALSE(Preferences::HasKey("count"));
  Preferences::DeleteKey("count");  // absent: nothing happens
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("volume"));
}

TEST_F(PreferencesTest, SavedValuesComeBackInTheNextRun) {
  Preferences::SetString("selected-locale", "vi");
  Preferences::SetString("name", "Ng\xE1\xBB\x8D" "c \"quoted\"");
  Preferences::SetInt("big", 2147483647);
  Preferences::SetFloat("tenth", 0.1f);
  Preferences::SetFloat("whole", 2.0f);
  Preferences::Save();
  EXPECT_TRUE(Files::Exists(Preferences::kFileName));

  Engine::Reset();  // a new engine state reads the file again
  EXPECT_EQ(Preferences::GetString("selected-locale"), "vi");
  EXPECT_EQ(Preferences::GetString("name"), "Ng\xE1\xBB\x8D" "c \"quoted\"");
  EXPECT_EQ(Preferences::GetInt("big"), 2147483647);
  EXPECT_EQ(Preferences::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);  // still a float, not an integer
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
  EXPECT_NE(Files::ReadText(Preferences::kFileName).find("\"tenth\": 0.1"), std::string::npos);
}

TEST_F(PreferencesTest, UnsavedValuesAreWrittenOnPauseAndQuitButNotOtherwise) {
  Preferences::SetString("a", "1");
  Engine::Reset();
  EXPECT_FALSE(Preferences::HasKey("a"));  // never saved

  Preferences::SetString("a", "paused");
  Application::SetPaused(true);
  Application::SetPaused(false);
  Engine::Reset();
  EXPECT_EQ(Preferences::GetString("a"), "paused");

  Preferences::SetString("a", "quit");
  Application::RunQuit();
  Engine::Reset();
  EXPECT_EQ(Preferences::GetString("a"), "quit");
}

TEST_F(PreferencesTest, AnUnreadableFileStartsEmptyAndIsReplacedOnSave) {
  Files::CreateFolder(".");
  Files::WriteText(Preferences::kFileName, "{not json");
  EXPECT_FALSE(Preferences::HasKey("x"));
  EXPECT_TRUE(harness_.HasLog(LogType::Warning, "Preferences"));
  Preferences::SetInt("x", 1);
  Preferences::Save();
  Engine::Reset();
  EXPECT_EQ(Preferences::GetInt("x"), 1);
}

TEST_F(PreferencesTest, NumbersOutOfRangeAreRefusedAndTheDefaultIsUsed) {
  Files::CreateFolder(".");
  // 99999999999 would wrap to 1215752191 (99999999999 mod 2^32).
  Files::WriteText(Preferences::kFileName,
                   R"({"big": 99999999999, "low": -2147483649, "huge": 1e300, "max": 2147483647, "min": -2147483648})");
  EXPECT_EQ(Preferences::GetInt("big", 5), 5);
  EXPECT_EQ(Preferences::GetInt("low", 6), 6);
  EXPECT_EQ(Preferences::GetFloat("huge", 7.0f), 7.0f);
  EXPECT_FALSE(Preferences::HasKey("big"));
  EXPECT_EQ(Preferences::GetInt("max"), 2147483647);
  EXPECT_EQ(Preferences::GetInt("min"), -2147483647 - 1);
  EXPECT_TRUE(harness_.HasLog(LogType::Error, "the value of \"big\" in the file is out of the range of a 32-bit integer"));
  EXPECT_TRUE(harness_.HasLog(LogType::Error, "the value of \"low\""));
  EXPECT_TRUE(harness_.HasLog(LogType::Error, "the value of \"huge\" in the file is out of the range of a 32-bit float"));
}

TEST_F(PreferencesTest, WithoutADataFolderValuesStayInMemory) {
  Application::SetPersistentDataPath("");
  Preferences::SetString("k", "v");
  EXPECT_NO_THROW(Preferences::Save());
  EXPECT_EQ(Preferences::GetString("k"), "v");
  EXPECT_TRUE(harness_.HasLog(LogType::Warning, "in memory only"));
}

// A process whose first call reaches the engine (before anything reads the application's state)
// still ends cleanly: the preferences service leaves the application's events as the engine goes
// at exit, so that state must outlive the engine. Run in a new process, where nothing was made
// yet; AddressSanitizer builds see a use after free if the order is wrong.
TEST(PreferencesExitDeathTest, AnEngineMadeFirstGoesBeforeTheApplicationStateAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Engine::Get();
        Preferences::SetInt("k", 1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
