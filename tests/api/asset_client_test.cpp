// The asset client: what each call sends (bodies written out by hand from the wire records), what
// a 200 changes in the managers, that other answers change nothing, and that a reply which fails
// to convert changes nothing either.
//
// The world before each test (tables of the rules tests): hero 11 (Ember, hero 1) at level 5,
// star 2, with skills 101 (skill 1, level 2) and 102 (skill 2, level 1); 5000 Gold, 40 potions
// (3/2), 50 shards (9/1), 30 Scrolls; gears 501 (sword, level 3, quality 2, on nobody), 502
// (plate, level 1, quality 1, on hero 11) and 503 (boots, level 1, quality 1, on nobody); chests
// 71 and 72 (both chest 2); achievement categories 2, 3, 4, 5 and 7 not computed yet (-1).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "api/client/asset_rest_client.h"
#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {
namespace {

using Palvex::GameData::Data::OwnedChest;
using Palvex::GameData::Data::OwnedChestData;
using Palvex::GameData::Data::OwnedGear;
using Palvex::GameData::Data::Resource;
using Palvex::GameData::Data::UnlockedHero;
using Palvex::GameData::Data::UnlockedSkill;
using Palvex::RestClient::AssetRestClient;
using Client = std::shared_ptr<AssetRestClient>;

// Fixture shared by every test below: its constructor fills the managers with one known world, and
// its helpers read single values back out. Tests route an answer for a path, run a client call to
// its end with Finish, then compare the managers with the starting numbers, so changing a value in
// the constructor shifts the expected sums throughout.
class AssetClientTest : public AssetFixture {
 protected:
  // Values are chosen so that the results differ from each other. Several resources the replies
  // charge or grant, such as (4, 0), (6, 0), (7, 0) and (9, 12), are left out on purpose, so those
  // tests start from no entry at all.
  AssetClientTest() {
    LocalDataManager& root = *Data();
    // The arguments run unlocked id, hero id, level, star. The unlocked id (11) is the player's
    // own copy and the hero id (1) is the table row; the calls are keyed by the former, except
    // UnlockHero, which takes the latter.
    root.HeroMng.SetUnlockedHeroes({std::make_shared<UnlockedHero>(11, 1, 5, 2)});
    root.HeroMng.SetUnlockedSkills({std::make_shared<UnlockedSkill>(101, 1, 2), std::make_shared<UnlockedSkill>(102, 2, 1)});
    // Each entry is resource id, subtype id, amount. Id and subtype together form the key, so
    // shards (9, 1) and (9, 12) are separate balances.
    root.ResourceMng.SetOwnedResources({{2, 0, 5000}, {3, 2, 40}, {9, 1, 50}, {10, 0, 30}});
    // The last argument is the unlocked id of the wearing hero, with 0 for nobody. Only 502 starts
    // out worn, which gives the strip and combine tests a worn gear to work on.
    root.ResourceMng.SetOwnedGears({std::make_shared<OwnedGear>(501, 1, 3, 2, 0), std::make_shared<OwnedGear>(502, 2, 1, 1, 11),
                                    std::make_shared<OwnedGear>(503, 3, 1, 1, 0)});
    root.ResourceMng.OwnedChestData = std::make_shared<OwnedChestData>(
        std::vector<OwnedChest>{{71, 2, Palvex::GameData::Data::TimeCountdown(3600)},
                                {72, 2, Palvex::GameData::Data::TimeCountdown(100)}});
    // Starting MilestoneCompleted at -1 lets a test tell a category that a call recomputed from
    // one it never touched, since the computed values expected below are all positive.
    root.QuestManager.Achievement.AchievementCategories =
        std::vector<Palvex::GameData::Data::Achievement::AchievementCategory>{
            {2, 0, -1, 5, 1}, {3, 0, -1, 5, 1}, {4, 0, -1, 10, 1}, {5, 0, -1, 3, 1}, {7, 0, -1, 2, 1}};
  }

  // Everything these calls may change, as text.
  static std::string Snapshot() {
    // Tests take this text before and after a call and compare the two for equality, so only what
    // is printed here is guarded. State that a new call may change has to be added, or "changes
    // nothing" will not cover it. Element order counts too: a list with the same entries in
    // another order gives a different text.
    LocalDataManager& root = *Data();
    std::ostringstream out;
    out << "heroes";
    for (const auto& [id, hero] : root.HeroMng.UnlockedHeroes()) {
      out << " " << id << ":" << hero->HeroId() << "/L" << hero->Level() << "/S" << hero->Star();
    }
    out << "\nskills";
    for (const auto& [id, skill] : root.HeroMng.UnlockedSkills()) out << " " << id << ":" << skill->SkillId() << "/L" << skill->Level();
    out << "\nresources";
    for (const Resource& r : root.ResourceMng.OwnedResources()) {
      out << " " << r.ResourceId << "/" << r.ResourceSubtypeId << "=" << r.Amount;
    }
    out << "\ngears";
    for (const auto& g : root.ResourceMng.OwnedGears()) {
      out << " " << g->OwnedGearId << ":" << g->GearId << "/L" << g->Level << "/Q" << g->Quality << "/on" << g->WornUnlockedHeroId;
    }
    out << "\nchests";
    for (const OwnedChest& c : root.ResourceMng.OwnedChestData->OwnedChests) out << " " << c.OwnedChestId << ":" << c.ChestId;
    const auto& player = root.PlayerManager.PlayerInfo;
    out << "\nplayer " << player.Id << " '" << player.Name << "' L" << player.Level;
    out << "\nquests";
    for (const auto& q : root.QuestManager.DailyQuestCycle.Quests) out << " " << q.Id << "=" << q.ActionsCompleted;
    out << "\nachievements";
    // The categories are dereferenced here without a check, which relies on the constructor having
    // assigned them.
    for (const auto& a : *root.QuestManager.Achievement.AchievementCategories) {
      out << " " << a.AchievementCategoryId << "=" << a.MilestoneCompleted;
    }
    out << "\nenergy countdown " << root.ResourceMng.HarvestCombatEnergy.TimeCountdown.DefaultTimeUntilZero;
    return out.str();
  }

