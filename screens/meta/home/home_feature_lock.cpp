/*
 * Compares the player's level with a feature's unlock level and sets the state of the home button
 * that opens it. Both markers get their answer from Gate, one locking a visible button and the
 * other switching its whole object on or off. The level is read once at start-up, so a later
 * level-up shows only when UnlockFeature is called.
 */
#include "screens/meta/home/home_feature_lock.h"

#include <string>

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/system_config_tables.h"

namespace Palvex::GUI::Home {

namespace {

// The feature's unlock level and whether the player has reached it.
struct FeatureGate {
  int32_t levelToUnlock = 0;
  bool unlocked = false;
};

FeatureGate Gate(Define::FeatureUnlock feature) {
  const auto& data = *GameData::LocalDataManager::Instance();
  FeatureGate gate;
  gate.levelToUnlock = data.SystemConfigMng.GetDF_FeatureUnlock(Define::Id(feature)).LevelToUnlock;
  // The unlock level itself counts as reached: for a feature with level 10, a player at 9 is
  // locked out and one at 10 is in.
  gate.unlocked = data.PlayerManager.PlayerInfo.Level >= gate.levelToUnlock;
  return gate;
}

}  // namespace

void HomeFeatureLock::Start() {
  const FeatureGate gate = Gate(feature);
  if (gate.unlocked) {
    // The overlay, the label and the button are each optional; a missing one is skipped and the
    // rest still applies.
    if (gojLockGroup) gojLockGroup->SetActive(false);
    return;
  }
  if (gojLockGroup) gojLockGroup->SetActive(true);
  if (textLevelToUnlock) {
    textLevelToUnlock->SetText(
        GameData::FormatText(engine::Localization::Get(kTextLevelToUnlock), {std::to_string(gate.levelToUnlock)}));
  }
  if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(false);
}

// The level is not checked again, so the caller must know that the feature is open.
void HomeFeatureLock::UnlockFeature() {
  if (gojLockGroup) gojLockGroup->SetActive(false);
  if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(true);
}

// This can switch off the very object the component sits on, so showing it again depends on an
// outside call to UnlockFeature.
void HomeFeatureHide::Awake() { gameObject()->SetActive(Gate(feature).unlocked); }

void HomeFeatureHide::UnlockFeature() { gameObject()->SetActive(true); }

}  // namespace Palvex::GUI::Home
