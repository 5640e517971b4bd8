// Conversions from server records into game records: signs of consumed amounts, chests inside
// rewards, gear types from the gear table, heroes and skills computed on arrival, the account,
// mail, daily-reward and advert rows, the market stamp and the shop tiles; and that a conversion
// changes nothing, also when it fails.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData::Data;
namespace Response = Palvex::RestClient::Response;
namespace ConvertData = Palvex::Extension::ConvertData;
using Palvex::RestClient::Define::ExternalLoginProvider;
using ResourceList = std::vector<Resource>;
using GearList = std::vector<Gear>;

// Loads the fixture's tables after the base set-up, because gear types, hero attributes and skill
// values are looked up in them. The tests declared with plain TEST convert records that need no
// table row.
class ConvertDataTest : public gamedata_test::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    LoadTables();
  }
};

// Gears of the fixture: 1 sword (Weapon 1), 2 plate (Armor 2), 4 ring (Ring 4), 7 belt (type 7).
TEST_F(ConvertDataTest, ClaimedGoodsAppendTheirChestsAfterTheResourcesAndKeepGearsWithoutOwnedIds) {
  struct Case {
    const char* what;
    std::optional<std::vector<Response::OwnedChest>> chests;
    ResourceList resources;
  };
  // The expected resources begin with these two in their order whatever chests follow, and an
  // absent chest list gives the same result as an empty one.
  const ResourceList granted = {{2, 0, 300}, {9, 4, 12}};
  const std::vector<Case> cases = {
      {"no chest list", std::nullopt, granted},
      {"an empty chest list", std::vector<Response::OwnedChest>{}, granted},
      {"one chest of chest id 3", std::vector<Response::OwnedChest>{{81, 3, 3600}},
       {{2, 0, 300}, {9, 4, 12}, {8, 3, 1}}},
      {"two chests in their order", std::vector<Response::OwnedChest>{{82, 5, 10}, {83, 1, 0}},
       {{2, 0, 300}, {9, 4, 12}, {8, 5, 1}, {8, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A chest turns into a resource with first number 8, its chest id second and amount 1: {81, 3,
    // 3600} becomes {8, 3, 1}. Its owned id and its seconds are left out.
    Response::ClaimedGood goods{{{2, 0, 300}, {9, 4, 12}}, {{9001, 2, 5, 3, 77}}, c.chests};
    auto reward = ConvertData::ConvertToReward(goods);
    EXPECT_EQ(reward.Resources, c.resources);
    // From the owned gear {9001, 2, 5, 3, 77} the owned id 9001 and the wearer 77 are dropped.
    // Gear id 2, level 5 and quality 3 stay, and the type 2 found in the table is added at the
    // end.
    EXPECT_EQ(reward.Gears, (GearList{{2, 5, 3, 2}}));
  }
}

TEST_F(ConvertDataTest, PreviewsAndPurchasesTakeGearTypesFromTheTable) {
  // A previewed gear holds gear id, level and quality. The fourth number in the expected gears is
  // the type, which the server record does not carry and the conversion looks up by gear id.
  Response::ReviewedGood preview{{{1, 0, 50}}, std::vector<Response::Gear>{{1, 3, 2}, {7, 1, 1}, {4, 9, 5}}};
  auto shown = ConvertData::ConvertToReward(preview);
  EXPECT_EQ(shown.Resources, (ResourceList{{1, 0, 50}}));
  EXPECT_EQ(shown.Gears, (GearList{{1, 3, 2, 1}, {7, 1, 1, 7}, {4, 9, 5, 4}}));

  // Purchased gears are owned gears, with an owned id in front and a wearer at the end. Neither
  // reaches the reward: {500, 4, 1, 1, 0} becomes {4, 1, 1, 4}.
  Response::ShopPurchasedGoods bought{{{13, 2, 1}}, {{500, 4, 1, 1, 0}, {501, 1, 2, 4, 3}}};
  auto reward = ConvertData::ConvertToReward(bought);
  EXPECT_EQ(reward.Resources, (ResourceList{{13, 2, 1}}));
  EXPECT_EQ(reward.Gears, (GearList{{4, 1, 1, 4}, {1, 2, 4, 1}}));

  // A gear id the table does not know.
  EXPECT_THROW(ConvertData::ConvertToGear(Response::Gear{8, 1, 1}), engine::KeyNotFoundException);
  // The unknown id also fails the list conversion as a whole; the gear is not skipped.
  EXPECT_THROW(ConvertData::ConvertToReward(Response::ShopPurchasedGoods{{}, {{502, 8, 1, 1, 0}}}),
               engine::KeyNotFoundException);
}

// The largest int32 amount is the edge case: its negation, -2147483647, still fits the type. Zero
// stays zero, and the first two numbers of a resource are untouched by the sign change.
TEST(ConvertData, ConsumedAmountsAreNegatedAndGrantedOnesKept) {
  struct Case {
    Response::Resource wire;
    Resource consumed, granted;
  } cases[] = {
      {{2, 0, 150}, {2, 0, -150}, {2, 0, 150}},
      {{3, 2, 0}, {3, 2, 0}, {3, 2, 0}},
      {{10, 7, 2147483647}, {10, 7, -2147483647}, {10, 7, 2147483647}},
  };
  std::vector<Response::Resource> wire;
  ResourceList consumed, granted;
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertData::ConvertConsumedResource(c.wire), c.consumed);
    wire.push_back(c.wire);
    consumed.push_back(c.consumed);
    granted.push_back(c.granted);
  }
  EXPECT_EQ(ConvertData::ConvertConsumedResource(wire), consumed);
  EXPECT_EQ(ConvertData::ConvertToResource(wire), granted);
  // Two chests with the same chest id stay two entries of amount 1; they are not merged into one
  // entry of amount 2.
  EXPECT_EQ(ConvertData::ConvertToResource(std::vector<Response::OwnedChest>{{1, 4, 9}, {2, 4, 0}}),
            (ResourceList{{8, 4, 1}, {8, 4, 1}}));
}

// Hero 1 at level 10, star 2, attributes in its row's order (CRIT DMG, HP, ATK Speed, ATK, DEF,
// CRIT Rate, Burst); python float32 of the fixture's formulas: 81, 305, 0.899999976, 54,
// 8.33333302, 5, 84.0500031. Skill 3 (10 + 2 level) at level 2: 14; skill 1 at level 3: 9.25
// (10 - level/4), 2.9000001 (2 + 0.3 level), 30.
TEST_F(ConvertDataTest, HeroesArriveWithTheirBaseAttributesAndSkillsWithTheirValues) {
  // The inner triples are unlocked skill id, skill id and level, so {601, 1, 3} is skill 1 at
  // level 3. The hero record itself starts with its unlocked id, hero id, level and star.
  Response::UnlockedHero first{501, 1, 10, 2, {{601, 1, 3}, {602, 3, 2}}};
  Response::UnlockedHero second{502, 2, 4, 1, {{603, 10, 1}}};

  auto hero = ConvertData::ConvertToUnlockedHero(first);
  EXPECT_EQ(hero->UnlockedHeroId(), 501);
  EXPECT_EQ(hero->HeroId(), 1);
  EXPECT_EQ(hero->Level(), 10);
  EXPECT_EQ(hero->Star(), 2);
  EXPECT_EQ(hero->HeroAttributes(), (std::vector<HeroAttribute>{{6, 81}, {1, 305}, {2, 0.899999976f}, {3, 54},
                                                                {4, 8.33333302f}, {5, 5}, {7, 84.0500031f}}));
  // The list form keeps the order of the server's heroes, so index 1 is hero 2.
  auto heroes = ConvertData::ConvertToUnlockedHero(std::vector<Response::UnlockedHero>{first, second});
  ASSERT_EQ(heroes.size(), 2u);
  EXPECT_EQ(heroes[1]->UnlockedHeroId(), 502);
  // Hero 2 at level 4: HP 200, ATK 40, CRIT DMG 2 ATK + DEF (unlisted, 0) = 80.
  EXPECT_EQ(heroes[1]->HeroAttributes(), (std::vector<HeroAttribute>{{1, 200}, {3, 40}, {6, 80}}));

  // Skills of several heroes come out as one flat list, hero by hero and in the order inside each
  // hero. The link to the hero is not checked here, just the ids 601, 602 and 603.
  std::vector<int32_t> ids;
  for (const auto& s : ConvertData::ConvertToUnlockedSkill(std::vector<Response::UnlockedHero>{first, second})) {
    ids.push_back(s->UnlockedSkillId());
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{601, 602, 603}));

  auto skills = ConvertData::ConvertToUnlockedSkill(first);
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[0]->SkillId(), 1);
  EXPECT_EQ(skills[0]->Level(), 3);
  EXPECT_EQ(skills[0]->SkillAttributeValues()[0].Value, 9.25f);
  EXPECT_EQ(skills[0]->SkillAttributeValues()[1].Value, 2.9000001f);
  EXPECT_EQ(skills[1]->SkillAttributeValues()[0].Value, 14);
}

