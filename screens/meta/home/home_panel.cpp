/*
 * Runs the home hub: it prepares the notice dots on creation, then in one asynchronous first-frame
 * sequence wires the buttons and shows resources, notices, a tutorial step and the rate prompt.
 * Buttons either load a scene or open a popup. Popups that change resources get a pointer to the
 * panel's shared hub, commonObsMng, through which the resource bar and player header follow the
 * changes. The sequence pauses for the level-up check and sometimes a server call, so it tests
 * after each pause that the panel still exists.
 */
#include "screens/meta/home/home_panel.h"

#include <memory>
#include <vector>

#include "api/ads/popup_ads_view_chain.h"
#include "api/client/quest_ids.h"
#include "api/client/reward_rest_client.h"
#include "api/startup/addresses.h"
#include "api/startup/api_call_helper.h"
#include "api/startup/one_use_client.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/notices/meta_notices.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/lucky_spin.h"
#include "screens/meta/home/setting_panel.h"
#include "screens/meta/quest/daily_reward.h"
#include "screens/meta/quest/quest_panel.h"

namespace Palvex::GUI::Home {

namespace {

using Define::SceneEnum;
using Define::TutorialStep;
using GameData::LocalDataManager;
using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;
namespace Notice = GUI::Common::Notice;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

void LoadAsync(SceneEnum scene) { (void)engine::SceneManager::LoadSceneAsync(Define::Id(scene)); }

// The rate prompt's level windows, each with the refusals it allows.
struct RateWindow {
  // Both ends of the window are inclusive.
  int32_t fromLevel;
  int32_t toLevel;
  int32_t cancelsBefore;
};
// The refusal count must match exactly. At level 25 a player with 0 refusals is asked and one with
// 1 is not; at level 45 it is the other way round. At level 35 no window applies.
constexpr RateWindow kRateWindows[] = {{20, 30, 0}, {40, 50, 1}};

// The home tutorial's steps in the order they are offered: a step, the step whose completion it
// needs in the tutorial in progress (0: none), and the button it focuses.
struct HomeStep {
  // The button is a pointer to a member, not a button, so the step table can be constexpr and is
  // resolved against the panel only when a step is chosen.
  TutorialStep step;
  int32_t completedBefore;
  engine::Ref<engine::Button> HomePanel::*button;
};

template <class TNotice>
void Bind(engine::Ref<Notice::DotNoticeUI>& widget, const engine::Ref<engine::Button>& button) {
  // Finds the dot among the button's children; a missing button or dot leaves the widget null,
  // which Check then skips.
  widget = button ? button->gameObject()->GetComponentInChildren<Notice::DotNoticeUI>(true) : nullptr;
  if (widget) widget->SetNoticeCtrl(std::make_shared<TNotice>());
}

void Check(const engine::Ref<Notice::DotNoticeUI>& widget) {
  if (widget) widget->CheckNotice();
}

}  // namespace

void HomePanel::Awake() {
  // Registered here, before any button is wired, so the header is in place by the time the
  // settings popup can announce a new name.
  if (playerInfoUI) observerManager.AddChangePlayerNameObserver(playerInfoUI.get());
  Bind<Notice::HeroesNotice>(heroesNoticeUI, btnHeroList);
  Bind<Notice::MechanicNotice>(mechanicNoticeUI, btnMechanic);
  Bind<Notice::DailyRewardNotice>(dailyRewardNoticeUI, btnDailyReward);
  Bind<Notice::MailsNotice>(mailsNoticeUI, btnMail);
  Bind<Notice::QuestNotice>(questNoticeUI, btnQuest);
  Bind<Notice::ArenaNotice>(arenaNotice, btnArena);
  Bind<Notice::GridChestNotice>(gridChestNoticeUI, btnChest);
  if (btnAdsViewChainReward) {
    adsChainCountdown = btnAdsViewChainReward->gameObject()->GetComponentInChildren<GUI::Common::CountdownTextUI>(true);
  }
  // Reported before the first frame, so the quest dot checked there already takes the login action
  // into account.
  LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(
      RestClient::QuestIds::kQuestLogin);
}

// The task is kept in a member and not awaited, so Start returns while the sequence may still be
// waiting.
void HomePanel::Start() { firstFrame = FirstFrame(); }

void HomePanel::OnDestroy() {
  // Tweens are stopped for the components of the whole object tree, so none goes on driving a
  // component of the destroyed panel.
  for (engine::Component* component : gameObject()->GetComponentsInChildren<engine::Component>(true)) {
    engine::tween::Kill(component);
  }
}

engine::Task<void> HomePanel::FirstFrame() {
  AnimationShowUI();
  if (playerInfoUI) {
    // The buttons are wired only after this ends, so clicks made while the level-up check is
    // running have no handler yet.
    co_await playerInfoUI->CheckLevelUp();
    if (!IsAlive()) co_return;
    // Subscribed after the level-up check, so the header gets no resource changes from this hub
    // while the check is running.
    commonObsMng.AddResourcesChangeObserver(playerInfoUI.get());
  }
  WireButtons();

  const auto& chain = LocalDataManager::Instance()->AdsManager.AdsViewChainReward;
  // Reloads only when a countdown had been set and has run out; a default time of 0 skips the
  // server call.
  if (chain.timeCountdown.DefaultTimeUntilZero > 0 && chain.timeCountdown.IsZero()) {
    co_await Palvex::Common::APICallHelper::LoadAdsChainReward();
    if (!IsAlive()) co_return;
  }
  // Comes after the possible reload, so that the label starts from the countdown as it stands
  // then. The three buttons below also wait for that reload, unlike those in WireButtons.
  SetAdsChainCountdownUI();
  if (btnAdsViewChainReward)
    btnAdsViewChainReward->onClick.AddListener([this] { OnBtnAdsViewChainRewardClick(); }, this);
  if (btnBossCastle) btnBossCastle->onClick.AddListener([] { LoadAsync(SceneEnum::BossCastle); }, this);
  if (btnLuckySpin) btnLuckySpin->onClick.AddListener([this] { OnBtnLuckySpinClick(); }, this);

  CheckNotice();
  InitStatsAllUI();
  CheckTutorial();
  CheckRateApp();
}

void HomePanel::WireButtons() {
  struct SceneButton {
    engine::Ref<engine::Button> HomePanel::*button;
    SceneEnum scene;
  };
  // A button missing from the content is skipped. Passing the panel as owner ties each handler to
  // it.
  const auto wire = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action), this);
  };
  wire(btnMail, [] { LoadAsync(SceneEnum::Mail); });
  wire(btnSetting, [this] { OpenSettingPanel(); });
  wire(btnHeroList, [] { LoadAsync(SceneEnum::HeroList); });
  wire(btnMechanic, [] { LoadAsync(SceneEnum::Mechanic); });
  wire(btnQuest, [this] { OpenQuestPanel(); });
  wire(btnChest, [] { LoadAsync(SceneEnum::Chest); });
  wire(btnDailyReward, [this] { ShowDailyReward(); });
  wire(btnShop, [] { LoadAsync(SceneEnum::Shop); });
  wire(btnBag, [] { LoadAsync(SceneEnum::Bag); });
  wire(btnLightCampaign, [this] { LoadLightCampaign(); });
  wire(btnArena, [this] { LoadArena(); });
  wire(btnLootFight, [] { LoadAsync(SceneEnum::LootFight); });
  wire(btnChallenge, [] { LoadAsync(SceneEnum::Challenge); });
}

