// The bag (scene 6) on the screen test bed, entered with the gears and resources of the seed below
// in place of the fixture account's; taps go through the real ray cast.
//
// Golden values, by hand from the tables (data/README.md, data/tables): raising a gear to level L
// (2 to 20) costs 40 L Gold and 1 + floor(L / 10) Scrolls; the Bronze Sword (gear 1) has ATK
// 8 + 2 L, CRIT Rate 2 + 0.1 L (from Rare) and ATK % 3 + 0.2 L (from Epic), times 1 at Normal
// quality, each cut to a whole number; the Bronze Boots (gear 7) ATK Speed 0.03 + 0.005 L, cut to
// two decimals.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/test/ui_input.h"
#include "engine/ui/graphic.h"
#include "foundation/define/color.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "screens/hero/detail/hero_list_popup.h"
#include "screens/hero/gear/bag_panel.h"
#include "screens/hero/gear/gear_popups.h"
#include "testbed/screen_test.h"
#include "tests/screens/gear_calls.h"

namespace {

using Palvex::GameData::LocalDataManager;
using Palvex::GameData::Data::OwnedGear;
using Palvex::GameData::Data::Resource;
using Palvex::GUI::Bag::BagPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;
using GearPtr = std::shared_ptr<OwnedGear>;

// An owned gear: owned-gear id, gear id, level, quality, wearer (made once the tables are in).
struct G {
  int32_t owned, gear, level, quality, wearer = 0;
};

constexpr int32_t kDiamond = 1, kGold = 2, kExp = 4, kHeroShard = 9, kScroll = 10, kBook = 11;

// Weapons: 602 Silver Sword (Good) first, then the Bronze Swords by level (603, 601); 604 the only
// armour; 605 the Bronze Boots; no ring, helmet or gloves. 601 is worn by the fixture's first hero.
const std::vector<G> kSeedGears = {
    {601, 1, 5, 1, 1001}, {602, 2, 3, 2}, {603, 1, 9, 1}, {604, 4, 1, 1}, {605, 7, 3, 1}};

std::vector<Resource> SeedResources() {
  return {{kGold, 0, 5000}, {kScroll, 0, 30}, {kExp, 0, 999}, {kDiamond, 0, 0}, {kHeroShard, 3, 12}, {kBook, 1, 2}};
}

class BagTest : public testbed::ScreenTest {
 protected:
  void Open(const std::vector<G>& gears = kSeedGears, int32_t playerLevel = 12) {
    bed.Enter(SceneEnum::Bag, [&](LocalDataManager& data) {
      std::vector<GearPtr> owned;
      for (const G& g : gears)
        owned.push_back(std::make_shared<OwnedGear>(g.owned, g.gear, g.level, g.quality, g.wearer));
      data.ResourceMng.SetOwnedGears(owned);
      data.ResourceMng.SetOwnedResources(SeedResources());
      data.PlayerManager.PlayerInfo.Level = playerLevel;
    });
  }
  static BagPanel* Bag() { return engine::FindObjectOfType<BagPanel>(); }
  static int32_t Owned(int32_t kind) { return ScreenTestBed::Data().ResourceMng.GetOwnedResource(kind, 0).Amount; }
  static int32_t Level(int32_t ownedGearId) {
    return ScreenTestBed::Data().ResourceMng.GetOwnedGearById(ownedGearId)->Level;
  }
  // The owned-gear ids of the gear grid's frames, in order.
  static std::vector<int32_t> GearFrames() {
    std::vector<int32_t> ids;
    if (const auto& frames = Bag()->gridGears->ItemFrames()) {
      for (const auto& frame : *frames) ids.push_back(frame ? frame->OwnedGearId : -1);
    }
    return ids;
  }
  static std::vector<std::pair<int32_t, int32_t>> ResourceFrames() {
    std::vector<std::pair<int32_t, int32_t>> ids;
    if (const auto& frames = Bag()->gridResources->ItemFrames()) {
      for (const auto& frame : *frames) ids.emplace_back(frame->ResourceId, frame->ResourceSubtypeId);
    }
    return ids;
  }
  // The owned gear the gear pane shows; 0 without one.
  static int32_t PaneGear() { return Bag()->gearDetailForbag ? Bag()->gearDetailForbag->GearDetail->OwnedGearId() : 0; }
  static bool Focused(const engine::Component* frame) {
    return frame->GetComponent<Palvex::GUI::Common::ItemFrame::ItemFrameFocus>()->IsFocus();
  }
  // A tap on a frame of a grid through the ray cast, then the scene settles.
  void TapFrame(const engine::Component* frame) {
    input.Click(frame);
    bed.Settle();
  }
  void TapGear(int32_t ownedGearId) { TapFrame(Bag()->gridGears->GetItemFrameOf(ownedGearId, 0)); }
  void Tap(const std::string& target) {
    bed.scenario.Tap(target);
    bed.Settle();
  }
  // The texts of the pane's attribute rows.
  static std::vector<std::string> PaneValues() {
    std::vector<std::string> values;
    for (const auto& row : Bag()->gearDetailForbag->GearDetail->attributeUI3s) values.push_back(row->AttrValue());
    return values;
  }
  static Palvex::GUI::Gear::GearDetailWithUpgrade* Upgrade() {
    return Bag()->gearDetailForbag->GearDetailWithUpgrade.get();
  }
  // The confirmation's answer with the gear's record at `level` and what was consumed.
  static testbed::Answer Confirmed(int32_t ownedGearId, int32_t gearId, int32_t level, int32_t gold, int32_t scrolls) {
    return gear_test::UpgradedGear({{"owned_gear_id", ownedGearId},
                                    {"gear_id", gearId},
                                    {"level", level},
                                    {"gear_quality_id", 1},
                                    {"worn_unlocked_hero_id", 0}},
                                   gold, scrolls);
  }

