// The hero detail screen through its taps: level-ups spent on the device and confirmed once with
// the final level, star-up after that confirmation, skill upgrade, the level that unlocks a skill,
// unlocking a locked hero on the screen, refusals, and previous / next. Costs are the authored
// tables' formulas worked out by hand in the comments.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/tables/hero_tables.h"
#include "hero_screens_fixture.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_characteristics.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_detail_skill.h"
#include "screens/hero/detail/hero_list_panel.h"
#include "screens/hero/detail/new_skill_available_ui.h"
#include "screens/hero/detail/unlock_hero_panel.h"

namespace {

using namespace hero_screens;
using Palvex::GUI::Hero::HeroDetail::NewSkillAvailableUI;
using Palvex::GUI::Hero::HeroDetail::UnlockHeroPanel;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class HeroDetailTest : public HeroScreensTest {};

// Gives enough for several upgrades in a row, so that a test stops at the rule it is about and not
// at an empty purse. The totals on the right include the 5400 gold and 30 XPotion the account
// starts with.
void Rich(LocalDataManager& data) {
  Give(data, Resource::Gold, 0, 20000);   // 25400
  Give(data, Resource::XPotion, 0, 470);  // 500
}

TEST_F(HeroDetailTest, LevelUpsAreSpentOnTheDeviceAndConfirmedOnceWithTheFinalLevel) {
  EnterList(Rich);
  HeroDetailPanel* detail = OpenHero("Frost Warden");
  auto* characteristics = detail->heroDetailPanel_Characteristics.get();
  // Levels 9 and 10 cost 100 x level gold and 2 x level XPotion, 11 and 12 200 x and 3 x; the
  // player's level 12 ends the run: 900 + 1000 + 2200 + 2400 = 6500 gold, 18 + 20 + 33 + 36 = 107.
  for (int tap = 0; tap < 5; ++tap) Press(characteristics->buttonUpgradeLevel.get());
  // The hero starts at level 8, so four taps reach 12 and the fifth is turned down with this
  // toast.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Level of a hero cannot exceed Player level"}));
  // The device's own data already has the new level and the lower amounts, although no request has
  // gone out yet.
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kFrostWarden)->Level(), 12);
  EXPECT_EQ(Owned(Resource::Gold), 25400 - 6500);
  EXPECT_EQ(Owned(Resource::XPotion), 500 - 107);
  EXPECT_EQ(detail->textLevel->text(), "12");
  EXPECT_EQ(detail->statsAllUI->Counter(0)->Amount(), 25400 - 6500);
  // Four sounds for five taps: the refused one is silent.
  EXPECT_EQ(Played(Audio().refSfxUpgradeHeroLevel), 4);
  EXPECT_TRUE(bed.Requests().empty()) << "nothing is sent while the level-ups are pending";

  // The answer has to be in place before back is pressed, since that press sends the confirmation.
  // Its amounts are the sums the device has already spent; other amounts would reload the game, as
  // RefusedConfirmationTest shows.
  bed.Answers("POST", "asset/upgrade_hero_level",
              {ScreenTestBed::Json(UpgradedHero(kFrostWarden, 2, 12, 1, nlohmann::json::array(),
                                                {Wire(Resource::Gold, 0, 6500), Wire(Resource::XPotion, 0, 107)}))});
  Press(detail->btnBack.get());
  const auto confirmations = bed.Requests("POST", "asset/upgrade_hero_level");
  ASSERT_EQ(confirmations.size(), 1u);
  // Four levels go out as one request that names the level reached, 12, and not the number of
  // steps.
  EXPECT_EQ(confirmations[0].body, (nlohmann::json{{"unlocked_hero_id", kFrostWarden}, {"max_level", 12}}));
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::HeroList) << "the server consumed what the device spent";
  // Back rebuilt the tiles with the new level.
  bed.scenario.Expect("12");
}

