// The shop (scene 5) on the screen test bed against the fixture account: 120 diamonds, 5,400 gold;
// four diamond packs (100, 550, 1,200 and 2,600 diamonds); six store offers 11 to 16 (11: 5,000
// gold for 50); market cycle 9 with 7,200 s left and six offers 21 to 26 (22: a Silver Sword for
// 80, 24 bought already), cycle 10 (offers 31 to 33) for a forced refresh at 50 diamonds
// (data/fixture/README.md). Taps go through the real ray cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "foundation/popup/alerts.h"
#include "gamedata/managers/shop_manager.h"
#include "hero_screens_fixture.h"
#include "screens/hero/gear/gear_popups.h"
#include "screens/hero/gear/resource_detail.h"
#include "screens/meta/shop/shop_market_section.h"
#include "screens/meta/shop/shop_panel.h"
#include "screens/meta/shop/shop_sections.h"

namespace {

using namespace hero_screens;
using Palvex::GameData::Data::ExchangeQuote;
using Palvex::GameData::Data::StoreQuote;
using Palvex::GUI::Shop::ShopContentLayout1;
using Palvex::GUI::Shop::ShopContentLayout2;
using Palvex::GUI::Shop::ShopContentLayout2ForMarket;
using Palvex::GUI::Shop::ShopItemLayout1;
using Palvex::GUI::Shop::ShopItemLayout2;
using Palvex::GUI::Shop::ShopPanel;

// The quest whose action count the purchase tests read through QuestActions: a completed store
// purchase raises it by one, a refused purchase leaves it as it was.
constexpr int32_t kQuestBuyShop = 8;
// Ids in the order the tiles stand. Tiles() is compared with these lists element by element, so a
// reordered section fails as well as a missing offer.
const std::vector<int32_t> kStore = {11, 12, 13, 14, 15, 16};
const std::vector<int32_t> kMarket9 = {21, 22, 23, 24, 25, 26};

// The server's answer to the market cycle request. The seconds feed the countdown label, so 7200
// reads 02:00:00.
testbed::Answer Cycle(int32_t number, int32_t seconds) {
  return ScreenTestBed::Json({{"cycle_number", number}, {"seconds_until_next_refresh", seconds}});
}

// The store's and the market's lists, as held or as cached.
struct ShopLists {
  std::vector<StoreQuote> StoreQuotes;
  Palvex::GameData::Data::Market Market;
};

// A device that has not listed the market yet (a seed step).
void NoStoredMarket(LocalDataManager& data) { data.ShopManager.Market = {}; }

// The finders below look their component up again at each call, because a tab switch or a market
// reload replaces the section. A pointer kept across such a step may no longer point to a live
// section.
class ShopTest : public HeroScreensTest {
 protected:
  // The seed changes the account data that the screen is then built from; without one the fixture
  // account is used as it is. The other helpers need the scene this enters.
  void Open(const std::function<void(LocalDataManager&)>& seed = {}) {
    bed.Enter(SceneEnum::Shop, seed);
    bed.Settle();
  }
  // Tab1 is the exchange, Tab2 the market and Tab3 the store; the menu's own indices for them are
  // 0, 1 and 2.
  void Tab(const std::string& header) {
    bed.scenario.Tap(header);
    bed.Settle();
  }
  static ShopPanel* Panel() { return engine::FindObjectOfType<ShopPanel>(); }
  // Finds the grid on the store tab and on the market tab alike, which lets the tile helpers below
  // serve both. It is null on the exchange.
  static ShopContentLayout2* Grid() { return engine::FindObjectOfType<ShopContentLayout2>(); }
  static ShopContentLayout2ForMarket* Countdown() { return engine::FindObjectOfType<ShopContentLayout2ForMarket>(); }
  static std::vector<int32_t> Tiles() {
    std::vector<int32_t> ids;
    if (!Grid()) return ids;
    // The grid gets its tiles over several frames, so a slot can still be empty; it is listed as
    // -1 and an unfinished grid cannot pass for a complete one.
    for (const auto& tile : Grid()->shopItemLayout2s) ids.push_back(tile ? tile->ShopQuoteId : -1);
    return ids;
  }
  static std::vector<int32_t> DisabledTiles() {
    std::vector<int32_t> ids;
    if (!Grid()) return ids;
    // Reads every slot without a null check, so call it only once the grid has finished building,
    // for example after Settle.
    for (const auto& tile : Grid()->shopItemLayout2s) {
      if (tile->IsDisable()) ids.push_back(tile->ShopQuoteId);
    }
    return ids;
  }
  // Needs a standing grid. The result is null when no tile carries the id, and callers use it
  // directly, so ask only for offers the tab is showing.
  static ShopItemLayout2* TileOf(int32_t shopQuoteId) {
    for (const auto& tile : Grid()->shopItemLayout2s) {
      if (tile && tile->ShopQuoteId == shopQuoteId) return tile.get();
    }
    return nullptr;
  }
  // Counter 0 is the diamond counter. It is read from the screen, apart from the owned amount, so
  // tests can tell whether a change of the balance also reached the bar.
  static int32_t Bar() { return Panel()->statsAllUI->Counter(0)->Amount(); }
  // The section contents standing under the screen's holder.
  static std::vector<std::string> Contents() {
    // Tests compare the whole list, so a section left over from an earlier tab fails just as a
    // missing one does.
    std::vector<std::string> names;
    for (engine::Transform* child : Panel()->gojContent->transform()->children()) {
      names.push_back(child->gameObject()->name());
    }
    return names;
  }
  // Taps the offer's tile and then the buy button of the detail popup it opened.
  void Buy(int32_t shopQuoteId) {
    Press(TileOf(shopQuoteId)->button.get());
    // Gear offers and resource offers open different detail popups, so both types are looked for
    // and the one found supplies the button.
    engine::Component* buy = nullptr;
    if (auto* gear = engine::FindObjectOfType<Palvex::GUI::Gear::GearDetailPopup2ForShop>()) buy = gear->btnBuy.get();
    if (auto* resource = engine::FindObjectOfType<Palvex::GUI::Bag::ResourceDetailPopupForShop>())
      buy = resource->btnBuy.get();
    // A failed ASSERT leaves only this helper, not the test that called it; the caller's later
    // expectations still run.
    ASSERT_NE(buy, nullptr) << "no detail popup";
    Press(buy);
  }
  // Taps the market's tab and runs until its section stands; the time left it shows then.
  std::string OpenMarket() {
    // Stops at the first frame with the section instead of settling, so the label is read before
    // the countdown has moved on. If a market section already stands the wait ends at once on the
    // old one, so switch to another tab first. Callers settle afterwards themselves.
    bed.scenario.Tap("Tab2");
    EXPECT_TRUE(bed.harness.RunUntil([] { return Countdown() != nullptr; }));
    return Countdown() ? Countdown()->textTime->text() : "";
  }
  void PressAlertOk() { Press(engine::FindObjectOfType<Palvex::GUI::Common::Popup::AlertUI>()->buttonOK.get()); }
  // The shop caches as a fresh start would read them back.
  ShopLists Reread() {
    // A second manager on the same save storage starts without the running one's lists, so it
    // returns only what was really written to disk. A change made in memory but never saved shows
    // up as a difference from Held().
    Palvex::GameData::ShopManager reread(*ScreenTestBed::Data().SaveLoadManager);
    bed.harness.Await(reread.LoadCacheFromDisk());
    return {reread.StoreQuotes, reread.Market};
  }
  static ShopLists Held() {
    const auto& shop = ScreenTestBed::Data().ShopManager;
    return {shop.StoreQuotes, shop.Market};
  }
};

// --- the tabs ---

struct TabCase {
  // Also the suffix of the generated test's name, so it must be unique in its suite and hold only
  // letters, digits and underscores.
  const char* what;
  std::vector<std::string> taps;
  std::string content;
  std::vector<int32_t> tiles;
  std::vector<int32_t> disabled;
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.what; }

class ShopTabTest : public ShopTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabTest, EachTabShowsItsQuotes) {
  Open();
  for (const std::string& tap : GetParam().taps) Tab(tap);
  EXPECT_EQ(Contents(), std::vector<std::string>{GetParam().content + "(Clone)"});
  EXPECT_EQ(Tiles(), GetParam().tiles);
  EXPECT_EQ(DisabledTiles(), GetParam().disabled);
  EXPECT_EQ(Bar(), 120);
}

