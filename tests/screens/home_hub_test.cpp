// The home hub on the screen test bed: every feature button to its scene or popup and back, the
// arena gate, the feature locks and hides by player level and their live opening after a
// level-up, the level-up checks one at a time, the advert chain's countdown, the rate prompt and
// the red dots after the quest and daily-reward popups close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "screens/home_fixture.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/home_feature_lock.h"
#include "screens/meta/home/home_panel.h"
#include "screens/meta/home/player_info_ui.h"
#include "testbed/screen_test.h"

namespace {

using home_test::ButtonNamed;
using home_test::CompleteEveryTutorial;
using home_test::Hub;
using Palvex::GameData::LocalDataManager;
using Palvex::GUI::Home::HomeFeatureHide;
using Palvex::GUI::Home::HomeFeatureLock;
using Palvex::GUI::Home::HomePanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

// The quest popup and the daily-reward calendar are other screens' content: until theirs is
// registered, an empty panel of that name stands at their address.
void StandInForOtherScreensPopups() {
  for (const char* address : {Palvex::GUI::Home::kQuestPanelAddress, Palvex::GUI::Home::kDailyRewardAddress}) {
    if (engine::AssetCatalog::Has(address)) continue;
    const std::string name = address == Palvex::GUI::Home::kQuestPanelAddress ? "QuestPanel" : "DailyReward";
    engine::AssetCatalog::OverridePrefab(address, engine::Prefab(name, [name](engine::Transform* parent) {
                                           auto* panel = engine::CreateUIObjectWith<engine::Image>(name, parent);
                                           engine::RectOf(panel->gameObject())->SetSizeDelta({800, 600});
                                           return panel->gameObject();
                                         }));
  }
}

// The player record the server answers, at `level`.
testserver::Answer PlayerAt(int level) {
  return ScreenTestBed::Json({{"player_id", 40321}, {"level", level}, {"name", "Fixture Player"}});
}

// The owned resources with `exp` EXP (and the fixture's gold, diamonds and combat energy).
testserver::Answer OwnedWithExp(int exp) {
  return ScreenTestBed::Json({{"owned_resources",
                               {{{"resource_id", 1}, {"resource_subtype_id", 0}, {"amount", 120}},
                                {{"resource_id", 2}, {"resource_subtype_id", 0}, {"amount", 5400}},
                                {{"resource_id", 4}, {"resource_subtype_id", 0}, {"amount", exp}},
                                {{"resource_id", 6}, {"resource_subtype_id", 0}, {"amount", 42}}}}});
}

testserver::Answer LevelUpTo(int level, int consumedExp, double delaySeconds = 0) {
  testserver::Answer answer = ScreenTestBed::Json(
      {{"level", level},
       {"consumed_resources", {{{"resource_id", 4}, {"resource_subtype_id", 0}, {"amount", consumedExp}}}}});
  answer.delaySeconds = delaySeconds;
  return answer;
}

class HomeHubTest : public testbed::ScreenTest {};

// --- Routing

struct Route {
  const char* button;
  SceneEnum scene;    // Home when the button opens a popup
  const char* popup;  // what Popups() shows, or null
};

TEST_F(HomeHubTest, EveryFeatureButtonLeadsToItsSceneOrPopupAndBack) {
  const Route routes[] = {
      {"BtnMail", SceneEnum::Mail, nullptr},
      {"BtnHeroList", SceneEnum::HeroList, nullptr},
      {"BtnMechanic", SceneEnum::Mechanic, nullptr},
      {"BtnShop", SceneEnum::Shop, nullptr},
      {"BtnBag", SceneEnum::Bag, nullptr},
      {"BtnLightCampaign", SceneEnum::Campaign, nullptr},
      {"BtnChest", SceneEnum::Chest, nullptr},
      {"BtnLootFight", SceneEnum::LootFight, nullptr},
      {"BtnChallenge", SceneEnum::Challenge, nullptr},
      {"BtnBossCastle", SceneEnum::BossCastle, nullptr},
      {"BtnSetting", SceneEnum::Home, "SettingPanel"},
      {"BtnQuest", SceneEnum::Home, "QuestPanel"},
      {"BtnDailyReward", SceneEnum::Home, "DailyReward"},
      {"BtnLuckySpin", SceneEnum::Home, "PopupLuckySpin"},
      {"BtnArena", SceneEnum::Arena, nullptr},  // the account's ten heroes pass the gate
  };
  StandInForOtherScreensPopups();
  bed.KeepTutorials();
  bed.BootToHome();
  // The new device's hub offers the first tutorial its account can take (at level 12, the loot
  // fight's): its focus leads there.
  ASSERT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"TutorialUIMask"});
  bed.scenario.Tap("TutorialUIMask(Clone)/BtnClose");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::LootFight);
  // From here on no tutorial covers the hub.
  CompleteEveryTutorial(ScreenTestBed::Data());
  ScreenTestBed::Data().TutorialManager.Reset();
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.Settle();
  for (const Route& route : routes) {
    SCOPED_TRACE(route.button);
    ASSERT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
    ScreenTestBed::Data().TDBattleManager.OpenCampaignId = 0;
    bed.scenario.Tap(route.button);
    bed.Settle();
    EXPECT_EQ(ScreenTestBed::ActiveScene(), route.scene);
    if (route.popup) {
      EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{route.popup});
      // Out of a popup by its background (the alert by its Cancel).
      bed.scenario.Tap(route.scene == SceneEnum::Home && std::string(route.popup).rfind("Alert:", 0) == 0 ? "Cancel"
                                                                                                          : "10,10");
      bed.Settle();
      EXPECT_TRUE(ScreenTestBed::Popups().empty());
    } else {
      if (route.scene == SceneEnum::Campaign) EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.OpenCampaignId, 1);
      bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
      bed.Settle();
    }
  }
}

