// Waves, spawn points, routes and goal points on the authored maps: releases as the chapter
// layouts say (counts, levels, gaps, spawn points, routes), pools, goal hits, stopping, and waves
// whose spawn point or route is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/media/particles.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using Group = DF_ChapterPlay::WaveMonster::WaveMapSource::Monster;
using Generator = DF_ChapterPlay::WaveMonster::WaveMapSource;
using Wave = DF_ChapterPlay::WaveMonster;

// One map instance with its managers and a record of everything it releases.
class WavesTest : public TDFixture {
 protected:
  static constexpr double kFrame = 0.02;

  struct Release {
    double time;
    int32_t wave;
    std::string source;
    int32_t monsterId;
    int32_t level;
    engine::Vector3 routeEnd;
    MonsterTDController* monster;
  };

  WavesTest() { harness.SetFrameSeconds(kFrame); }

  void Load(int32_t mapId, const DF_ChapterPlay& layout, bool enableSinks = true) {
    map = engine::Instantiate(engine::AssetCatalog::FindPrefab(content::MapAddress(mapId)));
    sources = map->GetComponentInChildren<MapSourceManager>();
    sinks = map->GetComponentInChildren<MapSinkManager>();
    routes = map->GetComponentInChildren<MapRouteManager>();
    sources->OnWaveChangeEvent.Add([this](int32_t wave) {
      currentWave = wave;
      waveStarts.push_back(engine::Time::timeAsDouble());
    });
    sources->OnMonsterSpawnedEvent.Add([this](engine::GameObject* g) {
      auto* m = g->GetComponent<MonsterTDController>();
      releases.push_back({engine::Time::timeAsDouble(), currentWave, m->MapSource->MapSourceName(), m->MonsterId(),
                          m->Level(), m->Movement()->WayPositions().back(), m});
      m->OnMonsterRemoveOnMapEvent.Add([this](MonsterTDController* c) {
        removedAt[c].push_back(c->transform()->position());
      });
    });
    harness.Await(sources->Init(layout, &observers));
    if (enableSinks) sinks->Init(layout.MapSinks);
  }
  // The world point where a route of the map ends.
  engine::Vector3 RouteEnd(const std::string& name) const {
    engine::LineRenderer* line = routes->GetMapRouteByName(name)->Line();
    return line->GetWorldPosition(line->positionCount() - 1);
  }
  int32_t monsters() const { return sources->CountEnemiesOnMap(); }
  void RunAllWaves(double limit = 200) {
    sources->StartSpawnMonster();
    ASSERT_TRUE(harness.RunUntil([&] { return sources->CheckIsCompleteSpawnLastWave(); }, limit));
  }

  // Every release of the layout where and when it says: per group its count, level, route and the
  // times from its wave's start (offset + k x gap, each wait at most a frame late); each wave starts
  // once the longest group of the one before has finished.
  void ExpectReleasesAsTheLayoutSays(const DF_ChapterPlay& layout) {
    ASSERT_EQ(waveStarts.size(), layout.MonsterWaves.size());
    size_t expectedReleases = 0;
    for (size_t w = 0; w < layout.MonsterWaves.size(); ++w) {
      double longest = 0;
      int32_t mostWaits = 0;
      for (const Generator& gen : layout.MonsterWaves[w].MonsterGenerators) {
        for (const Group& group : gen.Monsters) {
          std::vector<Release> mine;
          for (const Release& r : releases) {
            if (r.wave == static_cast<int32_t>(w + 1) && r.source == gen.MapSource && r.monsterId == group.MonsterId) {
              mine.push_back(r);
            }
          }
          const std::string what = "wave " + std::to_string(w + 1) + " " + gen.MapSource + " monster " +
                                   std::to_string(group.MonsterId);
          ASSERT_EQ(mine.size(), static_cast<size_t>(group.MonsterCount)) << what;
          for (size_t k = 0; k < mine.size(); ++k) {
            const double expected = group.StartTimeOffset / 1000.0 + static_cast<double>(k) * group.ReleaseTimeGap / 1000.0;
            const double at = mine[k].time - waveStarts[w];
            EXPECT_GE(at, expected - 1e-6) << what << " release " << k;
            EXPECT_LE(at, expected + static_cast<double>(k + 2) * kFrame + 1e-6) << what << " release " << k;
            EXPECT_EQ(mine[k].level, group.MonsterLevel) << what;
            EXPECT_EQ(mine[k].routeEnd, RouteEnd(group.MapRoute)) << what << " walks " << group.MapRoute;
          }
          expectedReleases += mine.size();
          longest = std::max(longest, group.StartTimeOffset / 1000.0 + group.MonsterCount * group.ReleaseTimeGap / 1000.0);
          mostWaits = std::max(mostWaits, group.MonsterCount + 1);
        }
      }
      if (w + 1 < layout.MonsterWaves.size()) {
        const double gap = waveStarts[w + 1] - waveStarts[w];
        EXPECT_GE(gap, longest - 1e-6) << "wave " << w + 2;
        EXPECT_LE(gap, longest + (mostWaits + 3) * kFrame) << "wave " << w + 2;
      }
    }
    EXPECT_EQ(releases.size(), expectedReleases);
  }