// Gear 1 at level 5, quality 3 (factor 1.6): ATK 32, CRIT Rate 2.4000001 and the locked ATK % 4.
TEST_F(ConvertDataTest, OwnedGearsArriveWithTheirTypeWearerAndValues) {
  // In the expected rows the flag tells whether the attribute is unlocked. At quality 3 the rows
  // ending in 1 and 3 are unlocked and the one ending in 4 is not, yet the locked row is still
  // listed with its value.
  auto gears = ConvertData::ConvertToOwnedGear(std::vector<Response::OwnedGear>{{900, 1, 5, 3, 501}, {901, 7, 2, 1, 0}});
  ASSERT_EQ(gears.size(), 2u);
  EXPECT_EQ(gears[0]->OwnedGearId, 900);
  EXPECT_EQ(gears[0]->GearTypeId, 1);
  EXPECT_EQ(gears[0]->WornUnlockedHeroId, 501);
  EXPECT_EQ(gears[0]->GearAttributeValues,
            (std::vector<GearAttributeValue>{{3, 32, true, 1}, {5, 2.4000001f, true, 3}, {8, 4, false, 4}}));
  EXPECT_EQ(gears[1]->GearTypeId, 7);
  // Gear 7 is known to the table but ends up with no attribute values, which is a valid result and
  // not an error.
  EXPECT_TRUE(gears[1]->GearAttributeValues.empty());
}

