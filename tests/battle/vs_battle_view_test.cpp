// The squad battle view on its scene: the mode it makes, the loading and the screen it wires before
// the FIGHT banner, the Auto switch, the skill buttons' clicks (through the real ray cast) with
// their checks, the skill tutorial, a set-up that fails, and giving up from the pause popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/vs/cast_spell/cast_spell_module.h"
#include "battle/vs/mode_fight/leaderboard.h"
#include "battle/vs/state_machine/states.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "support/scenes.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::Battle::VSBattle::VSBattleStateInput;
using Palvex::VSBattle::SkillFrameForArenaBattle;

class BattleViewTest : public VSViewFixture {
 protected:
  static HeroVSController* HeroOf(int32_t heroId) {
    for (const auto& hero : View()->HeroesTeam1()) {
      if (hero && hero->HeroId() == heroId) return hero.get();
    }
    return nullptr;
  }
  static SkillFrameForArenaBattle* ButtonOf(int32_t heroId) {
    for (const auto& frame : View()->UseSkillUIManager->SkillFrameForArenaBattles()) {
      if (frame && frame->HeroId() == heroId) return frame.get();
    }
    return nullptr;
  }
  static bool Casting(HeroVSController* hero) { return hero->CurrentState() == hero->SpellCastingState(); }
  int Toasts(const std::string& text) const {
    int n = 0;
    for (const std::string& shown : Shown()) n += shown == "Toast:" + text;
    return n;
  }
  // Loads scene 10 and runs until the FIGHT banner shows (the fight has not begun).
  void LoadUntilBanner() {
    Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
    test_support::LoadScene(test_support::SceneEnum::VSBattle);
    ASSERT_TRUE(harness.RunUntil(
        [] { return View() && View()->gameReadyUI && View()->gameReadyUI->gameObject()->activeInHierarchy(); }, 30));
  }
  static void WinChapter(int32_t chapterId) {
    auto& td = Data()->TDBattleManager;
    std::vector<Palvex::GameData::Data::Chapter> chapters;
    for (const auto& row : td.DF_Chapters()) chapters.emplace_back(row);
    for (auto& chapter : chapters) {
      if (chapter.Id <= chapterId) chapter.Star = 1;
    }
    td.SetChapters(std::move(chapters));
  }
};

TEST_F(BattleViewTest, AModeOutsideOneToFourRaisesNotSpecifyModeAndStartsNoFight) {
  for (auto mode : {Palvex::Define::ModeFight::None, static_cast<Palvex::Define::ModeFight>(7)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Data()->VSBattleManager.ModeFight = mode;
    test_support::LoadScene(test_support::SceneEnum::VSBattle);
    harness.Advance(3);
    EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, "Not specify mode"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->ModeFight(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<HeroVSController>(), nullptr);
    harness.ClearLogs();
  }
}

TEST_F(BattleViewTest, TheLoadingSpawnsBothSidesAndWiresTheScreenBeforeTheBanner) {
  StartArena(Strength::Strong);
  server.Route("POST", "arena/claim_battle_result", Answer::Json(200, R"({"star":3,"arena_history_id":41})"));
  const double start = engine::Time::timeAsDouble();
  LoadUntilBanner();
  EXPECT_GE(engine::Time::timeAsDouble() - start, 1.0);  // the loading lasts at least 1 s
  VSBattleManager* view = View();
  EXPECT_EQ(Palvex::Battle::BattleRandom::Seed(), kSeed);
  EXPECT_NE(dynamic_cast<Mode::Leaderboard*>(view->ModeFight()), nullptr);
  EXPECT_EQ(view->LobbyScene(), test_support::SceneEnum::Arena);
  // The background is one of the three pictures.
  ASSERT_TRUE(view->mapBackground->sprite());
  EXPECT_EQ(view->mapBackground->spriteName().rfind("Battlefield_", 0), 0u);
  // Squad battles run at speed 1: no speed button; the UI camera waits for the end.
  EXPECT_FALSE(view->battleUI->btnSpeed->gameObject()->activeSelf());
  EXPECT_FALSE(view->cameraUI->gameObject()->activeSelf());
  // Every layout is gone; six heroes a side stand where the arena's points were, facing the other
  // side, each with an HP bar that is always shown.
  for (const char* layout : {"Mode3VS3", "Mode6VS6", "Mode3VS2Sources", "Mode3VS1"}) {
    EXPECT_EQ(engine::GameObject::Find(layout), nullptr) << layout;
  }
  auto* fight = dynamic_cast<Mode::VSBasicFight*>(view->ModeFight());
  ASSERT_EQ(fight->CharacterTeam1().size(), 6u);
  ASSERT_EQ(fight->CharacterTeam2().size(), 6u);
  EXPECT_EQ(fight->CharacterTeam1()[0]->transform()->position(), (engine::Vector3{-6, 0, -3}));
  EXPECT_EQ(fight->CharacterTeam2()[5]->transform()->position(), (engine::Vector3{8, 0, 3}));
  EXPECT_EQ(fight->CharacterTeam2()[0]->Team(), 2);
  EXPECT_GT(fight->CharacterTeam1()[0]->transform()->forward().x, 0.99f);
  EXPECT_EQ(view->hPBarManager->GetMode(), Palvex::Battle::Hud::IHPBarManager::Mode::AlwayShow);
  EXPECT_EQ(view->hPBarManager->HPBars().size(), 12u);
  // The damage numbers, then the HP bars, hear the battle.
  EXPECT_EQ(view->BattleObsMng()->Count(), 2u);
  EXPECT_EQ(view->gameReadyUI->textMessage->text(), "FIGHT");
  // Nobody targets anyone before the banner has played.
  EXPECT_EQ(fight->CharacterTeam1()[0]->TargetEnemy(), nullptr);
  ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 5));
  harness.RunFrames(2);
  EXPECT_NE(fight->CharacterTeam1()[0]->TargetEnemy(), nullptr);
}

