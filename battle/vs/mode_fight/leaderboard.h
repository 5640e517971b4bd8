// The arena fight (ModeFight ArenaLeaderboard): the player's arena squad against the chosen
// opponent's six heroes on the six-against-six layout, every fighter with a large HP bar.
//
//  - Init: both teams, then (one client) the opponents on offer refreshed and the wait before the
//    next attack read, whatever the first answered; the fight starts after both answers. Give up:
//    back to the arena scene (9) at once, nothing claimed.
//  - Win / Lose: daily quest 9 counted (before the server is asked, won or lost), then the result
//    claimed with the opponent's player id: "atk" and the player's heroes alive, or "def" and the
//    opponent's. The victory popup shows the stars the claim returned (none when it did not
//    succeed, so the popup is still there to close); the defeat popup's close loads the arena at
//    once.
#pragma once

#include "battle/vs/mode_fight/mode_fight.h"
#include "gamedata/messages/battle_arena.h"

namespace Palvex::VSBattle::ModeFight {

class Leaderboard : public VSBasicFight {
 public:
  static constexpr int32_t kDailyQuestArenaBattle = 9;

  using VSBasicFight::VSBasicFight;

  engine::Task<void> Win() override;
  engine::Task<void> Lose() override;
  engine::Task<void> Init() override;
  Define::SceneEnum LobbyScene() const override { return Define::SceneEnum::Arena; }

 private:
  engine::Task<RestClient::Response::ClaimArenaBattleResult> EndGame(std::string winner, int32_t aliveFighters);
  engine::Task<void> RefreshArena();
};

}  // namespace Palvex::VSBattle::ModeFight
