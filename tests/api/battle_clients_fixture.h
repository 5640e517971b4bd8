// Shared set-up of the battle, quest and arena client tests: the asset fixture (the fixture server
// as the game server, every request recorded, and the rules tests' world loaded through the
// managers' own loaders) with an achievement ladder, a seeded player state, a snapshot of every
// piece of state these clients write, and a runner for tables of endpoints.
//
// Seeded state (ResetState): Diamond 100, Gold 1000, MemorySphere 9, CombatEnergy 50,
// BossCastleTicket 3; the owned gear 500 (a plate, gear 2); campaign 1 with act 1 (open) and act 2
// (locked), chapter 101 (act 1, open, no stars, next 102) and chapter 102 (act 2, locked); the
// daily-quest cycle 7 with 5 points, quests 1 (one action done), 2 and 5, milestones 1 and 3; the
// achievement category 1 (campaign chapters) at milestone 0, next 1 of range 11, never measured
// (-1). No cache file. Tables: the rules world of tests/gamedata/rules_fixture.h (heroes 1 to 5,
// gears 1 to 7 and 11, the power formula) and the ladder of category 1 {11: 1..5 by 1, 12: 10..50
// by 10}.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/local_data_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {

using namespace Palvex::GameData;
using Palvex::GameData::Data::Resource;

// Everything the battle, quest and arena clients write, comparable as a whole. Countdowns are
// compared by the seconds they were stamped with.
struct Snapshot {
  std::vector<Resource> resources;
  std::vector<int32_t> gears;                                // owned-gear ids, in stored order
  std::vector<std::tuple<int32_t, int32_t, double>> chests;  // owned id, chest id, seconds
  std::vector<Data::Act> acts;
  std::vector<Data::Chapter> chapters;
  std::vector<Data::Campaign> campaigns;
  Data::TDBattleMagicMeta chapterProof;
  Data::ArenaBattleMagicMeta lootProof, challengeProof, bossProof, arenaProof;
  std::vector<Data::SquadPosition> fightSquad;
  std::vector<Data::OpponentSquadFullDetail> lootSquad;
  int32_t lootPower = 0;
  double lootRefresh = 0;
  int32_t currentChallenge = 0, lastChallenge = 0;
  std::optional<std::vector<VS::Challenge::PlayedChallenge>> challengeHistories;
  Data::BossCastleProgress bossCastle;
  std::vector<Data::SquadPosition> arenaSquad;
  Data::RewardClaimStatus rewardStatus;
  std::vector<Data::ArenaPotentialOpponent> opponents;
  double waitTime = 0;
  std::vector<Data::ArenaHistory> defenseLogs, attackLogs;
  Data::ArenaStats arenaStats;
  std::string season;
  double seasonTime = 0;
  Data::DailyQuestCycle cycle;
  Data::Achievement achievement;
  std::vector<std::string> cacheFiles;  // names under "Cache", sorted
};

// The owned amount of a resource in a snapshot (0 when not owned); `Add` changes it, adding the
// record in its sorted place when it is new.
inline Resource& Owned(Snapshot& s, int32_t kind, int32_t subtype = 0) {
  for (auto& r : s.resources) {
    if (r.ResourceId == kind && r.ResourceSubtypeId == subtype) return r;
  }
  s.resources.push_back({kind, subtype, 0});
  std::sort(s.resources.begin(), s.resources.end(), [](const Resource& a, const Resource& b) {
    return a.ResourceId != b.ResourceId ? a.ResourceId < b.ResourceId : a.ResourceSubtypeId < b.ResourceSubtypeId;
  });
  return Owned(s, kind, subtype);
}
inline void Add(Snapshot& s, int32_t kind, int32_t amount, int32_t subtype = 0) {
  Owned(s, kind, subtype).Amount += amount;
}

// One endpoint: what the client sends and what a 200 reply does to the state. `arrange` runs
// before the state is taken as the baseline; `effect` turns the baseline into the expected state.
struct Endpoint {
  std::string name;
  std::string method;
  std::string target;               // path and query as sent
  std::string reply;                // the 200 body
  std::optional<std::string> body;  // the golden request body; none for a GET
  std::function<engine::Task<int32_t>()> call;
  std::function<void(Snapshot&)> effect = [](Snapshot&) {};
  std::function<void()> arrange = [] {};
};

// A 200 reply that cannot be converted or applied: the call fails and nothing changes.
struct Refused {
  std::string name;
  std::string method;
  std::string target;
  std::string reply;
  std::function<engine::Task<int32_t>()> call;
  std::function<void()> arrange = [] {};
};

// A 400 reply with `code` and the message "refused": what the player is shown ("Toast:refused" or
// nothing), how many server-bug reports go out; nothing changes.
struct Refusal {
  std::string method;
  std::string target;
  int32_t code = 0;
  std::vector<std::string> shown;
  size_t reports = 0;
  std::function<engine::Task<int32_t>()> call;
};

