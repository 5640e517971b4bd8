// The boss-castle fight (ModeFight BossCastle): the player's squad of the squad fights against the
// current castle's boss on the three-against-one layout. The boss enters with the stored
// progress's HP percent and a boss-size HP bar; the heroes get large bars. Give up: the progress
// read again (whatever the answer), then the boss-castle lobby (14).
//
//  - Win: the result ("atk" and 0), the reward for its history id, the progress read again; then
//    the battle's result popup with the stars and the goods (its close to the lobby) and the
//    player-level check.
//  - Lose: the result ("def" and the boss's HP percent left: 100 less the whole percent lost), the
//    progress read again (the next fight starts from the server's), the defeat popup.
//  - A claim that does not succeed: the "Battle Result" alert, OK to the lobby.
#pragma once

#include "battle/vs/mode_fight/mode_fight.h"

namespace Palvex::VSBattle::ModeFight {

class BossCastle : public VSBossFight {
 public:
  struct Claims {
    using Result = RestClient::Response::BossCastleResult;
    static auto ClaimResult(RestClient::BattleRestClient& c, std::string winner, int32_t bossHp) {
      return c.ClaimBossCastleResult(std::move(winner), bossHp);
    }
    static auto ClaimReward(RestClient::BattleRestClient& c, int32_t historyId) {
      return c.ClaimBossCastleReward(historyId);
    }
    static int32_t HistoryId(const Result& r) { return r.boss_castle_history_id; }
    static auto Refresh(RestClient::BattleRestClient& c) { return c.GetBossCastleProgress(); }
  };

  using VSBossFight::VSBossFight;

  engine::Task<void> Win() override;
  engine::Task<void> Lose() override;
  engine::Task<void> Init() override;
  Define::SceneEnum LobbyScene() const override { return Define::SceneEnum::BossCastle; }

  // The castle's monsters in row order, each at the stored progress's HP percent.
  static std::vector<GameData::Data::MonsterWithHPSquadElement> GetMonsterSquad(int32_t bossCastleId);
};

}  // namespace Palvex::VSBattle::ModeFight
