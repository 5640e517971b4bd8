/*
 * Shows one owned chest in the popup and carries its opening from the tap on Open to the rewards
 * flying out. Init stores the chest and the observer list that the tap handler, wired in Start,
 * later reads, so it has to run before Open is used. The opening is a coroutine that outlives the
 * tap: it tests its reference to the panel after each wait, because the popup may be gone by then.
 * The loaded pictures and the effect stay in handles until OnDestroy.
 */
#include "screens/hero/chest/chest_detail_panel.h"

#include <memory>

#include "api/client/asset_rest_client.h"
#include "engine/content/locale.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"
#include "foundation/events/observers.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/chest_item.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Chest {

namespace {

using engine::Localization;
using Kordan::Popup::PopupUICtrl;

constexpr int32_t kKey = Define::Id(Define::Resource::Key);
constexpr int32_t kDailyQuestOpenChestOnce = 7;
constexpr const char* kTextOops = "Oops!";
constexpr const char* kTextChestExpired = "Chest is expired.";
// The instruction panel of the open-chest tutorial's step on Open.
constexpr Hero::Instruction kInstruction{832, Hero::InstructionPlace::LeftBot};

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

}  // namespace

// The open picture stays hidden until the opening clip raises its event, which ChestOpenAnimation
// answers by swapping the two pictures.
void ChestDetailPanel::Awake() { imgChestOpen->gameObject()->SetActive(false); }

void ChestDetailPanel::Start() {
  // The listeners test this reference before they touch the panel, so a click that arrives after
  // its destruction does nothing.
  engine::Ref<ChestDetailPanel> self(this);
  btnOpen->onClick.AddListener(
      [self] {
        if (self) self->OnBtnOpenClick();
      },
      this);
  btnBack->onClick.AddListener(
      [self] {
        if (!self) return;
        // The panel is content inside the popup, so the popup to close is found by walking up the
        // parents at click time.
        if (auto* popup = self->GetComponentInParent<PopupUICtrl>(true)) popup->DestroyPopup();
      },
      this);
}

void ChestDetailPanel::Init(const GameData::Data::OwnedChest& chest,
                            Common::Observer::ObserverManager* observerManager) {
  commonObsMng = observerManager;
  ownedChest = chest;
  const GameData::Data::DF_Chest& row = Resources().GetDF_Chest(ownedChest.ChestId);
  keysToUnlock = row.KeysToUnlock;
  RefreshCountdown();
  // A second Init stops the earlier countdown first; otherwise two would write to the same text.
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  countdownRt = StartCoroutine(Common::TickUntilExpired(
      ownedChest.TimeCountdown, [this] { RefreshCountdown(); },
      [this] {
        // The handle is cleared before CountdownZero runs, because that method stops a running
        // countdown and would here be stopping the coroutine that is calling it.
        countdownRt = engine::Coroutine();
        CountdownZero();
      }));
  textKeysNeed->SetText(Common::WholeText(keysToUnlock));
  textChestName->SetText(Localization::Get(row.Name));
  const int32_t owned = Resources().GetOwnedResource(kKey, 0).Amount;
  textKeysOwned->SetText(Common::WholeText(owned));
  // Having exactly enough keys leaves Open usable: with 5 needed, 5 owned passes, while 4 disables
  // the button and turns the count red.
  if (owned < keysToUnlock) {
    btnOpenEnable->SetBtnEnable(false);
    textKeysOwned->SetColor(Define::Color::Red);
  }
  Palvex::Common::ReplaceImage(oloadClose, imgChestClose.get(), row.Image);
  Palvex::Common::ReplaceImage(oloadOpen, imgChestOpen.get(), row.OpenImage);
  // The effect of an earlier Init is given back before its handle is overwritten, since after that
  // nothing could release it.
  oloadFx.Release();
  oloadFx = engine::Assets::InstantiateAsync(row.FxChest, gojFxAnchor->transform());
  constexpr int32_t kClickOpenChest = static_cast<int32_t>(Define::TutorialStep::OpenChest_ClickOpenChest);
  if (Hero::Valid(kClickOpenChest)) Hero::QueueFocusStep(kClickOpenChest, btnOpen.get(), kInstruction);
}

// --- the countdown ---

void ChestDetailPanel::RefreshCountdown() {
  textCountdown->SetText(ownedChest.TimeCountdown.TimeStrCountdownUntilZero());
}

// Reached from both the countdown's end and the return of focus, so it must work whether or not
// the coroutine still runs. Repeating it changes nothing further.
void ChestDetailPanel::CountdownZero() {
  btnOpenEnable->SetBtnEnable(false);
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  countdownRt = engine::Coroutine();
}

void ChestDetailPanel::OnApplicationFocus(bool focused) {
  // Focus can return before Init has supplied a chest; an id of 0 is treated as that case and the
  // text is left alone.
  if (!focused || ownedChest.OwnedChestId == 0) return;
  if (ownedChest.TimeCountdown.IsZero()) {
    CountdownZero();
  } else {
    RefreshCountdown();
  }
}

// --- opening ---

void ChestDetailPanel::ShowExpired() {
  PopupUICtrl* alert = Common::Popup::AlertPopupBuilder()
                           .SetTitle(Localization::Get(kTextOops))
                           .SetInfo(Localization::Get(kTextChestExpired))
                           .HideBtnCancel()
                           .Show();
  auto* ui = alert->ContentGO() ? alert->ContentGO()->GetComponent<Common::Popup::AlertUI>() : nullptr;
  // Without its AlertUI the alert stays up, but no handler is attached to its OK button.
  if (!ui) return;
  engine::Ref<PopupUICtrl> alertRef(alert);
  engine::Ref<PopupUICtrl> popup(GetComponentInParent<PopupUICtrl>(true));
  // Either popup may already be gone when OK is pressed, so each is tested on its own.
  ui->OnButtonOKClickEvent.Add([alertRef, popup] {
    if (alertRef) alertRef->DestroyPopup();
    if (popup) popup->DestroyPopup();
  });
}

