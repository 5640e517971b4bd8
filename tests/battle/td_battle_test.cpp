// The tower-defence battle from its scene: set-up and deployment, the start of the fight, monsters
// walking into the goal points until the battle ends, and the two claims sent to the fixture
// server with their proof digests.
//
// Proof digests, computed independently with md5sum over the proof texts
// token ":" salts joined by "," ":" goal hits:
//   printf '%s' 'tok-chapter-1:crystal,harbor,kingdom:9'   | md5sum  -> 6abf4d89cf565264fa086d61d5accebb
//   printf '%s' 'tok-chapter-3:crystal,harbor,kingdom:10'  | md5sum  -> 588d3e16ea9f0f7a8879babd11b81596
//   printf '%s' 'tok-chapter-21:crystal,harbor,kingdom:10' | md5sum  -> bdf5c759044519bdc53cbc56fb01e5b7
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "support/scenes.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using api_test::Answer;
using Palvex::GameData::Data::Resource;

constexpr const char* kVictoryHash = "6abf4d89cf565264fa086d61d5accebb";

class BattleTest : public TDFixture {
 protected:
  void ServeClaims(int resultStatus = 200, int rewardStatus = 200, int32_t star = 3) {
    server.Route("POST", "battle/claim_chapter_battle_result",
                 Answer::Json(resultStatus, resultStatus == 200 ? ResultBody(star, 77) : api_test::ErrorBody(150)));
    server.Route("POST", "battle/claim_chapter_battle_reward",
                 Answer::Json(rewardStatus, rewardStatus == 200 ? RewardBody(77) : api_test::ErrorBody(151)));
  }
  // Starts the fight with one hero and waits for the first wave.
  FakeHero* StartFight(BattleScene& s, int32_t heroId = 1) {
    FakeHero* hero = Deploy(s, heroId);
    input.Click(s.manager->btnStartBattle.get());
    EXPECT_TRUE(harness.RunUntil([&] { return s.manager->MapSourceMng()->CurrentWaveIndex() == 0; }, 5));
    return hero;
  }
  // Runs until the battle's end sequence has finished.
  void FinishBattle(BattleScene& s, double limit = 200) {
    ASSERT_TRUE(harness.RunUntil([&] { return s.manager->IsEnded() && s.manager->EndTask().IsCompleted(); }, limit));
    Settle();
  }
  std::vector<nlohmann::json> Claims(const std::string& what) const { return Bodies("battle/claim_chapter_battle_" + what); }
  FakeResult* ResultPopup() const {
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) {
      if (auto* r = p->ContentGO() ? p->ContentGO()->GetComponent<FakeResult>() : nullptr) return r;
    }
    return nullptr;
  }
  // The open alert of that title.
  Palvex::GUI::Common::Popup::AlertUI* Alert(const std::string& title) const {
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) {
      auto* a = p->ContentGO() ? p->ContentGO()->GetComponent<Palvex::GUI::Common::Popup::AlertUI>() : nullptr;
      if (a && a->Title() == title) return a;
    }
    return nullptr;
  }
  int32_t QuestActions() const { return Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted; }
};

TEST_F(BattleTest, SetUpFillsTheScreenAndWaitsForTheDeployment) {
  const double start = engine::Time::timeAsDouble();
  BattleScene s = LoadBattle(1);
  EXPECT_GE(engine::Time::timeAsDouble() - start, 1.0);  // the loading screen lasts at least 1 s
  EXPECT_EQ(s.loading->calls, (std::vector<std::string>{"AutoLoading", "SetPercent"}));
  EXPECT_EQ(Palvex::Battle::BattleRandom::Seed(), kSeed);
  EXPECT_EQ(s.manager->ChapterId(), 1);
  EXPECT_EQ(s.manager->CampaignId(), 1);
  EXPECT_EQ(s.hpBars->mode, IHPBarManager::Mode::ShowOnlyTakenDamage);
  EXPECT_EQ(s.waves->amount, 1);  // 1 of 2 from the first frame, before any wave runs
  EXPECT_EQ(s.waves->total, 2);
  EXPECT_EQ(s.hitsLeft->amount, 10);
  EXPECT_EQ(s.notice->shown, (std::vector<std::string>{"force hidden", "Please deploy your heroes to fight"}));
  EXPECT_EQ(s.pedestals->calls, (std::vector<std::string>{"Init 1"}));
  EXPECT_FLOAT_EQ(s.manager->gameInfoStatsCg->alpha(), 0);
  // Chapter 1 never won: no instant deployment.
  EXPECT_FALSE(s.manager->btnInstantDeploy->gameObject()->activeSelf());
  // Nothing is released before the fight, and the end check cannot succeed.
  harness.Advance(5);
  EXPECT_EQ(s.manager->MapSourceMng()->CurrentWaveIndex(), -1);
  EXPECT_FALSE(s.manager->IsEnded());
}

