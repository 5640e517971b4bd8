// The battle client against the fixture server: every endpoint (request and reply applied), the
// proofs of the result claims (digests from md5sum), claims without a started battle, and replies
// that fail to convert.
#include "api/client/battle_rest_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "tests/api/battle_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::GameData::Data::ArenaBattleMagicMeta;
using Palvex::GameData::Data::TDBattleMagicMeta;
using Palvex::RestClient::BattleRestClient;

// Salts of the fixture settings: 0 harbor, 1 lantern, 2 meadow, 3 crystal, 4 thunder, 5 velvet,
// 6 orchard, 7 falcon, 8 granite, 9 whisper, 10 saffron, 11 kingdom, 12 emerald, 13 horizon,
// 14 juniper, 15 nebula. Digests: printf '%s' '<text>' | md5sum.
constexpr const char* kChapterDigest = "b5ffed9c78899176976f4b19966bdb93";    // td-7f3a:meadow,harbor,nebula:4
// The squad modes sign token, salts, winner and a count, while the chapter digest above has no
// winner field. Salts keep the order of salt_indices, and a repeated one is written twice: 5,5,1
// gives velvet,velvet,lantern.
constexpr const char* kLootDigest = "640cf29c9e8734e6c9231c9065c651e2";       // lf-91:velvet,velvet,lantern:atk:3
constexpr const char* kChallengeDigest = "c33278ce8ad0a74b7d004cc163790db5";  // ch-2b:falcon,granite:def:5
// The last field is the boss HP that the claim sends, not a number of fighters, so a win by the
// attacker ends in 0.
constexpr const char* kBossWonDigest = "842c52477ea5095479cc82d519790801";    // bc-0:crystal,juniper:atk:0

// Goods of a reward reply: 250 Gold, 4 shards of hero-shard row 1, the gear 900 (a sword, gear 1,
// level 3, quality 2) and the chest 70 (a silver chest, 3600 s).
constexpr const char* kGoods =
    R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":250},)"
    R"({"resource_id":9,"resource_subtype_id":1,"amount":4}],)"
    R"("claimed_gears":[{"owned_gear_id":900,"gear_id":1,"level":3,"gear_quality_id":2,"worn_unlocked_hero_id":0}],)"
    R"("claimed_chests":[{"owned_chest_id":70,"chest_id":2,"seconds_until_expired":3600}]})";

// The effect of kGoods on a snapshot, handed as it is to the four reward rows. It must be kept in
// step with kGoods, because the expected state is written by hand and not read from the reply.
void AddGoods(Snapshot& s) {
  Add(s, 2, 250);
  // The seeded state owns no shards, so this adds a new record of 4, with the hero-shard row as
  // its subtype, where the line above only raises Gold from 1000 to 1250.
  Add(s, 9, 4, 1);
  // The whole list is replaced because the stored order is compared too. It holds just for a
  // baseline that owns the seeded gear 500 and nothing else.
  s.gears = {500, 900};  // armour sorts before weapons
  s.chests.emplace_back(70, 2, 3600);
}

// Adds the client under test and ready-made battle proofs to the shared fixture. The proofs live
// in the data managers and not in the client, which is why a test can plant them without a start
// call.
class BattleClientTest : public BattleClientsFixture {
 protected:
  // Puts in place what the four start replies would have stored, with the salt indices already
  // turned into words, so that a result claim can run alone. Rows use it as their arrange step,
  // which comes before the baseline is taken: the expected state therefore still holds the proofs,
  // and a claim that cleared or changed one would fail. The words and tokens must match the texts
  // behind the digest constants.
  static void StoreProofs() {
    LocalDataManager& d = *Data();
    d.TDBattleManager.MagicMeta = TDBattleMagicMeta({"meadow", "harbor", "nebula"}, "td-7f3a");
    d.VSBattleManager.LootFight.MagicMeta = ArenaBattleMagicMeta({"velvet", "velvet", "lantern"}, "lf-91");
    d.VSBattleManager.Challenge.MagicMeta = ArenaBattleMagicMeta({"falcon", "granite"}, "ch-2b");
    d.VSBattleManager.BossCastle.MagicMeta = ArenaBattleMagicMeta({"crystal", "juniper"}, "bc-0");
  }

