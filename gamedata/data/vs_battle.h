// Records of the squad battles: squads, the arena's players, ranks, opponents, logs, reward status,
// statistics and season, the loot-fight opponent, boss-castle progress, the monster squads of the
// squad fights, and the one cache record (the auto-mode preference); and the mode states (Palvex::GameData::VS) of the arena, the loot
// fight, the challenges and the boss castles, each with the proof material of its running battle.
//
// Everything but VSBattleData lives in memory only and is rebuilt from the server after each
// start. Each record converts explicitly from the server record it is made of (a new record, the
// named fields copied; arrays converted element by element in order). Squads are kept ordered by
// the decimal text of each member's position (text order, stable; for the one-digit positions of
// a squad this is ascending position order), as the server's screens show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/time_countdown.h"
#include "gamedata/data/battle_proof.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/messages/battle_arena.h"

namespace Palvex::GameData::Data {

// A member of the player's squad: an unlocked hero in a slot (1-based).
struct SquadPosition {
  int32_t UnlockedHeroId = 0;
  int32_t Position = 0;

  SquadPosition() = default;
  SquadPosition(int32_t unlockedHeroId, int32_t position) : UnlockedHeroId(unlockedHeroId), Position(position) {}
  explicit SquadPosition(const RestClient::Response::SquadPosition& s) : SquadPosition(s.unlocked_hero_id, s.position) {}
  // The entry of a squad request.
  explicit operator RestClient::Request::VSSquad::SquadPosition() const { return {UnlockedHeroId, Position}; }

  bool operator==(const SquadPosition&) const = default;
};

struct ArenaPlayerInfo {
  int32_t PlayerId = 0;
  int32_t Level = 0;
  std::string Name;

  ArenaPlayerInfo() = default;
  ArenaPlayerInfo(int32_t playerId, int32_t level, std::string name)
      : PlayerId(playerId), Level(level), Name(std::move(name)) {}
  explicit ArenaPlayerInfo(const RestClient::Response::ArenaPlayerInfo& p) : ArenaPlayerInfo(p.player_id, p.level, p.name) {}

  bool operator==(const ArenaPlayerInfo&) const = default;
};

struct ArenaRankInfo {
  int32_t Rank = 0;
  int32_t Score = 0;

  ArenaRankInfo() = default;
  ArenaRankInfo(int32_t rank, int32_t score) : Rank(rank), Score(score) {}
  explicit ArenaRankInfo(const RestClient::Response::ArenaRankInfo& r) : ArenaRankInfo(r.rank, r.score) {}

  bool operator==(const ArenaRankInfo&) const = default;
};

// A hero of another player's squad in short form.
struct HeroSquadElement {
  // Hero table id.
  int32_t Id = 0;
  int32_t Star = 0;
  int32_t Level = 0;
  int32_t Position = 0;

  HeroSquadElement() = default;
  HeroSquadElement(int32_t id, int32_t star, int32_t level, int32_t position)
      : Id(id), Star(star), Level(level), Position(position) {}
  explicit HeroSquadElement(const RestClient::Response::HeroSquadElement& h)
      : HeroSquadElement(h.hero_id, h.star, h.level, h.position) {}

  bool operator==(const HeroSquadElement&) const = default;
};

// A hero of an opponent's squad with the gears and skills a fight needs.
struct OpponentSquadFullDetail {
  struct Gear {
    // Gear table id.
    int32_t Id = 0;
    int32_t Level = 0;
    int32_t QualityId = 0;
    // As an owned gear nobody wears, with owned id 0; the gear type and the attribute values are
    // derived from the tables (a gear id without rows raises).
    explicit operator OwnedGear() const { return OwnedGear(0, Id, Level, QualityId, 0); }
    bool operator==(const Gear&) const = default;
  };
  struct Skill {
    // Skill table id.
    int32_t Id = 0;
    int32_t Level = 0;
    // As an unlocked skill with unlocked id 0, its attribute values derived from the tables.
    explicit operator UnlockedSkill() const { return UnlockedSkill(0, Id, Level); }
    bool operator==(const Skill&) const = default;
  };

  HeroSquadElement Hero;
  std::vector<Gear> Gears;
  std::vector<Skill> Skills;

  OpponentSquadFullDetail() = default;
  OpponentSquadFullDetail(HeroSquadElement hero, std::vector<Gear> gears, std::vector<Skill> skills)
      : Hero(hero), Gears(std::move(gears)), Skills(std::move(skills)) {}
  // The wire hero lists level before star.
  explicit OpponentSquadFullDetail(const RestClient::Response::OpponentSquadFullDetail& o);

  bool operator==(const OpponentSquadFullDetail&) const = default;
};

// The opponent of the running arena attack.
struct OpponentFullDetail {
  ArenaPlayerInfo Opponent;
  std::vector<OpponentSquadFullDetail> Squad;
  bool operator==(const OpponentFullDetail&) const = default;
};

// A player the arena offers to attack.
struct ArenaPotentialOpponent {
  ArenaPlayerInfo Opponent;
  ArenaRankInfo RankInfo;
  std::vector<HeroSquadElement> Squad;
  int32_t Power = 0;

