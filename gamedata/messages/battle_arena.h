// Message records of the "battle/" area (campaign chapters, the squad of the squad battles, loot
// fights, challenges and boss castles) and the "arena/" area.
//
// A start call returns the proof material (`magic_meta`), a result claim sends the outcome with
// `magic_hash` and returns a history id, and a reward claim sends that id and returns the goods.
// `winner` is "atk" when the player's side won and "def" when it lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/messages/shared.h"

namespace Palvex::RestClient::Request {

// ---- campaign chapters ----

// POST "battle/start_new_chapter_battle".
struct StartNewBattle {
  int32_t chapter_id = 0;
  PALVEX_JSON_FIELDS(StartNewBattle, chapter_id)
};

// POST "battle/claim_chapter_battle_result": `alive_monsters` counts the monsters that reached a goal.
struct ClaimBattleResult {
  int32_t alive_monsters = 0;
  std::string magic_hash;
  PALVEX_JSON_FIELDS(ClaimBattleResult, alive_monsters, magic_hash)
};

// POST "battle/claim_chapter_battle_reward".
struct ClaimBattleReward {
  int32_t chapter_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimBattleReward, chapter_history_id)
};

// POST "battle/instant_chapter_battle_win".
struct InstantBattleWin {
  int32_t chapter_id = 0;
  PALVEX_JSON_FIELDS(InstantBattleWin, chapter_id)
};

// ---- squads ----

// POST "arena/create_arena_squad" and "battle/create_battle_vs_fight_squad".
struct VSSquad {
  struct SquadPosition {
    int32_t unlocked_hero_id = 0;
    int32_t position = 0;
    PALVEX_JSON_FIELDS(SquadPosition, unlocked_hero_id, position)
  };
  std::vector<SquadPosition> squad;
  PALVEX_JSON_FIELDS(VSSquad, squad)
};

// ---- squad battles: starting ----

// POST "battle/start_new_challenge_battle".
struct StartNewChallengeBattle {
  int32_t challenge_id = 0;
  PALVEX_JSON_FIELDS(StartNewChallengeBattle, challenge_id)
};

// POST "battle/start_new_boss_castle_battle".
struct StartNewBossCastleBattle {
  int32_t boss_castle_id = 0;
  PALVEX_JSON_FIELDS(StartNewBossCastleBattle, boss_castle_id)
};

// POST "arena/start_new_battle": `is_forced` attacks before the wait is over, paying diamonds.
struct StartNewArenaBattle {
  int32_t opponent_id = 0;
  bool is_forced = false;
  PALVEX_JSON_FIELDS(StartNewArenaBattle, opponent_id, is_forced)
};

// ---- squad battles: results and rewards ----

// POST "battle/claim_loot_fight_battle_result" and "battle/claim_challenge_battle_result".
struct ClaimVSBattleResult {
  int32_t alive_fighters = 0;
  std::string winner;
  std::string magic_hash;
  PALVEX_JSON_FIELDS(ClaimVSBattleResult, alive_fighters, winner, magic_hash)
};

// POST "arena/claim_battle_result": the base fields, then the opponent.
struct ClaimArenaBattleResult : ClaimVSBattleResult {
  int32_t opponent_id = 0;
  PALVEX_JSON_FIELDS_DERIVED(ClaimArenaBattleResult, ClaimVSBattleResult, opponent_id)
};

// POST "battle/claim_boss_castle_battle_result": `boss_hp` is the boss's health left in percent.
struct ClaimBossCastleBattleResult {
  int32_t boss_hp = 0;
  std::string winner;
  std::string magic_hash;
  PALVEX_JSON_FIELDS(ClaimBossCastleBattleResult, boss_hp, winner, magic_hash)
};

// POST "battle/claim_loot_fight_battle_reward".
struct ClaimLootFightReward {
  int32_t loot_fight_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimLootFightReward, loot_fight_history_id)
};

// POST "battle/claim_challenge_battle_reward".
struct ClaimChallengeReward {
  int32_t challenge_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimChallengeReward, challenge_history_id)
};

// POST "battle/claim_boss_castle_battle_reward".
struct ClaimBossCastleReward {
  int32_t boss_castle_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimBossCastleReward, boss_castle_history_id)
};

// ---- challenge progress ----

// POST "battle/instant_challenge_battle_win".
struct InstantChallengeWin {
  int32_t challenge_id = 0;
  PALVEX_JSON_FIELDS(InstantChallengeWin, challenge_id)
};

}  // namespace Palvex::RestClient::Request

