// The addresses of the quest popup and the daily-reward calendar, which the home hub opens as
// popups (close on a click outside); both contents are registered by content/screens/meta.
#pragma once

namespace Palvex::GUI::Quest {

inline constexpr const char* kQuestPanelAddress = "GUI/QuestPanel";
inline constexpr const char* kDailyRewardAddress = "GUI/DailyReward";

}  // namespace Palvex::GUI::Quest
