// The gear combination screen through its taps: each tab's gear list and red dot, the slots and
// the grids' marks, the success rate and the cost, combining (the request, the reply applied, the
// result popups, the gold bar, the daily quest), refusals, the real-time waits, and the
// combine-gear tutorial. Costs and rates are the authored tables worked by hand: a combination into
// quality q + 1 from a gear at level L costs 500 + 50 (L + 1) gold into Good, 1500 + 100 (L + 1)
// into Rare; Normal combines at 90 %, Good at 75 %; the gems add 10 % (Chipped, 1) and 35 %
// (Flawless, 3).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/audio/audio_manager.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "hero_screens_fixture.h"
#include "screens/hero/gear/gear_detail.h"
#include "screens/hero/gear/mechanic_panel.h"
#include "screens/hero/gear/mechanic_result.h"

namespace {

using namespace hero_screens;
using Palvex::Define::TutorialStep;
using Palvex::GameData::Data::OwnedGear;
using Palvex::GUI::Mechanic::MechanicPanel;

// An owned gear: owned-gear id, gear id, level, quality, wearer.
struct G {
  // The wearer comes last with a default of 0, so a row of four numbers describes a free piece,
  // and a fifth number puts it on a hero.
  int32_t owned, gear, level, quality, wearer = 0;
};

// Gear ids of the authored table: swords (weapons) 1-3, armours 4-6.
constexpr int32_t kBronzeSword = 1, kSilverSword = 2, kGoldenSword = 3, kBronzeArmor = 4;
// Qualities are numbered upward, and a combination raises the main gear by one: three Good pieces
// (2) give a Rare one (3).
constexpr int32_t kNormal = 1, kGood = 2, kRare = 3, kLegendary = 5;
// The gear tabs are 0 to 5 and the gem tab follows them. It has no red dot, so the dot lists
// compared below hold six values.
constexpr int32_t kGemTab = 6;
constexpr int32_t kDailyQuestCombineGear = 6;

// Replaces the account's gears outright but leaves its other belongings, such as its gems, as they
// are. Gold is handed over as a difference: from 5400, a wanted 1899 is given as -3501, so the
// test ends up with exactly the amount it asked for.
void Seed(LocalDataManager& data, const std::vector<G>& gears, int32_t gold = 5400) {
  std::vector<std::shared_ptr<OwnedGear>> owned;
  for (const G& g : gears) owned.push_back(std::make_shared<OwnedGear>(g.owned, g.gear, g.level, g.quality, g.wearer));
  data.ResourceMng.SetOwnedGears(owned);
  Give(data, Resource::Gold, 0, gold - data.ResourceMng.GetOwnedResource(2, 0).Amount);
}

// A gear in the shape the server's reply uses, with nobody wearing it.
nlohmann::json GearRecord(int32_t owned, int32_t gear, int32_t level, int32_t quality) {
  return {{"owned_gear_id", owned},
          {"gear_id", gear},
          {"level", level},
          {"gear_quality_id", quality},
          {"worn_unlocked_hero_id", 0}};
}

// A reply to be queued with bed.Answers in place of the fixture's own. It is an accepted
// combination whatever the last argument says: a failed roll is still an answer that consumes
// resources, unlike a Refusal.
testbed::Answer Combined(nlohmann::json gear, std::vector<int32_t> consumedGears, nlohmann::json consumed,
                         bool succeeded) {
  return ScreenTestBed::Json({{"combined_gear", std::move(gear)},
                              {"consumed_resources", std::move(consumed)},
                              {"consumed_gear_ids", std::move(consumedGears)},
                              {"is_succeeded", succeeded}});
}

// Drives the real panel by taps and reads back what it shows. The helpers look the panel up again
// at each call, so they hold no pointer across a scene entry, and they name gears by owned-gear id
// because grid positions change whenever the list is rebuilt.
class MechanicTest : public HeroScreensTest {
 protected:
  // The data is changed inside the Enter callback, not after the panel is up. The optional step
  // runs after Seed, so it can add to the seeded account without being overwritten.
  void Open(const std::vector<G>& gears, int32_t gold = 5400, const std::function<void(LocalDataManager&)>& more = {}) {
    bed.Enter(SceneEnum::Mechanic, [&](LocalDataManager& data) {
      Seed(data, gears, gold);
      if (more) more(data);
    });
  }
  static MechanicPanel* Panel() { return engine::FindObjectOfType<MechanicPanel>(); }
  // The owned-gear ids of the gear grid's frames, in order.
  static std::vector<int32_t> Frames() {
    // A grid without frames gives an empty list and a missing frame gives -1, so either shows up
    // as a mismatch in the comparison instead of a crash.
    std::vector<int32_t> ids;
    if (const auto& frames = Panel()->gridGearsForCombine->ItemFrames()) {
      for (const auto& frame : *frames) ids.push_back(frame ? frame->OwnedGearId : -1);
    }
    return ids;
  }
  // For an id the grid does not show, this returns the number of frames, one past the end. The
  // callers index with at(), so a wrong id throws instead of touching another gear.
  static size_t At(int32_t ownedGearId) {
    const auto ids = Frames();
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), ownedGearId) - ids.begin());
  }
  // The marks live in a list parallel to the grid's frames, so the position found among the frames
  // serves for both.
  static Palvex::GUI::Common::GearFrameForCombine& Look(int32_t ownedGearId) {
    return *Panel()->gridGearsForCombine->gearFrameForCombines.at(At(ownedGearId));
  }
  // Taps a gear frame of the grid.
  void Pick(int32_t ownedGearId) { Press((*Panel()->gridGearsForCombine->ItemFrames()).at(At(ownedGearId))->Button()); }
  void Tab(int32_t index) {
    Press(Panel()->filterMenu->GetTabHeaderByIndex(index)->GetComponentInChildren<engine::Button>());
  }
  // Takes a position in the gem grid, not a gem id: where the account owns gems 1 and 3, position
  // 1 is gem 3.
  void PickGem(size_t position) { Press((*Panel()->gridResourcesForCombine->ItemFrames()).at(position)->Button()); }
  // The main slot comes first, then the two others; an empty slot reads as 0.
  static std::vector<int32_t> Slots() {
    std::vector<int32_t> ids;
    for (const auto& slot : Panel()->gearSlots) ids.push_back(slot->OwnedGearId);
    return ids;
  }
  static std::string Cost() { return Panel()->textGoldNeedToCombine->text(); }
  static std::string Rate() { return Panel()->textSuccessRate->text(); }
  // One value for each gear tab in tab order, weapons first.
  static std::vector<bool> TabDots() {
    std::vector<bool> dots;
    for (const auto& dot : Panel()->tabNotices) dots.push_back(dot->IsShown());
    return dots;
  }
};

