// The loot fight (ModeFight LootFight): the player's squad of the squad fights against the
// loot-fight opponent's three heroes on the three-against-three layout, every fighter with a large
// HP bar. Give up: the opponent fetched again (whatever the answer), then the loot-fight lobby (12).
//
//  - Win: the result ("atk" and the player's heroes alive), the reward for its history id, the
//    opponent fetched again; then the victory popup with the first chest won, the first key entry's
//    amount and the first boss-castle ticket entry's amount; its close loads the lobby
//    asynchronously.
//  - Lose: the result ("def" and the opponent's heroes alive), the opponent fetched again; while the
//    loot-fight tutorial (15) is in progress, it and the chest tutorial (16) are completed; then
//    the defeat popup.
//  - A claim that does not succeed: the "Battle Result" alert, OK to the lobby (no refresh, no
//    tutorial change).
#pragma once

#include "battle/vs/mode_fight/mode_fight.h"

namespace Palvex::VSBattle::ModeFight {

class LootFight : public VSBasicFight {
 public:
  static constexpr int32_t kLootFightTutorial = 15;
  static constexpr int32_t kOpenChestTutorial = 16;

  struct Claims {
    using Result = RestClient::Response::ClaimLootFightResult;
    static auto ClaimResult(RestClient::BattleRestClient& c, std::string winner, int32_t count) {
      return c.ClaimLootFightResult(std::move(winner), count);
    }
    static auto ClaimReward(RestClient::BattleRestClient& c, int32_t historyId) {
      return c.ClaimLootFightReward(historyId);
    }
    static int32_t HistoryId(const Result& r) { return r.loot_fight_history_id; }
    static auto Refresh(RestClient::BattleRestClient& c) { return c.GetLootFightOpponent(); }
  };

  using VSBasicFight::VSBasicFight;

  engine::Task<void> Win() override;
  engine::Task<void> Lose() override;
  engine::Task<void> Init() override;
  Define::SceneEnum LobbyScene() const override { return Define::SceneEnum::LootFight; }
};

}  // namespace Palvex::VSBattle::ModeFight