// StoreThenMarket expects exactly what Market expects, so anything the store tab leaves behind, a
// section or a tile, makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Shop, ShopTabTest,
    ::testing::Values(TabCase{"Market", {"Tab2"}, "ShopContentLayout2ForMarket", kMarket9, {24}},
                      TabCase{"Store", {"Tab3"}, "ShopContentLayout2", kStore, {}},
                      TabCase{"StoreThenMarket", {"Tab3", "Tab2"}, "ShopContentLayout2ForMarket", kMarket9, {24}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShopTest, TheExchangeOpensFirstWithAPackTileForEachQuote) {
  Open();
  EXPECT_EQ(Panel()->menu->ActiveIndex(), 0);
  EXPECT_EQ(Contents(), std::vector<std::string>{"ShopContentLayout1(Clone)"});
  std::vector<std::string> titles, infos;
  for (const auto& tile : engine::FindObjectOfType<ShopContentLayout1>()->shopItemLayout1s) {
    titles.push_back(tile->textTitle->text());
    infos.push_back(tile->textInfo->text());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Diamonds x100", "Diamonds x550", "Diamonds x1200", "Diamonds x2600"}));
  EXPECT_EQ(infos, (std::vector<std::string>{"+100 Diamonds", "+550 Diamonds", "+1200 Diamonds", "+2600 Diamonds"}));
  EXPECT_TRUE(bed.Requests().empty()) << "the exchange is the shop state's";
  // Going away and back must build the exchange again, and only once: the list compared below has
  // a single entry.
  Tab("Tab3");
  Tab("Tab1");
  EXPECT_EQ(Contents(), std::vector<std::string>{"ShopContentLayout1(Clone)"});
}

TEST_F(ShopTest, EightPacksCarryTheDecorationsOfTheirPlaceAndAPackWithoutDiamondsReadsZero) {
  Open([](LocalDataManager& data) {
    std::vector<ExchangeQuote> quotes(8);
    for (int32_t i = 0; i < 8; ++i) {
      quotes[i].ShopQuotedId = i + 1;
      quotes[i].Image = "Assets/Sprites/Shop/Diamonds_01.png";
      // Gold before the diamonds: the first diamond resource counts; the last pack has none.
      if (i < 7) quotes[i].QuotedGoods.QuotedResources = {{2, 0, 9}, {1, 0, 500}};
    }
    // Replaces the fixture's packs. With gold 9 listed before diamonds 500 the title must read
    // x500, not x9, and the eighth pack, with no resources at all, must read x0.
    data.ShopManager.Exchange.Quotes = quotes;
  });
  const auto& tiles = engine::FindObjectOfType<ShopContentLayout1>()->shopItemLayout1s;
  ASSERT_EQ(tiles.size(), 8u);
  // Which of Effect1, Effect2, Effect3 each position shows.
  const std::vector<std::vector<bool>> shown = {{false, true, false}, {false, true, false}, {true, true, false},
                                                {false, true, false}, {false, false, true}, {true, false, true},
                                                {true, false, true},  {false, false, false}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    const ShopItemLayout1& tile = *tiles[i];
    EXPECT_EQ((std::vector<bool>{tile.Effect1->activeSelf(), tile.Effect2->activeSelf(), tile.Effect3->activeSelf()}),
              shown[i])
        << "position " << i;
  }
  // Effect2 moved by -0.1 at positions 0 and 1, +0.5 at 2 and 3, in world units, against a tile
  // that shows none.
  const float rest = tiles[7]->Effect2->transform()->position().y - tiles[7]->transform()->position().y;
  // Subtracting each tile's own height and then the rest distance cancels the tile's place in the
  // layout, leaving only the shift. If Effect2 rests at r above its tile, position 2 must measure
  // r + 0.5.
  const float offsets[] = {-0.1f, -0.1f, 0.5f, 0.5f};
  // Only positions 0 to 3 show Effect2, so only their shift is checked.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(tiles[i]->Effect2->transform()->position().y - tiles[i]->transform()->position().y - rest, offsets[i],
                1e-4)
        << "position " << i;
  }
  EXPECT_EQ(tiles[0]->textTitle->text(), "Diamonds x500");
  EXPECT_EQ(tiles[7]->textTitle->text(), "Diamonds x0");
  EXPECT_EQ(tiles[7]->textInfo->text(), "+0 Diamonds");
}