TEST_F(BattleViewTest, TheStoredAutoReachesThePlayersHeroesOnlyWithASkillButton) {
  struct Case {
    bool stored;
    std::map<int32_t, std::vector<int32_t>> skills;
    bool autoButton;
    bool heroesAuto;
  };
  const std::vector<Case> cases = {
      {true, {{1, {2}}, {2, {5}}}, true, true},
      {false, {{1, {2}}}, true, false},
      {true, {}, false, false},  // no button: Auto hidden and off, the stored value not applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoButton * 2 + c.stored);
    Data()->VSBattleManager.VSBattleData.IsAuto = c.stored;
    unlockedSkills = c.skills;
    StartLootFight(Strength::Strong);
    LoadUntilBanner();
    VSBattleManager* view = View();
    EXPECT_EQ(view->UseSkillUIManager->SkillFrameForArenaBattles().size(), c.skills.size());
    EXPECT_EQ(view->battleUI->btnAuto->gameObject()->activeSelf(), c.autoButton);
    EXPECT_EQ(view->battleUI->Auto(), c.heroesAuto);
    for (const auto& hero : view->HeroesTeam1()) EXPECT_EQ(hero->IsAutoSkill(), c.heroesAuto);
  }
}

TEST_F(BattleViewTest, ASkillClickPassesTheTargetChecksOrShowsWhyNot) {
  // Heroes 1 (DeadlySlash 2, melee), 6 (LightningBridge 17, ranged) and 2 (FrostAbsorption 5).
  lineUp = {1, 6, 2};
  unlockedSkills = {{1, {2}}, {6, {17}}, {2, {5}}};
  StartLootFight(Strength::Strong);
  LoadUntilBanner();
  HeroVSController* melee = HeroOf(1);
  HeroVSController* ranged = HeroOf(6);
  // Before the fight nobody has a target: the ranged skill is refused.
  input.Click(ButtonOf(6)->Button());
  harness.Frame();
  EXPECT_EQ(Toasts("Not have enemies!"), 1);
  EXPECT_FALSE(Casting(ranged));
  ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 5));
  ASSERT_TRUE(harness.RunUntil([&] { return melee->TargetEnemy() && ranged->TargetEnemy(); }, 2));
  // Targets 12 m away: the melee skill is refused, the ranged one cast at once.
  EXPECT_FALSE(melee->IsTargetInMyAreaAttack());
  input.Click(ButtonOf(1)->Button());
  harness.Frame();
  EXPECT_EQ(Toasts("Enemies is not in range!"), 1);
  EXPECT_FALSE(Casting(melee));
  EXPECT_FALSE(ButtonOf(1)->WaitCountdown());
  input.Click(ButtonOf(6)->Button());
  harness.Frame();
  EXPECT_TRUE(Casting(ranged));
  EXPECT_TRUE(ButtonOf(6)->WaitCountdown());  // its cool-down shows on the button
  // A click during the cool-down raises nothing.
  ranged->EndGame();
  input.Click(ButtonOf(6)->Button());
  harness.Frame();
  EXPECT_FALSE(Casting(ranged));
}