  // A countdown of `seconds` stamped at the reply's arrival (the settling after a call takes under
  // a second of simulated time).
  static void ExpectStampedNow(const Palvex::GameData::Data::TimeCountdown& countdown, double seconds) {
    EXPECT_EQ(countdown.DefaultTimeUntilZero, seconds);
    // The cast comes before the division so that fractions of a second survive. A whole-number
    // division would turn an age of 0.9 s into 0 and blur the bounds below.
    const double age = static_cast<double>(engine::DateTime::UtcNow().ticks - countdown.UTCTimeSaveCache.ticks) /
                       engine::TimeSpan::TicksPerSecond;
    // A negative age would mean a stamp in the future; an age of one second or more would mean a
    // stamp kept from before this reply.
    EXPECT_GE(age, 0);
    EXPECT_LT(age, 1);
  }
  static int32_t Owned(int32_t kind, int32_t subtype) {
    return Data()->ResourceMng.GetOwnedResource(kind, subtype).Amount;
  }
  // Looks the gear up afresh on each use, so an assertion sees the entry the manager holds now,
  // whether a call edited the old object or put another in its place.
  static std::shared_ptr<OwnedGear> Gear(int32_t ownedGearId) { return Data()->ResourceMng.GetOwnedGearById(ownedGearId); }
  // Returns -100 for a category that is not in the list. That differs from -1, the
  // not-yet-computed value, so an absent category cannot pass for an untouched one.
  static int32_t Achievement(int32_t category) {
    for (const auto& a : *Data()->QuestManager.Achievement.AchievementCategories) {
      if (a.AchievementCategoryId == category) return a.MilestoneCompleted;
    }
    return -100;
  }
  // Finds a quest by id, not by position. The fallback is -100 because 0 is a real count that one
  // test expects for a quest nobody advanced.
  static int32_t QuestActions(int32_t quest) {
    for (const auto& q : Data()->QuestManager.DailyQuestCycle.Quests) {
      if (q.Id == quest) return q.ActionsCompleted;
    }
    return -100;
  }

  // As a member initializer this runs before the constructor body, so the client exists before the
  // managers are filled. That is harmless as long as the constructor itself makes no call.
  Client client = std::make_shared<AssetRestClient>();
};

// One row of the request table: how to start a call, and the exact request it must produce.
struct RequestCase {
  const char* name;
  const char* method;
  // Path below the API prefix, including the query string where the call has one, as with the read
  // of a single gear.
  const char* target;
  // The calls return tasks of different response types. StatusOf reduces each to its HTTP status
  // so that one function type fits every row. The client is passed in because the table outlives
  // the fixture that owns it.
  std::function<engine::Task<int32_t>(const Client&)> call;
  // Compared as text, so key order and spacing matter as well as the values. It is empty for GET
  // calls and for POST calls that take no arguments.
  std::string body;
  // Whether starting the call puts up the input blocker. Only the harvest row says false.
  bool raisesBlocker;
};

// Every row is answered with a refusal, so rows cannot affect one another and may reuse the same
// ids. Argument order and wire order can differ: WearGear(501, 11) takes the gear first, while its
// body names the hero first. The name row contains quotation marks to show that they are escaped
// in the JSON. A new client call should get a row here.
const std::vector<RequestCase> kRequests = {
    {"unlocked heroes", "GET", "asset/get_unlocked_heroes", [](const Client& c) { return StatusOf(c->GetUnlockedHeroes()); },
     "", true},
    {"unlock hero", "POST", "asset/unlock_hero", [](const Client& c) { return StatusOf(c->UnlockHero(2)); },
     R"({"hero_id":2})", true},
    {"skill level", "POST", "asset/upgrade_skill", [](const Client& c) { return StatusOf(c->UpgradeSkillLevel(101)); },
     R"({"unlocked_skill_id":101})", true},
    {"hero level", "POST", "asset/upgrade_hero_level",
     [](const Client& c) { return StatusOf(c->UpgradeHeroLevel(11, 9)); }, R"({"unlocked_hero_id":11,"max_level":9})", true},
    {"hero star", "POST", "asset/upgrade_hero_star", [](const Client& c) { return StatusOf(c->UpgradeHeroStar(11, 3)); },
     R"({"unlocked_hero_id":11,"max_star":3})", true},
    {"player details", "GET", "asset/get_player_details", [](const Client& c) { return StatusOf(c->GetPlayerDetails()); },
     "", true},
    {"player level", "POST", "asset/upgrade_player_level",
     [](const Client& c) { return StatusOf(c->UpgradePlayerLevel()); }, "", true},
    {"name", "POST", "asset/update_name", [](const Client& c) { return StatusOf(c->UpdateName("Captain \"Kim\"")); },
     R"({"new_name":"Captain \"Kim\""})", true},
    {"owned resources", "GET", "asset/get_owned_resources", [](const Client& c) { return StatusOf(c->GetOwnedResources()); },
     "", true},
    {"owned gears", "GET", "asset/get_owned_gears", [](const Client& c) { return StatusOf(c->GetOwnedGears()); }, "", true},
    {"one owned gear", "GET", "asset/get_owned_gears?owned_gear_id=501",
     [](const Client& c) { return StatusOf(c->GetOwnedGears(501)); }, "", true},
    {"wear", "POST", "asset/wear_gear", [](const Client& c) { return StatusOf(c->WearGear(501, 11)); },
     R"({"unlocked_hero_id":11,"owned_gear_id":501})", true},
    {"wear all", "POST", "asset/wear_all_gears", [](const Client& c) { return StatusOf(c->WearAllGear(11)); },
     R"({"unlocked_hero_id":11})", true},
    {"strip", "POST", "asset/strip_off_gear", [](const Client& c) { return StatusOf(c->StripOffGear(502, 11)); },
     R"({"unlocked_hero_id":11,"owned_gear_id":502})", true},
    {"strip all", "POST", "asset/strip_off_all_gears", [](const Client& c) { return StatusOf(c->StripOffAllGear(11)); },
     R"({"unlocked_hero_id":11})", true},
    {"gear level", "POST", "asset/upgrade_gear", [](const Client& c) { return StatusOf(c->UpgradeGearLevel(501, 7)); },
     R"({"owned_gear_id":501,"max_level":7})", true},
    {"all gear levels", "POST", "asset/upgrade_all_gears",
     [](const Client& c) { return StatusOf(c->UpgradeAllGearLevel(11)); }, R"({"unlocked_hero_id":11})", true},
    {"combine", "POST", "asset/combine_gears", [](const Client& c) { return StatusOf(c->CombineGear(501, {502, 503}, 1)); },
     R"({"main_owned_gear_id":501,"sub_owned_gear_ids":[502,503],"gem_id":1})", true},
    {"owned chests", "GET", "asset/get_owned_chests", [](const Client& c) { return StatusOf(c->GetOwnedChests()); }, "",
     true},
    {"open chest", "POST", "asset/open_chest", [](const Client& c) { return StatusOf(c->OpenChest(71)); },
     R"({"owned_chest_id":71})", true},
    {"harvest", "POST", "asset/harvest_combat_energy", [](const Client& c) { return StatusOf(c->HarvestCombatEnergy()); },
     "", false},
};

