// Shared set-up of the advert tests: the shop, mail and reward client fixture (the fixture server as
// the game server, the player of meta_clients_fixture.h: 100 diamonds, 500 gold, an advert chain of
// cycle 4 with rows 1 claimed and 2 not) with the resource kinds the surfaces offer (6 combat
// energy, 7 keys, 8 chests, 14 boss-castle tickets) and their icons, the gears and gear qualities
// with pictures (every picture served), player 4242, the daily quest
// WatchAds (5, three actions), the API content, and the advert and analytics services standing,
// the advert service initialised. The saved settings have music off and sound on, so a restore is
// told from "everything back on".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/goods_views.h"
#include "api/ads/video_ads_manager.h"
#include "content/api/api_content.h"
#include "engine/content/assets.h"
#include "engine/sdk/adverts.h"
#include "engine/ui/graphic.h"
#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "tests/api/meta_clients_fixture.h"

namespace api_test {

using engine::sdk::AdvertOutcome;
using Palvex::Ads::VideoAdsManager;

inline constexpr const char* kStartView = "reward/start_ads_view";
inline constexpr const char* kClaimNormal = "reward/claim_ads_normal_or_wheel_reward";
inline constexpr const char* kClaimChain = "reward/claim_ads_chain_reward";
inline constexpr const char* kNotYetBody =
    R"({"httpStatusCode":400,"type":"RewardException","code":201,"message":"Not confirmed yet"})";

// Tells what it is told, in order.
struct RecordingObserver : Palvex::GUI::Common::Observer::IResourceChangeObserver {
  std::vector<std::vector<Resource>> told;
  void OnResourcesChange(const std::vector<Resource>& resources) override { told.push_back(resources); }
};

class AdsFixture : public MetaClientsTest {
 protected:
  void SetUp() override {
    using namespace Palvex::GameData::Data;
    gamedata_test::ProvideEmptyTables(Palvex::GameData::Tables::Catalogue{});
    gamedata_test::ProvideResourceTables();
    gamedata_test::ProvideTable<DF_Resource>(
        R"([{"Id":1,"Name":"Diamond","Image":"Diamond.png"},{"Id":2,"Name":"Gold","Image":"Gold.png"},)"
        R"({"Id":6,"Name":"Combat Energy","Image":"CombatEnergy.png"},{"Id":7,"Name":"Key","Image":"Key.png"},)"
        R"({"Id":8,"Name":"Chest","Image":"Chest.png"},{"Id":14,"Name":"Boss Ticket","Image":"BossTicket.png"}])");
    // The rules' gears and qualities, each with its picture.
    gamedata_test::ProvideTable<DF_Gear>(
        R"([{"Id":1,"Name":"Sword","Image":"Gear_1.png","Type":1},{"Id":2,"Name":"Plate","Image":"Gear_2.png","Type":2},)"
        R"({"Id":3,"Name":"Boots","Image":"Gear_3.png","Type":3},{"Id":4,"Name":"Ring","Image":"Gear_4.png","Type":4},)"
        R"({"Id":5,"Name":"Helm","Image":"Gear_5.png","Type":5},{"Id":6,"Name":"Gloves","Image":"Gear_6.png","Type":6},)"
        R"({"Id":7,"Name":"Belt","Image":"Gear_7.png","Type":7},{"Id":11,"Name":"Great Sword","Image":"Gear_11.png","Type":1}])");
    gamedata_test::ProvideTable<DF_GearQuality>(
        R"([{"Id":1,"Image":"GearQuality_1.png","MaxLevel":20,"MultiplyFactor":1},)"
        R"({"Id":2,"Image":"GearQuality_2.png","MaxLevel":30,"MultiplyFactor":1.25},)"
        R"({"Id":3,"Image":"GearQuality_3.png","MaxLevel":40,"MultiplyFactor":1.6},)"
        R"({"Id":4,"Image":"GearQuality_4.png","MaxLevel":50,"MultiplyFactor":2},)"
        R"({"Id":5,"Image":"GearQuality_5.png","MaxLevel":60,"MultiplyFactor":2.5}])");
    gamedata_test::ProvideTable<DF_QuestTask>(R"([{"Id":5,"Name":"Watch ads","Actions":3,"QuestTypeId":1}])");
    std::vector<std::string> icons = {"Diamond.png", "Gold.png", "CombatEnergy.png", "Key.png", "Chest.png",
                                      "Chest_2.png", "BossTicket.png"};
    for (int id : {1, 2, 3, 4, 5, 6, 7, 11}) icons.push_back("Gear_" + std::to_string(id) + ".png");
    for (int id = 1; id <= 5; ++id) icons.push_back("GearQuality_" + std::to_string(id) + ".png");
    for (const std::string& icon : icons) engine::AssetCatalog::OverrideSprite(icon, engine::Sprite{icon});
    LocalDataManager& root = *Data();
    harness.Await(engine::WhenAll({root.ResourceMng.LoadDatabaseData(), root.QuestManager.LoadDatabaseData()}));
    ResetQuest();
    root.PlayerManager.PlayerInfo.Id = 4242;
    root.SettingMng.Setting.Music = false;
    root.SettingMng.Setting.SoundFx = true;
    ResetPlayer();

    content::RegisterApiContent();
    engine::AssetCatalog::OverridePrefab(kAdsWidgetPopup, engine::Prefab("AdsWidgetPopup", [](engine::Transform* parent) {
                                           return engine::Instantiate(content::CommonAdsUIPrefab(), parent);
                                         }));
    VideoAdsManager::ResetInitializeForTesting();
    content::InstantiateApiServices();
    Ads()->Initialize();
    server.Route("POST", kStartView, Answer::Json(200, R"({"ads_view_history_id":77})"));
  }