TEST_F(BattleViewTest, TheSkillBarFollowsTheSquadAndAFallenHerosButtonStaysCovered) {
  // Hero 1 has no arena skill unlocked (only its campaign skill 1); 6 and 2 have theirs.
  lineUp = {1, 6, 2};
  unlockedSkills = {{1, {1}}, {6, {17}}, {2, {5}}};
  StartLootFight(Strength::Weak);
  server.Route("POST", "battle/claim_loot_fight_battle_result",
               Answer::Json(200, R"({"star":0,"loot_fight_history_id":5})"));
  LoadBattle();
  const auto& frames = View()->UseSkillUIManager->SkillFrameForArenaBattles();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->HeroId(), 6);
  EXPECT_EQ(frames[0]->SkillId(), 17);
  EXPECT_EQ(frames[0]->UnlockedHeroId(), 102);
  EXPECT_EQ(frames[1]->HeroId(), 2);
  HeroVSController* hero = HeroOf(2);
  ASSERT_TRUE(harness.RunUntil([&] { return hero->GetStatsModule()->HP() <= 0; }, 30));
  SkillFrameForArenaBattle* button = ButtonOf(2);
  EXPECT_TRUE(button->WaitCountdown());
  EXPECT_FLOAT_EQ(button->Fill(), 1);
  harness.Advance(6);  // longer than any cool-down: still covered
  EXPECT_TRUE(ButtonOf(2)->WaitCountdown());
  FinishFight();
}

TEST_F(BattleViewTest, AStunnedHeroCannotCastItsWayOutOfTheStunByItsButton) {
  lineUp = {2, 6, 3};
  unlockedSkills = {{2, {5}}, {6, {17}}};
  StartLootFight(Strength::Strong);
  LoadBattle();
  for (int32_t heroId : {2, 6}) {
    SCOPED_TRACE(heroId);
    HeroVSController* hero = HeroOf(heroId);
    ASSERT_TRUE(harness.RunUntil([&] { return hero->TargetEnemy() != nullptr; }, 2));
    hero->HandleInput(VSBattleStateInput::Stun);
    ASSERT_EQ(hero->CurrentState(), hero->StunningState());
    input.Click(ButtonOf(heroId)->Button());
    harness.Frame();
    EXPECT_EQ(hero->CurrentState(), hero->StunningState());
    EXPECT_FALSE(hero->IsWaitSkillCountdown());
    EXPECT_FALSE(ButtonOf(heroId)->WaitCountdown());
    EXPECT_TRUE(Shown().empty());
  }
}

TEST_F(BattleViewTest, TheSkillTutorialFocusesTheFirstButtonThatIsNotAMeleeSkillAndHoldsTheFight) {
  struct Case {
    std::map<int32_t, std::vector<int32_t>> skills;
    int32_t focusedHero;  // 0: no button, the step is completed without being shown
  };
  const std::vector<Case> cases = {{{{1, {2}}, {2, {5}}}, 2}, {{{1, {2}}}, 1}, {{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focusedHero);
    auto& tutorials = Data()->TutorialManager;
    tutorials.Reset();
    tutorials.TutorialData.at(17).IsCompleted = false;
    for (auto& step : tutorials.TutorialData.at(17).Steps) step.IsCompleted = step.Id < 100;
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(17);
    for (int32_t step = 93; step <= 99; ++step) {
      tutorials.TutorialInProgress->SetCurrentStep({17, step, nullptr, {}, {}});
      tutorials.TutorialInProgress->SetCurrentStepCompleted(step);
    }
    unlockedSkills = c.skills;
    StartChallenge(Strength::Strong);
    LoadBattle();
    if (c.focusedHero == 0) {
      bool recorded = false;
      for (const auto& step : tutorials.TutorialData.at(17).Steps) recorded |= step.Id == 100 && step.IsCompleted;
      EXPECT_TRUE(recorded);
      EXPECT_TRUE(Popups()->Popups().empty());
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
      continue;
    }
    // The step holds the fight with the pause button hidden.
    ASSERT_TRUE(tutorials.TutorialInProgress->CurrentStep().has_value());
    EXPECT_EQ(tutorials.TutorialInProgress->CurrentStepId(), 100);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(View()->battleUI->btnPause->gameObject()->activeSelf());
    // Only over the focused button does a tap reach it: the mask hands it the click.
    harness.Advance(0.5);  // the mask fades in on real time
    input.Click(ButtonOf(c.focusedHero)->Button());
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(View()->battleUI->btnPause->gameObject()->activeSelf());
    if (c.focusedHero == 2) {
      EXPECT_TRUE(ButtonOf(2)->WaitCountdown());  // hero 2 cast its skill
    } else {
      EXPECT_EQ(Toasts("Enemies is not in range!"), 1);
    }
    ClosePopups();
  }
}

TEST_F(BattleViewTest, ASetUpThatFailsShowsTheBattleAlertWhoseOkLeadsToTheLobby) {
  StartLootFight(Strength::Strong);
  // An opponent hero the tables do not know.
  Data()->VSBattleManager.LootFight.Opponent.Squad[1].Hero.Id = 99;
  Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
  test_support::LoadScene(test_support::SceneEnum::VSBattle);
  auto person = Person();
  person.WaitUntil("Failed to load the battle. Please try again later!");
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 1);
  person.Tap("OK");
  ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[12] == 1; }, 5));
  harness.ClearLogs();
}

