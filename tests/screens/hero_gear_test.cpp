// Gear on a hero: the hero detail screen of the fixture's first hero (1001, hero 1 at level 10)
// opened over the hero list, with the gears of the seed below; taps through the real ray cast.
//
// Golden values, by hand from the tables: raising a gear to level L (2 to 20) costs 40 L Gold and
// 1 + floor(L / 10) Scrolls; the Bronze Armor (gear 4) adds HP 60 + 15 L, so at level 2 it adds
// 90 HP, which the power formula counts as 90 x 0.1 = 9 power.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/test/ui_input.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/gear/gear_popups.h"
#include "testbed/screen_test.h"
#include "tests/screens/gear_calls.h"

namespace {

using Palvex::GameData::LocalDataManager;
using Palvex::GameData::Data::OwnedGear;
using Palvex::GUI::Hero::HeroDetail::HeroDetailPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;
namespace gear = Palvex::GUI::Gear;

constexpr int32_t kGold = 2, kScroll = 10;
constexpr int32_t kHero = 1001;

struct G {
  int32_t owned, gear, level, quality, wearer = 0;
};

// Weapons: 601 worn by the hero, 602 by 1002, 603 by nobody; armour: 604 (level 2) by nobody, 607
// by 1002. Slot n holds gear type n.
const std::vector<G> kGears = {
    {601, 1, 5, 1, kHero}, {602, 2, 3, 2, 1002}, {603, 1, 9, 1}, {604, 4, 2, 1}, {607, 5, 1, 1, 1002}};

// The hero detail screen is itself a popup.
const std::vector<std::string> kOnlyTheScreen = {"HeroDetailPanel"};

class HeroGearTest : public testbed::ScreenTest {
 protected:
  void Open(const std::vector<G>& gears = kGears) {
    bed.Enter(SceneEnum::HeroList, [&](LocalDataManager& data) {
      std::vector<std::shared_ptr<OwnedGear>> owned;
      for (const G& g : gears)
        owned.push_back(std::make_shared<OwnedGear>(g.owned, g.gear, g.level, g.quality, g.wearer));
      data.ResourceMng.SetOwnedGears(owned);
      data.ResourceMng.SetOwnedResources({{kGold, 0, 5000}, {kScroll, 0, 30}, {3, 0, 500}});
    });
    auto* popup = Kordan::Popup::PopupUIBuilder(Palvex::GUI::Hero::kHeroDetailPanelAddress).Show();
    panel = popup->ContentGO()->GetComponent<HeroDetailPanel>();
    panel->SetUnlockedHeroId(kHero);
    bed.Settle();
  }
  static LocalDataManager& Data() { return ScreenTestBed::Data(); }
  static int32_t Wearer(int32_t ownedGearId) {
    return Data().ResourceMng.GetOwnedGearById(ownedGearId)->WornUnlockedHeroId;
  }
  Palvex::GUI::Common::GearSlot* Slot(int32_t slot) const {
    return panel->gearSlots.at(static_cast<size_t>(slot - 1)).get();
  }
  std::string Power() const { return panel->heroDetailPanel_Characteristics->textPower->text(); }
  void TapOn(const engine::Component* target) {
    input.Click(target);
    bed.Settle();
  }
  void Tap(const std::string& target) {
    bed.scenario.Tap(target);
    bed.Settle();
  }
  // A frame of the open gear grid popup.
  void TapGridGear(int32_t ownedGearId) {
    auto* grid = engine::FindObjectOfType<gear::GridGearsForBag>();
    ASSERT_NE(grid, nullptr);
    TapOn(grid->GetItemFrameOf(ownedGearId, 0));
  }
  static std::vector<int32_t> GridGears() {
    std::vector<int32_t> ids;
    if (auto* grid = engine::FindObjectOfType<gear::GridGearsForBag>()) {
      for (const auto& g : grid->OwnedDatas) ids.push_back(g->OwnedGearId);
    }
    return ids;
  }
  // Whether a popup with that content is open.
  static bool Shown(const char* contentName) {
    for (const std::string& popup : ScreenTestBed::Popups()) {
      if (popup == contentName) return true;
    }
    return false;
  }

