// Squad-battle state: the conversions from the server's records (and the squad-battle members of
// ConvertData), squads ordered by the decimal text of the position, the arena statistics, the
// boss-castle progress, the tables and the loot-fight opponent with its power.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/convert/convert_squad.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/system_config_tables.h"
#include "gamedata/tables/vs_battle_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
namespace Response = Palvex::RestClient::Response;
namespace Request = Palvex::RestClient::Request;
namespace ConvertData = Palvex::Extension::ConvertData;
using gamedata_test::ProvideTable;

// Reduces a squad to its position numbers in stored order, so a test can compare the ordering
// alone without naming the heroes.
std::vector<int32_t> Positions(const std::vector<SquadPosition>& squad) {
  std::vector<int32_t> out;
  for (const auto& s : squad) out.push_back(s.Position);
  return out;
}

// Almost every field in these records gets a value of its own, so two fields swapped by a
// conversion show up as a failed comparison.
TEST(VSBattleRecords, ServerRecordsConvertFieldByField) {
  engine::test::Harness harness;  // the clocks stand still
  EXPECT_EQ(SquadPosition(Response::SquadPosition{501, 3}), SquadPosition(501, 3));
  // The opposite direction: the stored record is turned into the one sent with a request, and hero
  // id and position must not change places.
  const auto request = static_cast<Request::VSSquad::SquadPosition>(SquadPosition(502, 1));
  EXPECT_EQ(request.unlocked_hero_id, 502);
  EXPECT_EQ(request.position, 1);
  EXPECT_EQ(HeroSquadElement(Response::HeroSquadElement{7, 4, 30, 2}), HeroSquadElement(7, 4, 30, 2));

  // The full-detail hero lists level before star.
  Response::OpponentSquadFullDetail full{{7, 30, 4, 2}, {{11, 5, 3}, {2, 1, 1}}, {{3, 6}}};
  const OpponentSquadFullDetail detail(full);
  // The reply {7, 30, 4, 2} is hero 7, level 30, star 4, position 2, while the stored element
  // takes star before level. Copying by place would give a hero of star 30 and level 4.
  EXPECT_EQ(detail.Hero, HeroSquadElement(7, 4, 30, 2));
  EXPECT_EQ(detail.Gears, (std::vector<OpponentSquadFullDetail::Gear>{{11, 5, 3}, {2, 1, 1}}));
  EXPECT_EQ(detail.Skills, (std::vector<OpponentSquadFullDetail::Skill>{{3, 6}}));

  Response::ListArenaHistories::History row{90, {1, 12, "Ann"}, {2, 14, "Bo"}, "2026-01-02 10:00:00", 0, -15};
  const ArenaHistory history(row);
  EXPECT_EQ(history.ArenaHistoryId, 90);
  EXPECT_EQ(history.Attacker, ArenaPlayerInfo(1, 12, "Ann"));
  EXPECT_EQ(history.Defender, ArenaPlayerInfo(2, 14, "Bo"));
  EXPECT_EQ(history.CombatTime, "2026-01-02 10:00:00");
  EXPECT_EQ(history.Result, 0);
  EXPECT_EQ(history.Point, -15);
  // The history row carries no squads, so both stay unset rather than becoming empty lists; a
  // reader has to check for a value first.
  EXPECT_FALSE(history.AttackerSquad.has_value());
  EXPECT_FALSE(history.DefenderSquad.has_value());

  const ArenaPotentialOpponent opponent(
      Response::RefreshOpponent::PlayerNSquad{1200, {3, 20, "Cy"}, {15, 880}, {{5, 2, 9, 2}, {6, 1, 8, 1}}});
  EXPECT_EQ(opponent.Opponent, ArenaPlayerInfo(3, 20, "Cy"));
  EXPECT_EQ(opponent.RankInfo, ArenaRankInfo(15, 880));
  EXPECT_EQ(opponent.Power, 1200);
  EXPECT_EQ(opponent.Squad, (std::vector<HeroSquadElement>{{5, 2, 9, 2}, {6, 1, 8, 1}}));

  const TopPlayer top(Response::TopPlayer::PlayerNSquad{900, {4, 30, "Di"}, {1, 2000}, {{5, 2, 9, 1}}, -3});
  // The change of rank can be negative, so the sign has to survive the conversion.
  EXPECT_EQ(top.UpDown, -3);
  EXPECT_EQ(top.Power, 900);
  EXPECT_EQ(top.Player.Name, "Di");
  EXPECT_EQ(top.RankInfo.Score, 2000);
  EXPECT_EQ(top.Squad.size(), 1u);

  const RewardClaimStatus status(Response::GetRewardClaimStatus{{8, 700}, "snap", "until", true});
  EXPECT_EQ(status, (RewardClaimStatus(Response::GetRewardClaimStatus{{8, 700}, "snap", "until", true})));
  EXPECT_EQ(status.RankInfo, ArenaRankInfo(8, 700));
  EXPECT_TRUE(status.IsClaimed);

  // The reply has four numbers and no flag for the last fight. The flag is derived from the run of
  // wins: a run of 0 gives false, a run of 2 gives true.
  EXPECT_EQ(ArenaStats(Response::ArenaStats{10, 6, 4, 0}), ArenaStats(10, 6, 4, 0, false));
  EXPECT_EQ(ArenaStats(Response::ArenaStats{10, 6, 4, 2}), ArenaStats(10, 6, 4, 2, true));

  const ArenaProgress progress(Response::ArenaProgress{"open", 3600});
  EXPECT_EQ(progress.Status, "open");
  // The remaining seconds are counted against a clock, so the exact 3600 holds only because no
  // time passes between building the record and reading it.
  EXPECT_EQ(progress.TimeUntilNextChange.SecondsUntilZero(), 3600);

  EXPECT_EQ(VS::Challenge::PlayedChallenge(Response::ChallengeBattleInfo::PlayedChallenge{4, 2}),
            VS::Challenge::PlayedChallenge(4, 2));
}