TEST_F(ShopTest, TheGridAddsOneTilePerFrame) {
  Open([](LocalDataManager& data) {
    data.ShopManager.StoreQuotes.clear();
    for (int32_t i = 0; i < 12; ++i) {
      StoreQuote quote;
      quote.ShopQuotedId = 100 + i;
      quote.Price = 10;
      quote.QuotedGoods.QuotedResources = {{2, 0, 100}};
      data.ShopManager.StoreQuotes.push_back(quote);
    }
  });
  // A bare tap, not Tab(), because settling would let the grid finish before its frames could be
  // counted.
  bed.scenario.Tap("Tab3");
  bed.harness.RunUntil([] { return Grid() != nullptr && Grid()->IsBuilding(); });
  // The wait above ends on the first frame that finds the grid building, when its first tile is
  // expected to be there; each later frame adds one entry.
  std::vector<size_t> made{1};
  while (Grid()->IsBuilding()) {
    bed.harness.Frame();
    size_t count = 0;
    for (const auto& tile : Grid()->shopItemLayout2s) count += tile ? 1 : 0;
    made.push_back(count);
  }
  // The counts must run 1, 2, 3 up to 12. A frame that makes two tiles skips a number, and a grid
  // that still calls itself building after the last tile repeats 12.
  std::vector<size_t> expected;
  for (size_t i = 1; i <= 12; ++i) expected.push_back(i);
  EXPECT_EQ(made, expected);
}

