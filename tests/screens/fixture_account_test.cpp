// The fixture account (data/fixture/*.routes.json) as the screens find it: what it holds for each
// screen, read through the game's own rules, and an answer to every call the screens make that
// applies to the held state (the costs the fixture answers with were worked out by hand from the
// tables; here the client's own rules must agree with them).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "api/client/asset_rest_client.h"
#include "api/client/battle_rest_client.h"
#include "api/client/mail_rest_client.h"
#include "api/client/quest_rest_client.h"
#include "api/client/reward_rest_client.h"
#include "api/client/shop_rest_client.h"
#include "api/startup/api_call_bg.h"
#include "api/startup/api_call_helper.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/notices/meta_notices.h"
#include "testbed/screen_test.h"

namespace {

using Palvex::GameData::LocalDataManager;
using testbed::SceneEnum;
using testbed::ScreenTestBed;
namespace Notice = Palvex::GUI::Common::Notice;

// The account is reached through a static of the test bed, so the lambdas in the tables below can
// read it without capturing the fixture.
LocalDataManager& Data() { return ScreenTestBed::Data(); }
// Amount held of one resource, keyed by kind and subtype. Kinds without subtypes use the default
// 0, so Owned(7) reads 7/0, while Owned(9, 7) reads subtype 7 of kind 9.
int32_t Owned(int32_t kind, int32_t sub = 0) { return Data().ResourceMng.GetOwnedResource(kind, sub).Amount; }
// Searches by the id of the owned piece, not by GearId, which tells what gear it is. An id that is
// not in the list simply gives false, which is what the combination rows need for gears that were
// used up.
bool HoldsGear(int32_t ownedGearId) {
  const auto& owned = Data().ResourceMng.OwnedGears();
  return std::any_of(owned.begin(), owned.end(), [&](const auto& g) { return g->OwnedGearId == ownedGearId; });
}

// Reduces a call with any response type to its HTTP status, so that calls with different bodies
// fit the one function type of the table's send column.
template <class T>
engine::Task<int32_t> StatusOf(engine::Task<Kordan::RestClient::Response<T>> call) {
  // The call is a by-value parameter, so it lives in this coroutine's frame until the awaited
  // response has arrived.
  co_return (co_await call).HttpStatusCode;
}

// Adds nothing of its own: the bed comes from ScreenTest, and each test runs on a new fixture
// object, so what one test spends is not carried over in it.
class FixtureAccountTest : public testbed::ScreenTest {};

// Changes nothing on purpose: each row asks the notices or managers a yes/no question about the
// account as loaded. Rows that expect a notice not to pass matter as much as the others, since
// they pin down the limits, such as a hero short of potions.
TEST_F(FixtureAccountTest, EveryScreenFindsSomethingToShowAndToDo) {
  bed.Enter(SceneEnum::Home);
  // Awaited to the end before the table is run, because the arena rank reward row asks a notice
  // about arena data.
  bed.harness.Await(Palvex::Common::APICallHelper::LoadArenaData());
  struct Case {
    const char* what;
    // Called in the loop at the end, not while the table is built, so a row sees the state at that
    // moment.
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"ten heroes unlocked, fifteen locked", [] { return Data().HeroMng.CountUnlockedHeroes() == 10; }},
      {"a hero that can level up (1002, 8 to 9)",
       [] { return Notice::HeroLevelUpNotice(1002).CheckHaveNotice().Pass; }},
      {"a hero at the player's level that cannot",
       [] { return !Notice::HeroLevelUpNotice(1006).CheckHaveNotice().Pass; }},
      {"a hero short of potions (1001, 10 to 11)",
       [] { return !Notice::HeroLevelUpNotice(1001).CheckHaveNotice().Pass; }},
      {"a hero that can star up (1011, 1 to 2)", [] { return Notice::HeroStarUpNotice(1011).CheckHaveNotice().Pass; }},
      {"no other hero can star up",
       [] {
         // Together with the row before, this makes 1011 the single unlocked hero whose star-up
         // notice passes. A change to the fixture's shards or costs that lets a second hero star
         // up fails here.
         for (int32_t id : Data().HeroMng.GetUnlockedHeroIds()) {
           if (id != 1011 && Notice::HeroStarUpNotice(id).CheckHaveNotice().Pass) return false;
         }
         return true;
       }},
      {"a skill to upgrade (1001's skill 2, 2 to 3)",
       [] { return Notice::SkillLevelUpNotice(1001, 2).CheckHaveNotice().Pass; }},
      {"a skill short of books (1001's skill 1 needs Novice Tomes)",
       [] { return !Notice::SkillLevelUpNotice(1001, 1).CheckHaveNotice().Pass; }},
      {"a locked hero that can be unlocked (7)", [] { return Notice::HeroUnlockNotice(7).CheckHaveNotice().Pass; }},
      {"a locked hero short of shards (12)", [] { return !Notice::HeroUnlockNotice(12).CheckHaveNotice().Pass; }},
      {"gear to wear in 1001's empty slots", [] { return Notice::AnyGearEquipNotice(1001).CheckHaveNotice().Pass; }},
      {"a worn gear to upgrade", [] { return Notice::GearUpgradeNotice(501).CheckHaveNotice().Pass; }},
      {"a Legendary gear at the player's level that cannot",
       [] { return !Notice::GearUpgradeNotice(510).CheckHaveNotice().Pass; }},
      {"every gear type and quality",
       [] {
         // Types and qualities are gathered separately, so the row asks for each type and each
         // quality at least once, not for each pairing. One gear of type 3 and quality 5 serves
         // both i = 3 and q = 5.
         std::vector<int32_t> types, qualities;
         for (const auto& g : Data().ResourceMng.OwnedGears()) {
           types.push_back(g->GearTypeId);
           qualities.push_back(g->Quality);
         }
         // Gear types run from 1 to 6; a type with no owned gear fails the row at once.
         for (int32_t i = 1; i <= 6; ++i) {
           if (std::count(types.begin(), types.end(), i) == 0) return false;
         }
         // The same check for qualities 1 to 5, whatever the type of the gear that has them.
         for (int32_t q = 1; q <= 5; ++q) {
           if (std::count(qualities.begin(), qualities.end(), q) == 0) return false;
         }
         return true;
       }},
      {"a combination to make", [] { return Notice::MechanicNotice().CheckHaveNotice().Pass; }},
      {"a chest to open among one of each kind",
       [] {
         // Both parts are needed: the notice shows that a chest can be opened, the size that
         // exactly five are held. The next test opens chest 302 and so expects four.
         return Notice::GridChestNotice().CheckHaveNotice().Pass &&
                Data().ResourceMng.OwnedChestData->OwnedChests.size() == 5;
       }},
      {"an unread mail or a reward to claim", [] { return Notice::MailsNotice().CheckHaveNotice().Pass; }},
      {"today's daily reward unclaimed", [] { return Notice::DailyRewardNotice().CheckHaveNotice().Pass; }},
      {"a daily quest milestone to open", [] { return Notice::DailyQuestNotice().CheckHaveNotice().Pass; }},
      {"an achievement to claim", [] { return Notice::AchievementNotice().CheckHaveNotice().Pass; }},
      {"an arena rank reward to claim", [] { return Notice::ArenaRewardNotice().CheckHaveNotice().Pass; }},
      {"chapters won over two acts, the next one open",
       [] {
         // Places the player's progress exactly: 12 is won with one star, 13 is open and 14 still
         // closed. The next test relies on this when it starts a battle on 13 and raises 12 to
         // three stars.
         const auto& td = Data().TDBattleManager;
         return td.GetChapterData(12).Star == 1 && td.GetChapterData(13).IsUnlock && !td.GetChapterData(14).IsUnlock;
       }},
      {"the player below the EXP of the next level",
       [] { return Owned(4) < Data().PlayerManager.GetEXPNeedToLevelUp(Data().PlayerManager.PlayerInfo.Level + 1); }},
  };
  // EXPECT rather than ASSERT, so one broken row is reported by its text and the remaining rows
  // are still checked.
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.what;
}