  // A popup holding only the watch-an-advert widget.
  static constexpr const char* kAdsWidgetPopup = "Test_AdsWidgetPopup.prefab";

  static VideoAdsManager* Ads() { return VideoAdsManager::Instance(); }
  static engine::sdk::LocalAdverts& Double() { return engine::sdk::LocalAdverts::Get(); }
  static void Script(std::vector<AdvertOutcome> outcomes) { Double().SetOutcomes(std::move(outcomes)); }

  static void ResetQuest() { Data()->QuestManager.DailyQuestCycle.Quests = {{5, false, 0}}; }
  static int32_t WatchAdsActions() { return Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted; }

  // The open popups whose content carries T, in opening order (those closing left out).
  template <class T>
  static std::vector<T*> OpenContents() {
    std::vector<T*> out;
    for (Kordan::Popup::PopupUICtrl* popup : Popups()->Popups()) {
      if (popup->IsDestroying() || !popup->ContentGO()) continue;
      if (T* t = popup->ContentGO()->GetComponentInChildren<T>()) out.push_back(t);
    }
    return out;
  }
  // What the goods frames under `holder` show, in order: "Gear 4 level 1 quality 2" (the gear and
  // quality the frame was drawn for, its level text), "Resource 2.0 x30" (the resource kind and
  // sub-kind, the amount text).
  static std::vector<std::string> FramesShown(engine::Transform* holder) {
    std::vector<std::string> out;
    for (engine::Transform* child : holder->children()) {
      if (auto* gear = child->GetComponent<Palvex::GUI::Common::GearFrame>()) {
        out.push_back("Gear " + std::to_string(gear->GearId) + " level " + gear->textLevel->text() + " quality " +
                      std::to_string(gear->Quality));
      } else if (auto* resource = child->GetComponent<Palvex::GUI::Common::ResourceFrame>()) {
        out.push_back("Resource " + std::to_string(resource->ResourceId) + "." +
                      std::to_string(resource->ResourceSubtypeId) + " x" + resource->textAmount->text());
      }
    }
    return out;
  }
  // What the open reward popups' strips show, in opening order: each strip's frames joined by ", ".
  static std::vector<std::string> RewardsShown() {
    std::vector<std::string> out;
    for (auto* strip : OpenContents<Palvex::GUI::Common::RewardHorizontalScrollView>()) {
      std::string shown;
      for (const std::string& frame : FramesShown(strip->gojRewardWrp->transform())) {
        shown += (shown.empty() ? "" : ", ") + frame;
      }
      out.push_back(shown);
    }
    return out;
  }
  // The toasts open, in opening order.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const std::string& shown : Shown()) {
      if (shown.rfind("Toast:", 0) == 0) out.push_back(shown.substr(6));
    }
    return out;
  }

  // The claim requests of both claim endpoints.
  std::vector<testserver::RecordedRequest> Claims() const {
    std::vector<testserver::RecordedRequest> all = Sent("POST", kClaimNormal);
    for (auto& r : Sent("POST", kClaimChain)) all.push_back(r);
    return all;
  }

  // Runs frames until the pointer's click lock and every button animation are over.
  void SettleClick() { harness.Advance(0.5); }
};

}  // namespace api_test
