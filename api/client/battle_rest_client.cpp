/*
 * Sends the battle requests and, on a 200 reply, moves the outcome into the LocalDataManager
 * singleton; the client keeps no battle state itself. A start stores the proof that the result
 * claim of the same mode later hashes, so the start must complete before its claim. The chapter
 * operations do their steps inline, while loot fights and challenges start through
 * StartSquadBattleByCE, and the squad reward claims, boss castles included, go through
 * ClaimSquadReward. Charges and rewards both reach the ResourceManager as GrantedGoods. Local data
 * is looked up afresh after an await, not held across it.
 */
#include "api/client/battle_rest_client.h"

#include <utility>

#include "api/client/granted_goods.h"
#include "api/client/quest_ids.h"
#include "api/client/required_record.h"
#include "engine/platform/json.h"
#include "foundation/common/helper.h"
#include "gamedata/convert/convert_squad.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::RestClient {

namespace {

namespace ConvertData = Palvex::Extension::ConvertData;
using GameData::Data::ArenaBattleMagicMeta;
using GameData::Data::TDBattleMagicMeta;
using Palvex::Common::Helper;

// The LocalDataManager instance must exist before an operation reads or changes local state
// through here.
GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }
GameData::VSBattleManager& VS() { return Data().VSBattleManager; }

// Takes a charge the reply states (positive) from the owned resource {kind, 0}.
void TakeCharge(Palvex::Define::Resource kind, int32_t amount) {
  // Charge sets sub-kind 0 and turns the sign: a reply with combat_energy 5 reaches the manager as
  // {CombatEnergy, 0, -5}. Callers pass the amount as received and must not negate it first.
  GrantedGoods::Charge(kind, amount).ApplyTo(Data().ResourceMng);
}

// These two match ModeOf, so a start names its mode with a plain function pointer, and
// StartSquadBattleByCE resolves it only once the reply is in.
GameData::VS::BaseVSBattleData& LootFightMode() { return VS().LootFight; }
GameData::VS::BaseVSBattleData& ChallengeMode() { return VS().Challenge; }

// The request of a squad-mode result claim, signed over the mode's proof, the winner and the
// number sent.
Request::ClaimVSBattleResult SquadResultRequest(const ArenaBattleMagicMeta& proof, std::string winner, int32_t number) {
  Request::ClaimVSBattleResult request;
  request.alive_fighters = number;
  // Hashed before `winner` is moved into the request; afterwards the text would be built from a
  // moved-from string. For winner "atk" and 3 alive the hashed text ends in ":atk:3", the same two
  // values the request carries.
  request.magic_hash = Helper::CreateMD5(proof.ToStrBefHashClaimResult(winner, number));
  request.winner = std::move(winner);
  return request;
}

}  // namespace

// ---- chapters ----

engine::Task<BattleRestClient::Result<Response::ListChapterHistories>> BattleRestClient::ListChapterHistories() {
  // `keep` sits in the coroutine frame until the end, so a client owned by a shared_ptr is not
  // destroyed while its request is pending. The other coroutines here open the same way.
  auto keep = KeepAlive();
  co_return co_await HttpGet<Response::ListChapterHistories>(UrlListChapterHistories);
}