// --- each tab's list ---

struct ListCase {
  // Also becomes the suffix of the generated test name, so it must be made of letters and digits
  // without spaces.
  const char* what;
  std::vector<G> weapons;
  std::vector<int32_t> shown;  // the grid's order
  bool dot;                    // the weapon tab's red dot
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

class MechanicListTest : public MechanicTest, public ::testing::WithParamInterface<ListCase> {};

// The runs the grid puts first are the runs behind the tab's red dot: a gear with two unworn pieces
// of its gear id and quality after it in the mechanic order (gear id, worn first, quality and level
// downward), none Legendary; the runs by gear id and then quality ascending, the rest as sorted.
TEST_P(MechanicListTest, CombinableRunsComeFirstAndMatchTheTabsDot) {
  // The default 5400 gold pays for the combinable runs listed below, so the dot depends on the
  // gears alone here; the gold has its own test.
  Open(GetParam().weapons);
  EXPECT_EQ(Frames(), GetParam().shown);
  // The cases seed weapons and nothing else, so the five other tabs must stay without a dot.
  EXPECT_EQ(TabDots(), (std::vector<bool>{GetParam().dot, false, false, false, false, false}));
}

// In ARunOfThreeBeforeLowerGearIds the plain order is 605, 604, 603, 602, 601; the three Silver
// Swords form a run and move ahead of the Bronze ones, giving 603, 602, 601, 605, 604. In
// WornPiecesDoNotCount the Golden Swords sort as 702, 701, 703, and 702 has just one free piece
// after it, so there is no run and the Silver Sword keeps its lead by gear id.
INSTANTIATE_TEST_SUITE_P(
    Mechanic, MechanicListTest,
    ::testing::Values(
        ListCase{"NoRunOfThree",
                 {{601, kBronzeSword, 3, kNormal}, {602, kBronzeSword, 5, kNormal}, {603, kSilverSword, 1, kGood}},
                 {602, 601, 603},
                 false},
        ListCase{"ARunOfThreeBeforeLowerGearIds",
                 {{601, kSilverSword, 1, kNormal},
                  {602, kSilverSword, 2, kNormal},
                  {603, kSilverSword, 3, kNormal},
                  {604, kBronzeSword, 1, kNormal},
                  {605, kBronzeSword, 1, kGood}},
                 {603, 602, 601, 605, 604},
                 true},
        // The mechanic order puts Good before Normal; the runs go by quality ascending.
        ListCase{"RunsByGearIdThenQualityAscending",
                 {{611, kBronzeSword, 1, kGood},
                  {612, kBronzeSword, 2, kGood},
                  {613, kBronzeSword, 3, kGood},
                  {621, kBronzeSword, 1, kNormal},
                  {622, kBronzeSword, 2, kNormal},
                  {623, kBronzeSword, 3, kNormal},
                  {631, kGoldenSword, 1, kNormal}},
                 {623, 622, 621, 613, 612, 611, 631},
                 true},
        ListCase{"AWornGearWithTwoFreePiecesAfterIt",
                 {{701, kGoldenSword, 1, kNormal, kEmberKnight},
                  {702, kGoldenSword, 2, kNormal},
                  {703, kGoldenSword, 3, kNormal},
                  {704, kSilverSword, 1, kNormal}},
                 {701, 703, 702, 704},
                 true},
        ListCase{"WornPiecesDoNotCount",
                 {{701, kGoldenSword, 1, kNormal, kEmberKnight},
                  {702, kGoldenSword, 2, kNormal, kFrostWarden},
                  {703, kGoldenSword, 3, kNormal},
                  {704, kSilverSword, 1, kNormal}},
                 {704, 702, 701, 703},
                 false},
        ListCase{"LegendaryGearsDoNotCombine",
                 {{801, kGoldenSword, 1, kLegendary},
                  {802, kGoldenSword, 2, kLegendary},
                  {803, kGoldenSword, 3, kLegendary},
                  {804, kSilverSword, 1, kNormal}},
                 {804, 803, 802, 801},
                 false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MechanicTest, ATabsDotNeedsTheGoldOfItsCombination) {
  // Three Good swords at level 3: 1500 + 100 x 4 = 1900 gold.
  const std::vector<G> swords = {{611, kSilverSword, 3, kGood},
                                 {612, kSilverSword, 3, kGood},
                                 {613, kSilverSword, 3, kGood},
                                 {614, kBronzeArmor, 1, kNormal}};
  // One gold short of the price. The three swords share level 3, so the price is 1900 whichever of
  // them is taken as the main gear.
  Open(swords, 1899);
  EXPECT_EQ(TabDots(), (std::vector<bool>(6, false)));
  EXPECT_EQ(Frames(), (std::vector<int32_t>{611, 612, 613})) << "the grid's runs do not ask for the gold";
}

// --- slots, marks and texts ---

TEST_F(MechanicTest, TheGridMarksTheSlottedGearsAndGreysOutWhatCannotJoinThem) {
  // Four matching Normal swords leave one over once the three slots are full, while the Good, the
  // Legendary and the armour each differ from them in one way that must keep them out.
  Open({{601, kBronzeSword, 3, kNormal},
        {602, kBronzeSword, 2, kNormal},
        {603, kBronzeSword, 1, kNormal},
        {604, kBronzeSword, 9, kNormal},
        {605, kBronzeSword, 1, kGood},
        {606, kGoldenSword, 1, kLegendary},
        {607, kBronzeArmor, 1, kNormal}});
  // The plain order would put the Good 605 first, but the four Normal pieces make a run and lead,
  // highest level first. The armour 607 belongs to the second tab.
  ASSERT_EQ(Frames(), (std::vector<int32_t>{604, 601, 602, 603, 605, 606}));
  EXPECT_TRUE(Look(606).IsDisable()) << "Legendary";
  // A Legendary gear is greyed out even with empty slots, and a tap on it must not slot it.
  Pick(606);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 0, 0}));

