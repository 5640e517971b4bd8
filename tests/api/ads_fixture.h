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
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/setting_manager.h"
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
  void OnResourcesChange(const std::vector<Resource>& resources) override;
};

class AdsFixture : public MetaClientsTest {
 protected:
  void SetUp() override;

  // A popup holding only the watch-an-advert widget.
  static constexpr const char* kAdsWidgetPopup = "Test_AdsWidgetPopup.prefab";

  static VideoAdsManager* Ads();
  static engine::sdk::LocalAdverts& Double();
  static void Script(std::vector<AdvertOutcome> outcomes);

  static void ResetQuest();
  static int32_t WatchAdsActions();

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
  static std::vector<std::string> FramesShown(engine::Transform* holder);
  // What the open reward popups' strips show, in opening order: each strip's frames joined by ", ".
  static std::vector<std::string> RewardsShown();
  // The toasts open, in opening order.
  static std::vector<std::string> Toasts();

  // The claim requests of both claim endpoints.
  std::vector<testserver::RecordedRequest> Claims() const;

  // Runs frames until the pointer's click lock and every button animation are over.
  void SettleClick();
};

}  // namespace api_test
