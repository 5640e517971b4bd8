// The mailbox (scene Mail) on the screen test bed: the first mail shown at opening, paging in
// batches of ten and from the server (a page overlapping the cache, the end of the mails), an
// empty mailbox that still loads, a mail opened from its cache without a call, a reward claimed
// (the goods the server names shown, the flags saved at once), and overlapping detail loads in
// which the last request wins.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "screens/meta/mail/mail_panel.h"
#include "testbed/screen_test.h"
#include "tests/screens/meta_popups.h"

namespace {

using Palvex::GameData::Data::Mail;
using Palvex::GameData::Data::Reward;
using Palvex::GUI::Mail::MailPanel;
using Palvex::GUI::Mail::MailTitleExcerpt;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

constexpr int32_t kPlain = 1;
constexpr int32_t kReward = 2;

// Mails with ids `from` down to `from - count + 1` (newest first): plain, unread, no body.
std::vector<Mail> Mails(int32_t from, int32_t count, int32_t type = kPlain) {
  std::vector<Mail> mails;
  for (int32_t id = from; id > from - count; --id) {
    mails.push_back(Mail{
        id, "Title " + std::to_string(id), "Excerpt " + std::to_string(id), type, "", false, false, "", false, {}});
  }
  return mails;
}

// A server page of plain mails with these ids.
nlohmann::json Page(const std::vector<int32_t>& ids) {
  nlohmann::json mails = nlohmann::json::array();
  for (int32_t id : ids) {
    mails.push_back({{"id", id},
                     {"title", "Title " + std::to_string(id)},
                     {"excerpt", "e"},
                     {"mail_type_id", kPlain},
                     {"publish_time", "2024-05-01T08:00:00Z"},
                     {"is_read", false}});
  }
  return {{"mails", mails}};
}

nlohmann::json Goods(int32_t resource, int32_t amount) {
  return {{"reviewed_resources", {{{"resource_id", resource}, {"resource_subtype_id", 0}, {"amount", amount}}}},
          {"reviewed_gears", nlohmann::json::array()}};
}

class MailboxTest : public testbed::ScreenTest {
 protected:
  // The mailbox over `mails` as the cache; every body is "Body <id>".
  void Open(std::vector<Mail> mails) {
    bed.Answers("GET", "mail/get_mail_body", {ScreenTestBed::Json({{"body", "Body"}})});
    bed.Enter(SceneEnum::Mail, [&mails](Palvex::GameData::LocalDataManager& data) { data.MailMng.Mails = mails; });
    panel = engine::FindObjectOfType<MailPanel>();
    ASSERT_NE(panel, nullptr);
  }
  std::vector<int32_t> RowIds() const {
    std::vector<int32_t> ids;
    for (const auto& row : panel->mailTitleExcerpts) ids.push_back(row->Id);
    return ids;
  }
  static const Mail& Cached(int32_t id) {
    for (const Mail& m : ScreenTestBed::Data().MailMng.Mails) {
      if (m.Id == id) return m;
    }
    throw std::out_of_range("no mail " + std::to_string(id));
  }
  // The mail cache as it stands on disk.
  std::vector<Mail> OnDisk() {
    Palvex::GameData::MailManager reader(*ScreenTestBed::Data().SaveLoadManager);
    bed.harness.Await(reader.LoadCacheFromDisk());
    return reader.Mails;
  }
  // Scrolls the list to its end and taps the load-more button there.
  void LoadMore() {
    panel->gojListMailWrp->GetComponentInParent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    bed.harness.Frame();
    bed.scenario.Tap("BtnLoadMore");
    bed.Settle();
  }

  MailPanel* panel = nullptr;
};

TEST_F(MailboxTest, OpeningShowsTheFirstMailAndMarksItRead) {
  std::vector<Mail> mails = Mails(12, 2);
  Open(mails);
  EXPECT_EQ(RowIds(), (std::vector<int32_t>{12, 11}));
  EXPECT_EQ(panel->ActiveMailId(), 12);
  ASSERT_TRUE(panel->mailContent);
  EXPECT_EQ(panel->mailContent->Title(), "Title 12");
  EXPECT_EQ(panel->mailContent->Content(), "Body");
  // 2 mails: no more to load.
  EXPECT_FALSE(panel->IsHaveMore());
  // The read flag on disk at once, not only when the screen is left.
  EXPECT_TRUE(Cached(12).IsRead);
  EXPECT_TRUE(OnDisk().front().IsRead);
  EXPECT_EQ(OnDisk().front().Body, "Body");
}

// 25 cached mails: two batches from the cache, then the server; a page that repeats the oldest
// cached mail (the overlap row) adds only the mails not held; an empty page ends the paging.
TEST_F(MailboxTest, MoreMailsComeFromTheCacheInTensThenFromTheServer) {
  Open(Mails(100, 25));
  EXPECT_EQ(panel->mailTitleExcerpts.size(), 10u);
  EXPECT_TRUE(panel->IsHaveMore());
  LoadMore();
  EXPECT_EQ(panel->mailTitleExcerpts.size(), 20u);
  LoadMore();
  EXPECT_EQ(panel->mailTitleExcerpts.size(), 25u);
  EXPECT_TRUE(bed.Requests("GET", "mail/list_more_mails").empty());

  bed.Answers("GET", "mail/list_more_mails", {ScreenTestBed::Json(Page({76, 75, 74}))});
  bed.Answers("GET", "mail/check_mail_reward_claims",
              {ScreenTestBed::Json({{"claim_histories", {{{"mail_id", 74}, {"is_claimed", true}}}}})});
  LoadMore();
  const auto asked = bed.Requests("GET", "mail/list_more_mails");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query, "first_id=76");
  const auto claims = bed.Requests("GET", "mail/check_mail_reward_claims");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].query, "mail_ids=75,74");
  ASSERT_EQ(panel->mailTitleExcerpts.size(), 27u);
  EXPECT_EQ(RowIds().back(), 74);
  EXPECT_TRUE(Cached(74).IsClaim);
  EXPECT_FALSE(Cached(75).IsClaim);

  bed.Answers("GET", "mail/list_more_mails", {ScreenTestBed::Json(Page({}))});
  LoadMore();
  EXPECT_FALSE(panel->IsHaveMore());
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"Toast:All emails have been loaded"}));
  EXPECT_EQ(panel->mailTitleExcerpts.size(), 27u);
}