// Until its step of the first frame has run a button has no action (here: while the header's
// level-up waits for the server); the two "+" buttons never get one.
TEST_F(HomeHubTest, ButtonsActOnlyOnceWiredAndThePlusButtonsNever) {
  bed.Answers("GET", "asset/get_player_details", {PlayerAt(5)});
  bed.Answers("GET", "asset/get_owned_resources", {OwnedWithExp(5000)});
  // The first hub rises to 6; the next one's check (EXP still enough for 7) is answered late.
  bed.Answers("POST", "asset/upgrade_player_level", {LevelUpTo(6, 840), LevelUpTo(7, 1120, 2)});
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.scenario.Tap("BtnMail");
  bed.harness.Advance(0.5);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  bed.Settle();
  for (const char* plus : {"BtnGetGold", "BtnGetMemorySphere"}) {
    bed.scenario.Tap(plus);
    bed.Settle();
    EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
    EXPECT_TRUE(ScreenTestBed::Popups().empty());
  }
  bed.scenario.Tap("BtnMail");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Mail);
}

// --- The arena gate

struct ArenaCase {
  int heroes;
  bool entersArena;
};

class HomeArenaGateTest : public testbed::ScreenTest, public ::testing::WithParamInterface<ArenaCase> {};

testserver::Answer UnlockedHeroes(int count) {
  nlohmann::json heroes = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    heroes.push_back({{"unlocked_hero_id", 1000 + i},
                      {"hero_id", i},
                      {"level", 1},
                      {"star", 1},
                      {"unlocked_skills", nlohmann::json::array()}});
  }
  return ScreenTestBed::Json({{"unlocked_heroes", heroes}});
}

TEST_P(HomeArenaGateTest, SixUnlockedHeroesOpenTheArenaFewerOfferTheCampaign) {
  bed.Answers("GET", "asset/get_unlocked_heroes", {UnlockedHeroes(GetParam().heroes)});
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  bed.scenario.Tap("BtnArena");
  bed.Settle();
  if (GetParam().entersArena) {
    EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Arena);
    return;
  }
  ASSERT_EQ(ScreenTestBed::Popups(),
            std::vector<std::string>{"Alert:Oops!|You must have at least 6 heroes unlocked to enter Arena"});
  bed.scenario.Tap("OK");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Campaign);
  EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.OpenCampaignId, 1);
}

INSTANTIATE_TEST_SUITE_P(Heroes, HomeArenaGateTest, ::testing::Values(ArenaCase{5, false}, ArenaCase{6, true}));

// --- Feature locks and hides

