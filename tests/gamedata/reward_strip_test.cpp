// The reward strip and the chest tile (item_widgets_fixture.h): frames made five per rendered
// frame, the resources ordered by kind, a rebuild that clears first, and a chest that expires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "gamedata/gui/common/chest_item.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "item_widgets_fixture.h"

namespace gamedata_test {
namespace {

using Palvex::GameData::Data::Gear;
using Palvex::GameData::Data::OwnedChest;
using Palvex::GameData::Data::Resource;
using Palvex::GameData::Data::Reward;
using Palvex::GameData::Data::TimeCountdown;
using Palvex::GUI::Common::ChestItem;
using Palvex::GUI::Common::GearFrame;
using Palvex::GUI::Common::ResourceFrame;
using Palvex::GUI::Common::RewardHorizontalScrollView;
namespace addr = Palvex::GUI::Common::Widgets;

// Values of ResourceId. Their numeric order is not the display order: the strip puts chest, shard
// and gem before diamond and gold.
constexpr int32_t kDiamond = 1, kGold = 2, kChest = 8, kHeroShard = 9, kScroll = 10, kGem = 13;

class RewardStripTest : public ItemWidgetsTest {
 protected:
  void SetUp() override {
    ItemWidgetsTest::SetUp();
    strip = Make<RewardHorizontalScrollView>(addr::kRewardHorizontalScrollViewAddress);
  }
  // Counts the live objects. An empty reference, or one whose object was destroyed, adds nothing,
  // and before a build or after a clear there may be no list at all.
  size_t Made() const {
    size_t n = 0;
    if (strip->RewardItems()) {
      for (const auto& item : *strip->RewardItems()) n += item ? 1 : 0;
    }
    return n;
  }
  // The result has one entry more than the frames asked for: the first is the count before a frame
  // has run.
  std::vector<size_t> MadePerFrame(int frames) {
    return CountPerFrame([this] { return Made(); }, frames);
  }
  // The kind of each resource frame of the strip, in strip order.
  std::vector<int32_t> ResourceKinds() const {
    // Reads the list without checking that there is one, so call it after a build has started.
    // Items without a resource frame, such as gears, are skipped.
    std::vector<int32_t> out;
    for (const auto& item : *strip->RewardItems()) {
      if (auto* frame = item->GetComponent<ResourceFrame>()) out.push_back(frame->ResourceId);
    }
    return out;
  }