  // The first gear picked takes the main slot, and from then on it decides which gear id and
  // quality may join.
  Pick(601);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{601, 0, 0}));
  EXPECT_TRUE(Look(601).IsMainMark());
  EXPECT_TRUE(Look(605).IsDisable()) << "another quality";
  EXPECT_FALSE(Look(602).IsDisable());
  EXPECT_EQ(Cost(), "700");  // 500 + 50 x 4
  EXPECT_EQ(Rate(), "90%");
  // Level 2 costs 500 + 50 x 3 = 650, although the level 3 gear still sits in the main slot.
  Pick(602);
  EXPECT_EQ(Cost(), "650") << "the clicked gear's cost";
  // Removing the main gear leaves a hole: 602 stays in the second slot and is not moved up.
  Pick(601);  // a marked frame: its removal
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 602, 0}));
  EXPECT_FALSE(Look(601).IsDisable());
  EXPECT_EQ(Cost(), "650") << "another gear is still slotted";
  // The hole is filled before the free third slot, so 603 becomes the main gear; at level 1 it
  // costs 500 + 50 x 2 = 600.
  Pick(603);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{603, 602, 0})) << "the empty main slot first";
  EXPECT_TRUE(Look(603).IsMainMark());
  EXPECT_EQ(Cost(), "600");
  // The third matching piece fills the last slot, and with enough gold the notice on the combine
  // button appears.
  Pick(601);
  EXPECT_TRUE(Panel()->noticeCombine->IsShown());
  Pick(604);  // the slots are full: only the cost follows the clicked gear
  EXPECT_EQ(Slots(), (std::vector<int32_t>{603, 602, 601}));
  // Level 9 gives 500 + 50 x 10 = 1000, even though 604 found no slot.
  EXPECT_EQ(Cost(), "1000");

  // Another tab: every frame is another gear id; the slots stay.
  Tab(1);
  ASSERT_EQ(Frames(), (std::vector<int32_t>{607}));
  EXPECT_TRUE(Look(607).IsDisable());
  // Coming back builds the frames again, so their marks have to be derived from the slots and not
  // remembered by the old frames.
  Tab(0);
  EXPECT_TRUE(Look(603).IsMainMark()) << "the marks survive the rebuild";
  EXPECT_TRUE(Look(602).IsSubMark());
  EXPECT_TRUE(Look(605).IsDisable());

  // Empties the slots through their own buttons, the other way out besides tapping the marked
  // frame in the grid.
  for (const auto& slot : Panel()->gearSlots) Press(slot->button.get());
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Cost(), "0");
  EXPECT_EQ(Rate(), "0%");
  // With nothing slotted there is no gear to match, so the Good 605 is open again too; the
  // Legendary one stays greyed out for its own sake.
  for (int32_t id : {604, 601, 602, 603, 605}) EXPECT_FALSE(Look(id).IsDisable()) << id;
  EXPECT_TRUE(Look(606).IsDisable());
  EXPECT_FALSE(Panel()->noticeCombine->IsShown());
  Press(Panel()->gearSlots[0]->button.get());  // an empty slot reports nothing
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(MechanicTest, TheGemGridTicksOneGemAndTheRateIsCappedAt100) {
  // Two Flawless Gems are added to the Chipped one the account already owns, which gives the grid
  // two entries to choose between.
  Open({{601, kBronzeSword, 3, kNormal}}, 5400, [](LocalDataManager& data) { Give(data, Resource::Gem, 3, 2); });
  Tab(kGemTab);
  auto& gems = *Panel()->gridResourcesForCombine;
  ASSERT_EQ(gems.OwnedDatas.size(), 2u);  // Chipped (1) and Flawless (3)
  PickGem(1);
  EXPECT_EQ(Rate(), "35%") << "no gear slotted: the gem alone";
  EXPECT_EQ(Panel()->resourceSlot->ResourceSubtypeId, 3);
  EXPECT_TRUE(gems.resourceFrameForCombines[1]->IsCheck());
  EXPECT_TRUE(gems.resourceFrameForCombines[0]->IsDisable());
  // One gem can be slotted at a time: choosing another does not replace the first, which has to be
  // taken out beforehand.
  PickGem(0);  // greyed out: nothing
  EXPECT_EQ(Panel()->resourceSlot->ResourceSubtypeId, 3);
  // The gem slot belongs to the panel and not to the tab, so the choice must last while a gear is
  // picked elsewhere.
  Tab(0);
  Pick(601);
  // The sum is 125 and the text stops at 100.
  EXPECT_EQ(Rate(), "100%") << "90 + 35";
  Press(Panel()->resourceSlot->button.get());
  EXPECT_EQ(Rate(), "90%");
  EXPECT_EQ(Panel()->resourceSlot->ResourceId, 0);
  // The gem was removed while a gear tab was showing, so the tick and the grey must be gone when
  // the gem grid comes back.
  Tab(kGemTab);
  EXPECT_FALSE(gems.resourceFrameForCombines[0]->IsDisable());
  EXPECT_FALSE(gems.resourceFrameForCombines[1]->IsCheck());
  PickGem(0);
  // This sum reaches 100 exactly, without the cap.
  EXPECT_EQ(Rate(), "100%") << "90 + 10";
}

