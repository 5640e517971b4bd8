/*
 * Takes a rewarded advert from request to outcome on top of the mediation SDK. A show request
 * mutes the mixer, records the view id and returns; the rest arrives later as SDK events. A reward
 * event only stores its placement, and the close or failure event restores the audio, tells the
 * subscribers and clears the id. Initialize has to run first, because it is what connects those
 * events to the manager.
 */
#include "api/ads/video_ads_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "api/client/quest_ids.h"
#include "engine/content/locale.h"
#include "engine/platform/json.h"
#include "engine/platform/settings.h"
#include "engine/sdk/adverts.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/setting_manager.h"

namespace Palvex::Ads {

namespace {

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }

void ShowErrorToast(const char* text) {
  Palvex::GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(engine::Localization::Get(text)).Show();
}

}  // namespace

void VideoAdsManager::Initialize() {
  // The flag is static, so a second instance also returns here and never subscribes handlers of
  // its own.
  if (isInitialize) return;
  isInitialize = true;
  engine::sdk::IRewardedAdverts& sdk = engine::sdk::Adverts();
  SetUserId();
  sdk.Initialize(engine::Settings::Current().ads_app_key, {engine::sdk::IRewardedAdverts::kRewardedVideoUnit});

  // The mediation outlives this object in principle: every handler finds the manager again.
  engine::Ref<VideoAdsManager> self(this);
  // Wraps a member function as an event handler that looks the manager up through the Ref on each
  // call, so an event does nothing once the Ref yields null. The generic arguments let one wrapper
  // serve handlers without parameters, such as the close, and with one, such as the reward.
  auto with = [self](auto member) {
    return [self, member](auto&&... args) {
      if (VideoAdsManager* m = self.get()) (m->*member)(args...);
    };
  };
  sdk.Opened.Add(with(&VideoAdsManager::RewardedVideoAdOpenedEvent), this);
  sdk.Closed.Add(with(&VideoAdsManager::RewardedVideoAdClosedEvent), this);
  sdk.AvailabilityChanged.Add(with(&VideoAdsManager::RewardedVideoAvailabilityChangedEvent), this);
  sdk.Started.Add(with(&VideoAdsManager::RewardedVideoAdStartedEvent), this);
  sdk.Ended.Add(with(&VideoAdsManager::RewardedVideoAdEndedEvent), this);
  sdk.Rewarded.Add(with(&VideoAdsManager::RewardedVideoAdRewardedEvent), this);
  sdk.ShowFailed.Add(with(&VideoAdsManager::RewardedVideoAdShowFailedEvent), this);
  sdk.Clicked.Add(with(&VideoAdsManager::RewardedVideoAdClickedEvent), this);
}

void VideoAdsManager::SetUserId() {
  engine::sdk::Adverts().SetUserId(std::to_string(Data().PlayerManager.PlayerInfo.Id));
}

bool VideoAdsManager::ShowVideoAds(const std::string& placementName, int32_t adsHistoryId,
                                   std::optional<RestClient::Response::ReviewedGood> reviewedGood) {
  engine::sdk::IRewardedAdverts& sdk = engine::sdk::Adverts();
  if (!sdk.IsRewardedVideoAvailable()) {
    ShowErrorToast(kTextNotReady);
    return false;
  }
  // A show without a preview sets only the history id below, so the clear keeps an earlier show's
  // "resources" from going along with it.
  sdk.ClearRewardedVideoServerParameters();
  engine::sdk::AdServerParameters parameters;
  if (reviewedGood) parameters.emplace_back(kServerParameterResources, engine::json::ToJson(*reviewedGood));
  parameters.emplace_back(kServerParameterAdsViewHistoryId, std::to_string(adsHistoryId));
  sdk.SetRewardedVideoServerParameters(parameters);

  Audio::AudioManager* audio = Audio::AudioManager::Instance();
  audio->SetMusic(false);
  audio->SetSoundFx(false);
  // Set before the show call, so a handler that runs during the call already finds the id.
  adsHistoryIdOnScreen = adsHistoryId;
  try {
    sdk.ShowRewardedVideo(placementName);
  } catch (...) {
    // A throw may leave no later event to clean up, so the id and the audio are undone here before
    // the exception goes on to the caller.
    adsHistoryIdOnScreen.reset();
    RestoreAudio();
    throw;
  }
  return true;
}

void VideoAdsManager::RestoreAudio() {
  // Read at restore time instead of being remembered before the mute: a player with Music off
  // stays without music, and a setting changed in the meantime is respected.
  const GameData::Data::Setting& setting = Data().SettingMng.Setting;
  Audio::AudioManager* audio = Audio::AudioManager::Instance();
  audio->SetMusic(setting.Music);
  audio->SetSoundFx(setting.SoundFx);
}

void VideoAdsManager::RewardedVideoAdRewardedEvent(const engine::sdk::AdPlacement& placement) {
  rewardedVideoAdPlacement = placement.placementName;
}

void VideoAdsManager::RewardedVideoAdClosedEvent() {
  RestoreAudio();
  if (!OnRewardedVideoAdRewardedEvent.Empty()) {
    // The handlers may start claims; what they were told stays theirs.
    const std::optional<std::string> placement = rewardedVideoAdPlacement;
    OnRewardedVideoAdRewardedEvent.Invoke(placement);
    // Becomes an empty string and not nullopt, so subscribers have to test for both when they ask
    // whether a reward came.
    rewardedVideoAdPlacement = std::string();
  }
  // Cleared after the handlers, which can still compare the id with the advert they showed.
  adsHistoryIdOnScreen.reset();
  Data().QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(RestClient::QuestIds::kQuestWatchAds);
}

void VideoAdsManager::RewardedVideoAdShowFailedEvent(const engine::sdk::AdShowError& /*error*/) {
  RestoreAudio();
  ShowErrorToast(kTextShowFailed);
  OnRewardedVideoAdShowFailedEvent.Invoke();
  adsHistoryIdOnScreen.reset();
}

void VideoAdsManager::OnApplicationPause(bool paused) { engine::sdk::Adverts().SetApplicationPaused(paused); }

}  // namespace Palvex::Ads
