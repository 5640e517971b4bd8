// The arena lobby's logs tabs (defence and attack) on the stand-in lobby against the fixture
// account: the newest logs merged in front of the held ones, pages of ten from the held logs
// before the server is asked for older ones, the end of the logs, refusals, and the rows' forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/core/time.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/define/color.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/arena_tabs_fixture.h"
#include "screens/meta/arena/arena_history.h"

namespace {

using Palvex::Define::Color;
using Palvex::GUI::Arena::ArenaDefenseLogRow;
using Palvex::GUI::Arena::ArenaHistory;
using Palvex::GUI::Arena::ArenaHistoryRecord;
using testbed::ScreenTestBed;

ArenaHistoryRecord Log(int32_t id, int32_t result = 1, int32_t point = 10) {
  ArenaHistoryRecord log;
  log.ArenaHistoryId = id;
  log.Attacker = {50000 + id, 10, "Attacker " + std::to_string(id)};
  log.Defender = {40321, 12, "Fixture Player"};
  log.CombatTime = "2025-12-31T18:20:00Z";
  log.Result = result;
  log.Point = point;
  return log;
}

// `count` held logs, newest first, ids from `newest` down.
std::vector<ArenaHistoryRecord> Logs(int32_t newest, int count) {
  std::vector<ArenaHistoryRecord> logs;
  for (int i = 0; i < count; ++i) logs.push_back(Log(newest - i));
  return logs;
}

nlohmann::json Page(const std::vector<ArenaHistoryRecord>& logs) {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& log : logs) {
    rows.push_back({{"arena_history_id", log.ArenaHistoryId},
                    {"attacker", {{"player_id", log.Attacker.PlayerId}, {"level", 10}, {"name", log.Attacker.Name}}},
                    {"defender", {{"player_id", 40321}, {"level", 12}, {"name", "Fixture Player"}}},
                    {"combat_time", log.CombatTime},
                    {"result", log.Result},
                    {"point", log.Point}});
  }
  return {{"arena_histories", rows}};
}

class ArenaHistoryTest : public arena_test::ArenaTabTest {
 protected:
  ArenaHistory* Open(bool defence = true) {
    tab = MakeTab<ArenaHistory>("ArenaHistory", content::arena::BuildArenaHistoryTab);
    bed.harness.Await(defence ? tab->InitDefenseLog() : tab->InitAttackLog());
    bed.Settle();
    return tab;
  }

  // Scrolls to the end of the list and taps the load-more button, then lets the page build.
  void LoadMore() {
    engine::ScrollRect* scroll = tab->gameObject()->GetComponentInChildren<engine::ScrollRect>();
    bed.harness.Frame();
    scroll->SetVerticalNormalizedPosition(0);
    bed.harness.Frame();
    bed.scenario.Tap("BtnLoadMore");
    bed.Settle();
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& row : tab->playerHistoryRows) names.push_back(row->textPlayerName->text());
    return names;
  }
  std::vector<int32_t> RowIds() const {
    std::vector<int32_t> ids;
    for (const auto& row : tab->playerHistoryRows) ids.push_back(row->ArenaHistoryId());
    return ids;
  }
  static std::vector<int32_t> Ids(int32_t from, int32_t to) {
    std::vector<int32_t> ids;
    for (int32_t id = from; id >= to; --id) ids.push_back(id);
    return ids;
  }
  bool BarShown() const {
    engine::GameObject* bar = engine::GameObject::Find("LoadMoreBar");
    return bar && bar->activeInHierarchy();
  }
  bool BarIsLast() const {
    engine::Transform* content = tab->gojContent->transform();
    return content->GetChild(content->childCount() - 1)->gameObject()->name() == "LoadMoreBar";
  }

  ArenaHistory* tab = nullptr;
};