// --- combining ---

// The fixture account's weapons: 501 (a Bronze Sword worn by 1001) and 520-522 (three free ones),
// 530 and 531 (Silver, Epic and Legendary), 510 (Golden, Legendary, worn by 1005); its boots: 503
// (Bronze), 523-525 (three Rare Silver Boots at level 6), 512 (Golden, worn) and 532 (Golden,
// Good). Gold 5400 covers both combinations (600 and 5400).
TEST_F(MechanicTest, TheFixtureAccountsSwordsAndBootsCombine) {
  // No seeding here, so the fixture's own account is checked; the combination cases below build on
  // this order.
  bed.Enter(SceneEnum::Mechanic);
  EXPECT_EQ(Frames(), (std::vector<int32_t>{501, 520, 521, 522, 531, 530, 510})) << "the worn sword leads its run";
  // The boots' price of 5400 equals the gold owned, so a dot needs at least the price, not more
  // than it.
  EXPECT_EQ(TabDots(), (std::vector<bool>{true, false, true, false, false, false}));
  Tab(2);
  // The three Rare boots lead as a run although Bronze has the lower gear id. Among the Golden
  // ones the worn 512 stands before the free 532.
  EXPECT_EQ(Frames(), (std::vector<int32_t>{523, 524, 525, 503, 512, 532}));
}

// One combination on the fixture's account, from the taps to the final grid.
struct CombineCase {
  const char* what;
  int32_t tab;
  // In the order of the taps: the first becomes the main gear, which survives, and the other two
  // are consumed.
  std::vector<int32_t> gears;
  bool withGem;
  // States what the fixture replies to this combination; changing it here does not change the
  // reply.
  bool succeeded;  // the fixture's answer
  const char* cost;
  const char* rate;  // with the gem when there is one
  const char* popup;
  int32_t gold;                // owned afterwards
  int32_t quality;             // of the main gear afterwards
  std::vector<int32_t> after;  // the tab's frames afterwards
};

