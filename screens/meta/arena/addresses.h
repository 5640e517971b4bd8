// The content addresses the arena screens load: the four tab contents the lobby creates in its
// content holder, and the squad popup the opponents tab opens. The builders of
// content/screens/meta/arena/ register their prefabs under these constants. Constants only.
#pragma once

namespace Palvex::GUI::Arena {

// Tab 0 (opponents), tabs 1 and 2 (defence and attack logs), tab 3 (leaderboard), tab 4 (rank
// rewards).
inline constexpr const char* kArenaPlayerListAddress = "Assets/Prefabs/GUI/Arena/ArenaPlayerList.prefab";
inline constexpr const char* kArenaHistoryAddress = "Assets/Prefabs/GUI/Arena/ArenaHistory.prefab";
inline constexpr const char* kArenaLeaderboardAddress = "Assets/Prefabs/GUI/Arena/ArenaLeaderboard.prefab";
inline constexpr const char* kArenaRankRewardAddress = "Assets/Prefabs/GUI/Arena/ArenaRankReward.prefab";
// The squad popup of an attack.
inline constexpr const char* kArenaSquadAddress = "GUI_ArenaSquad.prefab";

}  // namespace Palvex::GUI::Arena