// Conversion alone does not sort: positions 3, 1, 2 come out as 3, 1, 2. Ordering belongs to the
// setters that store a squad, tested further down.
TEST(VSBattleRecords, ConvertDataArraysKeepTheOrderAndLeaveTheSource) {
  const std::vector<Response::SquadPosition> squad = {{503, 3}, {501, 1}, {502, 2}};
  EXPECT_EQ(ConvertData::Convert(squad), (std::vector<SquadPosition>{{503, 3}, {501, 1}, {502, 2}}));
  EXPECT_EQ(squad[0].position, 3);
  const auto requests = ConvertData::Convert(std::vector<SquadPosition>{{7, 2}, {8, 1}});
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].unlocked_hero_id, 8);
  EXPECT_EQ(ConvertData::Convert(std::vector<Response::ChallengeBattleInfo::PlayedChallenge>{{3, 0}, {1, 3}}),
            (std::vector<VS::Challenge::PlayedChallenge>{{3, 0}, {1, 3}}));
  const auto opponents = ConvertData::Convert(std::vector<Response::OpponentSquadFullDetail>{{{9, 1, 2, 2}, {}, {}}});
  ASSERT_EQ(opponents.size(), 1u);
  // Level 1 and star 2 change places here too, so the array form goes through the same field
  // mapping as the single record.
  EXPECT_EQ(opponents[0].Hero, HeroSquadElement(9, 2, 1, 2));
  EXPECT_TRUE(ConvertData::Convert(std::vector<Response::SquadPosition>{}).empty());
}

TEST(VSBattleRecords, AnArenaAttackCountsTheResultAndTheRunOfWins) {
  struct Step {
    int32_t star;
    ArenaStats after;  // {attacks, wins, losses, run, last won}
  };
  // The steps build on each other, because one ArenaStats object runs through all of them. A star
  // of 0 or -1 counts as a loss, 1 and 3 as a win. The run grows only when the previous attack was
  // also won: the win with star 3 follows a loss and leaves it at 0, the next win makes it 1.
  const Step steps[] = {
      {0, {11, 6, 5, 0, false}},   // a loss
      {3, {12, 7, 5, 0, true}},    // the first win after a loss starts no run
      {1, {13, 8, 5, 1, true}},    // a win after a win
      {-1, {14, 8, 6, 1, false}},  // a loss leaves the run as it is
  };
  ArenaStats stats(10, 6, 4, 0, false);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.star);
    stats.IncreaseAttack(s.star);
    EXPECT_EQ(stats, s.after);
  }
}