TEST_F(AssetClientTest, EachCallSendsItsRecordAndARefusalChangesNothing) {
  // The token has to be held before the first call, since each request is checked for it in its
  // Authorization header.
  HoldToken("player-token");
  // Taken once, outside the loop, so every row is measured against the original world and a change
  // that slips through in one row cannot become the baseline of the next.
  const std::string before = Snapshot();
  for (const RequestCase& c : kRequests) {
    SCOPED_TRACE(c.name);
    // Drops what earlier rows sent, so the single-request check below counts this call alone.
    server.ClearRequests();
    server.Route(c.method, c.target, Answer::Json(400, ErrorBody(160)));
    // The task is kept in a variable so that the blocker can be checked while the call is still
    // under way. The check passes only if the call raises the blocker before it first waits, not
    // after the answer arrives.
    engine::Task<int32_t> call = c.call(client);
    EXPECT_EQ(Blocker()->RequestShowCount(), c.raisesBlocker ? 1 : 0);
    // A refusal comes back as an ordinary result with status 400; it does not throw.
    EXPECT_EQ(Finish(call), 400);
    auto sent = Sent(c.method, c.target);
    // ASSERT rather than EXPECT, because the next lines index sent[0] and must not run on an empty
    // list. A failure here also ends the loop, so later rows go unchecked in that run.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.body);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer player-token");
    EXPECT_EQ(Snapshot(), before);
    // 160 is never shown; every asset failure is reported.
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(ServerBugReports().size(), 1u);
    // Also run for the harvest row, which raised no blocker, so a call that lowers one it never
    // raised must still leave everything down.
    ExpectOverlaysDown();
  }
}

// Counterpart of the loop above, which uses code 160: code 165 reaches the player as a toast
// carrying the server's own message, and the failure is still reported once. Showing and reporting
// are therefore separate decisions.
TEST_F(AssetClientTest, AnAssetErrorCodeOffTheNeverShownListIsShown) {
  server.Route("POST", "asset/unlock_hero", Answer::Json(400, ErrorBody(165, "Not enough Gold")));
  EXPECT_EQ(Finish(client->UnlockHero(2)).HttpStatusCode, 400);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Toast:Not enough Gold"});
  EXPECT_EQ(ServerBugReports().size(), 1u);
}

TEST_F(AssetClientTest, TheGearReadWithoutAnIdHasNoQuery) {
  server.Route("GET", "asset/get_owned_gears", Answer::Json(200, R"({"owned_gears":[]})"));
  Finish(client->GetOwnedGears());
  // Reads the raw request list, because here the full path and the query are compared separately.
  // The size check also shows that a successful read sends nothing else.
  auto all = server.Requests();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].target, "/api/v1.0/asset/get_owned_gears");
  EXPECT_EQ(all[0].query, "");
}