  HeroDetailPanel* panel = nullptr;
  engine::test::UiInput input{bed.harness};
};

// The equip road from an empty slot: the grid lists every armour, worn or not; a gear another hero
// wears is taken off that hero first.
struct EquipCase {
  const char* name;
  int32_t gear;
  std::vector<std::string> calls;
};

class HeroEquipTest : public HeroGearTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(HeroEquipTest, EquippingFromAnEmptySlotWearsTheGearAndTellsTheScreen) {
  const EquipCase& c = GetParam();
  Open();
  gear_test::AnswerWearCalls(bed, c.calls);
  const std::string before = Power();
  TapOn(Slot(2));
  EXPECT_EQ(GridGears(), (std::vector<int32_t>{604, 607}));  // the manager's order: lower gear id first
  TapGridGear(c.gear);
  EXPECT_TRUE(Shown("GUI_GearDetailPanel (Equip action)"));
  Tap("BtnEquip");

  EXPECT_EQ(gear_test::WearCalls(bed), c.calls);
  EXPECT_EQ(Wearer(c.gear), kHero);
  EXPECT_EQ(Slot(2)->OwnedGearId, c.gear);
  EXPECT_NE(Power(), before);
  EXPECT_EQ(Power(), std::to_string(Data().HeroMng.CalculatePowerUnlockedHero(kHero)));
  EXPECT_EQ(ScreenTestBed::Popups(), kOnlyTheScreen);
}

INSTANTIATE_TEST_SUITE_P(HeroGear, HeroEquipTest,
                         ::testing::Values(EquipCase{"unworn", 604, {"wear 604 1001"}},
                                           EquipCase{"worn_by_another_hero", 607, {"strip 607 1002", "wear 607 1001"}}),
                         [](const ::testing::TestParamInfo<EquipCase>& info) { return std::string(info.param.name); });

TEST_F(HeroGearTest, TheArmourOfLevel2AddsItsHPToTheHeroAndNinePower) {
  Open();
  gear_test::AnswerWearCalls(bed, {"wear 604 1001"});
  const int power = std::stoi(Power());
  TapOn(Slot(2));
  TapGridGear(604);
  Tap("BtnEquip");
  EXPECT_EQ(std::stoi(Power()), power + 9);
}

TEST_F(HeroGearTest, ARefusedEquipLeavesTheSlotAndBothPopupsOpen) {
  Open();
  gear_test::AnswerWearCalls(bed, {"strip 607 1002"}, 0);
  TapOn(Slot(2));
  TapGridGear(607);
  Tap("BtnEquip");
  EXPECT_EQ(gear_test::WearCalls(bed), (std::vector<std::string>{"strip 607 1002"}));
  EXPECT_EQ(Slot(2)->OwnedGearId, 0);
  EXPECT_TRUE(Shown("GridGearsPopup"));
  EXPECT_TRUE(Shown("GUI_GearDetailPanel (Equip action)"));
}

TEST_F(HeroGearTest, RemovingStripsTheGearAndEmptiesItsSlot) {
  Open();
  gear_test::AnswerWearCalls(bed, {"strip 601 1001"});
  TapOn(Slot(1));
  EXPECT_TRUE(Shown("GUI_GearDetailPanel (With action)"));
  Tap("BtnRemove");
  EXPECT_EQ(gear_test::WearCalls(bed), (std::vector<std::string>{"strip 601 1001"}));
  EXPECT_EQ(Wearer(601), 0);
  EXPECT_EQ(Slot(1)->OwnedGearId, 0);
  EXPECT_EQ(Slot(1)->GearId, 0);
  EXPECT_EQ(ScreenTestBed::Popups(), kOnlyTheScreen);
}

// Replacing: the grid offers the other weapons; the compare popup's equip button swaps the gears
// with the candidate's wearer, or leaves the old gear unworn.
struct ReplaceCase {
  const char* name;
  int32_t candidate;
  std::vector<std::string> calls;
  int32_t oldGearWearer;
};

class HeroReplaceTest : public HeroGearTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(HeroReplaceTest, TheCompareButtonReplacesTheGear) {
  const ReplaceCase& c = GetParam();
  Open();
  gear_test::AnswerWearCalls(bed, c.calls);
  TapOn(Slot(1));
  Tap("BtnReplace");
  EXPECT_EQ(GridGears(), (std::vector<int32_t>{602, 603}));
  TapGridGear(c.candidate);
  auto* compare = engine::FindObjectOfType<gear::GearComparePopup>();
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->Current->OwnedGearId, 601);
  EXPECT_EQ(compare->Compare->OwnedGearId, c.candidate);
  TapOn(compare->ButtonEquip.get());

