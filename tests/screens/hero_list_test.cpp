// The hero list scene: its order, sort and filter tabs, the hero picker popup, and the guided
// tutorials' steps on the list and the detail screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test/ui_input.h"
#include "foundation/define/color.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "hero_screens_fixture.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_detail_skill.h"
#include "screens/hero/detail/hero_list_panel.h"
#include "screens/hero/detail/hero_list_popup.h"

namespace {

using namespace hero_screens;
using Palvex::Define::TutorialStep;
using Palvex::GUI::Hero::HeroListPopup;
using Palvex::GUI::Hero::SortDirection;
using Palvex::GUI::Hero::SortHeroKey;

// The helpers are static and look the panel up through List() on each call, so they read the tiles
// and tabs as they stand after the latest tap.
class HeroListTest : public HeroScreensTest {
 protected:
  // The names of the first `count` tiles as the list made them.
  static std::vector<std::string> FirstNames(size_t count) {
    // A list shorter than `count` gives a shorter vector, so a comparison fails on its size
    // instead of reading past the end.
    std::vector<std::string> names;
    for (const auto& row : List()->heroes) {
      if (names.size() == count) break;
      names.push_back(row.Name);
    }
    return names;
  }
  // The x angle of the tab's focus image: 0 for descending and 180 for ascending. The -1 for a key
  // without a tab equals neither, so a missing tab fails the check.
  static float FocusTurn(SortHeroKey key) {
    for (const auto& tab : List()->tabSortUIs) {
      if (tab.Key == key) return tab.ImageFocus->transform()->localEulerAngles().x;
    }
    return -1;
  }
  // A key without a tab also reads as not shown, so it takes an expected true to prove that the
  // tab exists.
  static bool FocusShown(SortHeroKey key) {
    for (const auto& tab : List()->tabSortUIs) {
      if (tab.Key == key) return tab.ImageFocus->gameObject()->activeSelf();
    }
    return false;
  }
};

int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

TEST_F(HeroListTest, OwnedHeroesComeFirstAndTheSortTabsFlipTheirDirection) {
  EnterList();
  HeroListPanel* list = List();
  ASSERT_EQ(list->gojHeroFrames.size(), 25u);
  EXPECT_EQ(list->textNumUnlockedHero->text(), "10");
  EXPECT_EQ(list->textNumTotalHero->text(), "25");
  // The default order: the owned heroes, Legendary first (10 - Quality), each quality by name, then
  // every other hero alike.
  EXPECT_EQ(FirstNames(5), (std::vector<std::string>{"Void Sorcerer", "Root Judge", "Storm Paladin", "Ember Knight",
                                                     "Forest Gunner"}));
  // The default order is not the level sort, so its tab carries no focus before the first tap.
  EXPECT_FALSE(FocusShown(SortHeroKey::Level));

  // One tap and the state expected after it. The length of `first` sets how many leading names are
  // compared, so rows may list three or four.
  struct Tap {
    engine::Ref<engine::Button> button;
    SortHeroKey key;
    SortDirection direction;
    std::vector<std::string> first;
    float turn;
  };
  // The rows run in order on one list and build on each other. The second taps Level again and so
  // expects the flipped direction; the third leaves Level ascending, which shows that a newly
  // chosen key starts descending instead of taking over the old direction.
  const Tap taps[] = {
      // Level, descending: owned by level (12, 12, 11, 10, ...; the two at 12, heroes 8 and 17, in
      // table order), then others by their quality's maximum level.
      {list->btnSortLevel,
       SortHeroKey::Level,
       SortDirection::Desc,
       {"Storm Paladin", "Void Sorcerer", "Forest Gunner", "Ember Knight"},
       0},
      // Ascending: owned heroes still first, from level 1 (Snow Archer), 5, 6.
      {list->btnSortLevel, SortHeroKey::Level, SortDirection::Asc, {"Snow Archer", "Storm Hexer", "Volt Knight"}, 180},
      // Star after level starts descending: the two star-3 heroes (5, 17), then star 2 in table
      // order (hero 1 first).
      {list->btnSortStar,
       SortHeroKey::Star,
       SortDirection::Desc,
       {"Forest Gunner", "Void Sorcerer", "Ember Knight"},
       0},
  };
  for (const Tap& tap : taps) {
    Press(tap.button.get());
    EXPECT_EQ(list->currentSortKey, tap.key);
    EXPECT_EQ(list->currentSortDirection, tap.direction);
    EXPECT_EQ(FirstNames(tap.first.size()), tap.first);
    EXPECT_TRUE(FocusShown(tap.key));
    EXPECT_FLOAT_EQ(FocusTurn(tap.key), tap.turn);
    EXPECT_EQ(list->gojHeroFrames.size(), 25u) << "the tiles were built again, all of them";
  }
  // The last tap chose Star, so the focus must have left the Level tab, not just appeared on the
  // new one.
  EXPECT_FALSE(FocusShown(SortHeroKey::Level));
}

TEST_F(HeroListTest, AFilterTabShowsItsCategoryAndTappedAgainShowsEveryHero) {
  EnterList();
  HeroListPanel* list = List();
  // A reference into the panel's own tab vector, used again after the first tap: the test relies
  // on the filter tabs staying in place while the tiles are rebuilt.
  const auto& filter = list->tabFilterUI.front();
  const int32_t category = filter.Category;
  Press(filter.Btn.get());
  EXPECT_EQ(list->currentFilterCategory, category);
  // The expected number comes from the manager's rows for this category, so no count is fixed
  // here. The loop below then checks the rows themselves, since the right number of wrong heroes
  // would pass the size check.
  const auto rows = Palvex::GameData::HeroManager::GetDF_HerosByCategory(category);
  EXPECT_EQ(list->gojHeroFrames.size(), rows.size());
  for (const auto& row : list->heroes) EXPECT_EQ(row.Category, category) << row.Name;
  // The active tab just has to differ from the idle gray; its exact colour is left open.
  EXPECT_NE(filter.Btn->GetComponent<engine::Image>()->color(),
            engine::Color(Palvex::Define::Color::GrayRoundHeroCategory));

  // The second tap on the same tab clears the filter, and category 0 stands for no filter.
  Press(filter.Btn.get());
  EXPECT_EQ(list->currentFilterCategory, 0);
  EXPECT_EQ(list->gojHeroFrames.size(), 25u);
  for (const auto& tab : list->tabFilterUI) {
    const engine::Color colour = tab.Btn->GetComponent<engine::Image>()->color();
    EXPECT_EQ(colour, engine::Color(Palvex::Define::Color::GrayRoundHeroCategory)) << "no tab is coloured";
  }
}

TEST_F(HeroListTest, TheHeroPickerListsTheOwnedHeroesAndReportsTheOneChosen) {
  EnterList();
  auto* popup = Kordan::Popup::PopupUIBuilder(Palvex::GUI::Hero::kHeroListPopupAddress).SetCloseOnClickOutside().Show();
  auto* picker = popup->ContentGO()->GetComponent<HeroListPopup>();
  // The handler writes here by reference, so the vector is declared in the test's scope and
  // outlives the popup, which the last tap closes.
  std::vector<std::pair<int32_t, int32_t>> chosen;
  picker->OnHeroFrameClick.Add(
      [&](int32_t heroId, int32_t unlockedHeroId) { chosen.emplace_back(heroId, unlockedHeroId); });
  bed.Settle();
  // Ten owned heroes, against the 25 tiles of the list behind the popup, which also shows those
  // not owned.
  ASSERT_EQ(picker->HeroFrames().size(), 10u);
  EXPECT_EQ(picker->HeroFrames()[1]->UnlockedHeroId, kFrostWarden) << "the manager's order";
  // The second tile is pressed, not the first, so a handler that reported the first hero
  // regardless would fail. The pair is the hero id 2, then the account's own id 1002.
  Press(picker->HeroFrames()[1].get());
  EXPECT_EQ(chosen, (std::vector<std::pair<int32_t, int32_t>>{{2, kFrostWarden}}));
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"GUI_HeroListPopup"})) << "the picker stays open";
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
}