// The unlock levels of the feature-unlock table (data/tables/FeatureUnlock.json) and the buttons
// that carry their markers.
struct Marked {
  const char* button;
  int levelToUnlock;
  bool lock;  // else hidden
};
constexpr Marked kMarked[] = {
    {"BtnShop", 5, true},         {"BtnMechanic", 8, true},
    {"BtnArena", 12, true},       {"BtnLootFight", 6, true},
    {"BtnChallenge", 4, true},    {"BtnBossCastle", 10, true},
    {"BtnDailyReward", 2, false}, {"BtnQuest", 2, false},
    {"BtnChest", 6, false},       {"BtnAdsViewChainReward", 3, true},
    {"BtnLuckySpin", 3, true},
};

class HomeFeatureLockTest : public testbed::ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(HomeFeatureLockTest, ButtonsBelowTheirUnlockLevelAreLockedOrHidden) {
  const int level = GetParam();
  bed.Answers("GET", "asset/get_player_details", {PlayerAt(level)});
  // No EXP for a level-up, which would open the buttons live.
  bed.Answers("GET", "asset/get_owned_resources", {OwnedWithExp(0)});
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  for (const Marked& m : kMarked) {
    SCOPED_TRACE(std::string(m.button) + " at level " + std::to_string(level));
    engine::Button* button = ButtonNamed(m.button);
    ASSERT_NE(button, nullptr);
    const bool open = level >= m.levelToUnlock;
    if (!m.lock) {
      EXPECT_EQ(button->gameObject()->activeSelf(), open);
      continue;
    }
    auto* marker = button->GetComponent<HomeFeatureLock>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gojLockGroup->activeSelf(), !open);
    EXPECT_EQ(button->enabled(), open);
    if (!open) EXPECT_EQ(marker->textLevelToUnlock->text(), "Level " + std::to_string(m.levelToUnlock));
  }
  // A locked button ignores a tap.
  if (level < 8) {
    bed.scenario.Tap("BtnMechanic");
    bed.Settle();
    EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, HomeFeatureLockTest, ::testing::Values(1, 4, 6, 12));

// --- The player level-up

// A hub at level 5 whose owned EXP then reaches what level 6 needs (20 x 6^2 + 20 x 6 = 840).
class HomeLevelUpTest : public testbed::ScreenTest {
 protected:
  void EnterAtLevel5(int exp) {
    bed.Answers("GET", "asset/get_player_details", {PlayerAt(5)});
    bed.Answers("GET", "asset/get_owned_resources", {OwnedWithExp(exp)});
    bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  }
  // Gains EXP as a popup that grants it reports it to the hub.
  static void GainExp(int amount) {
    ScreenTestBed::Data().ResourceMng.ChangeOwnedResouce({4, 0, amount});
    Hub()->commonObsMng.NotifyResourcesChangeObservers({{4, 0, amount}});
  }
};

TEST_F(HomeLevelUpTest, ALevelUpOpensTheButtonsOfEveryFeatureItCrossedAtOnce) {
  // The server raises 5 to 8, past the unlock levels of loot fight and chests (6) and the mechanic
  // (8); the market (5) was open already.
  bed.Answers("POST", "asset/upgrade_player_level", {LevelUpTo(8, 840)});
  EnterAtLevel5(839);
  EXPECT_TRUE(bed.Requests("POST", "asset/upgrade_player_level").empty());
  EXPECT_FALSE(ButtonNamed("BtnLootFight")->enabled());
  EXPECT_FALSE(ButtonNamed("BtnChest")->gameObject()->activeSelf());

  GainExp(1);
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_player_level").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "battle/get_loot_fight_opponent").size(), 1u);
  EXPECT_TRUE(bed.Requests("GET", "shop/list_store_quotes").empty());
  EXPECT_EQ(engine::FindObjectOfType<Palvex::GUI::Home::PlayerInfoUI>()->textLevel->text(), "8");
  for (const char* name : {"BtnLootFight", "BtnMechanic"}) {
    engine::Button* button = ButtonNamed(name);
    EXPECT_TRUE(button->enabled()) << name;
    EXPECT_FALSE(button->GetComponent<HomeFeatureLock>()->gojLockGroup->activeSelf()) << name;
  }
  EXPECT_TRUE(ButtonNamed("BtnChest")->gameObject()->activeSelf());
  EXPECT_FALSE(ButtonNamed("BtnBossCastle")->enabled());
  bed.scenario.Tap("BtnMechanic");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Mechanic);
}

