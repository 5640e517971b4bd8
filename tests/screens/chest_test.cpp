// The chest list and the chest detail popup through their taps: the tiles and the key bar, opening a
// chest (the request, the sound and the music, the animator's trigger, the tile gone, the rewards
// laid out, the daily quest), the keys a chest needs, a chest that expires on the screen, a failed
// opening tried again, the opening's real-time wait at time scale 0, the countdown when the app
// regains focus, the music after every way out, the loot-fight and get-key buttons, and the
// open-chest tutorial. The fixture account holds one chest of each kind, 301 to 305 (Wooden 1 key,
// two days left; Silver 2 keys, 90 s left; Golden 4, Mythical 6, Epic 10), and 3 keys; its answers
// open the first two.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"
#include "foundation/popup/alerts.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "hero_screens_fixture.h"
#include "screens/hero/chest/chest_detail_panel.h"
#include "screens/hero/chest/grid_chest_panel.h"

namespace {

using namespace hero_screens;
using Palvex::Define::TutorialStep;
using Palvex::GameData::Data::OwnedChest;
using Palvex::GUI::Chest::ChestDetailPanel;
using Palvex::GUI::Chest::GridChestPanel;

// Ids of owned chests, the ones the open request sends, and not the ids of the chest kinds.
// Chest() takes both: Chest(311, 1, 0) is owned chest 311 of kind 1.
constexpr int32_t kWooden = 301, kSilver = 302, kGolden = 303, kMythical = 304, kEpic = 305;
constexpr int32_t kDailyQuestOpenChestOnce = 7;

// With 0 seconds the chest has already expired, which the list cases use.
OwnedChest Chest(int32_t ownedChestId, int32_t chestId, int32_t seconds) {
  OwnedChest chest;
  chest.OwnedChestId = ownedChestId;
  chest.ChestId = chestId;
  chest.TimeCountdown = Palvex::GameData::Data::TimeCountdown(seconds);
  return chest;
}

// Replaces the whole collection, so none of the fixture's five chests remain. The tests call it
// from the seed given to Open().
void SetChests(LocalDataManager& data, std::vector<OwnedChest> chests) {
  data.ResourceMng.OwnedChestData = std::make_shared<Palvex::GameData::Data::OwnedChestData>(std::move(chests));
}

// The server's answer to opening the Wooden Chest: 500 gold, 20 diamonds and a Silver Sword for
// one key.
testbed::Answer Opened(int32_t ownedChestId = kWooden) {
  // One gear and two resources make three rewards, where the fixture's own answer for the Wooden
  // Chest makes two. A test can therefore tell from the number of rewards which answer was used.
  return ScreenTestBed::Json({{"claimed_goods",
                               {{"claimed_resources", {Wire(Resource::Gold, 0, 500), Wire(Resource::Diamond, 0, 20)}},
                                {"claimed_gears", nlohmann::json::array({{{"owned_gear_id", 901},
                                                                          {"gear_id", 2},
                                                                          {"level", 1},
                                                                          {"gear_quality_id", 2},
                                                                          {"worn_unlocked_hero_id", 0}}})},
                                {"claimed_chests", nlohmann::json::array()}}},
                              {"consumed_resources", nlohmann::json::array({Wire(Resource::Key, 0, 1)})},
                              {"consumed_chest_id", ownedChestId}});
}

// List() and Detail() search the scene at each call, so they follow scene changes and popups that
// close. Detail() is null while no popup is open; Tiles(), KeyBar(), TapOpen() and Rewards()
// dereference what they find and need their panel to be there.
class ChestTest : public HeroScreensTest {
 protected:
  void Open(const std::function<void(LocalDataManager&)>& seed = {}) { bed.Enter(SceneEnum::Chest, seed); }
  static GridChestPanel* List() { return engine::FindObjectOfType<GridChestPanel>(); }
  static ChestDetailPanel* Detail() { return engine::FindObjectOfType<ChestDetailPanel>(); }
  static std::vector<int32_t> Tiles() {
    std::vector<int32_t> ids;
    for (const auto& tile : List()->gridChestItems) ids.push_back(tile->OwnedChest().OwnedChestId);
    return ids;
  }
  // When no tile holds the id nothing is pressed, and the result is null unless a popup was open
  // already.
  ChestDetailPanel* OpenDetail(int32_t ownedChestId) {
    for (const auto& tile : List()->gridChestItems) {
      if (tile->OwnedChest().OwnedChestId == ownedChestId) Press(tile->Button());
    }
    return Detail();
  }
  // Taps Open and runs until the server has answered.
  void TapOpen() {
    // The count is taken before the click so that a second opening waits for its own request:
    // after one refused try `before` is 1, and the run goes on until there are 2.
    const size_t before = bed.Requests("POST", "asset/open_chest").size();
    Click(Detail()->btnOpen.get());
    bed.harness.RunUntil([&] { return bed.Requests("POST", "asset/open_chest").size() > before; });
    // One more frame, because callers check the key bar, the tiles and the hidden buttons straight
    // after this returns.
    bed.harness.Frame();
  }
  static float Music() { return Audio().mainGame->volume(); }
  static int32_t KeyBar() { return List()->statsAllUI->Counter(0)->Amount(); }
  // The rewards laid out on the popup, in the order they were made.
  static std::vector<engine::GameObject*> Rewards() {
    std::vector<engine::GameObject*> rewards;
    for (int i = 0; i < Detail()->transform()->childCount(); ++i) {
      engine::GameObject* child = Detail()->transform()->GetChild(i)->gameObject();
      // rfind with position 0 is a starts-with test. The "(Clone)" part keeps to objects
      // instantiated at run time and passes over any child placed in the popup's layout whose name
      // also begins with "Reward".
      if (child->name().rfind("Reward", 0) == 0 && child->name().find("(Clone)") != std::string::npos)
        rewards.push_back(child);
    }
    return rewards;
  }
};

// --- the list ---

struct ListCase {
  // Also becomes the test's name suffix, so it must be unique in its suite and hold nothing but
  // letters, digits and underscores.
  const char* what;
  // Empty for the fixture account as it stands.
  std::function<void(LocalDataManager&)> seed;
  std::vector<int32_t> tiles;
};

// GoogleTest finds this by its name and prints the case with it; without it a failure would show
// the struct as raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

class ChestListTest : public ChestTest, public ::testing::WithParamInterface<ListCase> {};

// Compares the tiles with the owned data after the screen has settled: an expired chest must be
// gone from both, and the "no chest" object shows exactly when no tile is left.
TEST_P(ChestListTest, ATileStandsForEachChestNotExpired) {
  Open(GetParam().seed);
  bed.Settle();
  EXPECT_EQ(Tiles(), GetParam().tiles);
  EXPECT_EQ(List()->gojNotHaveChest->activeSelf(), GetParam().tiles.empty());
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.OwnedChestData->OwnedChests.size(), GetParam().tiles.size())
      << "the expired chests are dropped";
  EXPECT_EQ(KeyBar(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Chest, ChestListTest,
    ::testing::Values(
        ListCase{"TheFixturesChests", {}, {kWooden, kSilver, kGolden, kMythical, kEpic}},
        ListCase{"NoChest", [](LocalDataManager& data) { SetChests(data, {}); }, {}},
        ListCase{"AnExpiredOneAmongThem",
                 [](LocalDataManager& data) {
                   // Expired chests stand on both sides of the live one, so dropping them has to
                   // work at the front and at the back of the list: of 311, 312 and 313 only 312
                   // stays.
                   SetChests(data, {Chest(311, 1, 0), Chest(312, 3, 600), Chest(313, 2, 0)});
                 },
                 {312}},
        ListCase{"EveryChestExpired", [](LocalDataManager& data) { SetChests(data, {Chest(311, 1, 0)}); }, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChestTest, TheTilesNameTheirChests) {
  Open();
  bed.Settle();
  std::vector<std::string> names;
  for (const auto& tile : List()->gridChestItems) names.push_back(tile->textChestName->text());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Wooden Chest", "Silver Chest", "Golden Chest", "Mythical Chest", "Epic Chest"}));
}

TEST_F(ChestTest, RemovingTilesKeepsTheOthersInOrderAndAGoneTileIsNoMatter) {
  Open([](LocalDataManager& data) {
    SetChests(data, {Chest(311, 1, 600), Chest(312, 2, 600), Chest(313, 3, 600), Chest(314, 4, 600)});
  });
  // An expiry and an opening in one frame, and a tile already gone.
  List()->RemoveGojChestItem(312);
  List()->RemoveGojChestItem(314);
  List()->RemoveGojChestItem(312);
  // The list's own collection must be right at once, before any further frame runs.
  EXPECT_EQ(Tiles(), (std::vector<int32_t>{311, 313}));
  // The tile objects are counted only after settling, since a removed object may stay under its
  // parent until the frame ends.
  bed.Settle();
  EXPECT_EQ(List()->gojChestItemWrp->transform()->childCount(), 2);
}

// --- opening ---

struct OpeningCase {
  const char* what;
  int32_t chest;
  const char* name;
  // Also the number of keys spent: from the fixture's 3, the Silver Chest leaves 1.
  int32_t keysNeeded;
  const char* countdown;         // how the time left begins
  std::vector<int32_t> rewards;  // the amounts of the reward frames, in order (0 for a gear)
  int32_t gold;                  // owned afterwards
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.what; }

class ChestOpeningTest : public ChestTest, public ::testing::WithParamInterface<OpeningCase> {};

// Follows one opening along its timeline, counted from the return of TapOpen(). At 0 s the sound
// has started, the keys and the tile are gone and the popup's controls are hidden. At 0.1 s the
// animator is in "Open" but the open chest is not yet shown; at 0.6 s it is shown, still without
// rewards; at 1.4 s the rewards and the back button are there. Changing the length of the opening
// means moving these steps together.
TEST_P(ChestOpeningTest, OpeningSpendsTheKeysPlaysTheOpeningAndLaysTheRewardsOut) {
  const OpeningCase& c = GetParam();
  Open();
  ChestDetailPanel* detail = OpenDetail(c.chest);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"GUI_ChestDetailPanel"}));
  EXPECT_EQ(detail->textChestName->text(), c.name);
  EXPECT_EQ(detail->textKeysNeed->text(), std::to_string(c.keysNeeded));
  EXPECT_EQ(detail->textKeysOwned->text(), "3");
  EXPECT_TRUE(detail->btnOpenEnable->BtnEnable());
  EXPECT_FALSE(detail->imgChestOpen->gameObject()->activeSelf());
  const std::string countdown = detail->textCountdown->text();
  // Only the beginning is compared, because the seconds already run. Two days less a moment reads
  // as 1 day, 23 hours, 59 minutes, hence "01:23:59:"; 90 seconds reads as one minute and some
  // seconds, hence "01:".
  EXPECT_EQ(countdown.substr(0, std::string(c.countdown).size()), c.countdown) << countdown;
  // Slightly more than a second, so that the displayed seconds must change at least once.
  bed.harness.Advance(1.1);
  EXPECT_NE(detail->textCountdown->text(), countdown) << "it counts down";

  TapOpen();
  const auto sent = bed.Requests("POST", "asset/open_chest");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"owned_chest_id", c.chest}}));
  EXPECT_EQ(Played(Audio().refSfxChestOpening), 1);
  EXPECT_EQ(KeyBar(), 3 - c.keysNeeded);
  const std::vector<int32_t> tiles = Tiles();
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), c.chest), 0) << "the tile goes as soon as the server confirmed";
  // Four of the fixture's five: the opened chest's tile goes and no other.
  EXPECT_EQ(tiles.size(), 4u);
  EXPECT_FALSE(detail->btnBack->gameObject()->activeSelf());
  EXPECT_FALSE(detail->btnOpen->gameObject()->activeSelf());
  EXPECT_FALSE(detail->textCountdown->gameObject()->activeSelf());
  EXPECT_FALSE(detail->gojKey->activeSelf());
  bed.harness.Advance(0.1);
  auto* animator = detail->gojChest->GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open")) << "the trigger \"Open\" was set";
  EXPECT_FALSE(detail->imgChestOpen->gameObject()->activeSelf());
  bed.harness.Advance(0.5);
  EXPECT_TRUE(detail->imgChestOpen->gameObject()->activeSelf()) << "the opening shows the open chest";
  EXPECT_TRUE(Rewards().empty()) << "the rewards wait for the opening";
  bed.harness.Advance(0.8);
  std::vector<int32_t> amounts;
  for (engine::GameObject* reward : Rewards()) {
    auto* resource = reward->GetComponentInChildren<Palvex::GUI::Common::ResourceFrame>();
    // A gear's frame has no ResourceFrame, so it is entered as 0 and its place in the order is
    // still checked: the Silver Chest gives 0, 20, 1500.
    amounts.push_back(resource ? resource->Amount() : 0);
  }
  EXPECT_EQ(amounts, c.rewards) << "gears first";
  EXPECT_TRUE(detail->btnBack->gameObject()->activeSelf());
  EXPECT_EQ(QuestActions(kDailyQuestOpenChestOnce), 1);
  EXPECT_EQ(Owned(Resource::Gold), c.gold) << "the reply applied by the client";
  EXPECT_EQ(Owned(Resource::Key), 3 - c.keysNeeded);
  // The chest has left the player's data too, not just the list on screen.
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.OwnedChestData->OwnedChests.size(), 4u);

  Press(detail->btnBack.get());
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Chest, ChestOpeningTest,
    ::testing::Values(
        // 800 Gold and 2 Scrolls.
        OpeningCase{"AReadyChest", kWooden, "Wooden Chest", 1, "01:23:59:", {800, 2}, 5400 + 800},
        // A Good gear, 20 Diamonds and 1500 Gold.
        OpeningCase{"ACountingDownChest", kSilver, "Silver Chest", 2, "01:", {0, 20, 1500}, 5400 + 1500}),
    [](const auto& info) { return std::string(info.param.what); });