TEST(VSBattleRecords, TheBossCastleShownIsTheCurrentOneOrTheLastReached) {
  struct Case {
    Response::BossCastleProgress reply;  // {current, last, hp}
    BossCastleProgress progress;         // {current, hp, last}
  };
  // When the current castle is 0 or -1, the last reached one is shown with 100 hp, whatever hp the
  // reply gives: {0, 5, 0} becomes castle 5 at 100, not at 0. A positive current castle keeps its
  // own hp, as 6 does with 40.
  const Case cases[] = {
      {{0, 5, 0}, {5, 100, 5}},
      {{6, 5, 40}, {6, 40, 5}},
      {{-1, 7, 100}, {7, 100, 7}},
  };
  for (const auto& c : cases) {
    VS::BossCastle castle;
    castle.SetBossCastleProgress(c.reply);
    EXPECT_EQ(castle.Progress, c.progress);
  }
}

TEST(VSBattleRecords, SquadsAreOrderedByTheDecimalTextOfThePosition) {
  struct Case {
    std::vector<int32_t> positions;
    std::vector<int32_t> ordered;
  };
  // The numbers 2, 10, 1 tell the two orders apart: comparing numbers would give 1, 2, 10,
  // comparing text gives 1, 10, 2. With positions of one digit both orders agree. An empty squad
  // stays empty.
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 3}},
      // Text order, as the server relies on: "10" before "2".
      {{2, 10, 1}, {1, 10, 2}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<SquadPosition> squad;
    for (int32_t p : c.positions) squad.push_back({100 + p, p});
    VS::ArenaLeaderboard arena;
    arena.SetSquadPosition(squad);
    EXPECT_EQ(Positions(arena.SquadPositions), c.ordered);
  }

  // Equal positions keep their order.
  VS::ArenaLeaderboard arena;
  // Hero 2 moves to the front, and heroes 1 and 3, both at position 2, stay in the order they
  // came. This needs a stable sort; an unstable one could swap them.
  arena.SetSquadPosition({{1, 2}, {2, 1}, {3, 2}});
  EXPECT_EQ(arena.SquadPositions, (std::vector<SquadPosition>{{2, 1}, {1, 2}, {3, 2}}));

  ArenaPotentialOpponent opponent;
  opponent.Squad = {{5, 1, 1, 3}, {6, 1, 1, 1}};
  // The same opponent is passed twice so that the loop below proves each entry is sorted, not just
  // the first.
  arena.SetArenaPotentialOpponents({opponent, opponent});
  for (const auto& o : arena.PotentialOpponents) {
    EXPECT_EQ(o.Squad, (std::vector<HeroSquadElement>{{6, 1, 1, 1}, {5, 1, 1, 3}}));
  }

  // The full-detail squad is ordered by the position inside its Hero, so hero 6 at position 1
  // comes before hero 5 at position 2.
  arena.SetOpponent(ArenaPlayerInfo(9, 40, "Eve"), {{{5, 1, 1, 2}, {}, {}}, {{6, 1, 1, 1}, {}, {}}});
  EXPECT_EQ(arena.OpponentFullDetail.Opponent.PlayerId, 9);
  EXPECT_EQ(arena.OpponentFullDetail.Squad[0].Hero.Id, 6);
}

class VSBattleStateTest : public gamedata_test::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Silver and Overlap share ranks 40 to 50 on purpose, so a lookup there shows which row wins.
    ProvideTable<DF_ArenaRankTier>(
        R"([{"Id":1,"Name":"Gold","From":1,"To":10},{"Id":2,"Name":"Silver","From":11,"To":50},)"
        R"({"Id":3,"Name":"Overlap","From":40,"To":60}])");
    ProvideTable<DF_ArenaRankReward>(
        R"([{"ArenaRankTierId":1,"Goods":{"Resources":[{"ResourceId":1,"ResourceSubtypeId":0,"Amount":300}],)"
        R"("Gears":[{"GearId":2,"Level":5,"GearQualityId":3}]}}])");
    // The ids run 3 then 1, so file order and id order differ, and a table sorted by id would fail
    // the tests on the first and last row.
    ProvideTable<DF_Challenge>(R"([{"Id":3,"Name":"C3"},{"Id":1,"Name":"C1"}])");
    ProvideTable<DF_BossCastle>(R"([{"Id":2,"Name":"B2","Tickets":1},{"Id":1,"Name":"B1","Tickets":2}])");
    LoadTables();
    harness_.Await(VS().LoadDatabaseData());
  }
  static VSBattleManager& VS() { return Root().VSBattleManager; }
};