  engine::test::UiInput input{bed.harness};
};

TEST_F(BagTest, TheTabsListTheirGearTypeAndTheResourcesInTheManagersOrder) {
  Open();
  // The first weapon is focused and shown.
  EXPECT_EQ(GearFrames(), (std::vector<int32_t>{602, 603, 601}));
  EXPECT_EQ(PaneGear(), 602);
  EXPECT_TRUE(Focused(Bag()->gridGears->GetItemFrameOf(602, 0)));

  struct Case {
    const char* tab;
    std::vector<int32_t> gears;
  };
  const Case cases[] = {{"Tab2", {604}}, {"Tab3", {605}}, {"Tab4", {}}, {"Tab1", {602, 603, 601}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Tap(c.tab);
    EXPECT_EQ(GearFrames(), c.gears);
    EXPECT_TRUE(Bag()->gridGears->gameObject()->activeSelf());
    EXPECT_FALSE(Bag()->gridResources->gameObject()->activeSelf());
    // The pane stays, and its gear is focused again on its own tab.
    EXPECT_EQ(PaneGear(), 602);
  }
  EXPECT_TRUE(Focused(Bag()->gridGears->GetItemFrameOf(602, 0)));

  // Every resource but EXP and those at 0, by kind then subtype.
  Tap("Tab7");
  EXPECT_FALSE(Bag()->gridGears->gameObject()->activeSelf());
  EXPECT_EQ(ResourceFrames(),
            (std::vector<std::pair<int32_t, int32_t>>{{kGold, 0}, {kHeroShard, 3}, {kScroll, 0}, {kBook, 1}}));
  EXPECT_EQ(PaneGear(), 602);
}

TEST_F(BagTest, AWornGearShowsItsWearerAndAnEmptyFirstTabOpensNoPane) {
  Open({{601, 1, 5, 1, 1001}, {603, 1, 9, 1}});
  auto* grid = engine::FindObjectOfType<Palvex::GUI::Gear::GridGearsForBag>();
  ASSERT_EQ(grid->gearFrameForBags.size(), 2u);
  EXPECT_FALSE(grid->gearFrameForBags[0]->heroFrameCircleUI->gameObject()->activeSelf());  // 603
  EXPECT_TRUE(grid->gearFrameForBags[1]->heroFrameCircleUI->gameObject()->activeSelf());   // 601
  EXPECT_EQ(grid->gearFrameForBags[1]->heroFrameCircleUI->UnlockedHeroId, 1001);
}

TEST_F(BagTest, AnEmptyFirstTabOpensWithNoPaneAndNoFocus) {
  Open({{604, 4, 1, 1}});
  EXPECT_EQ(GearFrames(), std::vector<int32_t>{});
  EXPECT_EQ(PaneGear(), 0);
  Tap("Tab2");
  EXPECT_FALSE(Focused(Bag()->gridGears->GetItemFrameOf(604, 0)));
  EXPECT_EQ(PaneGear(), 0);
}

// Three level-ups of 603 (9 to 12): 400 + 440 + 480 Gold and 2 + 2 + 2 Scrolls; the fourth reaches
// the player's level 12 and is refused.
TEST_F(BagTest, ABatchOfLevelUpsIsSpentAtOnceAndConfirmedOnceWhenThePaneGoes) {
  Open();
  bed.Answers("POST", "asset/upgrade_gear", {Confirmed(603, 1, 12, 1320, 6)});
  TapGear(603);
  EXPECT_EQ(PaneValues(), (std::vector<std::string>{"+ 26", "+ 2", "+ 4%"}));
  EXPECT_EQ(Upgrade()->textNumGoldNeedToUpgrade->text(), "400");
  EXPECT_EQ(Upgrade()->gearUpgradeResources->textNumScrollNeedToUpgrade->text(), "2");
  for (int i = 0; i < 3; ++i) Tap("BtnUpgrade");

  EXPECT_EQ(Level(603), 12);
  EXPECT_EQ(Owned(kGold), 5000 - 1320);
  EXPECT_EQ(Owned(kScroll), 30 - 6);
  EXPECT_EQ(PaneValues(), (std::vector<std::string>{"+ 32", "+ 3", "+ 5%"}));
  EXPECT_EQ(Bag()->gridGears->GetItemFrameOf(603, 0)->Level(), 12);
  // The gold counter follows the level-ups.
  EXPECT_EQ(Bag()->statsAllUI->Counter(0)->Amount(), 5000 - 1320);
  // Nothing is sent while the pane shows the gear.
  EXPECT_TRUE(bed.Requests("POST", "asset/upgrade_gear").empty());

  bed.scenario.Tap("BtnUpgrade");
  bed.harness.RunFrames(5);
  EXPECT_EQ(ScreenTestBed::Popups(),
            (std::vector<std::string>{"Toast:Level of a Bronze Sword cannot exceed Player level"}));
  bed.Settle();
  EXPECT_EQ(Level(603), 12);
  EXPECT_EQ(Owned(kGold), 5000 - 1320);

  TapGear(602);
  const auto sent = bed.Requests("POST", "asset/upgrade_gear");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"owned_gear_id", 603}, {"max_level", 12}}));
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Bag);  // the server agreed: no reload
  EXPECT_EQ(PaneGear(), 602);
}

