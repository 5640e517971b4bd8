// The local doubles of the phone platform: the text forms of their scripts, the advert queue with
// its events and delays, analytics available or not, and the online-services start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/adverts.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/local_scripts.h"
#include "engine/sdk/online_services.h"
#include "engine/sdk/sign_in.h"
#include "engine/test/harness.h"

namespace {

using namespace engine::sdk;
using Kind = AdvertOutcome::Kind;

TEST(LocalScriptsTest, TheTextFormsReadAsScripted) {
  std::string error;
  auto accept = ParseSignInScript("accept:g-7:Kim:kim@example.org", error);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->kind, SignInScript::Kind::Accept);
  EXPECT_EQ(accept->accountId, "g-7");
  EXPECT_EQ(accept->userName, "Kim");
  EXPECT_EQ(accept->email, "kim@example.org");
  auto bare = ParseSignInScript("accept:g-7", error);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->userName, "g-7");
  EXPECT_EQ(bare->email, "g-7@local.invalid");
  EXPECT_EQ(ParseSignInScript("decline", error)->kind, SignInScript::Kind::Decline);
  EXPECT_EQ(ParseSignInScript("fail", error)->kind, SignInScript::Kind::Fail);
  EXPECT_EQ(ParseSignInScript("never", error)->kind, SignInScript::Kind::Never);
  // These are an empty text, a missing id, an empty id, one field too many and an unknown word.
  for (const char* bad : {"", "accept", "accept:", "accept:a:b:c:d", "yes"}) {
    SCOPED_TRACE(bad);
    // Cleared on each pass, so a message left by the previous text cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(ParseSignInScript(bad, error));
    EXPECT_FALSE(error.empty());
  }

  // Entries are separated by commas, and "@" with a number of seconds is optional; a delay of 0 is
  // accepted.
  auto queue = ParseAdvertScript("rewarded@2.5,closed,unavailable,failed@0", error);
  ASSERT_TRUE(queue);
  ASSERT_EQ(queue->size(), 4u);
  EXPECT_EQ((*queue)[0].kind, Kind::Rewarded);
  EXPECT_DOUBLE_EQ((*queue)[0].delaySeconds, 2.5);
  EXPECT_EQ((*queue)[1].kind, Kind::Closed);
  EXPECT_EQ((*queue)[2].kind, Kind::Unavailable);
  EXPECT_EQ((*queue)[3].kind, Kind::Failed);
  // An empty text is a valid, empty queue here, while the sign-in form refuses it.
  EXPECT_TRUE(ParseAdvertScript("", error)->empty());
  // A trailing comma, an unknown kind, and delays that are missing, negative, not a number or
  // followed by a unit are each refused.
  for (const char* bad : {"rewarded,", "shown", "closed@", "closed@-1", "closed@x", "closed@1s"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseAdvertScript(bad, error));
  }

  EXPECT_EQ(ParseAnalyticsScript("available", error), true);
  EXPECT_EQ(ParseAnalyticsScript("unavailable", error), false);
  EXPECT_FALSE(ParseAnalyticsScript("on", error));
}

TEST(LocalScriptsTest, ANewEngineStatesDoublesStartWithTheProcessScripts) {
  engine::test::Harness harness;
  LocalScripts scripts;
  scripts.signIn.kind = SignInScript::Kind::Fail;
  scripts.adverts = {{Kind::Closed, 0}};
  scripts.analyticsAvailable = false;
  // Has to come before the reset, because the doubles of the new state take their start values
  // from these scripts.
  SetLocalScripts(scripts);
  engine::Engine::Reset();
  EXPECT_EQ(LocalSignIn::Get().Script().kind, SignInScript::Kind::Fail);
  EXPECT_EQ(LocalAdverts::Get().Outcomes().size(), 1u);
  EXPECT_FALSE(LocalAnalytics::Get().Available());
  // The scripts belong to the process, not to the engine state, so leaving them would change the
  // doubles of later tests.
  SetLocalScripts(LocalScripts{});
}

