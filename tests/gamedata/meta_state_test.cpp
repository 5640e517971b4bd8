// The meta-game state: the mail order, the shop listings (marking a market offer bought, finding
// the store offer that sells one resource, the market stamp in and out of its cache file) and the
// advert amount rolls, which answer a number and credit nothing.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "foundation/common/exceptions.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/tables/ads_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using gamedata_test::Encrypted;
using gamedata_test::ProvideTable;
using Palvex::GUI::Common::Exceptions::NotHaveShopQuoteException;
namespace ConvertData = Palvex::Extension::ConvertData;

std::vector<int32_t> MailIds(const std::vector<Mail>& mails) {
  std::vector<int32_t> out;
  for (const auto& m : mails) out.push_back(m.Id);
  return out;
}

std::vector<Mail> MailsWithIds(const std::vector<int32_t>& ids) {
  std::vector<Mail> out;
  for (int32_t id : ids) out.push_back(Mail{.Id = id});
  return out;
}

// The extreme ids check that the order does not rest on a plain int32_t subtraction, since
// 2147483647 minus the lowest value would overflow. That lowest value is written as -2147483647 -
// 1 because 2147483648 does not fit an int32_t before the minus sign applies.
TEST(MetaState, SortMailPutsTheHighestIdFirst) {
  struct Case {
    std::vector<int32_t> ids, sorted;
  } cases[] = {
      {{4, 9, 7}, {9, 7, 4}},
      {{1, 2, 3, 4}, {4, 3, 2, 1}},
      {{-3, 0, 2147483647, -2147483647 - 1}, {2147483647, 0, -3, -2147483647 - 1}},
      {{5}, {5}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto mails = MailsWithIds(c.ids);
    std::sort(mails.begin(), mails.end(), SortMail{});
    EXPECT_EQ(MailIds(mails), c.sorted);
  }
  // A negative result puts the first argument first, so the higher id gives less than zero. Equal
  // ids give 0 whatever the titles, so std::sort promises no order among such mails.
  EXPECT_LT(SortMail{}.Compare(Mail{.Id = 9}, Mail{.Id = 4}), 0);
  EXPECT_GT(SortMail{}.Compare(Mail{.Id = 4}, Mail{.Id = 9}), 0);
  EXPECT_EQ(SortMail{}.Compare(Mail{.Id = 4, .Title = "a"}, Mail{.Id = 4, .Title = "b"}), 0);
}

class ShopStateTest : public gamedata_test::GameDataTest {};

// The price is ten times the id, so a found offer can also be told by its price.
StoreQuote Quote(int32_t id, std::vector<Resource> resources, std::vector<Gear> gears = {}) {
  return {id, id * 10, {std::move(resources), std::move(gears)}};
}

// An offer qualifies with exactly one resource, matching in kind and sub-kind; one gear beside it
// is allowed, two are not. Gold skips offer 1, which also has gems, and lands on 3 before 4. Gems
// find nothing, since offer 1 holds two resources and offer 2 two gears. A miss gives a default
// StoreQuote with id 0 and does not throw, also for an empty list.
TEST_F(ShopStateTest, TheStoreOfferOfOneResourceIsTheFirstSellingExactlyIt) {
  LocalDataManager root;
  auto& shop = root.ShopManager;
  const Gear sword{1, 1, 1, 1};
  shop.StoreQuotes = {
      Quote(1, {{2, 0, 100}, {13, 1, 2}}),        // gold and gems
      Quote(2, {{13, 1, 5}}, {sword, sword}),     // gems and two gears
      Quote(3, {{2, 0, 500}}, {sword}),           // gold and one gear still sells gold
      Quote(4, {{2, 0, 1000}}),                   // a later gold offer
      Quote(5, {{9, 4, 20}}),                     // shards of hero 4
      Quote(6, {}, {sword}),                      // gears only
  };
  struct Case {
    int32_t kind, subKind, found;
  } cases[] = {
      {2, 0, 3}, {9, 4, 5}, {9, 0, 0}, {13, 1, 0}, {12, 1, 0}, {1, 0, 0},
  };
  for (const auto& c : cases) {
    auto quote = shop.FindStoreQuoteBuyResource(c.kind, c.subKind);
    EXPECT_EQ(quote.ShopQuotedId, c.found) << c.kind << "/" << c.subKind;
    if (c.found == 0) EXPECT_EQ(quote, StoreQuote{});
  }
  EXPECT_EQ(shop.FindStoreQuoteBuyResource(2, 0).Price, 30);
  shop.StoreQuotes.clear();
  EXPECT_EQ(shop.FindStoreQuoteBuyResource(2, 0), StoreQuote{});
}

TEST_F(ShopStateTest, MarkingAMarketOfferBoughtChangesOnlyThatOfferAndSavesNothing) {
  LocalDataManager root;
  // The folders are made first so that a save would have somewhere to write; otherwise the empty
  // cache listing at the end would prove little.
  root.CheckNCreateFolders();
  auto& shop = root.ShopManager;
  // MarketQuotes has no value yet, and that ends in the same exception as an id missing from a
  // filled list.
  EXPECT_THROW(shop.MarkMarketQuotePurchased(6), NotHaveShopQuoteException);

  shop.Market.MarketQuotes = std::vector<MarketQuote>{{5, 10, {}, false}, {6, 20, {}, false}, {7, 30, {}, true}};
  const auto before = shop.Market;
  EXPECT_THROW(shop.MarkMarketQuotePurchased(8), NotHaveShopQuoteException);
  EXPECT_EQ(shop.Market, before);

  shop.MarkMarketQuotePurchased(6);
  std::vector<bool> bought;
  for (const auto& q : *shop.Market.MarketQuotes) bought.push_back(q.IsPurchased);
  EXPECT_EQ(bought, (std::vector<bool>{false, true, true}));
  shop.MarkMarketQuotePurchased(7);
  EXPECT_TRUE(shop.Market.MarketQuotes->at(2).IsPurchased);
  EXPECT_TRUE(CacheFiles().empty());
}

// Only the one invariant form reads back: ISO 8601 with the UTC designator, nothing after it.
TEST_F(ShopStateTest, TheMarketStampReadsBackOnlyInItsInvariantForm) {
  const auto at = engine::DateTime::Make(2024, 3, 5, 14, 7, 9, 0, engine::DateTimeKind::Utc);
  // The fraction is optional but needs one to seven digits if its point is there, so .25 reads as
  // 250 milliseconds while a bare point and eight digits are refused. Text that can't be read, the
  // empty string included, gives no value instead of an exception.
  struct Case {
    const char* text;
    std::optional<engine::DateTime> time;
  } cases[] = {
      {"2024-03-05T14:07:09.0000000Z", at},
      {"2024-03-05T14:07:09Z", at},
      {"2024-03-05T14:07:09.25Z", at.AddMilliseconds(250)},
      {"", std::nullopt},
      {"3/5/2024 2:07:09 PM", std::nullopt},
      {"05.03.2024 14:07:09", std::nullopt},
      {"2024-03-05T14:07:09", std::nullopt},
      {"2024-03-05 14:07:09Z", std::nullopt},
      {"2024-03-05T14:07:09+02:00", std::nullopt},
      {"2024-03-05T14:07:09.Z", std::nullopt},
      {"2024-03-05T14:07:09.00000000Z", std::nullopt},
      {"2024-03-05T14:07:09Z trailing", std::nullopt},
      {"2024-13-05T14:07:09Z", std::nullopt},
  };
  for (const auto& c : cases) {
    MarketRefreshCycle cycle{1, 60, c.text};
    auto time = cycle.ReadUTCTimeSaveCache();
    EXPECT_EQ(time.has_value(), c.time.has_value()) << c.text;
    if (time && c.time) {
      EXPECT_EQ(time->ticks, c.time->ticks) << c.text;
      EXPECT_EQ(time->kind, engine::DateTimeKind::Utc) << c.text;
    }
  }
  // A local time is written as the same instant in UTC.
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(9));
  // At nine hours ahead the local time is 23:07:09; writing turns it back into 14:07:09 and gives
  // seven fraction digits even when they are zero.
  EXPECT_EQ(MarketRefreshCycle::StampText(at.ToLocalTime()), "2024-03-05T14:07:09.0000000Z");
}