void HomePanel::OpenSettingPanel() {
  PopupUICtrl* popup = PopupUIBuilder().SetContentPrefab(kSettingPanelAddress).SetCloseOnClickOutside().Show();
  // The pointer leads to a member of this panel, so it is valid only as long as the panel lives.
  if (auto* panel = popup->ContentGO()->GetComponent<Setting::SettingPanel>()) panel->SetHomeObsMng(&observerManager);
}

void HomePanel::OpenQuestPanel() {
  PopupUICtrl* popup = PopupUIBuilder().SetContentPrefab(kQuestPanelAddress).SetCloseOnClickOutside().Show();
  if (auto* panel = popup->ContentGO()->GetComponent<Quest::QuestPanel>()) panel->SetCommonObsMng(&commonObsMng);
  CheckNoticeOnClose(popup);
}

void HomePanel::ShowDailyReward() { CheckNoticeOnClose(Daily::DailyReward::Show(&commonObsMng)); }

// What the player does in the popup can change the notices, so they are checked again when it is
// destroyed. The Ref covers the case where the popup outlives the panel.
void HomePanel::CheckNoticeOnClose(PopupUICtrl* popup) {
  popup->OnDestroyEvent.Add(
      [self = engine::Ref<HomePanel>(this)](PopupUICtrl*) {
        if (self) self->CheckNotice();
      },
      this);
}

void HomePanel::LoadLightCampaign() {
  // Must be set before the scene loads, because the campaign screen takes the campaign to show
  // from this field.
  LocalDataManager::Instance()->TDBattleManager.OpenCampaignId = kLightCampaignId;
  LoadAsync(SceneEnum::Campaign);
}