TEST_F(HeroListTest, TheHeroLevelTutorialGuidesFromTheFirstTileToTheLevelUpAndTheNextHero) {
  bed.KeepTutorials();
  EnterList([](LocalDataManager& data) {
    KeepFirstHeroes(data);
    // With the 30 XPotion of the account this makes 130, enough for the 33 that level 11 needs;
    // without it the tutorial would end on the detail screen, as the next test shows.
    Give(data, Resource::XPotion, 0, 100);
    auto& tutorials = data.TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(
        static_cast<int32_t>(Palvex::Define::Tutorial::UpgradeHeroLevel));
    Palvex::GameData::Tutorial::TutorialStepInQueue done;
    done.TutorialId = static_cast<int32_t>(Palvex::Define::Tutorial::UpgradeHeroLevel);
    done.StepId = Step(TutorialStep::UpgradeHeroLevel_ClickToHeroList);
    // The step that leads to the hero list is made current and then completed under the same id,
    // so the list goes on with the step after it.
    tutorials.TutorialInProgress->SetCurrentStep(done);
    tutorials.TutorialInProgress->SetCurrentStepCompleted(done.StepId);
  });
  auto& tutorials = ScreenTestBed::Data().TutorialManager;
  // Step 12 focuses the first tile; a tap on the mask opens that hero.
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeHeroLevel_ClickToHeroDetails)));
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  HeroDetailPanel* detail = Detail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->HeroId, 1);
  // Steps 13 (the level-up button) and 14 (next hero) follow.
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeHeroLevel_ClickToUpgradeLevel)));
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  // The new level shows before the server has been asked: no answer for the upgrade is set up yet,
  // and the request goes out when the next tap leaves this hero.
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kEmberKnight)->Level(), 11);
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeHeroLevel_ClickToNextHero)));
  // Must be in place before the tap below, which sends the request. The record repeats the level
  // 11 already shown, with star 2 unchanged.
  bed.Answers("POST", "asset/upgrade_hero_level",
              {ScreenTestBed::Json(UpgradedHero(kEmberKnight, 1, 11, 2, nlohmann::json::array(),
                                                {Wire(Resource::Gold, 0, 2200), Wire(Resource::XPotion, 0, 33)}))});
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  // Looked up again instead of using `detail`, so the check holds whether the screen was reused or
  // replaced.
  EXPECT_EQ(Detail()->HeroId, 2) << "the next hero";
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_hero_level").size(), 1u) << "the screen left confirmed its level";
}