// An answer to the level confirmation that the client cannot accept, with the toasts expected
// before the reload.
struct ConfirmationCase {
  const char* what;
  testbed::Answer answer;
  std::vector<std::string> toasts;  // the response policy's reaction
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ConfirmationCase& c, std::ostream* out) { *out << c.what; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class RefusedConfirmationTest : public HeroScreensTest, public ::testing::WithParamInterface<ConfirmationCase> {};

TEST_P(RefusedConfirmationTest, ReloadsTheGameFromTheServer) {
  EnterList([](LocalDataManager& data) {
    Rich(data);
    // As in a client that came through the start-up road once: the road's asset keep-alive load
    // is made once per process.
    data.IsLoadDummyForKeepAssets = true;
  });
  HeroDetailPanel* detail = OpenHero("Frost Warden");
  bed.Answers("POST", "asset/upgrade_hero_level", {GetParam().answer});
  Press(detail->heroDetailPanel_Characteristics->buttonUpgradeLevel.get());
  // The level-up is applied on the device before the server is asked; this is the state the reload
  // has to throw away.
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kFrostWarden)->Level(), 9);
  // The switch to the skills tab sends the pending level-up.
  bed.scenario.Tap("Skills");
  // Stops as soon as the loading scene is active, so that the toasts and the request are checked
  // before the start-up road goes on to Home.
  bed.harness.RunUntil([] { return ScreenTestBed::ActiveScene() == SceneEnum::AppLoading; }, 10);
  EXPECT_EQ(shownToasts, GetParam().toasts);
  const auto sent = bed.Requests("POST", "asset/upgrade_hero_level");
  ASSERT_EQ(sent.size(), 1u);
  // One tap from level 8, so the pending level is 9.
  EXPECT_EQ(sent[0].body["max_level"], 9);
  // The start-up road loads the server's state again: the hero is back at level 8.
  bed.harness.RunUntil([] { return ScreenTestBed::ActiveScene() == SceneEnum::Home; }, 60);
  bed.Settle();
  // Both values come from the server's state. The gold is 5400 and not 25400 because Rich added
  // its 20000 on the device alone, and the reload drops that as well as the level-up.
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kFrostWarden)->Level(), 8);
  EXPECT_EQ(Owned(Resource::Gold), 5400);
}