TEST_F(ArenaHistoryTest, TheFixturesDefenceLogsPageToTheServersEnd) {
  EnterStandIn();
  Open();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bram Holt", "Dag Orme", "Elin Frost"}));
  EXPECT_TRUE(BarShown());
  EXPECT_TRUE(BarIsLast());
  EXPECT_FALSE(tab->noHaveLogs->activeSelf());
  const auto latest = bed.Requests("GET", "arena/list_latest_histories");
  ASSERT_EQ(latest.size(), 1u);
  EXPECT_EQ(latest[0].query, "side=def&last_id=0");

  // Every held log is shown: the server is asked for older ones, from the oldest held.
  LoadMore();
  EXPECT_EQ(RowIds(), (std::vector<int32_t>{8107, 8104, 8101, 8052, 8050}));
  EXPECT_TRUE(BarShown());
  EXPECT_TRUE(BarIsLast());
  EXPECT_EQ(ScreenTestBed::Data().VSBattleManager.ArenaLeaderboard.DefenseLogs.size(), 5u);

  // An empty page: the end is told and the button goes; the bar stays.
  LoadMore();
  const auto more = bed.Requests("GET", "arena/list_more_histories");
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[0].query, "side=def&first_id=8101");
  EXPECT_EQ(more[1].query, "side=def&first_id=8050");
  EXPECT_EQ(RowIds().size(), 5u);
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"Toast:All Defense logs have been loaded."});
  EXPECT_EQ(engine::GameObject::Find("BtnLoadMore"), nullptr);
  EXPECT_TRUE(BarShown());
}

TEST_F(ArenaHistoryTest, HeldLogsArePagedTenAtATimeBeforeTheServerIsAsked) {
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    data.VSBattleManager.ArenaLeaderboard.AttackLogs = Logs(9023, 23);
  });
  // Asked from one below the newest held log, the answer ends with that log: nothing new.
  bed.Answers("GET", "arena/list_latest_histories", {ScreenTestBed::Json(Page({Log(9023)}))});
  Open(false);
  EXPECT_EQ(bed.Requests("GET", "arena/list_latest_histories").at(0).query, "side=atk&last_id=9022");
  EXPECT_EQ(RowIds(), Ids(9023, 9014));
  // The rows of a page come 0.12 s apart, then the bar below them.
  LoadMore();
  EXPECT_EQ(RowIds(), Ids(9023, 9004));
  LoadMore();
  EXPECT_EQ(RowIds(), Ids(9023, 9001));
  EXPECT_TRUE(bed.Requests("GET", "arena/list_more_histories").empty());

  // A server page of 14 older logs: ten rows now, the other four from the held logs.
  std::vector<ArenaHistoryRecord> older = Logs(8999, 14);
  bed.Answers("GET", "arena/list_more_histories", {ScreenTestBed::Json(Page(older))});
  LoadMore();
  EXPECT_EQ(bed.Requests("GET", "arena/list_more_histories").at(0).query, "side=atk&first_id=9001");
  EXPECT_EQ(RowIds().size(), 33u);
  LoadMore();
  EXPECT_EQ(bed.Requests("GET", "arena/list_more_histories").size(), 1u);
  EXPECT_EQ(RowIds().size(), 37u);
  EXPECT_EQ(RowIds().back(), 8986);
  EXPECT_TRUE(BarIsLast());
}

TEST_F(ArenaHistoryTest, APageIsBuiltRowByRowWithTheBarHiddenUntilItEnds) {
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    data.VSBattleManager.ArenaLeaderboard.DefenseLogs = Logs(700, 4);
  });
  bed.Answers("GET", "arena/list_latest_histories", {ScreenTestBed::Json(Page({Log(700)}))});
  tab = MakeTab<ArenaHistory>("ArenaHistory", content::arena::BuildArenaHistoryTab);
  bed.harness.Await(tab->InitDefenseLog());
  // A row, then a wait of 0.12 s (to the frame that reaches it) before the next.
  EXPECT_EQ(tab->playerHistoryRows.size(), 1u);
  EXPECT_FALSE(BarShown());
  bed.harness.Advance(0.14);
  EXPECT_EQ(tab->playerHistoryRows.size(), 2u);
  bed.harness.Advance(0.27);
  EXPECT_EQ(tab->playerHistoryRows.size(), 4u);
  EXPECT_FALSE(BarShown());
  bed.harness.Advance(0.15);
  EXPECT_TRUE(BarShown());
}

TEST_F(ArenaHistoryTest, WithoutLogsTheNoticeShowsAndNoRowOrBar) {
  EnterStandIn();
  bed.Answers("GET", "arena/list_latest_histories", {ScreenTestBed::Json(Page({}))});
  Open();
  EXPECT_TRUE(tab->noHaveLogs->activeSelf());
  EXPECT_TRUE(tab->playerHistoryRows.empty());
  EXPECT_FALSE(BarShown());
}

