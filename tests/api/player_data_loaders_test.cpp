// The loaders of the player-data loading, one by one, against the fixture server: the mail merge,
// the daily-reward cycle, the campaign chaining, the pair of owned items, the required calls, and
// the bar step of a player who unlocked nothing yet.
#include <climits>
#include <string>
#include <vector>

#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "net/client/http_exception.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

using Palvex::GameData::Data::Mail;

class LoadersTest : public StartupFixture {
 protected:
  void SetUp() override {
    StandWithoutStartUp();
    ctrl = LoaderCtrl();
  }
  static std::string MailsJson(const std::vector<int32_t>& ids) {
    nlohmann::json mails = nlohmann::json::array();
    for (int32_t id : ids) {
      mails.push_back({{"id", id}, {"title", "t"}, {"excerpt", "e"}, {"mail_type_id", 1}, {"publish_time", ""}, {"is_read", false}});
    }
    return nlohmann::json{{"mails", mails}}.dump();
  }
  static std::vector<int32_t> MailIds() {
    std::vector<int32_t> ids;
    for (const Mail& m : Data().MailMng.Mails) ids.push_back(m.Id);
    return ids;
  }
  AppLoadingCtrl* ctrl = nullptr;
};

struct MailCase {
  const char* name;
  std::vector<int32_t> cached;
  std::vector<int32_t> listed;
  const char* asked;  // the mail list request
  std::vector<int32_t> after;
  const char* claimsAsked;  // the claim check request, or none
};

class MailMergeTest : public LoadersTest, public ::testing::WithParamInterface<MailCase> {};

