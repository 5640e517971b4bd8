// The arena client against the fixture server: every endpoint (request with its query and reply
// applied), the paging of the logs with the overlapping row, the policy overrides, the result
// claim's proof (digest from md5sum) and replies that cannot be applied.
#include "api/client/arena_rest_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "tests/api/battle_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::GameData::Data::ArenaBattleMagicMeta;
using Palvex::GameData::Data::ArenaHistory;
using Palvex::RestClient::ArenaRestClient;

// A log row as the server sends it, and as the client holds it.
std::string Row(int32_t id) {
  // The point is derived from the id, id % 7, so that rows differ in more than their id: row 57
  // gets 1, row 60 gets 4. Held() below repeats these values field by field, and the two must be
  // changed together or the log comparisons fail.
  return R"({"arena_history_id":)" + std::to_string(id) +
         R"(,"attacker":{"player_id":1,"level":9,"name":"Me"},"defender":{"player_id":31,"level":12,"name":"Rook"},)"
         R"("combat_time":"2024-05-01 10:00:00","result":1,"point":)" +
         std::to_string(id % 7) + "}";
}
std::string Rows(std::vector<int32_t> ids) {
  std::string out = R"({"arena_histories":[)";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + Row(ids[i]);
  return out + "]}";
}
ArenaHistory Held(int32_t id) {
  ArenaHistory h;
  h.ArenaHistoryId = id;
  h.Attacker = {1, 9, "Me"};
  h.Defender = {31, 12, "Rook"};
  h.CombatTime = "2024-05-01 10:00:00";
  h.Result = 1;
  h.Point = id % 7;
  return h;
}
// An argument in braces picks between the two overloads: Held({60, 57}) can only be this one, but
// Held({57}) would choose the single-row one, since one number in braces converts to int32_t
// directly. One-row lists therefore spell out std::vector<int32_t>.
std::vector<ArenaHistory> Held(std::vector<int32_t> ids) {
  std::vector<ArenaHistory> out;
  for (int32_t id : ids) out.push_back(Held(id));
  return out;
}

// Salts 12 emerald, 4 thunder, 9 whisper; printf '%s' 'ar-x9:emerald,thunder,whisper:atk:2' | md5sum
constexpr const char* kArenaDigest = "ce8df38b39eced0ec9beffbe899f33c5";

class ArenaClientTest : public BattleClientsFixture {
 protected:
  static VS::ArenaLeaderboard& Arena() { return Data()->VSBattleManager.ArenaLeaderboard; }
  std::shared_ptr<ArenaRestClient> arena = std::make_shared<ArenaRestClient>();
};

