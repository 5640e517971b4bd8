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
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata_fixture.h"

namespace gamedata_test {

inline constexpr std::array<int, 21> kFirstSteps = {1,  11, 17, 24, 31, 38, 45,  51,  57,  64, 67,
                                                    72, 74, 76, 84, 90, 93, 101, 106, 111, 116};
// The first step of tutorial t (1 to 20).
int FirstStep(int tutorialId);
int LastStep(int tutorialId);

void ProvideTutorialTables();

class TutorialTest : public GameDataTest {
 public:
  void SetUp() override;
  void TearDown() override;

  static Palvex::GameData::LocalDataManager& Root();
  static Palvex::GameData::TutorialManager& Tutorials();

  // The persisted state as the cache file holds it now (empty without a file).
  std::string TutorialFile() const;
};

}  // namespace gamedata_test
