/*
 * Shows the player's name, level and EXP bar, and turns collected EXP into a level-up. A resource
 * change that includes EXP starts CheckLevelUp, which lets one pass run at a time. A pass compares
 * the owned EXP with the need, asks the server for the new level, starts the effect, refreshes the
 * bar and last opens the home buttons of features the new level reached. The object can be
 * destroyed during any of these waits, so IsAlive is tested after them.
 */
#include "screens/meta/home/player_info_ui.h"

#include <utility>

#include "api/client/asset_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "api/startup/one_use_client.h"
#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "screens/meta/home/home_feature_lock.h"
#include "screens/meta/home/player_name.h"

namespace Palvex::GUI::Home {

namespace {

using Define::FeatureUnlock;
using GameData::LocalDataManager;

// The features whose home buttons open live after a level-up, in the order they are opened, and
// whether their marker is a lock (else a hide).
struct LiveUnlock {
  FeatureUnlock feature;
  bool lock;
};
constexpr LiveUnlock kLiveUnlocks[] = {
    {FeatureUnlock::Arena, true},        {FeatureUnlock::Market, true},       {FeatureUnlock::Mechanic, true},
    {FeatureUnlock::BossCastle, true},   {FeatureUnlock::Challenge, true},    {FeatureUnlock::LootFight, true},
    {FeatureUnlock::DailyReward, false}, {FeatureUnlock::QuestReward, false}, {FeatureUnlock::Chest, false},
};

template <class Marker>
Marker* FirstMarker(FeatureUnlock feature) {
  // Inactive objects are searched too, since a marker may sit on a hidden button. The first match
  // wins; null means the scene has no marker for the feature.
  for (Marker* marker : engine::FindObjectsOfType<Marker>(true)) {
    if (marker->Feature() == feature) return marker;
  }
  return nullptr;
}

int32_t OwnedExp() {
  return LocalDataManager::Instance()->ResourceMng.GetOwnedResource(Define::Id(Define::Resource::EXP), 0).Amount;
}

}  // namespace

void PlayerInfoUI::Start() {
  const auto& player = LocalDataManager::Instance()->PlayerManager.PlayerInfo;
  ShowPlayerName(textUserName.get(), player.Name);
  if (textLevel) textLevel->SetText(std::to_string(player.Level));
}

void PlayerInfoUI::OnDestroy() {
  if (cts && !cts->IsCancellationRequested()) {
    cts->Cancel();
    cts->Dispose();
  }
  if (oloadFXParticle.IsValid()) oloadFXParticle.Release();
}

void PlayerInfoUI::OnChangePlayerName(const std::string& playerName) { ShowPlayerName(textUserName.get(), playerName); }

void PlayerInfoUI::OnResourcesChange(const std::vector<GameData::Data::Resource>& resources) {
  for (const auto& resource : resources) {
    if (resource.ResourceId == Define::Id(Define::Resource::EXP)) {
      // Not awaited, so the observer call returns without waiting for the server. One check covers
      // the whole list, however many EXP entries it holds.
      engine::Forget(CheckLevelUp());
      return;
    }
  }
}

engine::Task<void> PlayerInfoUI::CheckLevelUp() {
  // A call during a running check leaves a note and completes at once, before its EXP has been
  // looked at. Three such calls in one pass lead to a single further pass.
  if (checkingLevelUp) {
    checkAgain = true;
    co_return;
  }
  checkingLevelUp = true;
  try {
    do {
      // Cleared before the pass, not after it, so that a change arriving while the pass waits is
      // kept.
      checkAgain = false;
      co_await CheckLevelUpOnce();
    } while (checkAgain && IsAlive());
  } catch (...) {
    // Without this reset a thrown error would leave the flag set, and later calls would be turned
    // away.
    checkingLevelUp = false;
    checkAgain = false;
    throw;
  }
  checkingLevelUp = false;
}

engine::Task<void> PlayerInfoUI::CheckLevelUpOnce() {
  LocalDataManager& data = *LocalDataManager::Instance();
  const int32_t maxLevel = data.SystemConfigMng.GetSystemConfigValueByKey<int32_t>(kMaxPlayerLevel);
  const int32_t level = data.PlayerManager.PlayerInfo.Level;
  // At the maximum the bar is shown full as 1 of 1 without its text, and the server is not asked.
  if (level >= maxLevel) {
    if (gojMaxLevel) gojMaxLevel->SetActive(true);
    expBar->SetTotalLoad(1);
    expBar->SetCurrentLoad(1);
    expBar->HideText();
    co_return;
  }
  if (gojMaxLevel) gojMaxLevel->SetActive(false);
  const int32_t need = data.PlayerManager.GetEXPNeedToLevelUp(level + 1);
  const int32_t owned = OwnedExp();
  expBar->SetTotalLoad(static_cast<float>(need));
  expBar->SetCurrentLoad(static_cast<float>(owned));
  // The need is inclusive: with a need of 100, 99 EXP just fills the bar to 99, while 100 sends
  // the request. A pass sends at most one.
  if (owned < need) co_return;

  const int32_t prevLevel = level;
  Palvex::Common::OneUseClient<RestClient::AssetRestClient> client;
  auto upgraded = co_await client->UpgradePlayerLevel();
  if (upgraded.HttpStatusCode != 200 || !IsAlive()) co_return;
  const int32_t newLevel = upgraded.Data.level;
  // Read from the local player data again, because the copy in level dates from before the
  // request.
  if (textLevel) textLevel->SetText(std::to_string(data.PlayerManager.PlayerInfo.Level));
  cts.emplace();
  co_await AnimUpLevel();
  if (!IsAlive()) co_return;
  // The need is looked up by the level to be reached, so it is asked for only while a next level
  // exists.
  if (newLevel < maxLevel) {
    expBar->SetTotalLoad(static_cast<float>(data.PlayerManager.GetEXPNeedToLevelUp(newLevel + 1)));
    expBar->SetCurrentLoad(static_cast<float>(OwnedExp()));
  }
  // This is the API helper's function, not the member of the same name called below; the buttons
  // open after it has completed.
  co_await Palvex::Common::APICallHelper::CheckLevelUpCrossFeature(prevLevel, newLevel);
  if (!IsAlive()) co_return;
  CheckLevelUpCrossFeature(prevLevel, newLevel);
}

void PlayerInfoUI::CheckLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel) {
  const auto& config = LocalDataManager::Instance()->SystemConfigMng;
  for (const LiveUnlock& unlock : kLiveUnlocks) {
    if (!config.IsLevelUpCrossFeature(prevLevel, currentLevel, unlock.feature)) continue;
    if (unlock.lock) {
      if (auto* marker = FirstMarker<HomeFeatureLock>(unlock.feature)) marker->UnlockFeature();
    } else {
      if (auto* marker = FirstMarker<HomeFeatureHide>(unlock.feature)) marker->UnlockFeature();
    }
  }
}