namespace Palvex::RestClient::Response {

// ---- campaign chapters ----

// GET "battle/list_chapter_histories".
struct ListChapterHistories {
  struct PlayedChapter {
    int32_t chapter_id = 0;
    int32_t best_result = 0;
    PALVEX_JSON_FIELDS(PlayedChapter, chapter_id, best_result)
  };
  std::vector<PlayedChapter> chapter_histories;
  PALVEX_JSON_FIELDS(ListChapterHistories, chapter_histories)
};

// POST "battle/start_new_chapter_battle".
struct StartNewBattle {
  int32_t combat_energy = 0;
  MagicMeta magic_meta;
  PALVEX_JSON_FIELDS(StartNewBattle, combat_energy, magic_meta)
};

// POST "battle/claim_chapter_battle_result": `star` 0 means lost.
struct ClaimBattleResult {
  int32_t star = 0;
  int32_t chapter_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimBattleResult, star, chapter_history_id)
};

// POST "battle/claim_chapter_battle_reward".
struct ClaimBattleReward {
  int32_t chapter_history_id = 0;
  std::string claimed_time;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(ClaimBattleReward, chapter_history_id, claimed_time, claimed_goods)
};

// POST "battle/instant_chapter_battle_win".
struct InstantBattleWin {
  int32_t star = 0;
  int32_t chapter_history_id = 0;
  int32_t combat_energy = 0;
  int32_t memory_sphere = 0;
  PALVEX_JSON_FIELDS(InstantBattleWin, star, chapter_history_id, combat_energy, memory_sphere)
};

// ---- squads ----

// GET "arena/get_arena_squad" and "battle/get_battle_vs_fight_squad".
struct VSSquad {
  std::vector<SquadPosition> squad;
  PALVEX_JSON_FIELDS(VSSquad, squad)
};

// ---- squad battles: starting ----

// POST "battle/start_new_boss_castle_battle"; the base of the other squad-battle starts.
struct StartNewVSBattle {
  int32_t tickets = 0;
  MagicMeta magic_meta;
  PALVEX_JSON_FIELDS(StartNewVSBattle, tickets, magic_meta)
};

// POST "battle/start_new_challenge_battle" and "battle/start_new_loot_fight_battle".
struct StartBattleByCE : StartNewVSBattle {
  int32_t combat_energy = 0;
  PALVEX_JSON_FIELDS_DERIVED(StartBattleByCE, StartNewVSBattle, combat_energy)
};

// POST "arena/start_new_battle": `diamond` is charged for a forced attack.
struct StartNewArenaBattle : StartNewVSBattle {
  int32_t diamond = 0;
  int32_t opponent_id = 0;
  std::vector<OpponentSquadFullDetail> opponent_squad;
  PALVEX_JSON_FIELDS_DERIVED(StartNewArenaBattle, StartNewVSBattle, diamond, opponent_id, opponent_squad)
};

// ---- squad battles: results and rewards (`star` 0 means lost) ----

// POST "battle/claim_loot_fight_battle_result".
struct ClaimLootFightResult {
  int32_t star = 0;
  int32_t loot_fight_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimLootFightResult, star, loot_fight_history_id)
};

// POST "battle/claim_challenge_battle_result".
struct ClaimChallengeResult {
  int32_t star = 0;
  int32_t challenge_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimChallengeResult, star, challenge_history_id)
};

// POST "battle/claim_boss_castle_battle_result".
struct BossCastleResult {
  int32_t star = 0;
  int32_t boss_castle_history_id = 0;
  PALVEX_JSON_FIELDS(BossCastleResult, star, boss_castle_history_id)
};

// POST "arena/claim_battle_result".
struct ClaimArenaBattleResult {
  int32_t star = 0;
  int32_t arena_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimArenaBattleResult, star, arena_history_id)
};

// POST "battle/claim_loot_fight_battle_reward", "battle/claim_challenge_battle_reward" and
// "battle/claim_boss_castle_battle_reward".
struct ClaimVSBattleReward {
  std::string claimed_time;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(ClaimVSBattleReward, claimed_time, claimed_goods)
};

// POST "arena/claim_rank_reward": the reward of one rank snapshot.
struct ClaimArenaBattleReward : ClaimVSBattleReward {
  std::string snapshot_time;
  ArenaRankInfo rank_info;
  PALVEX_JSON_FIELDS_DERIVED(ClaimArenaBattleReward, ClaimVSBattleReward, snapshot_time, rank_info)
};

// ---- loot fight, challenge and boss castle progress ----

// GET "battle/get_loot_fight_opponent".
struct LootFightOpponent {
  int32_t seconds_until_next_refresh = 0;
  std::vector<OpponentSquadFullDetail> opponent_squad;
  PALVEX_JSON_FIELDS(LootFightOpponent, seconds_until_next_refresh, opponent_squad)
};