TEST_F(VSBattleStateTest, TablesAnswerInFileOrderWithTheirFallbacks) {
  // The first row whose range holds the rank wins, both ends included: 45 fits tiers 2 and 3 and
  // gives 2, while 55 fits only 3. Ranks outside all ranges, 0 and 61, give a default tier with Id
  // 0 instead of throwing.
  struct Case {
    int32_t rank, tier;
  } cases[] = {{1, 1}, {10, 1}, {11, 2}, {45, 2}, {55, 3}, {0, 0}, {61, 0}};
  for (const auto& c : cases) EXPECT_EQ(VS().GetDF_ArenaRankTierByRank(c.rank).Id, c.tier) << c.rank;
  EXPECT_TRUE(VS().GetDF_ArenaRankTierByRank(99).Name.empty());

  EXPECT_EQ(VS().GetDF_Challenges().size(), 2u);
  EXPECT_EQ(VS().GetDF_Challenges()[0].Id, 3);
  EXPECT_EQ(VS().GetLastDF_Challenge().Id, 1);
  EXPECT_EQ(VS().GetDF_BossCastles()[0].Tickets, 1);
  EXPECT_EQ(VS().GetDF_ArenaRankTiers().size(), 3u);
  // Lookups by id throw when there is no row, unlike the lookup by rank. Tier 2 exists in the tier
  // table but has no reward row, so asking for its reward throws as well.
  EXPECT_THROW(VS().GetDF_Challenge(2), engine::KeyNotFoundException);
  EXPECT_THROW(VS().GetDF_ChallengeMonster(3), engine::KeyNotFoundException);
  EXPECT_THROW(VS().GetDF_BossCastleMonster(1), engine::KeyNotFoundException);
  EXPECT_THROW(VS().GetDF_ArenaRankReward(2), engine::KeyNotFoundException);

  // The tier's goods, the gear with the type of its row (gear 2 is armour).
  const auto goods = static_cast<Reward>(VS().GetDF_ArenaRankReward(1).Goods);
  EXPECT_EQ(goods.Resources, (std::vector<Resource>{{1, 0, 300}}));
  EXPECT_EQ(goods.Gears, (std::vector<Gear>{{2, 5, 3, 2}}));

  LocalDataManager::ResetInstanceForTesting();
  harness_.Await(VS().LoadDatabaseData());
  ProvideTable<DF_Challenge>("[]");
  harness_.Await(VS().LoadDatabaseData());
  // With an empty table the last challenge is a default record with Id 0, so callers must test the
  // Id rather than expect an exception.
  EXPECT_EQ(VS().GetLastDF_Challenge().Id, 0);
}

TEST_F(VSBattleStateTest, TheSquadOfTheOtherModesIsStoredOrdered) {
  EXPECT_TRUE(VS().BattleVSFightSquadPositions.empty());
  EXPECT_EQ(VS().ModeFight, Palvex::Define::ModeFight::None);
  // Convert keeps the reply's order 3, 1; the setter is what stores it as 1, 3.
  VS().SetBattleVSFightSquadPosition(ConvertData::Convert(std::vector<Response::SquadPosition>{{503, 3}, {501, 1}}));
  EXPECT_EQ(Positions(VS().BattleVSFightSquadPositions), (std::vector<int32_t>{1, 3}));
}

