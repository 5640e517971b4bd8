// The arena lobby's leaderboard tab on the stand-in lobby: the fixture's top players in the
// recycling list, each cell's score and rank change, cells reused while scrolling with their
// portraits a second later, and an empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/ui/recycling_list.h"
#include "foundation/define/color.h"
#include "screens/arena_tabs_fixture.h"
#include "screens/meta/arena/arena_leaderboard.h"
#include "screens/meta/arena/arena_player_list.h"

namespace {

using Palvex::Define::Color;
using Palvex::GameData::Data::TopPlayer;
using Palvex::GUI::Arena::ArenaLeaderboard;
using Palvex::GUI::Arena::ArenaPlayerDetailRow;
using Palvex::GUI::Arena::ArenaPlayerDetailRowTopPlayer;

// Derives the identity from the rank, so a cell can be traced to its player: rank 22 gives id
// 60022, power 1022 and the name "Player 22". The squad fills positions 1 to 6, one entry for each
// hero frame the tests count.
TopPlayer Player(int32_t rank, int32_t score, int32_t upDown) {
  TopPlayer p;
  p.Power = 1000 + rank;
  p.UpDown = upDown;
  p.Player = {60000 + rank, 20, "Player " + std::to_string(rank)};
  p.RankInfo = {rank, score};
  for (int32_t position = 1; position <= 6; ++position) p.Squad.push_back({position, 1, 10, position});
  return p;
}

class ArenaLeaderboardTest : public arena_test::ArenaTabTest {
 protected:
  // Keeps the new tab in the field that CellOf reads, so a test has to call this before looking up
  // a cell. Two frames run after Init, before any cell is read.
  ArenaLeaderboard* Open(std::vector<TopPlayer> players) {
    tab = MakeTab<ArenaLeaderboard>("ArenaLeaderboard", content::arena::BuildArenaLeaderboardTab);
    tab->Init(std::move(players));
    bed.harness.RunFrames(2);
    return tab;
  }

  // Takes a row index from 0, not a rank: row 21 holds the player of rank 22. The cast gives null
  // for a view of another type, so callers assert on the result before using it.
  ArenaPlayerDetailRowTopPlayer* CellOf(int row) const {
    return dynamic_cast<ArenaPlayerDetailRowTopPlayer*>(tab->scroller->GetCellViewAtDataIndex(row));
  }
  // One frame with another sprite than its spriteNone makes this false. A cell without frames also
  // counts as blank, which is why the scrolling test checks for six frames first.
  static bool PortraitsBlank(const ArenaPlayerDetailRowTopPlayer* cell) {
    for (const auto& frame : cell->arenaPlayerDetailRow->heroFrames) {
      if (frame->imageHero->sprite() != frame->spriteNone) return false;
    }
    return true;
  }

  ArenaLeaderboard* tab = nullptr;
};

TEST_F(ArenaLeaderboardTest, TheFixturesTopPlayersFillTheVisibleCellsInTheServersOrder) {
  EnterStandIn();
  // The players come through the REST client here rather than from Player, so the conversion of
  // the answer and its order are tested along with the cells.
  Palvex::RestClient::ArenaRestClient client;
  const auto answer = bed.harness.Await(client.GetTopPlayer());
  ASSERT_EQ(answer.HttpStatusCode, 200);
  std::vector<TopPlayer> players;
  for (const auto& p : answer.Data.players) players.emplace_back(p);
  Open(players);

  // 680 units of list show rows 0 to 3, each cell 212 high.
  ASSERT_EQ(tab->scroller->ActiveCellViews().size(), 4u);
  // Three cells of 212 already take 636 of the 680 units, so row 3 is only partly in view but
  // still has a cell.
  for (int row = 0; row < 4; ++row) {
    ArenaPlayerDetailRowTopPlayer* cell = CellOf(row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->name(), "Cell " + std::to_string(row));
    EXPECT_FLOAT_EQ(engine::RectOf(cell->gameObject())->rect().height, ArenaLeaderboard::kCellSize);
    const ArenaPlayerDetailRow& detail = *cell->arenaPlayerDetailRow;
    EXPECT_EQ(detail.textPlayerName->text(), "Champion " + std::to_string(row + 1));
    EXPECT_EQ(detail.textPlayerRank->text(), std::to_string(row + 1));
    EXPECT_EQ(detail.heroFrames.size(), 6u);
  }
  EXPECT_EQ(CellOf(0)->textTotalPoint->text(), "3200");
  EXPECT_EQ(CellOf(0)->arenaPlayerDetailRow->textPlayerPower->text(), "9800");
  EXPECT_FALSE(PortraitsBlank(CellOf(0)));
}

TEST_F(ArenaLeaderboardTest, ACellShowsTheScoreAsItIsAndTheRankChangeBySign) {
  struct Case {
    int32_t score;
    int32_t upDown;
    const char* scoreText;
    bool up, down, equal;
    const char* upDownText;  // null: no number shown
    engine::Color colour;
  };
  const Case cases[] = {
      {1500, 7, "1500", true, false, false, "7", Color::Green},
      {40, -4, "40", false, true, false, "4", Color::Red},
      {0, 0, "0", false, false, true, nullptr, {}},
      {-25, 0, "-25", false, false, true, nullptr, {}},
  };
  EnterStandIn();
  std::vector<TopPlayer> players;
  // The rank is the size before the push plus one, so case i gets rank i + 1 and lands in row i.
  // Four cases match the four rows in view; a fifth would need scrolling before CellOf could find
  // it.
  for (const Case& c : cases) players.push_back(Player(static_cast<int32_t>(players.size()) + 1, c.score, c.upDown));
  Open(players);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.scoreText);
    ArenaPlayerDetailRowTopPlayer* cell = CellOf(static_cast<int>(i));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textTotalPoint->text(), c.scoreText);
    EXPECT_EQ(cell->imageUp->gameObject()->activeSelf(), c.up);
    EXPECT_EQ(cell->imageDown->gameObject()->activeSelf(), c.down);
    EXPECT_EQ(cell->imageEqual->gameObject()->activeSelf(), c.equal);
    // No change hides the number altogether. A fall of 4 reads "4" without a sign, so the arrow
    // and the colour alone carry the direction.
    EXPECT_EQ(cell->textUpDown->gameObject()->activeSelf(), c.upDownText != nullptr);
    if (c.upDownText) {
      EXPECT_EQ(cell->textUpDown->text(), c.upDownText);
      EXPECT_EQ(cell->textUpDown->color(), c.colour);
    }
  }
}

