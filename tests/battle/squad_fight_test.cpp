// The headless squad fight over the authored tables and content: the same seed and presses replay
// the same fight; its line-ups and presses as the tool reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "gamedata/gamedata_fixture.h"
#include "gamedata/local_data_manager.h"
#include "support/source_dir.h"
#include "tools/battle/squad_fight.h"

namespace battle_test {
namespace {

using battle_tool::SquadMember;
using Palvex::GameData::LocalDataManager;

// Loads the tables and registers the content before each test, so a test only describes its
// line-ups and picks a clock: Fight runs on the fixture's harness, FreshFight on one of its own.
class SquadFightTest : public gamedata_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    LocalDataManager::ResetInstanceForTesting();
    // The tables have to be served before the load below asks for them, and that load is awaited
    // on the harness, so the base SetUp comes first.
    battle_tool::ServePlainFightTables(test_support::SourceDir() + "/data/tables");
    harness_.Await(battle_tool::LoadFightTables());
    content::RegisterFoundationContent();
    content::RegisterBattleContent();
    content::RegisterBattleVSContent();
    content::InstantiateFoundationServices();
  }
  void TearDown() override {
    LocalDataManager::ResetInstanceForTesting();
    GameDataTest::TearDown();
  }

  // Each step of the fight runs one harness frame. The clock has already moved while the tables
  // loaded, so timings here need not match those of FreshFight to the last bit.
  battle_tool::SquadFightResult Fight(const battle_tool::SquadFightSetup& setup) {
    return battle_tool::RunSquadFight(
        setup, [&] { harness_.Frame(); }, harness_.frameSeconds());
  }
  // A fight in an engine just started, as the tool fights it: the clocks at 0 (game time is a
  // float, so a fight started later rounds its timings otherwise).
  battle_tool::SquadFightResult FreshFight(const battle_tool::SquadFightSetup& setup) {
    engine::test::Harness fresh;
    // The services are instantiated again for the new engine, while the tables loaded in SetUp are
    // used as they are.
    content::InstantiateFoundationServices();
    return battle_tool::RunSquadFight(
        setup, [&] { fresh.Frame(); }, fresh.frameSeconds());
  }

  // Six heroes a side, all level 20 with 3 stars, so two calls differ only in their seed. A press
  // is time:slot: "4:4,9:3" presses slot 4 at 4 s and slot 3 at 9 s.
  static battle_tool::SquadFightSetup SixAgainstSix(int32_t seed) {
    battle_tool::SquadFightSetup setup;
    setup.team1 = battle_tool::ParseLineUp("h1:20:3,h5:20:3,h8:20:3,h11:20:3,h14:20:3,h17:20:3");
    setup.team2 = battle_tool::ParseLineUp("h2:20:3,h6:20:3,h9:20:3,h12:20:3,h15:20:3,h20:20:3");
    setup.seed = seed;
    setup.presses = battle_tool::ParsePresses("1:1,2:2,4:4,9:3");
    return setup;
  }
};

TEST_F(SquadFightTest, TheSameSeedAndPressesReplayTheSameFight) {
  const auto first = FreshFight(SixAgainstSix(20240611));
  const auto again = FreshFight(SixAgainstSix(20240611));
  // A fight without a winner or with hardly any notifications would make the equal hashes below
  // prove little.
  ASSERT_NE(first.winner, 0);
  EXPECT_GT(first.notifications, 100);
  EXPECT_EQ(again.hash, first.hash);
  EXPECT_EQ(again.frames, first.frames);
  EXPECT_EQ(again.winner, first.winner);
  EXPECT_EQ(battle_tool::FormatResult(again), battle_tool::FormatResult(first));
  EXPECT_NE(FreshFight(SixAgainstSix(7)).hash, first.hash) << "the seed drives the rolls";
  // The presses went through the skill button's checks.
  ASSERT_EQ(first.pressLog.size(), 4u);
  // A refused press is logged too, with its reason, so the four presses leave four entries in the
  // order they were given.
  EXPECT_EQ(first.pressLog[0], "1.000 s slot 1: refused, Enemies is not in range!");
  EXPECT_EQ(first.pressLog[1], "2.000 s slot 2: cast skill 14");
}