  Palvex::Battle::ObserverManager observers;
  engine::GameObject* map = nullptr;
  MapSourceManager* sources = nullptr;
  MapSinkManager* sinks = nullptr;
  MapRouteManager* routes = nullptr;
  int32_t currentWave = 0;
  std::vector<double> waveStarts;
  std::vector<Release> releases;
  std::map<MonsterTDController*, std::vector<engine::Vector3>> removedAt;
};

TEST_F(WavesTest, ChapterOneReleasesAsItsLayoutSays) {
  const DF_ChapterPlay layout = AuthoredChapter(1);
  ASSERT_EQ(layout.MonsterWaves.size(), 2u);
  Load(1, layout);
  // One pool at the one spawn point: monster 1, five made up front.
  ASSERT_NE(sources->MapSources()[0]->Pool(1), nullptr);
  EXPECT_EQ(sources->MapSources()[0]->Pool(1)->CountPoolObject(), 5);
  EXPECT_EQ(monsters(), 0);
  RunAllWaves();
  ExpectReleasesAsTheLayoutSays(layout);
}

TEST_F(WavesTest, ALateChapterReleasesAsItsLayoutSays) {
  // Chapter 16 (Glacier): two spawn points, four waves, two groups per generator in the last;
  // monster 16 walks Route2 from Source2 in the first and third waves and Route3 in the fourth.
  const DF_ChapterPlay layout = AuthoredChapter(16);
  ASSERT_EQ(layout.MonsterWaves.size(), 4u);
  Load(4, layout);
  RunAllWaves();
  ExpectReleasesAsTheLayoutSays(layout);
}

TEST_F(WavesTest, APooledMonsterWalksTheRouteOfTheGroupThatReleasesIt) {
  // Two monsters 16 walk Route2 to Sink1 and go back to their pool; the second wave, 25 s later,
  // takes them again for Route3, which ends at Sink2.
  DF_ChapterPlay layout = AuthoredChapter(16);
  layout.MonsterWaves = {Wave{1, {Generator{"Source2", {Group{16, 1, 2, 0, 500, "Route2"}}}}},
                         Wave{2, {Generator{"Source2", {Group{16, 1, 2, 25000, 500, "Route3"}}}}}};
  Load(4, layout);
  RunAllWaves();
  ASSERT_EQ(releases.size(), 4u);
  EXPECT_EQ(sources->MapSources()[1]->Pool(16)->CountPoolObject(), 5);  // nothing new was made
  std::set<MonsterTDController*> first = {releases[0].monster, releases[1].monster};
  for (size_t i = 2; i < 4; ++i) {
    MonsterTDController* m = releases[i].monster;
    EXPECT_TRUE(first.count(m)) << "release " << i << " is a fresh monster";
    ASSERT_TRUE(harness.RunUntil([&] { return removedAt[m].size() == 2; }, 60));
    EXPECT_LT((removedAt[m][0] - RouteEnd("Route2")).magnitude(), 3.0f);
    EXPECT_LT((removedAt[m][1] - RouteEnd("Route3")).magnitude(), 3.0f);
  }
}

// Two generators of one wave (3 and 5 monsters, 1 s apart, no offset): the first finishes at 3 s,
// the second at 5 s, and the next wave starts 5 s (plus a few frames) after the first began.
TEST_F(WavesTest, AWaveWaitsForItsLongestGenerator) {
  DF_ChapterPlay layout = AuthoredChapter(16);
  layout.MonsterWaves = {
      Wave{1, {Generator{"Source1", {Group{15, 1, 3, 0, 1000, "Route1"}}}, Generator{"Source2", {Group{16, 1, 5, 0, 1000, "route2"}}}}},
      Wave{2, {Generator{"Source1", {Group{15, 1, 1, 0, 1000, "ROUTE1"}}}}},
  };
  Load(4, layout);
  RunAllWaves();
  ExpectReleasesAsTheLayoutSays(layout);  // route names match whatever their case
  // Each of the five waits may end up to a frame late, and the two completion tests a frame each.
  EXPECT_NEAR(waveStarts[1] - waveStarts[0], 5.0, 8 * kFrame);
}

TEST_F(WavesTest, AWaveWhoseSpawnPointOrRouteIsMissingStillCompletes) {
  struct Case {
    std::string what;
    Generator generator;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"a spawn point the map lacks", Generator{"Source9", {Group{15, 1, 2, 0, 500, "Route1"}}}, "no enabled spawn point Source9"},
      {"a spawn point not enabled for the chapter", Generator{"Source3", {Group{15, 1, 2, 0, 500, "Route4"}}},
       "no enabled spawn point Source3"},
      {"a route the map lacks", Generator{"Source1", {Group{15, 1, 2, 0, 500, "Route7"}}}, "Not have maproutename Route7"},
  };
  for (const Case& c : cases) {
    DF_ChapterPlay layout = AuthoredChapter(16);  // Source1 and Source2 enabled
    layout.MonsterWaves = {Wave{1, {c.generator, Generator{"Source2", {Group{16, 1, 1, 0, 500, "Route2"}}}}},
                           Wave{2, {Generator{"Source2", {Group{16, 1, 1, 0, 500, "Route3"}}}}}};
    releases.clear();
    waveStarts.clear();
    harness.ClearLogs();
    Load(4, layout);
    RunAllWaves(10);
    EXPECT_EQ(waveStarts.size(), 2u) << c.what;
    EXPECT_EQ(releases.size(), 2u) << c.what;  // the other generator's monster and the second wave's
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, c.logged)) << c.what;
    engine::DestroyImmediate(map);
  }
}

