// What each advert surface offers and what it shows after a claim or a purchase: the widget's
// views-left label and button, the buy-or-watch popup's offer, its purchase, the advert chain's
// rows in order, and the reward popup's goods (chests shown, not told to the observers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "tests/api/ad_surfaces_fixture.h"

namespace api_test {
namespace {

using Kind = AdvertOutcome::Kind;
using Palvex::Ads::PopupAdsViewChainRow;
using Palvex::GameData::Data::Gear;
using Palvex::GameData::Data::Reward;

// Shows asks for activeInHierarchy, so a label under a hidden parent counts as hidden even if its
// own flag is on. Enabled reads the enable/disable component beside the button, which is where the
// surfaces' grey state is kept.
class AdSurfacesTest : public AdSurfacesFixture {
 protected:
  static bool Shows(const engine::Ref<engine::Text>& label) { return label->gameObject()->activeInHierarchy(); }
  static bool Enabled(const engine::Ref<engine::Button>& button) {
    return button->GetComponent<Palvex::GUI::Common::ButtonEnableDisable>()->BtnEnable();
  }
};

// The label appears at ten views and below, so 11 and 10 are the two sides of that limit, while 1
// and 0 are the two sides of the button's. With 11 left the label is hidden and the button works;
// with 0 left the label still shows, but the button is off.
TEST_F(AdSurfacesTest, TheWidgetShowsTheViewsLeftFromTenDownAndNoButtonWithoutAny) {
  struct Case {
    int32_t left;
    bool labelShown;
    std::string label;
    bool buttonEnabled;
  };
  for (const Case& c : std::vector<Case>{{11, false, "", true}, {10, true, "Remained today: 10", true},
                                         {1, true, "Remained today: 1", true}, {0, true, "Remained today: 0", false}}) {
    SCOPED_TRACE(c.left);
    ClosePopups();
    // The request counts below are totals, so each case has to start from an empty record or it
    // would also count the taps of the cases before it.
    server.ClearRequests();
    auto* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kAdsWidgetPopup).Show();
    auto* widget = popup->ContentGO()->GetComponent<CommonAdsUI>();
    widget->Init("Battle", 2, 0, 30, c.left, nullptr);
    harness.Advance(0.5);
    EXPECT_EQ(widget->textAmountReward->text(), "+30");
    EXPECT_EQ(widget->imageReward->sprite()->name, "Gold.png");
    EXPECT_EQ(Shows(widget->textRemainedViewQuota), c.labelShown);
    if (c.labelShown) EXPECT_EQ(widget->textRemainedViewQuota->text(), c.label);
    EXPECT_EQ(widget->buttonClickAds->BtnEnable(), c.buttonEnabled);

    input.Click(widget->buttonClickAds.get());
    harness.Advance(0.5);
    // The click is sent in every case, also to the disabled button: a press with no views left
    // must not reach the server.
    EXPECT_EQ(Sent("POST", kStartView).size(), c.buttonEnabled ? 1u : 0u);
    // Lets the advert started by an enabled case run out before the next case closes the popups.
    SettleRoad();
  }
  ClosePopups();
  // The handle count is read only after these frames, so that the closed widgets have had time to
  // be destroyed and give their icons back.
  harness.RunFrames(2);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles("Gold.png"), 0);  // each icon load released with its widget
}

