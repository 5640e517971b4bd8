// The road of one rewarded advert through each surface, with a second surface alive beside it,
// the advert double scripted through each outcome, taps through the real ray cast and the fixture
// server as the game server. After every outcome: the input blocker down, at most one claim (with
// the view's id), music and sound as the saved settings have them, and goods changed only by the
// server's reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test/scenario.h"
#include "tests/api/ad_surfaces_fixture.h"

namespace api_test {
namespace {

using Kind = AdvertOutcome::Kind;

struct Outcome {
  const char* name;
  AdvertOutcome advert;
  bool claims;           // the advert closes, so the surface claims
  bool granted;          // the server grants the claim (else it answers 201, its callback never came)
  std::vector<std::string> toasts;
  bool mutedWhileOnScreen;
};

const std::vector<Outcome> kOutcomes = {
    {"unavailable", {Kind::Unavailable, 0}, false, false, {"Advertisement is not ready"}, false},
    {"failed", {Kind::Failed, 1}, false, false, {"An error occurred while playing the advertisment"}, true},
    {"closed without reward", {Kind::Closed, 2}, true, false, {"Not confirmed yet"}, true},
    {"rewarded then closed", {Kind::Rewarded, 2}, true, true, {}, true},
};

struct Pair {
  const char* name;
  SurfaceKind watched;
  SurfaceKind beside;  // opened first, underneath
};

const std::vector<Pair> kPairs = {
    {"widget beside the chain", SurfaceKind::Widget, SurfaceKind::Chain},
    {"buy-or-watch beside the widget", SurfaceKind::BuyOrWatch, SurfaceKind::Widget},
    {"chain beside the buy-or-watch", SurfaceKind::Chain, SurfaceKind::BuyOrWatch},
};

class AdvertRoadTest : public AdSurfacesFixture {};

TEST_F(AdvertRoadTest, EveryOutcomeEndsWithTheBlockerDownAtMostOneClaimAndTheSoundRestored) {
  for (const Pair& pair : kPairs) {
    for (const Outcome& o : kOutcomes) {
      SCOPED_TRACE(std::string(pair.name) + ": " + o.name);
      ResetPlayer();
      ResetQuest();
      ClosePopups();
      server.ClearRequests();
      const bool chain = pair.watched == SurfaceKind::Chain;
      const char* claimTarget = chain ? kClaimChain : kClaimNormal;
      server.Route("POST", claimTarget,
                   o.granted ? Answer::Json(200, chain ? kChainClaimReply : kNormalClaimReply)
                             : Answer::Json(400, kNotYetBody));
      const OpenSurface beside = Open(pair.beside);
      const OpenSurface watched = Open(pair.watched);
      Script({o.advert});
      Audio()->SetMusic(true);
      Audio()->SetSoundFx(true);
      const PlayerState before = State();

      TapWatch(watched);
      if (o.mutedWhileOnScreen) {
        ASSERT_TRUE(harness.RunUntil([] { return Ads()->AdsHistoryIdOnScreen().has_value(); }, 5));
        EXPECT_FALSE(Audio()->Music());
        EXPECT_FALSE(Audio()->SoundFx());
        EXPECT_EQ(Blocker()->RequestShowCount(), 1);  // the surface's own, until the road ends
        EXPECT_EQ(*Ads()->AdsHistoryIdOnScreen(), 77);
      }
      SettleRoad();

      ExpectOverlaysDown();
      EXPECT_FALSE(Underway(watched));
      // One claim at most, by the surface that showed the advert, with its view's id (asked again
      // while the server answers 201: the same body each time).
      const auto claims = Claims();
      if (!o.claims) {
        EXPECT_TRUE(claims.empty());
      } else {
        ASSERT_FALSE(claims.empty());
        EXPECT_LE(claims.size(), 3u);
        EXPECT_EQ(claims.size() == 1, o.granted);
        for (const auto& c : claims) {
          EXPECT_EQ(c.relative, claimTarget);
          EXPECT_EQ(c.body, chain ? R"({"ads_view_history_id":77,"cycle_number":4,"row_in_cycle":2})"
                                  : R"({"ads_view_history_id":77})");
        }
      }
      // The mixer as the saved settings have it (music off, sound on) after any show; untouched
      // when nothing was shown.
      EXPECT_EQ(Audio()->Music(), !o.mutedWhileOnScreen);
      EXPECT_TRUE(Audio()->SoundFx());
      EXPECT_EQ(WatchAdsActions(), o.claims ? 1 : 0);
      EXPECT_EQ(Toasts(), o.toasts);

      // Goods: the server's 30 gold, only when it granted them.
      const PlayerState after = State();
      EXPECT_EQ(Amount(after, 2), o.granted ? 530 : 500);
      EXPECT_EQ(Amount(after, 1), 100);
      EXPECT_EQ(after.gears, before.gears);
      EXPECT_EQ(after.resources.size(), before.resources.size());
      if (o.granted) {
        EXPECT_EQ(RewardsShown(), std::vector<std::string>{"Resource 2.0 x30"});
        EXPECT_EQ(watched.observer->told, (std::vector<std::vector<Resource>>{{{2, 0, 30}}}));
      } else {
        EXPECT_TRUE(RewardsShown().empty());
        EXPECT_TRUE(watched.observer->told.empty());
        EXPECT_EQ(after.chainRows, before.chainRows);
      }
      EXPECT_TRUE(beside.observer->told.empty());
      EXPECT_FALSE(Underway(beside));

      // The surface closes after a claim, granted or not; the chain only after its last row. The
      // one beside stays.
      const bool closes = o.claims && (!chain || o.granted);
      EXPECT_EQ(Closing(watched), closes);
      EXPECT_FALSE(Closing(beside));
      harness.Advance(0.5);
    }
  }
}

TEST_F(AdvertRoadTest, ASurfaceClosedWhileItsAdvertIsOnScreenLowersItsBlockerAndClaimsNothing) {
  server.Route("POST", kClaimNormal, Answer::Json(200, kNormalClaimReply));
  const OpenSurface beside = Open(SurfaceKind::Chain);
  const OpenSurface watched = Open(SurfaceKind::BuyOrWatch);
  Script({{Kind::Rewarded, 3}});
  TapWatch(watched);
  ASSERT_TRUE(harness.RunUntil([] { return Ads()->AdsHistoryIdOnScreen().has_value(); }, 5));
  ASSERT_EQ(Blocker()->RequestShowCount(), 1);

  engine::DestroyImmediate(watched.popup->gameObject());
  EXPECT_EQ(Blocker()->RequestShowCount(), 0);
  ASSERT_TRUE(harness.RunUntil([] { return !Ads()->AdsHistoryIdOnScreen().has_value(); }, 10));  // closed
  Settle();

  EXPECT_TRUE(Claims().empty());
  ExpectOverlaysDown();
  EXPECT_FALSE(Audio()->Music());
  EXPECT_TRUE(Audio()->SoundFx());
  EXPECT_EQ(Owned(2), 500);
  EXPECT_FALSE(Underway(beside));
  EXPECT_TRUE(beside.observer->told.empty());
}

TEST_F(AdvertRoadTest, AViewTheServerDoesNotRegisterShowsNoAdvertAndLowersTheBlocker) {
  struct Case {
    const char* name;
    Answer answer;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"refused", Answer::Json(400, R"({"httpStatusCode":400,"type":"RewardException","code":230,"message":"No quota"})"),
       {"Toast:No quota"}},
      {"no connection", Answer::Dropped(), {"PleaseCheckInternet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePopups();
    server.ClearRequests();
    server.Route("POST", kStartView, c.answer);
    const OpenSurface watched = Open(SurfaceKind::Widget);
    Script({{Kind::Rewarded, 0}});
    Double().ClearCalls();
    TapWatch(watched);
    SettleRoad();
    ExpectOverlaysDown();
    EXPECT_FALSE(Underway(watched));
    EXPECT_TRUE(Double().Calls().empty());  // not even asked whether an advert is ready
    std::vector<std::string> shown;
    for (const std::string& s : Shown()) {
      if (s[0] != '?') shown.push_back(s);  // the widget's own popup aside
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(Closing(watched));
    harness.Advance(0.5);
  }
}

TEST_F(AdvertRoadTest, APersonWatchesAnAdvertWhileTheBlockerKeepsTheOtherSurfaceOutOfReach) {
  server.Route("POST", kClaimNormal, Answer::Json(200, kNormalClaimReply));
  const OpenSurface beside = Open(SurfaceKind::Widget);
  Open(SurfaceKind::BuyOrWatch);
  Script({{Kind::Rewarded, 4}});
  engine::test::Scenario person(harness);
  person.Expect("Buy Combat Energy");
  person.Expect("Remained today: 5");
  person.Tap("BtnWatchAds");
  person.Wait(1);
  // The advert plays: the input blocker stands in front of everything.
  const std::string screen = person.Dump();
  EXPECT_NE(screen.find("[overlay: input blocker, 1 holder]"), std::string::npos) << screen;
  EXPECT_TRUE(person.Tap("BtnWatchAds").covered);
  person.WaitUntil("You got");
  EXPECT_EQ(RewardsShown(), std::vector<std::string>{"Resource 2.0 x30"});  // the strip's frame: gold, "30"
  person.Tap("OK");
  person.Wait(1);
  EXPECT_FALSE(person.Shows("You got"));
  EXPECT_FALSE(person.Shows("Buy Combat Energy"));
  EXPECT_TRUE(person.Shows("Remained today: 5"));  // the widget beside, still open
  EXPECT_EQ(Claims().size(), 1u);
  EXPECT_EQ(Sent("POST", kStartView).size(), 1u);
  EXPECT_FALSE(Underway(beside));
  ExpectOverlaysDown();
}

}  // namespace
}  // namespace api_test