void PrintTo(const CombineCase& c, std::ostream* out) { *out << c.what; }

class MechanicCombineTest : public MechanicTest, public ::testing::WithParamInterface<CombineCase> {};

// Follows one combination through its stages: the picks, the request, the wait with the overlay
// up, the popup, and the cleared panel. The data is checked as well as the texts, because the
// reply has to reach both.
TEST_P(MechanicCombineTest, TheServersAnswerIsShownAndTheSlotsStartAfresh) {
  const CombineCase& c = GetParam();
  bed.Enter(SceneEnum::Mechanic);
  Tab(c.tab);
  for (int32_t id : c.gears) Pick(id);
  EXPECT_EQ(Cost(), c.cost);
  // The test stays on the gem tab while combining, so the gem grid is the one on screen when the
  // reply is applied; the check for its tick near the end relies on this.
  if (c.withGem) {
    Tab(kGemTab);
    PickGem(0);
  }
  EXPECT_EQ(Rate(), c.rate);

  // Time is stepped by hand from here, since settling at once would run past the state between the
  // request and the popup.
  Click(Panel()->btnCombine.get());
  ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "asset/combine_gears").empty(); }));
  // Half of the one-second wait: the request is out, the overlay blocks the screen and no popup
  // may have opened.
  bed.harness.Advance(0.5);
  EXPECT_TRUE(Panel()->IsCombining());
  EXPECT_TRUE(Panel()->PanelOverlay->activeSelf());
  EXPECT_TRUE(ScreenTestBed::Popups().empty()) << "the result waits a second";
  bed.Settle();

  const auto sent = bed.Requests("POST", "asset/combine_gears");
  ASSERT_EQ(sent.size(), 1u);
  // The main gear is sent apart from the two others, which keep their slot order. A combination
  // without a gem sends 0 as the gem id.
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"main_owned_gear_id", c.gears[0]},
                                          {"sub_owned_gear_ids", {c.gears[1], c.gears[2]}},
                                          {"gem_id", c.withGem ? 1 : 0}}));
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{c.popup}));
  EXPECT_FALSE(Panel()->IsCombining());
  EXPECT_FALSE(Panel()->PanelOverlay->activeSelf());
  // The reply applied: the pieces gone, the main gear as the server says, the gold spent.
  const auto& resources = ScreenTestBed::Data().ResourceMng;
  // Looking up a gear that is no longer owned throws, which is how its removal shows. The pieces
  // are lost after a failed roll too.
  EXPECT_THROW(resources.GetOwnedGearById(c.gears[1]), std::exception);
  EXPECT_EQ(resources.GetOwnedGearById(c.gears[0])->Quality, c.quality);
  EXPECT_EQ(Owned(Resource::Gold), c.gold);
  // The gold bar is compared separately from the data, since it could keep an old amount after the
  // data has changed.
  EXPECT_EQ(Panel()->statsAllUI->Counter(0)->Amount(), c.gold);
  // The daily quest counts the combination itself, whether the roll succeeded or failed.
  EXPECT_EQ(QuestActions(kDailyQuestCombineGear), 1);
  EXPECT_EQ(Played(Audio().refSfxCombineGear), 1);
  EXPECT_EQ(Played(Audio().refSfxMechanicSuccess), c.succeeded ? 1 : 0);
  EXPECT_EQ(Played(Audio().refSfxMechanicFail), c.succeeded ? 0 : 1);
  // Everything starts afresh.
  EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Panel()->resourceSlot->ResourceId, 0);
  EXPECT_EQ(Cost(), "0");
  EXPECT_EQ(Rate(), "0%");
  // The name is fixed in this check, so a further succeeding case would have to combine Bronze
  // Swords as well.
  if (c.succeeded) {
    auto* success = engine::FindObjectOfType<Palvex::GUI::Mechanic::MechanicSuccess>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->GearDetail->textGearName->text(), "Bronze Sword");
    EXPECT_EQ(success->GearDetail->Quality(), c.quality);
  }
  bed.scenario.Tap("60,540");  // beside the popup
  bed.Settle();
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
  if (c.withGem) {
    EXPECT_FALSE(Panel()->gridResourcesForCombine->resourceFrameForCombines.at(0)->IsCheck())
        << "the gem grid, shown, was rebuilt without its tick";
    Tab(c.tab);
  }
  EXPECT_EQ(Frames(), c.after);
  // The main gear keeps its owned-gear id, so a mark left from before would reappear on its frame.
  for (int32_t id : c.after) EXPECT_FALSE(Look(id).IsMainMark() || Look(id).IsSubMark()) << id;
}