TEST_F(BattleTest, TheFightStartsWithAtLeastOneHero) {
  Data()->TDBattleManager.TDBattleData.ChangeTDBattleData(2, true);
  Data()->TDBattleManager.chapters[0].Star = 1;  // chapter 1 won once
  BattleScene s = LoadBattle(2);
  EXPECT_TRUE(s.manager->btnInstantDeploy->gameObject()->activeSelf());
  // No hero: the toast, every time, and still deploying.
  for (int i = 0; i < 2; ++i) {
    input.Click(s.manager->btnStartBattle.get());
    harness.Frame();
  }
  int toasts = 0;
  for (const std::string& shown : Shown()) toasts += shown == "Toast:You must put at least 1 hero into pedestal";
  EXPECT_EQ(toasts, 2);
  EXPECT_FALSE(s.controlBar->started);
  // The instant deployment holds the start button meanwhile.
  input.Click(s.manager->btnInstantDeploy.get());
  harness.Frame();
  EXPECT_EQ(s.pedestals->calls, (std::vector<std::string>{"Init 2", "InstantDeploy", "CheckNShowTutorialDragHero"}));

  FakeHero* hero = StartFight(s, 3);
  EXPECT_TRUE(hero->enabled());
  EXPECT_EQ(hero->BattleObsMng, s.manager->BattleObsMng());
  EXPECT_EQ(s.skillBar->heroes, (std::vector<ITDHero*>{hero}));
  EXPECT_EQ(s.icons->tracked.front(), hero->gameObject());
  EXPECT_TRUE(s.controlBar->started);
  EXPECT_EQ(s.banner->message, "FIGHT");
  EXPECT_EQ(s.manager->BattleObsMng()->Count(), 3u);  // damage numbers, HP bars, the controller
  EXPECT_EQ(engine::FindObjectOfType<FakePedestals>(true), nullptr);  // the deployment is gone
  // The saved speed and Auto: double speed, auto-cast on for every hero.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  EXPECT_EQ(hero->calls, (std::vector<std::string>{"auto on"}));
  EXPECT_EQ(s.waves->amount, 1);
  EXPECT_EQ(s.notice->shown.back(), "Wave 1 for 3");
  // Casts and cooldowns go between the skill bar and the heroes.
  s.skillBar->onInstant.Invoke(3);
  s.skillBar->onPosition.Invoke(3, {7, 0, 0});
  hero->countdown.Invoke(3, 7, 12);
  EXPECT_EQ(hero->calls, (std::vector<std::string>{"auto on", "cast", "cast at 7"}));
  EXPECT_EQ(s.skillBar->calls, (std::vector<std::string>{"countdown 3 7 12"}));
  s.controlBar->autoChanged.Invoke(false);
  EXPECT_EQ(hero->calls.back(), "auto off");
}

TEST_F(BattleTest, MonstersThatReachTheGoalEndTheBattleInVictoryAndTheClaimsFollow) {
  ServeClaims();
  Data()->TDBattleManager.TDBattleData.ChangeTDBattleData(2, true);
  BattleScene s = LoadBattle(1);
  FakeHero* hero = StartFight(s);
  // The nine monsters of chapter 1 walk Route1 into Sink1: nine hits, no defeat.
  FinishBattle(s);
  EXPECT_EQ(s.hitsLeft->amounts, (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(s.manager->MapSinkMng()->CalculateAliveMonster(), 9);
  // Each monster had one HP bar, dropped when it left the map.
  EXPECT_EQ(s.hpBars->added, 9);
  for (const auto& [object, bars] : s.hpBars->bars) EXPECT_EQ(bars, 0);

  const auto results = Claims("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(std::string(R"({"alive_monsters":9,"magic_hash":")") + kVictoryHash + "\"}"));
  const auto rewards = Claims("reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"chapter_history_id":77})"));

  // The end: heroes stopped, time scale 1, the screen's information hidden, the speed and Auto
  // kept for the next battle, one more campaign battle for daily quest 2.
  EXPECT_EQ(hero->calls.back(), "end");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(s.manager->gameInfoCanvas->gameObject()->activeSelf());
  EXPECT_FALSE(s.controlBar->gameObject()->activeSelf());
  EXPECT_EQ(QuestActions(), 1);
  Palvex::GameData::TDBattleManager reloaded(*Data()->SaveLoadManager);
  harness.Await(reloaded.LoadCacheFromDisk());
  EXPECT_FLOAT_EQ(reloaded.TDBattleData.Speed, 2);
  EXPECT_TRUE(reloaded.TDBattleData.IsAuto);
  // The server's answer: 3 stars recorded, the goods granted and shown.
  EXPECT_EQ(Data()->TDBattleManager.GetChapterData(1).Star, 3);
  FakeResult* popup = ResultPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->star, 3);
  EXPECT_TRUE(popup->isWin);
  ASSERT_EQ(popup->reward.Resources.size(), 1u);
  EXPECT_EQ(popup->reward.Resources[0], (Resource{2, 0, 150}));
  EXPECT_EQ(campaignLoads, 0);
  popup->closeClicked.Invoke();
  ASSERT_TRUE(harness.RunUntil([&] { return campaignLoads == 1; }, 5));
}