  EXPECT_EQ(gear_test::WearCalls(bed), c.calls);
  EXPECT_EQ(Wearer(c.candidate), kHero);
  EXPECT_EQ(Wearer(601), c.oldGearWearer);
  EXPECT_EQ(Slot(1)->OwnedGearId, c.candidate);
  EXPECT_EQ(ScreenTestBed::Popups(), kOnlyTheScreen);  // the action popup, its grid and the compare popup
}

INSTANTIATE_TEST_SUITE_P(
    HeroGear, HeroReplaceTest,
    ::testing::Values(ReplaceCase{"swap_with_its_wearer",
                                  602,
                                  {"strip 602 1002", "strip 601 1001", "wear 602 1001", "wear 601 1002"},
                                  1002},
                      ReplaceCase{"unworn", 603, {"strip 601 1001", "wear 603 1001"}, 0}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// A swap refused at each of its four steps: the later calls are not made, the screen is not
// refreshed, the popups stay, and the input blocker of the chain is down (the test bed's check).
class HeroReplaceRefusedTest : public HeroGearTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(HeroReplaceRefusedTest, TheChainStopsAtTheRefusal) {
  const std::vector<std::string> chain = {"strip 602 1002", "strip 601 1001", "wear 602 1001", "wear 601 1002"};
  const size_t refused = GetParam();
  Open();
  gear_test::AnswerWearCalls(bed, chain, refused);
  TapOn(Slot(1));
  Tap("BtnReplace");
  TapGridGear(602);
  TapOn(engine::FindObjectOfType<gear::GearComparePopup>()->ButtonEquip.get());
  EXPECT_EQ(gear_test::WearCalls(bed),
            std::vector<std::string>(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(refused) + 1));
  EXPECT_EQ(Slot(1)->OwnedGearId, 601);
  EXPECT_TRUE(Shown("GUI_GearDetailPanel (With action)"));
  EXPECT_TRUE(Shown("GUI_GearComparePanel"));
}

INSTANTIATE_TEST_SUITE_P(HeroGear, HeroReplaceRefusedTest, ::testing::Values(0u, 1u, 2u, 3u));

// After the first candidate's compare popup is closed by a tap outside, another candidate opens its
// own, and confirming there replaces with that one.
TEST_F(HeroGearTest, AnotherCandidateOpensItsOwnComparePopup) {
  Open();
  gear_test::AnswerWearCalls(bed, {"strip 601 1001", "wear 603 1001"});
  TapOn(Slot(1));
  Tap("BtnReplace");
  TapGridGear(602);
  Tap("10,10");  // outside the compare popup's body: it closes
  EXPECT_EQ(engine::FindObjectOfType<gear::GearComparePopup>(), nullptr);
  TapGridGear(603);
  auto* compare = engine::FindObjectOfType<gear::GearComparePopup>();
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->Compare->OwnedGearId, 603);
  TapOn(compare->ButtonEquip.get());
  EXPECT_EQ(gear_test::WearCalls(bed), (std::vector<std::string>{"strip 601 1001", "wear 603 1001"}));
  EXPECT_EQ(ScreenTestBed::Popups(), kOnlyTheScreen);
}

// One level-up of 601 (5 to 6) in its action popup: 240 Gold and 1 Scroll spent at once, the slot
// and the resource bar follow, and closing the popup sends the one confirmation.
TEST_F(HeroGearTest, ALevelUpInTheActionPopupShowsAtOnceAndIsConfirmedWhenThePopupCloses) {
  Open();
  bed.Answers("POST", "asset/upgrade_gear", {gear_test::UpgradedGear(gear_test::GearRecord(601, kHero), 240, 1)});
  const std::string before = Power();
  TapOn(Slot(1));
  Tap("BtnUpgrade");
  EXPECT_EQ(Data().ResourceMng.GetOwnedGearById(601)->Level, 6);
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(kGold, 0).Amount, 5000 - 240);
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(kScroll, 0).Amount, 30 - 1);
  EXPECT_EQ(Slot(1)->GearLevel, 6);
  EXPECT_EQ(Slot(1)->GearFrame()->Level(), 6);
  EXPECT_EQ(panel->statsAllUI->Counter(0)->Amount(), 5000 - 240);
  EXPECT_NE(Power(), before);
  EXPECT_EQ(Power(), std::to_string(Data().HeroMng.CalculatePowerUnlockedHero(kHero)));
  EXPECT_TRUE(bed.Requests("POST", "asset/upgrade_gear").empty());

  auto* action = engine::FindObjectOfType<gear::GearDetailActionPopup>();
  TapOn(action->GetComponentInChildren<Palvex::GUI::Common::ButtonClosePopup>());
  const auto sent = bed.Requests("POST", "asset/upgrade_gear");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"owned_gear_id", 601}, {"max_level", 6}}));
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::HeroList);
}