struct KeysCase {
  const char* what;
  // Keys owned in total, not the change.
  int32_t keys;
  bool enabled;
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.what; }

class ChestKeysTest : public ChestTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ChestKeysTest, OpenNeedsTheKeysTheChestAsksFor) {
  // Give() adds to the fixture's 3 keys, so the difference is passed: -2 to own 1, -1 to own 2.
  Open([](LocalDataManager& data) { Give(data, Resource::Key, 0, GetParam().keys - 3); });
  ChestDetailPanel* detail = OpenDetail(kSilver);  // two keys
  EXPECT_EQ(detail->btnOpenEnable->BtnEnable(), GetParam().enabled);
  EXPECT_EQ(detail->btnOpen->enabled(), GetParam().enabled);
  // Red marks a shortage; with enough keys the owned count has the same colour as the needed count
  // beside it.
  EXPECT_EQ(detail->textKeysOwned->color(),
            GetParam().enabled ? detail->textKeysNeed->color() : engine::Color(Palvex::Define::Color::Red));
}

INSTANTIATE_TEST_SUITE_P(Chest, ChestKeysTest,
                         ::testing::Values(KeysCase{"OneKeyShort", 1, false}, KeysCase{"JustEnough", 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChestTest, AChestThatExpiresOnTheScreenIsRefusedWithAnAlertAndItsTileGoes) {
  Open([](LocalDataManager& data) { SetChests(data, {Chest(311, 1, 10)}); });
  ChestDetailPanel* detail = OpenDetail(311);
  ASSERT_NE(detail, nullptr);
  // Stops at the moment the time left reaches zero, while Open is still enabled. The refusal below
  // can be provoked only in this short gap.
  ASSERT_TRUE(bed.harness.RunUntil([&] { return detail->OwnedChest().TimeCountdown.IsZero(); }));
  EXPECT_TRUE(detail->btnOpenEnable->BtnEnable()) << "the next check finds zero, then one more second";
  Click(detail->btnOpen.get());
  bed.harness.Advance(0.3);
  EXPECT_EQ(ScreenTestBed::Popups(),
            (std::vector<std::string>{"GUI_ChestDetailPanel", "Alert:Oops!|Chest is expired."}));
  // The client refuses by itself: nothing is sent for an expired chest.
  EXPECT_TRUE(bed.Requests("POST", "asset/open_chest").empty());
  // With the 0.3 s above this makes 2 s since zero, the time by which the button must be disabled
  // and both countdowns ended.
  bed.harness.Advance(1.7);
  EXPECT_FALSE(detail->btnOpenEnable->BtnEnable()) << "within two seconds of zero";
  EXPECT_FALSE(detail->IsCountdowning());
  EXPECT_TRUE(Tiles().empty()) << "the tile's own countdown ended too";
  EXPECT_TRUE(List()->gojNotHaveChest->activeSelf());
  auto* alert = engine::FindObjectOfType<Palvex::GUI::Common::Popup::AlertUI>();
  Press(alert->ButtonOK());
  EXPECT_TRUE(ScreenTestBed::Popups().empty()) << "OK closes the alert and the detail";
}

TEST_F(ChestTest, AFailedOpeningCanBeTriedAgain) {
  Open();
  ChestDetailPanel* detail = OpenDetail(kWooden);
  // The answers are used in order: the first try is refused, the second succeeds with the three
  // rewards of Opened().
  bed.Answers("POST", "asset/open_chest", {ScreenTestBed::Refusal(400, 330, "Cannot open the chest"), Opened()});
  TapOpen();
  bed.Settle();
  EXPECT_EQ(shownToasts, (std::vector<std::string>{"Cannot open the chest"}));
  // Everything TapOpen() hid must be back after a refusal, or the player would be stuck in the
  // popup. The casts give the braced list one element type, which pointers to different component
  // types would not allow.
  for (const engine::Component* part : {static_cast<const engine::Component*>(detail->btnBack.get()),
                                        static_cast<const engine::Component*>(detail->btnOpen.get()),
                                        static_cast<const engine::Component*>(detail->textCountdown.get())}) {
    EXPECT_TRUE(part->gameObject()->activeSelf()) << part->gameObject()->name();
  }
  EXPECT_TRUE(detail->gojKey->activeSelf());
  EXPECT_TRUE(detail->btnOpen->enabled());
  // The tile is removed only on the server's confirmation, so a refusal leaves the list whole.
  EXPECT_EQ(Tiles(), (std::vector<int32_t>{kWooden, kSilver, kGolden, kMythical, kEpic})) << "no opened event";
  EXPECT_EQ(KeyBar(), 3);
  // The sound also waits for the confirmation.
  EXPECT_EQ(Played(Audio().refSfxChestOpening), 0);

  TapOpen();
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/open_chest").size(), 2u);
  EXPECT_EQ(Tiles(), (std::vector<int32_t>{kSilver, kGolden, kMythical, kEpic}));
  // A gear, the gold and the diamonds of Opened().
  EXPECT_EQ(Rewards().size(), 3u);
}

// A battle that left the game paused does not hold the opening: its wait is real time.
TEST_F(ChestTest, AtTimeScaleZeroTheRewardsStillComeOut) {
  Open();
  ChestDetailPanel* detail = OpenDetail(kWooden);
  // Set once the popup is open, so the opening itself is what runs at scale 0.
  bed.harness.SetTimeScale(0);
  TapOpen();
  // Advance() still counts real seconds at scale 0. The rewards must come between 1.2 s and 1.2 +
  // 0.2 = 1.4 s, so neither a wait on game time, which would not end, nor a skipped wait passes.
  bed.harness.Advance(1.2);
  EXPECT_TRUE(Rewards().empty());
  bed.harness.Advance(0.2);
  EXPECT_EQ(Rewards().size(), 2u) << "the fixture's 800 gold and 2 scrolls";
  EXPECT_TRUE(detail->btnBack->gameObject()->activeSelf());
  // At scale 0 the sound would not progress, so the scale goes back to 1 before the wait for its
  // end.
  bed.harness.SetTimeScale(1);
  bed.harness.Advance(3);  // the opening sound, on game time, plays out
}

// The app back in front after five minutes away: the time left jumps at once; back after the
// chest's end, Open is disabled at once and the countdown stops.
TEST_F(ChestTest, RegainingFocusShowsTheTimeLeftAtOnce) {
  // Chest 312 outlives both jumps, with 3600 - 600 = 3000 s left, so the list does not run empty.
  Open([](LocalDataManager& data) { SetChests(data, {Chest(311, 1, 600), Chest(312, 2, 3600)}); });
  ChestDetailPanel* detail = OpenDetail(311);
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->textCountdown->text().substr(0, 3), "09:") << detail->textCountdown->text();
  // Moves the clock and reports the focus without running a frame. The checks after it therefore
  // see what the focus handler did, not an ordinary tick of the countdown.
  const auto away = [](double seconds) {
    engine::Clock::SetUtcNow(
        engine::DateTime::FromTicks(engine::Clock::UtcTicks(), engine::DateTimeKind::Utc).AddSeconds(seconds));
    engine::Engine::Get().SendApplicationFocus(true);
  };
  // 600 s less 300 s and the moments already run leaves just under five minutes, hence "04:".
  away(300);
  EXPECT_EQ(detail->textCountdown->text().substr(0, 3), "04:") << detail->textCountdown->text();
  EXPECT_TRUE(detail->btnOpenEnable->BtnEnable());
  EXPECT_TRUE(detail->IsCountdowning());
  // A second 300 s makes 600 s in all, the chest's whole time, so it is now past its end.
  away(300);
  EXPECT_FALSE(detail->btnOpenEnable->BtnEnable());
  EXPECT_FALSE(detail->IsCountdowning());
}

// --- the music ---

enum class Way { kLeftOpen, kBack, kBackAndHome, kRefused };

// A refused opening plays no sound and does not lower the music, so its `lowest` is 1.
struct MusicCase {
  const char* what;
  Way way;
  float lowest;  // the music's volume while the opening sound plays
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.what; }

class ChestMusicTest : public ChestTest, public ::testing::WithParamInterface<MusicCase> {};

// The opening sound lowers the main music to 0.2 while it plays (2.5 s); it is faded back to 1 in
// 0.5 s afterwards however the popup or the screen was left.
TEST_P(ChestMusicTest, TheMusicComesBackAfterTheOpening) {
  // Times count from the return of TapOpen(). The first check is at 1.4 s and the second at 1.7 s
  // or a little later, both inside the sound's 2.5 s; the last, 1.5 s on, is at 3.2 s or more,
  // past the end of the fade at 2.5 + 0.5 = 3 s. In the home case the scene change must fit into
  // the 0.8 s between 1.7 s and 2.5 s, or the second check would find the music already rising.
  const MusicCase& c = GetParam();
  Open();
  OpenDetail(kWooden);
  ASSERT_FLOAT_EQ(Music(), 1);
  bed.Answers("POST", "asset/open_chest", {c.way == Way::kRefused ? ScreenTestBed::Refusal(400, 330) : Opened()});
  TapOpen();
  // Long enough for the back button, hidden during the opening, to be shown again and take the
  // click.
  bed.harness.Advance(1.4);
  EXPECT_FLOAT_EQ(Music(), c.lowest);
  if (c.way == Way::kBack || c.way == Way::kBackAndHome) Click(Detail()->btnBack.get());
  bed.harness.Advance(0.3);
  if (c.way == Way::kBackAndHome) {
    bed.scenario.Tap("BtnHome");
    ASSERT_TRUE(bed.harness.RunUntil([] { return ScreenTestBed::ActiveScene() == SceneEnum::Home; }));
  }
  EXPECT_FLOAT_EQ(Music(), c.lowest) << "still playing";
  bed.harness.Advance(1.5);
  EXPECT_FLOAT_EQ(Music(), 1);
}

INSTANTIATE_TEST_SUITE_P(Chest, ChestMusicTest,
                         ::testing::Values(MusicCase{"PopupLeftOpen", Way::kLeftOpen, 0.2f},
                                           MusicCase{"BackAtOnce", Way::kBack, 0.2f},
                                           MusicCase{"BackAndHome", Way::kBackAndHome, 0.2f},
                                           MusicCase{"Refused", Way::kRefused, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// Hands the goods straight to the popup, without a request, so the times below start at
// HandleReward(). With 2 gears and 9 resources there are 11 rewards for 8 positions, which forces
// the positions to be used again.
TEST_F(ChestTest, TheRewardsComeOutOneAfterAnotherAndTakeThePositionsInTurn) {
  Open();
  ChestDetailPanel* detail = OpenDetail(kWooden);
  Palvex::RestClient::Response::ClaimedGood goods;
  for (int32_t i = 0; i < 2; ++i) goods.claimed_gears.push_back({900 + i, 2, 1, 2, 0});
  for (int32_t i = 0; i < 9; ++i) goods.claimed_resources.push_back({2, 0, 100 + i});
  detail->HandleReward(goods);
  // Gears are made first: indices 0 and 1 are the gears, 2 to 10 the resources. Resource n,
  // counted from 0, starts at n * 0.3 s.
  const auto rewards = Rewards();
  ASSERT_EQ(rewards.size(), 11u);
  const auto alpha = [&](size_t i) { return rewards[i]->GetComponent<engine::CanvasGroup>()->alpha(); };
  bed.harness.Advance(0.1);
  EXPECT_FLOAT_EQ(alpha(0), 0) << "the gears start after 0.15 s";
  EXPECT_GT(alpha(2), 0) << "the first resource at once";
  EXPECT_FLOAT_EQ(alpha(3), 0) << "the next 0.3 s later";
  // Now at 0.35 s: past the gears' 0.15 s and the second resource's 0.3 s, but before the third
  // resource's 0.6 s.
  bed.harness.Advance(0.25);
  EXPECT_GT(alpha(0), 0);
  EXPECT_GT(alpha(1), 0) << "every gear together";
  EXPECT_GT(alpha(3), 0);
  EXPECT_FLOAT_EQ(alpha(4), 0) << "the third resource at 0.6 s";
  // The ninth resource starts at 8 * 0.3 = 2.4 s, so at 4.35 s every reward has finished its
  // entrance.
  bed.harness.Advance(4);
  const size_t positions = detail->rewardPositions.size();
  ASSERT_EQ(positions, 8u);
  for (size_t k = 0; k < rewards.size(); ++k) {
    const engine::Vector3 at = rewards[k]->transform()->position();
    // The position wraps round: reward 7 takes the last place, and rewards 8, 9 and 10 lie on
    // places 0, 1 and 2 again.
    const engine::Vector3 to = detail->rewardPositions[k % positions]->position();
    EXPECT_NEAR(at.x, to.x, 0.01) << k;
    EXPECT_NEAR(at.y, to.y, 0.01) << k;
    EXPECT_FLOAT_EQ(alpha(k), 1) << k;
  }
}

// --- the buttons ---

TEST_F(ChestTest, TheLootFightOpensOnceItIsUnlocked) {
  Open();
  bed.Settle();
  // The fixture player's level is high enough; the next test lowers it to see the refusal.
  Press(List()->btnLootFight.get());
  bed.harness.RunUntil([] { return ScreenTestBed::ActiveScene() == SceneEnum::LootFight; });
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::LootFight);
}

TEST_F(ChestTest, BelowItsLevelTheLootFightButtonShowsTheLevelThatUnlocksIt) {
  // One below the required 6, the highest level that must still be refused.
  Open([](LocalDataManager& data) { data.PlayerManager.PlayerInfo.Level = 5; });
  Press(List()->btnLootFight.get());
  EXPECT_EQ(ScreenTestBed::Popups(),
            (std::vector<std::string>{"Alert:Oops!|Player level must reach 6 to unlock this feature"}));
  // The alert takes the place of the scene change; the player stays on the chest list.
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Chest);
}

TEST_F(ChestTest, GetKeysOffersKeysForTheChestListsPlacement) {
  Open();
  Press(List()->btnGetKey.get());
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"GUI_PopupBuyOrWatchAdsToGetResource"}));
  const auto quota = bed.Requests("GET", "reward/get_ads_normal_or_wheel_quota");
  // Opening the offer asks for the ad quota exactly once, and the query names the screen it was
  // opened from.
  ASSERT_EQ(quota.size(), 1u);
  EXPECT_EQ(quota[0].query, "placement_name=ChestList");
}