// Load-more pressed while the opening's batch of rows is still being made does nothing, so the
// rows stay in the order of the mails.
TEST_F(MailboxTest, APressWhileRowsAreBeingMadeDoesNothing) {
  Open(Mails(100, 25));
  engine::SceneManager::LoadScene(static_cast<int>(SceneEnum::Mail));
  bed.harness.Advance(3 * ScreenTestBed::kFrameSeconds);
  panel = engine::FindObjectOfType<MailPanel>();
  ASSERT_LT(panel->mailTitleExcerpts.size(), 10u);
  panel->LoadMoreMail();
  bed.Settle();
  std::vector<int32_t> expected;
  for (int32_t id = 100; id > 90; --id) expected.push_back(id);
  EXPECT_EQ(RowIds(), expected);
}

TEST_F(MailboxTest, TenCachedMailsKeepTheButtonAndTheNextPressAsksTheServer) {
  Open(Mails(50, 10));
  EXPECT_EQ(panel->mailTitleExcerpts.size(), 10u);
  EXPECT_TRUE(panel->IsHaveMore());
  bed.Answers("GET", "mail/list_more_mails", {ScreenTestBed::Json(Page({40}))});
  LoadMore();
  ASSERT_EQ(bed.Requests("GET", "mail/list_more_mails").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "mail/list_more_mails")[0].query, "first_id=41");
  EXPECT_EQ(RowIds().back(), 40);
}

// Without a cached mail the notice shows and no pane is made, but the button stays: its press asks
// for the latest mails, which replace the notice with their rows and the first mail on the pane.
TEST_F(MailboxTest, AnEmptyMailboxStillLoadsMail) {
  Open({});
  EXPECT_TRUE(panel->gojMailEmpty->activeSelf());
  EXPECT_FALSE(panel->mailContent);
  EXPECT_TRUE(panel->btnLoadmore->gameObject()->activeInHierarchy());

  bed.Answers("GET", "mail/list_latest_mails", {ScreenTestBed::Json(Page({31, 30}))});
  LoadMore();
  const auto asked = bed.Requests("GET", "mail/list_latest_mails");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query, "last_id=0");
  EXPECT_FALSE(panel->gojMailEmpty->activeSelf());
  EXPECT_EQ(RowIds(), (std::vector<int32_t>{31, 30}));
  ASSERT_TRUE(panel->mailContent);
  EXPECT_EQ(panel->mailContent->Title(), "Title 31");
  EXPECT_EQ(panel->ActiveMailId(), 31);
}

// A plain mail with its body cached and a reward mail with its goods reviewed open without a call;
// the mail on display does nothing when its row is tapped again.
TEST_F(MailboxTest, CachedMailsOpenWithoutACallAndTheShownRowDoesNothing) {
  std::vector<Mail> mails = Mails(20, 2);
  mails[0].Body = "Kept body";
  mails[0].IsRead = true;
  mails[1].MailTypeId = kReward;
  mails[1].Body = "Gift";
  mails[1].IsRead = true;
  mails[1].IsReview = true;
  mails[1].Reward = Reward{{{2, 0, 300}}, {}};
  Open(mails);
  bed.scenario.Tap("Excerpt 19");
  bed.Settle();
  EXPECT_EQ(panel->mailContent->Title(), "Title 19");
  EXPECT_EQ(panel->mailContent->Content(), "Gift");
  EXPECT_TRUE(panel->mailContent->IsRewardShown());
  bed.scenario.Tap("Excerpt 20");
  bed.Settle();
  bed.scenario.Tap("Excerpt 20");
  bed.Settle();
  EXPECT_EQ(panel->mailContent->Content(), "Kept body");
  EXPECT_FALSE(panel->mailContent->IsRewardShown());
  EXPECT_TRUE(bed.Requests().empty());
}