// --- the market's cycle ---

TEST_F(ShopTest, TheMarketAsksForItsQuotesOnlyWhenTheCycleIsNew) {
  // With no stored market the held cycle number is 0, so the server's cycle 9 counts as new and
  // its quotes have to be fetched.
  Open(NoStoredMarket);
  EXPECT_EQ(OpenMarket(), "02:00:00");
  bed.Settle();
  ASSERT_EQ(bed.Requests("GET", "shop/list_market_quotes").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "shop/list_market_quotes")[0].query, "cycle_number=9");
  EXPECT_EQ(Reread().Market.MarketRefreshCycle.MarketCycleNumber, 9) << "the new cycle saved";

  // The same cycle again: the stored quotes, the server's fresh time left.
  bed.Answers("GET", "shop/get_market_refresh_cycle", {Cycle(9, 3600)});
  // Leaves the market first, so that OpenMarket waits for a newly made section instead of finding
  // the old one.
  Tab("Tab3");
  EXPECT_EQ(OpenMarket(), "01:00:00");
  bed.Settle();
  // The cycle is asked for at each opening, the quotes only when its number differs from the
  // stored one: two cycle requests, still one list request.
  EXPECT_EQ(bed.Requests("GET", "shop/get_market_refresh_cycle").size(), 2u);
  EXPECT_EQ(bed.Requests("GET", "shop/list_market_quotes").size(), 1u);
  EXPECT_EQ(Tiles(), kMarket9);
  EXPECT_EQ(DisabledTiles(), std::vector<int32_t>{24});
}

TEST_F(ShopTest, ARefusedCycleOrQuoteListLeavesTheMarketEmptyUntilItIsChosenAgain) {
  Open(NoStoredMarket);
  // First the cycle is refused, then the quote list of a new cycle 10, then cycle 9 is listed.
  bed.Answers("GET", "shop/get_market_refresh_cycle",
              {ScreenTestBed::Refusal(400, 1), Cycle(10, 7200), Cycle(9, 7200)});
  // The refusal is tied to the query for cycle 10, so the later request for cycle 9 still gets its
  // list.
  bed.Answers("GET", "shop/list_market_quotes?cycle_number=10", {ScreenTestBed::Refusal(400, 1)});
  for (const char* what : {"cycle refused", "quote list refused"}) {
    Tab("Tab2");
    EXPECT_TRUE(Contents().empty()) << what;
    // The cycle number may be stored only together with its quotes. Were 10 kept after the refused
    // list, the next answer of 10 would look already known and the quotes would not be asked for
    // again.
    EXPECT_EQ(ScreenTestBed::Data().ShopManager.Market.MarketRefreshCycle.MarketCycleNumber, 0)
        << what << ": the stored cycle still belongs to the stored quotes";
    Tab("Tab1");
  }
  Tab("Tab2");
  EXPECT_EQ(Tiles(), kMarket9);
}

TEST_F(ShopTest, TheCountdownTicksInRealTimeAndReloadsTheMarketASecondAfterZero) {
  Open();
  // The opening gets 3 seconds and the reload 7200, so the second section does not run out during
  // the test.
  bed.Answers("GET", "shop/get_market_refresh_cycle", {Cycle(9, 3), Cycle(9, 7200)});
  // Scaled time stands still from here on, so a countdown driven by it would never leave 00:00:03.
  bed.harness.SetTimeScale(0);
  OpenMarket();
  const ShopContentLayout2ForMarket* first = Countdown();
  // Each label with the real seconds since the section stood, and when the section went.
  std::vector<std::pair<std::string, double>> labels{{first->textTime->text(), 0}};
  double seconds = 0, reloaded = -1;
  // The six-second limit ends the loop when no reload comes; reloaded then stays -1 and the check
  // below fails instead of the test hanging.
  while (seconds < 6 && reloaded < 0) {
    bed.harness.Frame();
    seconds += ScreenTestBed::kFrameSeconds;
    // Tested before the label is read: once the section has been replaced or removed, first must
    // not be used any more.
    if (Countdown() != first) {
      reloaded = seconds;
    } else if (first->textTime->text() != labels.back().first) {
      labels.emplace_back(first->textTime->text(), seconds);
    }
  }
  // Labels are recorded only when the text changes, so three seconds give four entries, at 0, 1, 2
  // and 3 seconds. The assertion also keeps the loop below inside the four texts.
  ASSERT_EQ(labels.size(), 4u);
  const char* texts[] = {"00:00:03", "00:00:02", "00:00:01", "00:00:00"};
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].first, texts[i]);
    EXPECT_NEAR(labels[i].second, static_cast<double>(i), 0.05) << texts[i];
  }
  EXPECT_NEAR(reloaded, 4, 0.1) << "a second after 00:00:00";
  bed.harness.SetTimeScale(1);
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "shop/get_market_refresh_cycle").size(), 2u);
  EXPECT_EQ(Contents(), std::vector<std::string>{"ShopContentLayout2ForMarket(Clone)"});
  EXPECT_EQ(Tiles(), kMarket9);
}