// These reads hand the record to the caller and leave the managers alone. Each reply deliberately
// disagrees with the world (an unknown hero 12, 1 Gold against 5000, an unknown gear 9), so
// applying any of them would alter the snapshot.
TEST_F(AssetClientTest, TheThreeReadsChangeNothing) {
  const std::string before = Snapshot();
  server.Route("GET", "asset/get_unlocked_heroes",
               Answer::Json(200, R"({"unlocked_heroes":[{"unlocked_hero_id":12,"hero_id":2,"level":3,"star":1,)"
                                 R"("unlocked_skills":[{"unlocked_skill_id":201,"skill_id":10,"level":1}]}]})"));
  server.Route("GET", "asset/get_owned_resources",
               Answer::Json(200, R"({"owned_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":1}]})"));
  server.Route("GET", "asset/get_owned_gears",
               Answer::Json(200, R"({"owned_gears":[{"owned_gear_id":9,"gear_id":1,"level":1,"gear_quality_id":1,)"
                                 R"("worn_unlocked_hero_id":0}]})"));
  auto heroes = Finish(client->GetUnlockedHeroes());
  auto resources = Finish(client->GetOwnedResources());
  auto gears = Finish(client->GetOwnedGears());
  ASSERT_EQ(heroes.Data.unlocked_heroes.size(), 1u);
  EXPECT_EQ(heroes.Data.unlocked_heroes[0].unlocked_skills.at(0).unlocked_skill_id, 201);
  // at(0) throws on an empty list, which fails the test cleanly where an unchecked index would
  // read out of bounds.
  EXPECT_EQ(resources.Data.owned_resources.at(0).amount, 1);
  EXPECT_EQ(gears.Data.owned_gears.at(0).owned_gear_id, 9);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(AssetClientTest, UnlockingAHeroAddsItAndItsSkillsThenSpends) {
  // The two costs cover both cases of spending: Gold is held, so 5000 - 1000 = 4000, while shards
  // (9, 12) have no entry, so 0 - 30 = -30.
  server.Route("POST", "asset/unlock_hero",
               Answer::Json(200, R"({"unlocked_hero":{"unlocked_hero_id":12,"hero_id":2,"level":1,"star":1,)"
                                 R"("unlocked_skills":[{"unlocked_skill_id":201,"skill_id":10,"level":1}]},)"
                                 R"("consumed_resources":[{"resource_id":9,"resource_subtype_id":12,"amount":30},)"
                                 R"({"resource_id":2,"resource_subtype_id":0,"amount":1000}]})"));
  ASSERT_EQ(Finish(client->UnlockHero(2)).HttpStatusCode, 200);
  auto hero = Data()->HeroMng.GetUnlockedHero(12);
  EXPECT_EQ(hero->HeroId(), 2);
  // Compares pointers, so the lookup by hero id and the lookup by unlocked id must lead to one
  // shared object. Two copies would drift apart at the next level or star change.
  EXPECT_EQ(Data()->HeroMng.GetUnlockedHeroByHeroId(2), hero);
  // Hero 2's base attributes at level 1: HP 50, ATK 10, CRIT DMG 2 ATK + DEF (DEF not listed) = 20.
  ASSERT_EQ(hero->HeroAttributes().size(), 3u);
  EXPECT_FLOAT_EQ(hero->HeroAttributes()[0].Value, 50);
  EXPECT_FLOAT_EQ(hero->HeroAttributes()[2].Value, 20);
  // The skill arrives nested inside the hero record but must be findable on its own, since skill
  // upgrades look it up by its unlocked id.
  EXPECT_EQ(Data()->HeroMng.GetUnlockedSkill(201)->SkillId(), 10);
  EXPECT_EQ(Owned(2, 0), 4000);
  EXPECT_EQ(Owned(9, 12), -30);  // a cost the player holds no entry for yields a negative entry
  EXPECT_EQ(Achievement(7), 2);  // two heroes unlocked
}

TEST_F(AssetClientTest, UpgradingASkillChangesTheSkillNamedByTheArgumentToTheRepliedLevel) {
  // The reply names skill 999 and skill id 2, neither matching the argument 101, to show which
  // source is used: the id comes from the argument, the level from the reply.
  server.Route("POST", "asset/upgrade_skill",
               Answer::Json(200, R"({"upgraded_skill":{"unlocked_skill_id":999,"skill_id":2,"level":3},)"
                                 R"("consumed_resources":[{"resource_id":11,"resource_subtype_id":1,"amount":3},)"
                                 R"({"resource_id":2,"resource_subtype_id":0,"amount":1000}]})"));
  ASSERT_EQ(Finish(client->UpgradeSkillLevel(101)).HttpStatusCode, 200);
  auto skill = Data()->HeroMng.GetUnlockedSkill(101);
  EXPECT_EQ(skill->Level(), 3);
  // Skill 1's values at level 3: countdown 10 - 3/4, duration 2 + 0.3 x 3, chance 30.
  ASSERT_EQ(skill->SkillAttributeValues().size(), 3u);
  // 3/4 is a fraction here: 10 - 0.75 = 9.25. Whole-number division would leave the countdown at
  // 10. The value also shows that attributes are recomputed when the level changes.
  EXPECT_FLOAT_EQ(skill->SkillAttributeValues()[0].Value, 9.25f);
  EXPECT_FLOAT_EQ(skill->SkillAttributeValues()[1].Value, 2.9f);
  // The id in the reply must not create an entry of its own.
  EXPECT_FALSE(Data()->HeroMng.CheckHaveUnlockedSkill(999));
  EXPECT_EQ(Owned(11, 1), -3);
  EXPECT_EQ(Owned(2, 0), 4000);
}

TEST_F(AssetClientTest, AHeroLevelConfirmationAddsOnlyNewSkillsAndNeitherLevelsNorSpends) {
  // Every number here conflicts with local state: hero level 9 against 5, skill levels 7 and 5
  // against 2 and 1, and a cost of 999. Skill 103 is the one part the client should take over.
  const std::string reply =
      R"({"upgraded_hero":{"unlocked_hero_id":11,"hero_id":1,"level":9,"star":2,"unlocked_skills":[)"
      R"({"unlocked_skill_id":101,"skill_id":1,"level":7},{"unlocked_skill_id":102,"skill_id":2,"level":5},)"
      R"({"unlocked_skill_id":103,"skill_id":3,"level":1}]},)"
      R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":999}]})";
  server.Route("POST", "asset/upgrade_hero_level", Answer::Json(200, reply));
  // Four rounds, one more than the quest needs, so the count runs 1, 2, 3, 3 and the cap is seen
  // to hold. From the second round on skill 103 is already known, so repeated confirmations must
  // also be harmless.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Finish(client->UpgradeHeroLevel(11, 9)).HttpStatusCode, 200);
    EXPECT_EQ(QuestActions(4), std::min(i, 3));  // up to the quest's three actions
  }
  EXPECT_EQ(Data()->HeroMng.GetUnlockedSkill(103)->Level(), 1);
  EXPECT_EQ(Data()->HeroMng.GetUnlockedSkill(101)->Level(), 2);  // known skills keep their local levels
  EXPECT_EQ(Data()->HeroMng.GetUnlockedSkill(102)->Level(), 1);
  EXPECT_EQ(Data()->HeroMng.GetUnlockedHero(11)->Level(), 5);
  EXPECT_EQ(Owned(2, 0), 5000);
  // Quest 3 counts gear levels, so a hero level must leave it alone.
  EXPECT_EQ(QuestActions(3), 0);
  EXPECT_EQ(Achievement(4), 5);  // the highest local hero level
  // The counted actions were saved.
  Palvex::GameData::QuestManager fresh(*Data()->SaveLoadManager);
  // A newly built quest manager has no progress of its own, so the count found below can only have
  // come through the save manager it shares with the live one. The database data is loaded first,
  // then the saved cache.
  harness.Await(fresh.LoadDatabaseData());
  harness.Await(fresh.LoadCacheFromDisk());
  ASSERT_FALSE(fresh.DailyQuestCycle.Quests.empty());
  // Indexed by position: the second quest is the one that was counted, quest 4.
  EXPECT_EQ(fresh.DailyQuestCycle.Quests[1].ActionsCompleted, 3);
}