TEST_F(ShopStateTest, TheMarketStampSurvivesItsCacheFileInAnyTimeZone) {
  const auto at = engine::DateTime::Make(2024, 12, 31, 23, 59, 58, 0, engine::DateTimeKind::Utc);
  engine::Clock::SetUtcNow(at);
  // In this zone the local time is already 05:29:58 on 1 January 2025, so a stamp taken from local
  // time would show another year in the file.
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(5.5));
  {
    // The first manager lives only in this block, so the second one has to get the market from the
    // file.
    LocalDataManager root;
    root.CheckNCreateFolders();
    root.ShopManager.Market.MarketRefreshCycle =
        ConvertData::ConvertToMarketRefreshCycle(Palvex::RestClient::Response::MarketRefreshCycle{21, 7200});
    root.ShopManager.SaveMarketToDisk();
  }
  EXPECT_EQ(DecryptedDataFile("Cache/ShopMarket.json.bytes"),
            R"({"MarketRefreshCycle":{"MarketCycleNumber":21,"TimeUntilNextRefresh":7200.0,)"
            R"("UTCTimeSaveCache":"2024-12-31T23:59:58.0000000Z"},"MarketQuotes":null})");

  // The zone moves by 13.5 hours between write and read, which would show up in the elapsed time
  // if local time were used on both sides. With UTC just the 90 seconds remain.
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(-8));
  harness_.Advance(90);
  LocalDataManager again;
  harness_.Await(again.ShopManager.LoadCacheFromDisk());
  auto stamp = again.ShopManager.Market.MarketRefreshCycle.ReadUTCTimeSaveCache();
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->ticks, at.ticks);
  EXPECT_NEAR((engine::DateTime::UtcNow() - *stamp).TotalSeconds(), 90, 0.1);
}