TEST_F(SquadFightTest, HeroesAgainstABossOfTheCastle) {
  battle_tool::SquadFightSetup setup;
  setup.team1 = battle_tool::ParseLineUp("h22:30:4,h24:30:4,h23:30:4");
  setup.team2 = battle_tool::ParseLineUp("m23:12");
  setup.seed = 3;
  setup.autoSkills = true;
  const auto result = Fight(setup);
  EXPECT_EQ(result.winner, 1);
  EXPECT_FALSE(result.survivors.empty());
  // The check for survivors above keeps this loop from passing on an empty list.
  for (const auto& s : result.survivors) EXPECT_EQ(s.team, 1);
}

// The parser accepts these line-ups, since it runs outside the EXPECT_THROW; it is the fight that
// refuses them. Side 2 stays valid throughout, leaving side 1 as the only cause.
TEST_F(SquadFightTest, LineUpsThatCannotBeFoughtAreRefused) {
  battle_tool::SquadFightSetup setup;
  setup.team1 = battle_tool::ParseLineUp("m1:3");
  setup.team2 = battle_tool::ParseLineUp("h1:3");
  EXPECT_THROW(Fight(setup), std::invalid_argument) << "monsters fight for side 2 only";
  setup.team1 = battle_tool::ParseLineUp("h99:3");
  EXPECT_THROW(Fight(setup), std::invalid_argument) << "no such hero";
  // Assigned directly, because ParseLineUp throws on an empty text.
  setup.team1 = {};
  EXPECT_THROW(Fight(setup), std::invalid_argument);
}

TEST(SquadFightTexts, LineUpsAndPresses) {
  struct Good {
    const char* text;
    SquadMember::Kind kind;
    int32_t id, level, star;
    std::optional<int32_t> skillLevel;
  };
  // The fields are kind and id, level, star, skill level. An omitted star reads as 1, an omitted
  // skill level stays unset: "h5:20" is hero 5 at level 20 with 1 star.
  const Good good[] = {{"h5:20", SquadMember::Kind::Hero, 5, 20, 1, std::nullopt},
                       {"h5:20:3", SquadMember::Kind::Hero, 5, 20, 3, std::nullopt},
                       {"h5:20:3:4", SquadMember::Kind::Hero, 5, 20, 3, 4},
                       {"m23:12", SquadMember::Kind::Monster, 23, 12, 1, std::nullopt}};
  for (const Good& g : good) {
    SCOPED_TRACE(g.text);
    const auto parsed = battle_tool::ParseLineUp(g.text);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].kind, g.kind);
    EXPECT_EQ(parsed[0].id, g.id);
    EXPECT_EQ(parsed[0].level, g.level);
    EXPECT_EQ(parsed[0].star, g.star);
    EXPECT_EQ(parsed[0].skillLevel, g.skillLevel);
  }
  EXPECT_EQ(battle_tool::ParseLineUp("h1:2,m3:4").size(), 2u);
  // In order: empty, unknown kind, no level, a field too many, a star on a monster, a level that
  // is no number, trailing characters, no id.
  for (const char* bad : {"", "x1:2", "h1", "h1:2:3:4:5", "m1:2:3", "h1:a", "h1:2x", "h:2"}) {
    EXPECT_THROW(battle_tool::ParseLineUp(bad), std::invalid_argument) << bad;
  }
  const auto presses = battle_tool::ParsePresses("1.5:2,0:1");
  ASSERT_EQ(presses.size(), 2u);
  // The presses keep their written order: 1.5 s stays ahead of 0 s.
  EXPECT_DOUBLE_EQ(presses[0].time, 1.5);
  EXPECT_EQ(presses[0].slot, 2);
  for (const char* bad : {"1.5", "a:1", "1:b", "-1:1", "1:1:1"}) {
    EXPECT_THROW(battle_tool::ParsePresses(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace battle_test