class BattleClientsFixture : public AssetFixture {
 protected:
  BattleClientsFixture() {
    gamedata_test::ProvideTable<Data::DF_AchieveMilestoneRange>(
        R"([{"AchieveCategoryId":1,"MilestoneRanges":[{"Id":11,"From":1,"To":5,"Step":1},)"
        R"({"Id":12,"From":10,"To":50,"Step":10}]}])");
    ResetState();
  }

  // A new game state: the tables loaded, no cache file, the seeded player state.
  void ResetState() {
    LocalDataManager::ResetInstanceForTesting();
    std::filesystem::remove_all(folder.path() / "data" / "Cache");
    LocalDataManager& d = *Data();
    d.CheckNCreateFolders();
    harness.Await(engine::WhenAll({d.SystemConfigMng.LoadDatabaseData(), d.PlayerManager.LoadDatabaseData(),
                                   d.HeroMng.LoadDatabaseData(), d.ResourceMng.LoadDatabaseData(),
                                   d.QuestManager.LoadDatabaseData()}));
    d.ResourceMng.SetOwnedResources({{1, 0, 100}, {2, 0, 1000}, {5, 0, 9}, {6, 0, 50}, {14, 0, 3}});
    d.ResourceMng.SetOwnedGears({std::make_shared<Data::OwnedGear>(500, 2, 1, 1, 0)});
    d.TDBattleManager.SetActs({{1, true, 1}, {2, false, 1}});
    d.TDBattleManager.SetChapters({{101, 1, 1, 0, -1, 102, true}, {102, 2, 1, 0, 101, -1, false}});
    Data::DailyQuestCycle cycle;
    cycle.CycleNumber = 7;
    cycle.TotalPoints = 5;
    cycle.Quests = {{1, false, 1}, {2, false, 0}, {5, false, 0}};
    cycle.Milestones = {{1, false}, {3, false}};
    d.QuestManager.DailyQuestCycle = cycle;
    d.QuestManager.Achievement.AchievementCategories =
        std::vector<Data::Achievement::AchievementCategory>{{1, 0, -1, 1, 11}};
  }

  static Snapshot Snap() {
    LocalDataManager& d = *Data();
    Snapshot s;
    s.resources = d.ResourceMng.OwnedResources();
    for (const auto& g : d.ResourceMng.OwnedGears()) s.gears.push_back(g->OwnedGearId);
    for (const auto& c : d.ResourceMng.OwnedChestData->OwnedChests) {
      s.chests.emplace_back(c.OwnedChestId, c.ChestId, c.TimeCountdown.DefaultTimeUntilZero);
    }
    s.acts = d.TDBattleManager.acts;
    s.chapters = d.TDBattleManager.chapters;
    s.campaigns = d.TDBattleManager.Campaign;
    s.chapterProof = d.TDBattleManager.MagicMeta;
    VSBattleManager& vs = d.VSBattleManager;
    s.lootProof = vs.LootFight.MagicMeta;
    s.challengeProof = vs.Challenge.MagicMeta;
    s.bossProof = vs.BossCastle.MagicMeta;
    s.arenaProof = vs.ArenaLeaderboard.MagicMeta;
    s.fightSquad = vs.BattleVSFightSquadPositions;
    s.lootSquad = vs.LootFight.Opponent.Squad;
    s.lootPower = vs.LootFight.Opponent.Power;
    s.lootRefresh = vs.LootFight.Opponent.TimeUntilRefresh.DefaultTimeUntilZero;
    s.currentChallenge = vs.Challenge.CurrentChallengeId;
    s.lastChallenge = vs.Challenge.LastChallengeId;
    s.challengeHistories = vs.Challenge.ChallengeHistories;
    s.bossCastle = vs.BossCastle.Progress;
    const VS::ArenaLeaderboard& arena = vs.ArenaLeaderboard;
    s.arenaSquad = arena.SquadPositions;
    s.rewardStatus = arena.RewardClaimStatus;
    s.opponents = arena.PotentialOpponents;
    s.waitTime = arena.BattleWaitTime.DefaultTimeUntilZero;
    s.defenseLogs = arena.DefenseLogs;
    s.attackLogs = arena.AttackLogs;
    s.arenaStats = arena.ArenaStats;
    s.season = arena.ArenaProgress.Status;
    s.seasonTime = arena.ArenaProgress.TimeUntilNextChange.DefaultTimeUntilZero;
    s.cycle = d.QuestManager.DailyQuestCycle;
    s.achievement = d.QuestManager.Achievement;
    for (const auto& e : std::filesystem::directory_iterator(engine::Application::persistentDataPath() + "/Cache")) {
      s.cacheFiles.push_back(e.path().filename().string());
    }
    std::sort(s.cacheFiles.begin(), s.cacheFiles.end());
    return s;
  }

