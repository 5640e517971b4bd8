// The campaign screens on the screen test bed: the campaign scene (8) entered as the home hub
// opens it (campaign 1), with the fixture account's state and the real tower-defence scene (7)
// behind its battle button; taps through the real ray cast, and the test bed's checks after
// every test.
//
// The fixture account (data/fixture/) has won chapters 1 to 12 (act 1 whole, act 2 begun; 1 to 3
// stars each), so chapter 13, the third of act 2, is its open chapter (a test that needs an
// earlier state loads its own histories, Histories()); it owns 5400 gold, 44 combat energy (42
// and the start-up's harvest of 2) and 4 memory spheres. A battle costs
// 6 combat energy, an instant win also 1 memory sphere (data/tables/SystemConfig.json).
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screens/meta/campaign/act_selection.h"
#include "screens/meta/campaign/act_ui.h"
#include "screens/meta/campaign/campaign.h"
#include "screens/meta/campaign/chapter_detail.h"
#include "testbed/screen_test.h"

namespace campaign_test {

using nlohmann::json;
using Palvex::GUI::TDCampaign::ActChapter;
using Palvex::GUI::TDCampaign::ActSelection;
using Palvex::GUI::TDCampaign::ActUI;
using Palvex::GUI::TDCampaign::Campaign;
using Palvex::GUI::TDCampaign::ChapterDetail;
using testbed::Answer;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

inline constexpr const char* kStart = "battle/start_new_chapter_battle";
inline constexpr const char* kInstant = "battle/instant_chapter_battle_win";
inline constexpr const char* kReward = "battle/claim_chapter_battle_reward";
inline constexpr const char* kResult = "battle/claim_chapter_battle_result";
inline constexpr const char* kHistories = "battle/list_chapter_histories";

class CampaignTest : public testbed::ScreenTest {
 protected:
  // ---- answers ----

  static Answer Started(int combatEnergy = 6);
  static Answer InstantWon(int star, int historyId, int combatEnergy = 6, int memorySphere = 1);
  static Answer Rewarded(int historyId, int gold);
  static Answer ResultClaimed(int star, int historyId);
  static Answer Refusal(int status, int code = 0, const std::string& message = "refused") {
    return ScreenTestBed::Refusal(status, code, message);
  }
  // The campaign histories the player's data is loaded with: chapter id to best stars.
  void Histories(const std::vector<std::pair<int, int>>& chapters);

  // ---- the road ----

  // The campaign scene as the home hub opens it, with the fixture's state (and `seed` on it),
  // until its page stands.
  void EnterCampaign(const std::function<void(Palvex::GameData::LocalDataManager&)>& seed = {});
  // The same again later, from another scene.
  void OpenCampaign();
  // Scene 1 at once, to open the campaign anew.
  void LeaveCampaign();
  // Runs frames until that scene is active; false after `limitSeconds` of simulated time.
  bool RunUntilScene(SceneEnum scene, double limitSeconds = 10);
  // A chapter button of the page tapped, and its popup up.
  void TapChapter(int position);

  // ---- what the screen shows ----

  static Campaign* Screen();
  static ChapterDetail* Popup();
  // The page held (not a fading one).
  static ActUI* Page();
  // Stars lit on a chapter button.
  static int Lit(const ActChapter* chapter);
  // The resource bar's amounts, in order (gold, combat energy, memory spheres).
  static std::vector<std::string> Bar();
  static std::vector<std::string> Popups() { return ScreenTestBed::Popups(); }
  static int Owned(int resourceId);
  // Sets an owned amount of sub-kind 0.
  static void Own(int resourceId, int amount);
  // The bodies of the requests to a POST target, in order.
  std::vector<json> Bodies(const std::string& target) const;
};

}  // namespace campaign_test