TEST_F(ArenaLeaderboardTest, ScrolledCellsAreReusedAndTheirPortraitsComeASecondLater) {
  EnterStandIn();
  std::vector<TopPlayer> players;
  // Scores fall by 100 a rank, so rank 22 has 100 * (31 - 22) = 900. The rank change cycles
  // through 0, 1 and -1, which gives reused cells a different arrow state to take on.
  for (int32_t rank = 1; rank <= 30; ++rank) players.push_back(Player(rank, 100 * (31 - rank), rank % 3 - 1));
  Open(players);
  // The number of cells built for the first screen, held against the total after scrolling away
  // and back.
  const size_t made = tab->scroller->ActiveCellViews().size();

  // 20 * 212 = 4240 units puts row 20 at the top of the view and row 21 just below it.
  tab->scroller->SetScrollPosition(20 * ArenaLeaderboard::kCellSize);
  bed.harness.Frame();
  ArenaPlayerDetailRowTopPlayer* cell = CellOf(21);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->gameObject()->name(), "Cell 21");
  EXPECT_EQ(cell->arenaPlayerDetailRow->textPlayerName->text(), "Player 22");
  EXPECT_EQ(cell->textTotalPoint->text(), "900");
  EXPECT_EQ(cell->arenaPlayerDetailRow->heroFrames.size(), 6u);
  // The name and score are set as soon as the cell is bound to its new row, while the portraits
  // still wait.
  EXPECT_TRUE(PortraitsBlank(cell));
  // 0.9 s stays short of the one-second delay, and the further 0.3 s makes 1.2 s, past it.
  // Together the two checks bracket the delay.
  bed.harness.Advance(0.9);
  EXPECT_TRUE(PortraitsBlank(cell));
  bed.harness.Advance(0.3);
  EXPECT_FALSE(PortraitsBlank(cell));

  // Back to the top: the same cells again (none made beyond the first screen's), each showing the
  // player of its row.
  tab->scroller->SetScrollPosition(0);
  bed.harness.Frame();
  EXPECT_EQ(CellOf(0)->arenaPlayerDetailRow->textPlayerName->text(), "Player 1");
  EXPECT_EQ(CellOf(1)->arenaPlayerDetailRow->textPlayerName->text(), "Player 2");
  // Recycled cells are counted with the active ones, since a cell out of view is kept for reuse;
  // one extra cell made while scrolling would raise the sum above the first count.
  EXPECT_EQ(tab->scroller->ActiveCellViews().size() + static_cast<size_t>(tab->scroller->RecycledCellCount()), made);
  bed.Settle();
}

TEST_F(ArenaLeaderboardTest, NoPlayersMakeNoCell) {
  EnterStandIn();
  Open({});
  EXPECT_EQ(tab->scroller->NumberOfCells(), 0);
  EXPECT_TRUE(tab->scroller->ActiveCellViews().empty());
  // Cells are named after their row, so the search by name also covers a cell that the scroller
  // does not list.
  EXPECT_EQ(engine::GameObject::Find("Cell 0"), nullptr);
}

}  // namespace