// Three sources feed the popup and fail separately: the store quotes decide the buy half, the
// quota decides the label and the watch button, and the per-view goods decide only the amount
// text. The per-view goods are asked for only once the quota is known to be above zero, which
// goodsQueries counts.
TEST_F(AdSurfacesTest, TheBuyOrWatchPopupOffersTheStoreQuoteAndTheViewsLeft) {
  struct Case {
    const char* name;
    std::vector<Palvex::GameData::Data::StoreQuote> quotes;
    Answer quota;
    Answer perView;
    bool buyShown;
    std::string remained;  // empty: hidden
    std::string perViewText;
    int32_t amountPerView;
    bool watchEnabled;
    size_t goodsQueries;
  };
  const Answer five = Answer::Json(200, R"({"remained_quota":5})");
  const Answer perView = Answer::Json(
      200, R"({"reviewed_goods":{"reviewed_resources":[{"resource_id":6,"resource_subtype_id":0,"amount":5}]}})");
  const Answer failed = Answer::Json(500, "{}");
  // Quote 9 sells 60 of resource 6 for 20 diamonds, which the popup shows as "x60" and a price of
  // "20".
  const std::vector<Palvex::GameData::Data::StoreQuote> energy = {{9, 20, {{{6, 0, 60}}, {}}}};
  // With a quota of 0 the label still reads "Remained today: 0", while a failed quota query hides
  // it; both leave the watch button off and send no goods query. Failed or empty per-view goods
  // are milder: the amount stays 0 and its text is hidden, yet the watch button remains on, since
  // views are left.
  const std::vector<Case> cases = {
      {"offered", energy, five, perView, true, "Remained today: 5", "x5", 5, true, 1},
      {"none left", energy, Answer::Json(200, R"({"remained_quota":0})"), perView, true, "Remained today: 0", "", 0,
       false, 0},
      {"quota unknown", energy, failed, perView, true, "", "", 0, false, 0},
      {"per-view goods unknown", energy, five, failed, true, "Remained today: 5", "", 0, true, 1},
      {"no goods in a view", energy, five, Answer::Json(200, R"({"reviewed_goods":{"reviewed_resources":[]}})"), true,
       "Remained today: 5", "", 0, true, 1},
      // The store sells keys only: nothing to buy here.
      {"nothing sold", {{10, 15, {{{7, 0, 3}}, {}}}}, five, perView, false, "Remained today: 5", "x5", 5, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePopups();
    server.ClearRequests();
    // Quotes and routes are replaced before Open, because Open awaits the popup's Init, which uses
    // them.
    Data()->ShopManager.StoreQuotes = c.quotes;
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle", c.quota);
    server.Route("GET", "reward/list_ads_normal_reward?placement_name=Battle", c.perView);
    const OpenSurface s = Open(SurfaceKind::BuyOrWatch);
    Settle();
    // The cast holds because Open stores a PopupBuyOrWatchAdsToGetResource as the surface for this
    // kind.
    auto* popup = static_cast<PopupBuyOrWatchAdsToGetResource*>(s.surface.get());
    EXPECT_EQ(popup->textTitle->text(), "Buy Combat Energy");
    EXPECT_EQ(popup->btnBuy->gameObject()->activeInHierarchy(), c.buyShown);
    EXPECT_EQ(Shows(popup->textAmountPerBuy), c.buyShown);
    if (c.buyShown) {
      EXPECT_EQ(popup->textAmountPerBuy->text(), "x60");
      EXPECT_EQ(popup->btnBuy->GetComponent<Palvex::GUI::Common::ButtonWithResource>()->textResourceAmount->text(),
                "20");
    }
    EXPECT_EQ(Shows(popup->textRemainedView), !c.remained.empty());
    if (!c.remained.empty()) EXPECT_EQ(popup->textRemainedView->text(), c.remained);
    EXPECT_EQ(Shows(popup->textAmountPerAdsView), !c.perViewText.empty());
    if (!c.perViewText.empty()) EXPECT_EQ(popup->textAmountPerAdsView->text(), c.perViewText);
    EXPECT_EQ(popup->AmountPerViewAds(), c.amountPerView);
    EXPECT_EQ(Enabled(popup->btnWatchAds), c.watchEnabled);
    EXPECT_EQ(Sent("GET", "reward/list_ads_normal_reward?placement_name=Battle").size(), c.goodsQueries);
    for (const auto& image : popup->imgResources) EXPECT_EQ(image->sprite()->name, "CombatEnergy.png");
  }
}

// In the bought case the player starts with 100 diamonds and no keys: a price of 15 leaves 85, and
// the goods add 3 keys. In the refused case nothing moves, no observer is told, and the server's
// message becomes the toast.
TEST_F(AdSurfacesTest, APurchaseTellsTheObserversOfTheResourceAndShowsItOrLeavesThePopupOpen) {
  struct Case {
    const char* name;
    Answer answer;
    std::vector<std::string> rewards;
    // One inner list for each notification, so a purchase told twice would fail the comparison
    // even with the right goods.
    std::vector<std::vector<Resource>> told;
    bool closes;
    int32_t diamonds;
    int32_t keys;
    std::vector<std::string> toasts;
  };
  const std::vector<Case> cases = {
      {"bought", Answer::Json(200, R"({"purchased_time":"","price":15,"purchased_goods":{"purchased_resources":)"
                                   R"([{"resource_id":7,"resource_subtype_id":0,"amount":3}],"purchased_gears":[]}})"),
       {"Resource 7.0 x3"}, {{{7, 0, 3}}}, true, 85, 3, {}},
      {"out of stock",
       Answer::Json(400, R"({"httpStatusCode":400,"type":"ShopException","code":225,"message":"Out of stock"})"), {},
       {}, false, 100, 0, {"Out of stock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePopups();
    ResetPlayer();
    server.ClearRequests();
    // Two quotes are on sale, and the popup is opened for resource 7, so the purchase has to name
    // quote 10 and not the first in the list.
    Data()->ShopManager.StoreQuotes = {{9, 20, {{{6, 0, 60}}, {}}}, {10, 15, {{{7, 0, 3}}, {}}}};
    // A quota of 0 also means that no per-view goods are requested, so this placement needs no
    // route for them.
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=ChestList",
                 Answer::Json(200, R"({"remained_quota":0})"));
    server.Route("POST", "shop/purchase_store_quote", c.answer);
    RecordingObserver observer;
    Palvex::GUI::Common::Observer::ObserverManager observers;
    observers.AddResourcesChangeObserver(&observer);
    auto* shell = Kordan::Popup::PopupUIBuilder()
                      .SetContentPrefab(Palvex::Ads::kPopupBuyOrWatchAdsToGetResourceAddress)
                      .SetCloseOnClickOutside()
                      .Show();
    // The popup may be destroyed while the purchase settles. The reference then reads as empty,
    // where the plain pointer would dangle.
    engine::Ref<Kordan::Popup::PopupUICtrl> popup(shell);
    auto* offer = shell->ContentGO()->GetComponent<PopupBuyOrWatchAdsToGetResource>();
    harness.Await(offer->Init(7, "ChestList", &observers));
    harness.Advance(0.5);
    EXPECT_EQ(offer->textTitle->text(), "Buy Key");

    input.Click(offer->btnBuy.get());
    ASSERT_TRUE(harness.RunUntil([&] { return !Sent("POST", "shop/purchase_store_quote").empty(); }, 5));
    Settle();
    EXPECT_EQ(Sent("POST", "shop/purchase_store_quote")[0].body, R"({"shop_quote_id":10})");
    EXPECT_EQ(RewardsShown(), c.rewards);
    EXPECT_EQ(observer.told, c.told);
    EXPECT_EQ(!popup || popup->IsDestroying(), c.closes);
    EXPECT_EQ(Owned(1), c.diamonds);
    EXPECT_EQ(Owned(7), c.keys);
    EXPECT_EQ(Toasts(), c.toasts);
    ExpectOverlaysDown();
    harness.Advance(0.5);
  }
}

// Works on a stored chain of three rows. StoreChain must run before Open, because the popup builds
// its rows from the stored chain during Init.
class AdsViewChainTest : public AdSurfacesTest {
 protected:
  // Rows 1 to 3 of cycle 6, the first `claimed` of them claimed; row 1 holds a gear and gold.
  static void StoreChain(int claimed) {
    // The claimed flags always form a run from the first row: with claimed = 2 they are true,
    // true, false, which leaves row 3 as the one to claim.
    auto& chain = Data()->AdsManager.AdsViewChainReward;
    chain.CycleNumber = 6;
    chain.Rows = {
        {1, claimed >= 1, Reward({{2, 0, 30}}, {Gear{4, 1, 2, 4}})},
        {2, claimed >= 2, Reward(std::vector<Resource>{{1, 0, 5}})},
        {3, claimed >= 3, Reward(std::vector<Resource>{{7, 0, 2}, {2, 0, 50}})},
    };
  }
  // The reply grants 30 gold whichever row it names, not the goods the row displays, so the tests
  // can reckon the player's gold as 30 for each claim. The cycle number matches the one set by
  // StoreChain.
  static std::string ClaimReply(int32_t row) {
    return R"({"claimed_time":"","claimed_goods":)" + kGoldGoods + R"(,"cycle_number":6,"row_in_cycle":)" +
           std::to_string(row) + "}";
  }
  static std::vector<bool> CanClaim(const PopupAdsViewChain* chain) {
    std::vector<bool> out;
    for (const auto& row : chain->AdsViewChainRows()) out.push_back(row->CanClaim());
    return out;
  }
  // Besides collecting the flags, checks on each read that a row shows either its claimed mark or
  // its watch button, never both.
  static std::vector<bool> Claimed(const PopupAdsViewChain* chain) {
    std::vector<bool> out;
    for (const auto& row : chain->AdsViewChainRows()) {
      EXPECT_EQ(row->txtClaimed->activeSelf(), row->IsClaimed());
      EXPECT_EQ(row->btnAds->gameObject()->activeSelf(), !row->IsClaimed());
      out.push_back(row->IsClaimed());
    }
    return out;
  }
  // What a row's goods frames show.
  static std::vector<std::string> Goods(const PopupAdsViewChainRow* row) { return FramesShown(row->resourceWrp.get()); }
};

TEST_F(AdsViewChainTest, RowsOpenOneAfterTheOtherAndTheLastClosesThePopup) {
  StoreChain(0);
  // The replies are given out in turn, so each view gets its own history id: 81, 82, 83. The claim
  // that follows has to carry the id of its own view, which the loop below checks.
  server.Route("POST", kStartView,
               std::vector<Answer>{Answer::Json(200, R"({"ads_view_history_id":81})"),
                                   Answer::Json(200, R"({"ads_view_history_id":82})"),
                                   Answer::Json(200, R"({"ads_view_history_id":83})")});
  server.Route("POST", kClaimChain, std::vector<Answer>{Answer::Json(200, ClaimReply(1)), Answer::Json(200, ClaimReply(2)),
                                                         Answer::Json(200, ClaimReply(3))});
  const OpenSurface s = Open(SurfaceKind::Chain);
  auto* chain = static_cast<PopupAdsViewChain*>(s.surface.get());
  int lastRowClaimed = 0;
  chain->OnClaimedLastRow.Add([&] { ++lastRowClaimed; });
  const auto& rows = chain->AdsViewChainRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(CanClaim(chain), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Claimed(chain), (std::vector<bool>{false, false, false}));
  // An arrow leads from each row to the next, so the last row has none.
  std::vector<bool> arrows;
  for (const auto& row : rows) arrows.push_back(row->gojArrowDown->activeSelf());
  EXPECT_EQ(arrows, (std::vector<bool>{true, true, false}));
  // Gears first, then resources, in the reward's order.
  EXPECT_EQ(Goods(rows[0].get()), (std::vector<std::string>{"Gear 4 level 1 quality 2", "Resource 2.0 x30"}));
  EXPECT_EQ(Goods(rows[2].get()), (std::vector<std::string>{"Resource 7.0 x2", "Resource 2.0 x50"}));

  // A row not yet claimable takes no tap.
  input.Click(rows[1]->btnAds.get());
  harness.Advance(0.5);
  EXPECT_TRUE(Sent("POST", kStartView).empty());

  // The flags expected after each claim. The last step has no claimable list because the popup is
  // closing and its rows are no longer read; its claimed list is still compared with the stored
  // chain.
  struct Step {
    std::vector<bool> claimable;
    std::vector<bool> claimed;
  };
  // After the last row the popup is gone.
  const std::vector<Step> steps = {{{false, true, false}, {true, false, false}},
                                   {{false, false, true}, {true, true, false}},
                                   {{}, {true, true, true}}};
  // At i = 0 the claim carries view 81 and row 1, and gold goes from 500 to 530; at i = 2 it
  // carries view 83 and row 3, and gold reaches 590. Both rows and chain belong to the popup, so
  // after the third claim neither may be used.
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i + 1);
    Script({{Kind::Rewarded, 1}});
    TapWatch(rows[i]->btnAds.get());
    SettleRoad();
    const auto claims = Sent("POST", kClaimChain);
    // Requests are not cleared between the steps, so the total must grow by exactly one per tap.
    ASSERT_EQ(claims.size(), i + 1);
    EXPECT_EQ(claims.back().body, R"({"ads_view_history_id":)" + std::to_string(81 + i) +
                                      R"(,"cycle_number":6,"row_in_cycle":)" + std::to_string(i + 1) + "}");
    EXPECT_EQ(lastRowClaimed, i == 2 ? 1 : 0);
    EXPECT_EQ(Closing(s), i == 2);
    if (i < 2) {
      EXPECT_EQ(chain->RowClickGotReward(), static_cast<int32_t>(i + 1));
      EXPECT_EQ(CanClaim(chain), steps[i].claimable);
      EXPECT_EQ(Claimed(chain), steps[i].claimed);
    }
    // The stored chain is checked as well as the popup's rows, since it outlives the popup and is
    // what the next opening would show.
    std::vector<bool> stored;
    for (const auto& row : Data()->AdsManager.AdsViewChainReward.Rows) stored.push_back(row.IsClaimed);
    EXPECT_EQ(stored, steps[i].claimed);
    EXPECT_EQ(Owned(2), 500 + 30 * static_cast<int32_t>(i + 1));
    CloseRewardPopup();  // its dimmed background stands in front of the rows
  }
}