TEST_F(AssetClientTest, AStarUpTakesTheRepliedStar) {
  // The call asks for up to star 5 and the server grants 4, which separates the requested maximum
  // from the star actually reached. Costs come off held balances: 50 - 20 = 30 shards and 5000 -
  // 2000 = 3000 Gold.
  server.Route("POST", "asset/upgrade_hero_star",
               Answer::Json(200, R"({"upgraded_hero":{"unlocked_hero_id":11,"hero_id":1,"level":5,"star":4,)"
                                 R"("unlocked_skills":[]},"consumed_resources":[)"
                                 R"({"resource_id":9,"resource_subtype_id":1,"amount":20},)"
                                 R"({"resource_id":2,"resource_subtype_id":0,"amount":2000}]})"));
  ASSERT_EQ(Finish(client->UpgradeHeroStar(11, 5)).HttpStatusCode, 200);
  auto hero = Data()->HeroMng.GetUnlockedHero(11);
  EXPECT_EQ(hero->Star(), 4);
  // Hero 1's HP at level 5, star 4: 100 + 12.5 x 5 + 40 x 4 = 322.5 (its second attribute row).
  EXPECT_FLOAT_EQ(hero->HeroAttributes()[1].Value, 322.5f);
  EXPECT_EQ(Owned(9, 1), 30);
  EXPECT_EQ(Owned(2, 0), 3000);
  // The star achievement follows the highest star held, now 4, and is recomputed by the same call.
  EXPECT_EQ(Achievement(5), 4);
}

TEST_F(AssetClientTest, ThePlayerRecordTakesTheDetailsTheLevelAndTheNameSent) {
  server.Route("GET", "asset/get_player_details", Answer::Json(200, R"({"player_id":40321,"level":7,"name":"Kim"})"));
  // A route given a list serves its answers in order, one per call: the first level-up is free,
  // the second costs 700.
  server.Route("POST", "asset/upgrade_player_level", {Answer::Json(200, R"({"consumed_resources":[],"level":8})"),
                                                      Answer::Json(200, R"({"consumed_resources":[)"
                                                                        R"({"resource_id":4,"resource_subtype_id":0,)"
                                                                        R"("amount":700}],"level":9})")});
  // The body is empty, so the name stored afterwards can only be the one passed to the call.
  server.Route("POST", "asset/update_name", Answer::Json(200, ""));
  Finish(client->GetPlayerDetails());
  // Compares the whole record at once. The initializer order is id, name, level, unlike the key
  // order in the JSON above.
  EXPECT_EQ(Data()->PlayerManager.PlayerInfo, (Palvex::GameData::Data::Player{40321, "Kim", 7}));
  // A copy, not a reference: a reference would compare the list with itself later on and always
  // match.
  const std::vector<Resource> resources = Data()->ResourceMng.OwnedResources();
  Finish(client->UpgradePlayerLevel());
  EXPECT_EQ(Data()->PlayerManager.PlayerInfo.Level, 8);
  EXPECT_EQ(Achievement(2), 8);
  EXPECT_EQ(Data()->ResourceMng.OwnedResources(), resources);  // an empty cost spends nothing
  Finish(client->UpgradePlayerLevel());
  EXPECT_EQ(Data()->PlayerManager.PlayerInfo.Level, 9);
  // The player had no entry for (4, 0), so the cost gives 0 - 700 = -700.
  EXPECT_EQ(Owned(4, 0), -700);
  EXPECT_EQ(Achievement(2), 9);
  Finish(client->UpdateName("Captain Kim"));
  EXPECT_EQ(Data()->PlayerManager.PlayerInfo.Name, "Captain Kim");
}

