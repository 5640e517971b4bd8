// The hero screens on the screen test bed: the hero list scene entered with the fixture account
// (ten heroes, among them 1001 Ember Knight level 10 star 2, 1002 Frost Warden level 8, 1003 Storm
// Hexer level 5; the player at level 12; data/fixture/README.md), the detail popup opened by a tap
// on a tile, and what the tests read of them: the open detail screen, the owned amounts, the sounds
// the audio service was asked for, the toasts shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/test/ui_input.h"
#include "gamedata/core/define.h"
#include "testbed/screen_test.h"

namespace Palvex::Audio {
class AudioManager;
}
namespace Palvex::GUI::Hero {
class HeroListPanel;
}
namespace Palvex::GUI::Hero::HeroDetail {
class HeroDetailPanel;
}

namespace hero_screens {

using Palvex::Define::Resource;
using Palvex::GameData::LocalDataManager;
using Palvex::GUI::Hero::HeroListPanel;
using Palvex::GUI::Hero::HeroDetail::HeroDetailPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

constexpr int32_t kEmberKnight = 1001;  // hero 1, level 10, star 2, skills 2001-2003
constexpr int32_t kFrostWarden = 1002;  // hero 2, level 8, star 1
constexpr int32_t kStormHexer = 1003;   // hero 3, level 5, star 1, skills 7 and 8 (9 unlocks at level 8)

// Adds to an owned resource (a seed step).
void Give(LocalDataManager& data, Resource kind, int32_t subtype, int32_t amount);
// Keeps the first three heroes only (1001-1003 with their skills), as the account stood in the
// first chapters, where the guided tutorials run (a seed step).
void KeepFirstHeroes(LocalDataManager& data);
int32_t Owned(Resource kind, int32_t subtype = 0);
// The actions counted for a daily quest of the cycle; -1 when the cycle has no such quest.
int32_t QuestActions(int32_t questId);

// Records as the server writes them.
nlohmann::json Wire(Resource kind, int32_t subtype, int32_t amount);
nlohmann::json UpgradedHero(int32_t unlockedHeroId, int32_t heroId, int32_t level, int32_t star, nlohmann::json skills,
                            nlohmann::json consumed);
nlohmann::json Skill(int32_t unlockedSkillId, int32_t skillId, int32_t level);

class HeroScreensTest : public testbed::ScreenTest {
 protected:
  HeroScreensTest();
  ~HeroScreensTest() override;

  void EnterList(const std::function<void(LocalDataManager&)>& seed = {});
  static HeroListPanel* List();
  // The detail screen of the popup opened last; null when none is open.
  static HeroDetailPanel* Detail();
  // Taps the tile showing `heroName` and lets the detail set itself up.
  HeroDetailPanel* OpenHero(const std::string& heroName);
  // Taps a button through the ray cast (Click) and lets the calls it starts end (Press).
  void Click(const engine::Component* button) { input.Click(button); }
  void Press(const engine::Component* button);
  // How often the audio service loaded the clip at `address` since the entry.
  static int Played(const std::string& address);
  static Palvex::Audio::AudioManager& Audio();
  // The toasts open now.
  static std::vector<std::string> Toasts();

  // Every toast shown since the test began, also those a scene change took down.
  std::vector<std::string> shownToasts;
  engine::test::UiInput input{bed.harness};

 private:
  engine::EventToken toastLog = 0;
};

}  // namespace hero_screens