TEST_F(BattleTest, TheTenthGoalHitIsADefeatThatClearsTheMap) {
  struct Case {
    int32_t chapter;
    int32_t questActions;  // only campaign 1 battles count
    std::string hash;
  };
  for (const Case& c : {Case{3, 1, "588d3e16ea9f0f7a8879babd11b81596"}, Case{21, 0, "bdf5c759044519bdc53cbc56fb01e5b7"}}) {
    SCOPED_TRACE(c.chapter);
    server.ClearRequests();
    ServeClaims(200, 200, 0);
    BattleScene s = LoadBattle(c.chapter);
    FakeHero* hero = StartFight(s);
    std::vector<int32_t> hits;
    s.manager->MapSinkMng()->OnRemainingEvt.Add([&](int32_t r) {
      hits.push_back(r);
      if (r == 0) {
        // Inside the hit: the battle has already ended and the map is clear.
        EXPECT_EQ(s.manager->MapSourceMng()->CountEnemiesOnMap(), 0);
        EXPECT_TRUE(s.manager->IsEnded());
      }
    });
    FinishBattle(s);
    EXPECT_EQ(hits.back(), 0);
    const size_t releasedAtEnd = s.hpBars->added;
    harness.Advance(10);
    EXPECT_EQ(s.hpBars->added, releasedAtEnd);  // nothing more is released
    const auto results = Claims("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["alive_monsters"], 10);  // a defeat always sends 10
    EXPECT_EQ(results[0]["magic_hash"], c.hash);
    EXPECT_EQ(Claims("reward").size(), 1u);
    FakeResult* popup = ResultPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isWin);
    EXPECT_EQ(popup->star, 0);
    EXPECT_EQ(hero->calls.back(), "end");
    EXPECT_EQ(QuestActions(), c.questActions);
    Data()->QuestManager.DailyQuestCycle.Quests = {{2, false, 0}};
    ClosePopups();
  }
}

TEST_F(BattleTest, ARefusedClaimShowsTheBattleResultAlertAndLeadsBackToTheCampaign) {
  struct Case {
    int32_t resultStatus, rewardStatus;
    size_t rewardClaims;
  };
  for (const Case& c : {Case{400, 200, 0}, Case{200, 400, 1}}) {
    SCOPED_TRACE(c.resultStatus);
    server.ClearRequests();
    ServeClaims(c.resultStatus, c.rewardStatus);
    BattleScene s = LoadBattle(1);
    StartFight(s);
    FinishBattle(s);
    EXPECT_EQ(Claims("reward").size(), c.rewardClaims);
    EXPECT_EQ(ResultPopup(), nullptr);
    Palvex::GUI::Common::Popup::AlertUI* alert = Alert("Battle Result");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Info(),
              "Failed to claim battle result for an unknown reason. If you think this is a server fault, feel free to "
              "contact us!");
    const int before = campaignLoads;
    alert->OnButtonOKClickEvent.Invoke();
    ASSERT_TRUE(harness.RunUntil([&] { return campaignLoads == before + 1; }, 5));
    ClosePopups();
  }
}

TEST_F(BattleTest, ASetUpThatFailsShowsAnAlertAndLeadsBackToTheCampaign) {
  struct Case {
    std::string what;
    std::function<void()> breakIt;
    int32_t chapter;
  };
  const std::vector<Case> cases = {
      {"a chapter without a layout", [] {}, 99},
      {"a map that does not load", [] { engine::AssetCatalog::Fail(content::MapAddress(1)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    StartedBattle(c.chapter);
    test_support::OverrideScene(test_support::SceneEnum::TowerDefense, [] {
      content::BuildTowerDefenseSceneWithoutScreen();
      auto* m = engine::FindObjectOfType<GameTDManager>();
      engine::GameObject* parts = engine::GameObject::Create("ScreenParts");
      m->battleLoading = parts->AddComponent<FakeLoading>();
      m->battleNoticeUI = parts->AddComponent<FakeNotice>();
      m->hPBarManager = parts->AddComponent<FakeHPBars>();
    });
    test_support::LoadScene(test_support::SceneEnum::TowerDefense);
    ASSERT_TRUE(harness.RunUntil([&] { return Alert("Battle") != nullptr; }, 5));
    EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, ""));
    const int before = campaignLoads;
    Alert("Battle")->OnButtonOKClickEvent.Invoke();
    ASSERT_TRUE(harness.RunUntil([&] { return campaignLoads == before + 1; }, 5));
    ClosePopups();
  }
}

}  // namespace
}  // namespace battle_test