// In the first case 520 returns as Good and no three Bronze Swords match any longer; the worn 501
// leads because worn counts before quality. In the second, 523 stays Rare, 524 and 525 are gone,
// and the price takes the last of the gold: 5400 - 5400 = 0. Without a run, the Bronze 503 moves
// to the front.
INSTANTIATE_TEST_SUITE_P(Mechanic, MechanicCombineTest,
                         ::testing::Values(
                             // 500 + 50 x 2 gold; 90 % and the Chipped Gem's 10 %.
                             CombineCase{"Succeeded",
                                         0,
                                         {520, 521, 522},
                                         true,
                                         true,
                                         "600",
                                         "100%",
                                         "GUI_MechanicSuccess",
                                         5400 - 600,
                                         kGood,
                                         {501, 520, 531, 530, 510}},
                             // 4000 + 200 x 7 gold; Rare combines at 60 %.
                             CombineCase{"Failed",
                                         2,
                                         {523, 524, 525},
                                         false,
                                         false,
                                         "5400",
                                         "60%",
                                         "GUI_MechanicFail",
                                         0,
                                         kRare,
                                         {503, 523, 512, 532}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Three Good swords at level 3 in the slots (1900 gold; the fixture's 5400 is enough).
const std::vector<G> kThreeSwords = {{601, kSilverSword, 3, kGood},
                                     {602, kSilverSword, 3, kGood},
                                     {603, kSilverSword, 3, kGood}};

TEST_F(MechanicTest, ARefusedCombinationKeepsTheSlotsForAnotherPress) {
  Open(kThreeSwords);
  for (int32_t id : {601, 602, 603}) Pick(id);
  // The answers are used in order: the first press is refused, and the second, with the same
  // slots, succeeds.
  bed.Answers("POST", "asset/combine_gears",
              {ScreenTestBed::Refusal(400, 320, "Combination refused"),
               Combined(GearRecord(601, kSilverSword, 3, kRare), {602, 603},
                        nlohmann::json::array({Wire(Resource::Gold, 0, 1900)}), true)});
  Click(Panel()->btnCombine.get());
  ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "asset/combine_gears").empty(); }));
  // Past the one second an accepted answer waits, but short of the refusal's 1.5, so the two waits
  // cannot be confused.
  bed.harness.Advance(1.2);
  EXPECT_TRUE(Panel()->IsCombining()) << "a refusal waits 1.5 s";
  bed.Settle();
  EXPECT_FALSE(Panel()->IsCombining());
  EXPECT_EQ(shownToasts, (std::vector<std::string>{"Combination refused"})) << "the response policy's own";
  EXPECT_EQ(Slots(), (std::vector<int32_t>{601, 602, 603}));
  // A refusal must change nothing: neither the gold, nor the quest, nor the slots and their marks.
  EXPECT_EQ(Owned(Resource::Gold), 5400);
  EXPECT_EQ(QuestActions(kDailyQuestCombineGear), 0);
  EXPECT_TRUE(Look(601).IsMainMark());

  // The slots are still filled, so one press is enough to try again. The request list keeps the
  // first attempt, hence two.
  Press(Panel()->btnCombine.get());
  EXPECT_EQ(bed.Requests("POST", "asset/combine_gears").size(), 2u);
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"GUI_MechanicSuccess"}));
}