TEST_F(VSBattleStateTest, OpponentGearsAndSkillsBecomeRecordsWithTheirTableValues) {
  const auto gears = ConvertData::ConvertToOwnedGears({{1, 5, 1}, {2, 2, 2}});
  ASSERT_EQ(gears.size(), 2u);
  // An opponent's gear is not a record of the player's, so its owned id and the id of the hero
  // wearing it are 0. They cannot be used to look anything up.
  EXPECT_EQ(gears[0]->OwnedGearId, 0);
  EXPECT_EQ(gears[0]->WornUnlockedHeroId, 0);
  EXPECT_EQ(gears[1]->GearTypeId, 2);
  // Sword at level 5, quality 1: ATK flat 10 + 2 x 5.
  EXPECT_EQ(gears[0]->GearAttributeValues[0].Value, 20);
  const auto skills = ConvertData::ConvertToUnlockedSkills({{3, 2}});
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_EQ(skills[0]->UnlockedSkillId(), 0);
  EXPECT_EQ(skills[0]->SkillAttributeValues()[0].Value, 14);  // 10 + 2 x 2
  // Gear 99 has no table row to take its type and values from, so the whole conversion throws
  // instead of leaving the gear out.
  EXPECT_THROW(ConvertData::ConvertToOwnedGears({{99, 1, 1}}), engine::KeyNotFoundException);
}

// Power "HP + 1000 Skill_Level" over the final attributes (gear changes, no passive skills):
//   hero 1 L10 S2 with a plate L3 (HP + 30 x 3) and skill 1 L4: 305 + 90 + 4000 = 4395
//   hero 3 L1 S1, nothing:                                      1000
//   hero 2 L4 S1 with skills 10 L2 and passive 12 L1:           200 + 3000 = 3200
// sum 8595.
TEST_F(VSBattleStateTest, TheLootFightOpponentIsStoredOrderedWithItsPowerComputedBeforeItReplacesTheHeldOne) {
  // The formula is read from a table, so it is provided and loaded before the opponent is set.
  // Skill_Level is the sum over a hero's skills: levels 2 and 1 give hero 2 its 3000, the passive
  // skill's level included.
  ProvideTable<DF_SystemConfig>(R"([{"Name":"HeroPowerFormula","Value":"HP+1000*Skill_Level"}])");
  LoadTables();
  Response::LootFightOpponent reply;
  reply.seconds_until_next_refresh = 600;
  reply.opponent_squad = {{{1, 10, 2, 2}, {{2, 3, 1}}, {{1, 4}}}, {{3, 1, 1, 1}, {}, {}},
                          {{2, 4, 1, 3}, {}, {{10, 2}, {12, 1}}}};
  VS().LootFight.SetOpponent(reply);
  const LootFightOpponent& opponent = VS().LootFight.Opponent;
  EXPECT_EQ(opponent.Power, 8595);
  EXPECT_EQ(opponent.TimeUntilRefresh.SecondsUntilZero(), 600);
  ASSERT_EQ(opponent.Squad.size(), 3u);
  // The reply lists positions 2, 1, 3, so the stored order is hero 3, hero 1, hero 2.
  EXPECT_EQ(opponent.Squad[0].Hero, HeroSquadElement(3, 1, 1, 1));
  EXPECT_EQ(opponent.Squad[1].Hero, HeroSquadElement(1, 2, 10, 2));
  // The gears move together with their hero when the squad is ordered.
  EXPECT_EQ(opponent.Squad[1].Gears, (std::vector<OpponentSquadFullDetail::Gear>{{2, 3, 1}}));
  // The reply's own squad is ordered too.
  EXPECT_EQ(reply.opponent_squad[0].hero.hero_id, 3);
  // SetOpponent sorts the caller's reply in place, so an index into the reply taken before the
  // call may point to another hero afterwards.
  EXPECT_EQ(reply.opponent_squad[2].hero.hero_id, 2);

  // A hero the tables do not know fails the power, and the held opponent stays.
  Response::LootFightOpponent unknown;
  // The 60 seconds differ from the held 600, so a reply applied only in part would show in the
  // last check.
  unknown.seconds_until_next_refresh = 60;
  unknown.opponent_squad = {{{99, 1, 1, 1}, {}, {}}};
  // The power is worked out before anything is stored, so the exception leaves power, squad and
  // refresh time all as they were. Storing first would leave a new squad beside an old power.
  EXPECT_THROW(VS().LootFight.SetOpponent(unknown), engine::KeyNotFoundException);
  EXPECT_EQ(VS().LootFight.Opponent.Power, 8595);
  EXPECT_EQ(VS().LootFight.Opponent.Squad.size(), 3u);
  EXPECT_EQ(VS().LootFight.Opponent.TimeUntilRefresh.SecondsUntilZero(), 600);
}

}  // namespace
