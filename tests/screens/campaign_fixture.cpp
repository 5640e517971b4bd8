/*
 * Builds the server answers that campaign tests queue, takes the running app into and out of the
 * campaign scene, and reads back what the screen and the player's data hold. A test queues its
 * answers first, then enters, taps and checks; Histories() belongs before EnterCampaign(), because
 * the histories are part of the data the player starts with. Both ways in set the campaign id and
 * then wait for "Chapter1" to stand. The readers look the screen up anew at each call, so no
 * pointer from a left scene is kept here.
 */
#include "tests/screens/campaign_fixture.h"

#include "engine/core/game_object.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"

namespace campaign_test {

Answer CampaignTest::Started(int combatEnergy) {
  return ScreenTestBed::Json(
      {{"combat_energy", combatEnergy}, {"magic_meta", {{"salt_indices", {3, 7}}, {"magic_token", "t-41"}}}});
}

Answer CampaignTest::InstantWon(int star, int historyId, int combatEnergy, int memorySphere) {
  return ScreenTestBed::Json({{"star", star},
                              {"chapter_history_id", historyId},
                              {"combat_energy", combatEnergy},
                              {"memory_sphere", memorySphere}});
}

Answer CampaignTest::Rewarded(int historyId, int gold) {
  return ScreenTestBed::Json(
      {{"chapter_history_id", historyId},
       {"claimed_time", "2024-05-02T08:00:00Z"},
       {"claimed_goods",
        {{"claimed_resources", {{{"resource_id", 2}, {"resource_subtype_id", 0}, {"amount", gold}}}},
         {"claimed_gears", json::array()},
         {"claimed_chests", json::array()}}}});
}

Answer CampaignTest::ResultClaimed(int star, int historyId) {
  return ScreenTestBed::Json({{"star", star}, {"chapter_history_id", historyId}});
}

void CampaignTest::Histories(const std::vector<std::pair<int, int>>& chapters) {
  json list = json::array();
  // A best result of 0 marks a chapter that is reached but not won: {4, 0} leaves progress at
  // chapter 4.
  for (auto [id, stars] : chapters) list.push_back({{"chapter_id", id}, {"best_result", stars}});
  bed.Answers("GET", kHistories, {ScreenTestBed::Json({{"chapter_histories", list}})});
}

void CampaignTest::EnterCampaign(const std::function<void(Palvex::GameData::LocalDataManager&)>& seed) {
  bed.Enter(SceneEnum::Campaign, [&seed](Palvex::GameData::LocalDataManager& data) {
    data.TDBattleManager.OpenCampaignId = 1;
    // `seed` is empty by default, and calling an empty std::function throws. It runs after the
    // campaign id is set, so it can replace that id.
    if (seed) seed(data);
  });
  bed.scenario.WaitUntil("Chapter1");
}

void CampaignTest::OpenCampaign() {
  // Writes to the live data instead of entering the bed again, so the progress and the remembered
  // act of the running test survive.
  ScreenTestBed::Data().TDBattleManager.OpenCampaignId = 1;
  bed.scenario.Scene(static_cast<int>(SceneEnum::Campaign));
  bed.scenario.WaitUntil("Chapter1");
  bed.scenario.Wait(1);
}

void CampaignTest::LeaveCampaign() { bed.scenario.Scene(static_cast<int>(SceneEnum::Home)); }

bool CampaignTest::RunUntilScene(SceneEnum scene, double limitSeconds) {
  return bed.harness.RunUntil([scene] { return ScreenTestBed::ActiveScene() == scene; }, limitSeconds);
}

void CampaignTest::TapChapter(int position) {
  // `position` counts within the page shown: 3 on act 2 is chapter 13.
  bed.scenario.Tap("Chapter" + std::to_string(position));
  bed.scenario.Wait(1);
}

Campaign* CampaignTest::Screen() { return engine::FindObjectOfType<Campaign>(); }
ChapterDetail* CampaignTest::Popup() { return engine::FindObjectOfType<ChapterDetail>(); }

ActUI* CampaignTest::Page() {
  Campaign* screen = Screen();
  // Null without a campaign screen or a valid page handle. Result() is dereferenced directly, so
  // ask only once the page has loaded.
  return screen && screen->oloadAct.IsValid() ? screen->oloadAct.Result()->GetComponent<ActUI>() : nullptr;
}

int CampaignTest::Lit(const ActChapter* chapter) {
  int lit = 0;
  for (const auto& star : chapter->starsUI->gojStars) lit += star->IsActive() ? 1 : 0;
  return lit;
}

std::vector<std::string> CampaignTest::Bar() {
  std::vector<std::string> out;
  for (auto* counter : Screen()->statsAllUI->GetComponentsInChildren<Palvex::GUI::Common::StatsUI>()) {
    out.push_back(counter->TextAmount->text());
  }
  return out;
}

int CampaignTest::Owned(int resourceId) {
  return ScreenTestBed::Data().ResourceMng.GetOwnedResource(resourceId, 0).Amount;
}

void CampaignTest::Own(int resourceId, int amount) {
  // The manager takes a change, not a total: with 5400 owned, asking for 100 passes -5300.
  ScreenTestBed::Data().ResourceMng.ChangeOwnedResouce({resourceId, 0, amount - Owned(resourceId)});
}

std::vector<json> CampaignTest::Bodies(const std::string& target) const {
  std::vector<json> out;
  for (const auto& r : bed.Requests("POST", target)) out.push_back(r.body);
  return out;
}

}  // namespace campaign_test