// All the calls run against one account in table order, so a row's expected numbers include what
// the rows above it did. Moving, adding or removing a row can change the numbers of later ones.
TEST_F(FixtureAccountTest, EveryCallOfTheScreensIsAnsweredAndApplies) {
  // Enough to pay for every call below one after another.
  bed.Enter(SceneEnum::Home, [](LocalDataManager& data) {
    // The fields are kind, subtype and amount: 1000 of resource 1/0 here and 20000 of 2/0 on the
    // next line.
    data.ResourceMng.ChangeOwnedResouce({1, 0, 1000});
    data.ResourceMng.ChangeOwnedResouce({2, 0, 20000});
  });
  // The clients are locals of the test because the table's lambdas capture them by reference; they
  // must outlive the loop that awaits the calls.
  Palvex::RestClient::AssetRestClient asset;
  Palvex::RestClient::QuestRestClient quest;
  Palvex::RestClient::RewardRestClient reward;
  Palvex::RestClient::MailRestClient mail;
  Palvex::RestClient::ShopRestClient shop;
  Palvex::RestClient::BattleRestClient battle;
  Palvex::RestClient::ArenaRestClient arena;
  // References to the live managers, not copies, so the applied checks see what each answer
  // changed.
  auto& heroes = Data().HeroMng;
  auto& gears = Data().ResourceMng;
  struct Case {
    const char* call;
    // Builds the call when its row is reached. Holding a function instead of a ready task keeps
    // the creation of each call in table order, after the previous row has been checked.
    std::function<engine::Task<int32_t>()> send;
    // Asks the held state whether the answer was applied. Rows that return true here check the
    // status only.
    std::function<bool()> applied;
  };
  // Follow resource 7, the keys, through the table: the fixture holds 3, opening chest 302 spends
  // 2 and leaves 1, and store quote 13 later brings the total to 4. Gears are chained in the same
  // way: 501 is upgraded to level 6 while 1001 wears it, and only then stripped off, so the strip
  // row must stay below the upgrade row.
  const Case cases[] = {
      {"upgrade_hero_star 1011", [&] { return StatusOf(asset.UpgradeHeroStar(1011, 2)); },
       [&] { return heroes.GetUnlockedHero(1011)->Star() == 2 && Owned(9, 9) == 2; }},
      {"upgrade_skill 2002", [&] { return StatusOf(asset.UpgradeSkillLevel(2002)); },
       [&] { return heroes.GetUnlockedSkill(2002)->Level() == 3 && Owned(11, 1) == 0; }},
      {"unlock_hero 7", [&] { return StatusOf(asset.UnlockHero(7)); },
       [&] { return heroes.CountUnlockedHeroes() == 11 && Owned(9, 7) == 2; }},
      {"wear_gear 502 on 1001", [&] { return StatusOf(asset.WearGear(502, 1001)); },
       [&] { return gears.GetOwnedGearById(502)->WornUnlockedHeroId == 1001; }},
      {"wear_all_gears 1001", [&] { return StatusOf(asset.WearAllGear(1001)); },
       [&] { return gears.GetOwnedGearWornByUnlockedHeroId(1001).size() == 3; }},
      {"upgrade_all_gears 1001", [&] { return StatusOf(asset.UpgradeAllGearLevel(1001)); },
       [&] { return gears.GetOwnedGearById(501)->Level == 6; }},
      {"strip_off_gear 501 from 1001", [&] { return StatusOf(asset.StripOffGear(501, 1001)); },
       [&] { return gears.GetOwnedGearById(501)->WornUnlockedHeroId == 0; }},
      {"strip_off_all_gears 1005", [&] { return StatusOf(asset.StripOffAllGear(1005)); },
       [&] { return gears.GetOwnedGearWornByUnlockedHeroId(1005).empty(); }},
      {"combine_gears 520 + 521, 522 (succeeds)",
       [&] {
         // The first id is the gear that is kept and raised, the list holds the materials. After
         // success 520 is still found under its own id, now with quality 2, and 521 is gone.
         return StatusOf(asset.CombineGear(520, {521, 522}, 0));
       },
       [&] { return gears.GetOwnedGearById(520)->Quality == 2 && !HoldsGear(521); }},
      {"combine_gears 523 + 524, 525 (fails)",
       [&] {
         // A failed combination is still answered with status 200, so only the state tells it from
         // a success: 523 is expected at quality 3, and material 524 is used up all the same.
         return StatusOf(asset.CombineGear(523, {524, 525}, 0));
       },
       [&] { return gears.GetOwnedGearById(523)->Quality == 3 && !HoldsGear(524); }},
      {"open_chest 302 (2 of the 3 keys)", [&] { return StatusOf(asset.OpenChest(302)); },
       [&] { return Owned(7) == 1 && Data().ResourceMng.OwnedChestData->OwnedChests.size() == 4; }},
      {"update_name", [&] { return StatusOf(asset.UpdateName("New Commander")); },
       [&] { return Data().PlayerManager.PlayerInfo.Name == "New Commander"; }},
      {"claim_daily_quest_task 1", [&] { return StatusOf(quest.ClaimQuestTask(17, 1)); },
       [&] { return Data().QuestManager.DailyQuestCycle.TotalPoints == 30; }},
      {"claim_daily_quest_reward 1", [&] { return StatusOf(quest.ClaimQuestReward(17, 1)); }, [] { return true; }},
      {"claim_achieve_milestone 7 at 8", [&] { return StatusOf(quest.ClaimAchievementMilestone(7, 8)); },
       [] { return true; }},
      {"claim_daily_reward day 2", [&] { return StatusOf(reward.ClaimDailyReward(3, 2)); }, [] { return true; }},
      {"get_ads_normal_or_wheel_quota", [&] { return StatusOf(reward.GetAdsQuota("LuckyWheel")); },
       [] { return true; }},
      {"list_ads_wheel_rewards", [&] { return StatusOf(reward.GetListAdsWheelReward()); }, [] { return true; }},
      {"start_ads_view", [&] { return StatusOf(reward.StartViewAds()); }, [] { return true; }},
      {"claim_ads_normal_or_wheel_reward", [&] { return StatusOf(reward.ClaimAdsNormalOrWheelReward(7001)); },
       [] { return true; }},
      {"list_more_mails after 13", [&] { return StatusOf(mail.GetMoreMailList(13)); }, [] { return true; }},
      {"get_mail_body 20", [&] { return StatusOf(mail.GetMailBody(20)); }, [] { return true; }},
      {"review_mail_reward 18", [&] { return StatusOf(mail.ReviewMailRewards(18)); }, [] { return true; }},
      {"claim_mail_reward 18 (a gear among the goods)", [&] { return StatusOf(mail.ClaimMailRewards(18)); },
       [&] { return gears.GetOwnedGearsByGearType(5).size() == 4; }},  // with the chest's helmet
      {"purchase_store_quote 13 (keys)", [&] { return StatusOf(shop.PurchaseAStoreQuote(13)); },
       [&] { return Owned(7) == 4; }},
      {"purchase_market_quote 22 (a gear)", [&] { return StatusOf(shop.PurchaseAMarketQuote(9, 22)); },
       [&] { return gears.GetOwnedGearsByGearType(1).size() == 6; }},  // two swords went into the combination
      {"force_refresh_market_cycle", [&] { return StatusOf(shop.ForceRefreshMarketCycle()); }, [] { return true; }},
      {"start_new_chapter_battle 13", [&] { return StatusOf(battle.StarNewChapterBattle(13)); }, [] { return true; }},
      {"instant_chapter_battle_win 12", [&] { return StatusOf(battle.InstantChapterBattleWin(12)); },
       [&] { return Data().TDBattleManager.GetChapterData(12).Star == 3; }},
      {"claim_chapter_battle_reward", [&] { return StatusOf(battle.ClaimChapterBattleReward(9012)); },
       [] { return true; }},
      {"get_arena_progress", [&] { return StatusOf(arena.GetArenaProgress()); }, [] { return true; }},
      {"get_realtime_rank", [&] { return StatusOf(arena.GetRealtimeRankInfo()); }, [] { return true; }},
      {"get_top_players", [&] { return StatusOf(arena.GetTopPlayer()); }, [] { return true; }},
      {"list_latest_histories def", [&] { return StatusOf(arena.ListLatestDefenseLogs()); }, [] { return true; }},
      {"list_more_histories def", [&] { return StatusOf(arena.ListMoreDefenseLogs()); }, [] { return true; }},
      {"list_latest_histories def again", [&] { return StatusOf(arena.ListLatestDefenseLogs()); }, [] { return true; }},
      {"list_latest_histories atk", [&] { return StatusOf(arena.ListLatestAttackLogs()); }, [] { return true; }},
      {"refresh_opponents", [&] { return StatusOf(arena.RefreshOpponent()); }, [] { return true; }},
      {"start_new_battle with the first opponent", [&] { return StatusOf(arena.StartNewArenaBattle(false, 50101)); },
       [] { return true; }},
      {"claim_rank_reward", [&] { return StatusOf(arena.ClaimArenaBattleReward()); }, [] { return true; }},
  };
  for (const Case& c : cases) {
    // Names the call in the failures of both expectations below, since neither prints it itself.
    SCOPED_TRACE(c.call);
    // Each call is run to its end before the next one is built. A failure does not stop the loop,
    // so later rows that build on a failed call may fail with it; look at the first one reported.
    EXPECT_EQ(bed.harness.Await(c.send()), 200);
    // Must be asked before the next row is sent, because later calls overwrite the state: the key
    // count of 1 after the chest is 4 once the store quote is bought.
    EXPECT_TRUE(c.applied());
  }
}

