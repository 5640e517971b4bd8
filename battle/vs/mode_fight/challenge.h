// The challenge fight (ModeFight Challenge): the player's squad of the squad fights against the
// current challenge's monster groups, each released from its own map source (group k from source
// k) once the fight begins. Give up: the challenge progress read again (whatever the answer), then
// the challenge lobby (13).
//
//  - Win (every monster of the challenge dead): the result ("atk" and the player's heroes alive),
//    the reward for its history id, the progress read again; then the battle's result popup with
//    the stars and the goods (its close to the lobby) and the player-level check.
//  - Lose (every hero dead): the result ("def" and the challenge's monsters not killed, those not
//    yet released included), the progress read again, the defeat popup.
//  - A claim that does not succeed: the "Battle Result" alert, OK to the lobby.
#pragma once

#include "battle/vs/mode_fight/mode_fight.h"

namespace Palvex::VSBattle::ModeFight {

class Challenge : public VSMapSourceFight {
 public:
  struct Claims {
    using Result = RestClient::Response::ClaimChallengeResult;
    static auto ClaimResult(RestClient::BattleRestClient& c, std::string winner, int32_t count) {
      return c.ClaimChallengeResult(std::move(winner), count);
    }
    static auto ClaimReward(RestClient::BattleRestClient& c, int32_t historyId) {
      return c.ClaimChallengeReward(historyId);
    }
    static int32_t HistoryId(const Result& r) { return r.challenge_history_id; }
    static auto Refresh(RestClient::BattleRestClient& c) { return c.GetChallengeInfo(); }
  };

  using VSMapSourceFight::VSMapSourceFight;

  engine::Task<void> Win() override;
  engine::Task<void> Lose() override;
  engine::Task<void> Init() override;
  Define::SceneEnum LobbyScene() const override { return Define::SceneEnum::Challenge; }

  // The groups of the challenge's row, in row order, group k from source k.
  static std::vector<GameData::Data::MonsterInMapSourceSquadElement> GetMonsterSquad(int32_t challengeId);
};

}  // namespace Palvex::VSBattle::ModeFight