// Subscribes to the advert events and writes each one down as text, so a test can compare both
// which events came and their order.
class LocalAdvertsTest : public ::testing::Test {
 protected:
  LocalAdvertsTest() {
    // The harness is a member, so it is already constructed when this body runs and the handlers
    // are added to the double of this test's engine state.
    IRewardedAdverts& ads = Adverts();
    ads.Opened.Add([this] { events.push_back("opened"); });
    ads.Closed.Add([this] { events.push_back("closed"); });
    ads.AvailabilityChanged.Add([this](bool on) { events.push_back(on ? "available" : "not available"); });
    ads.Started.Add([this] { events.push_back("started"); });
    ads.Ended.Add([this] { events.push_back("ended"); });
    ads.Rewarded.Add([this](const AdPlacement& p) { events.push_back("rewarded " + p.placementName); });
    ads.ShowFailed.Add([this](const AdShowError&) { events.push_back("show failed"); });
  }
  // Asks as the game does: available? then show.
  void Offer(const std::string& placement) {
    if (Adverts().IsRewardedVideoAvailable()) Adverts().ShowRewardedVideo(placement);
  }

  engine::test::Harness harness{0.1};
  std::vector<std::string> events;
};

TEST_F(LocalAdvertsTest, TheQueueOfOutcomesPlaysInOrderOnLaterFrames) {
  // The entries are used from the front: Battle uses up Unavailable, LuckyWheel gets Rewarded
  // after 3 seconds, ChestList gets Closed and BossCastle gets Failed.
  LocalAdverts::Get().SetOutcomes({{Kind::Unavailable, 0}, {Kind::Rewarded, 3}, {Kind::Closed, 0}, {Kind::Failed, 0}});
  Adverts().SetUserId("40321");
  Adverts().Initialize("0123456789abcdef", {IRewardedAdverts::kRewardedVideoUnit});
  harness.RunFrames(1);
  // The first entry is Unavailable, so that is what initialisation reports, one frame later.
  EXPECT_EQ(events, std::vector<std::string>{"not available"});

  // A null placement offers nothing and only lets time pass; the events must match exactly, in
  // order.
  struct Step {
    const char* placement;
    double seconds;
    std::vector<std::string> events;
  };
  // LuckyWheel's advert lasts 3 seconds: 2.9 stop just short of its end and the next 0.5 pass it.
  // After ChestList no change is reported, because the Failed entry still counts as available;
  // after BossCastle the queue is empty, so "not available" follows.
  const std::vector<Step> steps = {
      {"Battle", 0.3, {}},  // the unavailable entry answers the question and is used up
      {"LuckyWheel", 2.9, {"opened", "started"}},
      {nullptr, 0.5, {"ended", "rewarded LuckyWheel", "closed", "available"}},
      {"ChestList", 0.3, {"opened", "started", "ended", "closed"}},
      {"BossCastle", 0.3, {"show failed", "not available"}},
      {"AdsChain", 0.3, {}},  // the queue is empty: nothing to show
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.placement ? s.placement : "(waiting)");
    // Leaves only what this step causes, so each expected list stands on its own.
    events.clear();
    if (s.placement) Offer(s.placement);
    EXPECT_TRUE(events.empty());  // nothing inside the call
    harness.Advance(s.seconds);
    EXPECT_EQ(events, s.events);
  }
  const std::vector<std::string>& calls = LocalAdverts::Get().Calls();
  EXPECT_EQ(calls.front(), "SetUserId 40321");
  // The recorded call gives only the length of the key, 16 characters, not its text; the loop
  // below holds the log to the same rule.
  EXPECT_EQ(calls[1], "Initialize key(16 characters) rewardedvideo");
  EXPECT_EQ(LocalAdverts::Get().AppKey(), "0123456789abcdef");
  for (const engine::LogEntry& entry : harness.logs()) {
    EXPECT_EQ(entry.message.find("0123456789abcdef"), std::string::npos) << entry.message;
  }
}

TEST_F(LocalAdvertsTest, NothingIsAvailableBeforeInitAndAShowOfNothingFails) {
  LocalAdverts::Get().SetOutcomes({{Kind::Rewarded, 0}});
  EXPECT_FALSE(Adverts().IsRewardedVideoAvailable());
  // Shown without regard to the answer above, to reach the failure that Offer would avoid.
  Adverts().ShowRewardedVideo("Battle");
  harness.RunFrames(1);
  EXPECT_EQ(events, std::vector<std::string>{"show failed"});
  EXPECT_EQ(LocalAdverts::Get().Outcomes().size(), 1u);  // still there for after Initialize
}

