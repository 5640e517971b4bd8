/*
 * Puts the local game data into a known state, takes copies of it and runs tables of server calls
 * against it. For a successful call the expected state is the copy taken before it, changed by the
 * row's own effect, and it is compared with a new copy taken afterwards. Refused and faulted calls
 * must leave the data as it was. The cases share one data manager and one cache folder, so the
 * endpoint and faulted-call tables reset both before each row.
 */
#include "tests/api/battle_clients_fixture.h"

#include "gamedata/tables/quest_tables.h"

namespace api_test {

// Also works for a resource not yet owned, as Owned first adds an entry with amount 0.
void Add(Snapshot& s, int32_t kind, int32_t amount, int32_t subtype) { Owned(s, kind, subtype).Amount += amount; }

// Finds an entry or inserts it. The reference points into the vector, so it holds only until the
// next insertion.
Resource& Owned(Snapshot& s, int32_t kind, int32_t subtype) {
  for (auto& r : s.resources) {
    if (r.ResourceId == kind && r.ResourceSubtypeId == subtype) return r;
  }
  s.resources.push_back({kind, subtype, 0});
  // ExpectState compares the lists element by element, so a new entry must stand where the manager
  // keeps it, ordered by kind and then subtype. Kind 3 added to the starting resources goes
  // between 2 and 5.
  std::sort(s.resources.begin(), s.resources.end(), [](const Resource& a, const Resource& b) {
    return a.ResourceId != b.ResourceId ? a.ResourceId < b.ResourceId : a.ResourceSubtypeId < b.ResourceSubtypeId;
  });
  // Sorting has moved the new entry, so it is looked up again. The recursion ends there because
  // the entry now exists.
  return Owned(s, kind, subtype);
}

BattleClientsFixture::BattleClientsFixture() {
  gamedata_test::ProvideTable<Data::DF_AchieveMilestoneRange>(
      R"([{"AchieveCategoryId":1,"MilestoneRanges":[{"Id":11,"From":1,"To":5,"Step":1},)"
      R"({"Id":12,"From":10,"To":50,"Step":10}]}])");
  ResetState();
}

// The instance is dropped before Data() is called, or d would refer to the old one. The cache goes
// as well, so that the loads below can't pick up what an earlier row saved.
void BattleClientsFixture::ResetState() {
  LocalDataManager::ResetInstanceForTesting();
  std::filesystem::remove_all(folder.path() / "data" / "Cache");
  LocalDataManager& d = *Data();
  // Must follow the removal above: Snap lists the cache folder, and a directory iterator throws
  // when the folder is missing.
  d.CheckNCreateFolders();
  harness.Await(engine::WhenAll({d.SystemConfigMng.LoadDatabaseData(), d.PlayerManager.LoadDatabaseData(),
                                 d.HeroMng.LoadDatabaseData(), d.ResourceMng.LoadDatabaseData(),
                                 d.QuestManager.LoadDatabaseData()}));
  // The fixed values are set after the loads have finished, as a load would overwrite them.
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

Snapshot BattleClientsFixture::Snap() {
  LocalDataManager& d = *Data();
  Snapshot s;
  s.resources = d.ResourceMng.OwnedResources();
  // The gears are shared pointers, so copies of them would still point at the live objects. The
  // ids are kept instead, which means a change inside a gear isn't noticed.
  for (const auto& g : d.ResourceMng.OwnedGears()) s.gears.push_back(g->OwnedGearId);
  for (const auto& c : d.ResourceMng.OwnedChestData->OwnedChests) {
    // Takes the value the countdown was set with, not the seconds left, which would differ between
    // two copies just because time passed.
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
  // Only file names are recorded, so this shows which caches were written but not what is in them.
  for (const auto& e : std::filesystem::directory_iterator(engine::Application::persistentDataPath() + "/Cache")) {
    s.cacheFiles.push_back(e.path().filename().string());
  }
  // The directory iterator gives no fixed order.
  std::sort(s.cacheFiles.begin(), s.cacheFiles.end());
  return s;
}

// The checks are not fatal, so one run names every field that differs. A field added to Snapshot
// has to be added both in Snap and here, or its changes go unseen.
void BattleClientsFixture::ExpectState(const Snapshot& expected) {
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

// Each row runs twice from the same arranged state: once answered with 200, where the row's effect
// must show, and once with 400, where nothing may change.
void BattleClientsFixture::RunEndpoints(const std::vector<Endpoint>& endpoints) {
  for (const Endpoint& e : endpoints) {
    SCOPED_TRACE(e.name);
    ResetState();
    e.arrange();
    Snapshot expected = Snap();
    // Applied to the copy before the call is made, so the expectation can't be influenced by what
    // the client does.
    e.effect(expected);
    server.ClearRequests();
    server.Route(e.method, e.target, Answer::Json(200, e.reply));
    EXPECT_EQ(Finish(e.call()), 200);
    const auto sent = server.Requests(e.method, e.target);
    ASSERT_EQ(sent.size(), 1u);
    // Counts requests to any target, so an extra call or a report would fail here.
    EXPECT_EQ(server.RequestCount(), 1u);
    // A row without a body expects an empty one.
    EXPECT_EQ(sent[0].body, e.body.value_or(""));
    ExpectState(expected);

    // Starts over because the successful round has changed the data and may have written cache
    // files.
    ResetState();
    e.arrange();
    const Snapshot baseline = Snap();
    server.Route(e.method, e.target, Answer::Json(400, ErrorBody(240)));
    EXPECT_EQ(Finish(e.call()), 400);
    ExpectState(baseline);
  }
}

// Here the server does answer 200, but handling the reply must end in a fault, and the fault must
// come before any of the data has been touched.
void BattleClientsFixture::RunRefused(const std::vector<Refused>& refused) {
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

// The state isn't reset between rows: each refusal is compared with the copy taken just before it,
// and as refusals change nothing, the rows don't disturb each other.
void BattleClientsFixture::RunRefusals(const std::vector<Refusal>& refusals) {
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.code);
    // Shown is compared with the full list, so a popup left from the row before would be counted
    // as this one's.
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

void BattleClientsFixture::FinishFaulted(const engine::Task<int32_t>& call) {
  // A failed ASSERT leaves only this helper; the caller still goes on to its own checks.
  ASSERT_TRUE(harness.RunUntil([&] { return call.IsCompleted(); }, 60));
  Settle();
  EXPECT_TRUE(call.IsFaulted());
}

}  // namespace api_test
