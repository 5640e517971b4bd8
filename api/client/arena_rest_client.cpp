/*
 * Wraps the arena endpoints of the game server as coroutines and copies successful replies into
 * the shared local data. A call holds a KeepAlive handle, awaits its request and returns the
 * response whatever the status; where local state changes, it does so only on 200. The four public
 * log methods are thin entries to two shared pagers, which take the side and a function that
 * fetches the matching list. An attack needs two calls in order, since the start stores the
 * MagicMeta that the result claim hashes.
 */
#include "api/client/arena_rest_client.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "api/client/granted_goods.h"
#include "api/client/quest_ids.h"
#include "api/client/relative_url.h"
#include "api/client/required_record.h"
#include "engine/platform/json.h"
#include "foundation/common/helper.h"
#include "gamedata/convert/convert_squad.h"
#include "gamedata/core/convert_each.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::RestClient {

namespace {

namespace ConvertData = Palvex::Extension::ConvertData;
using GameData::ConvertEach;
using GameData::Data::ArenaHistory;
using Palvex::Common::Helper;

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }
GameData::VS::ArenaLeaderboard& Arena() { return Data().VSBattleManager.ArenaLeaderboard; }

std::vector<ArenaHistory>& DefenseLogs() { return Arena().DefenseLogs; }
std::vector<ArenaHistory>& AttackLogs() { return Arena().AttackLogs; }

// "{side}" first, then the id.
std::string LogsUrl(const char* url, std::string_view idPlaceholder, const char* side, int32_t id) {
  // With side "def" and id 41 the latest-logs query ends in side=def&last_id=41.
  return FillPlaceholder(FillPlaceholder(url, "{side}", side), idPlaceholder, id);
}

// Newer rows in front of the held ones; the reply's last row is the one already held.
void MergeNewLogs(std::vector<ArenaHistory>& logs, const std::vector<Response::ListArenaHistories::History>& rows) {
  // Besides leaving the held logs alone, this keeps pop_back below from running on an empty
  // vector, which would be undefined behaviour.
  if (rows.empty()) return;
  std::vector<ArenaHistory> merged = ConvertEach<ArenaHistory>(rows);
  if (!logs.empty()) {
    // Dropped by position and not by id, which relies on ListLatestLogs asking from one below the
    // newest held row. Held 42, 41 and a reply of 44, 43, 42 become 44, 43, then 42, 41. A first
    // load has no overlap, so its last row must stay.
    merged.pop_back();
    merged.insert(merged.end(), logs.begin(), logs.end());
  }
  // Assigned only once the merged list is complete, so an exception during conversion or copying
  // leaves the held logs as they were.
  logs = std::move(merged);
}

// Older rows after the held ones.
void MergeMoreLogs(std::vector<ArenaHistory>& logs, const std::vector<Response::ListArenaHistories::History>& rows) {
  if (rows.empty()) return;
  std::vector<ArenaHistory> older = ConvertEach<ArenaHistory>(rows);
  // Works on a copy for the same reason as the merge of new rows. No row is dropped here, so the
  // reply must not repeat the oldest held one: 42, 41 and a reply of 40, 39 give 42, 41, 40, 39.
  std::vector<ArenaHistory> merged = logs;
  merged.insert(merged.end(), older.begin(), older.end());
  logs = std::move(merged);
}

}  // namespace

const std::vector<int32_t> ArenaRestClient::ErrorCodeIgnoreToAlertOnUI = {
    static_cast<int32_t>(Define::ErrorCode::NotEnoughWaitTime)};
const std::vector<int32_t> ArenaRestClient::ErrorCodeIgnoreToReportServerBug = {
    static_cast<int32_t>(Define::ErrorCode::NotValidRankSnapshot)};

engine::Task<ArenaRestClient::Result<Response::ArenaBattleWaitTime>> ArenaRestClient::GetBattleWaitTime() {
  // The named handle sits in the coroutine frame and so lasts across the co_await; as an unnamed
  // temporary it would be gone before the reply came.
  auto keep = KeepAlive();
  Result<Response::ArenaBattleWaitTime> response =
      co_await HttpGet<Response::ArenaBattleWaitTime>(UrlGetBattleWaitTime);
  if (response.HttpStatusCode == 200) {
    Arena().BattleWaitTime = GameData::Data::TimeCountdown(response.Data.seconds_until_next_attack);
  }
  co_return response;
}