// Two ways to fail: an error status, whose message is shown, and a successful reply whose 800 gold
// disagrees with the 900 spent, which reloads without a toast. The last argument makes `what` the
// test's name, so it may hold only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    HeroDetail, RefusedConfirmationTest,
    ::testing::Values(
        ConfirmationCase{"Refused", ScreenTestBed::Refusal(400, 301, "Level not allowed"), {"Level not allowed"}},
        // Level 9 costs 900 gold and 18 XPotion; the server says it took 800.
        ConfirmationCase{"OtherAmounts",
                         ScreenTestBed::Json(UpgradedHero(kFrostWarden, 2, 9, 1, nlohmann::json::array(),
                                                          {Wire(Resource::Gold, 0, 800),
                                                           Wire(Resource::XPotion, 0, 18)})),
                         {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HeroDetailTest, TheHeaderShowsTheHeroAndEachSlotItsGearOrAnEmptyImageWithAnEquipDot) {
  EnterList();
  HeroDetailPanel* detail = OpenHero("Ember Knight");
  EXPECT_EQ(detail->textHeroName->text(), "Ember Knight");
  EXPECT_EQ(detail->textLevel->text(), "10");
  EXPECT_EQ(detail->textMaxLevel->text(), "40") << "the quality's maximum level, not the player's";
  EXPECT_EQ(detail->stars->TotalStar(), 5);
  EXPECT_EQ(detail->stars->Star(), 2);
  // The unlock block belongs to locked heroes; this one is already owned.
  EXPECT_FALSE(detail->gojUnlock->activeSelf());
  // The hero wears gear 501 (a weapon, slot 1); the account holds unworn gears 502 and 503 of the
  // types of slots 2 and 3.
  const auto& slots = detail->gearSlots;
  // An ASSERT, because the lines below index the slots and must not run on a shorter list.
  ASSERT_EQ(slots.size(), 6u);
  ASSERT_NE(slots[0]->GearFrame(), nullptr);
  // The list counts from 0 and the slots from 1, so slot 1 is slots[0].
  EXPECT_EQ(slots[0]->OwnedGearId, 501);
  for (size_t i = 1; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slots[i]->GearFrame(), nullptr);
    EXPECT_NE(slots[i]->GearEmptySlot(), nullptr);
    // Indices 1 and 2 are slots 2 and 3, the ones gears 502 and 503 would fit. The other empty
    // slots have nothing to offer and show no dot.
    EXPECT_EQ(slots[i]->noticeUI->IsShown(), i == 1 || i == 2);
  }
  // The notice for wearing all gear is on while there are empty slots that an unworn gear could
  // fill.
  EXPECT_TRUE(detail->noticeWearAllGear->IsShown());
}

TEST_F(HeroDetailTest, ALockedHeroIsShownAtLevelOneWithItsHistoryAndItsSkillsUnlockLevels) {
  EnterList(KeepFirstHeroes);                        // the locked heroes' tiles on the first screen
  HeroDetailPanel* detail = OpenHero("Dawn Angel");  // hero 21, Legendary
  // The history text is compared with the hero's table row, so a change of wording in the table
  // does not break the test.
  const auto& row = ScreenTestBed::Data().HeroMng.GetDF_Hero(21);
  EXPECT_EQ(detail->textLevel->text(), "1");
  EXPECT_EQ(detail->textMaxLevel->text(), "60");
  EXPECT_EQ(detail->stars->TotalStar(), 7);
  EXPECT_EQ(detail->stars->Star(), 1);
  // The all-gear buttons are hidden while the hero is locked; the unlocking test below sees them
  // come back.
  EXPECT_FALSE(detail->gojAllGearAction->activeSelf());
  auto* characteristics = detail->heroDetailPanel_Characteristics.get();
  EXPECT_TRUE(characteristics->gojHistory->activeSelf());
  EXPECT_EQ(characteristics->textHistory->text(), row.Desc);
  EXPECT_FALSE(characteristics->gojLevelUp->activeSelf());
  EXPECT_FALSE(characteristics->gojStarUp->activeSelf());
  // A tap on an empty slot of a locked hero does nothing.
  Press(detail->gearSlots[0]->GearEmptySlot()->Button.get());
  // The detail panel is still the only popup, so the tap opened nothing on top of it.
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"HeroDetailPanel"}));

  bed.scenario.Tap("Skills");
  bed.Settle();
  auto* skill = detail->heroDetailPanel_Skill.get();
  EXPECT_TRUE(skill->gojTextUnlock->activeSelf());
  EXPECT_FALSE(skill->gojUpgrade->activeSelf());
  EXPECT_EQ(skill->textUnlock->text(), "Available at Hero level 1");  // skill 61
  // Frames count from 0: index 2 is the hero's third skill, 63. Selecting it must change the
  // unlock text too, here from level 1 to level 8.
  Press(skill->skillFrames[2].get());
  EXPECT_EQ(skill->currentSkillIdSelected, 63);
  EXPECT_EQ(skill->textUnlock->text(), "Available at Hero level 8");
}

