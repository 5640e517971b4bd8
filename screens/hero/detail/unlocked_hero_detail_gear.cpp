// The gear actions of UnlockedHeroDetailPanelUICtrl: what a tap on a gear slot and the three
// all-gear buttons under the slots do.
//
//  - A slot with a gear opens its action popup ("GUI_GearDetailPanel (With action)": upgrade,
//    replace, remove); an empty slot opens the gear grid of its type ("GUI/GridGearsPopup", every
//    owned gear of the type, worn by another hero or not), whose frames open the equip popup
//    ("GUI_GearDetailPanel (Equip action)"). All three close on a tap outside.
//  - Equip: a gear another hero wears is first stripped from that hero; then it is worn. Remove
//    strips it. Replace swaps: the candidate is stripped from its wearer (when it has one), the
//    current gear stripped from this hero, the candidate worn, and the current gear worn by the
//    candidate's old wearer; the whole chain stands behind the input blocker.
//  - Each chain awaits its calls one after another and ends at the first answer other than 200
//    without touching the screen (what the server already did stays applied in the managers); on
//    success the slot is refreshed (its dot bound to the gear's upgrade notice, or for an emptied
//    slot to the equip notice of its type), the dots checked again, the hub told (GearEquip,
//    GearRemove) and the popups closed.
//  - A gear levelled in its action popup keeps those level-ups on the device when a strip or wear
//    answer brings the server's record of it, which has not heard of them yet (their one
//    confirmation is sent when the popup closes).
//  - Upgrade (from the action popup, after each local level-up): the slot shows the new level; the
//    hub hears OwnedResourceChange, then GearLevelUp; then the tutorial's steps 29 (the popup's
//    close button) and 30 (home) when step 28 is done and 29 valid.
//  - Wear all, upgrade all, strip all: the checks first (the last result of the wear-all dot, of
//    the upgrade-all dot, whether the hero wears anything), each refusal a warning toast and no
//    call; upgrade all first confirms the hero level-ups of the screen. After wear all, step 27 on
//    the first slot when it is valid and the first slot's dot passed.
// A client is made for each action and released when it ends.
#include <memory>
#include <optional>

#include "api/client/asset_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/core/engine.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/hero_detail_steps.h"
#include "screens/hero/detail/unlocked_hero_detail_ui_ctrl.h"
#include "screens/hero/gear/addresses.h"
#include "screens/hero/gear/gear_popups.h"
#include "screens/hero/gear/input_block.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;
using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;
using Palvex::Common::OneUseClient;
using RestClient::AssetRestClient;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

GameData::ResourceManager& Resources() { return LocalDataManager::Instance()->ResourceMng; }

template <class T>
T* Content(PopupUICtrl* popup) {
  return popup && popup->ContentGO() ? popup->ContentGO()->GetComponentInChildren<T>(true) : nullptr;
}

void ClosePopup(const engine::Ref<PopupUICtrl>& popup) {
  if (popup) popup->DestroyPopup();
}

// Shows the local record of the gear in the slot; binds the slot's dot to its upgrade notice when
// asked.
void FillSlot(Common::GearSlot* slot, int32_t ownedGearId, bool bindUpgradeDot) {
  const auto gear = Resources().GetOwnedGearById(ownedGearId);
  slot->GearId = gear->GearId;
  slot->OwnedGearId = gear->OwnedGearId;
  slot->GearLevel = gear->Level;
  slot->GearQuality = gear->Quality;
  slot->Instantiate();
  if (bindUpgradeDot)
    slot->noticeUI->SetNoticeCtrl(std::make_shared<Common::Notice::GearUpgradeNotice>(slot->OwnedGearId));
}

void EmptySlot(Common::GearSlot* slot) {
  slot->GearId = 0;
  slot->OwnedGearId = 0;
  slot->GearLevel = 0;
  slot->GearQuality = 0;
  slot->Instantiate();
  slot->noticeUI->SetNoticeCtrl(std::make_shared<Common::Notice::GearEquipNotice>(slot->GearType()));
}

