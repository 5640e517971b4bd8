// ArenaRestClient: the client of the "arena/" area: the player's defence squad, the opponents on
// offer, the start and the result claim of an attack, the attack and defence logs, the real-time
// rank, the leaderboard, the rank reward and its status, the statistics, the season and the wait
// before the next free attack.
//
// Every operation sends one request on the base client's road, changes local state only on status
// 200 (mostly the arena state VSBattleManager.ArenaLeaderboard, also the owned resources and the
// achievement measures), and completes with the Response as received. A 200 reply is converted
// whole before it is applied, so one that fails to convert changes nothing. Policy: a 400 with
// code 272 (NotEnoughWaitTime) shows no error toast but is still reported as a server bug; a 400
// with code 269 (NotValidRankSnapshot) is not reported (and, like every code of the base's
// never-alert list, shows no toast).
//
// Logs. Both lists (defence "def", attack "atk") are held newest first and replaced by a new
// array on each merge:
//  - latest: asks from `last_id` = the newest held id minus 1 (0 when none is held), so the reply
//    ends with the row already held; that last row is dropped without being compared and the
//    others go in front. With nothing held every row is taken; an empty reply, or one of a
//    single row while logs are held, changes nothing;
//  - more: asks from `first_id` = the oldest held id and appends every row. With nothing held
//    there is nothing to page from, and the call asks for the latest rows instead (the latest
//    query with `last_id` 0, merged as the latest are).
// Query integers are plain decimal; "{side}" is filled before the id.
//
// The two POSTs without a record (opponents, rank reward) send no payload at all, not "{}".
// Stateless; the caller keeps the client alive until its calls complete (or holds it in a
// std::shared_ptr). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/messages/battle_arena.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class ArenaRestClient : public PalvexBaseRestClient {
 public:
  template <class T>
  using Result = Kordan::RestClient::Response<T>;

  static constexpr const char* UrlCreateArenaSquad = "arena/create_arena_squad";
  static constexpr const char* UrlGetArenaSquad = "arena/get_arena_squad";
  static constexpr const char* UrlListLatestHistories = "arena/list_latest_histories?side={side}&last_id={last_id}";
  static constexpr const char* UrlListMoreHistories = "arena/list_more_histories?side={side}&first_id={first_id}";
  static constexpr const char* UrlRefreshOpponents = "arena/refresh_opponents";
  static constexpr const char* UrlStartNewBattle = "arena/start_new_battle";
  static constexpr const char* UrlClaimBattleResult = "arena/claim_battle_result";
  static constexpr const char* UrlClaimRankReward = "arena/claim_rank_reward";
  static constexpr const char* UrlGetRealTimeRankInfo = "arena/get_realtime_rank";
  static constexpr const char* UrlGetBattleWaitTime = "arena/get_battle_wait_time";
  static constexpr const char* UrlGetTopPlayers = "arena/get_top_players";
  static constexpr const char* UrlGetRewardClaimStatus = "arena/get_reward_claim_status";
  static constexpr const char* UrlGetArenaStats = "arena/get_battle_stats";
  static constexpr const char* UrlGetArenaProgress = "arena/get_arena_progress";

  static constexpr const char* kDefenseSide = "def";
  static constexpr const char* kAttackSide = "atk";

  // 272 NotEnoughWaitTime.
  static const std::vector<int32_t> ErrorCodeIgnoreToAlertOnUI;
  // 269 NotValidRankSnapshot.
  static const std::vector<int32_t> ErrorCodeIgnoreToReportServerBug;

  ArenaRestClient() = default;

  const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const override { return ErrorCodeIgnoreToAlertOnUI; }
  const std::vector<int32_t>& GetErrorCodeIgnoreToReportServerBug() const override {
    return ErrorCodeIgnoreToReportServerBug;
  }

  // On 200 BattleWaitTime becomes a countdown of `seconds_until_next_attack`, stamped now.
  engine::Task<Result<Response::ArenaBattleWaitTime>> GetBattleWaitTime();
  // Sends the positions in the given order; on 200 stores them ordered by position.
  engine::Task<Result<Response::VoidResponse>> CreateSquad(std::vector<GameData::Data::SquadPosition> squadPositions);
  // On 200 the returned squad is stored (ordered by position).
  engine::Task<Result<Response::VSSquad>> GetSquad();
  engine::Task<Result<Response::ListArenaHistories>> ListLatestDefenseLogs();
  engine::Task<Result<Response::ListArenaHistories>> ListLatestAttackLogs();
  engine::Task<Result<Response::ListArenaHistories>> ListMoreDefenseLogs();
  engine::Task<Result<Response::ListArenaHistories>> ListMoreAttackLogs();
  // An empty POST; on 200 the opponents on offer are replaced by the reply's, in its order.
  engine::Task<Result<Response::RefreshOpponent>> RefreshOpponent();
  // The leaderboard; changes nothing.
  engine::Task<Result<Response::TopPlayer>> GetTopPlayer();
  // On 200: the arena proof replaced, then the diamonds charged (when above 0) subtracted,
  // whatever `isForced` was.
  engine::Task<Result<Response::StartNewArenaBattle>> StartNewArenaBattle(bool isForced, int32_t opponentId);
  // `winner` "atk" with the player's fighters alive, or "def" with the opponent's. Signed over the
  // arena proof (ArgumentNullException before anything is sent when none is stored). On 200 the
  // attack is counted with the reply's stars, then the arena achievement's measure refreshed.
  engine::Task<Result<Response::ClaimArenaBattleResult>> ClaimArenaBattleResult(int32_t opponentId, std::string winner,
                                                                                int32_t aliveHeroes);
  // An empty POST; on 200 the claimed resources and gears are added (not the chests).
  engine::Task<Result<Response::ClaimArenaBattleReward>> ClaimArenaBattleReward();
  // Changes nothing.
  engine::Task<Result<Response::GetRealtimeRankInfo>> GetRealtimeRankInfo();
  // On 200 the reward status, the statistics or the season is replaced.
  engine::Task<Result<Response::GetRewardClaimStatus>> GetRewardClaimStatus();
  engine::Task<Result<Response::ArenaStats>> GetArenaStats();
  engine::Task<Result<Response::ArenaProgress>> GetArenaProgress();

 private:
  // Which list of the arena state a log call pages.
  using LogsOf = std::vector<GameData::Data::ArenaHistory>& (*)();

  engine::Task<Result<Response::ListArenaHistories>> ListLatestLogs(const char* side, LogsOf logs);
  engine::Task<Result<Response::ListArenaHistories>> ListMoreLogs(const char* side, LogsOf logs);
};

}  // namespace Palvex::RestClient