TEST_F(HeroDetailTest, ALockedSkillOfAnUnlockedHeroShowsItsUnlockLevelAndLeavesTheUpgradeDot) {
  // The added books let skill 7 be upgraded. Without a skill that can rise, the dot would be off
  // from the start and the later comparison would prove little.
  EnterList([](LocalDataManager& data) { Give(data, Resource::Book, 1, 3); });
  HeroDetailPanel* detail = OpenHero("Storm Hexer");  // skills 7 and 8 unlocked, 9 at level 8
  bed.scenario.Tap("Skills");
  bed.Settle();
  auto* skill = detail->heroDetailPanel_Skill.get();
  // The tab opens on the first skill, which is unlocked, so the upgrade block is the one shown.
  EXPECT_TRUE(skill->gojUpgrade->activeSelf());
  EXPECT_TRUE(skill->skillFrames[2]->IsLock());
  EXPECT_FALSE(skill->skillFrames[0]->IsLock());
  // The result is an optional and is dereferenced on the next line, so an empty one has to end the
  // test here.
  ASSERT_TRUE(skill->noticeUpgrade->NoticeResult().has_value());
  // Copied before the tap, to be compared with the result after the locked skill is selected.
  const bool dot = skill->noticeUpgrade->NoticeResult()->Pass;
  EXPECT_TRUE(dot) << "skill 7 can rise to level 2";
  Press(skill->skillFrames[2].get());
  // Upgrade, maximum level and unlock text take turns: for a locked skill just the unlock text is
  // visible.
  EXPECT_FALSE(skill->gojUpgrade->activeSelf());
  EXPECT_FALSE(skill->gojMaxLevel->activeSelf());
  EXPECT_TRUE(skill->gojTextUnlock->activeSelf());
  EXPECT_EQ(skill->textUnlock->text(), "Available at Hero level 8");
  // The dot keeps its last result (its block is hidden with the upgrade block).
  EXPECT_EQ(skill->noticeUpgrade->NoticeResult()->Pass, dot);
  // A tap on the frame already selected changes nothing.
  Press(skill->skillFrames[2].get());
  EXPECT_EQ(skill->currentIndexSelected, 2);
}

TEST_F(HeroDetailTest, AStarUpConfirmsThePendingLevelsFirstThenAsksForTheNextStar) {
  EnterList([](LocalDataManager& data) {
    Rich(data);
    Give(data, Resource::HeroShard, 1, 28);  // 40 shards of hero 1
  });
  HeroDetailPanel* detail = OpenHero("Ember Knight");
  auto* characteristics = detail->heroDetailPanel_Characteristics.get();
  // Hero 1 goes from level 10 to 11 for 200 x 11 gold and 3 x 11 XPotion. The level stays pending,
  // which is what the star-up has to deal with first.
  Press(characteristics->buttonUpgradeLevel.get());  // level 11: 2200 gold, 33 XPotion
  // Star 3 of hero 1 costs 10 x (3 - 1) = 20 shards and 1000 x 2 = 2000 gold.
  EXPECT_EQ(characteristics->textStarUpHeroShardNeed->text(), "20");
  EXPECT_EQ(characteristics->textStarUpGoldNeed->text(), "2000");
  // Both answers are set up before the star button is pressed, because that one press sends both
  // requests. This reply still carries star 2; the next one keeps level 11 and raises the star to
  // 3.
  bed.Answers("POST", "asset/upgrade_hero_level",
              {ScreenTestBed::Json(UpgradedHero(kEmberKnight, 1, 11, 2, nlohmann::json::array(),
                                                {Wire(Resource::Gold, 0, 2200), Wire(Resource::XPotion, 0, 33)}))});
  bed.Answers("POST", "asset/upgrade_hero_star",
              {ScreenTestBed::Json(UpgradedHero(kEmberKnight, 1, 11, 3, nlohmann::json::array(),
                                                {Wire(Resource::HeroShard, 1, 20), Wire(Resource::Gold, 0, 2000)}))});
  Press(characteristics->buttonUpgradeStar.get());

  const auto requests = bed.Requests();
  // Exactly two requests, checked before they are indexed. Their order matters: the level is
  // settled with the server before the star is asked for.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "asset/upgrade_hero_level");
  EXPECT_EQ(requests[0].body, (nlohmann::json{{"unlocked_hero_id", kEmberKnight}, {"max_level", 11}}));
  EXPECT_EQ(requests[1].path, "asset/upgrade_hero_star");
  EXPECT_EQ(requests[1].body, (nlohmann::json{{"unlocked_hero_id", kEmberKnight}, {"max_star", 3}}));
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kEmberKnight)->Star(), 3);
  // 40 shards less the 20 that star 3 costs.
  EXPECT_EQ(Owned(Resource::HeroShard, 1), 20);
  // Both costs come off once each: 25400 - 2200 - 2000 = 21200. Taking the consumed amounts of the
  // level reply off a second time would leave 19000.
  EXPECT_EQ(Owned(Resource::Gold), 25400 - 2200 - 2000);
  EXPECT_EQ(detail->stars->Star(), 3);
  EXPECT_EQ(Played(Audio().refSfxUpgradeHeroStar), 1);

  // Star 4 needs player level 20: the notice's reason, and nothing is sent, not even a level.
  bed.ForgetRequests();
  Press(characteristics->buttonUpgradeStar.get());
  // The player is at level 12, so the tap is stopped on the device with the reason as its toast.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Player level must reach to level 20"}));
  EXPECT_TRUE(bed.Requests().empty());
}