// Fractions are cut off, not rounded (59.9 reads 59), days are turned into hours (two days and a
// second read 48:00:01), and negative time reads as zero.
TEST(ShopTimeText, HoursCountWholeDays) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},         {59.9, "00:00:59"},          {3661, "01:01:01"},
               {30 * 3600, "30:00:00"}, {2 * 86400 + 1, "48:00:01"}, {-5, "00:00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShopContentLayout2ForMarket::TimeText(engine::TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
  }
}

TEST_F(ShopTest, RegainingFocusCatchesUpWithTheStoredCycle) {
  Open();
  Tab("Tab2");
  // Copied before the clock moves, so both jumps below are measured from the same moment, the one
  // at which the cycle was saved.
  const engine::DateTime stamped = *ScreenTestBed::Data().ShopManager.Market.MarketRefreshCycle.ReadUTCTimeSaveCache();
  const size_t cycles = bed.Requests("GET", "shop/get_market_refresh_cycle").size();

  // 3600 of the cycle's 7200 seconds have gone, so the label must read 01:00:00. Focus is dropped
  // first because the catching up happens on regaining it.
  engine::Clock::SetUtcNow(stamped.AddSeconds(3600));
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  // Read before settling: the label must be right as soon as focus returns, not at a later tick.
  EXPECT_EQ(Countdown()->textTime->text(), "01:00:00");
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "shop/get_market_refresh_cycle").size(), cycles);

  // 7300 seconds is 100 past the end of the 7200-second cycle, so this time regaining focus must
  // reload the market.
  engine::Clock::SetUtcNow(stamped.AddSeconds(7300));
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "shop/get_market_refresh_cycle").size(), cycles + 1) << "reloaded at once";
  EXPECT_EQ(Contents(), std::vector<std::string>{"ShopContentLayout2ForMarket(Clone)"});
}

// --- the forced refresh ---

TEST_F(ShopTest, AForcedRefreshChargesTheBarAndShowsTheNewCycle) {
  Open();
  // The first answer serves the opening of the tab, the second the reading of the cycle after the
  // paid refresh.
  bed.Answers("GET", "shop/get_market_refresh_cycle", {Cycle(9, 7200), Cycle(10, 7200)});
  Tab("Tab2");
  Press(Countdown()->buttonRefresh.get());
  EXPECT_EQ(ScreenTestBed::Popups(),
            std::vector<std::string>{
                "Alert:Refresh Market|This section of the market refreshes when the timer ends, or "
                "you can refresh it right now for diamond."});
  EXPECT_TRUE(bed.Requests("POST", "shop/force_refresh_market_cycle").empty()) << "not before OK";
  PressAlertOk();
  EXPECT_EQ(bed.Requests("POST", "shop/force_refresh_market_cycle").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "shop/list_market_quotes").back().query, "cycle_number=10");
  EXPECT_EQ(Tiles(), (std::vector<int32_t>{31, 32, 33}));
  // 120 diamonds less the refresh price of 50.
  EXPECT_EQ(Owned(Resource::Diamond), 70);
  EXPECT_EQ(Bar(), 70);
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
}