const MailCase kMailCases[] = {
    {"empty_cache_takes_the_reply",
     {},
     {60, 59},
     "mail/list_latest_mails?last_id=0",
     {60, 59},
     "mail/check_mail_reward_claims?mail_ids=60,59"},
    {"reply_reaching_the_cache_joins_it",
     {57, 50},
     {60, 59, 58, 57},
     "mail/list_latest_mails?last_id=56",
     {60, 59, 58, 57, 50},
     "mail/check_mail_reward_claims?mail_ids=60,59,58,57,50"},
    {"reply_not_reaching_the_cache_replaces_it",
     {57, 50},
     {80, 79, 61},
     "mail/list_latest_mails?last_id=56",
     {80, 79, 61},
     "mail/check_mail_reward_claims?mail_ids=80,79,61"},
    {"only_the_newest_cached_mail_changes_nothing",
     {57, 50},
     {57},
     "mail/list_latest_mails?last_id=56",
     {57, 50},
     nullptr},
    {"no_mail_changes_nothing", {57, 50}, {}, "mail/list_latest_mails?last_id=56", {57, 50}, nullptr},
    // The lowest id has no id below it: asked from that id, whose reply does not reach it.
    {"newest_cached_at_the_lowest_id",
     {INT32_MIN},
     {60, 59},
     "mail/list_latest_mails?last_id=-2147483648",
     {60, 59},
     "mail/check_mail_reward_claims?mail_ids=60,59"},
    {"the_claim_check_asks_for_the_first_ten",
     {},
     {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     "mail/list_latest_mails?last_id=0",
     {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     "mail/check_mail_reward_claims?mail_ids=12,11,10,9,8,7,6,5,4,3"},
};

TEST_P(MailMergeTest, MergesTheReplyIntoTheCache) {
  const MailCase& c = GetParam();
  for (int32_t id : c.cached) Data().MailMng.Mails.push_back(Mail{id, "old", "", 1, "", false, false, "", false, {}});
  Answers("GET", "mail/list_latest_mails", {Answer::Json(200, MailsJson(c.listed))});
  // A claim history for a mail that is not held changes nothing.
  Answers("GET", "mail/check_mail_reward_claims",
          {Answer::Json(200, R"({"claim_histories":[{"mail_id":999,"is_claimed":true},{"mail_id":60,"is_claimed":true}]})")});
  harness.Await(ctrl->LoadMailData());
  EXPECT_EQ(Sent("GET", c.asked), 1u);
  EXPECT_EQ(MailIds(), c.after);
  const size_t claimChecks = server->Requests("GET", "mail/check_mail_reward_claims").size();
  if (c.claimsAsked) {
    EXPECT_EQ(Sent("GET", c.claimsAsked), 1u);
  } else {
    EXPECT_EQ(claimChecks, 0u);
  }
  for (const Mail& m : Data().MailMng.Mails) EXPECT_EQ(m.IsClaim, m.Id == 60) << m.Id;
}

INSTANTIATE_TEST_SUITE_P(Mails, MailMergeTest, ::testing::ValuesIn(kMailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadersTest, TheDailyRewardCycleIsReplacedOnlyWhenItChanged) {
  struct Case {
    int32_t cycle, day;         // held
    int32_t replyCycle, replyDay;
    bool listAsked;
    int32_t dayAfter;
  };
  const Case cases[] = {{3, 2, 3, 2, false, 2}, {3, 1, 3, 2, false, 2}, {2, 5, 3, 2, true, 2}};
  for (const Case& c : cases) {
    ForgetRequests();
    Data().DailyRewardMng.CycleInfo = {c.cycle, c.day};
    Data().DailyRewardMng.DailyRewards.clear();
    Answers("GET", "reward/get_daily_reward_cycle",
            {Json({{"cycle_number", c.replyCycle}, {"day_in_cycle", c.replyDay}})});
    harness.Await(ctrl->LoadDailyReward());
    EXPECT_EQ(Sent("GET", "reward/list_daily_rewards?cycle_number=3"), c.listAsked ? 1u : 0u) << c.cycle;
    EXPECT_EQ(Data().DailyRewardMng.CycleInfo.CycleNumber, c.replyCycle);
    EXPECT_EQ(Data().DailyRewardMng.CycleInfo.DayInCycle, c.dayAfter);
    EXPECT_EQ(Data().DailyRewardMng.DailyRewards.size(), c.listAsked ? 7u : 0u);
  }
}

// A new cycle whose rewards cannot be read keeps the cycle and the rewards held before, in memory
// and in the cache file, so the next load asks for the new cycle again.
TEST_F(LoadersTest, ANewDailyRewardCycleWhoseRewardsAreRefusedKeepsTheHeldOne) {
  using Palvex::GameData::Data::DailyReward;
  Palvex::GameData::DailyRewardManager& daily = Data().DailyRewardMng;
  const Palvex::GameData::Data::Reward gold{{{2, 0, 500}}, {}};
  const std::vector<DailyReward> held = {{1, true, gold}, {2, false, gold}};
  for (const bool cycleRefused : {false, true}) {
    SCOPED_TRACE(cycleRefused ? "cycle refused" : "rewards refused");
    ForgetRequests();
    daily.CycleInfo = {2, 2};
    daily.DailyRewards = held;
    daily.SaveToDisk();
    Answers("GET", "reward/get_daily_reward_cycle",
            {cycleRefused ? Refusal(400, 240) : Json({{"cycle_number", 3}, {"day_in_cycle", 1}})});
    Answers("GET", "reward/list_daily_rewards", {Refusal(400, 240)});
    harness.Await(ctrl->LoadDailyReward());
    EXPECT_EQ(Sent("GET", "reward/list_daily_rewards?cycle_number=3"), cycleRefused ? 0u : 1u);
    EXPECT_EQ(daily.CycleInfo, (Palvex::GameData::Data::DailyRewardCycleInfo{2, 2}));
    EXPECT_EQ(daily.DailyRewards, held);
    daily.CycleInfo = {};
    daily.DailyRewards.clear();
    harness.Await(daily.LoadCacheFromDisk());
    EXPECT_EQ(daily.CycleInfo, (Palvex::GameData::Data::DailyRewardCycleInfo{2, 2}));
    EXPECT_EQ(daily.DailyRewards, held);
  }
}

// The campaign chains each campaign's chapters in table order (chapters 1-20 the light campaign,
// 21-30 the dark one): the first chapter of each is open; a chapter with a history is open, and
// opens the next only with at least one star.
TEST_F(LoadersTest, TheCampaignOpensChaptersAlongEachCampaign) {
  struct Case {
    const char* histories;
    std::vector<int32_t> open;
    std::vector<int32_t> openActs;
  };
  const Case cases[] = {
      {"[]", {1, 21}, {1, 3}},
      {R"([{"chapter_id":1,"best_result":3},{"chapter_id":2,"best_result":0}])", {1, 2, 21}, {1, 3}},
      {R"([{"chapter_id":10,"best_result":1}])", {1, 10, 11, 21}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Answers("GET", "battle/list_chapter_histories", {Answer::Json(200, std::string(R"({"chapter_histories":)") + c.histories + "}")});
    harness.Await(ctrl->LoadCampaign());
    std::vector<int32_t> open;
    std::vector<int32_t> openActs;
    for (const auto& ch : Data().TDBattleManager.chapters) {
      if (ch.IsUnlock) open.push_back(ch.Id);
    }
    for (const auto& a : Data().TDBattleManager.acts) {
      if (a.IsUnlock) openActs.push_back(a.Id);
    }
    EXPECT_EQ(open, c.open) << c.histories;
    EXPECT_EQ(openActs, c.openActs) << c.histories;
  }
  // Chapter 2 links back to 1 and on to 3; the light campaign's last links to nothing.
  const auto& chapters = Data().TDBattleManager.chapters;
  EXPECT_EQ(chapters[1].PrevChapterId, 1);
  EXPECT_EQ(chapters[1].NextChapterId, 3);
  EXPECT_EQ(chapters[19].NextChapterId, -1);
  EXPECT_EQ(chapters[20].PrevChapterId, -1);

  // A refused read keeps what the last one built.
  Answers("GET", "battle/list_chapter_histories", {Refusal(500)});
  harness.Await(ctrl->LoadCampaign());
  EXPECT_EQ(Data().TDBattleManager.chapters.size(), chapters.size());
}

TEST_F(LoadersTest, OwnedResourcesAndGearsChangeTogetherOrNotAtAll) {
  Data().ResourceMng.SetOwnedResources({{2, 0, 7}});
  Answers("GET", "asset/get_owned_gears", {Refusal(500)});
  harness.Await(ctrl->LoadAllOwnedItems());
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(2, 0).Amount, 7);
  EXPECT_TRUE(Data().ResourceMng.OwnedGears().empty());
}

TEST_F(LoadersTest, ARequiredCallThatFailsEndsTheLoadingWithItsError) {
  Answers("GET", "asset/get_player_details", {Refusal(500, 0, "down")});
  const engine::Task<void> loading = ctrl->LoadingData();
  harness.RunUntil([&] { return loading.IsCompleted(); }, 30);
  ASSERT_TRUE(loading.IsFaulted());
  try {
    std::rethrow_exception(loading.Exception());
  } catch (const Palvex::Extension::HttpException& e) {
    EXPECT_EQ(e.Error.httpStatusCode, 500);
    EXPECT_EQ(e.Error.message, "down");
  }
  // No loader started.
  EXPECT_EQ(GameCalls(), (std::vector<std::string>{"GET account/get_account", "GET asset/get_player_details"}));
}

// A level-1 player unlocked no feature: seven loaders, a step of (0.8 - 0.1) / 7 = 0.1 each.
TEST_F(LoadersTest, APlayerBelowEveryFeatureStartsTheSevenLoaders) {
  Answers("GET", "asset/get_player_details", {Answer::Json(200, R"({"player_id":7,"level":1,"name":"New"})")});
  ctrl->loadingbar = nullptr;
  std::vector<float> values;
  engine::GameObject* barObject = engine::CreateUIObject("Bar");
  auto* bar = barObject->AddComponent<Palvex::GUI::Common::ProgressBar1>();
  bar->slider = engine::CreateUIObjectWith<engine::Slider>("Slider", barObject->transform());
  bar->textPercent = engine::CreateUIObjectWith<engine::Text>("Percent", barObject->transform());
  bar->slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  ctrl->loadingbar = bar;
  engine::GameObject::Create("Harvest")->AddComponent<Palvex::Common::BackgroundAFKResource>();
  harness.Await(ctrl->LoadingData());
  const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  ASSERT_EQ(values.size(), expected.size()) << ::testing::PrintToString(values);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-5) << i;
  for (const std::string& call : GameCalls()) {
    EXPECT_TRUE(call.find("shop/") == std::string::npos && call.find("battle/get_") == std::string::npos) << call;
  }
}

}  // namespace
}  // namespace startup_test