TEST_F(HeroDetailTest, ASkillUpgradeAsksTheServerAndShowsTheLevelTheReplyGives) {
  // Three books on top of the two the account has; the upgrade below uses three and leaves two.
  EnterList([](LocalDataManager& data) { Give(data, Resource::Book, 1, 3); });  // 5 books
  HeroDetailPanel* detail = OpenHero("Ember Knight");
  bed.scenario.Tap("Skills");
  bed.Settle();
  auto* skill = detail->heroDetailPanel_Skill.get();
  // Skill 1 at level 3: level 4 costs 4 - 1 = 3 books of kind 1 and 200 x 4 = 800 gold.
  EXPECT_EQ(skill->textNumBookNeedToUpgrade->text(), "3");
  EXPECT_EQ(skill->textNumBookHaveOnUpgrade->text(), "5");
  EXPECT_EQ(skill->textNumGoldNeedToUpgrade->text(), "800");
  // The reply names the unlocked skill 2001 and its new level 4, and reports the same 3 books and
  // 800 gold that the tab showed as the cost.
  bed.Answers("POST", "asset/upgrade_skill",
              {ScreenTestBed::Json(
                  {{"upgraded_skill", Skill(2001, 1, 4)},
                   {"consumed_resources", {Wire(Resource::Book, 1, 3), Wire(Resource::Gold, 0, 800)}}})});
  Press(skill->buttonUpgrade.get());

  const auto sent = bed.Requests("POST", "asset/upgrade_skill");
  ASSERT_EQ(sent.size(), 1u);
  // The request names the skill but no level, unlike the level and star requests, which state the
  // value they aim at.
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"unlocked_skill_id", 2001}}));
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedSkill(2001)->Level(), 4);
  // The data and the frame are checked separately: the new level must reach the tab as well as the
  // hero manager.
  EXPECT_EQ(skill->skillFrames[0]->SkillFrame->Level(), 4);
  EXPECT_EQ(Owned(Resource::Book, 1), 2);
  EXPECT_EQ(Played(Audio().refSfxUpgradeSkillLevel), 1);
  // Level 5 takes books of kind 2 (5 - 3 = 2, none owned: red) and 500 x 5 = 2500 gold (owned).
  EXPECT_EQ(skill->textNumBookNeedToUpgrade->text(), "2");
  EXPECT_EQ(skill->textNumBookHaveOnUpgrade->text(), "0");
  // Red marks an amount that is too small: 0 of 2 books. The gold stays white, since 5400 - 800 =
  // 4600 covers the 2500.
  EXPECT_EQ(skill->textNumBookHaveOnUpgrade->color(), engine::Color(Palvex::Define::Color::Red));
  EXPECT_EQ(skill->textNumGoldNeedToUpgrade->color(), engine::Color(Palvex::Define::Color::White));
}

// An upgrade the server turns down. `path` serves both to set up the refusal and to count the
// requests; `skillTab` chooses which button is pressed.
struct RefusalCase {
  const char* what;
  const char* path;
  bool skillTab;
};