TEST_F(ArenaHistoryTest, RefusedAnswersLeaveTheHeldLogsAsTheyWere) {
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    data.VSBattleManager.ArenaLeaderboard.DefenseLogs = Logs(500, 2);
  });
  bed.Answers("GET", "arena/list_latest_histories", {ScreenTestBed::Refusal(400, 1)});
  bed.Answers("GET", "arena/list_more_histories", {ScreenTestBed::Refusal(400, 1)});
  Open();
  EXPECT_EQ(RowIds(), (std::vector<int32_t>{500, 499}));
  // A refused older page changes nothing; the next tap asks again.
  LoadMore();
  EXPECT_EQ(RowIds().size(), 2u);
  EXPECT_TRUE(BarShown());
  LoadMore();
  EXPECT_EQ(bed.Requests("GET", "arena/list_more_histories").size(), 2u);
}

TEST_F(ArenaHistoryTest, ARowShowsTheFightFromThePlayersSide) {
  struct Case {
    bool defence;
    int32_t result;
    int32_t point;
    const char* desc;
    engine::Color descColour;
    const char* pointText;
    engine::Color pointColour;
    const char* name;
  };
  const Case cases[] = {
      {true, 2, -15, "Enemy has won", Color::Red, "-15", Color::Red, "Attacker 1"},
      {true, 0, 12, "Enemy has lost", Color::White, "+12", Color::Green, "Attacker 1"},
      {false, 0, 0, "You have lost", Color::Red, "0", Color::White, "Fixture Player"},
      {false, 3, 16, "You have won", Color::White, "+16", Color::Green, "Fixture Player"},
  };
  EnterStandIn();
  tab = MakeTab<ArenaHistory>("ArenaHistory", content::arena::BuildArenaHistoryTab);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    auto* row = engine::Instantiate<ArenaDefenseLogRow>(tab->prfPlayerDefenseLogsRow, tab->gojContent->transform());
    ArenaHistoryRecord log = Log(1, c.result, c.point);
    if (c.defence) {
      row->InitDefenseLog(log);
    } else {
      row->InitAttackLog(log);
    }
    EXPECT_EQ(row->textDesc->text(), c.desc);
    EXPECT_EQ(row->textDesc->color(), c.descColour);
    EXPECT_EQ(row->textPoint->text(), c.pointText);
    EXPECT_EQ(row->textPoint->color(), c.pointColour);
    EXPECT_EQ(row->textPlayerName->text(), c.name);
    EXPECT_EQ(row->starsUI->Star(), c.result);
    EXPECT_EQ(row->starsUI->TotalStar(), ArenaDefenseLogRow::kFightStars);
    for (int32_t i = 0; i < ArenaDefenseLogRow::kFightStars; ++i) {
      EXPECT_EQ(row->starsUI->gojStars.at(static_cast<size_t>(i))->IsActive(), i < c.result) << i;
    }
  }
}

TEST(ArenaLogAge, TheAgeIsCutToWholeUnits) {
  const engine::DateTime now = engine::DateTime::Make(2026, 1, 2, 12, 0, 0, 0, engine::DateTimeKind::Utc);
  struct Case {
    const char* combatTime;
    const char* age;
  };
  const Case cases[] = {
      {"2026-01-02T11:59:00Z", "just now"},  // exactly a minute
      {"2026-01-02T12:00:30Z", "just now"},  // a clock ahead of the device's
      {"2026-01-02T11:58:30Z", "1 minute ago"},
      {"2026-01-02T11:00:01Z", "59 minutes ago"},
      {"2026-01-02T11:00:00Z", "60 minutes ago"},
      {"2026-01-02T10:59:00Z", "1 hour ago"},
      {"2026-01-01T12:00:00Z", "24 hours ago"},
      {"2026-01-01T11:59:59Z", "1 day ago"},
      {"2025-12-31T13:00:00Z", "1 day ago"},  // 47 hours
      {"2025-12-30T12:00:00Z", "3 days ago"},
      {"2026-01-02T13:30:00+02:00", "30 minutes ago"},  // 11:30 UTC
      {"2026-01-02T11:30:00", "30 minutes ago"},        // no zone: UTC
      {"yesterday", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArenaDefenseLogRow::AgeText(c.combatTime, now), c.age) << c.combatTime;
  }
}

}  // namespace
