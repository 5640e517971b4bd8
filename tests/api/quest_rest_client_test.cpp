// The quest client against the fixture server: every endpoint (request and reply applied), the
// 208 reply kept from the error toast, and replies that cannot be applied.
#include "api/client/quest_rest_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/managers/quest_manager.h"
#include "tests/api/battle_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::RestClient::QuestRestClient;

class QuestClientTest : public BattleClientsFixture {
 protected:
  std::shared_ptr<QuestRestClient> quests = std::make_shared<QuestRestClient>();
};

// Goods of a claim: 100 Gold, the gear 902 (boots, gear 3) and a chest, which these claims do not
// credit.
constexpr const char* kGoods =
    R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":100}],)"
    R"("claimed_gears":[{"owned_gear_id":902,"gear_id":3,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}],)"
    R"("claimed_chests":[{"owned_chest_id":71,"chest_id":2,"seconds_until_expired":60}]})";

TEST_F(QuestClientTest, EveryEndpointSendsItsRequestAndAppliesItsReply) {
  RunEndpoints({
      {"a new cycle merged, not saved", "GET", "reward/get_daily_quest_cycle",
       R"({"cycle_number":8,"cycle_points":30,"quest_claims":[{"quest_task_id":5,"is_claimed":true},)"
       R"({"quest_task_id":1,"is_claimed":true},{"quest_task_id":2,"is_claimed":false}],)"
       R"("reward_claims":[{"quest_milestone_id":3,"is_claimed":true},{"quest_milestone_id":1,"is_claimed":false}]})",
       std::nullopt, [&] { return StatusOf(quests->GetDailyQuestCycleStatus()); },
       [](Snapshot& s) {
         s.cycle.CycleNumber = 8;
         s.cycle.TotalPoints = 30;
         s.cycle.Quests = {{1, true, 0}, {2, false, 0}, {5, true, 0}};  // a new cycle clears the actions
         s.cycle.Milestones = {{1, true}, {3, false}};                  // by position, not by id
       }},
      {"task claim credits the quest the reply names", "POST", "reward/claim_daily_quest_task",
       R"({"quest_task_id":5,"quest_points":20})", R"({"cycle_number":7,"quest_task_id":2})",
       [&] { return StatusOf(quests->ClaimQuestTask(7, 2)); },
       [](Snapshot& s) {
         s.cycle.Quests[2].IsClaimed = true;
         s.cycle.TotalPoints = 25;
         s.cacheFiles = {"DailyQuest.json.bytes"};
       }},
      {"milestone claim marks the milestone the reply names", "POST", "reward/claim_daily_quest_reward",
       std::string(R"({"quest_milestone_id":3,"claimed_goods":)") + kGoods + "}",
       R"({"cycle_number":7,"quest_milestone_id":1})", [&] { return StatusOf(quests->ClaimQuestReward(7, 1)); },
       [](Snapshot& s) {
         Add(s, 2, 100);
         s.gears = {902, 500};  // boots sort before armour
         s.cycle.Milestones[1].IsClaimed = true;
         s.cacheFiles = {"DailyQuest.json.bytes"};
       }},
      {"achievements built once, without the arena's", "GET", "reward/get_achieve_claims",
       R"({"achieve_claims":[{"achieve_category_id":6,"last_claimed_milestone":0},)"
       R"({"achieve_category_id":1,"last_claimed_milestone":2}]})",
       std::nullopt, [&] { return StatusOf(quests->GetAchievementClaimInfo()); },
       [](Snapshot& s) {
         // Next after 2 in range 11 (1..5 by 1); no chapter has stars yet.
         s.achievement.AchievementCategories = std::vector<Data::Achievement::AchievementCategory>{{1, 2, 0, 3, 11}};
       },
       [] { Data()->QuestManager.Achievement.AchievementCategories.reset(); }},
      {"a second achievement read changes nothing", "GET", "reward/get_achieve_claims",
       R"({"achieve_claims":[{"achieve_category_id":1,"last_claimed_milestone":4}]})", std::nullopt,
       [&] { return StatusOf(quests->GetAchievementClaimInfo()); }},
      {"achievement claim moves the category on", "POST", "reward/claim_achieve_milestone",
       std::string(R"({"claimed_goods":)") + kGoods + "}", R"({"achieve_category_id":1,"milestone_value":1})",
       [&] { return StatusOf(quests->ClaimAchievementMilestone(1, 1)); },
       [](Snapshot& s) {
         Add(s, 2, 100);
         s.gears = {902, 500};
         (*s.achievement.AchievementCategories)[0] = {1, 1, -1, 2, 11};
       }},
      {"achievement claim of another milestone only adds the goods", "POST", "reward/claim_achieve_milestone",
       std::string(R"({"claimed_goods":)") + kGoods + "}", R"({"achieve_category_id":1,"milestone_value":3})",
       [&] { return StatusOf(quests->ClaimAchievementMilestone(1, 3)); },
       [](Snapshot& s) {
         Add(s, 2, 100);
         s.gears = {902, 500};
       }},
  });
}