TEST_F(LocalAdvertsTest, ServerParametersAreKeptInTheirOrder) {
  // Recorded as the first call, which is why the parameters are looked up at index 1 further down.
  Adverts().ClearRewardedVideoServerParameters();
  Adverts().SetRewardedVideoServerParameters({{"resources", R"({"reviewed_resources":[]})"}, {"ads_view_history_id", "7"}});
  EXPECT_EQ(LocalAdverts::Get().ServerParameters(),
            (AdServerParameters{{"resources", R"({"reviewed_resources":[]})"}, {"ads_view_history_id", "7"}}));
  Adverts().ClearRewardedVideoServerParameters();
  EXPECT_TRUE(LocalAdverts::Get().ServerParameters().empty());
  Adverts().SetApplicationPaused(true);
  EXPECT_TRUE(LocalAdverts::Get().Paused());
  // The record joins each name and value with "=" and keeps the order in which they were given.
  EXPECT_EQ(LocalAdverts::Get().Calls()[1],
            R"(SetRewardedVideoServerParameters resources={"reviewed_resources":[]} ads_view_history_id=7)");
}

TEST(LocalAnalyticsTest, TheDependencyCheckAnswersOnALaterFrameAsScripted) {
  for (bool available : {true, false}) {
    SCOPED_TRACE(available);
    // Built inside the loop, so the second pass starts with its own harness and nothing carried
    // over from the first.
    engine::test::Harness harness;
    LocalAnalytics::Get().SetAvailable(available);
    auto check = Analytics().CheckAndFixDependencies();
    // Callers cannot rely on an answer inside the call, even though the double already knows it.
    EXPECT_FALSE(check.IsCompleted());
    harness.RunFrames(1);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), available ? AnalyticsDependencyStatus::Available : AnalyticsDependencyStatus::Unavailable);
    // The default instance exists only when the check reports the service as available.
    EXPECT_EQ(Analytics().DefaultInstance().has_value(), available);
  }
}

TEST(LocalAnalyticsTest, EventsAreKeptWithTheirParameters) {
  engine::test::Harness harness;
  Analytics().SetCollectionEnabled(true);
  Analytics().SetUserId("40321");
  Analytics().SetSessionTimeout(engine::TimeSpan::FromMinutes(30));
  Analytics().LogEvent(IAnalytics::kEventLogin);
  Analytics().LogEvent("event_complete_chapter", {{"account_level", int64_t{5}}, {"chapter_id", int64_t{12}}});
  Analytics().LogEvent("event_unlock_item", {{"hero", std::string("Ember")}});
  const LocalAnalytics& analytics = LocalAnalytics::Get();
  EXPECT_TRUE(analytics.CollectionEnabled());
  EXPECT_EQ(analytics.UserId(), "40321");
  EXPECT_EQ(analytics.SessionTimeout().TotalMinutes(), 30);
  ASSERT_EQ(analytics.Events().size(), 3u);
  EXPECT_EQ(analytics.Events()[0], (AnalyticsEvent{"login", {}}));
  EXPECT_EQ(analytics.Events()[1],
            (AnalyticsEvent{"event_complete_chapter", {{"account_level", int64_t{5}}, {"chapter_id", int64_t{12}}}}));
  // Comparing variants checks the held type as well as the value, so a text stored as a number
  // would not match.
  EXPECT_EQ(analytics.Events()[2].parameters[0].value, (std::variant<int64_t, std::string>{std::string("Ember")}));
}

TEST(LocalOnlineServicesTest, TheStartCompletesOnALaterFrame) {
  engine::test::Harness harness;
  auto start = OnlineServices().Initialize("production");
  // The start must not complete inside the call, so code that uses the services has to await it.
  EXPECT_FALSE(start.IsCompleted());
  harness.RunFrames(1);
  EXPECT_TRUE(start.IsCompletedSuccessfully());
  EXPECT_EQ(LocalOnlineServices::Get().Environments(), std::vector<std::string>{"production"});
}

TEST(LocalSignInTest, AnAnswerStillQueuedWhenTheEngineStateGoesIsDropped) {
  engine::test::Harness harness;
  LocalSignIn& signIn = LocalSignIn::Get();
  // Initialize and Activate come first so that the request is one the double would answer.
  signIn.Initialize({});
  signIn.Activate();
  bool answered = false;
  signIn.Authenticate(SignInInteractivity::NoPrompt, [&](SignInStatus) { answered = true; });
  // No frame has run since the request, so its answer is still waiting when the state is torn
  // down.
  engine::Engine::Reset();
  // Gives an answer that had survived the reset the chance to arrive; without these frames the
  // check below would prove nothing.
  harness.RunFrames(2);
  EXPECT_FALSE(answered);
}

}  // namespace