TEST_F(ShopTest, AForcedRefreshThatCannotBeMadeChangesNothing) {
  struct Case {
    const char* what;
    int32_t diamonds;
    double secondsLeft;
    bool refused;
    std::vector<std::string> toasts;
    size_t calls;
  } cases[] = {
      {"TooFewDiamonds", 49, 7200, false, {"You don't have enough Diamond"}, 0},
      {"OneSecondLeft", 120, 1, false, {}, 0},
      {"Refused", 120, 7200, true, {"Not now"}, 1},  // the server's message, shown by the connection
  };
  Open();
  Tab("Tab2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& owned = ScreenTestBed::Data().ResourceMng;
    // The call takes a difference, not a new balance. The first case passes 49 - 120 = -71, the
    // second 120 - 49 = 71 and the third 0.
    owned.ChangeOwnedResouce({1, 0, c.diamonds - owned.GetOwnedResource(1, 0).Amount});
    Countdown()->SetTimeUntilNextRefresh(engine::TimeSpan::FromSeconds(c.secondsLeft));
    bed.Answers("POST", "shop/force_refresh_market_cycle", {ScreenTestBed::Refusal(400, 1, "Not now")});
    const int32_t bar = Bar();
    // Requests add up over the cases, so each case counts only those sent after this point.
    const size_t before = bed.Requests("POST", "shop/force_refresh_market_cycle").size();
    Press(Countdown()->buttonRefresh.get());
    // Only this case gets as far as the confirmation alert; the other two must stop before it, so
    // there is no OK to press.
    if (c.refused) PressAlertOk();
    EXPECT_EQ(bed.Requests("POST", "shop/force_refresh_market_cycle").size() - before, c.calls);
    EXPECT_EQ(Toasts(), c.toasts);
    EXPECT_EQ(Owned(Resource::Diamond), c.diamonds);
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(Tiles(), kMarket9);
    // Lets this case's toast go before the next case reads Toasts(); the second case expects none.
    bed.Settle();
  }
}

// --- purchases ---

TEST_F(ShopTest, BuyingAStoreOfferTellsTheBarShowsTheGoodsAndLeavesTheTileBuyable) {
  Open();
  Tab("Tab3");
  const int32_t quests = QuestActions(kQuestBuyShop);
  Buy(11);
  ASSERT_EQ(bed.Requests("POST", "shop/purchase_store_quote").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "shop/purchase_store_quote")[0].body, (nlohmann::json{{"shop_quote_id", 11}}));
  // Offer 11 costs 50 and brings 5,000 gold: 120 - 50 = 70 diamonds and 5,400 + 5,000 = 10,400
  // gold.
  EXPECT_EQ(Owned(Resource::Diamond), 70);
  EXPECT_EQ(Owned(Resource::Gold), 10400);
  EXPECT_EQ(Bar(), 70);
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"YouGotReward"}) << "the detail popup closed";
  EXPECT_EQ(QuestActions(kQuestBuyShop), quests + 1);
  // Store offers can be bought again, unlike market offers, whose tile turns grey after one
  // purchase.
  EXPECT_FALSE(TileOf(11)->IsDisable());
  EXPECT_EQ(ScreenTestBed::Data().ShopManager.StoreQuotes.size(), kStore.size());
}

TEST_F(ShopTest, BuyingAMarketGearGreysItsTileAndTheCacheKeepsItBought) {
  Open();
  Tab("Tab2");
  Buy(22);
  ASSERT_EQ(bed.Requests("POST", "shop/purchase_market_quote").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "shop/purchase_market_quote")[0].body,
            (nlohmann::json{{"cycle_number", 9}, {"shop_quote_id", 22}}));
  EXPECT_EQ(Owned(Resource::Diamond), 40);
  EXPECT_EQ(Bar(), 40);
  EXPECT_NE(ScreenTestBed::Data().ResourceMng.GetOwnedGearById(563), nullptr);
  EXPECT_EQ(DisabledTiles(), (std::vector<int32_t>{22, 24}));
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"YouGotReward"});
  // Index 1 is offer 22, the second of 21 to 26. Reading it back from disk shows that the purchase
  // was saved and not just marked in memory.
  EXPECT_TRUE(Reread().Market.MarketQuotes->at(1).IsPurchased);

  Press(TileOf(22)->button.get());
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"YouGotReward"}) << "a bought tile opens nothing";
}

TEST_F(ShopTest, TheBuyButtonAsksForThePriceInDiamonds) {
  // The amount is a difference: 49 - 120 leaves 49 diamonds, one short of offer 11's price of 50.
  Open([](LocalDataManager& data) { Give(data, Resource::Diamond, 0, 49 - 120); });
  Tab("Tab3");
  Buy(11);
  EXPECT_TRUE(bed.Requests("POST", "shop/purchase_store_quote").empty());
  EXPECT_EQ(Toasts(), std::vector<std::string>{"You don't have enough Diamond"});
  EXPECT_NE(engine::FindObjectOfType<Palvex::GUI::Bag::ResourceDetailPopupForShop>(), nullptr) << "the popup stays";

  // One more diamond makes exactly 50. The popup is still open, so its button is pressed again,
  // and an equal balance must be enough.
  ScreenTestBed::Data().ResourceMng.ChangeOwnedResouce({1, 0, 1});
  bed.Settle();
  Press(engine::FindObjectOfType<Palvex::GUI::Bag::ResourceDetailPopupForShop>()->btnBuy.get());
  EXPECT_EQ(bed.Requests("POST", "shop/purchase_store_quote").size(), 1u) << "exactly the price";
}