engine::Task<void> PlayerInfoUI::AnimUpLevel() {
  // Taken before the load so that OnDestroy can cancel through cts while the effect is still
  // loading; without a source the token cannot be cancelled.
  const engine::CancellationToken token = cts ? cts->Token() : engine::CancellationToken::None();
  if (oloadFXParticle.IsValid()) oloadFXParticle.Release();
  oloadFXParticle =
      engine::Assets::InstantiateAsync(refFxParticleLevelUp, fxParticleWrp ? fxParticleWrp->transform() : nullptr);
  engine::GameObject* effect = co_await oloadFXParticle;
  if (token.IsCancellationRequested() || !IsAlive()) co_return;
  // Started but not awaited: the caller goes on to the EXP bar while the badge and the effect are
  // still moving.
  StartCoroutine(AnimUpLevelRt(effect));
}

engine::Routine PlayerInfoUI::AnimUpLevelRt(engine::GameObject* effect) {
  if (levelFrame) {
    engine::Transform* badge = levelFrame->transform();
    // The badge grows to twice its size and then returns to 1. The callback holds a Ref because
    // the badge may be gone by the time the first tween completes.
    engine::tween::Scale(badge, 2.0f, kBadgeScaleSeconds).OnComplete([badge = engine::Ref<engine::Transform>(badge)] {
      if (badge) engine::tween::Scale(badge.get(), 1.0f, kBadgeScaleSeconds).SetEase(engine::Ease::OutQuart);
    });
  }
  // Held as a Ref and tested again after the wait, since the effect may have been released in
  // between.
  engine::Ref<engine::CanvasGroup> group(effect ? effect->GetComponent<engine::CanvasGroup>() : nullptr);
  if (group) {
    group->SetAlpha(0);
    engine::tween::Fade(group.get(), 1.0f, kEffectFadeSeconds);
  }
  co_await engine::WaitForSeconds(kEffectShownSeconds);
  if (group) engine::tween::Fade(group.get(), 0.0f, kEffectFadeSeconds);
  // The effect is released after the fade has had its time; released sooner, it would vanish
  // halfway.
  co_await engine::WaitForSeconds(kEffectFadeSeconds);
  if (oloadFXParticle.IsValid()) oloadFXParticle.Release();
}

}  // namespace Palvex::GUI::Home