TEST_F(BagTest, APaneLeftWithoutALevelUpSendsNothing) {
  Open();
  TapGear(603);
  TapGear(601);
  Tap("Tab7");
  TapFrame(Bag()->gridResources->GetItemFrameOf(kScroll, 0));
  EXPECT_EQ(PaneGear(), 0);
  EXPECT_TRUE(bed.Requests("POST", "asset/upgrade_gear").empty());
}

TEST_F(BagTest, ALevelUpOnAnotherTabLeavesThatTabsGridAndIsConfirmedWhenThePaneIsReplaced) {
  Open();
  bed.Answers("POST", "asset/upgrade_gear", {Confirmed(603, 1, 10, 400, 2)});
  TapGear(603);
  Tap("Tab2");
  Tap("BtnUpgrade");
  EXPECT_EQ(Level(603), 10);
  EXPECT_EQ(Bag()->gridGears->GetItemFrameOf(604, 0)->Level(), 1);
  TapGear(604);
  const auto sent = bed.Requests("POST", "asset/upgrade_gear");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"owned_gear_id", 603}, {"max_level", 10}}));
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Bag);
}

TEST_F(BagTest, LeavingTheBagConfirmsThePanesLevelUps) {
  Open();
  bed.Answers("POST", "asset/upgrade_gear", {Confirmed(603, 1, 10, 400, 2)});
  TapGear(603);
  Tap("BtnUpgrade");
  Tap("BtnBack");
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  const auto sent = bed.Requests("POST", "asset/upgrade_gear");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"owned_gear_id", 603}, {"max_level", 10}}));
}

TEST_F(BagTest, AtTheQualitysMaximumLevelTheCostsAndTheButtonGo) {
  Open({{606, 1, 19, 1}}, 30);
  bed.Answers("POST", "asset/upgrade_gear", {Confirmed(606, 1, 20, 800, 3)});
  EXPECT_TRUE(engine::GameObject::Find("BtnUpgrade")->activeInHierarchy());
  Tap("BtnUpgrade");
  EXPECT_EQ(Level(606), 20);
  EXPECT_EQ(Owned(kGold), 5000 - 800);
  EXPECT_EQ(Owned(kScroll), 30 - 3);
  EXPECT_FALSE(Bag()->gearDetailForbag->GearDetailWithUpgrade->buttonUpgrade->gameObject()->activeSelf());
  EXPECT_FALSE(Bag()->gearDetailForbag->GearDetailWithUpgrade->gearUpgradeResources->gameObject()->activeSelf());
}