void HomePanel::LoadArena() {
  // The limit is exclusive: were the constant 4, a player with four heroes would get the alert and
  // one with five would enter.
  if (LocalDataManager::Instance()->HeroMng.CountUnlockedHeroes() > kArenaMinHeroesExclusive) {
    LoadAsync(SceneEnum::Arena);
    return;
  }
  PopupUICtrl* popup = GUI::Common::Popup::AlertPopupBuilder()
                           .SetTitle(engine::Localization::Get(kTextOops))
                           .SetInfo(engine::Localization::Get(kTextArenaNeedsHeroes))
                           .Show();
  // Confirming the alert leads to the campaign, where more heroes can be sought; it sets the
  // campaign id first, as LoadLightCampaign does, but uses the direct LoadScene call.
  popup->ContentGO()->GetComponent<GUI::Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add([] {
    LocalDataManager::Instance()->TDBattleManager.OpenCampaignId = kLightCampaignId;
    engine::SceneManager::LoadScene(Define::Id(SceneEnum::Campaign));
  });
}

void HomePanel::AnimationShowUI() {
  if (statsAllUI) GUI::Common::AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
}

void HomePanel::InitStatsAllUI() {
  if (!statsAllUI) return;
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  std::vector<GameData::Data::Resource> owned;
  // The order of this list is the order in which the resources are handed to the bar.
  for (Define::Resource kind : {Define::Resource::Gold, Define::Resource::Diamond, Define::Resource::CombatEnergy}) {
    owned.push_back(resources.GetOwnedResource(Define::Id(kind), 0));
  }
  statsAllUI->Instantiate(owned);
  // Subscribed after the bar is filled, so the changes it receives apply to amounts already shown.
  commonObsMng.AddResourcesChangeObserver(statsAllUI.get());
}

void HomePanel::CheckNotice() {
  Check(questNoticeUI);
  Check(heroesNoticeUI);
  Check(mailsNoticeUI);
  Check(dailyRewardNoticeUI);
  Check(gridChestNoticeUI);
  const auto& config = LocalDataManager::Instance()->SystemConfigMng;
  // These two dots are left unchecked while their feature is locked, so a button the player cannot
  // use yet does not call for attention.
  if (config.IsUnlockFeature(Define::FeatureUnlock::Arena)) Check(arenaNotice);
  if (config.IsUnlockFeature(Define::FeatureUnlock::Mechanic)) Check(mechanicNoticeUI);
}

// Offers at most one step: the table is read from the top and the first entry that passes its
// checks is queued, so moving a row changes its priority.
void HomePanel::CheckTutorial() {
  static constexpr HomeStep kSteps[] = {
      {TutorialStep::FightChapter1_ClickLightCampaign, 0, &HomePanel::btnLightCampaign},
      {TutorialStep::UpgradeHeroLevel_ClickToHeroList, 0, &HomePanel::btnHeroList},
      {TutorialStep::FightChapter2_ClickLightCampaign, 0, &HomePanel::btnLightCampaign},
      {TutorialStep::WearAllGear_ClickToHeroList, 0, &HomePanel::btnHeroList},
      {TutorialStep::FightChapter3_ClickLightCampaign, 0, &HomePanel::btnLightCampaign},
      {TutorialStep::UnlockNewHero_ClickToHeroList, 0, &HomePanel::btnHeroList},
      {TutorialStep::FightChapter4_ClickLightCampaign, 0, &HomePanel::btnLightCampaign},
      {TutorialStep::UpgradeHeroStar_ClickToHeroList, 0, &HomePanel::btnHeroList},
      {TutorialStep::FightChapter5_ClickLightCampaign, 0, &HomePanel::btnLightCampaign},
      {TutorialStep::Challenge_ClickIconChallenge, 0, &HomePanel::btnChallenge},
      {TutorialStep::LootFight_ClickIconLootFight, 0, &HomePanel::btnLootFight},
      {TutorialStep::OpenChest_ClickIconChest, 0, &HomePanel::btnChest},
      {TutorialStep::BossCastle_ClickIconBossCastle, 0, &HomePanel::btnBossCastle},
      {TutorialStep::Challenge2_ClickIconChallenge, Step(TutorialStep::Challenge2_ClickToHome),
       &HomePanel::btnChallenge},
      {TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroList,
       Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHome), &HomePanel::btnHeroList},
      {TutorialStep::CombineGear_ClickButtonMechanic, 0, &HomePanel::btnMechanic},
      {TutorialStep::ClaimDailyReward_ClickButtonCalendar, 0, &HomePanel::btnDailyReward},
  };
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  for (const HomeStep& entry : kSteps) {
    // Two entries depend on an earlier step: Challenge2_ClickIconChallenge, for example, is passed
    // over until Challenge2_ClickToHome is completed, even if the step itself is valid.
    if (entry.completedBefore != 0 && !tutorials.CheckTutorialProgress_StepsIsCompleted(entry.completedBefore))
      continue;
    const int32_t step = Step(entry.step);
    if (!tutorials.CheckStepIsValid(step)) continue;
    // Stays empty except for the daily-reward step, whose instruction box needs its own width and
    // place; the callback sets them once the tutorial popup exists.
    std::function<void(PopupUICtrl*)> shown;
    if (entry.step == TutorialStep::ClaimDailyReward_ClickButtonCalendar) {
      shown = [](PopupUICtrl* popup) {
        using Mask = GUI::TutorialMask::BaseTutorialUIMask;
        if (auto* mask = popup->ContentGO()->GetComponent<Mask>()) {
          mask->SetInstructionSizeNPlace(kInstructionWidthDailyReward, Mask::InstructionPlace::LeftBot);
        }
      };
    }
    VSBattle::Lobby::QueueButtonFocusStep(step, this->*entry.button, std::move(shown));
    return;
  }
}