// A client converts a whole reply before it applies any of it: one bad element fails the whole
// list, and neither the managers nor the source have changed.
TEST_F(ConvertDataTest, AConversionThatFailsChangesNothing) {
  // In both lists the first element is sound and the second names an id the tables lack, gear 8
  // and hero 9. Code that stored elements while converting them would leave the first one behind.
  const std::vector<Response::OwnedGear> gears = {{900, 1, 5, 3, 0}, {901, 8, 1, 1, 0}};
  const std::vector<Response::UnlockedHero> heroes = {{501, 1, 1, 1, {{601, 1, 1}}}, {502, 9, 1, 1, {}}};
  EXPECT_THROW(ConvertData::ConvertToOwnedGear(gears), engine::KeyNotFoundException);
  EXPECT_THROW(ConvertData::ConvertToUnlockedHero(heroes), engine::KeyNotFoundException);
  // Here the hero is known and the failure comes from skill 99 inside it.
  EXPECT_THROW(ConvertData::ConvertToUnlockedSkill(Response::UnlockedHero{503, 1, 1, 1, {{604, 99, 1}}}),
               engine::KeyNotFoundException);
  EXPECT_EQ(gears[1].gear_id, 8);
  EXPECT_TRUE(Resources().OwnedGears().empty());
  EXPECT_EQ(Heroes().CountUnlockedHeroes(), 0);
  EXPECT_TRUE(Root().MailMng.Mails.empty());
}

TEST(ConvertData, AMissingListOfAPreviewFailsAsAMissingObject) {
  // The preview built from these three numbers lacks a list, and the conversion throws instead of
  // reading the absence as empty. An absent chest list in a ClaimedGood is, by contrast, accepted.
  Response::ReviewedGood preview = Response::ReviewedGood::CreateReviewGood(14, 0, 3);
  EXPECT_THROW(ConvertData::ConvertToReward(preview), engine::NullReferenceException);
  Response::ListDailyRewardInCycle days;
  // The first day has an empty gear list, which is allowed, so it is the second day that makes the
  // whole cycle fail.
  days.daily_rewards = {{1, true, {{{2, 0, 100}}, std::vector<Response::Gear>{}}}, {2, false, preview}};
  EXPECT_THROW(ConvertData::ConvertToDailyReward(days), engine::NullReferenceException);
}