TEST_F(QuestClientTest, AnEndedCycleIsRefusedWithoutAToast) {
  // Reported either way.
  RunRefusals({
      {"POST", "reward/claim_daily_quest_task", 208, {}, 1, [&] { return StatusOf(quests->ClaimQuestTask(7, 2)); }},
      {"POST", "reward/claim_daily_quest_reward", 208, {}, 1, [&] { return StatusOf(quests->ClaimQuestReward(7, 3)); }},
      {"POST",
       "reward/claim_daily_quest_task",
       207,
       {"Toast:refused"},
       1,
       [&] { return StatusOf(quests->ClaimQuestTask(7, 2)); }},
  });
}

TEST_F(QuestClientTest, AClaimThatCannotBeAppliedChangesNothing) {
  RunRefused({
      {"a milestone reward with an unknown gear", "POST", "reward/claim_daily_quest_reward",
       R"({"quest_milestone_id":3,"claimed_goods":{"claimed_resources":[{"resource_id":2,"amount":100}],)"
       R"("claimed_gears":[{"owned_gear_id":903,"gear_id":99,"level":1,"gear_quality_id":1}]}})",
       [&] { return StatusOf(quests->ClaimQuestReward(7, 3)); }},
      {"an achievement reward with an unknown gear", "POST", "reward/claim_achieve_milestone",
       R"({"claimed_goods":{"claimed_resources":[{"resource_id":2,"amount":100}],)"
       R"("claimed_gears":[{"owned_gear_id":903,"gear_id":99,"level":1,"gear_quality_id":1}]}})",
       [&] { return StatusOf(quests->ClaimAchievementMilestone(1, 1)); }},
  });
}

// A claim the server granted for a quest or milestone the held cycle does not hold (the cycle has
// moved on since it was read): the goods stay added and the cycle is read again and saved; a read
// that is refused or does not fit leaves the cycle, and the claim still answers 200.
TEST_F(QuestClientTest, AGrantedClaimTheCycleNoLongerHoldsReadsTheCycleAgain) {
  // The server's cycle 8: quest 2 and milestone 1 claimed, 25 points.
  const std::string kCycle8 =
      R"({"cycle_number":8,"cycle_points":25,"quest_claims":[{"quest_task_id":1,"is_claimed":false},)"
      R"({"quest_task_id":2,"is_claimed":true},{"quest_task_id":5,"is_claimed":false}],)"
      R"("reward_claims":[{"quest_milestone_id":1,"is_claimed":true},{"quest_milestone_id":3,"is_claimed":false}]})";
  const std::string kTask9 = R"({"quest_task_id":9,"quest_points":5})";
  const std::string kMilestone4 = std::string(R"({"quest_milestone_id":4,"claimed_goods":)") + kGoods + "}";
  struct Case {
    const char* name;
    const char* target;
    std::string reply;
    Answer read;
    bool goods;   // the claim's goods added
    bool merged;  // cycle 8 held and saved
  };
  const Case cases[] = {
      {"task, read", "reward/claim_daily_quest_task", kTask9, Answer::Json(200, kCycle8), false, true},
      {"milestone, read", "reward/claim_daily_quest_reward", kMilestone4, Answer::Json(200, kCycle8), true, true},
      {"task, read refused", "reward/claim_daily_quest_task", kTask9, Answer::Json(400, ErrorBody(240)), false, false},
      {"milestone, read refused", "reward/claim_daily_quest_reward", kMilestone4, Answer::Json(400, ErrorBody(240)),
       true, false},
      // Quest 5 missing from the server's claims: the merge refuses the whole reply.
      {"milestone, read does not fit", "reward/claim_daily_quest_reward", kMilestone4,
       Answer::Json(200, R"({"cycle_number":8,"cycle_points":25,"quest_claims":[],"reward_claims":[]})"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetState();
    Snapshot expected = Snap();
    if (c.goods) {
      Add(expected, 2, 100);
      expected.gears = {902, 500};
    }
    if (c.merged) {
      expected.cycle.CycleNumber = 8;
      expected.cycle.TotalPoints = 25;
      expected.cycle.Quests = {{1, false, 0}, {2, true, 0}, {5, false, 0}};
      expected.cycle.Milestones = {{1, true}, {3, false}};
      expected.cacheFiles = {"DailyQuest.json.bytes"};
    }
    server.ClearRequests();
    server.Route("POST", c.target, Answer::Json(200, c.reply));
    server.Route("GET", "reward/get_daily_quest_cycle", c.read);
    const bool task = std::string(c.target) == "reward/claim_daily_quest_task";
    EXPECT_EQ(Finish(task ? StatusOf(quests->ClaimQuestTask(7, 9)) : StatusOf(quests->ClaimQuestReward(7, 4))), 200);
    EXPECT_EQ(server.Requests("GET", "reward/get_daily_quest_cycle").size(), 1u);
    ExpectState(expected);
  }
}

}  // namespace
}  // namespace api_test