TEST_F(AssetClientTest, WearingAndStrippingReplaceTheRepliedGearsWhole) {
  // Builds one gear record in wire form. The last parameter is the wearing hero's unlocked id, 0
  // for nobody.
  auto gear = [](int id, int gearId, int level, int quality, int on) {
    return "{\"owned_gear_id\":" + std::to_string(id) + ",\"gear_id\":" + std::to_string(gearId) +
           ",\"level\":" + std::to_string(level) + ",\"gear_quality_id\":" + std::to_string(quality) +
           ",\"worn_unlocked_hero_id\":" + std::to_string(on) + "}";
  };
  server.Route("POST", "asset/wear_gear", Answer::Json(200, "{\"worn_gear\":" + gear(501, 1, 3, 2, 11) + "}"));
  server.Route("POST", "asset/strip_off_gear", Answer::Json(200, "{\"stripped_off_gear\":" + gear(502, 2, 1, 1, 0) + "}"));
  server.Route("POST", "asset/wear_all_gears",
               {Answer::Json(200, R"({"worn_gears":[]})"),
                Answer::Json(200, "{\"worn_gears\":[" + gear(502, 2, 1, 1, 11) + "," + gear(503, 3, 1, 1, 11) + "]}")});
  server.Route("POST", "asset/strip_off_all_gears",
               Answer::Json(200, "{\"stripped_off_gears\":[" + gear(501, 1, 3, 2, 0) + "," + gear(503, 3, 1, 1, 0) + "]}"));

  // Wearers on hero 11 through the sequence: at first 502; after the wear 501 and 502; after the
  // strip 501; after the second wear-all 501, 502 and 503; after strip-all 502 alone.
  Finish(client->WearGear(501, 11));
  EXPECT_EQ(Gear(501)->WornUnlockedHeroId, 11);
  Finish(client->StripOffGear(502, 11));
  EXPECT_EQ(Gear(502)->WornUnlockedHeroId, 0);
  // Taken here and not at the start, because the two calls above have already moved gears.
  const std::string before = Snapshot();
  Finish(client->WearAllGear(11));  // nothing to wear
  EXPECT_EQ(Snapshot(), before);
  Finish(client->WearAllGear(11));
  EXPECT_EQ(Gear(502)->WornUnlockedHeroId, 11);
  EXPECT_EQ(Gear(503)->WornUnlockedHeroId, 11);
  // The reply lists 501 and 503 but not 502, though all three are worn by hero 11. 502 stays on,
  // which shows that the client applies the gears listed and does not strip by hero id itself.
  Finish(client->StripOffAllGear(11));
  EXPECT_EQ(Gear(501)->WornUnlockedHeroId, 0);
  EXPECT_EQ(Gear(503)->WornUnlockedHeroId, 0);
  EXPECT_EQ(Gear(502)->WornUnlockedHeroId, 11);
}

// The single and the batch upgrade treat their replies differently: the single one only confirms
// and leaves level and Gold alone, while the batch one replaces the listed gears and spends the
// cost. Both advance quest 3 by one and recompute the gear level achievement.
TEST_F(AssetClientTest, GearLevelConfirmationsCountTheQuestOncePerCall) {
  server.Route("POST", "asset/upgrade_gear",
               Answer::Json(200, R"({"upgraded_gear":{"owned_gear_id":501,"gear_id":1,"level":7,"gear_quality_id":2,)"
                                 R"("worn_unlocked_hero_id":0},"consumed_resources":[)"
                                 R"({"resource_id":2,"resource_subtype_id":0,"amount":400}]})"));
  ASSERT_EQ(Finish(client->UpgradeGearLevel(501, 7)).HttpStatusCode, 200);
  EXPECT_EQ(Gear(501)->Level, 3);  // the local level stands, and nothing is spent
  EXPECT_EQ(Owned(2, 0), 5000);
  EXPECT_EQ(QuestActions(3), 1);
  // The highest local gear level, still 3 from gear 501; the level 7 in the reply does not count.
  EXPECT_EQ(Achievement(3), 3);

  server.Route("POST", "asset/upgrade_all_gears",
               Answer::Json(200, R"({"upgraded_gears":[)"
                                 R"({"owned_gear_id":501,"gear_id":1,"level":6,"gear_quality_id":2,"worn_unlocked_hero_id":11},)"
                                 R"({"owned_gear_id":502,"gear_id":2,"level":4,"gear_quality_id":1,"worn_unlocked_hero_id":11}],)"
                                 R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":800},)"
                                 R"({"resource_id":10,"resource_subtype_id":0,"amount":5}]})"));
  ASSERT_EQ(Finish(client->UpgradeAllGearLevel(11)).HttpStatusCode, 200);
  // Level and wearer both come from the record, so 501 goes from level 3 on nobody to level 6 on
  // hero 11.
  EXPECT_EQ(Gear(501)->Level, 6);
  EXPECT_EQ(Gear(501)->WornUnlockedHeroId, 11);
  EXPECT_EQ(Gear(502)->Level, 4);
  // Plate's HP at level 4, quality 1: 30 x 4 x 1.
  ASSERT_EQ(Gear(502)->GearAttributeValues.size(), 1u);
  EXPECT_FLOAT_EQ(Gear(502)->GearAttributeValues[0].Value, 120);
  // 5000 - 800 = 4200; charging per gear would give 3400.
  EXPECT_EQ(Owned(2, 0), 4200);  // the batch's cost once
  EXPECT_EQ(Owned(10, 0), 25);
  // Two gears were upgraded, but the call counts as one action.
  EXPECT_EQ(QuestActions(3), 2);
  EXPECT_EQ(Achievement(3), 6);
  // The earlier route for upgrade_gear still answers, making this the third counted call; the
  // quest stays at its limit.
  Finish(client->UpgradeGearLevel(501, 8));
  EXPECT_EQ(QuestActions(3), 2);  // quest 3 needs two actions
}

