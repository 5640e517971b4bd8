// The content addresses the home screens load: their own popups and effects, and the popups of
// other screens the hub opens (the quest and daily-reward popups, whose constants are the quest
// screens'). Constants only.
#pragma once

#include "screens/meta/quest/addresses.h"

namespace Palvex::GUI::Home {

// The settings popup, the rename popup and the language chooser.
inline constexpr const char* kSettingPanelAddress = "SettingPanel.prefab";
inline constexpr const char* kChangePlayerNamePanelAddress = "GUI/ChangePlayerNamePanel.prefab";
inline constexpr const char* kPopupChooseLangAddress = "PopupChooseLang.prefab";
// The lucky wheel.
inline constexpr const char* kPopupLuckySpinAddress = "PopupLuckySpin.prefab";
// The particle effect of a player level-up, made under the player header.
inline constexpr const char* kFxParticleLevelUpAddress = "Assets/Prefabs/GUI/Home/FxParticleLevelUp.prefab";

// The quest popup and the daily-reward calendar, opened from the hub: the quest screens' addresses.
inline constexpr const char* kQuestPanelAddress = Quest::kQuestPanelAddress;
inline constexpr const char* kDailyRewardAddress = Quest::kDailyRewardAddress;

}  // namespace Palvex::GUI::Home