// --- the open-chest tutorial ---

TEST_F(ChestTest, TheTutorialFocusesTheFirstTileAndThenOpen) {
  bed.KeepTutorials();
  Open([](LocalDataManager& data) {
    const int32_t tutorial = static_cast<int32_t>(Palvex::Define::Tutorial::OpenChest);
    auto& tutorials = data.TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorial);
    Palvex::GameData::Tutorial::TutorialStepInQueue done;
    done.TutorialId = tutorial;
    done.StepId = static_cast<int32_t>(TutorialStep::OpenChest_ClickIconChest);
    // The step is made current first and then completed, as if the chest icon had been tapped
    // before this scene. The tutorial then stands between two steps, and the chest list has to
    // offer the next one, the click on a chest.
    tutorials.TutorialInProgress->SetCurrentStep(done);
    tutorials.TutorialInProgress->SetCurrentStepCompleted(done.StepId);
  });
  auto& tutorials = ScreenTestBed::Data().TutorialManager;
  ASSERT_TRUE(
      tutorials.CheckTutorialProgress_StepIsCurrent(static_cast<int32_t>(TutorialStep::OpenChest_ClickOneChest)));
  // The tap goes to "BtnClose" and not to a tile, yet it must open the first chest: the tutorial
  // step passes it on to the button it focuses.
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Detail()->OwnedChest().OwnedChestId, kWooden);
  ASSERT_TRUE(
      tutorials.CheckTutorialProgress_StepIsCurrent(static_cast<int32_t>(TutorialStep::OpenChest_ClickOpenChest)));
  // Queued before the tap, because the tap sends the request.
  bed.Answers("POST", "asset/open_chest", {Opened()});
  // The same button name again, but the step now focuses Open, so the tap must send one open
  // request.
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/open_chest").size(), 1u);
  // Opening the chest completes the whole tutorial, not just its current step.
  EXPECT_TRUE(tutorials.CheckTutorialIsCompleted(static_cast<int32_t>(Palvex::Define::Tutorial::OpenChest)));
}

}  // namespace
