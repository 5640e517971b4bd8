// The campaign screens against the fixture player: the client's start-up road to the home scene,
// then the campaign scene (8) opened on campaign 1 as the home hub opens it, with the real
// tower-defence scene (7) behind its battle button. Taps go through the real ray cast.
//
// The fixture player (data/fixture/player.routes.json) has won chapters 1 to 3 (3, 3 and 2 stars)
// and played chapter 4 without a star, so act 1 is open up to chapter 5 and act 2 is locked; it
// owns 5400 gold, 44 combat energy (42 and the start-up's harvest of 2) and 4 memory spheres.
// A battle costs 6 combat energy, an instant win also 1 memory sphere (data/tables/SystemConfig).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/popup/overlays.h"
#include "gamedata/gui/common/stats_ui.h"
#include "screens/meta/campaign/campaign.h"
#include "screens/meta/campaign/chapter_detail.h"
#include "support/scenes.h"
#include "tests/api/startup_fixture.h"

namespace campaign_test {

using nlohmann::json;
using Palvex::GUI::TDCampaign::ActChapter;
using Palvex::GUI::TDCampaign::ActSelection;
using Palvex::GUI::TDCampaign::ActUI;
using Palvex::GUI::TDCampaign::Campaign;
using Palvex::GUI::TDCampaign::ChapterDetail;

using test_support::SceneEnum;
using test_support::SceneIndex;

inline const int kHomeScene = SceneIndex(SceneEnum::Home);
inline const int kCampaignScene = SceneIndex(SceneEnum::Campaign);
inline const int kBattleScene = SceneIndex(SceneEnum::TowerDefense);
inline constexpr const char* kStart = "battle/start_new_chapter_battle";
inline constexpr const char* kInstant = "battle/instant_chapter_battle_win";
inline constexpr const char* kReward = "battle/claim_chapter_battle_reward";
inline constexpr const char* kResult = "battle/claim_chapter_battle_result";
inline constexpr const char* kHistories = "battle/list_chapter_histories";

class CampaignFixture : public startup_test::StartupFixture {
 public:
  CampaignFixture() {
    content::RegisterSprites();
    content::RegisterGamedataContent();
    content::RegisterBattleContent();
    content::RegisterBattleVSContent();
    content::RegisterCampaignContent();
    test_support::OverrideScene(SceneEnum::TowerDefense, content::BuildTowerDefenseScene);
    test_support::OverrideScene(SceneEnum::Campaign, content::BuildCampaignScene);
    engine::Log::MessageReceived().Add([this](const engine::LogEntry& e) {
      if (e.type != engine::LogType::Log) logged.push_back(engine::LogTypeName(e.type) + std::string(": ") + e.message);
    });
  }
  // Nothing went wrong on the way: no error, warning or exception entry in the log.
  void TearDown() override {
    for (const std::string& entry : logged) ADD_FAILURE() << entry;
  }

  std::vector<std::string> logged;

  // ---- answers ----

  static startup_test::Answer Started(int combatEnergy = 6) {
    return Json({{"combat_energy", combatEnergy}, {"magic_meta", {{"salt_indices", {3, 7}}, {"magic_token", "t-41"}}}});
  }
  static startup_test::Answer InstantWon(int star, int historyId, int combatEnergy = 6, int memorySphere = 1) {
    return Json({{"star", star},
                 {"chapter_history_id", historyId},
                 {"combat_energy", combatEnergy},
                 {"memory_sphere", memorySphere}});
  }
  static startup_test::Answer Rewarded(int historyId, int gold) {
    return Json({{"chapter_history_id", historyId},
                 {"claimed_time", "2024-05-02T08:00:00Z"},
                 {"claimed_goods",
                  {{"claimed_resources", {{{"resource_id", 2}, {"resource_subtype_id", 0}, {"amount", gold}}}},
                   {"claimed_gears", json::array()},
                   {"claimed_chests", json::array()}}}});
  }
  static startup_test::Answer ResultClaimed(int star, int historyId) {
    return Json({{"star", star}, {"chapter_history_id", historyId}});
  }
  // The campaign histories of the start-up: chapter id to best stars.
  void Histories(const std::vector<std::pair<int, int>>& chapters) {
    json list = json::array();
    for (auto [id, stars] : chapters) list.push_back({{"chapter_id", id}, {"best_result", stars}});
    Answers("GET", kHistories, {Json({{"chapter_histories", list}})});
  }

  // ---- the road ----

  // The start-up to the home scene.
  void BootToHome() {
    Boot();
    ASSERT_TRUE(RunUntilHome(120));
  }
  // What the home hub's campaign button does: campaign 1, scene 8; then until the page stands.
  void OpenCampaign() {
    Data().TDBattleManager.OpenCampaignId = 1;
    scenario.Scene(kCampaignScene);
    scenario.WaitUntil("Chapter1");
    scenario.Wait(1);
  }
  // Runs frames until that scene is active; false after `limitSeconds` of simulated time.
  bool RunUntilScene(int buildIndex, double limitSeconds = 10) {
    return harness.RunUntil([buildIndex] { return ActiveScene() == buildIndex; }, limitSeconds);
  }
  void EnterCampaign() {
    BootToHome();
    OpenCampaign();
  }

  // ---- what the screen shows ----

  static Campaign* Screen() { return engine::FindObjectOfType<Campaign>(); }
  static ChapterDetail* Popup() { return engine::FindObjectOfType<ChapterDetail>(); }
  // The page held (not a fading one).
  static ActUI* Page() {
    Campaign* screen = Screen();
    return screen && screen->oloadAct.IsValid() ? screen->oloadAct.Result()->GetComponent<ActUI>() : nullptr;
  }
  // The resource bar's amounts, in order (gold, combat energy, memory spheres).
  static std::vector<std::string> Bar() {
    std::vector<std::string> out;
    for (auto* counter : Screen()->statsAllUI->GetComponentsInChildren<Palvex::GUI::Common::StatsUI>()) {
      out.push_back(counter->TextAmount->text());
    }
    return out;
  }
  static int Owned(int resourceId) { return Data().ResourceMng.GetOwnedResource(resourceId, 0).Amount; }
  static int Blockers() { return Palvex::Common::Popup::PopupPreventClickManager::Instance()->RequestShowCount(); }
  // The bodies of the requests to a POST target, in order.
  std::vector<json> Bodies(const std::string& target) const {
    std::vector<json> out;
    for (const auto& r : server->Requests("POST", target)) out.push_back(json::parse(r.body));
    return out;
  }
};

}  // namespace campaign_test