TEST_F(BagTest, TheScrollAndGoldCostsTurnRedWhenThePlayerHoldsLess) {
  Open();
  struct Case {
    const char* name;
    int32_t gold, scrolls;
    bool goldRed, scrollsRed;
  };
  // The next level of 603 (10) costs 400 Gold and 2 Scrolls.
  const Case cases[] = {{"both held", 400, 2, false, false},
                        {"gold short", 399, 2, true, false},
                        {"scrolls short", 400, 1, false, true}};
  const engine::Color red = Palvex::Define::Color::Red;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTestBed::Data().ResourceMng.SetOwnedResources({{kGold, 0, c.gold}, {kScroll, 0, c.scrolls}});
    TapGear(602);
    TapGear(603);
    EXPECT_EQ(Upgrade()->textNumGoldNeedToUpgrade->color() == red, c.goldRed);
    EXPECT_EQ(Upgrade()->gearUpgradeResources->textNumPlayerHaveScroll->color() == red, c.scrollsRed);
  }
}

TEST_F(BagTest, ATwoDecimalAttributeIsCutNotRounded) {
  Open();
  Tap("Tab3");
  TapGear(605);
  // ATK Speed 0.03 + 0.005 x 3 = 0.045, cut to 0.04; HP and ATK Speed % are locked at Normal.
  EXPECT_EQ(PaneValues().at(0), "+ 0.04");
}

