// The tutorial engine over a tutorial and step table of its own, loaded through the manager's own
// loaders into the one LocalDataManager, which each test drops again.
//
// Tutorials 1–20 own the step ids of the game's numbering: tutorial t owns the ids from its first
// step up to the next tutorial's first step (first steps 1, 11, 17, 24, 31, 38, 45, 51, 57, 64,
// 67, 72, 74, 76, 84, 90, 93, 101, 106, 111; the last step is 115). Each tutorial's key step is
// its last step, except tutorial 2, whose key step 13 is its third of six. Every step's message
// is "Do step N." except step 2's, which is empty. Features (FeatureUnlock id: level): DailyReward
// 11: 2, Mechanic 5: 8, LootFight 8: 6, Challenge 9: 4, BossCastle 10: 10.
#pragma once

#include <array>
#include <string>

#include "gamedata/local_data_manager.h"
#include "gamedata_fixture.h"

namespace gamedata_test {

inline constexpr std::array<int, 21> kFirstSteps = {1,  11, 17, 24, 31, 38, 45,  51,  57,  64, 67,
                                                    72, 74, 76, 84, 90, 93, 101, 106, 111, 116};
// The first step of tutorial t (1 to 20).
inline int FirstStep(int tutorialId) { return kFirstSteps[static_cast<size_t>(tutorialId - 1)]; }
inline int LastStep(int tutorialId) { return kFirstSteps[static_cast<size_t>(tutorialId)] - 1; }

inline void ProvideTutorialTables() {
  using namespace Palvex::GameData::Data;
  std::string tutorials = "[";
  std::string steps = "[";
  for (int t = 1; t <= 20; ++t) {
    tutorials +=
        (t > 1 ? "," : "") + std::string(R"({"Id":)") + std::to_string(t) + R"(,"Name":"T)" + std::to_string(t) + "\"}";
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

class TutorialTest : public GameDataTest {
 public:
  void SetUp() override {
    GameDataTest::SetUp();
    ProvideEmptyTables(Palvex::GameData::Tables::Catalogue{});
    ProvideTutorialTables();
    harness_.Await(
        engine::WhenAll({Root().TutorialManager.LoadDatabaseData(), Root().SystemConfigMng.LoadDatabaseData()}));
    harness_.Await(Root().TutorialManager.LoadCacheFromDisk());
    Root().CheckNCreateFolders();
    Root().PlayerManager.PlayerInfo.Level = 1;
  }
  void TearDown() override {
    Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
    GameDataTest::TearDown();
  }

  static Palvex::GameData::LocalDataManager& Root() { return *Palvex::GameData::LocalDataManager::Instance(); }
  static Palvex::GameData::TutorialManager& Tutorials() { return Root().TutorialManager; }

  // The persisted state as the cache file holds it now (empty without a file).
  std::string TutorialFile() const {
    return std::filesystem::exists(DataFile("Cache/Tutorial.json.bytes"))
               ? DecryptedDataFile("Cache/Tutorial.json.bytes")
               : std::string();
  }
};

}  // namespace gamedata_test
