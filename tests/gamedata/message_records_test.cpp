/*
 * Checks how the message records map to JSON text and back. Most records go through one table,
 * where each body is read into its record, written again and compared with the text it came from.
 * The tests after the table cover what that comparison can't show: member order when a record
 * extends another, a list that is absent as against one that is empty, defaults for missing
 * members, and enum names and numbers. Each test builds its own records and shares nothing that
 * changes, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/messages/account_asset_system.h"
#include "gamedata/messages/battle_arena.h"
#include "gamedata/messages/define.h"
#include "gamedata/messages/shared.h"
#include "gamedata/messages/shop_mail_reward.h"

namespace {

namespace Request = Palvex::RestClient::Request;
namespace Response = Palvex::RestClient::Response;
namespace Define = Palvex::RestClient::Define;
using engine::json::FromJson;
using engine::json::ToJson;

// Reading and writing are tested as a pair: a member that the record doesn't declare or reads
// under another name can't come back in the output, so the text differs. T can't be deduced from
// the argument, so each use has to name the record.
template <class T>
std::string RoundTrip(std::string_view text) {
  return ToJson(FromJson<T>(text));
}

// One row of the table below. The record type appears only inside the stored function, which lets
// rows for unrelated records share one array and one loop.
struct GoldenMessage {
  const char* name;
  // Holds RoundTrip instantiated for the record of this row. Nothing ties it to the name, so keep
  // the two in step when adding a row.
  std::function<std::string(std::string_view)> roundTrip;
  // Serves as both input and expected output, so it has to match the writer's form exactly: no
  // spaces between tokens, members in the order they are written, and a nullable list without a
  // value spelled out as null, as claimed_chests is in the ClaimBattleReward row. A body that
  // merely means the same would fail.
  const char* text;
};

// Hand-written bodies with the members in declared order: read and written back unchanged, so
// every field name, its order and its type are those of the wire.
const GoldenMessage kGoldenMessages[] = {
    // account
    {"Request.RegisterDevice", RoundTrip<Request::RegisterDevice>,
     R"({"model":"Pixel 7","name":"Anna's phone","uuid":"d-123","os":"Android OS 14"})"},
    {"Request.RegisterUser", RoundTrip<Request::RegisterUser>,
     R"({"device_uuid":"d-123","app_version":"1.4.2","utc_offset":"UTC-03:30"})"},
    {"Request.ExternalLogin", RoundTrip<Request::ExternalLogin>,
     R"({"provider":"google","device_uuid":"d-123","app_version":"1.4.2","meta_data":[{"key":"id_token",)"
     R"("value":"tok"},{"key":"auth_code","value":"c0de"}]})"},
    {"Response.AccInfo", RoundTrip<Response::AccInfo>,
     R"({"code":"ACC-9","bound":[{"provider":"apple","name":"Anna","email":"a@example.org",)"
     R"("external_user_id":"ext-1"}]})"},
    {"Response.TokenResponse", RoundTrip<Response::TokenResponse>, R"({"token":"eyJhbGciOi"})"},
    // asset
    {"Response.UnlockedHeroSuccess", RoundTrip<Response::UnlockedHeroSuccess>,
     R"({"unlocked_hero":{"unlocked_hero_id":31,"hero_id":4,"level":1,"star":1,"unlocked_skills":[)"
     R"({"unlocked_skill_id":77,"skill_id":101,"level":1}]},"consumed_resources":[{"resource_id":9,)"
     R"("resource_subtype_id":4,"amount":30}]})"},
    {"Request.CombineGear", RoundTrip<Request::CombineGear>,
     R"({"main_owned_gear_id":5,"sub_owned_gear_ids":[6,7],"gem_id":2})"},
    {"Response.CombineGear", RoundTrip<Response::CombineGear>,
     R"({"combined_gear":{"owned_gear_id":5,"gear_id":11,"level":1,"gear_quality_id":3,)"
     R"("worn_unlocked_hero_id":0},"consumed_resources":[],"consumed_gear_ids":[6,7],"is_succeeded":true})"},
    {"Response.OpenChest", RoundTrip<Response::OpenChest>,
     R"({"claimed_goods":{"claimed_resources":[],"claimed_gears":[],"claimed_chests":[{"owned_chest_id":8,)"
     R"("chest_id":2,"seconds_until_expired":3600}]},"consumed_resources":[{"resource_id":7,)"
     R"("resource_subtype_id":0,"amount":1}],"consumed_chest_id":4})"},
    // system
    {"Response.AppUpdate", RoundTrip<Response::AppUpdate>,
     R"({"app_version":"1.5.0","server_version":"2.0.1","is_latest":false,"is_compatible":true})"},
    {"Request.ReportServerBug", RoundTrip<Request::ReportServerBug>,
     R"({"salt_indices":[3,14],"magic_hash":"0cc175b9c0f1b6a831c399e269772661","player_id":12,)"
     R"("app_version":"1.4.2","server_version":"2.0.1","device_uuid":"d-123","url":"asset/open_chest",)"
     R"("request_body":"{}","response_body":"","status_code":500,"error_code":0})"},
    // battle
    {"Response.StartNewBattle", RoundTrip<Response::StartNewBattle>,
     R"({"combat_energy":6,"magic_meta":{"salt_indices":[0,15,7],"magic_token":"bt-1"}})"},
    {"Request.ClaimBattleResult", RoundTrip<Request::ClaimBattleResult>,
     R"({"alive_monsters":2,"magic_hash":"900150983cd24fb0d6963f7d28e17f72"})"},
    {"Response.ClaimBattleReward", RoundTrip<Response::ClaimBattleReward>,
     R"({"chapter_history_id":55,"claimed_time":"2024-03-01T10:00:00Z","claimed_goods":{"claimed_resources":[)"
     R"({"resource_id":2,"resource_subtype_id":0,"amount":120}],"claimed_gears":[],"claimed_chests":null}})"},
    {"Request.VSSquad", RoundTrip<Request::VSSquad>,
     R"({"squad":[{"unlocked_hero_id":31,"position":0},{"unlocked_hero_id":32,"position":2}]})"},
    {"Response.BossCastleProgress", RoundTrip<Response::BossCastleProgress>,
     R"({"current_boss_castle_id":0,"last_boss_castle_id":7,"current_boss_hp":0})"},
    {"Response.ClaimArenaBattleReward", RoundTrip<Response::ClaimArenaBattleReward>,
     R"({"claimed_time":"t1","claimed_goods":{"claimed_resources":[],"claimed_gears":[],"claimed_chests":[]},)"
     R"("snapshot_time":"t0","rank_info":{"rank":3,"score":1450}})"},
    // arena
    {"Response.StartNewArenaBattle", RoundTrip<Response::StartNewArenaBattle>,
     R"({"tickets":0,"magic_meta":{"salt_indices":[1],"magic_token":"at-9"},"diamond":20,"opponent_id":404,)"
     R"("opponent_squad":[{"hero":{"hero_id":4,"level":20,"star":3,"position":2},"gears":[{"gear_id":11,)"
     R"("level":7,"gear_quality_id":3}],"skills":[{"skill_id":101,"level":4}]}]})"},
    {"Response.TopPlayer", RoundTrip<Response::TopPlayer>,
     R"({"players":[{"power":9100,"player":{"player_id":8,"level":33,"name":"Kit"},"rank_info":{"rank":1,)"
     R"("score":2200},"squad":[{"hero_id":4,"star":3,"level":20,"position":2}],"updown":-2}]})"},
    {"Response.ListArenaHistories", RoundTrip<Response::ListArenaHistories>,
     R"({"arena_histories":[{"arena_history_id":90,"attacker":{"player_id":8,"level":33,"name":"Kit"},)"
     R"("defender":{"player_id":12,"level":30,"name":"Anna"},"combat_time":"2024-03-01 09:00","result":0,)"
     R"("point":-15}]})"},
    // shop
    {"Response.ListMarketQuotesInCycle", RoundTrip<Response::ListMarketQuotesInCycle>,
     R"({"quotes":[{"shop_quote_id":3,"price":150,"quoted_goods":{"quoted_resources":[],"quoted_gears":[)"
     R"({"gear_id":11,"level":1,"gear_quality_id":2}]},"is_purchased":false}]})"},
    {"Response.PurchaseAQuoteByDiamond", RoundTrip<Response::PurchaseAQuoteByDiamond>,
     R"({"purchased_time":"t2","price":150,"purchased_goods":{"purchased_resources":[],"purchased_gears":[)"
     R"({"owned_gear_id":60,"gear_id":11,"level":1,"gear_quality_id":2,"worn_unlocked_hero_id":0}]}})"},
    {"Response.ListExchangeQuotes", RoundTrip<Response::ListExchangeQuotes>,
     R"({"quotes":[{"product_id":"gems_100","shop_quote_id":9,"image":"ex9.png","quoted_goods":)"
     R"({"quoted_resources":[{"resource_id":1,"resource_subtype_id":0,"amount":100}],"quoted_gears":[]}}]})"},
    // mail
    {"Response.MailList", RoundTrip<Response::MailList>,
     R"({"mails":[{"id":42,"title":"Welcome","excerpt":"Hello hero","mail_type_id":2,"publish_time":"t3",)"
     R"("is_read":false}]})"},
    {"Response.MailReviewReward", RoundTrip<Response::MailReviewReward>,
     R"({"mail_id":42,"reviewed_goods":{"reviewed_resources":[{"resource_id":2,"resource_subtype_id":0,)"
     R"("amount":1000}],"reviewed_gears":[]},"is_claimed":false})"},
    // reward
    {"Response.DailyQuestCycleStatus", RoundTrip<Response::DailyQuestCycleStatus>,
     R"({"cycle_number":12,"cycle_points":40,"quest_claims":[{"quest_task_id":1,"is_claimed":true}],)"
     R"("reward_claims":[{"quest_milestone_id":2,"is_claimed":false}]})"},
    {"Request.ClaimAdsViewChainReward", RoundTrip<Request::ClaimAdsViewChainReward>,
     R"({"ads_view_history_id":300,"cycle_number":4,"row_in_cycle":2})"},
    {"Response.AdsViewChainClaim", RoundTrip<Response::AdsViewChainClaim>,
     R"({"claimed_time":"t4","claimed_goods":{"claimed_resources":[],"claimed_gears":[],"claimed_chests":[]},)"
     R"("cycle_number":4,"row_in_cycle":2})"},
    {"Response.ListAdsWheelReward", RoundTrip<Response::ListAdsWheelReward>,
     R"({"reviewed_rewards":[{"reviewed_resources":[{"resource_id":14,"resource_subtype_id":0,"amount":1}],)"
     R"("reviewed_gears":[]}]})"},
    {"Response.VoidResponse", RoundTrip<Response::VoidResponse>, R"({})"},
};

// Failures here don't stop the loop, so one run reports each record that differs, labelled with
// its name.
TEST(MessageRecords, GoldenBodiesReadAndWriteBackUnchanged) {
  for (const auto& m : kGoldenMessages) {
    // The left side is a std::string, so this compares characters and not the addresses of the two
    // texts.
    EXPECT_EQ(m.roundTrip(m.text), m.text) << m.name;
  }
}

// The input deliberately puts combat_energy first, though it is the derived record's own member.
// Reading goes by member name and accepts that order; writing puts the base members tickets and
// magic_meta first and combat_energy last, so this body can't be a row of the table.
TEST(MessageRecords, StartBattleByCEReadsTheBaseFieldsAndItsOwn) {
  auto r = FromJson<Response::StartBattleByCE>(
      R"({"combat_energy":5,"tickets":2,"magic_meta":{"salt_indices":[4,9],"magic_token":"tok"}})");
  // Binding a base reference compiles only while the record derives publicly from
  // StartNewVSBattle. It refers to the same object, so the checks below see the members that code
  // handling the base type would see.
  const Response::StartNewVSBattle& base = r;
  EXPECT_EQ(base.tickets, 2);
  EXPECT_EQ(base.magic_meta.salt_indices, (std::vector<int32_t>{4, 9}));
  EXPECT_EQ(base.magic_meta.magic_token, "tok");
  EXPECT_EQ(r.combat_energy, 5);
  EXPECT_EQ(ToJson(r), R"({"tickets":2,"magic_meta":{"salt_indices":[4,9],"magic_token":"tok"},"combat_energy":5})");
}

// opponent_id is assigned first but is written last: the output follows the declarations, base
// before derived, and not the order in which members were set.
TEST(MessageRecords, ClaimArenaBattleResultWritesTheBaseFieldsFirst) {
  Request::ClaimArenaBattleResult claim;
  claim.opponent_id = 404;
  claim.alive_fighters = 3;
  claim.winner = "atk";
  claim.magic_hash = "e2fc714c4727ee9395f324cd2e7f331f";
  EXPECT_EQ(ToJson(claim),
            R"({"alive_fighters":3,"winner":"atk","magic_hash":"e2fc714c4727ee9395f324cd2e7f331f","opponent_id":404})");
}

// claimed_chests has two states a caller must tell apart: no value, which both a missing member
// and an explicit null produce, and a list that is present with zero elements.
TEST(MessageRecords, MissingClaimedChestsDiffersFromAnEmptyList) {
  auto missing = FromJson<Response::ClaimedGood>(R"({"claimed_resources":[],"claimed_gears":[]})");
  EXPECT_FALSE(missing.claimed_chests.has_value());
  // This body also leaves out claimed_resources and claimed_gears, which shows that their absence
  // isn't an error when reading.
  auto null = FromJson<Response::ClaimedGood>(R"({"claimed_chests":null})");
  EXPECT_FALSE(null.claimed_chests.has_value());

  auto empty = FromJson<Response::ClaimedGood>(R"({"claimed_resources":[],"claimed_gears":[],"claimed_chests":[]})");
  // Has to be fatal, because the next line dereferences the optional, which is undefined when it
  // holds no value.
  ASSERT_TRUE(empty.claimed_chests.has_value());
  EXPECT_TRUE(empty.claimed_chests->empty());

  // The same rule has to hold one level down, where the goods are a member of another record and
  // not the top of the body.
  auto nested = FromJson<Response::MailClaimReward>(R"({"mail_id":4,"claimed_goods":{"claimed_resources":[]}})");
  EXPECT_FALSE(nested.claimed_goods.claimed_chests.has_value());
}

// The two records carry the same four members but write level and star in opposite order.
// Replacing one by the other would still read correctly, since reading goes by name, yet would
// change the text that is written.
TEST(MessageRecords, FullDetailHeroWritesLevelBeforeStarAndSquadElementStarBeforeLevel) {
  const char* fullText = R"({"hero_id":4,"level":20,"star":3,"position":2})";
  const char* shortText = R"({"hero_id":4,"star":3,"level":20,"position":2})";
  auto full = FromJson<Response::OpponentSquadFullDetail::Hero>(fullText);
  auto element = FromJson<Response::HeroSquadElement>(shortText);
  EXPECT_EQ(full.hero_id, element.hero_id);
  EXPECT_EQ(full.level, element.level);
  EXPECT_EQ(full.star, element.star);
  EXPECT_EQ(full.position, element.position);
  // Comparing the two records with each other would also pass if both had stayed at their
  // defaults, so level and star are pinned to 20 and 3. The written texts below pin hero_id and
  // position as well.
  EXPECT_EQ(full.level, 20);
  EXPECT_EQ(full.star, 3);
  EXPECT_EQ(ToJson(full), fullText);
  EXPECT_EQ(ToJson(element), shortText);
}

// Missing members leave numbers at 0 and strings and lists empty, without an error. This applies
// to an object with no members; text with no JSON value in it throws.
TEST(MessageRecords, AnEmptyObjectReadsAsAllDefaults) {
  auto stats = FromJson<Response::ArenaStats>("{}");
  EXPECT_EQ(stats.attack_count, 0);
  EXPECT_EQ(stats.win_count, 0);
  EXPECT_EQ(stats.lose_count, 0);
  EXPECT_EQ(stats.wins_in_row, 0);
  // An empty body is not JSON: the transport turns an empty 200 body into a default record.
  EXPECT_THROW(FromJson<Response::ArenaStats>(""), engine::json::JsonException);

  // An empty object inside a list still counts as an element: the list has size 1 and its one
  // entry holds defaults, including the nested opponent record.
  auto opponent = FromJson<Response::RefreshOpponent>(R"({"opponents":[{}]})");
  // Fatal, so that the indexing below never reaches into an empty list.
  ASSERT_EQ(opponent.opponents.size(), 1u);
  EXPECT_EQ(opponent.opponents[0].power, 0);
  EXPECT_TRUE(opponent.opponents[0].opponent.name.empty());
  EXPECT_TRUE(opponent.opponents[0].squad.empty());
}

// The constructor rejects a null key or value and names the offending parameter in the exception.
TEST(MessageRecords, MetaDataChecksTheKeyFirstAndThenTheValue) {
  struct Case {
    // An empty optional plays the part of null here, which keeps it distinct from an empty string.
    std::optional<std::string> key, value;
    const char* paramName;
  };
  // The middle case is the one that fixes the order: with both arguments null the error names key,
  // so key is checked before value. The other two show that each is checked on its own.
  const Case cases[] = {
      {"id_token", std::nullopt, "value"},
      {std::nullopt, std::nullopt, "key"},
      {std::nullopt, "abc", "key"},
  };
  for (const auto& c : cases) {
    try {
      Request::MetaData m(c.key, c.value);
      // Reached only when the constructor returned normally. It records a failure without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.paramName;
    } catch (const engine::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.paramName);
    }
  }
  // An empty value is accepted and written as an empty string; only null is refused.
  Request::MetaData ok("auth_code", "");
  EXPECT_EQ(ToJson(ok), R"({"key":"auth_code","value":""})");
}

// Covers both directions for the provider: the enum member is written as its name, and a name is
// read back to its member.
TEST(MessageRecords, ExternalLoginProviderTravelsAsItsMemberName) {
  Request::BindAccount bind;
  bind.provider = Define::ExternalLoginProvider::google;
  // Builds the entry in place through the same two-argument constructor that does the null checks.
  bind.meta_data.emplace_back("external_user_id", "g-77");
  EXPECT_EQ(ToJson(bind), R"({"provider":"google","meta_data":[{"key":"external_user_id","value":"g-77"}]})");

  struct Case {
    const char* text;
    Define::ExternalLoginProvider expected;
  };
  // Three different inputs end as None: the text None itself, a name that matches no member, and a
  // missing provider. None of them throws, so after reading they can't be told apart.
  const Case cases[] = {
      {R"({"provider":"google"})", Define::ExternalLoginProvider::google},
      {R"({"provider":"apple"})", Define::ExternalLoginProvider::apple},
      {R"({"provider":"facebook"})", Define::ExternalLoginProvider::facebook},
      {R"({"provider":"None"})", Define::ExternalLoginProvider::None},
      {R"({"provider":"someone-else"})", Define::ExternalLoginProvider::None},
      {R"({})", Define::ExternalLoginProvider::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromJson<Response::AccInfo::BoundAcc>(c.text).provider, c.expected) << c.text;
  }
  EXPECT_EQ(Define::ToString(Define::ExternalLoginProvider::google), "google");
  EXPECT_EQ(Define::ToString(Define::ExternalLoginProvider::None), "None");
}

// The codes are compared as plain numbers written out here, so a change in the enum that shifts
// its values, such as a new member placed before ones numbered implicitly, shows up as a failure.
TEST(MessageRecords, ErrorCodesHaveTheServersValues) {
  using E = Define::ErrorCode;
  // The first eight rows give the InvalidRequestParams code of each group, from 100 to 260; the
  // others are single codes, for example NotValidRankSnapshot at 269, nine above the arena group's
  // 260.
  const std::pair<E, int32_t> cases[] = {
      {E::AccountException_InvalidRequestParams, 100}, {E::MailException_InvalidRequestParams, 120},
      {E::UpdateException_InvalidRequestParams, 140},  {E::AssetException_InvalidRequestParams, 160},
      {E::RewardException_InvalidRequestParams, 200},  {E::ShopException_InvalidRequestParams, 220},
      {E::BattleException_InvalidRequestParams, 240},  {E::ArenaException_InvalidRequestParams, 260},
      {E::DeactivatedUser, 101},                       {E::NotExistedUser, 102},
      {E::InvalidExternalToken, 103},                  {E::InvalidGuestToken, 104},
      {E::NotSupportedProvider, 105},                  {E::InvalidDeviceInfo, 106},
      {E::AlreadyBoundAccount, 107},                   {E::NotBoundAccount, 108},
      {E::DailyRewardExpired, 206},                    {E::OutOfStockQuote, 225},
      {E::NotValidRankSnapshot, 269},                  {E::AlreadyClaimedReward, 270},
      {E::AdsViewNotYetS2sCallback, 201},              {E::NotEnoughWaitTime, 272},
      {E::ExpiredDailyQuestCycle, 208},                {E::NoSuchLinkedUser, 111},
      {E::AlreadyBoundUser, 112},                      {E::AlreadyBoundSuccessfully, 113},
  };
  for (const auto& [code, value] : cases) EXPECT_EQ(static_cast<int32_t>(code), value);
}

// The arguments are the resource id, its subtype and the amount, in that order. The values 14, 0
// and 3 all differ, so swapping any two would fail the checks.
TEST(MessageRecords, CreateReviewGoodHoldsOneResourceAndNoGearList) {
  auto good = Response::ReviewedGood::CreateReviewGood(14, 0, 3);
  ASSERT_EQ(good.reviewed_resources.size(), 1u);
  EXPECT_EQ(good.reviewed_resources[0].resource_id, 14);
  EXPECT_EQ(good.reviewed_resources[0].resource_subtype_id, 0);
  EXPECT_EQ(good.reviewed_resources[0].amount, 3);
  // The gear list is left without a value and not set to an empty list, and the writer shows that
  // as null instead of dropping the member.
  EXPECT_FALSE(good.reviewed_gears.has_value());
  EXPECT_EQ(ToJson(good), R"({"reviewed_resources":[{"resource_id":14,"resource_subtype_id":0,"amount":3}],)"
                          R"("reviewed_gears":null})");
}

}  // namespace