TEST_F(BattleViewTest, LeavingTheSceneWhileItLoadsShowsNoAlertInTheNextScene) {
  // Left after so many frames of the loading: the set-up is at its first models, further on, or done.
  for (int frames : {0, 1, 2, 3, 5, 8, 12, 20, 30, 45}) {
    SCOPED_TRACE(frames);
    lobbyLoads.clear();
    StartLootFight(Strength::Strong);
    Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
    test_support::LoadScene(test_support::SceneEnum::VSBattle);
    ASSERT_TRUE(harness.RunUntil([] { return View() != nullptr; }, 5));
    for (int i = 0; i < frames; ++i) harness.Frame();
    test_support::LoadScene(test_support::SceneEnum::LootFight);
    ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[12] == 1; }, 5));
    harness.Advance(10);
    for (const std::string& shown : Shown()) EXPECT_EQ(shown.find("Failed to load"), std::string::npos) << shown;
    EXPECT_EQ(engine::FindObjectOfType<HeroVSController>(), nullptr);
  }
}

TEST_F(BattleViewTest, GivingUpFromThePausePopupRefreshesTheModeAndReturnsToItsLobbyWithoutAClaim) {
  struct Case {
    Palvex::Define::ModeFight mode;
    int32_t lobby;
    const char* refresh;  // the read made on giving up (answered 400), or none
  };
  const std::vector<Case> cases = {{Palvex::Define::ModeFight::ArenaLeaderboard, 9, nullptr},
                                   {Palvex::Define::ModeFight::LootFight, 12, "battle/get_loot_fight_opponent"},
                                   {Palvex::Define::ModeFight::Challenge, 13, "battle/get_challenge_progress"},
                                   {Palvex::Define::ModeFight::BossCastle, 14, "battle/get_boss_castle_progress"}};
  WinChapter(5);  // the pause button's gate
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lobby);
    server.ClearRequests();
    lobbyLoads.clear();
    Data()->QuestManager.DailyQuestCycle.Quests = {{9, false, 0}};
    if (c.mode == Palvex::Define::ModeFight::ArenaLeaderboard) StartArena(Strength::Weak);
    if (c.mode == Palvex::Define::ModeFight::LootFight) StartLootFight(Strength::Weak);
    if (c.mode == Palvex::Define::ModeFight::Challenge) StartChallenge(Strength::Weak);
    if (c.mode == Palvex::Define::ModeFight::BossCastle) StartBossCastle(Strength::Weak);
    const size_t readsBefore = c.refresh ? Gets(c.refresh) : 0;
    if (c.refresh) server.Route("GET", c.refresh, Answer::Json(400, api_test::ErrorBody(150)));
    LoadBattle();
    auto person = Person();
    person.Tap("BtnPause");
    person.WaitUntil("ButtonGiveUp");
    person.Tap("ButtonGiveUp");
    ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[c.lobby] == 1; }, 10));
    Settle();
    if (c.refresh) EXPECT_EQ(Gets(c.refresh), readsBefore + 1);
    for (const auto& r : server.Requests()) EXPECT_EQ(r.relative.find("claim"), std::string::npos) << r.relative;
    EXPECT_EQ(QuestActions(), 0);
  }
}

}  // namespace
}  // namespace battle_test