// Each row gives a name, method, target, the server's reply, the expected request body (nullopt
// for the GET rows), the call, and then the changes expected in the snapshot. A last function,
// where present, plants state before the call. The snapshot edits are the whole expectation: a row
// without them, such as the leaderboard, says that the reply leaves the held state alone.
TEST_F(ArenaClientTest, EveryEndpointSendsItsRequestAndAppliesItsReply) {
  RunEndpoints({
      {"wait time", "GET", "arena/get_battle_wait_time", R"({"seconds_until_next_attack":600})", std::nullopt,
       [&] { return StatusOf(arena->GetBattleWaitTime()); }, [](Snapshot& s) { s.waitTime = 600; }},
      {"squad sent in the caller's order, stored by position", "POST", "arena/create_arena_squad", "{}",
       R"({"squad":[{"unlocked_hero_id":7,"position":3},{"unlocked_hero_id":2,"position":1}]})",
       [&] {
         return StatusOf(arena->CreateSquad({{7, 3}, {2, 1}}));
       },
       [](Snapshot& s) {
         s.arenaSquad = {{2, 1}, {7, 3}};
       }},
      {"squad read", "GET", "arena/get_arena_squad",
       R"({"squad":[{"unlocked_hero_id":5,"position":2},{"unlocked_hero_id":6,"position":1}]})", std::nullopt,
       [&] { return StatusOf(arena->GetSquad()); },
       [](Snapshot& s) {
         // Ordered by position, not as received: the reply names hero 5 at position 2 first, yet
         // hero 6 at position 1 leads the stored squad.
         s.arenaSquad = {{6, 1}, {5, 2}};
       }},
      {"latest defence logs with none held", "GET", "arena/list_latest_histories?side=def&last_id=0", Rows({12, 11}),
       std::nullopt, [&] { return StatusOf(arena->ListLatestDefenseLogs()); },
       [](Snapshot& s) {
         s.defenseLogs = Held({12, 11});
       }},
      {"latest attack logs overlap the newest held", "GET", "arena/list_latest_histories?side=atk&last_id=56",
       Rows({60, 59, 57}), std::nullopt, [&] { return StatusOf(arena->ListLatestAttackLogs()); },
       [](Snapshot& s) {
         // The newest held id is 57, so the request asks from 57 - 1 = 56 and the reply's last row
         // is 57 again. That copy is dropped: 3 received + 3 held - 1 = 5 rows, newest first.
         s.attackLogs = Held({60, 59, 57, 50, 41});
       },
       [] {
         Arena().AttackLogs = Held({57, 50, 41});
       }},
      {"latest defence logs when the newest held has the lowest id: asked from that id, not past it", "GET",
       "arena/list_latest_histories?side=def&last_id=-2147483648", Rows(std::vector<int32_t>{}), std::nullopt,
       [&] { return StatusOf(arena->ListLatestDefenseLogs()); },
       [](Snapshot& s) { s.defenseLogs = Held(std::vector<int32_t>{INT32_MIN}); },
       [] { Arena().DefenseLogs = Held(std::vector<int32_t>{INT32_MIN}); }},
      {"more defence logs from the oldest held", "GET", "arena/list_more_histories?side=def&first_id=57",
       Rows({50, 41}), std::nullopt, [&] { return StatusOf(arena->ListMoreDefenseLogs()); },
       [](Snapshot& s) {
         // Older rows go on the end. Here the oldest held id, 57, is sent unchanged, and the reply
         // starts below it at 50, so there is no overlapping row to drop.
         s.defenseLogs = Held({60, 57, 50, 41});
       },
       [] {
         Arena().DefenseLogs = Held({60, 57});
       }},
      {"more attack logs with none held ask for the latest", "GET", "arena/list_latest_histories?side=atk&last_id=0",
       Rows({9, 8}), std::nullopt, [&] { return StatusOf(arena->ListMoreAttackLogs()); },
       [](Snapshot& s) {
         s.attackLogs = Held({9, 8});
       }},
      {"opponents with an empty body", "POST", "arena/refresh_opponents",
       R"({"opponents":[{"power":900,"opponent":{"player_id":31,"level":12,"name":"Rook"},)"
       R"("rank_info":{"rank":4,"score":1500},"squad":[{"hero_id":2,"star":3,"level":10,"position":2},)"
       R"({"hero_id":1,"star":1,"level":5,"position":1}]}]})",
       "", [&] { return StatusOf(arena->RefreshOpponent()); },
       [](Snapshot& s) {
         Data::ArenaPotentialOpponent o;
         o.Opponent = {31, 12, "Rook"};
         o.RankInfo = {4, 1500};
         o.Squad = {{1, 1, 5, 1}, {2, 3, 10, 2}};
         o.Power = 900;
         s.opponents = {o};
       }},
      {"leaderboard is read only", "GET", "arena/get_top_players",
       R"({"players":[{"power":1,"player":{"player_id":2,"level":3,"name":"Top"},"rank_info":{"rank":1,"score":9},)"
       R"("squad":[],"updown":1}]})",
       std::nullopt, [&] { return StatusOf(arena->GetTopPlayer()); }},
      {"attack start charges diamonds, forced or not", "POST", "arena/start_new_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[12,4,9],"magic_token":"ar-x9"},"diamond":20,)"
       R"("opponent_id":31,"opponent_squad":[]})",
       R"({"opponent_id":31,"is_forced":false})", [&] { return StatusOf(arena->StartNewArenaBattle(false, 31)); },
       [](Snapshot& s) {
         // The reply carries indices and the client holds the words: 12, 4, 9 become emerald,
         // thunder, whisper in that order. The order has to survive, because the digest of the
         // result claim is taken over the words as joined.
         s.arenaProof = ArenaBattleMagicMeta({"emerald", "thunder", "whisper"}, "ar-x9");
         Add(s, 1, -20);
       }},
      {"attack start without a charge", "POST", "arena/start_new_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[12,4,9],"magic_token":"ar-x9"},"diamond":0})",
       R"({"opponent_id":31,"is_forced":true})", [&] { return StatusOf(arena->StartNewArenaBattle(true, 31)); },
       [](Snapshot& s) {
         // The proof is stored even when the charge is 0, since the later claim needs it either
         // way.
         s.arenaProof = ArenaBattleMagicMeta({"emerald", "thunder", "whisper"}, "ar-x9");
       }},
      {"a lost attack is counted", "POST", "arena/claim_battle_result", R"({"star":0,"arena_history_id":88})",
       std::string(R"({"alive_fighters":2,"winner":"atk","magic_hash":")") + kArenaDigest + R"(","opponent_id":31})",
       [&] { return StatusOf(arena->ClaimArenaBattleResult(31, "atk", 2)); },
       [](Snapshot& s) {
         // The fields are attacks, wins, losses, wins in a row and whether a run is on. The
         // reply's star decides the outcome: both claim cases send winner atk with 2 alive, and
         // star 0 counts as a loss here while star 2 counts as a win below.
         s.arenaStats = {1, 0, 1, 0, false};
       },
       [] {
         // The claim's digest is made from this token and these salts, so they must be in place
         // first; without them the call throws before sending, as the last test shows.
         Arena().MagicMeta = ArenaBattleMagicMeta({"emerald", "thunder", "whisper"}, "ar-x9");
       }},
      {"a won attack refreshes the arena achievement when held", "POST", "arena/claim_battle_result",
       R"({"star":2,"arena_history_id":89})",
       std::string(R"({"alive_fighters":2,"winner":"atk","magic_hash":")") + kArenaDigest + R"(","opponent_id":31})",
       [&] { return StatusOf(arena->ClaimArenaBattleResult(31, "atk", 2)); },
       [](Snapshot& s) {
         s.arenaStats = {4, 3, 1, 3, true};
         (*s.achievement.AchievementCategories)[1].MilestoneCompleted = 4;
       },
       [] {
         Arena().MagicMeta = ArenaBattleMagicMeta({"emerald", "thunder", "whisper"}, "ar-x9");
         Arena().ArenaStats = {3, 2, 1, 2, true};
         // Lands at index 1, the entry the expectation above edits, which relies on the fixture
         // holding exactly one category beforehand.
         Data()->QuestManager.Achievement.AchievementCategories->push_back({6, 0, 3, 5, 61});
       }},
      {"rank reward with an empty body adds no chest", "POST", "arena/claim_rank_reward",
       R"({"claimed_time":"t","claimed_goods":{)"
       R"("claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":300}],)"
       R"("claimed_gears":[{"owned_gear_id":903,"gear_id":4,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}],)"
       R"("claimed_chests":[{"owned_chest_id":72,"chest_id":2,"seconds_until_expired":60}]},)"
       R"("snapshot_time":"s","rank_info":{"rank":4,"score":1500}})",
       "", [&] { return StatusOf(arena->ClaimArenaBattleReward()); },
       [](Snapshot& s) {
         Add(s, 2, 300);
         s.gears = {903, 500};  // rings sort before armour
       }},
      {"real-time rank is read only", "GET", "arena/get_realtime_rank",
       R"({"rank_info":{"rank":4,"score":1500},"updown":-2})", std::nullopt,
       [&] { return StatusOf(arena->GetRealtimeRankInfo()); }},
      {"reward status", "GET", "arena/get_reward_claim_status",
       R"({"rank_info":{"rank":4,"score":1500},"snapshot_time":"2024-05-01","valid_until":"2024-05-08",)"
       R"("is_claimed":true})",
       std::nullopt, [&] { return StatusOf(arena->GetRewardClaimStatus()); },
       [](Snapshot& s) {
         // The expected value goes through the constructor from the reply type, so this case
         // checks that the fields were parsed and stored, not what that constructor does with
         // them.
         s.rewardStatus = Data::RewardClaimStatus(
             Palvex::RestClient::Response::GetRewardClaimStatus{{4, 1500}, "2024-05-01", "2024-05-08", true});
       }},
      {"statistics with a run of wins", "GET", "arena/get_battle_stats",
       R"({"attack_count":10,"win_count":7,"lose_count":3,"wins_in_row":3})", std::nullopt,
       [&] { return StatusOf(arena->GetArenaStats()); },
       [](Snapshot& s) {
         // The last flag is not in the reply; it follows from wins_in_row, true for 3 here and
         // false for 0 in the next case.
         s.arenaStats = {10, 7, 3, 3, true};
       }},
      {"statistics without a run", "GET", "arena/get_battle_stats",
       R"({"attack_count":10,"win_count":7,"lose_count":3,"wins_in_row":0})", std::nullopt,
       [&] { return StatusOf(arena->GetArenaStats()); },
       [](Snapshot& s) {
         s.arenaStats = {10, 7, 3, 0, false};
       }},
      {"season", "GET", "arena/get_arena_progress", R"({"status":"open","seconds_until_next_change":7200})",
       std::nullopt, [&] { return StatusOf(arena->GetArenaProgress()); },
       [](Snapshot& s) {
         s.season = "open";
         s.seasonTime = 7200;
       }},
  });
}

TEST_F(ArenaClientTest, LatestLogsDropTheOverlappingRowAndKeepTheHeldOnes) {
  struct Case {
    std::vector<int32_t> held;
    std::vector<int32_t> reply;
    std::vector<int32_t> after;
  };
  // The request asks from the newest held id minus 1, so a reply ends with the newest held row.
  const std::vector<Case> cases = {
      {{57, 50, 41}, {60, 59, 57}, {60, 59, 57, 50, 41}},
      {{57, 50, 41}, {57}, {57, 50, 41}},
      {{57, 50, 41}, {}, {57, 50, 41}},
      {{}, {12, 11}, {12, 11}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.reply));
    Arena().AttackLogs = Held(c.held);
    // Logs are held newest first, so held[0] is the newest: 57 gives 56, while an empty list gives
    // 0.
    const std::string target =
        "arena/list_latest_histories?side=atk&last_id=" + std::to_string(c.held.empty() ? 0 : c.held[0] - 1);
    // The first three cases share one target, as do the last two, so requests of an earlier case
    // would otherwise add to the count of 1 expected below.
    server.ClearRequests();
    server.Route("GET", target, Answer::Json(200, Rows(c.reply)));
    EXPECT_EQ(Finish(StatusOf(arena->ListLatestAttackLogs())), 200);
    EXPECT_EQ(server.Requests("GET", target).size(), 1u);
    EXPECT_EQ(Arena().AttackLogs, Held(c.after));
  }
}

// Code 272 on an attack start and 269 on the reward status are expected to show nothing. The rank
// reward's 270 is the contrast: it raises the toast with the server's message.
TEST_F(ArenaClientTest, TheOverridesKeepWaitTimeFromTheToastAndSnapshotsFromTheReports) {
  RunRefusals({
      {"POST", "arena/start_new_battle", 272, {}, 1, [&] { return StatusOf(arena->StartNewArenaBattle(false, 31)); }},
      {"GET", "arena/get_reward_claim_status", 269, {}, 0, [&] { return StatusOf(arena->GetRewardClaimStatus()); }},
      {"POST",
       "arena/claim_rank_reward",
       270,
       {"Toast:refused"},
       1,
       [&] { return StatusOf(arena->ClaimArenaBattleReward()); }},
  });
}

// A reply is applied whole or not at all. The bad part must be found before any goods move: salt
// 16 must stop the 20 diamonds from being charged, and gear 99 must stop the 300 gold listed ahead
// of it from being added. A missing body counts as such a reply too.
TEST_F(ArenaClientTest, AReplyThatCannotBeAppliedChangesNothing) {
  RunRefused({
      {"attack start with salt 16 keeps the diamonds", "POST", "arena/start_new_battle",
       R"({"magic_meta":{"salt_indices":[16],"magic_token":"t"},"diamond":20})",
       [&] { return StatusOf(arena->StartNewArenaBattle(true, 31)); }},
      {"attack start without a body", "POST", "arena/start_new_battle", "",
       [&] { return StatusOf(arena->StartNewArenaBattle(true, 31)); }},
      {"rank reward with an unknown gear", "POST", "arena/claim_rank_reward",
       R"({"claimed_goods":{"claimed_resources":[{"resource_id":2,"amount":300}],)"
       R"("claimed_gears":[{"owned_gear_id":903,"gear_id":99,"level":1,"gear_quality_id":1}]}})",
       [&] { return StatusOf(arena->ClaimArenaBattleReward()); }},
  });

  // And a claim with no arena battle started sends nothing.
  server.ClearRequests();
  // Kept in a variable because the exception is read from it after it has faulted; the count of 0
  // then shows that the missing proof was noticed before a request went out.
  engine::Task<int32_t> claim = StatusOf(arena->ClaimArenaBattleResult(31, "def", 1));
  FinishFaulted(claim);
  EXPECT_THROW(std::rethrow_exception(claim.Exception()), engine::ArgumentNullException);
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
}  // namespace api_test