TEST_F(HomeLevelUpTest, ChecksRunOneAtATimeEachOnTheLevelTheLastOneLeft) {
  // 10000 EXP covers level 6 (840) and then 7 (20 x 49 + 140 = 1120); the first answer is slow.
  bed.Answers("POST", "asset/upgrade_player_level", {LevelUpTo(6, 840, 1), LevelUpTo(7, 1120)});
  EnterAtLevel5(839);
  GainExp(9161);
  GainExp(0);
  bed.harness.Advance(0.5);
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_player_level").size(), 1u);
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_player_level").size(), 2u);
  EXPECT_EQ(ScreenTestBed::Data().PlayerManager.PlayerInfo.Level, 7);
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedResource(4, 0).Amount, 10000 - 840 - 1120);
}

TEST_F(HomeLevelUpTest, AChangeWithoutExpStartsNoCheckAndARefusedLevelUpChangesNothing) {
  bed.Answers("POST", "asset/upgrade_player_level", {ScreenTestBed::Refusal(400, 199)});
  EnterAtLevel5(900);  // the first hub's check was refused
  ScreenTestBed::Data().ResourceMng.ChangeOwnedResouce({2, 0, 10});
  Hub()->commonObsMng.NotifyResourcesChangeObservers({{2, 0, 10}});
  bed.Settle();
  EXPECT_TRUE(bed.Requests("POST", "asset/upgrade_player_level").empty());
  EXPECT_EQ(ScreenTestBed::Data().PlayerManager.PlayerInfo.Level, 5);
  EXPECT_FALSE(ButtonNamed("BtnLootFight")->enabled());
}

struct BarCase {
  int level;
  int exp;
  bool asks;
  bool maxLevel;
};

class HomeExpBarTest : public testbed::ScreenTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HomeExpBarTest, TheNeedOfTheNextLevelIsAskedForAndTheMaximumIsFull) {
  const BarCase c = GetParam();
  bed.Answers("GET", "asset/get_player_details", {PlayerAt(c.level)});
  bed.Answers("GET", "asset/get_owned_resources", {OwnedWithExp(c.exp)});
  bed.Answers("POST", "asset/upgrade_player_level", {ScreenTestBed::Refusal(400, 199)});
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/upgrade_player_level").size(), c.asks ? 1u : 0u);
  auto* header = engine::FindObjectOfType<Palvex::GUI::Home::PlayerInfoUI>();
  EXPECT_EQ(header->gojMaxLevel->activeSelf(), c.maxLevel);
  EXPECT_EQ(header->expBar->gojTextWrp->activeSelf(), !c.maxLevel);
  if (!c.maxLevel) EXPECT_EQ(header->expBar->TotalLoad(), 840);
}

// Level 6 needs 840 EXP; "MaxPlayerLevel" is 60.
INSTANTIATE_TEST_SUITE_P(Exp, HomeExpBarTest,
                         ::testing::Values(BarCase{5, 840, true, false}, BarCase{5, 839, false, false},
                                           BarCase{60, 999999, false, true}));

// --- The advert chain's countdown

TEST_F(HomeHubTest, TheChainButtonWaitsForItsCountdownThenOpensTheChain) {
  bed.Enter(SceneEnum::Home, [](LocalDataManager& data) {
    CompleteEveryTutorial(data);
    data.AdsManager.AdsViewChainReward.timeCountdown = Palvex::GameData::Data::TimeCountdown(3);
  });
  const auto* countdown =
      ButtonNamed("BtnAdsViewChainReward")->GetComponentInChildren<Palvex::GUI::Common::CountdownTextUI>();
  EXPECT_TRUE(countdown->IsCountdowning());
  bed.scenario.Tap("BtnAdsViewChainReward");
  bed.Settle();
  EXPECT_TRUE(ScreenTestBed::Popups().empty());
  // At zero the chain is read again in the background (the fixture's cycle is the stored one, so
  // its rows are not); the countdown stays hidden until the next hub.
  bed.harness.Advance(3);
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "reward/get_ads_chain_cycle").size(), 1u);
  EXPECT_TRUE(bed.Requests("GET", "reward/list_ads_chain_rewards").empty());
  bed.scenario.Tap("BtnAdsViewChainReward");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"PopupAdsViewChainReward"});
}

