// HomePanel: the screen of the home scene (Home, build index 1), the first screen after start-up
// and the one every feature returns to. It routes each feature button to its scene or popup,
// carries the player header and the top resource bar, keeps seven red dots current, runs the
// countdown of the advert-chain button, and offers the home tutorial's next step and the rate
// prompt.
//
//  - On creation: the home registry of name observers (the header in it) and the common registry
//    of resource observers; each red dot found on its button (HeroList, Mechanic, DailyReward,
//    Mail, Quest, Arena, Chest) bound to its notice; one action of the daily quest Login counted
//    (every creation counts, until the quest is full).
//  - First frame, each step after the one before: the resource bar's entrance; the header's
//    level-up check; the header registered for resource changes; the buttons wired (mail,
//    settings, hero list, mechanic, quest, chest, daily reward, shop, bag, light campaign, arena,
//    loot fight, challenge); the advert chain reloaded when its stored countdown ran out; the
//    chain button's countdown; the chain, boss-castle and lucky-wheel buttons wired; then the red
//    dots, the resource bar (gold, diamonds, combat energy, registered after the header), the
//    tutorial step and the rate prompt. Until its step has run a button has no handler.
//    btnGetGold and btnGetMemorySphere are never wired.
//  - Buttons: scenes load asynchronously (Mail 2, HeroList 3, Mechanic 4, Shop 5, Bag 6,
//    Campaign 8 with campaign 1, Chest 11, LootFight 12, Challenge 13, BossCastle 14); the
//    settings, quest, daily-reward, advert-chain and lucky-wheel popups close on a click outside;
//    the quest popup and the daily-reward calendar are handed the common registry.
//    A locked feature's button is disabled or hidden by its marker (home_feature_lock.h); the hub
//    tests no level itself.
//  - Arena gate: 6 unlocked heroes or more load the arena (9); fewer show the alert "Oops!" /
//    "You must have at least 6 heroes unlocked to enter Arena", whose OK opens campaign 1 (scene 8,
//    at once) and whose Cancel closes it.
//  - Advert chain: while the button's countdown counts a click is ignored; otherwise the chain
//    popup opens; after its last row is claimed the chain's cycle is read again and the countdown
//    restarted, whatever the answer. When the countdown ends the chain is reloaded in the
//    background (not awaited); the countdown is not restarted by that reload.
//  - Red dots: quest, hero list, mail, daily reward, chest, then arena and mechanic only while
//    their features are unlocked; again whenever the quest or daily-reward popup closes.
//  - Tutorial: the first of the home steps whose condition holds is queued, with a focus on its
//    button (step 74's instruction panel 1580 wide at the bottom left); none otherwise.
//  - Rate prompt ("GUI_PopupPleaseRateUs.prefab", not closed by a click outside): when no tutorial
//    is in progress (a step queued just before counts), the player has not accepted it, and either
//    the level is 20 to 30 with no refusal yet or 40 to 50 with one.
//  - Destroyed: the tweens of its own tree stop without completing.
// Server failures are the transport's to show; the hub carries on with its next step. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "screens/meta/home/home_observer.h"
#include "screens/meta/home/player_info_ui.h"

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::GUI::Home {

class HomePanel : public engine::Component {
 public:
  static constexpr int32_t kLightCampaignId = 1;
  // The arena needs more unlocked heroes than this.
  static constexpr int32_t kArenaMinHeroesExclusive = 5;
  static constexpr float kInstructionWidthDailyReward = 1580;
  static constexpr const char* kTextOops = "Oops!";
  static constexpr const char* kTextArenaNeedsHeroes = "You must have at least 6 heroes unlocked to enter Arena";

  // Set in the content.
  engine::Ref<engine::Button> btnHeroList;
  engine::Ref<engine::Button> btnMechanic;
  engine::Ref<engine::Button> btnDailyReward;
  engine::Ref<engine::Button> btnMail;
  engine::Ref<engine::Button> btnLightCampaign;
  engine::Ref<engine::Button> btnSetting;
  engine::Ref<engine::Button> btnQuest;
  engine::Ref<engine::Button> btnShop;
  engine::Ref<engine::Button> btnBag;
  engine::Ref<engine::Button> btnArena;
  engine::Ref<engine::Button> btnChest;
  engine::Ref<engine::Button> btnLootFight;
  engine::Ref<engine::Button> btnChallenge;
  engine::Ref<engine::Button> btnBossCastle;
  engine::Ref<engine::Button> btnAdsViewChainReward;
  engine::Ref<engine::Button> btnGetGold;
  engine::Ref<engine::Button> btnGetMemorySphere;
  engine::Ref<engine::Button> btnLuckySpin;
  engine::Ref<PlayerInfoUI> playerInfoUI;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;

  // Made on creation.
  Observer::ObserverManager observerManager;
  GUI::Common::Observer::ObserverManager commonObsMng;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> heroesNoticeUI;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> mechanicNoticeUI;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> dailyRewardNoticeUI;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> mailsNoticeUI;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> questNoticeUI;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> arenaNotice;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> gridChestNoticeUI;

  // Opens the daily-reward popup with the common registry; the red dots are checked again when it
  // closes. The daily quest's go button and the calendar's reopening call it on the hub in the scene.
  void ShowDailyReward();

  // Completes when the first-frame sequence has.
  const engine::Task<void>& FirstFrameTask() const { return firstFrame; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<void> FirstFrame();
  void WireButtons();
  void LoadArena();
  void LoadLightCampaign();
  void InitStatsAllUI();
  void AnimationShowUI();
  void CheckNotice();
  void CheckTutorial();
  void CheckRateApp();
  void OnBtnAdsViewChainRewardClick();
  engine::Async OnClaimedLastAdsChainRow();
  void SetAdsChainCountdownUI();
  engine::Async OnBtnLuckySpinClick();
  void OpenQuestPanel();
  void OpenSettingPanel();
  // Runs CheckNotice when the popup closes.
  void CheckNoticeOnClose(Kordan::Popup::PopupUICtrl* popup);

  engine::Task<void> firstFrame;
  engine::Ref<GUI::Common::CountdownTextUI> adsChainCountdown;
};

}  // namespace Palvex::GUI::Home
