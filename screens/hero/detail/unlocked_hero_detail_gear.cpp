// The gear actions of UnlockedHeroDetailPanelUICtrl: what a tap on a gear slot and the three
// all-gear buttons under the slots do (the gear popups, equip, remove, replace, upgrade, wear all,
// upgrade all, strip all). The slots and the buttons are wired to these handlers by the header
// and gear-slot code (unlocked_hero_detail_ui_ctrl.cpp); the actions themselves come with the gear
// screens, which fill the bodies here.
#include "screens/hero/detail/unlocked_hero_detail_ui_ctrl.h"

namespace Palvex::GUI::Hero::HeroDetail {

void UnlockedHeroDetailPanelUICtrl::OnGearSlotClick(int32_t, int32_t, int32_t) {}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGearDetail(int32_t) {}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGridGears(int32_t) {}

void UnlockedHeroDetailPanelUICtrl::OpenPopupGearDetailEquip(int32_t, int32_t) {}

engine::Async UnlockedHeroDetailPanelUICtrl::OnRemoveGear(int32_t) { co_return; }

engine::Async UnlockedHeroDetailPanelUICtrl::OnReplaceGear(int32_t, int32_t) { co_return; }

void UnlockedHeroDetailPanelUICtrl::OnUpgradeGear(int32_t) {}

engine::Async UnlockedHeroDetailPanelUICtrl::OnEquipGearClick(int32_t) { co_return; }

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnWearAllGearClick() { co_return; }

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnUpgradeAllGearClick() { co_return; }

engine::Async UnlockedHeroDetailPanelUICtrl::OnBtnRemoveAllGearClick() { co_return; }

}  // namespace Palvex::GUI::Hero::HeroDetail