TEST_F(ShopStateTest, LoadingWithOnlyTheMarketFileGivesTheOtherDefaults) {
  WriteDataFile("Cache/ShopMarket.json.bytes",
                Encrypted(R"({"MarketRefreshCycle":{"MarketCycleNumber":4,"TimeUntilNextRefresh":30.5,)"
                          R"("UTCTimeSaveCache":"2024-01-02T03:04:05.0000000Z"},)"
                          R"("MarketQuotes":[{"ShopQuotedId":9,"Price":15,"QuotedGoods":{"QuotedResources":[],)"
                          R"("QuotedGears":[]},"IsPurchased":true}]})"));
  LocalDataManager root;
  // Filled in beforehand so that the load has something to reset. Exchange.Quotes gets an empty
  // list, which differs from no value, so the check below shows that the load replaced it.
  root.ShopManager.StoreQuotes = {Quote(1, {{2, 0, 1}})};
  root.ShopManager.Exchange.Quotes = std::vector<ExchangeQuote>{};
  harness_.Await(root.ShopManager.LoadCacheFromDisk());
  EXPECT_TRUE(root.ShopManager.StoreQuotes.empty());
  EXPECT_FALSE(root.ShopManager.Exchange.Quotes.has_value());
  EXPECT_EQ(root.ShopManager.Market.MarketRefreshCycle, (MarketRefreshCycle{4, 30.5, "2024-01-02T03:04:05.0000000Z"}));
  EXPECT_EQ(root.ShopManager.Market.MarketQuotes, (std::vector<MarketQuote>{{9, 15, {}, true}}));
  // Loading must not write files for the listings it found missing.
  EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"ShopMarket.json.bytes"}));
}

class AdsRollTest : public gamedata_test::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Levels 15 to 19 fall in both the second and the third row, which lets a test see which one
    // is chosen. The tables must be provided before LoadDatabaseData reads them.
    ProvideTable<DF_AdsTicketBossCastleReward>(
        R"([{"PlayerLevelFrom":1,"PlayerLevelTo":9,"AmountMinFormula":1,"AmountMaxFormula":3},)"
        R"({"PlayerLevelFrom":10,"PlayerLevelTo":19,"AmountMinFormula":4,"AmountMaxFormula":4},)"
        R"({"PlayerLevelFrom":15,"PlayerLevelTo":30,"AmountMinFormula":100,"AmountMaxFormula":200}])");
    ProvideTable<DF_AdsKeyLootFightReward>(
        R"([{"PlayerLevelFrom":5,"PlayerLevelTo":5,"AmountMinFormula":7,"AmountMaxFormula":10}])");
    harness_.Await(Root().AdsManager.LoadDatabaseData());
  }
  // The amounts seen in many rolls.
  template <class Roll>
  std::set<int32_t> Seen(Roll roll) {
    std::set<int32_t> out;
    // With even draws the chance that 400 rolls miss one of three amounts is about 3 * (2/3)^400,
    // so the set can be compared exactly.
    for (int i = 0; i < 400; ++i) out.insert(roll());
    return out;
  }
};

// The lower amount is included and the upper is not, so 1 to 3 gives 1 or 2 and 7 to 10 gives 7, 8
// or 9; equal bounds, 4 and 4, give that number. Level bounds are inclusive at both ends, so 9
// still belongs to the first row and 10 to the second.
TEST_F(AdsRollTest, RollsDrawFromTheFirstRowOfThePlayersLevelAndCreditNothing) {
  auto& ads = Root().AdsManager;
  auto tickets = [&] { return ads.GetNumTicketBossCastleReward(); };
  auto keys = [&] { return ads.GetNumKeyLootFightReward(); };
  struct Case {
    int32_t level;
    std::set<int32_t> tickets;
  } cases[] = {
      {1, {1, 2}},
      {9, {1, 2}},
      {10, {4}},
      {15, {4}},  // rows 2 and 3 both hold 15: the first in file order wins
  };
  for (const auto& c : cases) {
    Root().PlayerManager.PlayerInfo.Level = c.level;
    EXPECT_EQ(Seen(tickets), c.tickets) << c.level;
  }
  Root().PlayerManager.PlayerInfo.Level = 5;
  EXPECT_EQ(Seen(keys), (std::set<int32_t>{7, 8, 9}));

  // Level 0 lies below and 31 above the rows of both tables, and a level without a row throws
  // instead of rolling 0.
  for (int32_t level : {0, 31}) {
    Root().PlayerManager.PlayerInfo.Level = level;
    EXPECT_THROW(ads.GetNumTicketBossCastleReward(), engine::IndexOutOfRangeException) << level;
    EXPECT_THROW(ads.GetNumKeyLootFightReward(), engine::IndexOutOfRangeException) << level;
  }

  // Nothing is credited or saved: goods come only from the server's answers.
  EXPECT_TRUE(Resources().OwnedResources().empty());
  EXPECT_EQ(ads.AdsViewChainReward.CycleNumber, 0);
  EXPECT_TRUE(ads.AdsViewChainReward.Rows.empty());
  EXPECT_TRUE(CacheFiles().empty());
}

}  // namespace
