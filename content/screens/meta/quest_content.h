// The content of the quest popup and the daily-reward calendar (screens/meta/quest), registered
// under their addresses (screens/meta/quest/addresses.h) by RegisterQuestContent.
#pragma once

namespace content {

// Both popups (the daily-reward calendar through RegisterDailyRewardContent).
void RegisterQuestContent();
void RegisterDailyRewardContent();

}  // namespace content