// A refused claim must leave the rows as they were: row 3 stays claimable, so the player can try
// again, and the popup stays open. Gold stays at 500, no reward popup appears, and the single
// claim request shows that the refusal is not retried by itself.
TEST_F(AdsViewChainTest, AChainClaimedInPartOpensAtTheFirstUnclaimedRowAndARefusalKeepsIt) {
  StoreChain(2);
  server.Route("POST", kClaimChain,
               Answer::Json(400, R"({"httpStatusCode":400,"type":"RewardException","code":270,"message":"Already claimed"})"));
  const OpenSurface s = Open(SurfaceKind::Chain);
  auto* chain = static_cast<PopupAdsViewChain*>(s.surface.get());
  EXPECT_EQ(CanClaim(chain), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Claimed(chain), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(Goods(chain->AdsViewChainRows()[0].get()).empty());  // a claimed row shows no goods

  Script({{Kind::Rewarded, 1}});
  TapWatch(s);
  SettleRoad();
  EXPECT_EQ(Sent("POST", kClaimChain).size(), 1u);
  EXPECT_EQ(CanClaim(chain), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Claimed(chain), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Closing(s));
  EXPECT_TRUE(RewardsShown().empty());
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Already claimed"});
  EXPECT_EQ(Owned(2), 500);
  ExpectOverlaysDown();
}

// The reply carries 30 gold and one chest of id 2. The reward strip shows the chest as resource 8
// with subtype 2, while the observers get the gold alone.
TEST_F(AdSurfacesTest, AClaimedChestIsShownButNotToldToTheObservers) {
  server.Route("POST", kClaimNormal,
               Answer::Json(200, R"({"claimed_time":"","claimed_goods":{"claimed_resources":)"
                                 R"([{"resource_id":2,"resource_subtype_id":0,"amount":30}],"claimed_gears":[],)"
                                 R"("claimed_chests":[{"owned_chest_id":71,"chest_id":2,"seconds_until_expired":100}]}})"));
  const OpenSurface s = Open(SurfaceKind::Widget);
  Script({{Kind::Rewarded, 1}});
  TapWatch(s);
  SettleRoad();
  // The strip shows chests before the other kinds.
  EXPECT_EQ(RewardsShown(), std::vector<std::string>{"Resource 8.2 x1, Resource 2.0 x30"});
  EXPECT_EQ(s.observer->told, (std::vector<std::vector<Resource>>{{{2, 0, 30}}}));
  EXPECT_EQ(State().chests, std::vector<int32_t>{70});  // the owned chests come with the next load
  // The gold is credited from the reply at once, 500 + 30, unlike the chest.
  EXPECT_EQ(Owned(2), 530);
}

}  // namespace
}  // namespace api_test