// The all-gear buttons' checks: a refusal shows its warning and sends nothing.
struct RefusalCase {
  const char* name;
  std::vector<G> gears;
  const char* button;
  const char* toast;
};

class HeroAllGearRefusalTest : public HeroGearTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HeroAllGearRefusalTest, TheWarningIsShownAndNothingIsSent) {
  const RefusalCase& c = GetParam();
  Open(c.gears);
  bed.scenario.Tap(c.button);
  bed.harness.RunFrames(5);
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"HeroDetailPanel", std::string("Toast:") + c.toast}));
  bed.Settle();
  for (const auto& r : bed.Requests()) EXPECT_NE(r.path.rfind("asset/", 0), 0u) << r.path;
}

INSTANTIATE_TEST_SUITE_P(HeroGear, HeroAllGearRefusalTest,
                         ::testing::Values(
                             // Every gear is worn already (by this hero or another).
                             RefusalCase{"wear_all_with_nothing_to_wear",
                                         {{601, 1, 5, 1, kHero}, {607, 5, 1, 1, 1002}},
                                         "BtnWearAllGear",
                                         "You don't have any possible gear"},
                             RefusalCase{"strip_all_wearing_nothing",
                                         {{603, 1, 9, 1}},
                                         "BtnRemoveAllGear",
                                         "You are not wearing any equipment"},
                             // The one worn gear stands at the player's level 12.
                             RefusalCase{"upgrade_all_with_nothing_to_raise",
                                         {{608, 1, 12, 1, kHero}},
                                         "BtnUpgradeAllGear",
                                         "You don't have any possible gear to upgrade"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HeroGearTest, WearAllFillsTheSlotsOfTheGearsTheServerPutOn) {
  Open();
  bed.Answers("POST", "asset/wear_all_gears",
              {ScreenTestBed::Json({{"worn_gears", {gear_test::GearRecord(604, kHero)}}})});
  const std::string before = Power();
  Tap("BtnWearAllGear");
  ASSERT_EQ(bed.Requests("POST", "asset/wear_all_gears").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "asset/wear_all_gears")[0].body, (nlohmann::json{{"unlocked_hero_id", kHero}}));
  EXPECT_EQ(Wearer(604), kHero);
  EXPECT_EQ(Slot(2)->OwnedGearId, 604);
  EXPECT_EQ(Slot(1)->OwnedGearId, 601);
  EXPECT_NE(Power(), before);
}

TEST_F(HeroGearTest, StripAllEmptiesTheSlotsOfTheGearsTheServerTookOff) {
  Open();
  bed.Answers("POST", "asset/strip_off_all_gears",
              {ScreenTestBed::Json({{"stripped_off_gears", {gear_test::GearRecord(601, 0)}}})});
  Tap("BtnRemoveAllGear");
  ASSERT_EQ(bed.Requests("POST", "asset/strip_off_all_gears").size(), 1u);
  EXPECT_EQ(Wearer(601), 0);
  EXPECT_EQ(Slot(1)->OwnedGearId, 0);
}

// A hero level-up first (10 to 11: 2200 Gold and 33 Experience Potions), then upgrade all: the
// hero's level-up is confirmed before the gears are upgraded; the server's reply sets 601 to level
// 6 and spends what it says it consumed.
TEST_F(HeroGearTest, UpgradeAllConfirmsTheHeroLevelUpsFirstThenAppliesTheServersUpgrade) {
  Open();
  bed.Answers("POST", "asset/upgrade_hero_level",
              {ScreenTestBed::Json({{"upgraded_hero",
                                     {{"unlocked_hero_id", kHero},
                                      {"hero_id", 1},
                                      {"level", 11},
                                      {"star", 2},
                                      {"unlocked_skills", nlohmann::json::array()}}},
                                    {"consumed_resources",
                                     {{{"resource_id", kGold}, {"resource_subtype_id", 0}, {"amount", 2200}},
                                      {{"resource_id", 3}, {"resource_subtype_id", 0}, {"amount", 33}}}}})});
  nlohmann::json upgraded = gear_test::GearRecord(601, kHero);
  upgraded["level"] = 6;
  bed.Answers("POST", "asset/upgrade_all_gears",
              {ScreenTestBed::Json(
                  {{"upgraded_gears", {upgraded}}, {"consumed_resources", gear_test::GoldAndScrolls(240, 1)}})});
  Tap("BtnLevelUp");
  Tap("BtnUpgradeAllGear");
  std::vector<std::string> order;
  for (const auto& r : bed.Requests()) {
    if (r.path == "asset/upgrade_hero_level" || r.path == "asset/upgrade_all_gears") order.push_back(r.path);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"asset/upgrade_hero_level", "asset/upgrade_all_gears"}));
  EXPECT_EQ(Data().ResourceMng.GetOwnedGearById(601)->Level, 6);
  EXPECT_EQ(Slot(1)->GearLevel, 6);
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(kGold, 0).Amount, 5000 - 2200 - 240);
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(kScroll, 0).Amount, 30 - 1);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::HeroList);
}