engine::Task<BattleRestClient::Result<Response::StartNewBattle>> BattleRestClient::StarNewChapterBattle(
    int32_t chapterId) {
  auto keep = KeepAlive();
  Request::StartNewBattle request;
  request.chapter_id = chapterId;
  Result<Response::StartNewBattle> response =
      co_await HttpPost<Response::StartNewBattle>(UrlStarNewChapterBattle, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // This conversion can raise, so it comes before the stored proof is overwritten and before any
    // energy is taken.
    TDBattleMagicMeta proof(response.Data);
    Data().TDBattleManager.MagicMeta = std::move(proof);
    TakeCharge(Palvex::Define::Resource::CombatEnergy, response.Data.combat_energy);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::ClaimBattleResult>> BattleRestClient::ClaimChapterBattleResult(
    int32_t chapterId, int32_t aliveMonsters) {
  auto keep = KeepAlive();
  Request::ClaimBattleResult request;
  request.alive_monsters = aliveMonsters;
  // The chapter proof signs the alive count alone: no winner is sent, and the reply's stars decide
  // the outcome. The proof is read at the time of the claim, so another chapter start answered in
  // between would replace the one hashed here.
  request.magic_hash = Helper::CreateMD5(Data().TDBattleManager.MagicMeta.ToStrBefHashClaimResult(aliveMonsters));
  Result<Response::ClaimBattleResult> response =
      co_await HttpPost<Response::ClaimBattleResult>(UrlClaimChapterBattleResult, engine::json::ToJson(request));
  // Star 0 is a lost battle answered normally: the response still goes back to the caller, but no
  // chapter progress is written.
  if (response.HttpStatusCode == 200 && response.Data.star >= 1) {
    Data().TDBattleManager.SetChapterResult(chapterId, response.Data.star);
    // Comes after SetChapterResult so that the refreshed measure can count the result just stored.
    Data().QuestManager.Achievement.RefreshMilestoneCompleted(QuestIds::kAchievementLightCampaign);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::ClaimBattleReward>> BattleRestClient::ClaimChapterBattleReward(
    int32_t chapterHistoryId) {
  auto keep = KeepAlive();
  Request::ClaimBattleReward request;
  request.chapter_history_id = chapterHistoryId;
  Result<Response::ClaimBattleReward> response =
      co_await HttpPost<Response::ClaimBattleReward>(UrlClaimChapterBattleReward, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    GrantedGoods::ClaimedWithChests(response.Data.claimed_goods).ApplyTo(Data().ResourceMng);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::InstantBattleWin>> BattleRestClient::InstantChapterBattleWin(
    int32_t chapterId) {
  auto keep = KeepAlive();
  Request::InstantBattleWin request;
  request.chapter_id = chapterId;
  Result<Response::InstantBattleWin> response =
      co_await HttpPost<Response::InstantBattleWin>(UrlInstantChapterBattleWin, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // There is no star test as in ClaimChapterBattleResult: the count the server returns is
    // recorded as it is. No proof is read either, so an instant win needs no earlier start.
    Data().TDBattleManager.SetChapterResult(chapterId, response.Data.star);
    // Two separate changes: combat_energy 6 and memory_sphere 1 become {CombatEnergy, 0, -6} and
    // {MemorySphere, 0, -1}.
    TakeCharge(Palvex::Define::Resource::CombatEnergy, response.Data.combat_energy);
    TakeCharge(Palvex::Define::Resource::MemorySphere, response.Data.memory_sphere);
  }
  co_return response;
}

// ---- loot fight ----

engine::Task<BattleRestClient::Result<Response::LootFightOpponent>> BattleRestClient::GetLootFightOpponent() {
  auto keep = KeepAlive();
  Result<Response::LootFightOpponent> response = co_await HttpGet<Response::LootFightOpponent>(UrlGetLootFightOpponent);
  // RequireRecord runs before SetOpponent, so if it raises, the opponent already stored stays.
  if (response.HttpStatusCode == 200) VS().LootFight.SetOpponent(RequireRecord(response.Data));
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::StartBattleByCE>> BattleRestClient::StartNewLootFightBattle() {
  // A plain function, not a coroutine: it hands back the shared step's task, which holds the
  // keep-alive itself. The empty string is what makes the POST go out without a payload.
  return StartSquadBattleByCE(UrlStartNewLootFightBattle, std::string(), LootFightMode);
}

engine::Task<BattleRestClient::Result<Response::ClaimLootFightResult>> BattleRestClient::ClaimLootFightResult(
    std::string winner, int32_t aliveHeroes) {
  auto keep = KeepAlive();
  // Signs with the loot fight's own proof. A challenge or boss-castle start in between does not
  // disturb it, since those modes keep theirs in separate state.
  Request::ClaimVSBattleResult request = SquadResultRequest(VS().LootFight.MagicMeta, std::move(winner), aliveHeroes);
  co_return co_await HttpPost<Response::ClaimLootFightResult>(UrlClaimLootFightResult, engine::json::ToJson(request));
}

engine::Task<BattleRestClient::Result<Response::ClaimVSBattleReward>> BattleRestClient::ClaimLootFightReward(
    int32_t lootFightHistoryId) {
  Request::ClaimLootFightReward request;
  request.loot_fight_history_id = lootFightHistoryId;
  // `request` dies when this function returns, before the reply is in. That is fine because the
  // JSON is passed by value and the coroutine's frame owns it.
  return ClaimSquadReward(UrlClaimLootFightReward, engine::json::ToJson(request));
}

// ---- the squad of the squad battles ----

engine::Task<BattleRestClient::Result<Response::VSSquad>> BattleRestClient::GetBattleVSFightSquad() {
  auto keep = KeepAlive();
  Result<Response::VSSquad> response = co_await HttpGet<Response::VSSquad>(UrlGetBattleVSFightSquad);
  if (response.HttpStatusCode == 200) VS().SetBattleVSFightSquadPosition(ConvertData::Convert(response.Data.squad));
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::VoidResponse>> BattleRestClient::CreateBattleVSFightSquad(
    std::vector<GameData::Data::SquadPosition> squadPositions) {
  auto keep = KeepAlive();
  Request::VSSquad request;
  // Converted from the list without moving it, because the same positions are stored locally once
  // the server accepts them. The by-value parameter keeps them alive across the await.
  request.squad = ConvertData::Convert(squadPositions);
  Result<Response::VoidResponse> response =
      co_await HttpPost<Response::VoidResponse>(UrlCreateBattleVSFightSquad, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) VS().SetBattleVSFightSquadPosition(std::move(squadPositions));
  co_return response;
}

// ---- challenges ----

engine::Task<BattleRestClient::Result<Response::StartBattleByCE>> BattleRestClient::StartNewChallengeBattle(
    int32_t challengeId) {
  Request::StartNewChallengeBattle request;
  request.challenge_id = challengeId;
  // ChallengeMode is passed uncalled: it selects whose proof the reply replaces, so giving another
  // mode here would make ClaimChallengeResult hash a stale proof.
  return StartSquadBattleByCE(UrlStartNewChallengeBattle, engine::json::ToJson(request), ChallengeMode);
}

engine::Task<BattleRestClient::Result<Response::ClaimChallengeResult>> BattleRestClient::ClaimChallengeResult(
    std::string winner, int32_t aliveFighters) {
  auto keep = KeepAlive();
  Request::ClaimVSBattleResult request = SquadResultRequest(VS().Challenge.MagicMeta, std::move(winner), aliveFighters);
  co_return co_await HttpPost<Response::ClaimChallengeResult>(UrlClaimChallengeResult, engine::json::ToJson(request));
}

engine::Task<BattleRestClient::Result<Response::ClaimVSBattleReward>> BattleRestClient::ClaimChallengeReward(
    int32_t challengeHistoryId) {
  Request::ClaimChallengeReward request;
  request.challenge_history_id = challengeHistoryId;
  return ClaimSquadReward(UrlClaimChallengeReward, engine::json::ToJson(request));
}

engine::Task<BattleRestClient::Result<Response::ChallengeBattleInfo>> BattleRestClient::GetChallengeInfo() {
  auto keep = KeepAlive();
  Result<Response::ChallengeBattleInfo> response = co_await HttpGet<Response::ChallengeBattleInfo>(UrlGetChallengeInfo);
  if (response.HttpStatusCode == 200) {
    // Converted before either field is assigned, so a failing conversion cannot leave a new
    // LastChallengeId beside the old histories.
    auto histories = ConvertData::Convert(response.Data.challenge_histories);
    GameData::VS::Challenge& challenge = VS().Challenge;
    challenge.LastChallengeId = response.Data.last_challenge_id;
    challenge.ChallengeHistories = std::move(histories);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::InstantChallengeWin>> BattleRestClient::InstantChallengeWin(
    int32_t challengeId) {
  auto keep = KeepAlive();
  Request::InstantChallengeWin request;
  request.challenge_id = challengeId;
  Result<Response::InstantChallengeWin> response =
      co_await HttpPost<Response::InstantChallengeWin>(UrlInstantChallengeWin, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // The id comes from the argument, which the suspended coroutine keeps, and is set only after
    // the server has accepted the win; a refused one leaves the current challenge as it was.
    VS().Challenge.CurrentChallengeId = challengeId;
    TakeCharge(Palvex::Define::Resource::CombatEnergy, response.Data.combat_energy);
    TakeCharge(Palvex::Define::Resource::MemorySphere, response.Data.memory_sphere);
  }
  co_return response;
}

// ---- boss castles ----

engine::Task<BattleRestClient::Result<Response::BossCastleProgress>> BattleRestClient::GetBossCastleProgress() {
  auto keep = KeepAlive();
  Result<Response::BossCastleProgress> response =
      co_await HttpGet<Response::BossCastleProgress>(UrlGetBossCastleProgress);
  if (response.HttpStatusCode == 200) VS().BossCastle.SetBossCastleProgress(response.Data);
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::StartNewVSBattle>> BattleRestClient::StartNewBossCastleBattle(
    int32_t bossCastleId) {
  auto keep = KeepAlive();
  Request::StartNewBossCastleBattle request;
  request.boss_castle_id = bossCastleId;
  Result<Response::StartNewVSBattle> response =
      co_await HttpPost<Response::StartNewVSBattle>(UrlStartNewBossCastleBattle, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    const Response::StartNewVSBattle& reply = RequireRecord(response.Data);
    // Built ahead of the ticket charge although it is stored after it: once this line has passed,
    // the reply is known to be usable and tickets may be taken.
    ArenaBattleMagicMeta proof(reply.magic_meta);
    // A count of 1 becomes {BossCastleTicket, 0, -1}; zero or less skips the charge altogether.
    if (reply.tickets > 0) TakeCharge(Palvex::Define::Resource::BossCastleTicket, reply.tickets);
    VS().BossCastle.MagicMeta = std::move(proof);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::BossCastleResult>> BattleRestClient::ClaimBossCastleResult(
    std::string winner, int32_t currentBossPercentHP) {
  auto keep = KeepAlive();
  Request::ClaimBossCastleBattleResult request;
  request.boss_hp = currentBossPercentHP;
  // The boss's remaining health takes the place that the alive count has in the other squad modes:
  // a lost fight with 40 left hashes a text ending in ":def:40" and sends boss_hp 40. As in
  // SquadResultRequest, the hash must be made before `winner` is moved.
  request.magic_hash =
      Helper::CreateMD5(VS().BossCastle.MagicMeta.ToStrBefHashClaimResult(winner, currentBossPercentHP));
  request.winner = std::move(winner);
  co_return co_await HttpPost<Response::BossCastleResult>(UrlClaimBossCastleResult, engine::json::ToJson(request));
}

engine::Task<BattleRestClient::Result<Response::ClaimVSBattleReward>> BattleRestClient::ClaimBossCastleReward(
    int32_t bossCastleHistoryId) {
  Request::ClaimBossCastleReward request;
  request.boss_castle_history_id = bossCastleHistoryId;
  return ClaimSquadReward(UrlClaimBossCastleReward, engine::json::ToJson(request));
}

// ---- shared steps of the squad modes ----

engine::Task<BattleRestClient::Result<Response::StartBattleByCE>> BattleRestClient::StartSquadBattleByCE(
    const char* url, std::string body, ModeOf mode) {
  auto keep = KeepAlive();
  // `url` is kept only as a pointer across the suspension, so callers must pass text that outlives
  // the call, as the static Url constants do.
  Result<Response::StartBattleByCE> response = co_await HttpPost<Response::StartBattleByCE>(url, std::move(body));
  if (response.HttpStatusCode == 200) {
    const Response::StartBattleByCE& reply = RequireRecord(response.Data);
    ArenaBattleMagicMeta proof(reply.magic_meta);
    // mode() is called here and not before the request, so the proof lands in the state that is
    // current when the reply arrives.
    mode().MagicMeta = std::move(proof);
    TakeCharge(Palvex::Define::Resource::CombatEnergy, reply.combat_energy);
  }
  co_return response;
}

engine::Task<BattleRestClient::Result<Response::ClaimVSBattleReward>> BattleRestClient::ClaimSquadReward(
    const char* url, std::string body) {
  auto keep = KeepAlive();
  Result<Response::ClaimVSBattleReward> response =
      co_await HttpPost<Response::ClaimVSBattleReward>(url, std::move(body));
  if (response.HttpStatusCode == 200) {
    // The whole argument chain is evaluated before ApplyTo: a missing record or a gear that does
    // not convert raises while the ResourceManager is still untouched.
    GrantedGoods::ClaimedWithChests(RequireRecord(response.Data).claimed_goods).ApplyTo(Data().ResourceMng);
  }
  co_return response;
}

}  // namespace Palvex::RestClient