// The success popup swells the gear's name to twice its size and back (0.25 s each way), and its
// quality to one and a half times 0.15 s later.
TEST_F(MechanicTest, TheSuccessPopupSwellsTheNameAndThenTheQuality) {
  Open(kThreeSwords);
  for (int32_t id : {601, 602, 603}) Pick(id);
  bed.Answers("POST", "asset/combine_gears",
              {Combined(GearRecord(601, kSilverSword, 3, kRare), {602, 603},
                        nlohmann::json::array({Wire(Resource::Gold, 0, 1900)}), true)});
  Click(Panel()->btnCombine.get());
  // Stops on the frame where the popup is first found, so the times measured below count from its
  // appearance.
  ASSERT_TRUE(bed.harness.RunUntil(
      [] { return engine::FindObjectOfType<Palvex::GUI::Mechanic::MechanicSuccess>() != nullptr; }));
  auto* detail = engine::FindObjectOfType<Palvex::GUI::Mechanic::MechanicSuccess>()->GearDetail.get();
  // The largest scale seen so far and the time at which it was seen.
  struct Peak {
    float scale = 0;
    double at = 0;
  } name, quality;
  // Samples every frame for one second, which covers both swells: the later one ends at 0.15 +
  // 0.25 + 0.25 = 0.65 s.
  for (double t = 0; t < 1; t += bed.harness.frameSeconds()) {
    bed.harness.Frame();
    const float n = detail->textGearName->transform()->localScale().x;
    const float q = detail->textGearQuality->transform()->localScale().x;
    // The strict comparison keeps the first frame that reached the largest scale, so a later equal
    // one does not shift the time.
    if (n > name.scale) name = {n, t};
    if (q > quality.scale) quality = {q, t};
  }
  EXPECT_NEAR(name.scale, 2, 0.05);
  EXPECT_NEAR(name.at, 0.25, 0.05);
  EXPECT_NEAR(quality.scale, 1.5, 0.05);
  // The start delay of 0.15 s plus 0.25 s of growing.
  EXPECT_NEAR(quality.at, 0.4, 0.05);
  EXPECT_FLOAT_EQ(detail->textGearName->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(detail->textGearQuality->transform()->localScale().x, 1);
}

// One kind of answer and the real seconds the panel stays busy after it.
struct WaitCase {
  const char* what;
  testbed::Answer answer;
  double waitSeconds;
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.what; }

class MechanicWaitTest : public MechanicTest, public ::testing::WithParamInterface<WaitCase> {};

// A battle that left the game paused does not hold the screen: the waits after the answer are
// real time.
TEST_P(MechanicWaitTest, TheWaitAfterTheAnswerEndsAtTimeScaleZero) {
  Open(kThreeSwords);
  for (int32_t id : {601, 602, 603}) Pick(id);
  bed.Answers("POST", "asset/combine_gears", {GetParam().answer});
  // Paused just before the press, so the picks run at normal speed and the whole combination at
  // zero.
  bed.harness.SetTimeScale(0);
  Click(Panel()->btnCombine.get());
  ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "asset/combine_gears").empty(); }));
  // The end of the wait is bracketed: for an accepted answer the panel is still busy at 0.8 s and
  // free at 1.1 s, for a refusal at 1.3 s and 1.6 s.
  bed.harness.Advance(GetParam().waitSeconds - 0.2);
  EXPECT_TRUE(Panel()->IsCombining());
  bed.harness.Advance(0.3);
  EXPECT_FALSE(Panel()->IsCombining());
  EXPECT_FALSE(Panel()->PanelOverlay->activeSelf());
  bed.harness.SetTimeScale(1);
  bed.harness.Advance(2);  // the combine sound, on game time, plays out
}

// The two answers take different paths with different waits, and both must end while the game is
// paused.
INSTANTIATE_TEST_SUITE_P(
    Mechanic, MechanicWaitTest,
    ::testing::Values(WaitCase{"Answered",
                               Combined(GearRecord(601, kSilverSword, 3, kRare), {602, 603},
                                        nlohmann::json::array({Wire(Resource::Gold, 0, 1900)}), true),
                               1.0},
                      WaitCase{"Refused", ScreenTestBed::Refusal(400, 320, "Combination refused"), 1.5}),
    [](const auto& info) { return std::string(info.param.what); });

// A press that the panel has to turn down by itself, with the message it shows.
struct NoSendCase {
  const char* what;
  std::vector<int32_t> picks;
  int32_t gold;
  std::string toast;
};

void PrintTo(const NoSendCase& c, std::ostream* out) { *out << c.what; }

class MechanicNoSendTest : public MechanicTest, public ::testing::WithParamInterface<NoSendCase> {};

TEST_P(MechanicNoSendTest, ThePressShowsTheReasonAndSendsNothing) {
  Open(kThreeSwords, GetParam().gold);
  for (int32_t id : GetParam().picks) Pick(id);
  // The notice must agree with the press: it stays hidden for missing gold just as for a missing
  // piece.
  EXPECT_FALSE(Panel()->noticeCombine->IsShown());
  Press(Panel()->btnCombine.get());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{GetParam().toast}));
  // No request of any kind may have gone out, not merely none for combining.
  EXPECT_TRUE(bed.Requests().empty());
  EXPECT_FALSE(Panel()->IsCombining());
}