// A reward mail: body and goods fetched together; the claim posts the mail's id and the reward popup
// shows what the server says was claimed (not the reviewed goods); the mail, its row and the disk
// say claimed at once, the mail dot's notice no longer passes.
TEST_F(MailboxTest, ARewardMailIsClaimedWithTheGoodsTheServerNames) {
  std::vector<Mail> mails = Mails(12, 1, kReward);
  bed.Answers("GET", "mail/review_mail_reward",
              {ScreenTestBed::Json({{"mail_id", 12}, {"reviewed_goods", Goods(2, 500)}, {"is_claimed", false}})});
  Open(mails);
  ASSERT_TRUE(panel->mailContent->IsRewardShown());
  EXPECT_FALSE(panel->mailContent->IsClaim());
  const int32_t diamonds = ScreenTestBed::Data().ResourceMng.GetOwnedResource(1, 0).Amount;

  bed.Answers("POST", "mail/claim_mail_reward",
              {ScreenTestBed::Json({{"mail_id", 12},
                                    {"claimed_time", "2024-05-02T08:00:00Z"},
                                    {"claimed_goods", meta_test::Claimed(1, 40)}})});
  bed.scenario.Tap("BtnGetReward");
  bed.Settle();
  const auto claims = bed.Requests("POST", "mail/claim_mail_reward");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].body, (nlohmann::json{{"mail_id", 12}}));
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"YouGotReward"}));
  EXPECT_EQ(meta_test::RewardShown(), (Reward{{{1, 0, 40}}, {}}));
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedResource(1, 0).Amount, diamonds + 40);
  EXPECT_TRUE(panel->mailContent->IsClaim());
  EXPECT_FALSE(panel->RowOf(12)->gojHighlightUnread->activeSelf());
  EXPECT_TRUE(Cached(12).IsClaim);
  EXPECT_TRUE(OnDisk().front().IsClaim);
  EXPECT_FALSE(Palvex::GUI::Common::Notice::MailsNotice().CheckHaveNotice().Pass);
}

// Two detail loads in flight: the later request is shown whatever order the answers come in, and
// the earlier one only fills its cached mail; a preview that comes after another mail was chosen
// puts no claim button on the pane.
TEST_F(MailboxTest, TheLastMailAskedForIsTheOneShown) {
  std::vector<Mail> mails = Mails(12, 3);
  mails[1].MailTypeId = kReward;
  Open(mails);
  bed.Answers("GET", "mail/get_mail_body?mail_id=11", {ScreenTestBed::Json({{"body", "Slow gift"}}).After(0.5)});
  bed.Answers(
      "GET", "mail/review_mail_reward",
      {ScreenTestBed::Json({{"mail_id", 11}, {"reviewed_goods", Goods(2, 500)}, {"is_claimed", false}}).After(0.5)});
  bed.Answers("GET", "mail/get_mail_body?mail_id=10", {ScreenTestBed::Json({{"body", "Quick note"}}).After(0.1)});
  panel->ShowMailDetail(11);
  panel->ShowMailDetail(10);
  bed.Settle();
  EXPECT_EQ(panel->mailContent->Title(), "Title 10");
  EXPECT_EQ(panel->mailContent->Content(), "Quick note");
  EXPECT_FALSE(panel->mailContent->IsRewardShown());
  EXPECT_FALSE(panel->mailContent->btnGetReward->gameObject()->activeSelf());
  EXPECT_EQ(panel->mailContent->MailId, 10);
  EXPECT_EQ(panel->ActiveMailId(), 10);
  // The slow answers still reached their mail.
  EXPECT_EQ(Cached(11).Body, "Slow gift");
  ASSERT_TRUE(Cached(11).Reward.has_value());
  EXPECT_TRUE(Cached(11).IsRead);

  // Back to the mail whose answers were overtaken: shown from the cache, no call.
  bed.ForgetRequests();
  panel->ShowMailDetail(11);
  bed.Settle();
  EXPECT_EQ(panel->mailContent->Content(), "Slow gift");
  EXPECT_TRUE(panel->mailContent->IsRewardShown());
  EXPECT_EQ(panel->mailContent->MailId, 11);
  EXPECT_TRUE(bed.Requests().empty());
}

TEST_F(MailboxTest, ARefusedBodyLeavesTheTitleAloneAndMarksNoRow) {
  Open(Mails(12, 2));
  bed.Answers("GET", "mail/get_mail_body", {ScreenTestBed::Refusal(400, 121)});
  bed.scenario.Tap("Excerpt 11");
  bed.Settle();
  EXPECT_EQ(panel->mailContent->Title(), "Title 11");
  EXPECT_EQ(panel->mailContent->Content(), "");
  EXPECT_EQ(panel->ActiveMailId(), 12);
  EXPECT_FALSE(Cached(11).IsRead);
}

TEST_F(MailboxTest, LeavingTheScreenWritesTheCache) {
  Open(Mails(12, 2));
  ScreenTestBed::Data().MailMng.Mails[1].Excerpt = "changed while open";
  bed.scenario.Tap("BtnHome");
  bed.Settle();
  EXPECT_EQ(OnDisk().at(1).Excerpt, "changed while open");
}

}  // namespace