// GET "battle/get_challenge_progress".
struct ChallengeBattleInfo {
  // `best_result` 0 means never won.
  struct PlayedChallenge {
    int32_t challenge_id = 0;
    int32_t best_result = 0;
    PALVEX_JSON_FIELDS(PlayedChallenge, challenge_id, best_result)
  };
  int32_t last_challenge_id = 0;
  std::vector<PlayedChallenge> challenge_histories;
  PALVEX_JSON_FIELDS(ChallengeBattleInfo, last_challenge_id, challenge_histories)
};

// POST "battle/instant_challenge_battle_win".
struct InstantChallengeWin {
  int32_t star = 0;
  int32_t challenge_history_id = 0;
  int32_t combat_energy = 0;
  int32_t memory_sphere = 0;
  PALVEX_JSON_FIELDS(InstantChallengeWin, star, challenge_history_id, combat_energy, memory_sphere)
};

// GET "battle/get_boss_castle_progress": `current_boss_castle_id` 0 or below when there is none;
// `current_boss_hp` in percent.
struct BossCastleProgress {
  int32_t current_boss_castle_id = 0;
  int32_t last_boss_castle_id = 0;
  int32_t current_boss_hp = 0;
  PALVEX_JSON_FIELDS(BossCastleProgress, current_boss_castle_id, last_boss_castle_id, current_boss_hp)
};

// ---- arena ----

// GET "arena/get_arena_progress": `status` is "open" or "closed".
struct ArenaProgress {
  std::string status;
  int32_t seconds_until_next_change = 0;
  PALVEX_JSON_FIELDS(ArenaProgress, status, seconds_until_next_change)
};

// GET "arena/get_battle_stats".
struct ArenaStats {
  int32_t attack_count = 0;
  int32_t win_count = 0;
  int32_t lose_count = 0;
  int32_t wins_in_row = 0;
  PALVEX_JSON_FIELDS(ArenaStats, attack_count, win_count, lose_count, wins_in_row)
};

// GET "arena/get_battle_wait_time".
struct ArenaBattleWaitTime {
  int32_t seconds_until_next_attack = 0;
  PALVEX_JSON_FIELDS(ArenaBattleWaitTime, seconds_until_next_attack)
};

// POST "arena/refresh_opponents".
struct RefreshOpponent {
  struct PlayerNSquad {
    int32_t power = 0;
    ArenaPlayerInfo opponent;
    ArenaRankInfo rank_info;
    std::vector<HeroSquadElement> squad;
    PALVEX_JSON_FIELDS(PlayerNSquad, power, opponent, rank_info, squad)
  };
  std::vector<PlayerNSquad> opponents;
  PALVEX_JSON_FIELDS(RefreshOpponent, opponents)
};

// GET "arena/get_top_players".
struct TopPlayer {
  // `updown` is the signed rank movement.
  struct PlayerNSquad {
    int32_t power = 0;
    ArenaPlayerInfo player;
    ArenaRankInfo rank_info;
    std::vector<HeroSquadElement> squad;
    int32_t updown = 0;
    PALVEX_JSON_FIELDS(PlayerNSquad, power, player, rank_info, squad, updown)
  };
  std::vector<PlayerNSquad> players;
  PALVEX_JSON_FIELDS(TopPlayer, players)
};

// GET "arena/get_realtime_rank".
struct GetRealtimeRankInfo {
  ArenaRankInfo rank_info;
  int32_t updown = 0;
  PALVEX_JSON_FIELDS(GetRealtimeRankInfo, rank_info, updown)
};

// GET "arena/get_reward_claim_status": the last rank snapshot and its reward.
struct GetRewardClaimStatus {
  ArenaRankInfo rank_info;
  std::string snapshot_time;
  std::string valid_until;
  bool is_claimed = false;
  PALVEX_JSON_FIELDS(GetRewardClaimStatus, rank_info, snapshot_time, valid_until, is_claimed)
};

// GET "arena/list_latest_histories" and "arena/list_more_histories".
struct ListArenaHistories {
  // `arena_history_id` is the paging cursor; `result` below 1 is a lost attack; `point` is signed.
  struct History {
    int32_t arena_history_id = 0;
    ArenaPlayerInfo attacker;
    ArenaPlayerInfo defender;
    std::string combat_time;
    int32_t result = 0;
    int32_t point = 0;
    PALVEX_JSON_FIELDS(History, arena_history_id, attacker, defender, combat_time, result, point)
  };
  std::vector<History> arena_histories;
  PALVEX_JSON_FIELDS(ListArenaHistories, arena_histories)
};

}  // namespace Palvex::RestClient::Response