// A strip answer brings the server's record of 601, which has not heard of the level-up made in
// the popup: the gear keeps it until its confirmation, sent when the popup closes.
TEST_F(HeroGearTest, ALevelUpMadeBeforeARemoveStaysWithTheGear) {
  Open();
  bed.Answers("POST", "asset/upgrade_gear", {gear_test::UpgradedGear(gear_test::GearRecord(601, 0), 240, 1)});
  gear_test::AnswerWearCalls(bed, {"strip 601 1001"});  // the record of level 5
  TapOn(Slot(1));
  Tap("BtnUpgrade");
  Tap("BtnRemove");
  EXPECT_EQ(Wearer(601), 0);
  EXPECT_EQ(Data().ResourceMng.GetOwnedGearById(601)->Level, 6);
  const auto sent = bed.Requests("POST", "asset/upgrade_gear");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["max_level"], 6);
}

TEST_F(HeroGearTest, ThePanelHintsAtTheNextQualityUnlessTheGearHasTheHighest) {
  Open({{601, 1, 5, 1, kHero}, {609, 4, 7, 5, kHero}});
  struct Case {
    int32_t slot;
    bool hint;
    std::string text;
  };
  const Case cases[] = {{1, true, "Good to increase max level to 30"}, {2, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    TapOn(Slot(c.slot));
    auto* popup = engine::FindObjectOfType<gear::GearDetailPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textNextQualityMaxLevel->gameObject()->activeSelf(), c.hint);
    if (c.hint) EXPECT_EQ(popup->textNextQualityMaxLevel->text(), c.text);
    Tap("10,10");  // a tap outside closes it
  }
}

