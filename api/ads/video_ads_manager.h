// VideoAdsManager: the game's one entry to the rewarded-video mediation (engine::sdk::Adverts()),
// a scene object that survives scene loads (MonoSingleton).
//
//  - Initialize runs once per process (a class-wide flag set first): the player's id as the user
//    id, the mediation initialised with the build setting "ads_app_key" and the one ad unit
//    "rewardedvideo", then the eight event handlers subscribed in the mediation's order (opened,
//    closed, availability changed, started, ended, rewarded, show failed, clicked). SetUserId
//    hands over the current player's id again (every load of the player's data calls it).
//  - ShowVideoAds asks whether an advert is ready. When none is, the error toast "Advertisement
//    is not ready" opens, nothing else is touched and it answers false. Otherwise the server
//    parameters are cleared and set afresh ("resources" = the JSON of the goods preview, only when
//    one is given, then "ads_view_history_id" = the view's id in decimal; the game server matches
//    the advert network's grant to the view by them), music and sound are muted (the mixer only,
//    never the saved settings), the show is asked and it answers true. The outcome comes later,
//    through the events.
//  - While an advert is on screen AdsHistoryIdOnScreen() is the id it was shown with, until its
//    close delegate or its failure event has run; a surface claims only the advert it showed.
//  - A reward event remembers its placement name. The close restores music and sound from the
//    saved settings, then, when the close delegate has handlers, invokes it with the remembered
//    placement (absent or empty when the advert closed without a reward) and empties it, then
//    counts one action of the daily quest WatchAds, rewarded or not, handlers or not.
//  - A failed show restores music and sound the same way, opens the error toast "An error occurred
//    while playing the advertisment" and raises OnRewardedVideoAdShowFailedEvent; the close
//    delegate is not invoked and no quest action is counted.
//  - Music and sound muted for a show are restored on every way out: the close, the failed show,
//    and a show request that raises.
//  - The application's pause is forwarded to the mediation.
//
// The reward is never granted here: the advert network tells the game server, and the surfaces
// claim from the server once the advert has closed. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "foundation/core/mono_singleton.h"
#include "gamedata/messages/shared.h"

namespace engine::sdk {
struct AdPlacement;
struct AdShowError;
}  // namespace engine::sdk

namespace Palvex::Ads {

class VideoAdsManager : public Kordan::Common::MonoSingleton<VideoAdsManager> {
 public:
  static constexpr const char* kServerParameterResources = "resources";
  static constexpr const char* kServerParameterAdsViewHistoryId = "ads_view_history_id";
  static constexpr const char* kTextNotReady = "Advertisement is not ready";
  static constexpr const char* kTextShowFailed = "An error occurred while playing the advertisment";

  // The close delegate: the placement of the reward event that came before the close; absent or
  // empty when the advert closed without one.
  using VideoAdsCloseDelegate = engine::Event<const std::optional<std::string>&>;

  void Initialize();
  void SetUserId();
  // True when the advert is being shown, false when none was ready (the toast is open).
  bool ShowVideoAds(const std::string& placementName, int32_t adsHistoryId,
                    std::optional<RestClient::Response::ReviewedGood> reviewedGood = std::nullopt);

  // The id the advert on screen was shown with; none between adverts.
  std::optional<int32_t> AdsHistoryIdOnScreen() const { return adsHistoryIdOnScreen; }
  bool IsInitialize() const { return isInitialize; }
  const std::optional<std::string>& RewardedVideoAdPlacement() const { return rewardedVideoAdPlacement; }

  VideoAdsCloseDelegate OnRewardedVideoAdRewardedEvent;
  // Raised after a failed show has been told to the player.
  engine::Event<> OnRewardedVideoAdShowFailedEvent;

  // A fresh process, for tests: not initialised.
  static void ResetInitializeForTesting() { isInitialize = false; }

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  void RewardedVideoAdOpenedEvent() {}
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool /*canShowAd*/) {}
  void RewardedVideoAdStartedEvent() {}
  void RewardedVideoAdEndedEvent() {}
  void RewardedVideoAdRewardedEvent(const engine::sdk::AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const engine::sdk::AdShowError& error);
  void RewardedVideoAdClickedEvent(const engine::sdk::AdPlacement& /*placement*/) {}

  // Music and sound as the saved settings have them.
  void RestoreAudio();

  static inline bool isInitialize = false;
  std::optional<std::string> rewardedVideoAdPlacement;
  std::optional<int32_t> adsHistoryIdOnScreen;
};

}  // namespace Palvex::Ads
