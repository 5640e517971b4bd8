// The authored content of the arena lobby's logs, leaderboard and rank-reward tabs and of the
// arena squad popup (screens/meta/arena/), one builder each, for the arena's content registration
// to register under the lobby's addresses (each a Prefab builder: the tree made under `parent`,
// its root returned):
//  - the logs tab (tabs 1 and 2): ArenaHistory over the whole holder, its rows in a scroll list
//    ("Logs") ending in the load-more bar ("LoadMoreBar" holding "BtnLoadMore"), the no-logs notice
//    ("NoHaveLogs"); the row template ("ArenaDefenseLogRow": the other player's name, the outcome,
//    the score change, the fight's age and three stars);
//  - the leaderboard tab (tab 3): ArenaLeaderboard on a recycling list ("TopPlayers"), its cell
//    template 212 high ("Cell": ArenaPlayerDetailRowTopPlayer beside the player row, the score,
//    the rank change with its three arrows, six hero frames' holder);
//  - the rank-reward tab (tab 4): ArenaRankReward, the tier list on the left ("Tiers": one
//    "ArenaRankRewardRow" per tier: its mark, name and reward strip), the snapshot on the right
//    (score, rank and badge, the reward strip, the status text, "ButtonClaimReward");
//  - the squad popup "GUI_ArenaSquad": ArenaSquadLeaderboard in a popup frame, the player's six
//    slots ("Slot1" .. "Slot6") left, the opponent's ("OpponentSlot1" .. "OpponentSlot6") right,
//    both powers, the pick list along the bottom ("SelectHeroes"), "BtnBack" and "BtnBattle".
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content::arena {

engine::GameObject* BuildArenaHistoryTab(engine::Transform* parent);
engine::GameObject* BuildArenaLeaderboardTab(engine::Transform* parent);
engine::GameObject* BuildArenaRankRewardTab(engine::Transform* parent);
engine::GameObject* BuildArenaSquadPopup(engine::Transform* parent);

}  // namespace content::arena