TEST(ConvertData, AccountMailAndDailyRewardRecordsCopyTheirValues) {
  Response::AccInfo info{"ACC-7", {{ExternalLoginProvider::google, "Ann", "ann@example.org", "g-1"},
                                   {ExternalLoginProvider::apple, "", "", "a-2"}}};
  // The whole record and the pair of code and bound list are two entries to the same conversion,
  // so both results are held to the same expectations.
  for (const auto& acc : {ConvertData::ConvertToAccInfo(info), ConvertData::ConvertToAccInfo(info.code, info.bound)}) {
    EXPECT_EQ(acc.Code, "ACC-7");
    ASSERT_EQ(acc.Bound.size(), 2u);
    // The provider arrives as an enum member and is stored as the text of its name.
    // Auth::AccInfo::HaveBoundAccount compares with that text and minds its case.
    EXPECT_EQ(acc.Bound[0].Provider, "google");
    EXPECT_EQ(acc.Bound[0].Name, "Ann");
    EXPECT_EQ(acc.Bound[0].Email, "ann@example.org");
    EXPECT_EQ(acc.Bound[0].ExternalUserId, "g-1");
    EXPECT_EQ(acc.Bound[1].Provider, "apple");
  }

  std::vector<Response::MailList::Item> items = {{12, "Hi", "Short", 2, "2024-03-05 10:00:00", true},
                                                 {11, "Old", "", 1, "2024-03-01 09:00:00", false}};
  auto mails = ConvertData::ConvertToMails(items);
  ASSERT_EQ(mails.size(), 2u);
  // Members not set here keep their defaults, so the comparison also shows that a row of the mail
  // list leaves them alone. The reward in particular stays absent.
  Mail expected;
  expected.Id = 12;
  expected.Title = "Hi";
  expected.Excerpt = "Short";
  expected.MailTypeId = 2;
  expected.PublishTime = "2024-03-05 10:00:00";
  expected.IsRead = true;
  EXPECT_EQ(mails[0], expected);
  EXPECT_FALSE(mails[1].IsRead);
  EXPECT_FALSE(mails[1].Reward.has_value());

  EXPECT_EQ(ConvertData::ConvertToDailyRewardCycleInfo(Response::DailyRewardCycleInfo{9, 4}),
            (DailyRewardCycleInfo{9, 4}));
  // A claim brings a date and goods but no day number or flag, so the result has 0 and false there
  // and the date does not appear. The claimed chest {5, 2, 60} follows the resources as {8, 2, 1}.
  Response::DailyRewardClaim claim{"2024-03-05", {{{1, 0, 20}}, {}, std::vector<Response::OwnedChest>{{5, 2, 60}}}};
  EXPECT_EQ(ConvertData::ConvertToDailyReward(claim), (DailyReward{0, false, Reward(ResourceList{{1, 0, 20}, {8, 2, 1}})}));
}

TEST_F(ConvertDataTest, DailyRewardsAndAdvertRowsCarryTheirPreviewedReward) {
  Response::ReviewedGood goods{{{2, 0, 500}}, std::vector<Response::Gear>{{2, 1, 1}}};
  // The expected gear ends in its table type, 2, so daily rewards and advert rows depend on the
  // loaded gear table as well.
  const Reward reward(ResourceList{{2, 0, 500}}, GearList{{2, 1, 1, 2}});

  Response::ListDailyRewardInCycle days;
  days.daily_rewards = {{1, true, goods}, {2, false, goods}};
  EXPECT_EQ(ConvertData::ConvertToDailyReward(days),
            (std::vector<DailyReward>{{1, true, reward}, {2, false, reward}}));
  // Passing the reply or just its list of days gives the same result.
  EXPECT_EQ(ConvertData::ConvertToDailyReward(days.daily_rewards), ConvertData::ConvertToDailyReward(days));

  Response::AdsViewChainRowInCycle chain;
  chain.ads_chain_rewards = {{3, true, goods}, {4, false, goods}};
  EXPECT_EQ(ConvertData::ConvertToAdsViewChainRewardRows(chain),
            (std::vector<AdsViewChainRewardRow>{{3, true, reward}, {4, false, reward}}));
  // A row can also be built straight from one server item; it must equal the row made by the list
  // conversion.
  EXPECT_EQ(AdsViewChainRewardRow(chain.ads_chain_rewards[1]), (AdsViewChainRewardRow{4, false, reward}));
}