struct RefusalCase {
  const char* what;
  std::string tab;
  std::string path;
  int32_t quote;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class ShopRefusalTest : public ShopTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ShopRefusalTest, ARefusedPurchaseChangesNothingHeld) {
  Open();
  Tab(GetParam().tab);
  bed.Answers("POST", GetParam().path, {ScreenTestBed::Refusal(400, 1, "Not now")});
  // Copies, not references: a reference would be compared with itself at the end and could not
  // show a change.
  const auto shopBefore = ScreenTestBed::Data().ShopManager.Market;
  const auto storeBefore = ScreenTestBed::Data().ShopManager.StoreQuotes;
  const int32_t quests = QuestActions(kQuestBuyShop);
  const std::vector<int32_t> tiles = Tiles(), disabled = DisabledTiles();
  const int32_t gears = ScreenTestBed::Data().ResourceMng.CountOwnedGear();
  // The refusal also comes up as an exception carrying the server's message, so it is announced as
  // expected before the purchase is tried.
  bed.TolerateException("Not now");
  Buy(GetParam().quote);
  EXPECT_EQ(bed.Requests("POST", GetParam().path).size(), 1u);
  EXPECT_EQ(Owned(Resource::Diamond), 120);
  EXPECT_EQ(Owned(Resource::Gold), 5400);
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.CountOwnedGear(), gears);
  EXPECT_EQ(Bar(), 120);
  EXPECT_EQ(QuestActions(kQuestBuyShop), quests);
  EXPECT_EQ(ScreenTestBed::Data().ShopManager.Market, shopBefore);
  EXPECT_EQ(ScreenTestBed::Data().ShopManager.StoreQuotes, storeBefore);
  EXPECT_EQ(Tiles(), tiles);
  EXPECT_EQ(DisabledTiles(), disabled);
  const auto popups = ScreenTestBed::Popups();
  // The refusal's own toast may be in the list, so only the absence of the reward popup is
  // checked, not the whole list.
  EXPECT_TRUE(std::find(popups.begin(), popups.end(), "YouGotReward") == popups.end());
  EXPECT_TRUE(engine::FindObjectOfType<Palvex::GUI::Gear::GearDetailPopup2ForShop>() ||
              engine::FindObjectOfType<Palvex::GUI::Bag::ResourceDetailPopupForShop>())
      << "the detail popup stays open";
}

// Offer 11 is a resource and 22 a gear, so the two cases also cover both kinds of detail popup.
INSTANTIATE_TEST_SUITE_P(Shop, ShopRefusalTest,
                         ::testing::Values(RefusalCase{"Store", "Tab3", "shop/purchase_store_quote", 11},
                                           RefusalCase{"Market", "Tab2", "shop/purchase_market_quote", 22}),
                         [](const auto& info) { return std::string(info.param.what); });

struct OutOfStockCase {
  const char* what;
  std::string tab;
  std::string path;
  int32_t quote;
  std::vector<int32_t> left;
  // Picks the offer ids of this case's tab out of the lists, so one test body can check the store
  // or the market, both as held and as read back from disk.
  std::function<std::vector<int32_t>(const ShopLists&)> stored;
};

void PrintTo(const OutOfStockCase& c, std::ostream* out) { *out << c.what; }

class ShopOutOfStockTest : public ShopTest, public ::testing::WithParamInterface<OutOfStockCase> {};

std::vector<int32_t> StoreIds(const ShopLists& shop) {
  std::vector<int32_t> ids;
  for (const auto& quote : shop.StoreQuotes) ids.push_back(quote.ShopQuotedId);
  return ids;
}
std::vector<int32_t> MarketIds(const ShopLists& shop) {
  std::vector<int32_t> ids;
  // A market that has never been listed has no quote list at all; it counts as an empty one here.
  for (const auto& quote : shop.Market.MarketQuotes.value_or(std::vector<Palvex::GameData::Data::MarketQuote>{}))
    ids.push_back(quote.ShopQuotedId);
  return ids;
}

TEST_P(ShopOutOfStockTest, TheSoldOutOfferLeavesTheTabAndItsCache) {
  Open();
  Tab(GetParam().tab);
  bed.Answers("POST", GetParam().path, {ScreenTestBed::Refusal(400, 225, "This offer is sold out.")});
  bed.TolerateException("sold out");
  Buy(GetParam().quote);
  const auto popups = ScreenTestBed::Popups();
  EXPECT_TRUE(std::find(popups.begin(), popups.end(),
                        "Alert:Out of stock|Your ordered product is currently out of stock") != popups.end());
  // The offer has to go from three places: the tiles on screen, the lists in memory and the saved
  // cache. If it stayed in the cache, it would come back at the next start.
  EXPECT_EQ(Tiles(), GetParam().left);
  EXPECT_EQ(GetParam().stored(Held()), GetParam().left);
  EXPECT_EQ(GetParam().stored(Reread()), GetParam().left);
  EXPECT_EQ(Owned(Resource::Diamond), 120);
  PressAlertOk();
  EXPECT_EQ(engine::FindObjectOfType<Palvex::GUI::Common::Popup::AlertUI>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Palvex::GUI::Bag::ResourceDetailPopupForShop>(), nullptr);
}