// Both outcomes consume the sub gears and the cost. Only is_succeeded decides whether the returned
// record is applied to the main gear.
TEST_F(AssetClientTest, ACombinationRemovesTheConsumedGearsAndOnSuccessReplacesTheMainOne) {
  struct Case {
    const char* name;
    const char* reply;
    // Quality that gear 501 must have afterwards; it starts at 2 in both cases.
    int32_t mainQuality;
  };
  const std::vector<Case> cases = {
      {"succeeded",
       R"({"combined_gear":{"owned_gear_id":501,"gear_id":1,"level":3,"gear_quality_id":3,"worn_unlocked_hero_id":0},)"
       R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":500}],"consumed_gear_ids":[502,503],)"
       R"("is_succeeded":true})",
       3},
      // A failed combination's gear record is not read, even one the tables do not know.
      {"failed",
       R"({"combined_gear":{"owned_gear_id":501,"gear_id":999,"level":1,"gear_quality_id":5,"worn_unlocked_hero_id":0},)"
       R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":500}],"consumed_gear_ids":[502,503,777],)"
       R"("is_succeeded":false})",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is rebuilt for each case, since the first one removes 502 and 503 and lifts 501 to
    // quality 3, which would hide the result of the second.
    Data()->ResourceMng.SetOwnedGears({std::make_shared<OwnedGear>(501, 1, 3, 2, 0), std::make_shared<OwnedGear>(502, 2, 1, 1, 11),
                                       std::make_shared<OwnedGear>(503, 3, 1, 1, 0)});
    Data()->ResourceMng.SetOwnedResources({{2, 0, 5000}});
    server.Route("POST", "asset/combine_gears", Answer::Json(200, c.reply));
    ASSERT_EQ(Finish(client->CombineGear(501, {502, 503}, 0)).HttpStatusCode, 200);
    // 502 is removed although hero 11 wears it, and id 777 in the failed case, which the player
    // does not hold, is passed over without an error.
    ASSERT_EQ(Data()->ResourceMng.OwnedGears().size(), 1u);
    // In the failed case the reply claims quality 5, so a result of 2 proves that the record was
    // ignored.
    EXPECT_EQ(Gear(501)->Quality, c.mainQuality);
    // 5000 - 500 = 4500 in both cases: a failed combination still costs.
    EXPECT_EQ(Owned(2, 0), 4500);
  }
}

TEST_F(AssetClientTest, TheChestReadReplacesTheListAndAFailedOneLeavesIt) {
  // Holding this shared pointer keeps the old list alive after the manager lets go of it, so both
  // its identity and its contents can be checked at the end.
  auto previous = Data()->ResourceMng.OwnedChestData;
  server.Route("GET", "asset/get_owned_chests", {Answer::Json(400, ErrorBody(160)),
                                                 Answer::Json(200, R"({"owned_chests":[{"owned_chest_id":90,"chest_id":3,)"
                                                                   R"("seconds_until_expired":7200}]})")});
  Finish(client->GetOwnedChests());
  // Same object, not merely equal contents: a refusal must not even rebuild the list.
  EXPECT_EQ(Data()->ResourceMng.OwnedChestData, previous);
  Finish(client->GetOwnedChests());
  auto chests = Data()->ResourceMng.OwnedChestData;
  EXPECT_NE(chests, previous);  // a new list object
  ASSERT_EQ(chests->OwnedChests.size(), 1u);
  EXPECT_EQ(chests->OwnedChests[0].OwnedChestId, 90);
  EXPECT_EQ(chests->OwnedChests[0].ChestId, 3);
  ExpectStampedNow(chests->OwnedChests[0].TimeCountdown, 7200);
  // The old list still has its two chests, so the read built a separate list and did not edit this
  // one. Anyone still holding the old pointer keeps a consistent view.
  EXPECT_EQ(previous->OwnedChests.size(), 2u);
}

TEST_F(AssetClientTest, OpeningAChestRemovesItAddsTheGoodsThenSpends) {
  const std::string reply =
      R"({"claimed_goods":{"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":300}],)"
      R"("claimed_gears":[{"owned_gear_id":601,"gear_id":4,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}],)"
      R"("claimed_chests":[{"owned_chest_id":81,"chest_id":2,"seconds_until_expired":60}]},)"
      R"("consumed_resources":[{"resource_id":7,"resource_subtype_id":0,"amount":2}],"consumed_chest_id":71})";
  // The second reply omits claimed_chests entirely, which must be accepted, and names chest 71
  // again although it is gone by then.
  const std::string again =
      R"({"claimed_goods":{"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":300}],)"
      R"("claimed_gears":[]},"consumed_resources":[{"resource_id":7,"resource_subtype_id":0,"amount":2}],)"
      R"("consumed_chest_id":71})";
  server.Route("POST", "asset/open_chest", {Answer::Json(200, reply), Answer::Json(200, again)});
  ASSERT_EQ(Finish(client->OpenChest(71)).HttpStatusCode, 200);
  // A reference into the current list object, read again after the second opening. It depends on
  // an opening changing that list in place; after a chest read, which installs a new object, it
  // would have to be fetched again.
  const auto& chests = Data()->ResourceMng.OwnedChestData->OwnedChests;
  ASSERT_EQ(chests.size(), 1u);  // granted chests are not added here
  EXPECT_EQ(chests[0].OwnedChestId, 72);
  // 5000 + 300 = 5300; the second opening adds another 300.
  EXPECT_EQ(Owned(2, 0), 5300);
  EXPECT_EQ(Gear(601)->GearTypeId, 4);
  // No entry for (7, 0) exists at first, so the two openings take it to -2 and then -4.
  EXPECT_EQ(Owned(7, 0), -2);
  // A chest no longer held still brings its goods and its cost.
  ASSERT_EQ(Finish(client->OpenChest(71)).HttpStatusCode, 200);
  EXPECT_EQ(Owned(2, 0), 5600);
  EXPECT_EQ(Owned(7, 0), -4);
  // Removing an id that is not held must leave the other chest, 72, where it is.
  EXPECT_EQ(chests.size(), 1u);
}

TEST_F(AssetClientTest, AHarvestRestartsTheCountdownAndAddsTheAmount) {
  server.Route("POST", "asset/harvest_combat_energy",
               {Answer::Json(200, R"({"seconds_until_next_harvest":600,"harvest_amount":5})"),
                Answer::Json(200, R"({"seconds_until_next_harvest":900,"harvest_amount":0})")});
  ASSERT_EQ(Finish(client->HarvestCombatEnergy()).HttpStatusCode, 200);
  EXPECT_EQ(Owned(6, 0), 5);
  // A reference, so the second check reads the countdown as the second harvest left it.
  const auto& countdown = Data()->ResourceMng.HarvestCombatEnergy.TimeCountdown;
  ExpectStampedNow(countdown, 600);
  // Moves simulated time well past the one-second limit of ExpectStampedNow. If the second harvest
  // changed only the duration and kept the old stamp, the age would be about 100 s and the check
  // would fail.
  harness.Advance(100);
  ASSERT_EQ(Finish(client->HarvestCombatEnergy()).HttpStatusCode, 200);
  // An amount of 0 is valid: the balance stays at 5 while the countdown still restarts.
  EXPECT_EQ(Owned(6, 0), 5);
  ExpectStampedNow(countdown, 900);
}

// Conversion of the whole reply has to finish before the first manager is touched. Each reply
// below pairs an id that has no table row with parts that could be applied, so a client that
// converted as it went would leave a visible trace.
TEST_F(AssetClientTest, AReplyThatFailsToConvertChangesNothing) {
  struct Case {
    const char* name;
    const char* target;
    std::string reply;
    std::function<engine::Task<int32_t>(const Client&)> call;
  };
  // What a half-applied reply would show: 1000 Gold spent for a hero never added, 300 Gold gained
  // or chest 71 gone without its gear, and gear 501 put on hero 11 while 503 failed.
  const std::vector<Case> cases = {
      {"a hero the tables do not know", "asset/unlock_hero",
       R"({"unlocked_hero":{"unlocked_hero_id":12,"hero_id":77,"level":1,"star":1,"unlocked_skills":[]},)"
       R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":1000}]})",
       [](const Client& c) { return StatusOf(c->UnlockHero(77)); }},
      {"a granted gear the tables do not know", "asset/open_chest",
       R"({"claimed_goods":{"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":300}],)"
       R"("claimed_gears":[{"owned_gear_id":601,"gear_id":999,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}]},)"
       R"("consumed_resources":[],"consumed_chest_id":71})",
       [](const Client& c) { return StatusOf(c->OpenChest(71)); }},
      {"the second worn gear unknown", "asset/wear_all_gears",
       R"({"worn_gears":[{"owned_gear_id":501,"gear_id":1,"level":3,"gear_quality_id":2,"worn_unlocked_hero_id":11},)"
       R"({"owned_gear_id":503,"gear_id":999,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":11}]})",
       [](const Client& c) { return StatusOf(c->WearAllGear(11)); }},
  };
  const std::string before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("POST", c.target, Answer::Json(200, c.reply));
    // Started outside EXPECT_THROW, so the exception is expected from finishing the task and not
    // from starting it.
    engine::Task<int32_t> call = c.call(client);
    EXPECT_THROW(Finish(call), engine::KeyNotFoundException);
    EXPECT_EQ(Snapshot(), before);
    // The blocker went up when the call started, so it has to come down on the exception path too,
    // or the player would be locked out of the screen.
    ExpectOverlaysDown();
  }
}

// Differs from the conversion failures above: skill 1 is in the tables, so the reply itself
// converts, and the call fails only when the manager looks up unlocked skill 555.
TEST_F(AssetClientTest, AnIdTheManagersDoNotHoldEndsTheCallBeforeTheLaterSteps) {
  server.Route("POST", "asset/upgrade_skill",
               Answer::Json(200, R"({"upgraded_skill":{"unlocked_skill_id":555,"skill_id":1,"level":3},)"
                                 R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":1000}]})"));
  EXPECT_THROW(Finish(client->UpgradeSkillLevel(555)), engine::KeyNotFoundException);
  // The skill is changed before the cost is taken, so the exception leaves Gold at 5000 and not
  // 4000. Reversing those steps would charge the player for an upgrade that never landed.
  EXPECT_EQ(Owned(2, 0), 5000);
}

}  // namespace
}  // namespace api_test