// Keeps failure messages readable by printing the case's name in place of the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class RefusedUpgradeTest : public HeroScreensTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedUpgradeTest, ChangesNothingAndShowsTheServersMessage) {
  // Everything either upgrade costs is granted, so the device lets the tap through and the refusal
  // really comes from the server. Star 3 needs 20 shards and 2000 gold, skill level 4 needs 3
  // books and 800 gold.
  EnterList([](LocalDataManager& data) {
    Rich(data);
    Give(data, Resource::HeroShard, 1, 28);
    Give(data, Resource::Book, 1, 3);
  });
  HeroDetailPanel* detail = OpenHero("Ember Knight");
  bed.Answers("POST", GetParam().path, {ScreenTestBed::Refusal(400, 301, "Not allowed now")});
  // Read before the tap, so the check at the end holds whatever amount the setup gives.
  const int32_t gold = Owned(Resource::Gold);
  if (GetParam().skillTab) {
    bed.scenario.Tap("Skills");
    bed.Settle();
    Click(detail->heroDetailPanel_Skill->buttonUpgrade.get());
  } else {
    Click(detail->heroDetailPanel_Characteristics->buttonUpgradeStar.get());
  }
  // Waits for the toast itself and reads it before the screen is left to settle.
  bed.harness.RunUntil([] { return !Toasts().empty(); }, 5);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not allowed now"}));
  bed.Settle();
  // One request: a refusal is not tried again.
  EXPECT_EQ(bed.Requests("POST", GetParam().path).size(), 1u);
  // Star and skill are both checked in both cases, first in the data and then on the screen, so a
  // refusal of one upgrade cannot quietly change the other.
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedHero(kEmberKnight)->Star(), 2);
  EXPECT_EQ(ScreenTestBed::Data().HeroMng.GetUnlockedSkill(2001)->Level(), 3);
  EXPECT_EQ(Owned(Resource::Gold), gold);
  EXPECT_EQ(detail->stars->Star(), 2);
  EXPECT_EQ(detail->heroDetailPanel_Skill->skillFrames[0]->SkillFrame->Level(), 3);
}

// The `what` strings become the test names and must be valid and distinct for that.
INSTANTIATE_TEST_SUITE_P(HeroDetail, RefusedUpgradeTest,
                         ::testing::Values(RefusalCase{"StarUp", "asset/upgrade_hero_star", false},
                                           RefusalCase{"SkillUpgrade", "asset/upgrade_skill", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HeroDetailTest, TheLevelThatUnlocksASkillConfirmsAtOnceAndUnlocksTheSkillFromTheReply) {
  EnterList(Rich);
  HeroDetailPanel* detail = OpenHero("Storm Hexer");
  auto* characteristics = detail->heroDetailPanel_Characteristics.get();
  // Levels 6, 7 and 8: 600 + 700 + 800 gold, 12 + 14 + 16 XPotion; skill 9 unlocks at level 8.
  bed.Answers("POST", "asset/upgrade_hero_level",
              {ScreenTestBed::Json(UpgradedHero(kStormHexer, 3, 8, 1,
                                                {Skill(2006, 7, 1), Skill(2007, 8, 1), Skill(2008, 9, 1)},
                                                {Wire(Resource::Gold, 0, 2100), Wire(Resource::XPotion, 0, 42)}))});
  // From level 5 to 6 and then to 7. Neither level unlocks a skill, so both stay pending and
  // nothing is sent.
  Press(characteristics->buttonUpgradeLevel.get());
  Press(characteristics->buttonUpgradeLevel.get());
  EXPECT_TRUE(bed.Requests().empty());
  // This tap reaches level 8 and sends the confirmation by itself, without leaving the screen or
  // changing the tab.
  Press(characteristics->buttonUpgradeLevel.get());

  EXPECT_EQ(ScreenTestBed::Popups().back(), "GUI_NewSkillAvailable");
  const auto sent = bed.Requests("POST", "asset/upgrade_hero_level");
  ASSERT_EQ(sent.size(), 1u);
  // The two pending levels go along with the third: one request for level 8, which is why the
  // reply's cost is the sum of all three, 2100 gold and 42 XPotion.
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"unlocked_hero_id", kStormHexer}, {"max_level", 8}}));
  Palvex::GameData::HeroManager::UnlockedSkillPtr unlocked;
  // Looked up by skill id 9, not by the id of the unlocked record. That id, 2008, is assigned by
  // the server, so finding it proves that the record came from the reply.
  ASSERT_TRUE(ScreenTestBed::Data().HeroMng.TryGetUnlockedSkillBySkillId(9, unlocked));
  EXPECT_EQ(unlocked->UnlockedSkillId(), 2008);
  // The skill tab heard the unlock: the third frame (skill 9) is no longer locked.
  EXPECT_FALSE(detail->heroDetailPanel_Skill->skillFrames[2]->IsLock());
  EXPECT_EQ(Played(Audio().refSfxUnlockSkill), 1);
  bed.scenario.Tap("BtnOk");
  bed.Settle();
}

