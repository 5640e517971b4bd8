// The resource bar and its counters (item_widgets_fixture.h): counters arrive one per rendered
// frame, follow the screen's resource changes and the combat-energy harvest by kind, and leave
// nothing behind when the bar goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/observers.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "gamedata/managers/combat_energy_harvest.h"
#include "item_widgets_fixture.h"

namespace gamedata_test {
namespace {

using Palvex::GameData::CombatEnergyHarvest;
using Palvex::GameData::Data::Resource;
using Palvex::GUI::Common::StatsAllUI;
using Palvex::GUI::Common::StatsUI;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr int32_t kDiamond = 1, kGold = 2, kCombatEnergy = 6, kHeroShard = 9;

class ResourceBarTest : public ItemWidgetsTest {
 protected:
  // The home screen's bar: Gold 1000, Diamond 50, CombatEnergy 30.
  StatsAllUI* HomeBar() {
    StatsAllUI* bar = Make<StatsAllUI>(addr::kStatsAllUIAddress);
    bar->Instantiate({{kGold, 0, 1000}, {kDiamond, 0, 50}, {kCombatEnergy, 0, 30}});
    return bar;
  }
  // What each counter shows ("-" for one that has not arrived).
  static std::vector<std::string> Shown(const StatsAllUI* bar) {
    std::vector<std::string> out;
    for (size_t i = 0; i < bar->CounterSlots(); ++i) {
      const StatsUI* c = bar->Counter(i);
      out.push_back(c ? c->TextAmount->text() : "-");
    }
    return out;
  }
};

TEST_F(ResourceBarTest, CountersArriveOnePerRenderedFrameAndIgnoreChangesBeforeThey) {
  StatsAllUI* bar = HomeBar();
  std::vector<std::vector<std::string>> frames = {Shown(bar)};
  for (int i = 0; i < 4; ++i) {
    // A change before a counter exists is not kept for it.
    bar->OnResourcesChange({{kCombatEnergy, 0, 1}});
    harness_.Frame();
    frames.push_back(Shown(bar));
  }
  // Each counter is instantiated at the end of a frame and arrives at the start of the next.
  EXPECT_EQ(frames, (std::vector<std::vector<std::string>>{{"-", "-", "-"},
                                                             {"-", "-", "-"},
                                                             {"1000", "-", "-"},
                                                             {"1000", "50", "-"},
                                                             {"1000", "50", "30"}}));
  Settle();
  EXPECT_EQ(Picture(bar->Counter(0)->ImageStats.get()), "Gold.png");
  EXPECT_EQ(Picture(bar->Counter(2)->ImageStats.get()), "CombatEnergy.png");
}

TEST_F(ResourceBarTest, CountersFollowTheScreensChangesAndTheHarvestByKind) {
  StatsAllUI* bar = HomeBar();
  Palvex::GUI::Common::Observer::ObserverManager screenObservers;
  screenObservers.AddResourcesChangeObserver(bar);
  Settle();
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> shown;
  };
  const std::vector<Step> steps = {
      {"a purchase", [&] { screenObservers.NotifyResourcesChangeObservers({{kGold, 0, -500}, {kDiamond, 0, 20}}); },
       {"500", "70", "30"}},
      {"only the first change of a kind counts",
       [&] { screenObservers.NotifyResourcesChangeObservers({{kGold, 0, 5}, {kGold, 0, 100}}); }, {"505", "70", "30"}},
      {"a harvest of 5", [&] { CombatEnergyHarvest::RaiseCombatEnergyChange(5); }, {"505", "70", "35"}},
      {"absolute amounts in another order",
       [&] { bar->UpdateAmount({{kCombatEnergy, 0, 12}, {kGold, 0, 7}}); }, {"7", "70", "12"}},
      {"the owned amounts", [&] {
         Resources().SetOwnedResources({{kGold, 0, 42}, {kDiamond, 0, 3}});
         bar->ReloadAmount();
       },
       {"42", "3", "0"}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Shown(bar), step.shown) << step.what;
  }
}

TEST_F(ResourceBarTest, AShardCounterMatchesChangesByKindOnly) {
  // The hero detail's bar holds the hero's own shard (sub-kind 1); a change of another hero's
  // shard reaches it too, since counters compare kinds only.
  StatsAllUI* bar = Make<StatsAllUI>(addr::kStatsAllUIAddress);
  bar->Instantiate({{kHeroShard, 1, 10}});
  Settle();
  EXPECT_EQ(Picture(bar->Counter(0)->ImageStats.get()), "Shard_1.png");
  bar->OnResourcesChange({{kHeroShard, 12, 4}});
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"14"}));
}

TEST_F(ResourceBarTest, ABarThatGoesReleasesItsCountersAndStopsListening) {
  StatsAllUI* bar = HomeBar();
  harness_.Frame();  // the bar's first frame: it listens to the harvest
  EXPECT_EQ(CombatEnergyHarvest::OnCombatEnergyChangeEvent().Count(), 1u);
  harness_.Frame();  // one counter is instantiated, the others not yet
  engine::Destroy(bar->gameObject());
  harness_.RunFrames(4);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
  EXPECT_TRUE(engine::FindObjectsOfType<StatsUI>().empty());
  EXPECT_EQ(CombatEnergyHarvest::OnCombatEnergyChangeEvent().Count(), 0u);
  CombatEnergyHarvest::RaiseCombatEnergyChange(5);  // nobody listens: nothing happens
}

TEST_F(ResourceBarTest, ACounterWhoseTemplateFailsStaysAbsent) {
  StatsAllUI* bar = Make<StatsAllUI>(addr::kStatsAllUIAddress);
  bar->refStats = "Missing/StatsUI.prefab";
  bar->Instantiate({{kGold, 0, 1}});
  Settle();
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"-"}));
  bar->OnResourcesChange({{kGold, 0, 1}});
  EXPECT_EQ(harness_.CountLogs(engine::LogType::Exception), 1);  // the failed load
  harness_.ClearLogs();
}

TEST_F(ResourceBarTest, TheNextHarvestIsTheCountdownTheHarvestRoadStamped) {
  EXPECT_TRUE(CombatEnergyHarvest::NextHarvest().IsZero());
  Resources().HarvestCombatEnergy.TimeCountdown = Palvex::GameData::Data::TimeCountdown(90);
  harness_.Advance(30);
  EXPECT_EQ(CombatEnergyHarvest::NextHarvest().SecondsUntilZero(), 60);
}

}  // namespace
}  // namespace gamedata_test