TEST_F(BagTest, AResourceShowsTheTextsOfItsKind) {
  Open();
  Tap("Tab7");
  struct Case {
    int32_t kind, subtype;
    std::string name, desc;
  };
  const Case cases[] = {
      {kHeroShard, 3, "Hero Shard of Storm Hexer",
       "Hero Shard of Storm Hexer is needed to unlock and upgrade star of Storm Hexer."},
      {kScroll, 0, "Scroll", "Raises the level of gear together with Gold."},
      {kBook, 1, "Novice Tome", "Raises skills up to level 4."},
      {kGold, 0, "Gold", "The common currency of every upgrade."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapFrame(Bag()->gridResources->GetItemFrameOf(c.kind, c.subtype));
    ASSERT_TRUE(Bag()->resourceDetail);
    EXPECT_EQ(Bag()->resourceDetail->textName->text(), c.name);
    EXPECT_EQ(Bag()->resourceDetail->textDesc->text(), c.desc);
    EXPECT_EQ(Bag()->resourceDetail->Amount(),
              ScreenTestBed::Data().ResourceMng.GetOwnedResource(c.kind, c.subtype).Amount);
    EXPECT_FALSE(Bag()->gearDetailForbag);
  }
}

// The change of wearer, one case per test bed: the pane's gear, the hero picked, the calls in
// order and the wearers after. 601 is worn by 1001, 602 by 1002 (both weapons); 603 nobody wears;
// 1003 wears nothing.
struct WearerCase {
  const char* name;
  int32_t gear, picked;
  std::vector<std::string> calls;                    // "strip 601 1001", "wear 601 1002"
  std::vector<std::pair<int32_t, int32_t>> wearers;  // owned gear, wearer after
};

class WearerTest : public BagTest, public ::testing::WithParamInterface<WearerCase> {
 protected:
  void OpenWithTwoWornSwords() { Open({{601, 1, 5, 1, 1001}, {602, 2, 3, 2, 1002}, {603, 1, 9, 1}}); }
  // Opens the picker from the pane of `gear` and picks the hero.
  void PickWearer(int32_t gear, int32_t unlockedHeroId) {
    TapGear(gear);
    Tap("BtnEquip");
    auto* picker = engine::FindObjectOfType<Palvex::GUI::Hero::HeroListPopup>();
    ASSERT_NE(picker, nullptr);
    const engine::Component* hero = nullptr;
    for (const auto& frame : picker->HeroFrames()) {
      if (frame->UnlockedHeroId == unlockedHeroId) hero = frame->Button();
    }
    ASSERT_NE(hero, nullptr);
    TapFrame(hero);
  }
  static bool PickerOpen() { return engine::FindObjectOfType<Palvex::GUI::Hero::HeroListPopup>() != nullptr; }
};

TEST_P(WearerTest, TheCallsAreMadeInOrderAndTheGridShowsTheNewWearers) {
  const WearerCase& c = GetParam();
  OpenWithTwoWornSwords();
  gear_test::AnswerWearCalls(bed, c.calls);
  PickWearer(c.gear, c.picked);
  EXPECT_EQ(gear_test::WearCalls(bed), c.calls);
  for (const auto& [gear, wearer] : c.wearers) {
    SCOPED_TRACE(gear);
    EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedGearById(gear)->WornUnlockedHeroId, wearer);
    // The grid is rebuilt after a change, with the avatar of each frame's wearer.
    auto* grid = engine::FindObjectOfType<Palvex::GUI::Gear::GridGearsForBag>();
    for (size_t i = 0; i < grid->OwnedDatas.size(); ++i) {
      if (grid->OwnedDatas[i]->OwnedGearId != gear) continue;
      EXPECT_EQ(grid->gearFrameForBags[i]->heroFrameCircleUI->gameObject()->activeSelf(), wearer > 0);
      if (wearer > 0) EXPECT_EQ(grid->gearFrameForBags[i]->heroFrameCircleUI->UnlockedHeroId, wearer);
    }
  }
  EXPECT_FALSE(PickerOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Bag, WearerTest,
    ::testing::Values(
        WearerCase{"swap",
                   601,
                   1002,
                   {"strip 601 1001", "strip 602 1002", "wear 601 1002", "wear 602 1001"},
                   {{601, 1002}, {602, 1001}}},
        WearerCase{"unworn to a hero wearing none of its type", 603, 1003, {"wear 603 1003"}, {{603, 1003}}},
        WearerCase{"worn to a hero wearing none of its type",
                   601,
                   1003,
                   {"strip 601 1001", "wear 601 1003"},
                   {{601, 1003}, {602, 1002}}},
        WearerCase{"unworn to a hero wearing one of its type",
                   603,
                   1002,
                   {"strip 602 1002", "wear 603 1002"},
                   {{603, 1002}, {602, 0}}},
        WearerCase{"the hero already wearing it", 601, 1001, {}, {{601, 1001}}}),
    [](const ::testing::TestParamInfo<WearerCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(WearerTest, AChangeRefusedPartWayStopsThereAndKeepsThePickerOpen) {
  OpenWithTwoWornSwords();
  gear_test::AnswerWearCalls(bed, {"strip 601 1001", "strip 602 1002"}, 1);
  PickWearer(601, 1002);
  EXPECT_EQ(gear_test::WearCalls(bed), (std::vector<std::string>{"strip 601 1001", "strip 602 1002"}));
  // What the server did stays: 601 is off its wearer; the grid is not rebuilt.
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedGearById(601)->WornUnlockedHeroId, 0);
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedGearById(602)->WornUnlockedHeroId, 1002);
  EXPECT_TRUE(PickerOpen());
  auto* grid = engine::FindObjectOfType<Palvex::GUI::Gear::GridGearsForBag>();
  EXPECT_TRUE(grid->gearFrameForBags[2]->heroFrameCircleUI->gameObject()->activeSelf());  // 601, as it was
}

// A gear levelled on the pane keeps its level through the change (its confirmation comes when
// the pane goes).
TEST_F(WearerTest, ALevelledGearKeepsItsLevelThroughTheChange) {
  OpenWithTwoWornSwords();
  bed.Answers("POST", "asset/upgrade_gear", {Confirmed(603, 1, 10, 400, 2)});
  TapGear(603);
  Tap("BtnUpgrade");
  gear_test::AnswerWearCalls(bed, {"wear 603 1003"});
  // The server's record still says level 9.
  bed.Answers("POST", "asset/wear_gear",
              {ScreenTestBed::Json({{"worn_gear",
                                     {{"owned_gear_id", 603},
                                      {"gear_id", 1},
                                      {"level", 9},
                                      {"gear_quality_id", 1},
                                      {"worn_unlocked_hero_id", 1003}}}})});
  PickWearer(603, 1003);
  EXPECT_EQ(Level(603), 10);
  EXPECT_EQ(Bag()->gridGears->GetItemFrameOf(603, 0)->Level(), 10);
  TapGear(602);
  ASSERT_EQ(bed.Requests("POST", "asset/upgrade_gear").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_gear")[0].body["max_level"], 10);
}

}  // namespace