TEST_F(WavesTest, RouteLookupIgnoresCaseAndNamesAMissingRoute) {
  Load(4, AuthoredChapter(16), false);
  EXPECT_EQ(routes->GetMapRouteByName("rOuTe3")->MapRouteName(), "Route3");
  try {
    routes->GetMapRouteByName("Route9");
    ADD_FAILURE() << "no error";
  } catch (const engine::Exception& e) {
    EXPECT_STREQ(e.what(), "Not have maproutename Route9");
  }
}

TEST_F(WavesTest, GoalPointsShareOneAllowanceAndSendMonstersBack) {
  DF_ChapterPlay layout = AuthoredChapter(16);
  layout.MonsterWaves = {Wave{1, {Generator{"Source1", {Group{2, 1, 2, 0, 300, "Route1"}}},
                                  Generator{"Source2", {Group{2, 1, 2, 0, 300, "Route3"}}}}}};
  Load(4, layout);
  std::vector<int32_t> remaining;
  sinks->OnRemainingEvt.Add([&](int32_t r) { remaining.push_back(r); });
  RunAllWaves();
  ASSERT_TRUE(harness.RunUntil([&] { return remaining.size() == 4; }, 60));
  EXPECT_EQ(remaining, (std::vector<int32_t>{9, 8, 7, 6}));  // hits on Sink1 and Sink2 alike
  EXPECT_EQ(sinks->CalculateAliveMonster(), 4);
  EXPECT_EQ(monsters(), 0);
  for (const Release& r : releases) EXPECT_FALSE(r.monster->gameObject()->activeSelf());
  // A collider of another layer entering a goal counts nothing.
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  stray->transform()->SetPosition(RouteEnd("Route1"));
  stray->AddComponent<engine::SphereCollider>();
  harness.RunFrames(3);
  EXPECT_EQ(remaining.size(), 4u);
}

TEST_F(WavesTest, APoolOfFiveGrowsForASixthMonster) {
  DF_ChapterPlay layout = AuthoredChapter(1);
  layout.MonsterWaves = {Wave{1, {Generator{"Source1", {Group{1, 1, 6, 0, 100, "Route1"}}}}}};
  Load(1, layout);
  RunAllWaves();
  EXPECT_EQ(sources->MapSources()[0]->Pool(1)->CountPoolObject(), 6);
  EXPECT_EQ(monsters(), 6);
}

TEST_F(WavesTest, StopAllReleasesNothingMoreAndClearsTheMap) {
  DF_ChapterPlay layout = AuthoredChapter(1);
  layout.MonsterWaves = {Wave{1, {Generator{"Source1", {Group{1, 1, 2, 0, 100, "Route1"}, Group{1, 1, 3, 3000, 100, "Route1"}}}}}};
  Load(1, layout);
  sources->StartSpawnMonster();
  harness.Advance(1.0);  // the first group is out, the second waits its offset
  ASSERT_EQ(monsters(), 2);
  sources->StopAll();
  EXPECT_EQ(monsters(), 0);
  EXPECT_EQ(removedAt.size(), 2u);  // both left with their removal event
  harness.Advance(5.0);
  EXPECT_EQ(releases.size(), 2u);
  EXPECT_FALSE(sources->CheckIsCompleteSpawnLastWave());
}

TEST_F(WavesTest, ADyingMonsterStaysOnTheMapUntilItsDeathAnimationEnds) {
  DF_ChapterPlay layout = AuthoredChapter(1);
  layout.MonsterWaves = {Wave{1, {Generator{"Source1", {Group{1, 1, 1, 0, 100, "Route1"}}}}}};
  Load(1, layout);
  RunAllWaves();
  ASSERT_EQ(releases.size(), 1u);
  MonsterTDController* m = releases[0].monster;
  m->TakeDamage(Palvex::Battle::DamageInfo(10000, Palvex::Define::DamageType::Attack_Normal));
  harness.Advance(0.5);
  EXPECT_EQ(monsters(), 1);  // dying, still counted
  harness.Advance(1.0);      // the die clip's event at 0.9 s
  EXPECT_EQ(monsters(), 0);
  EXPECT_FALSE(m->gameObject()->activeSelf());
  // The removal accepts a monster already back in its pool.
  m->MapSource->RemoveMonsterOnMap(m);
  EXPECT_EQ(monsters(), 0);
}

}  // namespace
}  // namespace battle_test
