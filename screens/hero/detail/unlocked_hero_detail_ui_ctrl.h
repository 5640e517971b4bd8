// UnlockedHeroDetailPanelUICtrl: the basic controller the hero detail screen installs for an
// unlocked hero. It fills the header (localised name, level, the quality's maximum level, stars
// out of the quality's maximum), the six gear slots and their red dots, the red dots of the two
// tab headers and of the all-gear buttons, hides the unlock block, and queues the screen's
// guided-tutorial steps. It also carries the gear actions started from the slots and the
// all-gear buttons (unlocked_hero_detail_gear.cpp: equip, remove, replace and upgrade from the
// gear popups, wear all, upgrade all, strip all).
//
// Rules it keeps:
//  - when made it binds the wear-all dot to AnyGearEquipNotice and the upgrade-all dot to
//    AnyGearUpgradeNotice of the hero and registers with the hub (resource change, skill unlock,
//    hero level-up); the screen binds the tab dots before calling in, and each slot's dot is bound
//    when the slot is filled (GearUpgradeNotice of its gear, or GearEquipNotice of its gear type),
//    so no dot is ever checked unbound;
//  - a worn gear goes into the first slot whose number is its gear type's slot (a gear without
//    such a slot is skipped); every other slot is shown empty; every slot gets the slot-click
//    handler (OnGearSlotClick) once;
//  - CheckGearNotice checks every slot's dot in array order, then the wear-all dot, then the
//    upgrade-all dot; the wear-all and upgrade-all buttons and the tutorial checks read the last
//    result of those dots;
//  - the tutorial check (CheckTutorial) runs once, when the unlock block is set up, and takes the
//    first of its rows that applies; after an unlock on the screen it does not run (the screen
//    queues its own steps);
//  - the skill-upgrade tutorial (step 64 on the skills tab header) listens to the tab bar once:
//    the first switch to the skills tab queues steps 65 and 66 and ends the subscription, which
//    also ends with the controller; a second start while one listens adds none.
// A plain object made by the screen, living as long as it; it holds no loads of its own.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "gamedata/data/owned_gear.h"
#include "screens/hero/detail/hero_detail_observer.h"
#include "screens/hero/detail/hero_detail_panel.h"

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::GUI::Hero::HeroDetail {

class UnlockedHeroDetailPanelUICtrl : public IHeroDetailPanelUICtrl,
                                      public Observer::IOwnedResourceChangeObserver,
                                      public Observer::ISkillUnlockObserver,
                                      public Observer::IHeroLevelUpObserver,
                                      public std::enable_shared_from_this<UnlockedHeroDetailPanelUICtrl> {
 public:
  static constexpr float kInstructionWidth = 1000;
  static constexpr float kSkillInstructionWidth = 1020;

  // A missing screen raises ArgumentNullException naming "heroDetailPanel".
  UnlockedHeroDetailPanelUICtrl(HeroDetailPanel* heroDetailPanel, int32_t unlockedHeroId,
                                std::shared_ptr<Observer::ObserverManager> observerManager);
  ~UnlockedHeroDetailPanelUICtrl() override;

  void InitUnlockUI() override;
  void InitBasicInfo() override;
  void InitGear() override;
  // Called by the screen, in this order, after an unlock on the screen.
  void UpdateBasicInfoWhenUnlockHero();
  void UpdateGearWhenUnlockHero();
  void UpdateUnlockUIWhenUnlockHero();

  void CheckTabHeaderNotice();
  void CheckGearNotice();

  void OnOwnedResourceChange() override;
  void OnSkillUnlock(int32_t, int32_t, int32_t) override {}
  void OnHeroLevelUp(int32_t unlockedHeroId, int32_t level) override;

  // Fills slot i with the gear (binding an upgrade dot) or, without one, empties it (binding an
  // equip dot); the slot-click handler is added in both cases.
  void InstantiateGearSlot(size_t i, const GameData::Data::OwnedGear* ownedGear);

  // ---- the gear actions (unlocked_hero_detail_gear.cpp) ----

  // The slot-click handler added to every slot.
  void OnGearSlotClick(int32_t ownedGearId, int32_t gearId, int32_t slot);
  void OpenPopupGearDetail(int32_t ownedGearId);
  void OpenPopupGridGears(int32_t slot);
  void OpenPopupGearDetailEquip(int32_t ownedGearId, int32_t gearId);
  // Listeners of the action popup's OnRemoveEvent, OnReplaceEvent and OnUpgradeEvent.
  engine::Async OnRemoveGear(int32_t ownedGearId);
  engine::Async OnReplaceGear(int32_t currentOwnedGearId, int32_t compareOwnedGearId);
  void OnUpgradeGear(int32_t ownedGearId);
  // Listener of the equip popup's OnClickEquipEvent.
  engine::Async OnEquipGearClick(int32_t ownedGearId);
  engine::Async OnBtnWearAllGearClick();
  engine::Async OnBtnUpgradeAllGearClick();
  engine::Async OnBtnRemoveAllGearClick();

  engine::Ref<HeroDetailPanel> heroDetailPanel;
  std::shared_ptr<Observer::ObserverManager> observerManager;
  // The gear popups opened last.
  engine::Ref<Kordan::Popup::PopupUICtrl> gearDetailActionPopup;
  engine::Ref<Kordan::Popup::PopupUICtrl> gridGearPopup;
  engine::Ref<Kordan::Popup::PopupUICtrl> gearDetailEquipPopup;
  int32_t unlockedHeroId = 0;
  // The index in the screen's gearSlots of the slot tapped last.
  int32_t currentIndexGearSlotClick = 0;

 private:
  void WireAllGearButtons();
  void AddSlotClickHandler(Common::GearSlot* slot);
  void CheckTutorial();
  void ShowTutUpgradeSkill();
  engine::Button* FirstSlotButton() const;
  bool FirstSlotDotPassed() const;

  // The tab bar's subscription of the skill-upgrade tutorial; 0 when none.
  engine::EventToken skillTabToken = 0;
};

}  // namespace Palvex::GUI::Hero::HeroDetail
