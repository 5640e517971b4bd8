// PlayerInfoUI: the player header of the home screen: the name, the level and the EXP bar towards
// the next level. It is where the client asks the server for a player level-up.
//
//  - First frame: the name (plain text, see player_name.h) and the level of the player record.
//  - CheckLevelUp, one step a call: at "MaxPlayerLevel" or above the max-level marker shows and the
//    bar is full with its numbers hidden, and nothing is asked. Below it the bar shows the owned
//    EXP (kind 4, sub-kind 0) against what the next level needs; when the EXP reaches the need the
//    server is asked for one level-up (AssetRestClient::UpgradePlayerLevel). A refused answer
//    leaves the header as the bar showed it. On 200: the new level, the level-up animation, the bar
//    against the level after (unchanged when the maximum is reached), the data of the features the
//    level-up opened (APICallHelper::CheckLevelUpCrossFeature), then the live unlock of their home
//    buttons (CheckLevelUpCrossFeature). One call raises the level at most once.
//  - Checks run one at a time: a check asked for while one is underway runs when that one has
//    ended, on the level and EXP its answer left (so no second level-up leaves with stale data);
//    several asked meanwhile run as one.
//  - As a resource-change observer (the hub's common registry) a change that includes EXP (kind 4)
//    starts a check without awaiting it; other changes do nothing.
//  - As a change-player-name observer (the hub's home registry) it shows the new name.
//  - CheckLevelUpCrossFeature(prev, current): for Arena, Market, Mechanic, BossCastle, Challenge,
//    LootFight (their HomeFeatureLock) and DailyReward, QuestReward, Chest (their HomeFeatureHide),
//    in that order, the first marker of the scene of that feature (inactive ones included) is
//    unlocked when the level change crossed the feature's unlock level; a feature without a
//    marker is skipped.
//  - Level-up animation: the effect (kFxParticleLevelUpAddress) is made under fxParticleWrp; once
//    it exists, unless the header was destroyed meanwhile, the routine runs: the level badge scales
//    to 2 over 1 s then back to 1 over 1 s (quartic ease-out); the effect's canvas group fades in
//    over 0.5 s, stays 1.5 s in all, fades out over 0.5 s; then the effect is released. All on
//    scaled time.
//  - Destroyed: a pending animation is cancelled and the effect, if any, released.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/home_observer.h"

namespace Palvex::GUI::Home {

class PlayerInfoUI : public engine::Component,
                     public Observer::IChangePlayerNameObserver,
                     public GUI::Common::Observer::IResourceChangeObserver {
 public:
  static constexpr const char* kMaxPlayerLevel = "MaxPlayerLevel";
  static constexpr float kBadgeScaleSeconds = 1.0f;
  static constexpr float kEffectFadeSeconds = 0.5f;
  static constexpr float kEffectShownSeconds = 1.5f;

  // Set in the content.
  engine::Ref<engine::Text> textUserName;
  engine::Ref<GUI::Common::ProgressBar2> expBar;
  engine::Ref<engine::Text> textLevel;
  std::string refFxParticleLevelUp = kFxParticleLevelUpAddress;
  engine::Ref<engine::GameObject> fxParticleWrp;
  engine::Ref<engine::GameObject> levelFrame;
  engine::Ref<engine::GameObject> gojMaxLevel;

  engine::Task<void> CheckLevelUp();
  void OnResourcesChange(const std::vector<GameData::Data::Resource>& resources) override;
  void OnChangePlayerName(const std::string& playerName) override;
  void CheckLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel);
  engine::Task<void> AnimUpLevel();

  // Whether a check is underway.
  bool IsCheckingLevelUp() const { return checkingLevelUp; }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<void> CheckLevelUpOnce();
  engine::Routine AnimUpLevelRt(engine::GameObject* effect);

  bool checkingLevelUp = false;
  bool checkAgain = false;
  std::optional<engine::CancellationTokenSource> cts;
  engine::AssetHandle<engine::GameObject*> oloadFXParticle;
};

}  // namespace Palvex::GUI::Home