// Changes visibility only. Whether Open can be pressed is kept separately, so showing the controls
// again does not enable a button that lacks keys or has expired.
void ChestDetailPanel::ShowControls(bool shown) {
  btnBack->gameObject()->SetActive(shown);
  btnOpen->gameObject()->SetActive(shown);
  textCountdown->gameObject()->SetActive(shown);
  gojKey->SetActive(shown);
}

engine::Async ChestDetailPanel::OnBtnOpenClick() {
  // Expiry is checked again at the tap because the countdown disables Open only at its next tick,
  // which leaves a short time in which an expired chest can still be tapped.
  if (ownedChest.TimeCountdown.IsZero()) {
    ShowExpired();
    co_return;
  }
  engine::Ref<ChestDetailPanel> self(this);
  ShowControls(false);
  // Together with hiding the button, this keeps a second tap from sending another request for the
  // same chest.
  btnOpen->SetEnabled(false);
  auto client = std::make_shared<RestClient::AssetRestClient>();
  const auto response = co_await client->OpenChest(ownedChest.OwnedChestId);
  // A lost connection (0) and a time-out (408) take the same path as a refusal by the server.
  const bool opened = response.HttpStatusCode == 200;
  if (self && !opened) {
    // The opening can be tried again: what the request hid comes back as it was.
    btnOpen->SetEnabled(btnOpenEnable->BtnEnable());
    ShowControls(true);
  } else if (self) {
    Palvex::Audio::AudioManager::Instance()->PlayChestOpening();
    if (commonObsMng) {
      commonObsMng->NotifyResourcesChangeObservers(
          Extension::ConvertData::ConvertConsumedResource(response.Data.consumed_resources));
    }
    // Raised before the animation wait, so the list drops the tile even if the popup is destroyed
    // during the opening.
    OnChestOpenedEvent.Invoke(ownedChest);
    if (auto* animator = gojChest->GetComponent<engine::Animator>()) animator->SetTrigger(kOpenTrigger);
    co_await engine::Delay(kWaitOpeningMs);
    // The wait gave the popup another chance to go, and the rewards need its transform as their
    // parent.
    if (self) HandleReward(response.Data.claimed_goods);
  }
  // The server opened the chest, whether the popup is still there or not.
  if (opened) {
    GameData::LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(
        kDailyQuestOpenChestOnce);
  }
  client->Dispose();
}

// --- the rewards ---

void ChestDetailPanel::HandleReward(const RestClient::Response::ClaimedGood& claimedGood) {
  size_t position = 0;
  const engine::Vector3 from = gojChest->transform()->position();
  // Gears and resources share this one counter. With 4 positions, 2 gears and 3 resources, the
  // gears take positions 0 and 1 and the resources 2, 3 and 0. The list needs at least one
  // position whenever there is a reward.
  const auto next = [&] {
    const engine::Vector3 to = rewardPositions[position]->position();
    position = (position + 1) % rewardPositions.size();
    return to;
  };
  for (const auto& gear : claimedGood.claimed_gears) {
    engine::GameObject* reward = engine::Instantiate(prfGearFrame, from, engine::Quaternion::identity(), transform());
    reward->GetComponentInChildren<Common::GearFrame>()->InitUI(gear.gear_id, gear.level, gear.gear_quality_id,
                                                                gear.owned_gear_id);
    AnimReward(reward, next(), kGearDelay);
  }
  // Resource delays start from zero and do not add to the gears' delay: three resources start at
  // 0, 0.3 and 0.6 s, so the first one leaves before the gears do at 0.15 s.
  float delay = 0;
  for (const auto& resource : claimedGood.claimed_resources) {
    engine::GameObject* reward =
        engine::Instantiate(prfResourceFrame, from, engine::Quaternion::identity(), transform());
    reward->GetComponentInChildren<Common::ResourceFrame>()->InitUI(resource.resource_id, resource.resource_subtype_id,
                                                                    resource.amount);
    AnimReward(reward, next(), delay);
    delay += kResourceStep;
  }
  // Back returns as soon as the rewards are made, without waiting for their tweens. Open stays
  // hidden, since this chest is spent.
  btnBack->gameObject()->SetActive(true);
}

void ChestDetailPanel::AnimReward(engine::GameObject* reward, engine::Vector3 position, float delay) {
  auto* group = reward->GetComponent<engine::CanvasGroup>();
  // Made transparent at once, not by the delayed fade; otherwise a reward waiting its turn would
  // sit visible on top of the chest.
  group->SetAlpha(0);
  engine::tween::Fade(group, 1, kFadeSeconds).SetDelay(delay).SetLink(gameObject());
  engine::tween::Move(reward->transform(), position, kMoveSeconds).SetDelay(delay).SetLink(gameObject());
}

void ChestDetailPanel::OnDestroy() {
  Palvex::Common::ReleaseLoad(oloadClose);
  Palvex::Common::ReleaseLoad(oloadOpen);
  oloadFx.Release();
}

// --- ChestOpenAnimation ---

void ChestOpenAnimation::OnAnimationEvent(const engine::AnimationEvent& event) {
  // The clip may carry other events, and those are ignored here.
  if (event.functionName != kShowOpenImage) return;
  if (imgChestClose) imgChestClose->gameObject()->SetActive(false);
  if (imgChestOpen) imgChestOpen->gameObject()->SetActive(true);
}

}  // namespace Palvex::GUI::Chest