Common::GearSlot* SlotAt(const HeroDetailPanel& panel, int32_t index) {
  return panel.gearSlots.at(static_cast<size_t>(index)).get();
}

// The slot whose number is the gear type's slot of the gear.
Common::GearSlot* SlotOfGear(const HeroDetailPanel& panel, int32_t gearId) {
  const int32_t slotNumber = Resources().GetDF_GearTypeByGear(gearId).Slot;
  for (const auto& slot : panel.gearSlots) {
    if (slot->Slot == slotNumber) return slot.get();
  }
  return nullptr;
}

// The level-ups the action popup made of the gear, kept through a strip or wear answer.
void KeepPopupLevelUps(const engine::Ref<PopupUICtrl>& actionPopup, int32_t ownedGearId) {
  if (auto* popup = Content<Gear::GearDetailActionPopup>(actionPopup.get())) {
    if (popup->ownedGearId == ownedGearId) Gear::KeepLocalLevel(ownedGearId, popup->finalLevel);
  }
}

}  // namespace

void UnlockedHeroDetailPanelUICtrl::OnGearSlotClick(int32_t ownedGearId, int32_t, int32_t slot) {
  const auto& slots = heroDetailPanel->gearSlots;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i]->Slot == slot) {
      currentIndexGearSlotClick = static_cast<int32_t>(i);
      break;
    }
  }
  if (ownedGearId != 0) {
    OpenPopupGearDetail(ownedGearId);
  } else {
    OpenPopupGridGears(slot);
  }
}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGearDetail(int32_t ownedGearId) {
  PopupUICtrl* popup = PopupUIBuilder(Gear::kGearDetailWithActionAddress).SetCloseOnClickOutside().Show();
  gearDetailActionPopup = popup;
  auto* panel = Content<Gear::GearDetailPopup>(popup);
  panel->OwnedGearId = ownedGearId;
  panel->InitPanel();
  auto* action = Content<Gear::GearDetailActionPopup>(popup);
  action->SetOwnedGearId(ownedGearId);
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  action->OnRemoveEvent.Add([weak](int32_t id) {
    if (auto self = weak.lock()) self->OnRemoveGear(id);
  });
  action->OnReplaceEvent.Add([weak](int32_t current, int32_t candidate) {
    if (auto self = weak.lock()) self->OnReplaceGear(current, candidate);
  });
  action->OnUpgradeEvent.Add([weak](int32_t id) {
    if (auto self = weak.lock()) self->OnUpgradeGear(id);
  });
}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGridGears(int32_t slot) {
  PopupUICtrl* popup = PopupUIBuilder(Gear::kGridGearsPopupAddress).SetCloseOnClickOutside().Show();
  gridGearPopup = popup;
  auto* grid = Content<Gear::GridGearsForBag>(popup);
  grid->OwnedDatas = Resources().GetOwnedGearsByGearType(Resources().GetDF_GearTypeBySlot(slot).Id);
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  grid->OnItemClickEvent.Add([weak](int32_t ownedGearId, int32_t gearId) {
    if (auto self = weak.lock()) self->OpenPopupGearDetailEquip(ownedGearId, gearId);
  });
  grid->InstantiateItemFrames();
}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGearDetailEquip(int32_t ownedGearId, int32_t) {
  PopupUICtrl* popup = PopupUIBuilder(Gear::kGearDetailEquipActionAddress).SetCloseOnClickOutside().Show();
  gearDetailEquipPopup = popup;
  auto* panel = Content<Gear::GearDetailPopup>(popup);
  panel->OwnedGearId = ownedGearId;
  panel->InitPanel();
  std::weak_ptr<UnlockedHeroDetailPanelUICtrl> weak = weak_from_this();
  Content<Gear::GearDetailEquipPopup>(popup)->OnClickEquipEvent.Add([weak](int32_t id) {
    if (auto self = weak.lock()) self->OnEquipGearClick(id);
  });
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnEquipGearClick(int32_t ownedGearId) {
  auto self = shared_from_this();
  OneUseClient<AssetRestClient> client;
  const int32_t wearer = Resources().GetOwnedGearById(ownedGearId)->WornUnlockedHeroId;
  if (wearer >= 1) {
    auto stripped = co_await client->StripOffGear(ownedGearId, wearer);
    if (stripped.HttpStatusCode != 200) co_return;
  }
  auto worn = co_await client->WearGear(ownedGearId, unlockedHeroId);
  if (worn.HttpStatusCode != 200 || !heroDetailPanel) co_return;
  FillSlot(SlotAt(*heroDetailPanel, currentIndexGearSlotClick), worn.Data.worn_gear.owned_gear_id, true);
  CheckGearNotice();
  observerManager->NotifyGearEquipObservers(worn.Data.worn_gear.owned_gear_id, worn.Data.worn_gear.gear_id);
  ClosePopup(gridGearPopup);
  ClosePopup(gearDetailEquipPopup);
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnRemoveGear(int32_t ownedGearId) {
  auto self = shared_from_this();
  OneUseClient<AssetRestClient> client;
  auto stripped = co_await client->StripOffGear(ownedGearId, unlockedHeroId);
  if (stripped.HttpStatusCode != 200 || !heroDetailPanel) co_return;
  KeepPopupLevelUps(gearDetailActionPopup, ownedGearId);
  EmptySlot(SlotAt(*heroDetailPanel, currentIndexGearSlotClick));
  CheckGearNotice();
  observerManager->NotifyGearRemoveObservers(stripped.Data.stripped_off_gear.owned_gear_id,
                                             stripped.Data.stripped_off_gear.gear_id);
  if (auto* action = Content<Gear::GearDetailActionPopup>(gearDetailActionPopup.get())) action->DestroyPopup();
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnReplaceGear(int32_t currentOwnedGearId, int32_t compareOwnedGearId) {
  auto self = shared_from_this();
  Gear::InputBlock block;
  OneUseClient<AssetRestClient> client;
  const int32_t wearer = Resources().GetOwnedGearById(compareOwnedGearId)->WornUnlockedHeroId;
  if (wearer >= 1) {
    auto stripped = co_await client->StripOffGear(compareOwnedGearId, wearer);
    if (stripped.HttpStatusCode != 200) co_return;
  }
  {
    auto stripped = co_await client->StripOffGear(currentOwnedGearId, unlockedHeroId);
    if (stripped.HttpStatusCode != 200) co_return;
    KeepPopupLevelUps(gearDetailActionPopup, currentOwnedGearId);
  }
  auto worn = co_await client->WearGear(compareOwnedGearId, unlockedHeroId);
  if (worn.HttpStatusCode != 200) co_return;
  if (wearer >= 1) {
    auto swapped = co_await client->WearGear(currentOwnedGearId, wearer);
    if (swapped.HttpStatusCode != 200) co_return;
    KeepPopupLevelUps(gearDetailActionPopup, currentOwnedGearId);
  }
  if (!heroDetailPanel) co_return;
  FillSlot(SlotAt(*heroDetailPanel, currentIndexGearSlotClick), worn.Data.worn_gear.owned_gear_id, true);
  CheckGearNotice();
  observerManager->NotifyGearEquipObservers(worn.Data.worn_gear.owned_gear_id, worn.Data.worn_gear.gear_id);
  if (auto* action = Content<Gear::GearDetailActionPopup>(gearDetailActionPopup.get())) action->DestroyPopup();
}

void UnlockedHeroDetailPanelUICtrl::OnUpgradeGear(int32_t ownedGearId) {
  if (!heroDetailPanel) return;
  FillSlot(SlotAt(*heroDetailPanel, currentIndexGearSlotClick), ownedGearId, false);
  const auto gear = Resources().GetOwnedGearById(ownedGearId);
  observerManager->NotifyOwnedResourceChangeObservers();
  observerManager->NotifyGearLevelUpObservers(gear->OwnedGearId, gear->GearId, gear->Level);
  // At the end of the frame: a tap the upgrade button's mask passed on comes before the mask has
  // reported its step.
  engine::Engine::Get().RequestAtEndOfFrame([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->heroDetailPanel) return;
    if (!DoneInProgress(Step(TutorialStep::WearAllGear_ClickToUpgradeWeapon)) ||
        !Valid(Step(TutorialStep::WearAllGear_ClickToClosePopupWeapon))) {
      return;
    }
    engine::Button* close = nullptr;
    if (auto* closer = Content<Common::ButtonClosePopup>(self->gearDetailActionPopup.get())) {
      close = closer->GetComponent<engine::Button>();
    }
    QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToClosePopupWeapon), close);
    QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToHome), self->heroDetailPanel->btnHome.get());
  });
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnWearAllGearClick() {
  auto self = shared_from_this();
  const auto& dot = heroDetailPanel->noticeWearAllGear->NoticeResult();
  if (!dot || !dot->Pass) {
    ShowWarningToast(engine::Localization::Get("You don't have any possible gear"));
    co_return;
  }
  OneUseClient<AssetRestClient> client;
  auto reply = co_await client->WearAllGear(unlockedHeroId);
  if (reply.HttpStatusCode != 200 || !heroDetailPanel) co_return;
  for (const auto& gear : reply.Data.worn_gears) {
    const auto local = Resources().GetOwnedGearById(gear.owned_gear_id);
    if (Common::GearSlot* slot = SlotOfGear(*heroDetailPanel, local->GearId)) FillSlot(slot, local->OwnedGearId, true);
    observerManager->NotifyGearEquipObservers(local->OwnedGearId, local->GearId);
  }
  CheckGearNotice();
  if (Valid(Step(TutorialStep::WearAllGear_ClickToWeaponSlot)) && FirstSlotDotPassed()) {
    QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToWeaponSlot), FirstSlotButton());
  }
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnUpgradeAllGearClick() {
  auto self = shared_from_this();
  engine::Ref<HeroDetailPanel_Characteristics> characteristics = heroDetailPanel->heroDetailPanel_Characteristics;
  if (characteristics) co_await characteristics->CheckCallAPIUpgradeHeroLevel();
  if (!heroDetailPanel) co_return;
  const auto& dot = heroDetailPanel->noticeUpgradeAllGear->NoticeResult();
  if (!dot || !dot->Pass) {
    ShowWarningToast(engine::Localization::Get("You don't have any possible gear to upgrade"));
    co_return;
  }
  OneUseClient<AssetRestClient> client;
  auto reply = co_await client->UpgradeAllGearLevel(unlockedHeroId);
  if (reply.HttpStatusCode != 200 || !heroDetailPanel) co_return;
  for (const auto& gear : reply.Data.upgraded_gears) {
    const auto local = Resources().GetOwnedGearById(gear.owned_gear_id);
    if (Common::GearSlot* slot = SlotOfGear(*heroDetailPanel, local->GearId)) FillSlot(slot, local->OwnedGearId, false);
    observerManager->NotifyGearLevelUpObservers(local->OwnedGearId, local->GearId, local->Level);
  }
  observerManager->NotifyOwnedResourceChangeObservers();
}

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnRemoveAllGearClick() {
  auto self = shared_from_this();
  if (!Resources().CheckAnyWornGearByUnlockedHeroId(unlockedHeroId)) {
    ShowWarningToast(engine::Localization::Get("You are not wearing any equipment"));
    co_return;
  }
  OneUseClient<AssetRestClient> client;
  auto reply = co_await client->StripOffAllGear(unlockedHeroId);
  if (reply.HttpStatusCode != 200 || !heroDetailPanel) co_return;
  for (const auto& gear : reply.Data.stripped_off_gears) {
    if (Common::GearSlot* slot = SlotOfGear(*heroDetailPanel, gear.gear_id)) EmptySlot(slot);
    observerManager->NotifyGearRemoveObservers(gear.owned_gear_id, gear.gear_id);
  }
  CheckGearNotice();
}

}  // namespace Palvex::GUI::Hero::HeroDetail