// The offer is taken from the middle of six, so the result shows that its neighbours on both sides
// stay and keep their order.
INSTANTIATE_TEST_SUITE_P(Shop, ShopOutOfStockTest,
                         ::testing::Values(OutOfStockCase{"StoreThirdOfSix", "Tab3", "shop/purchase_store_quote", 13,
                                                          std::vector<int32_t>{11, 12, 14, 15, 16}, StoreIds},
                                           OutOfStockCase{"MarketThirdOfSix", "Tab2", "shop/purchase_market_quote", 23,
                                                          std::vector<int32_t>{21, 22, 24, 25, 26}, MarketIds}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- tab switches ---

// The server connection's blocker takes the taps while a call is in flight, but not while a
// section is being made; the tab bar's switches come here one a frame, faster than taps could.
TEST_F(ShopTest, RapidTabSwitchesLeaveOnlyTheLastTabsSection) {
  struct Case {
    const char* what;
    // Menu indices, not tab names: 0 is the exchange, 1 the market and 2 the store. The last one
    // decides which section must remain.
    std::vector<int32_t> tabs;
    std::string content;
  } cases[] = {
      {"EndingOnTheExchange", {1, 2, 1, 0}, "ShopContentLayout1"},
      {"EndingOnTheStore", {1, 2}, "ShopContentLayout2"},
      {"EndingOnTheMarket", {1, 0, 2, 1}, "ShopContentLayout2ForMarket"},
      {"OverTheMarketsLateAnswer", {1, 2, 0, 2}, "ShopContentLayout2"},
  };
  Open();
  // The market's cycle comes late, so that a market load is overtaken while it waits.
  testbed::Answer late = Cycle(9, 7200);
  // Half a second is far longer than the single frame between switches, so a market load is still
  // waiting when the next tab is chosen.
  late.delaySeconds = 0.5;
  bed.Answers("GET", "shop/get_market_refresh_cycle", {late});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t tab : c.tabs) {
      Panel()->menu->OnActiveItemChangeEvent.Invoke(tab);
      bed.harness.Frame();
    }
    bed.Settle();
    EXPECT_EQ(Contents(), std::vector<std::string>{c.content + "(Clone)"});
    // The market's grid is found as a ShopContentLayout2 too, so one is expected on both the store
    // and the market. The search is not limited to the content holder, so a section left elsewhere
    // is counted as well.
    EXPECT_EQ(engine::FindObjectsOfType<ShopContentLayout2>().size(), c.content == "ShopContentLayout1" ? 0u : 1u);
    EXPECT_EQ(engine::FindObjectsOfType<ShopContentLayout2ForMarket>().size(),
              c.content == "ShopContentLayout2ForMarket" ? 1u : 0u);
  }
  // Taps as fast as the buttons' click lock lets them through.
  for (const char* tap : {"Tab2", "Tab3", "Tab1", "Tab3"}) {
    bed.scenario.Tap(tap);
    bed.harness.Advance(0.15);
  }
  bed.Settle();
  EXPECT_EQ(Contents(), std::vector<std::string>{"ShopContentLayout2(Clone)"});
  EXPECT_EQ(Tiles(), kStore);
}

TEST_F(ShopTest, LeavingTheExchangeStopsOnlyTheShopsOwnTweens) {
  Open();
  engine::GameObject* outside = engine::GameObject::Create("Outside");
  bool shopTween = false, outsideTween = false;
  // The two calls differ only in the object they are linked to, one inside the shop's panel and
  // one outside it, so the link alone decides which of them is stopped.
  engine::tween::DelayedCall(0.5f, [&] { shopTween = true; }).SetLink(Panel()->gojPanelTitle.get());
  engine::tween::DelayedCall(0.5f, [&] { outsideTween = true; }).SetLink(outside);
  Tab("Tab3");
  // A full second is longer than both 0.5-second delays, so a call that was not stopped has run by
  // now.
  bed.harness.Advance(1);
  EXPECT_FALSE(shopTween);
  EXPECT_TRUE(outsideTween);
  // The object was made by the test and not by the scene, so the test removes it.
  engine::Destroy(outside);
}

}  // namespace