// The gear tutorial (4) from its weapon-slot step: the slot's mask opens the action popup, whose
// upgrade button gets step 28; the level-up made there queues 29 (the popup's close button) and 30
// (home).
TEST_F(HeroGearTest, TheGearTutorialLeadsFromTheWeaponSlotToTheUpgradeAndOut) {
  using Palvex::Define::TutorialStep;
  const auto step = [](TutorialStep s) { return static_cast<int32_t>(s); };
  bed.Enter(SceneEnum::HeroList, [&](LocalDataManager& data) {
    std::vector<std::shared_ptr<OwnedGear>> owned;
    for (const G& g : kGears)
      owned.push_back(std::make_shared<OwnedGear>(g.owned, g.gear, g.level, g.quality, g.wearer));
    data.ResourceMng.SetOwnedGears(owned);
    data.ResourceMng.SetOwnedResources({{kGold, 0, 5000}, {kScroll, 0, 30}});
    auto& tutorials = data.TutorialManager;
    const int32_t gearTutorial = static_cast<int32_t>(Palvex::Define::Tutorial::WearAllGear);
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(gearTutorial);
    for (TutorialStep done : {TutorialStep::WearAllGear_ClickToHeroList, TutorialStep::WearAllGear_ClickToHeroDetails,
                              TutorialStep::WearAllGear_ClickToEquipAllGear}) {
      Palvex::GameData::Tutorial::TutorialStepInQueue current;
      current.TutorialId = gearTutorial;
      current.StepId = step(done);
      tutorials.TutorialInProgress->SetCurrentStep(current);
      tutorials.TutorialInProgress->SetCurrentStepCompleted(current.StepId);
    }
  });
  bed.Answers("POST", "asset/upgrade_gear", {gear_test::UpgradedGear(gear_test::GearRecord(601, kHero), 240, 1)});
  auto* popup = Kordan::Popup::PopupUIBuilder(Palvex::GUI::Hero::kHeroDetailPanelAddress).Show();
  panel = popup->ContentGO()->GetComponent<HeroDetailPanel>();
  panel->SetUnlockedHeroId(kHero);
  bed.Settle();
  auto& tutorials = Data().TutorialManager;
  const auto current = [&](TutorialStep s) { return tutorials.CheckTutorialProgress_StepIsCurrent(step(s)); };

  ASSERT_TRUE(current(TutorialStep::WearAllGear_ClickToWeaponSlot));
  Tap("TutorialUIMask(Clone)/BtnClose");  // the mask passes the tap to the weapon slot
  EXPECT_TRUE(Shown("GUI_GearDetailPanel (With action)"));
  ASSERT_TRUE(current(TutorialStep::WearAllGear_ClickToUpgradeWeapon));
  Tap("TutorialUIMask(Clone)/BtnClose");  // on the upgrade button
  EXPECT_EQ(Data().ResourceMng.GetOwnedGearById(601)->Level, 6);
  EXPECT_TRUE(current(TutorialStep::WearAllGear_ClickToClosePopupWeapon));
}

}  // namespace
