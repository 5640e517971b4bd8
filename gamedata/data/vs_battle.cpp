/*
 * Turns server records of squad battles into the game's own records and stores them in the arena
 * and boss-castle states. The converting constructors only copy and convert; a squad they build
 * keeps the order it arrived in. Ordering happens in the ArenaLeaderboard setters, which sort
 * their own by-value argument through SortSquadByPosition and move it into the state as the last
 * step. Code that fills those public fields directly skips the sort and has to call
 * SortSquadByPosition itself.
 */
#include "gamedata/data/vs_battle.h"

#include <string>
#include <utility>

#include "gamedata/core/convert_each.h"
#include "gamedata/core/sort_keys.h"

namespace Palvex::GameData::Data {

namespace {

// The accessor is a parameter because the position sits at a different path in each squad type, so
// all the overloads below share this one ordering.
template <class T, class PositionOf>
void SortByPositionText(std::vector<T>& squad, PositionOf positionOf) {
  // The key is text, so positions 2, 10, 1 come out as 1, 10, 2; members with equal positions keep
  // their incoming order.
  StableSortByTextKey(squad, [&](const T& member) { return std::to_string(positionOf(member)); });
}

}  // namespace

// Star is passed before level, as the HeroSquadElement constructor expects; both are int32_t, so a
// swap would compile unnoticed.
OpponentSquadFullDetail::OpponentSquadFullDetail(const RestClient::Response::OpponentSquadFullDetail& o)
    : Hero(o.hero.hero_id, o.hero.star, o.hero.level, o.hero.position) {
  Gears.reserve(o.gears.size());
  // Gear is filled by position in its declaration order (Id, Level, QualityId), so reordering its
  // fields means changing this line too.
  for (const auto& g : o.gears) Gears.push_back(Gear{g.gear_id, g.level, g.gear_quality_id});
  Skills.reserve(o.skills.size());
  for (const auto& s : o.skills) Skills.push_back(Skill{s.skill_id, s.level});
}

ArenaPotentialOpponent::ArenaPotentialOpponent(const RestClient::Response::RefreshOpponent::PlayerNSquad& p)
    : Opponent(p.opponent), RankInfo(p.rank_info), Squad(ConvertEach<HeroSquadElement>(p.squad)), Power(p.power) {}

TopPlayer::TopPlayer(const RestClient::Response::TopPlayer::PlayerNSquad& p)
    : Power(p.power), UpDown(p.updown), Player(p.player), RankInfo(p.rank_info), Squad(ConvertEach<HeroSquadElement>(p.squad)) {}

ArenaHistory::ArenaHistory(const RestClient::Response::ListArenaHistories::History& h)
    : ArenaHistoryId(h.arena_history_id),
      Attacker(h.attacker),
      Defender(h.defender),
      CombatTime(h.combat_time),
      Result(h.result),
      Point(h.point) {}

void ArenaStats::IncreaseAttack(int32_t star) {
  if (star >= 1) {
    ++WinCount;
    // This test must come before the flag is set below, or it would always hold. With WinsInRow at
    // 3, a win after a win gives 4, while a win after a loss leaves 3.
    if (IsLastArenaCombatWin) ++WinsInRow;
    IsLastArenaCombatWin = true;
  } else {
    ++LoseCount;
    IsLastArenaCombatWin = false;
  }
  ++AttackCount;
}

void SortSquadByPosition(std::vector<SquadPosition>& squad) {
  SortByPositionText(squad, [](const SquadPosition& s) { return s.Position; });
}
void SortSquadByPosition(std::vector<HeroSquadElement>& squad) {
  SortByPositionText(squad, [](const HeroSquadElement& h) { return h.Position; });
}
void SortSquadByPosition(std::vector<OpponentSquadFullDetail>& squad) {
  SortByPositionText(squad, [](const OpponentSquadFullDetail& o) { return o.Hero.Position; });
}
void SortSquadByPosition(std::vector<RestClient::Response::OpponentSquadFullDetail>& squad) {
  SortByPositionText(squad, [](const RestClient::Response::OpponentSquadFullDetail& o) { return o.hero.position; });
}

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::VS {

void ArenaLeaderboard::SetSquadPosition(std::vector<Data::SquadPosition> squadPositions) {
  Data::SortSquadByPosition(squadPositions);
  SquadPositions = std::move(squadPositions);
}

void ArenaLeaderboard::SetArenaPotentialOpponents(std::vector<Data::ArenaPotentialOpponent> arenaPotentialOpponents) {
  // Only the heroes inside each squad are reordered; the opponents stay in the order they were
  // given.
  for (auto& opponent : arenaPotentialOpponents) Data::SortSquadByPosition(opponent.Squad);
  PotentialOpponents = std::move(arenaPotentialOpponents);
}

void ArenaLeaderboard::SetOpponent(Data::ArenaPlayerInfo arenaPlayerInfo,
                                   std::vector<Data::OpponentSquadFullDetail> squad) {
  Data::SortSquadByPosition(squad);
  OpponentFullDetail = Data::OpponentFullDetail{std::move(arenaPlayerInfo), std::move(squad)};
}

void BossCastle::SetBossCastleProgress(const RestClient::Response::BossCastleProgress& bossCastleProgress) {
  // An id of 0 or less means no castle is being fought: with current 0, last 7 and health 0, the
  // progress becomes castle 7 at 100 percent.
  Progress.CurrentBossCastleId = bossCastleProgress.current_boss_castle_id > 0 ? bossCastleProgress.current_boss_castle_id
                                                                              : bossCastleProgress.last_boss_castle_id;
  Progress.CurrentPercentHP = bossCastleProgress.current_boss_hp == 0 ? 100 : bossCastleProgress.current_boss_hp;
  Progress.LastBossCastleId = bossCastleProgress.last_boss_castle_id;
}

}  // namespace Palvex::GameData::VS