  ArenaPotentialOpponent() = default;
  explicit ArenaPotentialOpponent(const RestClient::Response::RefreshOpponent::PlayerNSquad& p);

  bool operator==(const ArenaPotentialOpponent&) const = default;
};

// A row of the arena leaderboard; `UpDown` is the signed rank movement.
struct TopPlayer {
  int32_t Power = 0;
  int32_t UpDown = 0;
  ArenaPlayerInfo Player;
  ArenaRankInfo RankInfo;
  std::vector<HeroSquadElement> Squad;

  TopPlayer() = default;
  explicit TopPlayer(const RestClient::Response::TopPlayer::PlayerNSquad& p);

  bool operator==(const TopPlayer&) const = default;
};

// A row of the arena's attack or defence log. `Result` is the attacker's stars (below 1 the
// attacker lost); `Point` the signed score change. The squads are not part of the server's row
// and stay missing.
struct ArenaHistory {
  int32_t ArenaHistoryId = 0;
  ArenaPlayerInfo Attacker;
  ArenaPlayerInfo Defender;
  std::optional<std::vector<HeroSquadElement>> AttackerSquad;
  std::optional<std::vector<HeroSquadElement>> DefenderSquad;
  std::string CombatTime;
  int32_t Result = 0;
  int32_t Point = 0;

  ArenaHistory() = default;
  explicit ArenaHistory(const RestClient::Response::ListArenaHistories::History& h);

  bool operator==(const ArenaHistory&) const = default;
};

// The last rank snapshot and whether its reward was claimed.
struct RewardClaimStatus {
  ArenaRankInfo RankInfo;
  std::string SnapshotTime;
  std::string ValidUntil;
  bool IsClaimed = false;

  RewardClaimStatus() = default;
  explicit RewardClaimStatus(const RestClient::Response::GetRewardClaimStatus& s)
      : RankInfo(s.rank_info), SnapshotTime(s.snapshot_time), ValidUntil(s.valid_until), IsClaimed(s.is_claimed) {}

  bool operator==(const RewardClaimStatus&) const = default;
};

// The player's arena attacks.
struct ArenaStats {
  int32_t AttackCount = 0;
  int32_t WinCount = 0;
  int32_t LoseCount = 0;
  int32_t WinsInRow = 0;
  bool IsLastArenaCombatWin = false;

  ArenaStats() = default;
  ArenaStats(int32_t attackCount, int32_t winCount, int32_t loseCount, int32_t winsInRow, bool isLastArenaCombatWin)
      : AttackCount(attackCount),
        WinCount(winCount),
        LoseCount(loseCount),
        WinsInRow(winsInRow),
        IsLastArenaCombatWin(isLastArenaCombatWin) {}
  // The four counts; the last attack was won when the server counts a run of wins.
  explicit ArenaStats(const RestClient::Response::ArenaStats& s)
      : ArenaStats(s.attack_count, s.win_count, s.lose_count, s.wins_in_row, s.wins_in_row > 0) {}

  // One attack the server accepted, with the stars it returned: a win (star 1 or more) counts a
  // win and, after a win, one more in the run; a loss counts a loss and leaves the run as it is
  // (the next reply of the statistics replaces the run anyway).
  void IncreaseAttack(int32_t star);

  bool operator==(const ArenaStats&) const = default;
};

// The arena season: "open" or "closed", and the time until that changes.
struct ArenaProgress {
  std::string Status;
  Palvex::GameData::Data::TimeCountdown TimeUntilNextChange;

  ArenaProgress() = default;
  // The countdown is stamped now.
  explicit ArenaProgress(const RestClient::Response::ArenaProgress& p)
      : Status(p.status), TimeUntilNextChange(p.seconds_until_next_change) {}
};

// The loot fight's opponent; `Power` is the sum of its heroes' powers.
struct LootFightOpponent {
  std::vector<OpponentSquadFullDetail> Squad;
  int32_t Power = 0;
  Palvex::GameData::Data::TimeCountdown TimeUntilRefresh;
};

// The boss castle being fought and the boss's health left, in percent.
struct BossCastleProgress {
  int32_t CurrentBossCastleId = 0;
  int32_t CurrentPercentHP = 0;
  int32_t LastBossCastleId = 0;
  bool operator==(const BossCastleProgress&) const = default;
};

// The root record of "Cache/VSBattle.json.bytes".
struct VSBattleData {
  bool IsAuto = false;

  VSBattleData() = default;
  explicit VSBattleData(bool isAuto) : IsAuto(isAuto) {}