TEST_F(HomeHubTest, AChainWithoutACountdownIsNotReloadedAndShowsNone) {
  bed.Enter(SceneEnum::Home, [](LocalDataManager& data) {
    CompleteEveryTutorial(data);
    data.AdsManager.AdsViewChainReward.timeCountdown = {};
  });
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.Settle();
  EXPECT_TRUE(bed.Requests("GET", "reward/get_ads_chain_cycle").empty());
  EXPECT_FALSE(ButtonNamed("BtnAdsViewChainReward")
                   ->GetComponentInChildren<Palvex::GUI::Common::CountdownTextUI>(true)
                   ->IsCountdowning());
}

// --- The rate prompt

struct RateCase {
  int level;
  int cancels;
  bool accepted;
  bool tutorialPending;
  bool prompts;
};

class HomeRatePromptTest : public testbed::ScreenTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(HomeRatePromptTest, ThePromptOpensInTwoLevelWindowsUntilAnswered) {
  const RateCase c = GetParam();
  bed.Answers("GET", "asset/get_player_details", {PlayerAt(c.level)});
  if (c.tutorialPending) bed.KeepTutorials();
  bed.Enter(SceneEnum::Home, [c](LocalDataManager& data) {
    if (!c.tutorialPending) CompleteEveryTutorial(data);
    data.SettingMng.Setting.CountClickCancelRateApp = c.cancels;
    data.SettingMng.Setting.IsClickOKRateApp = c.accepted;
  });
  const std::vector<std::string> popups = ScreenTestBed::Popups();
  const bool prompted = std::find(popups.begin(), popups.end(), "GUI_PopupPleaseRateUs") != popups.end();
  EXPECT_EQ(prompted, c.prompts);
  if (c.tutorialPending) EXPECT_TRUE(ScreenTestBed::Data().TutorialManager.IsInProgress());
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeRatePromptTest,
                         ::testing::Values(RateCase{20, 0, false, false, true}, RateCase{30, 0, false, false, true},
                                           RateCase{19, 0, false, false, false}, RateCase{31, 0, false, false, false},
                                           RateCase{45, 1, false, false, true}, RateCase{45, 0, false, false, false},
                                           RateCase{50, 2, false, false, false}, RateCase{25, 0, true, false, false},
                                           RateCase{12, 0, false, true, false}));

// --- Red dots and the daily quest Login

struct DotCase {
  const char* button;
  Palvex::GUI::Common::Notice::DotNoticeUI* (*dot)(HomePanel*);
  // Changes the game state so that the dot's notice no longer passes.
  void (*settle)(LocalDataManager&);
};

TEST_F(HomeHubTest, RedDotsAreCheckedAgainWhenTheQuestOrDailyRewardPopupCloses) {
  const DotCase cases[] = {
      {"BtnDailyReward", [](HomePanel* hub) { return hub->dailyRewardNoticeUI.get(); },
       [](LocalDataManager& data) {
         for (auto& reward : data.DailyRewardMng.DailyRewards) reward.IsClaimed = true;
       }},
      {"BtnQuest", [](HomePanel* hub) { return hub->questNoticeUI.get(); },
       [](LocalDataManager& data) {
         for (auto& quest : data.QuestManager.DailyQuestCycle.Quests) quest.IsClaimed = true;
         for (auto& milestone : data.QuestManager.DailyQuestCycle.Milestones) milestone.IsClaimed = true;
         data.QuestManager.Achievement.AchievementCategories.reset();
       }},
  };
  StandInForOtherScreensPopups();
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(c.dot(Hub())->IsShown());
    bed.scenario.Tap(c.button);
    bed.Settle();
    c.settle(ScreenTestBed::Data());
    EXPECT_TRUE(c.dot(Hub())->IsShown());
    bed.scenario.Tap("10,10");
    bed.Settle();
    EXPECT_FALSE(c.dot(Hub())->IsShown());
  }
}

TEST_F(HomeHubTest, EveryNewHubCountsTheLoginQuestUntilItIsFull) {
  bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
  auto& quests = ScreenTestBed::Data().QuestManager.DailyQuestCycle.Quests;
  const auto login = std::find_if(quests.begin(), quests.end(), [](const auto& q) { return q.Id == 1; });
  ASSERT_NE(login, quests.end());
  EXPECT_EQ(login->ActionsCompleted, 1);  // its row asks for one action
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.Settle();
  EXPECT_EQ(login->ActionsCompleted, 1);
  login->ActionsCompleted = 0;
  bed.scenario.Scene(static_cast<int>(SceneEnum::Home));
  bed.Settle();
  EXPECT_EQ(login->ActionsCompleted, 1);
}

}  // namespace