// The level-ups the screens confirm later: the fixture consumed what the client's rules spend,
// so no confirmation reloads the game.
TEST_F(FixtureAccountTest, TheLevelUpsThatCanBeMadeAreConfirmedWithTheAmountsSpent) {
  // No resources are added here, unlike in the test above: the level-ups have to be paid from what
  // the fixture account itself holds.
  bed.Enter(SceneEnum::Home);
  auto& heroes = Data().HeroMng;
  auto& gears = Data().ResourceMng;
  // Turns costs into changes: the rules give positive amounts and the calls take what is added, so
  // a cost of 300 is sent as -300. The list is taken by value, so the caller's costs are not
  // altered.
  auto spent = [](std::vector<Palvex::GameData::Data::Resource> costs) {
    for (auto& c : costs) c.Amount = -c.Amount;
    return costs;
  };
  // The heroes are levelled one after another on the same account, and each cost is worked out
  // only when its turn comes.
  for (int32_t hero : {1002, 1003, 1007, 1009, 1010, 1011}) {
    SCOPED_TRACE(hero);
    // Copied before the call, so the requested level and the expected one rest on the same number
    // even if the held hero changes meanwhile. For 1002 at level 8, both are 9.
    const int32_t level = heroes.GetUnlockedHero(hero)->Level();
    auto reply = bed.harness.Await(
        Palvex::Common::APICallBg::Instance()->UpgradeHeroLevel(hero, level + 1,
                                                                spent(heroes.GetAmountForHeroLevelUp(hero))));
    // Compares the level in the server's reply, not the one held by the client.
    EXPECT_EQ(reply.upgraded_hero.level, level + 1);
  }
  // Unlike the hero calls, these are not awaited one by one; the Settle after the loop gives them
  // time to finish.
  for (int32_t owned : {501, 502, 503, 516, 531}) {
    SCOPED_TRACE(owned);
    // Two ids are in play: the call names the owned piece, while the cost is looked up by GearId
    // and current level.
    const auto& gear = gears.GetOwnedGearById(owned);
    Palvex::Common::APICallBg::Instance()->UpgradeGearLevel(owned, gear->Level + 1,
                                                            spent(gears.GetAmountForGearLevelUp(gear->GearId,
                                                                                                gear->Level)));
  }
  // Must come before the scene check: until the gear confirmations have been handled, a reload
  // caused by one of them could not be seen.
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);  // no reload of the loading scene
  // Hero 1007's level 8 brought its passive skill.
  EXPECT_EQ(heroes.GetUnlockedSkillByUnlockedHeroId(1007).size(), 3u);
}

}  // namespace