TEST_F(ConvertDataTest, ShopQuotesBecomeListingsAndTilesOfTheirFirstResourceAndGear) {
  Response::ShopQuoteGoods gearOnly{{}, {{1, 2, 3}, {2, 1, 1}}};
  // Two resources and one gear: the listings keep all three, while a tile made from them has room
  // for the first resource and the first gear.
  Response::ShopQuoteGoods both{{{1, 0, 100}, {2, 0, 5}}, {{4, 1, 1}}};

  auto market = ConvertData::ConvertToMarketQuote(
      std::vector<Response::ListMarketQuotesInCycle::Quote>{{31, 40, gearOnly, false}, {32, 90, both, true}});
  ASSERT_EQ(market.size(), 2u);
  // Both gears keep their order and gain their types, 1 and 2; the empty resource list stays
  // empty.
  EXPECT_EQ(market[0], (MarketQuote{31, 40, {{}, {{1, 2, 3, 1}, {2, 1, 1, 2}}}, false}));
  EXPECT_TRUE(market[1].IsPurchased);

  auto store = ConvertData::ConvertToStoreQuote(std::vector<Response::ListStoreQuotes::Quote>{{41, 10, both}});
  EXPECT_EQ(store, (std::vector<StoreQuote>{{41, 10, {{{1, 0, 100}, {2, 0, 5}}, {{4, 1, 1, 4}}}}}));

  auto exchange = ConvertData::ConvertToExchangeQuote(
      std::vector<Response::ListExchangeQuotes::Quote>{{"pack.small", 51, "Shop/pack.png", both}});
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].ShopQuotedId, 51);
  EXPECT_EQ(exchange[0].IAPProductId, "pack.small");
  EXPECT_EQ(exchange[0].Image, "Shop/pack.png");
  // Store and exchange were given the same server goods, so their converted goods must agree.
  EXPECT_EQ(exchange[0].QuotedGoods, store[0].QuotedGoods);
  // The conversion fills the product id but leaves the product data absent.
  EXPECT_FALSE(exchange[0].IAPProductData.has_value());

  // A tile has at most one resource and one gear. From the goods with {1, 0, 100} and {2, 0, 5}
  // the tile takes {1, 0, 100}, and an empty list gives no value instead of an error. Market tiles
  // copy the purchased flag; store quotes have none, so their tiles say false.
  struct Case {
    const char* what;
    ShopItemForLayout2 tile, expected;
  } cases[] = {
      {"market, gears only", ConvertData::ConvertToShopItem(market[0]), {31, std::nullopt, Gear{1, 2, 3, 1}, 40, false}},
      {"market, bought", ConvertData::ConvertToShopItem(market[1]), {32, Resource{1, 0, 100}, Gear{4, 1, 1, 4}, 90, true}},
      {"store", ConvertData::ConvertToShopItem(store[0]), {41, Resource{1, 0, 100}, Gear{4, 1, 1, 4}, 10, false}},
      {"store, no goods", ConvertData::ConvertToShopItem(StoreQuote{42, 7, {}}), {42, std::nullopt, std::nullopt, 7, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.tile, c.expected) << c.what;
  EXPECT_EQ(ConvertData::ConvertToShopItem(market).size(), 2u);
  EXPECT_EQ(ConvertData::ConvertToShopItem(store).at(0), cases[2].expected);
}

// What the loaders store after converting a reply reads back whole from its cache: rewards with
// their gears' types, a reviewed mail's reward, the advert rows and the shop listings.
TEST_F(ConvertDataTest, ConvertedStateReadsBackWholeFromItsCaches) {
  Root().CheckNCreateFolders();
  Response::ReviewedGood goods{{{2, 0, 500}, {8, 3, 1}}, std::vector<Response::Gear>{{1, 4, 2}}};
  Response::ShopQuoteGoods quoted{{{13, 2, 3}}, {{7, 2, 5}}};
  Root().MailMng.Mails = ConvertData::ConvertToMails({{12, "Hi", "Short", 2, "2024-03-05 10:00:00", true}});
  Root().MailMng.Mails[0].IsReview = true;
  // Rows of the mail list carry no reward, so the state of a reviewed mail is put together by
  // hand: the flag above and a converted reward here.
  Root().MailMng.Mails[0].Reward = ConvertData::ConvertToReward(goods);
  Root().DailyRewardMng.CycleInfo = ConvertData::ConvertToDailyRewardCycleInfo({3, 2});
  Root().DailyRewardMng.DailyRewards = ConvertData::ConvertToDailyReward(
      std::vector<Response::ListDailyRewardInCycle::Item>{{1, true, goods}, {2, false, goods}});
  Root().AdsManager.AdsViewChainReward.CycleNumber = 8;
  Root().AdsManager.AdsViewChainReward.Rows = ConvertData::ConvertToAdsViewChainRewardRows(
      std::vector<Response::AdsViewChainRowInCycle::Item>{{1, true, goods}, {2, false, goods}});
  Root().ShopManager.StoreQuotes = ConvertData::ConvertToStoreQuote({{41, 10, quoted}});
  // The conversion stamps the cycle with the current time, so the later comparison of Market
  // covers the stamp's text as well.
  Root().ShopManager.Market.MarketRefreshCycle = ConvertData::ConvertToMarketRefreshCycle({5, 600});
  Root().ShopManager.Market.MarketQuotes = ConvertData::ConvertToMarketQuote({{31, 40, quoted, true}});
  Root().ShopManager.Exchange.Quotes = ConvertData::ConvertToExchangeQuote({{"pack", 51, "Shop/p.png", quoted}});
  Root().MailMng.SaveToDisk();
  Root().DailyRewardMng.SaveToDisk();
  Root().AdsManager.SaveAdsViewChainToDisk();
  Root().ShopManager.SaveToDisk();

  // A second manager object reads the caches, so its values have to come through them and not from
  // the state held by Root().
  Palvex::GameData::LocalDataManager again;
  harness_.Await(engine::WhenAll({again.MailMng.LoadCacheFromDisk(), again.DailyRewardMng.LoadCacheFromDisk(),
                                  again.AdsManager.LoadCacheFromDisk(), again.ShopManager.LoadCacheFromDisk()}));
  EXPECT_EQ(again.MailMng.Mails, Root().MailMng.Mails);
  // The type, the last 1, is not in the server's gear record; it has to be there after the cache
  // is read too.
  EXPECT_EQ(again.MailMng.Mails[0].Reward->Gears, (GearList{{1, 4, 2, 1}}));
  EXPECT_EQ(again.DailyRewardMng.CycleInfo, (DailyRewardCycleInfo{3, 2}));
  EXPECT_EQ(again.DailyRewardMng.DailyRewards, Root().DailyRewardMng.DailyRewards);
  EXPECT_EQ(again.AdsManager.AdsViewChainReward.Rows, Root().AdsManager.AdsViewChainReward.Rows);
  EXPECT_EQ(again.ShopManager.StoreQuotes, Root().ShopManager.StoreQuotes);
  EXPECT_EQ(again.ShopManager.Market, Root().ShopManager.Market);
  EXPECT_EQ(again.ShopManager.Exchange, Root().ShopManager.Exchange);
}

// Gives the clock tests a suite of their own; they use the base fixture's harness_ and load no
// tables.
class StampTest : public gamedata_test::GameDataTest {};

// The stamp is the arrival time in UTC, written in ISO 8601 whatever the device's time zone.
TEST_F(StampTest, MarketCyclesAndChestsAreStampedWithTheTimeOfArrival) {
  engine::Clock::SetUtcNow(engine::DateTime::Make(2024, 3, 5, 14, 7, 9, 0, engine::DateTimeKind::Utc));
  // With this offset the device's local time is 09:07:09, so a stamp taken from local time would
  // differ from the 14:07:09 expected below.
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(-5));
  auto cycle = ConvertData::ConvertToMarketRefreshCycle(Response::MarketRefreshCycle{12, 3600});
  EXPECT_EQ(cycle.MarketCycleNumber, 12);
  EXPECT_EQ(cycle.TimeUntilNextRefresh, 3600.0);
  EXPECT_EQ(cycle.UTCTimeSaveCache, "2024-03-05T14:07:09.0000000Z");

  auto chests = ConvertData::ConvertToOwnedChest(std::vector<Response::OwnedChest>{{70, 3, 100}, {71, 1, 0}});
  ASSERT_EQ(chests.size(), 2u);
  EXPECT_EQ(chests[0].OwnedChestId, 70);
  EXPECT_EQ(chests[0].ChestId, 3);
  // The countdown starts at the server's seconds on arrival and runs with the clock: 100 now, 60
  // after the 40 seconds below. A chest that arrives with 0 is at zero at once.
  EXPECT_EQ(chests[0].TimeCountdown.SecondsUntilZero(), 100);
  EXPECT_TRUE(chests[1].TimeCountdown.IsZero());
  harness_.Advance(40);
  EXPECT_EQ(chests[0].TimeCountdown.SecondsUntilZero(), 60);
}

}  // namespace