TEST_F(HeroDetailTest, TheNewSkillPopupNamesEverySkillThatBecameAvailable) {
  EnterList();
  // Opened directly and not through a level-up, so that it can be given two skills at once.
  auto* popup = Kordan::Popup::PopupUIBuilder(Palvex::GUI::Hero::kNewSkillAvailableAddress).Show();
  auto* ui = popup->ContentGO()->GetComponent<NewSkillAvailableUI>();
  ui->InitUI({7, 8});
  bed.Settle();
  const auto& skills = ScreenTestBed::Data().HeroMng;
  // Makes sure there are two frames before the second one is read.
  ASSERT_EQ(ui->SkillFrames().size(), 2u);
  EXPECT_EQ(ui->SkillFrames()[1]->SkillId, 8);
  // The names are localized and joined with a comma in the order of the ids passed in, so 7 comes
  // before 8.
  EXPECT_EQ(ui->textSkillName->text(), engine::Localization::Get(skills.GetDF_Skill(7).Name) + ", " +
                                           engine::Localization::Get(skills.GetDF_Skill(8).Name));
  bool ok = false;
  // The lambda holds `ok` by reference, so the button must be pressed while this test is still
  // running.
  ui->OnBtnOKClickEvent.Add([&] { ok = true; });
  bed.scenario.Tap("BtnOk");
  bed.Settle();
  EXPECT_TRUE(ok);
  // The button reports the click and also closes the popup; the listener does not have to.
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
}

TEST_F(HeroDetailTest, UnlockingALockedHeroTurnsTheScreenIntoTheUnlockedHerosAndCelebrates) {
  // Hero 4 (Wildfire Brawler) unlocks for 20 of its shards and 500 gold.
  EnterList([](LocalDataManager& data) {
    KeepFirstHeroes(data);  // its tile on the first screen
    // Exactly the cost of the unlock, which makes the shard counter read 0 afterwards.
    Give(data, Resource::HeroShard, 4, 20);
  });
  HeroDetailPanel* detail = OpenHero("Wildfire Brawler");
  EXPECT_TRUE(detail->gojUnlock->activeSelf());
  EXPECT_FALSE(detail->gojAllGearAction->activeSelf());
  EXPECT_EQ(detail->textLevel->text(), "1");
  // Both costs are covered, 20 shards and 500 gold out of 5400, so the dot invites the tap.
  EXPECT_TRUE(detail->noticeUnlockHero->IsShown());
  // The reply brings the whole hero record: its own id 1004, level, star and first skill. The
  // screen needs that record to turn into an unlocked hero's.
  bed.Answers("POST", "asset/unlock_hero",
              {ScreenTestBed::Json(
                  {{"unlocked_hero",
                    {{"unlocked_hero_id", 1004},
                     {"hero_id", 4},
                     {"level", 1},
                     {"star", 1},
                     {"unlocked_skills", {Skill(2010, 10, 1)}}}},
                   {"consumed_resources", {Wire(Resource::HeroShard, 4, 20), Wire(Resource::Gold, 0, 500)}}})});
  // Click and a wait for the popup are used here because settling would run past the celebration's
  // delay, and the hidden close button could no longer be seen.
  Click(detail->buttonUnlockHero.get());
  bed.harness.RunUntil(
      [] { return !ScreenTestBed::Popups().empty() && ScreenTestBed::Popups().back() == "UnlockHeroPanel"; }, 5);

  const auto sent = bed.Requests("POST", "asset/unlock_hero");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"hero_id", 4}}));
  EXPECT_TRUE(ScreenTestBed::Data().HeroMng.CheckHeroIsUnlocked(4));
  // The same panel object is checked as before the tap: the screen changes in place and is not
  // opened anew.
  EXPECT_FALSE(detail->gojUnlock->activeSelf());
  EXPECT_TRUE(detail->gojAllGearAction->activeSelf());
  // The part for unlocked heroes is null on a locked hero's screen, so its presence shows that the
  // panel has switched over.
  EXPECT_NE(detail->UnlockedUICtrl(), nullptr);
  // The header's counters follow at once: 5400 - 500 = 4900 gold and 20 - 20 = 0 shards.
  EXPECT_EQ(detail->statsAllUI->Counter(0)->Amount(), 5400 - 500);
  EXPECT_EQ(detail->statsAllUI->Counter(2)->Amount(), 0);
  EXPECT_EQ(Played(Audio().refSfxUnlockHero), 1);
  // The celebration's close button comes 1.5 s after its first frame.
  auto* celebration = engine::FindObjectOfType<UnlockHeroPanel>();
  ASSERT_NE(celebration, nullptr);
  EXPECT_FALSE(celebration->buttonClose->gameObject()->activeSelf());
  // Settling runs beyond the delay, so the button that was hidden a moment ago has to be active
  // now.
  bed.Settle();
  EXPECT_TRUE(celebration->buttonClose->gameObject()->activeSelf());
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  // Closing the celebration leaves the hero's screen open beneath it.
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"HeroDetailPanel"}));
}