  // Each part of the state as expected, named when it differs.
  static void ExpectState(const Snapshot& expected) {
    const Snapshot actual = Snap();
#define PALVEX_EXPECT_SAME(field) EXPECT_TRUE(actual.field == expected.field) << "differs: " #field
    PALVEX_EXPECT_SAME(resources);
    PALVEX_EXPECT_SAME(gears);
    PALVEX_EXPECT_SAME(chests);
    PALVEX_EXPECT_SAME(acts);
    PALVEX_EXPECT_SAME(chapters);
    PALVEX_EXPECT_SAME(campaigns);
    PALVEX_EXPECT_SAME(chapterProof);
    PALVEX_EXPECT_SAME(lootProof);
    PALVEX_EXPECT_SAME(challengeProof);
    PALVEX_EXPECT_SAME(bossProof);
    PALVEX_EXPECT_SAME(arenaProof);
    PALVEX_EXPECT_SAME(fightSquad);
    PALVEX_EXPECT_SAME(lootSquad);
    PALVEX_EXPECT_SAME(lootPower);
    PALVEX_EXPECT_SAME(lootRefresh);
    PALVEX_EXPECT_SAME(currentChallenge);
    PALVEX_EXPECT_SAME(lastChallenge);
    PALVEX_EXPECT_SAME(challengeHistories);
    PALVEX_EXPECT_SAME(bossCastle);
    PALVEX_EXPECT_SAME(arenaSquad);
    PALVEX_EXPECT_SAME(rewardStatus);
    PALVEX_EXPECT_SAME(opponents);
    PALVEX_EXPECT_SAME(waitTime);
    PALVEX_EXPECT_SAME(defenseLogs);
    PALVEX_EXPECT_SAME(attackLogs);
    PALVEX_EXPECT_SAME(arenaStats);
    PALVEX_EXPECT_SAME(season);
    PALVEX_EXPECT_SAME(seasonTime);
    PALVEX_EXPECT_SAME(cycle);
    PALVEX_EXPECT_SAME(achievement);
    EXPECT_EQ(actual.cacheFiles, expected.cacheFiles);
#undef PALVEX_EXPECT_SAME
  }

  // Every endpoint twice: answered 200 (one request with the golden body, the reply applied and
  // nothing else changed), then answered 400 (nothing changes).
  void RunEndpoints(const std::vector<Endpoint>& endpoints) {
    for (const Endpoint& e : endpoints) {
      SCOPED_TRACE(e.name);
      ResetState();
      e.arrange();
      Snapshot expected = Snap();
      e.effect(expected);
      server.ClearRequests();
      server.Route(e.method, e.target, Answer::Json(200, e.reply));
      EXPECT_EQ(Finish(e.call()), 200);
      const auto sent = server.Requests(e.method, e.target);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(server.RequestCount(), 1u);
      EXPECT_EQ(sent[0].body, e.body.value_or(""));
      ExpectState(expected);

      ResetState();
      e.arrange();
      const Snapshot baseline = Snap();
      server.Route(e.method, e.target, Answer::Json(400, ErrorBody(240)));
      EXPECT_EQ(Finish(e.call()), 400);
      ExpectState(baseline);
    }
  }

  // Each reply on a fresh state: one request, the call failed, the state as it was.
  void RunRefused(const std::vector<Refused>& refused) {
    for (const Refused& r : refused) {
      SCOPED_TRACE(r.name);
      ResetState();
      r.arrange();
      const Snapshot before = Snap();
      server.ClearRequests();
      server.Route(r.method, r.target, Answer::Json(200, r.reply));
      FinishFaulted(r.call());
      EXPECT_EQ(server.RequestCount(), 1u);
      ExpectState(before);
    }
  }

  void RunRefusals(const std::vector<Refusal>& refusals) {
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(r.code);
      ClosePopups();
      server.ClearRequests();
      server.Route(r.method, r.target, Answer::Json(400, ErrorBody(r.code)));
      const Snapshot before = Snap();
      EXPECT_EQ(Finish(r.call()), 400);
      EXPECT_EQ(Shown(), r.shown);
      EXPECT_EQ(ServerBugReports().size(), r.reports);
      ExpectState(before);
      ExpectOverlaysDown();
    }
  }

  // Runs the call to its end, which must be a failure; lets the reports it started finish.
  void FinishFaulted(const engine::Task<int32_t>& call) {
    ASSERT_TRUE(harness.RunUntil([&] { return call.IsCompleted(); }, 60));
    Settle();
    EXPECT_TRUE(call.IsFaulted());
  }
};

}  // namespace api_test
