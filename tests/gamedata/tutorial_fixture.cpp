/*
 * Builds the tutorial, step and feature tables as JSON text and brings the data manager up on them
 * before each test. The step ranges come from one array of first steps, so the tables and the
 * tests' expectations share the same numbers. Setup provides the tables, awaits the loaders that
 * read them, then restores the cached progress; teardown drops the manager.
 */
#include "tests/gamedata/tutorial_fixture.h"

#include "gamedata/tables/system_config_tables.h"
#include "gamedata/tables/tutorial_tables.h"

namespace gamedata_test {

void ProvideTutorialTables() {
  using namespace Palvex::GameData::Data;
  std::string tutorials = "[";
  std::string steps = "[";
  for (int t = 1; t <= 20; ++t) {
    tutorials +=
        (t > 1 ? "," : "") + std::string(R"({"Id":)") + std::to_string(t) + R"(,"Name":"T)" + std::to_string(t) + "\"}";
    // Step ids run on across tutorials, so only step 1 goes without a leading comma: step 11 opens
    // tutorial 2 but still follows step 10 in the same array.
    for (int s = FirstStep(t); s <= LastStep(t); ++s) {
      const bool key = t == 2 ? s == 13 : s == LastStep(t);
      const std::string message = s == 2 ? "" : "Do step " + std::to_string(s) + ".";
      steps += (s > 1 ? "," : "") + std::string(R"({"Id":)") + std::to_string(s) + R"(,"Name":"S)" + std::to_string(s) +
               R"(","Message":")" + message + R"(","IsKey":)" + (key ? "true" : "false") + R"(,"TutorialId":)" +
               std::to_string(t) + "}";
    }
  }
  ProvideTable<DF_Tutorial>(tutorials + "]");
  ProvideTable<DF_TutorialStep>(steps + "]");
  ProvideTable<DF_FeatureUnlock>(
      R"([{"Id":11,"Feature":"DailyReward","LevelToUnlock":2},{"Id":5,"Feature":"Mechanic","LevelToUnlock":8},)"
      R"({"Id":8,"Feature":"LootFight","LevelToUnlock":6},{"Id":9,"Feature":"Challenge","LevelToUnlock":4},)"
      R"({"Id":10,"Feature":"BossCastle","LevelToUnlock":10}])");
}

// Reads the entry after the tutorial's own: for 2 that is 17 - 1 = 16. The closing entry 116 gives
// tutorial 20 its end, 115. The index is unchecked, so ids must stay within 1 to 20.
int LastStep(int tutorialId) { return kFirstSteps[static_cast<size_t>(tutorialId)] - 1; }

int FirstStep(int tutorialId) { return kFirstSteps[static_cast<size_t>(tutorialId - 1)]; }

void TutorialTest::SetUp() {
  GameDataTest::SetUp();
  ProvideEmptyTables();
  ProvideTutorialTables();
  harness_.Await(
      engine::WhenAll({Root().TutorialManager.LoadDatabaseData(), Root().SystemConfigMng.LoadDatabaseData()}));
  harness_.Await(Root().TutorialManager.LoadCacheFromDisk());
  Root().CheckNCreateFolders();
  // Level 1 is below every unlock level in the feature table, the lowest being 2.
  Root().PlayerManager.PlayerInfo.Level = 1;
}

void TutorialTest::TearDown() {
  Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
  GameDataTest::TearDown();
}

Palvex::GameData::LocalDataManager& TutorialTest::Root() { return *Palvex::GameData::LocalDataManager::Instance(); }

Palvex::GameData::TutorialManager& TutorialTest::Tutorials() { return Root().TutorialManager; }

// Looks at the disk on each call, so a test can compare the file before and after a save.
std::string TutorialTest::TutorialFile() const {
  return std::filesystem::exists(DataFile("Cache/Tutorial.json.bytes")) ? DecryptedDataFile("Cache/Tutorial.json.bytes")
                                                                        : std::string();
}

}  // namespace gamedata_test