TEST_F(HeroListTest, TheHeroLevelTutorialEndsOnADetailWithNothingToLevelUp) {
  bed.KeepTutorials();
  EnterList([](LocalDataManager& data) {
    KeepFirstHeroes(data);
    // The tutorial is in progress from the start, so the detail screen has something to end; no
    // step is recorded as done.
    data.TutorialManager.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(
        static_cast<int32_t>(Palvex::Define::Tutorial::UpgradeHeroLevel));
  });
  // Ember Knight's level 11 needs 33 XPotion; the account holds 30.
  bed.ForgetRequests();
  auto& tutorials = ScreenTestBed::Data().TutorialManager;
  // Empties the queue but leaves the tutorial in progress, so its end below is the work of opening
  // the detail.
  tutorials.StepInQueues.clear();
  OpenHero("Ember Knight");
  EXPECT_FALSE(tutorials.IsInProgress());
  // Being out of progress would also fit a tutorial that was dropped; this shows that it counts as
  // completed.
  EXPECT_TRUE(tutorials.CheckTutorialIsCompleted(static_cast<int32_t>(Palvex::Define::Tutorial::UpgradeHeroLevel)));
}

TEST_F(HeroListTest, TheSkillTutorialQueuesItsTabStepsOnceHoweverOftenTheTabIsChosen) {
  bed.KeepTutorials();
  EnterList([](LocalDataManager& data) {
    KeepFirstHeroes(data);
    // Three books match the three that the upgrade answer below consumes.
    Give(data, Resource::Book, 1, 3);             // Ember Knight's skill 1 can rise
    data.TDBattleManager.SetChapterResult(5, 1);  // the skill tutorial starts after chapter 5
  });
  auto& tutorials = ScreenTestBed::Data().TutorialManager;
  HeroDetailPanel* detail = OpenHero("Ember Knight");
  // Step 64 focuses the skills tab; its tap switches to the tab, which queues 65 and 66.
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeSkill_ClickToSkillTab)));
  // Each "BtnClose" here is the mask's button, and what it does depends on the step current at
  // that moment. The Settle after each tap lets the next step take over before the following one.
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  EXPECT_EQ(detail->tabMenu->ActiveIndex(), 1);
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeSkill_Information)));
  // Of the two steps queued by the tab, 65 has become current and 66 waits. A second queueing
  // would leave more than one.
  EXPECT_EQ(tutorials.StepInQueues.size(), 1u);
  bed.scenario.Tap("BtnClose");  // the instruction
  bed.Settle();
  EXPECT_TRUE(tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UpgradeSkill_ClickToUpgrade)));
  bed.Answers("POST", "asset/upgrade_skill",
              {ScreenTestBed::Json(
                  {{"upgraded_skill", Skill(2001, 1, 4)},
                   {"consumed_resources", {Wire(Resource::Book, 1, 3), Wire(Resource::Gold, 0, 800)}}})});
  bed.scenario.Tap("BtnClose");  // the upgrade
  bed.Settle();
  EXPECT_FALSE(tutorials.IsInProgress());

  // Back and forth between the tabs: no step comes again.
  bed.scenario.Tap("Characteristics");
  bed.Settle();
  // Choosing the skills tab again repeats the action that queued 65 and 66 the first time; with
  // the tutorial finished it must queue nothing.
  bed.scenario.Tap("Skills");
  bed.Settle();
  EXPECT_TRUE(tutorials.StepInQueues.empty());
  // The detail is the sole popup, so no tutorial mask has come back over it.
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"HeroDetailPanel"}));
}

}  // namespace