// Each case fails for a single reason: two pieces with plenty of gold, then three pieces with 1899
// gold against a price of 1900.
INSTANTIATE_TEST_SUITE_P(
    Mechanic, MechanicNoSendTest,
    ::testing::Values(NoSendCase{"TwoGears",
                                 {601, 602},
                                 5400,
                                 "Three pieces of gear of the same kind and quality are needed for a combination"},
                      NoSendCase{"TooLittleGold", {601, 602, 603}, 1899, "You don't have enough Gold"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MechanicTest, ASecondPressWhileCombiningSendsNothing) {
  Open(kThreeSwords);
  for (int32_t id : {601, 602, 603}) Pick(id);
  // The delayed reply keeps the first combination open when the second press comes at 0.3 s.
  bed.Answers("POST", "asset/combine_gears",
              {Combined(GearRecord(601, kSilverSword, 3, kRare), {602, 603},
                        nlohmann::json::array({Wire(Resource::Gold, 0, 1900)}), true)
                   .After(0.5)});
  Click(Panel()->btnCombine.get());
  bed.harness.Advance(0.3);  // past the button's click lock; the blocker's 0.6 s not yet over
  // Calls the handler directly, past the overlay and the button's lock, so it is the panel's own
  // check that has to stop the second request.
  Panel()->OnButtonCombineClick();
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/combine_gears").size(), 1u);
}

// --- the combine-gear tutorial ---

void CombineTutorialAtTab(LocalDataManager& data) {
  // Puts the tutorial where a player stands after opening the screen: the step for the mechanic
  // button is made current and then completed, in that order, so the panel continues with the step
  // after it.
  const int32_t tutorial = static_cast<int32_t>(Palvex::Define::Tutorial::CombineGear);
  auto& tutorials = data.TutorialManager;
  tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorial);
  Palvex::GameData::Tutorial::TutorialStepInQueue done;
  done.TutorialId = tutorial;
  done.StepId = static_cast<int32_t>(TutorialStep::CombineGear_ClickButtonMechanic);
  tutorials.TutorialInProgress->SetCurrentStep(done);
  tutorials.TutorialInProgress->SetCurrentStepCompleted(done.StepId);
}

// Reads the progress from the data, not from what the mask shows.
bool Current(TutorialStep step) {
  return ScreenTestBed::Data().TutorialManager.CheckTutorialProgress_StepIsCurrent(static_cast<int32_t>(step));
}

// The focus mask passes a tap on its frame to the button it highlights.
void TapFocus(ScreenTestBed& bed) {
  bed.scenario.Tap("BtnClose");
  // Settling lets the next step become current before the caller asks for it.
  bed.Settle();
}

TEST_F(MechanicTest, TheTutorialChoosesTheTabThreeGearsTheGemAndCombine) {
  // Called before the screen opens, so the tutorial seeded with the account is there when the
  // panel starts.
  bed.KeepTutorials();
  // The armours hold the first combinable group (a worn one first, then two free ones); a sword
  // stands on the first tab.
  Open({{601, kBronzeSword, 1, kNormal},
        {611, kBronzeArmor, 4, kNormal, kEmberKnight},
        {612, kBronzeArmor, 2, kNormal},
        {613, kBronzeArmor, 1, kNormal}},
       5400, CombineTutorialAtTab);
  // The lone sword on the first tab cannot be combined, so the tutorial first has to lead to the
  // armours.
  ASSERT_TRUE(Current(TutorialStep::CombineGear_ChooseTab));
  TapFocus(bed);
  EXPECT_EQ(Panel()->filterMenu->ActiveIndex(), 1);
  // Changing tabs by hand is possible again once the tutorial's tab has been chosen.
  EXPECT_FALSE(Panel()->filterMenu->DisableChangeTab);
  for (TutorialStep step :
       {TutorialStep::CombineGear_AddGear1, TutorialStep::CombineGear_AddGear2, TutorialStep::CombineGear_AddGear3}) {
    ASSERT_TRUE(Current(step)) << static_cast<int>(step);
    TapFocus(bed);
  }
  // The steps follow the grid's order: the worn 611 leads and becomes the main gear, then level 2
  // before level 1.
  EXPECT_EQ(Slots(), (std::vector<int32_t>{611, 612, 613}));
  ASSERT_TRUE(Current(TutorialStep::CombineGear_SwitchTab));
  TapFocus(bed);
  EXPECT_EQ(Panel()->filterMenu->ActiveIndex(), kGemTab);
  ASSERT_TRUE(Current(TutorialStep::CombineGear_AddGem));
  TapFocus(bed);
  EXPECT_EQ(Panel()->resourceSlot->ResourceSubtypeId, 1);
  ASSERT_TRUE(Current(TutorialStep::CombineGear_Combine));
  // Queued before the last tap, which sends the request. A level 4 main gear costs 500 + 50 x 5 =
  // 750 gold.
  bed.Answers("POST", "asset/combine_gears",
              {Combined(GearRecord(611, kBronzeArmor, 4, kGood), {612, 613},
                        nlohmann::json::array({Wire(Resource::Gold, 0, 750)}), true)});
  TapFocus(bed);
  ASSERT_EQ(bed.Requests("POST", "asset/combine_gears").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "asset/combine_gears")[0].body["main_owned_gear_id"], 611);
  // The tutorial finishes with the combination; no further tap is needed.
  EXPECT_TRUE(ScreenTestBed::Data().TutorialManager.CheckTutorialIsCompleted(
      static_cast<int32_t>(Palvex::Define::Tutorial::CombineGear)));
}

// The combinable swords are already on the open tab, so the step for choosing a tab is passed
// over.
TEST_F(MechanicTest, OnTheFirstTabTheTutorialBeginsWithTheFirstGear) {
  bed.KeepTutorials();
  Open(kThreeSwords, 5400, CombineTutorialAtTab);
  EXPECT_TRUE(Current(TutorialStep::CombineGear_AddGear1));
  TapFocus(bed);
  EXPECT_EQ(Slots(), (std::vector<int32_t>{601, 0, 0}));
}

}  // namespace
