// The notices of chests, mail, the daily reward, quests and the arena.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "notices_fixture.h"

namespace {

using namespace Palvex::GUI::Common::Notice;
using namespace Palvex::GameData::Data;
using gamedata_test::Describe;

using MetaNoticesTest = gamedata_test::NoticesTest;

// A resource is written as kind, sub-kind, amount. Both kind and sub-kind must match before the
// amount is held against the chest's row: two of {7, 0} open chest 2 but are one short for chest
// 3, and five of {7, 1} do not open chest 2.
TEST_F(MetaNoticesTest, AChestOpensWithTheKeysOfItsRow) {
  // Chest 2 needs 2 keys, chest 3 needs 3.
  struct Case {
    int32_t chestId;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {3, {{7, 0, 2}}, "fail: You don't have enough Key"},
      {3, {{7, 0, 3}}, "pass"},
      {2, {{7, 0, 2}}, "pass"},
      {2, {{7, 1, 5}}, "fail: You don't have enough Key"},  // keys of another sub-kind
  };
  // No chest is named yet, so a check before SetData throws instead of reporting a failed
  // condition.
  ChestOpenNotice notice;
  EXPECT_THROW(notice.CheckHaveNotice(), engine::ArgumentException);
  for (const auto& c : cases) {
    // Hold has to replace the earlier holdings, not add to them: the last case would pass if the
    // two keys of the third were still held.
    Hold(c.held);
    notice.SetData(c.chestId, 40 + c.chestId);
    EXPECT_EQ(Describe(notice.CheckHaveNotice()), c.expected) << c.chestId;
  }
  EXPECT_EQ(notice.OwnedChestId(), 42);
  EXPECT_THROW(ChestOpenNotice(9, 1).CheckHaveNotice(), engine::KeyNotFoundException);
}

// The three owned chests run out after 0, 60 and 3600 seconds, and the clock is moved past each
// limit in turn. One remaining chest that the held keys can open is enough to pass.
TEST_F(MetaNoticesTest, TheChestGridDropsExpiredChestsWhileItChecks) {
  auto ownedIds = [this] {
    std::vector<int32_t> ids;
    for (const auto& c : Resources().OwnedChestData->ReadOnlyOwnedChests()) ids.push_back(c.OwnedChestId);
    return ids;
  };
  Resources().OwnedChestData = std::make_shared<OwnedChestData>(std::vector<OwnedChest>{
      {1, 2, TimeCountdown(0)}, {2, 3, TimeCountdown(60)}, {3, 2, TimeCountdown(3600)}});
  Hold({});
  EXPECT_EQ(Describe(GridChestNotice().CheckHaveNotice()), "fail");  // no keys: no message either
  EXPECT_EQ(ownedIds(), (std::vector<int32_t>{2, 3}));                // the expired chest is gone all the same

  Hold({{7, 0, 3}});
  EXPECT_EQ(Describe(GridChestNotice().CheckHaveNotice()), "pass");
  // One second beyond the limit of owned chest 2. The two keys held next would be too few for it
  // anyway, so the pass comes from owned chest 3.
  harness_.Advance(61);
  Hold({{7, 0, 2}});
  EXPECT_EQ(Describe(GridChestNotice().CheckHaveNotice()), "pass");  // the silver chest
  EXPECT_EQ(ownedIds(), (std::vector<int32_t>{3}));
  harness_.Advance(3600);
  EXPECT_EQ(Describe(GridChestNotice().CheckHaveNotice()), "fail");
  EXPECT_TRUE(ownedIds().empty());
}

// Each of the two types goes by one flag and ignores the other. Plain mail looks at IsRead, so the
// unread one marked as claimed still counts; reward mail looks at IsClaim. The last case puts two
// finished mails first, so it passes only if the search goes on past them.
TEST_F(MetaNoticesTest, MailsCountWhenUnreadPlainOrUnclaimedWithAReward) {
  // Mail types: 1 plain text, 2 text and reward.
  auto mail = [](int32_t type, bool read, bool claimed) {
    Mail m;
    m.MailTypeId = type;
    m.IsRead = read;
    m.IsClaim = claimed;
    return m;
  };
  struct Case {
    std::string what;
    std::vector<Mail> mails;
    std::string expected;
  } cases[] = {
      {"no mail", {}, "fail"},
      {"an unread plain mail", {mail(1, false, false)}, "pass"},
      {"a read plain mail", {mail(1, true, false)}, "fail"},
      {"a read reward mail not claimed", {mail(2, true, false)}, "pass"},
      {"a claimed reward mail not read", {mail(2, false, true)}, "fail"},
      {"mails of other types", {mail(0, false, false), mail(3, false, false)}, "fail"},
      {"the last of several", {mail(1, true, true), mail(2, true, true), mail(1, false, true)}, "pass"},
  };
  for (const auto& c : cases) {
    Root().MailMng.Mails = c.mails;
    EXPECT_EQ(Describe(MailsNotice().CheckHaveNotice()), c.expected) << c.what;
  }
}

// Today's entry is found by its day number, not by its place: with today at 2 and claims {true,
// true, false}, a zero-based index would hit the unclaimed third entry and pass. Only an entry
// that exists and is claimed gives a message; a missing one fails silently.
TEST_F(MetaNoticesTest, TheDailyRewardOfTodayCountsUntilClaimed) {
  auto days = [](std::vector<bool> claimed) {
    std::vector<DailyReward> rewards;
    for (std::size_t i = 0; i < claimed.size(); ++i) rewards.push_back({static_cast<int32_t>(i + 1), claimed[i], {}});
    return rewards;
  };
  struct Case {
    int32_t today;
    std::vector<DailyReward> rewards;
    std::string expected;
  } cases[] = {
      {2, days({true, false, false}), "pass"},
      {2, days({true, true, false}), "fail: No more rewards for you to claim now"},
      {4, days({true, true, false}), "fail"},  // no entry for today
      {0, {}, "fail"},                         // nothing held yet
  };
  for (const auto& c : cases) {
    Root().DailyRewardMng.CycleInfo = {7, c.today};
    Root().DailyRewardMng.DailyRewards = c.rewards;
    EXPECT_EQ(Describe(DailyRewardNotice().CheckHaveNotice()), c.expected) << c.today;
  }
}

// Quests 1 (2 actions) and 2 (1 action); milestones 1 (20 points) and 3 (60 points).
class QuestNoticesTest : public gamedata_test::NoticesTest {
 protected:
  // Both tables must be provided before the load reads them, and Await lets the load finish before
  // a test body runs.
  void SetUp() override {
    NoticesTest::SetUp();
    gamedata_test::ProvideTable<DF_QuestTask>(
        R"([{"Id":1,"Points":5,"Actions":2,"QuestTypeId":1},{"Id":2,"Points":10,"Actions":1,"QuestTypeId":1}])");
    gamedata_test::ProvideTable<DF_QuestMilestone>(
        R"([{"Id":1,"Points":20,"QuestTypeId":1},{"Id":3,"Points":60,"QuestTypeId":1}])");
    harness_.Await(Root().QuestManager.LoadDatabaseData());
  }
  static DailyQuestCycle& Cycle() { return Root().QuestManager.DailyQuestCycle; }
};

// Both thresholds are inclusive: quest 1 counts at 2 actions of 2, and milestone 3 fails at 59
// points and passes at 60. Points come from TotalPoints, not from a sum over quests: the case with
// 20 points holds just quest 1, worth 5, and still reaches milestone 1.
TEST_F(QuestNoticesTest, DailyQuestsCountFinishedUnclaimedQuestsThenReachedUnclaimedMilestones) {
  using Quest = DailyQuestCycle::Quest;
  using Milestone = DailyQuestCycle::Milestone;
  struct Case {
    std::string what;
    int32_t points;
    std::vector<Quest> quests;
    std::vector<Milestone> milestones;
    std::string expected;
  } cases[] = {
      {"nothing done", 0, {{1, false, 0}, {2, false, 0}}, {{1, false}, {3, false}}, "fail"},
      {"a quest at its count", 0, {{1, false, 2}, {2, false, 0}}, {{1, false}, {3, false}}, "pass"},
      {"a quest at its count, claimed", 0, {{1, true, 2}, {2, false, 0}}, {{1, false}, {3, false}}, "fail"},
      {"a milestone's points reached", 20, {{1, true, 2}}, {{1, false}, {3, false}}, "pass"},
      {"the milestone claimed", 59, {{1, true, 2}}, {{1, true}, {3, false}}, "fail"},
      {"the next milestone reached", 60, {}, {{1, true}, {3, false}}, "pass"},
  };
  for (const auto& c : cases) {
    Cycle().TotalPoints = c.points;
    Cycle().Quests = c.quests;
    Cycle().Milestones = c.milestones;
    EXPECT_EQ(Describe(DailyQuestNotice().CheckHaveNotice()), c.expected) << c.what;
    EXPECT_EQ(Describe(QuestNotice().CheckHaveNotice()), c.expected) << c.what;  // no achievements held
  }
}

// A category counts when its completed number has reached the next milestone and that milestone is
// not yet claimed. On a finished ladder next equals last claimed, 25 and 25, so 40 completed gives
// nothing. One qualifying category is enough: 5 of 5 passes beside 19 of 20.
TEST_F(QuestNoticesTest, AchievementsCountACategoryThatCanClaimItsNextMilestone) {
  using Category = Achievement::AchievementCategory;
  // Clears the daily part, because QuestNotice joins both sources and a claimable daily quest
  // would make it pass whatever the achievements hold.
  Cycle() = DailyQuestCycle{};
  struct Case {
    std::string what;
    std::optional<std::vector<Category>> categories;
    std::string expected;
  } cases[] = {
      {"not built", std::nullopt, "fail"},
      {"none", std::vector<Category>{}, "fail"},
      // {id, last claimed, completed, next, range}
      {"below the next milestone", std::vector<Category>{{2, 10, 19, 20, 21}}, "fail"},
      {"at the next milestone", std::vector<Category>{{2, 10, 19, 20, 21}, {4, 3, 5, 5, 41}}, "pass"},
      {"the ladder finished", std::vector<Category>{{2, 25, 40, 25, 21}}, "fail"},
  };
  for (const auto& c : cases) {
    Root().QuestManager.Achievement.AchievementCategories = c.categories;
    EXPECT_EQ(Describe(AchievementNotice().CheckHaveNotice()), c.expected) << c.what;
    EXPECT_EQ(Describe(QuestNotice().CheckHaveNotice()), c.expected) << c.what;
  }
}

// A rank of 1 or more counts as ranked, 250 as much as 1, while 0 and -1 fail even with the reward
// unclaimed. ArenaNotice must agree with the reward notice in each case.
TEST_F(MetaNoticesTest, TheArenaRewardCountsForARankedPlayerUntilClaimed) {
  struct Case {
    int32_t rank;
    bool claimed;
    std::string expected;
  } cases[] = {
      {1, false, "pass"}, {250, false, "pass"}, {1, true, "fail"}, {0, false, "fail"}, {0, true, "fail"}, {-1, false, "fail"},
  };
  for (const auto& c : cases) {
    RewardClaimStatus status;
    status.RankInfo = {c.rank, 1200};
    status.IsClaimed = c.claimed;
    Root().VSBattleManager.ArenaLeaderboard.SetRewardClaimStatus(status);
    EXPECT_EQ(Describe(ArenaRewardNotice().CheckHaveNotice()), c.expected) << c.rank << " " << c.claimed;
    EXPECT_EQ(Describe(ArenaNotice().CheckHaveNotice()), c.expected) << c.rank << " " << c.claimed;
  }
}

}  // namespace