void HomePanel::CheckRateApp() {
  const auto& data = *LocalDataManager::Instance();
  // The prompt gives way to a running tutorial, and a player who has already accepted it is not
  // asked again.
  if (data.TutorialManager.IsInProgress()) return;
  const auto& setting = data.SettingMng.Setting;
  if (setting.IsClickOKRateApp) return;
  const int32_t level = data.PlayerManager.PlayerInfo.Level;
  for (const RateWindow& window : kRateWindows) {
    if (level >= window.fromLevel && level <= window.toLevel &&
        setting.CountClickCancelRateApp == window.cancelsBefore) {
      PopupUIBuilder().SetContentPrefab(content::kPleaseRateAppAddress).Show();
      return;
    }
  }
}

void HomePanel::SetAdsChainCountdownUI() {
  if (!adsChainCountdown) return;
  const auto& countdown = LocalDataManager::Instance()->AdsManager.AdsViewChainReward.timeCountdown;
  // This method runs again after the last chain row is claimed, so the earlier handler is removed
  // first; otherwise handlers would pile up and each would reload the chain when the countdown
  // ends.
  adsChainCountdown->OnCountdownCompleted.RemoveAllByOwner(this);
  if (countdown.IsZero()) {
    // Stopping the label also opens the button, since the click handler turns clicks away only
    // while the label is counting.
    adsChainCountdown->StopCountdowning();
    return;
  }
  adsChainCountdown->Init(countdown);
  // The handler captures nothing from the panel, and the reload is started without waiting for its
  // result.
  adsChainCountdown->OnCountdownCompleted.Add(
      [] { engine::Forget(Palvex::Common::APICallHelper::LoadAdsChainReward()); }, this);
}

void HomePanel::OnBtnAdsViewChainRewardClick() {
  // While the label counts down, a click does nothing; with no label in the content the popup can
  // be opened at any time.
  if (adsChainCountdown && adsChainCountdown->IsCountdowning()) return;
  PopupUICtrl* popup =
      PopupUIBuilder().SetContentPrefab(Ads::kPopupAdsViewChainAddress).SetCloseOnClickOutside().Show();
  auto* chain = popup->ContentGO()->GetComponent<Ads::PopupAdsViewChain>();
  if (!chain) return;
  chain->Init(&commonObsMng);
  // Claiming the last row leads to a fresh request for the chain's cycle, after which the label is
  // set again. The Ref keeps a late event from reaching a destroyed panel.
  chain->OnClaimedLastRow.Add(
      [self = engine::Ref<HomePanel>(this)] {
        if (self) self->OnClaimedLastAdsChainRow();
      },
      this);
}

engine::Async HomePanel::OnClaimedLastAdsChainRow() {
  {
    // The braces end the client's life as soon as the call returns. The answer is dropped here,
    // because SetAdsChainCountdownUI reads the countdown from AdsManager.
    Palvex::Common::OneUseClient<RestClient::RewardRestClient> client;
    (void)co_await client->GetAdsViewChainCycleInfo();
  }
  if (!IsAlive()) co_return;
  SetAdsChainCountdownUI();
}

engine::Async HomePanel::OnBtnLuckySpinClick() {
  PopupUICtrl* popup = PopupUIBuilder().SetContentPrefab(kPopupLuckySpinAddress).SetCloseOnClickOutside().Show();
  // Nothing of the panel is used after this await, so no alive check is needed when the wheel's
  // Init finishes.
  if (auto* wheel = popup->ContentGO()->GetComponent<LuckySpin::PopupLuckySpin>()) co_await wheel->Init(&commonObsMng);
}

}  // namespace Palvex::GUI::Home
