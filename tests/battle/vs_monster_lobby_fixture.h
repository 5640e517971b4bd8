// Shared set-up of the challenge and boss-castle lobby tests: the squad battle's fixture with the
// lobby's real scene (13 or 14) in place of its counted stand-in, four unlocked heroes (101-104)
// with 101-103 saved in slots 1-3, and the steps a person takes there: taps through the real ray
// cast (names, texts, or a frame), the app-wide click lock let go after each. A fight a test starts
// is let begin before the test leaves it (a battle left while it loads fails its set-up).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ads/popup_buy_or_watch_ads.h"
#include "api/ads/video_ads_manager.h"
#include "battle/vs/lobby/vs_squad_ui.h"
#include "content/api/api_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "foundation/popup/alerts.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "support/scenes.h"
#include "vs_view_fixture.h"

namespace battle_test {

class MonsterLobbyFixture : public VSViewFixture {
 protected:
  static constexpr const char* kStartRefusedToast = "Toast:The fight could not be started. Please try again later!";
  static constexpr const char* kNotEnoughHeroesAlert =
      "Alert:Not enough heroes in squad|You will need to arrange a squad of 3 heroes before you can start a fight";

  MonsterLobbyFixture(test_support::SceneEnum scene, void (*build)());

  // Loads the lobby and lets its first frame and entrances run.
  template <class TLobby>
  TLobby* OpenLobby() {
    test_support::LoadScene(scene);
    harness.Advance(1);
    return engine::FindObjectOfType<TLobby>();
  }
  void Tap(const std::string& target);
  void Tap(const engine::Component* target);
  // Taps the hero in a slot (it leaves the squad), then the pick-list frame of another (it takes
  // the lowest empty slot).
  void SwapSlotHero(const Palvex::VSBattle::VSSquadUI* panel, int32_t slot, int32_t unlockedHeroId);
  // Lets the server calls and the popups' fades finish (toasts, which close themselves after 2 s,
  // stay).
  void Rest();
  bool BattleLoaded() const;
  static int32_t Owned(int32_t resource);
  // The buy-or-watch popup's title ("" when none is open).
  static std::string BuyOrWatchTitle();
  std::vector<nlohmann::json> Saves() const;
  static bool LoadingPopupOpen();

  // Tutorial `tutorial` in progress with `done` completed (none in progress for tutorial 0).
  static void InTutorial(int32_t tutorial, const std::vector<int32_t>& done);
  // The step on screen, then the queued ones.
  static std::vector<int32_t> TutorialSteps();

  test_support::SceneEnum scene;
};

}  // namespace battle_test