  bool operator==(const VSBattleData&) const = default;
  PALVEX_JSON_FIELDS(VSBattleData, IsAuto)
};

// A monster of a squad fight's opponent side that enters with part of its HP (a boss carrying
// its health over between fights); `CurrentPercentHP` is a whole percent of its full HP.
struct MonsterWithHPSquadElement {
  // Monster table id.
  int32_t Id = 0;
  int32_t Level = 0;
  int32_t Position = 0;
  int32_t CurrentPercentHP = 100;
  bool operator==(const MonsterWithHPSquadElement&) const = default;
};

// A group of monsters that one map source releases one by one: `Position` is the source's number
// counted from 1, `ReleaseTimeGap` the milliseconds of game time between two releases.
struct MonsterInMapSourceSquadElement {
  // Monster table id.
  int32_t Id = 0;
  int32_t Level = 0;
  int32_t Position = 0;
  int32_t Count = 0;
  int32_t ReleaseTimeGap = 0;
  bool operator==(const MonsterInMapSourceSquadElement&) const = default;
};

// Orders a squad by the decimal text of each member's position, stably.
void SortSquadByPosition(std::vector<SquadPosition>& squad);
void SortSquadByPosition(std::vector<HeroSquadElement>& squad);
void SortSquadByPosition(std::vector<OpponentSquadFullDetail>& squad);
void SortSquadByPosition(std::vector<RestClient::Response::OpponentSquadFullDetail>& squad);

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::VS {

// What every mode state holds: the proof material of the mode's running battle, replaced whole
// when a battle of the mode starts.
class BaseVSBattleData {
 public:
  virtual ~BaseVSBattleData() = default;
  Data::ArenaBattleMagicMeta MagicMeta;
};

// The arena: the player's defence squad, the reward status, the opponents on offer, the wait
// before a free attack, the opponent of the running attack, the logs (newest first), the
// statistics and the season.
class ArenaLeaderboard : public BaseVSBattleData {
 public:
  // Orders the squad by position and stores it.
  void SetSquadPosition(std::vector<Data::SquadPosition> squadPositions);
  // Orders each opponent's squad by position, then stores the list.
  void SetArenaPotentialOpponents(std::vector<Data::ArenaPotentialOpponent> arenaPotentialOpponents);
  // Orders the squad by each hero's position and stores it with the player.
  void SetOpponent(Data::ArenaPlayerInfo arenaPlayerInfo, std::vector<Data::OpponentSquadFullDetail> squad);
  void SetRewardClaimStatus(Data::RewardClaimStatus rewardClaimStatus) { RewardClaimStatus = std::move(rewardClaimStatus); }
  void SetArenaStats(Data::ArenaStats arenaStats) { ArenaStats = arenaStats; }
  void SetArenaProgress(Data::ArenaProgress arenaProgress) { ArenaProgress = std::move(arenaProgress); }

  std::vector<Data::SquadPosition> SquadPositions;
  Data::RewardClaimStatus RewardClaimStatus;
  std::vector<Data::ArenaPotentialOpponent> PotentialOpponents;
  // Until the next attack without paying.
  Palvex::GameData::Data::TimeCountdown BattleWaitTime;
  Data::OpponentFullDetail OpponentFullDetail;
  std::vector<Data::ArenaHistory> DefenseLogs;
  std::vector<Data::ArenaHistory> AttackLogs;
  Data::ArenaStats ArenaStats;
  Data::ArenaProgress ArenaProgress;
};

// The loot fight: the opponent on offer.
class LootFight : public BaseVSBattleData {
 public:
  // The opponent of the server's reply: the reply's squad is ordered by each hero's position in
  // place, converted, and given the refresh countdown (stamped now) and the sum of its heroes'
  // powers (HeroManager::CalculatePowerOfHero with each hero's gears and skills). The power is
  // computed before the held opponent is replaced, so a squad whose heroes, gears or skills the
  // tables do not know raises and leaves the held opponent as it was.
  void SetOpponent(RestClient::Response::LootFightOpponent& lootFightOpponent);

  Data::LootFightOpponent Opponent;
};

// The challenges: the one being fought, the latest open to the player, whether the current one
// is that latest one, and the best result of each challenge played (missing until first loaded).
class Challenge : public BaseVSBattleData {
 public:
  struct PlayedChallenge {
    int32_t ChallengeId = 0;
    // Best stars; 0 = never won.
    int32_t BestResult = 0;

    PlayedChallenge() = default;
    PlayedChallenge(int32_t challengeId, int32_t bestResult) : ChallengeId(challengeId), BestResult(bestResult) {}
    explicit PlayedChallenge(const RestClient::Response::ChallengeBattleInfo::PlayedChallenge& p)
        : PlayedChallenge(p.challenge_id, p.best_result) {}

    bool operator==(const PlayedChallenge&) const = default;
  };

  int32_t CurrentChallengeId = 0;
  int32_t LastChallengeId = 0;
  bool FightLastChallenge = false;
  std::optional<std::vector<PlayedChallenge>> ChallengeHistories;
};

// The boss castles: the progress the server reports.
class BossCastle : public BaseVSBattleData {
 public:
  // The current castle (the last one reached when none is being fought), the boss's health left
  // (100 when the server reports 0) and the last castle reached.
  void SetBossCastleProgress(const RestClient::Response::BossCastleProgress& bossCastleProgress);

  Data::BossCastleProgress Progress;
};

}  // namespace Palvex::GameData::VS