  RewardHorizontalScrollView* strip = nullptr;
};

TEST_F(RewardStripTest, GearsComeFirstAndEachListStartsItsFiveAFrameAfterAWait) {
  Reward reward({{kGold, 0, 100}, {kDiamond, 0, 5}, {kScroll, 0, 2}}, {Gear{1, 3, 2, 1}, Gear{2, 1, 1, 2}});
  strip->InstantiateReward(reward);
  // The two gears come in the first frame and the three resources in the next. Five would fit in
  // one batch, but the lists do not share one.
  EXPECT_EQ(MadePerFrame(3), (std::vector<size_t>{0, 2, 5, 5}));
  ASSERT_EQ(strip->RewardItems()->size(), 5u);
  EXPECT_NE((*strip->RewardItems())[0]->GetComponent<GearFrame>(), nullptr);
  EXPECT_EQ((*strip->RewardItems())[1]->GetComponent<GearFrame>()->GearId, 2);
  // A reward's gear is a plain Gear with no owned id, so the frame shows 0 there.
  EXPECT_EQ((*strip->RewardItems())[1]->GetComponent<GearFrame>()->OwnedGearId, 0);

  // Building again destroys all five first.
  const std::vector<engine::Ref<engine::GameObject>> before = *strip->RewardItems();
  strip->InstantiateReward(Reward(std::vector<Resource>{{kGem, 1, 1}}));
  // The leading 0 is read before a frame has passed, so the old items are already gone when
  // InstantiateReward returns.
  EXPECT_EQ(MadePerFrame(1), (std::vector<size_t>{0, 1}));
  for (const auto& item : before) EXPECT_FALSE(item);
  // Searches the whole scene, so a frame that was dropped from the list but not destroyed would be
  // counted too.
  EXPECT_EQ(engine::FindObjectsOfType<ResourceFrame>().size(), 1u);

  strip->InstantiateReward(Reward(std::vector<Resource>(12, Resource{kGold, 0, 1})));
  // Twelve resources are made as 5, 5 and 2, and the last frame adds nothing.
  EXPECT_EQ(MadePerFrame(4), (std::vector<size_t>{0, 5, 10, 12, 12}));
}

TEST_F(RewardStripTest, ResourcesAreShownByKindAndTheCallersBundleIsReordered) {
  // The two gold entries differ in amount, 100 and -1, so the expected order also shows that equal
  // kinds are not swapped.
  Reward reward(std::vector<Resource>{{kDiamond, 0, 5}, {kChest, 2, 1}, {kGold, 0, 100}, {kHeroShard, 12, 3},
                                      {kGem, 1, 2}, {kGold, 0, -1}});
  strip->InstantiateReward(reward);
  // Six resources take two batches, so the build has to finish before the kinds are read.
  Settle();
  EXPECT_EQ(ResourceKinds(), (std::vector<int32_t>{kChest, kHeroShard, kGem, kDiamond, kGold, kGold}));
  // The caller's list is the strip's order now, equal kinds in their order.
  EXPECT_EQ(reward.Resources, (std::vector<Resource>{{kChest, 2, 1}, {kHeroShard, 12, 3}, {kGem, 1, 2}, {kDiamond, 0, 5},
                                                     {kGold, 0, 100}, {kGold, 0, -1}}));
  EXPECT_EQ(strip->Reward(), reward);
  const auto& items = *strip->RewardItems();
  EXPECT_EQ(Picture(items[0]->GetComponent<ResourceFrame>()->imageResource.get()), "Chest_2.png");
  EXPECT_EQ(Picture(items[1]->GetComponent<ResourceFrame>()->imageResource.get()), "Shard_12.png");
  // A chapter's possible rewards carry no amount.
  EXPECT_TRUE(items[4]->GetComponent<ResourceFrame>()->amountWrp->activeSelf());
  // The amount of -1 hides the amount box, while the gold entry with 100 shows it.
  EXPECT_FALSE(items[5]->GetComponent<ResourceFrame>()->amountWrp->activeSelf());
}

TEST_F(RewardStripTest, ClearingDuringABuildStopsIt) {
  strip->InstantiateReward(Reward(std::vector<Resource>(12, Resource{kGold, 0, 1})));
  harness_.Frame();
  // The build is now part-way, with seven of the twelve still to be made. Without this check the
  // clear could be tested against a build that had not begun or was over.
  ASSERT_EQ(Made(), 5u);
  strip->ClearRewardGoj();
  EXPECT_FALSE(strip->HaveLoadRewardGoj());
  // The remaining seven would need two frames, so four give a build that was still running time to
  // show itself.
  harness_.RunFrames(4);
  EXPECT_FALSE(strip->RewardItems().has_value());
  EXPECT_TRUE(engine::FindObjectsOfType<ResourceFrame>().empty());
  // Clearing also has to give back the asset handles taken for the frames, not just destroy the
  // objects.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
}

class ChestItemTest : public ItemWidgetsTest {
 protected:
  // The chest is added to the owned ones first, so that its removal at expiry can be seen, and the
  // listener is attached before Init starts the countdown.
  ChestItem* Tile(const OwnedChest& chest) {
    Resources().OwnedChestData->AddOwnedChest({chest});
    auto* tile = Make<ChestItem>(addr::kChestItemAddress);
    tile->OnCountdownZero.Add([this](const OwnedChest& c) { expired.push_back(c.OwnedChestId); });
    tile->Init(chest);
    return tile;
  }
  bool Owned(int32_t ownedChestId) {
    for (const auto& c : Resources().OwnedChestData->ReadOnlyOwnedChests()) {
      if (c.OwnedChestId == ownedChestId) return true;
    }
    return false;
  }
  // Owned ids in the order they expired. A chest reported twice would appear twice.
  std::vector<int32_t> expired;
};

TEST_F(ChestItemTest, TheCountdownFallsOnceASecondAndAClickReportsTheChest) {
  // Half a second past a whole one, so that a tick landing a frame late still reads the same.
  ChestItem* tile = Tile({7, 2, TimeCountdown(65.5, engine::DateTime::UtcNow())});
  std::vector<int32_t> clicked;
  tile->OnClickEvent.Add([&](const OwnedChest& c) { clicked.push_back(c.OwnedChestId); });
  // The fraction is dropped: 65.5 s reads as 01:05.
  EXPECT_EQ(tile->timeCountdown->text(), "01:05");
  EXPECT_EQ(tile->textChestName->text(), "Silver Chest");
  harness_.Advance(0.6);
  EXPECT_EQ(tile->timeCountdown->text(), "01:05");  // 64.9 s left, but no tick yet
  // 1.1 s have passed in total, so the first tick has come, with about 64.4 s left.
  harness_.Advance(0.5);
  EXPECT_EQ(tile->timeCountdown->text(), "01:04");
  harness_.SetTimeScale(0);  // real time: a paused battle does not stop it
  // With the time scale at 0, a countdown on scaled time would stay at 01:04.
  harness_.Advance(1.0);
  EXPECT_EQ(tile->timeCountdown->text(), "01:03");
  harness_.SetTimeScale(1);
  EXPECT_EQ(Picture(tile->imgChest.get()), "Chest_2.png");
  Tap(tile);
  EXPECT_EQ(clicked, (std::vector<int32_t>{7}));
  EXPECT_TRUE(expired.empty());
}

TEST_F(ChestItemTest, AChestAtZeroExpiresOneSecondLaterAndIsRemoved) {
  // A countdown that starts at 0 shows 00:00 at once, but the event waits for the first tick,
  // between 0.9 s and 1.1 s below.
  ChestItem* tile = Tile({8, 3, TimeCountdown(0)});
  EXPECT_EQ(tile->timeCountdown->text(), "00:00");
  harness_.Advance(0.9);
  EXPECT_TRUE(expired.empty());
  EXPECT_TRUE(Owned(8));
  harness_.Advance(0.2);
  EXPECT_EQ(expired, (std::vector<int32_t>{8}));
  EXPECT_FALSE(Owned(8));
  harness_.Advance(3);
  EXPECT_EQ(expired, (std::vector<int32_t>{8}));  // the countdown ended
}

TEST_F(ChestItemTest, RegainingFocusAfterZeroExpiresAtOnce) {
  // The two chests lie on either side of the minute that passes: 30 s runs out, 3600 s does not.
  Tile({9, 2, TimeCountdown(30)});
  ChestItem* other = Tile({10, 3, TimeCountdown(3600)});
  // The app comes back after a minute in the background.
  engine::Clock::SetUtcNow(engine::DateTime::FromTicks(engine::Clock::UtcTicks(), engine::DateTimeKind::Utc).AddSeconds(60));
  // Moving the clock runs no tick. It is the focus event that makes the tiles work out their time
  // again: 30 - 60 is below 0 and expires, 3600 - 60 = 3540 s reads 59:00.
  engine::Engine::Get().SendApplicationFocus(true);
  EXPECT_EQ(expired, (std::vector<int32_t>{9}));
  EXPECT_FALSE(Owned(9));
  EXPECT_EQ(other->timeCountdown->text(), "59:00");
  EXPECT_TRUE(Owned(10));
}

}  // namespace
}  // namespace gamedata_test