// The positions are taken by value because the coroutine uses them again after its await, when a
// reference to the caller's vector could already dangle.
engine::Task<ArenaRestClient::Result<Response::VoidResponse>> ArenaRestClient::CreateSquad(
    std::vector<GameData::Data::SquadPosition> squadPositions) {
  auto keep = KeepAlive();
  Request::VSSquad request;
  request.squad = ConvertData::Convert(squadPositions);
  Result<Response::VoidResponse> response =
      co_await HttpPost<Response::VoidResponse>(UrlCreateArenaSquad, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // Sorted only after the server has accepted the squad and the request has been built.
    // Positions 3, 1, 2 are sent in that order and stored as 1, 2, 3; the stable sort keeps
    // entries with equal positions in the caller's order.
    std::stable_sort(squadPositions.begin(), squadPositions.end(),
                     [](const auto& a, const auto& b) { return a.Position < b.Position; });
    Arena().SetSquadPosition(std::move(squadPositions));
  }
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::VSSquad>> ArenaRestClient::GetSquad() {
  auto keep = KeepAlive();
  Result<Response::VSSquad> response = co_await HttpGet<Response::VSSquad>(UrlGetArenaSquad);
  if (response.HttpStatusCode == 200) Arena().SetSquadPosition(ConvertData::Convert(response.Data.squad));
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListLatestDefenseLogs() {
  // A plain function that hands back the pager's own task, so the KeepAlive handle is taken there
  // and not here.
  return ListLatestLogs(kDefenseSide, DefenseLogs);
}

engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListLatestAttackLogs() {
  return ListLatestLogs(kAttackSide, AttackLogs);
}

engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListMoreDefenseLogs() {
  return ListMoreLogs(kDefenseSide, DefenseLogs);
}

engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListMoreAttackLogs() {
  return ListMoreLogs(kAttackSide, AttackLogs);
}

engine::Task<ArenaRestClient::Result<Response::RefreshOpponent>> ArenaRestClient::RefreshOpponent() {
  auto keep = KeepAlive();
  Result<Response::RefreshOpponent> response = co_await HttpPost<Response::RefreshOpponent>(UrlRefreshOpponents, "");
  if (response.HttpStatusCode == 200) {
    Arena().SetArenaPotentialOpponents(ConvertEach<GameData::Data::ArenaPotentialOpponent>(response.Data.opponents));
  }
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::TopPlayer>> ArenaRestClient::GetTopPlayer() {
  auto keep = KeepAlive();
  // Awaited here instead of returning the inner task directly: returning it would end this
  // function, and the handle with it, before the reply arrives.
  co_return co_await HttpGet<Response::TopPlayer>(UrlGetTopPlayers);
}

engine::Task<ArenaRestClient::Result<Response::StartNewArenaBattle>> ArenaRestClient::StartNewArenaBattle(
    bool isForced, int32_t opponentId) {
  auto keep = KeepAlive();
  Request::StartNewArenaBattle request;
  request.opponent_id = opponentId;
  request.is_forced = isForced;
  Result<Response::StartNewArenaBattle> response =
      co_await HttpPost<Response::StartNewArenaBattle>(UrlStartNewBattle, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    const Response::StartNewArenaBattle& reply = RequireRecord(response.Data);
    // Built in a local first, so if the conversion throws, the previous MagicMeta stays and no
    // diamonds are charged.
    GameData::Data::ArenaBattleMagicMeta proof(reply.magic_meta);
    Arena().MagicMeta = std::move(proof);
    // The amount comes from the reply and is not worked out here: 50 takes 50 diamonds from the
    // owned resources, 0 leaves them untouched.
    if (reply.diamond > 0) GrantedGoods::Charge(reply.diamond).ApplyTo(Data().ResourceMng);
  }
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ClaimArenaBattleResult>> ArenaRestClient::ClaimArenaBattleResult(
    int32_t opponentId, std::string winner, int32_t aliveHeroes) {
  auto keep = KeepAlive();
  Request::ClaimArenaBattleResult request;
  request.alive_fighters = aliveHeroes;
  // Needs the MagicMeta stored by StartNewArenaBattle, so a claim has to follow a start. The hash
  // must be made before the next line moves winner away, or it would cover a moved-from string.
  // The hashed winner and fighter count are the same values the request body carries.
  request.magic_hash = Helper::CreateMD5(Arena().MagicMeta.ToStrBefHashClaimResult(winner, aliveHeroes));
  request.winner = std::move(winner);
  request.opponent_id = opponentId;
  Result<Response::ClaimArenaBattleResult> response =
      co_await HttpPost<Response::ClaimArenaBattleResult>(UrlClaimBattleResult, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // The stars are counted before the achievement refresh, so a refresh that reads the statistics
    // already sees this attack.
    Arena().ArenaStats.IncreaseAttack(response.Data.star);
    Data().QuestManager.Achievement.RefreshMilestoneCompleted(QuestIds::kAchievementArena);
  }
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ClaimArenaBattleReward>> ArenaRestClient::ClaimArenaBattleReward() {
  auto keep = KeepAlive();
  Result<Response::ClaimArenaBattleReward> response =
      co_await HttpPost<Response::ClaimArenaBattleReward>(UrlClaimRankReward, "");
  if (response.HttpStatusCode == 200) {
    // This adds to what the player owns instead of replacing it, so applying one reply twice would
    // count the goods twice.
    GrantedGoods::Claimed(RequireRecord(response.Data).claimed_goods).ApplyTo(Data().ResourceMng);
  }
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::GetRealtimeRankInfo>> ArenaRestClient::GetRealtimeRankInfo() {
  auto keep = KeepAlive();
  // A coroutine for the same reason as GetTopPlayer: the handle has to last until the reply is in.
  co_return co_await HttpGet<Response::GetRealtimeRankInfo>(UrlGetRealTimeRankInfo);
}

engine::Task<ArenaRestClient::Result<Response::GetRewardClaimStatus>> ArenaRestClient::GetRewardClaimStatus() {
  auto keep = KeepAlive();
  Result<Response::GetRewardClaimStatus> response =
      co_await HttpGet<Response::GetRewardClaimStatus>(UrlGetRewardClaimStatus);
  if (response.HttpStatusCode == 200) Arena().SetRewardClaimStatus(GameData::Data::RewardClaimStatus(response.Data));
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ArenaStats>> ArenaRestClient::GetArenaStats() {
  auto keep = KeepAlive();
  Result<Response::ArenaStats> response = co_await HttpGet<Response::ArenaStats>(UrlGetArenaStats);
  // Replaces the statistics as a whole, including attacks that ClaimArenaBattleResult counted
  // locally, so the server's figures win.
  if (response.HttpStatusCode == 200) Arena().SetArenaStats(GameData::Data::ArenaStats(response.Data));
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ArenaProgress>> ArenaRestClient::GetArenaProgress() {
  auto keep = KeepAlive();
  Result<Response::ArenaProgress> response = co_await HttpGet<Response::ArenaProgress>(UrlGetArenaProgress);
  if (response.HttpStatusCode == 200) Arena().SetArenaProgress(GameData::Data::ArenaProgress(response.Data));
  co_return response;
}

// The list comes as a function and not as a reference, so it can be fetched once to choose the id
// and again after the await to merge.
engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListLatestLogs(const char* side,
                                                                                                    LogsOf logs) {
  auto keep = KeepAlive();
  const std::vector<ArenaHistory>& held = logs();
  // Asked from just below the newest held (the answer's overlapping row is dropped), or from the
  // newest itself when it is the lowest id there is.
  const int32_t newest = held.empty() ? 0 : held.front().ArenaHistoryId;
  // Held 42, 41 give a last_id of 41, which makes the reply end with row 42. The minimum is
  // singled out because subtracting 1 from it would overflow, undefined behaviour for a signed
  // integer.
  const int32_t lastId = held.empty() ? 0 : (newest == std::numeric_limits<int32_t>::min() ? newest : newest - 1);
  Result<Response::ListArenaHistories> response =
      co_await HttpGet<Response::ListArenaHistories>(LogsUrl(UrlListLatestHistories, "{last_id}", side, lastId));
  // Fetches the list again instead of using the reference taken before the await, so the rows go
  // into whatever the arena state holds when the reply arrives.
  if (response.HttpStatusCode == 200) MergeNewLogs(logs(), response.Data.arena_histories);
  co_return response;
}

engine::Task<ArenaRestClient::Result<Response::ListArenaHistories>> ArenaRestClient::ListMoreLogs(const char* side,
                                                                                                  LogsOf logs) {
  auto keep = KeepAlive();
  const std::vector<ArenaHistory>& held = logs();
  // Also protects back() below, which is undefined on an empty vector. The fallback goes through
  // the latest merge, so its rows are all taken if the list is still empty by then.
  if (held.empty()) co_return co_await ListLatestLogs(side, logs);
  // The lists run newest first, so the oldest row is at the back: held 42, 41, 40 ask with a
  // first_id of 40.
  const int32_t firstId = held.back().ArenaHistoryId;
  Result<Response::ListArenaHistories> response =
      co_await HttpGet<Response::ListArenaHistories>(LogsUrl(UrlListMoreHistories, "{first_id}", side, firstId));
  if (response.HttpStatusCode == 200) MergeMoreLogs(logs(), response.Data.arena_histories);
  co_return response;
}

}  // namespace Palvex::RestClient
