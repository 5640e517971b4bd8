// BattleRestClient: the client of the "battle/" area: campaign chapter battles (start, result,
// reward, instant win, histories) and the squad battles of the loot fight, the challenges and the
// boss castles with the squad they share.
//
// Every operation sends one request on the base client's road (no policy list overridden, so the
// base response policy applies as it is), changes local state only on status 200, and completes
// with the Response as received. A 200 reply is converted whole first (proof metas, goods,
// squads) and applied after, in the order below, so a reply that fails to convert changes nothing
// and fails the operation with the conversion's error.
//
// A battle runs as start -> local fight -> result claim -> reward claim:
//  - a start reply's `magic_meta` replaces the proof of its mode (the chapter's in
//    TDBattleManager.MagicMeta, each squad mode's in its own state), and its charges are
//    subtracted: combat energy for chapters, loot fights and challenges, boss-castle tickets
//    (only when above 0) for boss castles;
//  - a result claim sends `magic_hash`, the MD5 (32 lower-case hex digits) of the mode's proof
//    text with the values it sends (token:salts:alive monsters for chapters,
//    token:salts:winner:number for the squad modes); with no proof of that mode stored since the
//    process began it fails (ArgumentNullException) before anything is sent. Claims do not clear
//    the proof. Only a won chapter result (star 1 or more) changes local state: the chapter's
//    stars and next chapter, then the campaign achievement's measure (category 1); the squad
//    result claims change nothing;
//  - a reward claim takes the history id that the result claim (or the instant win) returned, a
//    lost chapter battle included, and adds the claimed resources, gears and chests.
//
// The empty-body POST (the loot-fight start) sends no payload at all, not "{}". The chapter start
// keeps its name StarNewChapterBattle. Stateless; the caller keeps the client alive until its
// calls complete (or holds it in a std::shared_ptr). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/messages/battle_arena.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class BattleRestClient : public PalvexBaseRestClient {
 public:
  template <class T>
  using Result = Kordan::RestClient::Response<T>;

  // ---- chapters ----
  static constexpr const char* UrlListChapterHistories = "battle/list_chapter_histories";
  static constexpr const char* UrlStarNewChapterBattle = "battle/start_new_chapter_battle";
  static constexpr const char* UrlClaimChapterBattleResult = "battle/claim_chapter_battle_result";
  static constexpr const char* UrlClaimChapterBattleReward = "battle/claim_chapter_battle_reward";
  static constexpr const char* UrlInstantChapterBattleWin = "battle/instant_chapter_battle_win";
  // ---- loot fight ----
  static constexpr const char* UrlGetLootFightOpponent = "battle/get_loot_fight_opponent";
  static constexpr const char* UrlStartNewLootFightBattle = "battle/start_new_loot_fight_battle";
  static constexpr const char* UrlClaimLootFightResult = "battle/claim_loot_fight_battle_result";
  static constexpr const char* UrlClaimLootFightReward = "battle/claim_loot_fight_battle_reward";
  // ---- the squad of the squad battles ----
  static constexpr const char* UrlGetBattleVSFightSquad = "battle/get_battle_vs_fight_squad";
  static constexpr const char* UrlCreateBattleVSFightSquad = "battle/create_battle_vs_fight_squad";
  // ---- challenges ----
  static constexpr const char* UrlStartNewChallengeBattle = "battle/start_new_challenge_battle";
  static constexpr const char* UrlClaimChallengeResult = "battle/claim_challenge_battle_result";
  static constexpr const char* UrlClaimChallengeReward = "battle/claim_challenge_battle_reward";
  static constexpr const char* UrlGetChallengeInfo = "battle/get_challenge_progress";
  static constexpr const char* UrlInstantChallengeWin = "battle/instant_challenge_battle_win";
  // ---- boss castles ----
  static constexpr const char* UrlGetBossCastleProgress = "battle/get_boss_castle_progress";
  static constexpr const char* UrlStartNewBossCastleBattle = "battle/start_new_boss_castle_battle";
  static constexpr const char* UrlClaimBossCastleResult = "battle/claim_boss_castle_battle_result";
  static constexpr const char* UrlClaimBossCastleReward = "battle/claim_boss_castle_battle_reward";

  BattleRestClient() = default;

  // ---- chapters ----

  // The played chapters with their best stars; changes nothing (the campaign loader reads them).
  engine::Task<Result<Response::ListChapterHistories>> ListChapterHistories();
  // On 200: the chapter proof replaced, then -combat_energy added to the combat energy.
  engine::Task<Result<Response::StartNewBattle>> StarNewChapterBattle(int32_t chapterId);
  // `chapterId` is the caller's (the reply names none). On 200 with star 1 or more:
  // TDBattleManager.SetChapterResult(chapterId, star), then the measure of achievement
  // category 1 refreshed; with star 0 nothing changes.
  engine::Task<Result<Response::ClaimBattleResult>> ClaimChapterBattleResult(int32_t chapterId, int32_t aliveMonsters);
  // Sends `chapterHistoryId` (what the result claim or the instant win returned) as
  // `chapter_history_id`. On 200 the claimed resources, gears and chests are added.
  engine::Task<Result<Response::ClaimBattleReward>> ClaimChapterBattleReward(int32_t chapterHistoryId);
  // On 200: SetChapterResult(chapterId, star) whatever the stars, then -combat_energy and
  // -memory_sphere added.
  engine::Task<Result<Response::InstantBattleWin>> InstantChapterBattleWin(int32_t chapterId);

  // ---- loot fight ----

  // On 200 the reply becomes the loot fight's opponent (VS::LootFight::SetOpponent).
  engine::Task<Result<Response::LootFightOpponent>> GetLootFightOpponent();
  // An empty POST. On 200: the loot-fight proof replaced, then -combat_energy added.
  engine::Task<Result<Response::StartBattleByCE>> StartNewLootFightBattle();
  // `winner` "atk" (won, with the player's heroes alive) or "def" (lost, with the opponent's).
  engine::Task<Result<Response::ClaimLootFightResult>> ClaimLootFightResult(std::string winner, int32_t aliveHeroes);
  engine::Task<Result<Response::ClaimVSBattleReward>> ClaimLootFightReward(int32_t lootFightHistoryId);

  // ---- the squad of the squad battles ----

  // On 200 the returned squad is stored (ordered by position).
  engine::Task<Result<Response::VSSquad>> GetBattleVSFightSquad();
  // Sends the positions in the given order; on 200 stores them, ordered by position.
  engine::Task<Result<Response::VoidResponse>> CreateBattleVSFightSquad(
      std::vector<GameData::Data::SquadPosition> squadPositions);

  // ---- challenges ----

  // On 200: the challenge proof replaced, then -combat_energy added.
  engine::Task<Result<Response::StartBattleByCE>> StartNewChallengeBattle(int32_t challengeId);
  engine::Task<Result<Response::ClaimChallengeResult>> ClaimChallengeResult(std::string winner, int32_t aliveFighters);
  engine::Task<Result<Response::ClaimVSBattleReward>> ClaimChallengeReward(int32_t challengeHistoryId);
  // On 200: LastChallengeId, then ChallengeHistories, of the challenge state.
  engine::Task<Result<Response::ChallengeBattleInfo>> GetChallengeInfo();
  // On 200: CurrentChallengeId = challengeId, then -combat_energy and -memory_sphere added. No
  // history is recorded (the callers read the progress again).
  engine::Task<Result<Response::InstantChallengeWin>> InstantChallengeWin(int32_t challengeId);

  // ---- boss castles ----

  // On 200 the boss-castle progress is replaced (VS::BossCastle::SetBossCastleProgress).
  engine::Task<Result<Response::BossCastleProgress>> GetBossCastleProgress();
  // On 200: -tickets added to the boss-castle tickets when tickets is above 0, then the
  // boss-castle proof replaced (a proof that fails to convert leaves the tickets too).
  engine::Task<Result<Response::StartNewVSBattle>> StartNewBossCastleBattle(int32_t bossCastleId);
  // `currentBossPercentHP` is 0 for a won fight, the boss's health left for a lost one.
  engine::Task<Result<Response::BossCastleResult>> ClaimBossCastleResult(std::string winner,
                                                                         int32_t currentBossPercentHP);
  engine::Task<Result<Response::ClaimVSBattleReward>> ClaimBossCastleReward(int32_t bossCastleHistoryId);

 private:
  // The mode state whose proof a squad start replaces, looked up when the reply arrives.
  using ModeOf = GameData::VS::BaseVSBattleData& (*)();

  // A squad-mode start paid with combat energy: on 200 the proof replaced, then the charge.
  engine::Task<Result<Response::StartBattleByCE>> StartSquadBattleByCE(const char* url, std::string body, ModeOf mode);
  // A squad-mode reward claim: on 200 the claimed resources, gears and chests added.
  engine::Task<Result<Response::ClaimVSBattleReward>> ClaimSquadReward(const char* url, std::string body);
};

}  // namespace Palvex::RestClient