  // One client serves all rows of a table, so a row must not count on a new one.
  std::shared_ptr<BattleRestClient> battle = std::make_shared<BattleRestClient>();
};

// An effect names just the parts that change; whatever it leaves out must stay as in the baseline.
// An empty effect is thus a full check that the reply touched nothing. Numbers in the effects come
// from the replies, such as a cost of 6 combat energy, and are worked out from the seeded amounts.
TEST_F(BattleClientTest, EveryEndpointSendsItsRequestAndAppliesItsReply) {
  // Shared by the three squad-mode rewards. The chapter reward builds its own text because its
  // reply also carries a chapter_history_id. The claimed_time has no counterpart in AddGoods, so
  // it must leave no trace in the state.
  const std::string goodsReply =
      std::string(R"({"claimed_time":"2024-05-01T10:00:00Z","claimed_goods":)") + kGoods + "}";
  RunEndpoints({
      {"chapter histories are read only", "GET", "battle/list_chapter_histories",
       R"({"chapter_histories":[{"chapter_id":101,"best_result":3}]})", std::nullopt,
       [&] { return StatusOf(battle->ListChapterHistories()); }},
      {"chapter start", "POST", "battle/start_new_chapter_battle",
       R"({"combat_energy":6,"magic_meta":{"salt_indices":[2,0,15],"magic_token":"td-7f3a"}})", R"({"chapter_id":101})",
       [&] { return StatusOf(battle->StarNewChapterBattle(101)); },
       [](Snapshot& s) {
         // Indices 2, 0 and 15 become words in the order sent, not sorted; a different order would
         // give a different digest at the claim.
         s.chapterProof = TDBattleMagicMeta({"meadow", "harbor", "nebula"}, "td-7f3a");
         // The cost is taken from the reply when the battle starts: 50 - 6 leaves 44.
         Add(s, 6, -6);
       }},
      {"won chapter result", "POST", "battle/claim_chapter_battle_result", R"({"star":2,"chapter_history_id":9001})",
       std::string(R"({"alive_monsters":4,"magic_hash":")") + kChapterDigest + R"("})",
       [&] { return StatusOf(battle->ClaimChapterBattleResult(101, 4)); },
       [](Snapshot& s) {
         // The stars are those of the reply, not worked out from the 4 monsters sent. Chapter 101
         // goes from 0 to 2, and any win also opens the chapter named as its next, 102.
         s.chapters[0].Star = 2;
         s.chapters[1].IsUnlock = true;  // the next chapter opens act 2
         s.acts[1].IsUnlock = true;
         // The same pair is expected after the instant win with 0 stars below, so the 2 here is
         // not the star count.
         s.campaigns = {{1, 2}};
         // The seeded state has no cache file, so this name shows that the win was saved. The lost
         // result in the next row must write none.
         s.cacheFiles = {"TDCampaign.json.bytes"};
         (*s.achievement.AchievementCategories)[0].MilestoneCompleted = 1;
       },
       StoreProofs},
      {"lost chapter result changes nothing", "POST", "battle/claim_chapter_battle_result",
       R"({"star":0,"chapter_history_id":9001})",
       std::string(R"({"alive_monsters":4,"magic_hash":")") + kChapterDigest + R"("})",
       [&] { return StatusOf(battle->ClaimChapterBattleResult(101, 4)); }, [](Snapshot&) {}, StoreProofs},
      {"chapter reward by history id", "POST", "battle/claim_chapter_battle_reward",
       std::string(R"({"chapter_history_id":9001,"claimed_time":"2024-05-01T10:00:00Z","claimed_goods":)") + kGoods +
           "}",
       R"({"chapter_history_id":9001})", [&] { return StatusOf(battle->ClaimChapterBattleReward(9001)); }, AddGoods},
      {"instant chapter win records even 0 stars", "POST", "battle/instant_chapter_battle_win",
       R"({"star":0,"chapter_history_id":9002,"combat_energy":6,"memory_sphere":2})", R"({"chapter_id":101})",
       [&] { return StatusOf(battle->InstantChapterBattleWin(101)); },
       [](Snapshot& s) {
         // The reply has 0 stars, which equals the seeded value, so no star changes; yet chapter
         // 102 and act 2 open. A result claim with 0 stars counts as lost and opens nothing, so
         // the two paths must not be merged on the star count alone.
         s.chapters[1].IsUnlock = true;
         s.acts[1].IsUnlock = true;
         s.campaigns = {{1, 2}};
         s.cacheFiles = {"TDCampaign.json.bytes"};
         // Both costs come with the reply and are charged together: combat energy 50 - 6 = 44 and
         // memory spheres 9 - 2 = 7.
         Add(s, 6, -6);
         Add(s, 5, -2);  // and no achievement refresh (still -1)
       }},
      {"loot-fight opponent", "GET", "battle/get_loot_fight_opponent",
       R"({"seconds_until_next_refresh":1800,"opponent_squad":[)"
       R"({"hero":{"hero_id":3,"level":1,"star":1,"position":2},"gears":[],"skills":[]},)"
       R"({"hero":{"hero_id":3,"level":2,"star":1,"position":1},"gears":[],"skills":[]}]})",
       std::nullopt, [&] { return StatusOf(battle->GetLootFightOpponent()); },
       [](Snapshot& s) {
         // Each hero is written as id, star, position, level. The reply's order is kept, with
         // position 2 ahead of position 1, unlike the fight squad below, which is stored by
         // position.
         s.lootSquad = {{{3, 1, 2, 1}, {}, {}}, {{3, 1, 1, 2}, {}, {}}};
         // Hero 3: HP 1000, ATK 1; power HP/10 + 2 ATK = 102 each.
         s.lootPower = 204;
         // The snapshot holds the seconds the countdown was stamped with, so time that passes
         // during the call does not matter.
         s.lootRefresh = 1800;
       }},
      {"loot-fight start with an empty body", "POST", "battle/start_new_loot_fight_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[5,5,1],"magic_token":"lf-91"},"combat_energy":5})", "",
       [&] { return StatusOf(battle->StartNewLootFightBattle()); },
       [](Snapshot& s) {
         // Index 5 comes twice and must stay twice; dropping the duplicate would change the signed
         // text.
         s.lootProof = ArenaBattleMagicMeta({"velvet", "velvet", "lantern"}, "lf-91");
         Add(s, 6, -5);
       }},
      {"loot-fight result changes nothing", "POST", "battle/claim_loot_fight_battle_result",
       R"({"star":3,"loot_fight_history_id":31})",
       std::string(R"({"alive_fighters":3,"winner":"atk","magic_hash":")") + kLootDigest + R"("})",
       [&] { return StatusOf(battle->ClaimLootFightResult("atk", 3)); }, [](Snapshot&) {}, StoreProofs},
      {"loot-fight reward", "POST", "battle/claim_loot_fight_battle_reward", goodsReply,
       R"({"loot_fight_history_id":31})", [&] { return StatusOf(battle->ClaimLootFightReward(31)); }, AddGoods},
      {"fight squad read", "GET", "battle/get_battle_vs_fight_squad",
       R"({"squad":[{"unlocked_hero_id":8,"position":3},{"unlocked_hero_id":4,"position":1}]})", std::nullopt,
       [&] { return StatusOf(battle->GetBattleVSFightSquad()); },
       [](Snapshot& s) {
         // The reply names position 3 first, and the stored squad is sorted by position: hero 4 at
         // 1, then hero 8 at 3.
         s.fightSquad = {{4, 1}, {8, 3}};
       }},
      {"fight squad sent in the caller's order, stored by position", "POST", "battle/create_battle_vs_fight_squad",
       "{}", R"({"squad":[{"unlocked_hero_id":7,"position":3},{"unlocked_hero_id":2,"position":1}]})",
       [&] {
         // The reply is an empty object, so the stored squad can only come from the argument.
         // Sorting must not reach the request, whose golden body keeps hero 7 at position 3 in
         // front.
         return StatusOf(battle->CreateBattleVSFightSquad({{7, 3}, {2, 1}}));
       },
       [](Snapshot& s) {
         s.fightSquad = {{2, 1}, {7, 3}};
       }},
      {"challenge start", "POST", "battle/start_new_challenge_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[7,8],"magic_token":"ch-2b"},"combat_energy":4})",
       R"({"challenge_id":12})", [&] { return StatusOf(battle->StartNewChallengeBattle(12)); },
       [](Snapshot& s) {
         s.challengeProof = ArenaBattleMagicMeta({"falcon", "granite"}, "ch-2b");
         // Tickets of 0 charge nothing; just the combat energy falls, from 50 to 46.
         Add(s, 6, -4);
       }},
      {"challenge result changes nothing", "POST", "battle/claim_challenge_battle_result",
       R"({"star":0,"challenge_history_id":44})",
       std::string(R"({"alive_fighters":5,"winner":"def","magic_hash":")") + kChallengeDigest + R"("})",
       [&] { return StatusOf(battle->ClaimChallengeResult("def", 5)); }, [](Snapshot&) {}, StoreProofs},
      {"challenge reward", "POST", "battle/claim_challenge_battle_reward", goodsReply, R"({"challenge_history_id":44})",
       [&] { return StatusOf(battle->ClaimChallengeReward(44)); }, AddGoods},
      {"challenge progress", "GET", "battle/get_challenge_progress",
       R"({"last_challenge_id":13,"challenge_histories":[{"challenge_id":12,"best_result":2},)"
       R"({"challenge_id":13,"best_result":0}]})",
       std::nullopt, [&] { return StatusOf(battle->GetChallengeInfo()); },
       [](Snapshot& s) {
         // Only the last challenge and the histories are set by this read; the current challenge
         // keeps its baseline value.
         s.lastChallenge = 13;
         // A played challenge with a best result of 0 is kept in the list and not dropped as
         // unplayed.
         s.challengeHistories = std::vector<VS::Challenge::PlayedChallenge>{{12, 2}, {13, 0}};
       }},
      {"instant challenge win", "POST", "battle/instant_challenge_battle_win",
       R"({"star":3,"challenge_history_id":45,"combat_energy":4,"memory_sphere":1})", R"({"challenge_id":12})",
       [&] { return StatusOf(battle->InstantChallengeWin(12)); },
       [](Snapshot& s) {
         // The reply names no challenge, so the 12 is the id given to the call. The 3 stars of the
         // reply are not entered in the histories, which stay as they were.
         s.currentChallenge = 12;
         // Charged like the instant chapter win: combat energy 50 - 4 = 46, and memory spheres 9 -
         // 1 = 8.
         Add(s, 6, -4);
         Add(s, 5, -1);
       }},
      {"boss-castle progress with none current", "GET", "battle/get_boss_castle_progress",
       R"({"current_boss_castle_id":0,"last_boss_castle_id":4,"current_boss_hp":0})", std::nullopt,
       [&] { return StatusOf(battle->GetBossCastleProgress()); },
       [](Snapshot& s) {
         // A current id of 0 means that no castle is under way: the last id, 4, takes its place
         // and the HP becomes 100 instead of the 0 sent.
         s.bossCastle = {4, 100, 4};
       }},
      {"boss-castle start", "POST", "battle/start_new_boss_castle_battle",
       R"({"tickets":1,"magic_meta":{"salt_indices":[3,14],"magic_token":"bc-0"}})", R"({"boss_castle_id":4})",
       [&] { return StatusOf(battle->StartNewBossCastleBattle(4)); },
       [](Snapshot& s) {
         s.bossProof = ArenaBattleMagicMeta({"crystal", "juniper"}, "bc-0");
         // This mode is paid in tickets, 3 - 1 = 2, and its reply has no combat energy to charge.
         Add(s, 14, -1);
       }},
      {"won boss-castle result sends 0", "POST", "battle/claim_boss_castle_battle_result",
       R"({"star":1,"boss_castle_history_id":77})",
       std::string(R"({"boss_hp":0,"winner":"atk","magic_hash":")") + kBossWonDigest + R"("})",
       [&] { return StatusOf(battle->ClaimBossCastleResult("atk", 0)); }, [](Snapshot&) {}, StoreProofs},
      {"boss-castle reward", "POST", "battle/claim_boss_castle_battle_reward", goodsReply,
       R"({"boss_castle_history_id":77})", [&] { return StatusOf(battle->ClaimBossCastleReward(77)); }, AddGoods},
  });
}

// Runs the whole path that StoreProofs skips elsewhere: the start reply stores a token and salts,
// and the later claim signs with them. Proofs of the four modes must live side by side, and a new
// start replaces only the proof of its own mode.
TEST_F(BattleClientTest, EachClaimIsSignedWithTheLastStartOfItsOwnMode) {
  struct Start {
    const char* target;
    const char* reply;
    std::function<engine::Task<int32_t>()> call;
  };
  // A chapter start that the second one replaces, then one start of each squad mode; the boss
  // castle charges no tickets.
  const std::vector<Start> starts = {
      {"battle/start_new_chapter_battle",
       R"({"combat_energy":0,"magic_meta":{"salt_indices":[2,0,15],"magic_token":"td-7f3a"}})",
       [&] { return StatusOf(battle->StarNewChapterBattle(101)); }},
      {"battle/start_new_challenge_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[7,8],"magic_token":"ch-2b"},"combat_energy":0})",
       [&] { return StatusOf(battle->StartNewChallengeBattle(12)); }},
      {"battle/start_new_loot_fight_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[5,5,1],"magic_token":"lf-91"},"combat_energy":0})",
       [&] { return StatusOf(battle->StartNewLootFightBattle()); }},
      {"battle/start_new_boss_castle_battle",
       R"({"tickets":0,"magic_meta":{"salt_indices":[3,14],"magic_token":"bc-0"}})",
       [&] { return StatusOf(battle->StartNewBossCastleBattle(4)); }},
      {"battle/start_new_chapter_battle",
       R"({"combat_energy":0,"magic_meta":{"salt_indices":[6],"magic_token":"td-second"}})",
       [&] { return StatusOf(battle->StarNewChapterBattle(101)); }},
  };
  // All starts finish before the first claim. If the modes shared one proof, the claims would be
  // signed with td-second, the last one stored, and the squad digests would not match.
  for (const Start& s : starts) {
    // Routed right before its call because the chapter target comes twice in the list with
    // different replies.
    server.Route("POST", s.target, Answer::Json(200, s.reply));
    EXPECT_EQ(Finish(s.call()), 200);
  }
  // The boss-castle reply asks for 0 tickets, so the seeded 3 must still be there.
  EXPECT_EQ(Data()->ResourceMng.GetOwnedResource(14, 0).Amount, 3);

  // One claim with the digest it must send; the text behind the digest is noted beside it or at
  // its constant.
  struct Claim {
    const char* target;
    std::function<engine::Task<int32_t>()> call;
    const char* digest;
  };
  const std::vector<Claim> claims = {
      {"battle/claim_chapter_battle_result", [&] { return StatusOf(battle->ClaimChapterBattleResult(101, 1)); },
       "9727690087d81f13673c4c40978130a2"},  // td-second:orchard:1
      {"battle/claim_challenge_battle_result", [&] { return StatusOf(battle->ClaimChallengeResult("def", 5)); },
       kChallengeDigest},
      {"battle/claim_loot_fight_battle_result", [&] { return StatusOf(battle->ClaimLootFightResult("atk", 3)); },
       kLootDigest},
      {"battle/claim_boss_castle_battle_result", [&] { return StatusOf(battle->ClaimBossCastleResult("atk", 0)); },
       kBossWonDigest},
      // A claim leaves the proof: a second one is signed with it again.
      {"battle/claim_boss_castle_battle_result", [&] { return StatusOf(battle->ClaimBossCastleResult("def", 37)); },
       "455a01cf329687c67c100d15de977753"},  // bc-0:crystal,juniper:def:37
  };
  for (const Claim& c : claims) {
    // The digest marks the failing case, since the boss-castle target is claimed twice and would
    // not tell the two apart.
    SCOPED_TRACE(c.digest);
    // Dropping the earlier requests makes the count below that of this claim alone.
    server.ClearRequests();
    // With 0 stars the chapter claim counts as lost, so it leaves the campaign alone.
    server.Route("POST", c.target, Answer::Json(200, R"({"star":0})"));
    EXPECT_EQ(Finish(c.call()), 200);
    const auto sent = server.Requests("POST", c.target);
    // Must stop the test here on a wrong count, as the first request is read next.
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json body = nlohmann::json::parse(sent[0].body);
    EXPECT_EQ(body["magic_hash"], c.digest);
    // Neither the token nor a salt is sent.
    for (const char* secret : {"td-", "ch-", "lf-", "bc-", "orchard", "falcon", "velvet", "crystal"}) {
      // The raw body is searched, so a secret in an unexpected field is found as well. The four
      // prefixes cover the tokens used above, and the words are one salt of each mode. A
      // hexadecimal digest can hold none of them by chance.
      EXPECT_EQ(sent[0].body.find(secret), std::string::npos) << secret;
    }
  }

  // No salt picked: an empty salt field between two colons.
  server.Route("POST", "battle/start_new_chapter_battle",
               Answer::Json(200, R"({"combat_energy":0,"magic_meta":{"salt_indices":[],"magic_token":"td-empty"}})"));
  // Replaces td-second by a proof with a token and no salts. That still counts as a started
  // battle, so the claim must go out and not fail as it does without a start.
  EXPECT_EQ(Finish(StatusOf(battle->StarNewChapterBattle(101))), 200);
  server.ClearRequests();
  // Answered by the route that the loop left in place for this target, again with 0 stars.
  EXPECT_EQ(Finish(StatusOf(battle->ClaimChapterBattleResult(101, 0))), 200);
  EXPECT_EQ(
      nlohmann::json::parse(server.Requests("POST", "battle/claim_chapter_battle_result").at(0).body)["magic_hash"],
      "55443d3e59ead4cf04b51812a86d927e");  // td-empty::0
}

// Neither a start nor StoreProofs has run here, so no mode has a token to sign with. The claim
// must fail before the request is built and sent, not go out with a digest of nothing.
TEST_F(BattleClientTest, AResultClaimWithoutAStartedBattleFailsAndSendsNothing) {
  const std::vector<std::function<engine::Task<int32_t>()>> claims = {
      [&] { return StatusOf(battle->ClaimChapterBattleResult(101, 0)); },
      [&] { return StatusOf(battle->ClaimLootFightResult("atk", 3)); },
      [&] { return StatusOf(battle->ClaimChallengeResult("atk", 3)); },
      [&] { return StatusOf(battle->ClaimBossCastleResult("def", 40)); },
  };
  for (size_t i = 0; i < claims.size(); ++i) {
    SCOPED_TRACE(i);
    // Taken anew for each claim, so a change is charged to the claim that made it.
    const Snapshot before = Snap();
    // The task is kept in a variable because its exception is read after it has ended.
    engine::Task<int32_t> call = claims[i]();
    FinishFaulted(call);
    // The type is checked because a claim that failed for some other reason would also end as a
    // fault.
    EXPECT_THROW(std::rethrow_exception(call.Exception()), engine::ArgumentNullException);
    // The requests are not cleared between the claims, so 0 here covers the earlier ones too.
    EXPECT_EQ(server.RequestCount(), 0u);
    ExpectState(before);
  }
}

// A refused start shows the server's message to the player, while the refused opponent read stays
// silent; both send one server-bug report. The row's number after the target is the error code put
// in the 400 reply.
TEST_F(BattleClientTest, NoCodeIsKeptFromTheToastOrTheReports) {
  RunRefusals({
      {"POST",
       "battle/start_new_chapter_battle",
       272,
       {"Toast:refused"},
       1,
       [&] { return StatusOf(battle->StarNewChapterBattle(101)); }},
      {"GET", "battle/get_loot_fight_opponent", 269, {}, 1, [&] { return StatusOf(battle->GetLootFightOpponent()); }},
  });
}

// The replies have status 200 but hold something unusable, often next to parts that are fine. The
// whole reply has to be checked before the first write: applying it piece by piece would leave
// Gold, a chest or a charged cost behind.
TEST_F(BattleClientTest, AReplyThatCannotBeAppliedChangesNothing) {
  // Gear 99 is not in the gear table, and it stands between good Gold and a good chest, so a
  // partial apply shows up on either side of it.
  const std::string unknownGear =
      R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":250}],)"
      R"("claimed_gears":[{"owned_gear_id":901,"gear_id":99,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}],)"
      R"("claimed_chests":[{"owned_chest_id":70,"chest_id":2,"seconds_until_expired":3600}]})";
  // The gear type is known here, but the owned id 500 is already held by the seeded plate. A
  // duplicate id refuses the reply, Gold included, and must not overwrite the plate.
  const std::string heldGear =
      R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":250}],)"
      R"("claimed_gears":[{"owned_gear_id":500,"gear_id":1,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}]})";
  // Salt indices run from 0 to 15, so 16 and -1 are the nearest values outside. In the chapter row
  // a valid 1 comes before the 16, and neither a proof nor the cost of 6 energy may be kept. An
  // empty reward body is a failure, not a reward of nothing.
  RunRefused({
      {"chapter reward with an unknown gear", "POST", "battle/claim_chapter_battle_reward",
       R"({"chapter_history_id":1,"claimed_goods":)" + unknownGear + "}",
       [&] { return StatusOf(battle->ClaimChapterBattleReward(1)); }},
      {"loot-fight reward with a gear already owned", "POST", "battle/claim_loot_fight_battle_reward",
       R"({"claimed_goods":)" + heldGear + "}", [&] { return StatusOf(battle->ClaimLootFightReward(1)); }},
      {"boss-castle reward without a body", "POST", "battle/claim_boss_castle_battle_reward", "",
       [&] { return StatusOf(battle->ClaimBossCastleReward(1)); }},
      {"chapter start with salt 16", "POST", "battle/start_new_chapter_battle",
       R"({"combat_energy":6,"magic_meta":{"salt_indices":[1,16],"magic_token":"t"}})",
       [&] { return StatusOf(battle->StarNewChapterBattle(101)); }},
      {"loot-fight start with salt -1", "POST", "battle/start_new_loot_fight_battle",
       R"({"combat_energy":5,"magic_meta":{"salt_indices":[-1],"magic_token":"t"}})",
       [&] { return StatusOf(battle->StartNewLootFightBattle()); }},
      {"challenge start with salt 16", "POST", "battle/start_new_challenge_battle",
       R"({"combat_energy":5,"magic_meta":{"salt_indices":[16],"magic_token":"t"}})",
       [&] { return StatusOf(battle->StartNewChallengeBattle(12)); }},
      {"boss-castle start with salt 16 keeps the tickets", "POST", "battle/start_new_boss_castle_battle",
       R"({"tickets":1,"magic_meta":{"salt_indices":[16],"magic_token":"t"}})",
       [&] { return StatusOf(battle->StartNewBossCastleBattle(4)); }},
      {"loot-fight opponent of an unknown hero", "GET", "battle/get_loot_fight_opponent",
       R"({"seconds_until_next_refresh":60,"opponent_squad":[{"hero":{"hero_id":99,"level":1,"star":1,"position":1},)"
       R"("gears":[],"skills":[]}]})",
       [&] { return StatusOf(battle->GetLootFightOpponent()); }},
      {"instant win of a chapter not in the campaign", "POST", "battle/instant_chapter_battle_win",
       R"({"star":3,"chapter_history_id":1,"combat_energy":6,"memory_sphere":2})",
       [&] { return StatusOf(battle->InstantChapterBattleWin(555)); }},
  });
}

}  // namespace
}  // namespace api_test