TEST_F(HeroDetailTest, AnUnlockTapShortOfTheCostShowsWhyAndSendsNothing) {
  EnterList(KeepFirstHeroes);
  HeroDetailPanel* detail = OpenHero("Dawn Angel");
  // No dot, as the cost is not covered, yet the button still takes the tap and answers with the
  // reason.
  EXPECT_FALSE(detail->noticeUnlockHero->IsShown());
  Press(detail->buttonUnlockHero.get());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"You don't have enough resource to unlock hero"}));
  // The shortage is found on the device, so the server is not asked.
  EXPECT_TRUE(bed.Requests().empty());
}

TEST_F(HeroDetailTest, PreviousAndNextWalkTheDefaultOrderRoundAndBackStillRebuildsTheList) {
  EnterList();
  // The expected neighbours are taken from the manager's own default order, so the test does not
  // depend on which heroes the tables put first and last.
  const auto order = ScreenTestBed::Data().HeroMng.GetDF_HeroesByDefaultSort();
  HeroDetailPanel* first = OpenHero(order.front().Name);
  std::vector<bool> destroyed;
  // Records the flag each time the first panel is destroyed; true means it made way for a
  // neighbour.
  first->OnPopupHeroDetailDestroyEvent.Add([&](bool prevNext) { destroyed.push_back(prevNext); });
  Press(first->btnPrev.get());
  // The panel is fetched again after each step, because previous and next destroy the old one and
  // `first` must not be used any more.
  HeroDetailPanel* last = Detail();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->HeroId, order.back().Id) << "previous of the first is the last";
  EXPECT_EQ(last->UnlockedUICtrl(), nullptr) << "a locked neighbour opens locked";
  EXPECT_EQ(destroyed, (std::vector<bool>{true}));
  // The neighbour replaces the panel and is not stacked on it, so a single back is enough to reach
  // the list.
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"HeroDetailPanel"}));
  Press(last->btnNext.get());
  HeroDetailPanel* again = Detail();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->HeroId, order.front().Id) << "next of the last is the first";
  // The first hero is an owned one, so the screen has to come back from locked to unlocked along
  // the way.
  EXPECT_NE(again->UnlockedUICtrl(), nullptr);

  // The list's back listener came along: back on the third screen rebuilds the list.
  HeroListPanel* list = List();
  // The first tile before going back. A different object in its place afterwards shows that the
  // list was built again and not just uncovered.
  const auto tilesBefore = list->gojHeroFrames.front();
  Press(again->btnBack.get());
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
  EXPECT_NE(list->gojHeroFrames.front(), tilesBefore);
}

}  // namespace
