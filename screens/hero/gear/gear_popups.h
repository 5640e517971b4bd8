// The gear popups: contents loaded by address into a popup shell (addresses.h). The opener fills
// each one, listens to its events and does the server work; the popups themselves call no server.
//
//   component                          content                               raises
//   GearDetailActionPopup (+ panel)    "GUI_GearDetailPanel (With action)"   OnUpgradeEvent(owned gear),
//                                                                            OnReplaceEvent(current, candidate),
//                                                                            OnRemoveEvent(owned gear)
//   GearComparePopup                   "GUI_GearComparePanel"                OnEquipReplaceClickEvent(current,
//   candidate) GearDetailEquipPopup (+ panel)     "GUI_GearDetailPanel (Equip action)"  OnClickEquipEvent(owned gear)
//   GearDetailPopup2 + ...ForShop      "GearDetailPopup2 (For Shop)"         OnBtnBuyClickEvent()
//   GridGearsForBag                    inside "GUI/GridGearsPopup"           the grid's item click (owned gear, gear)
//
// The action popup of a worn gear (its GearDetailPopup on the same object):
//  - SetOwnedGearId(id), after the opener has set the panel's OwnedGearId and called InitPanel:
//    binds the batched upgrade (gear_detail.h) with its cost display and red dot; when a
//    tutorial in progress has step 27 done and the dot passes, queues step 28 on the upgrade
//    button (instruction 800 wide at the bottom right).
//  - Upgrade: the batched upgrade; after each level-up the panel, then the animation, the costs,
//    the dot, and OnUpgradeEvent(owned gear). Destroying the popup kills its animations and sends
//    the one confirmation of its level-ups (none without a level-up).
//  - Replace: opens the gear grid ("GUI/GridGearsPopup", closes on a click outside) with the other
//    owned gears of the same gear type, in the manager's order, worn ones marked with their
//    wearer; a frame opens the compare popup (closes on a click outside; a later candidate opens
//    another one), whose equip button makes this popup raise OnReplaceEvent.
//  - Remove: raises OnRemoveEvent.
//  - DestroyPopup: closes this popup and, when its grid is still open, the last compare popup and
//    the grid.
// The buttons are wired on the first frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/resource.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "gamedata/notices/gear_notices.h"
#include "screens/hero/gear/gear_detail.h"

namespace Palvex::GUI::Gear {

using Kordan::Popup::PopupUICtrl;

class GearDetailActionPopup : public engine::Component {
 public:
  static constexpr float kTutorialInstructionWidth = 800;

  // Set in the content.
  engine::Ref<engine::Button> ButtonReplace;
  engine::Ref<engine::Button> ButtonUpgrade;
  engine::Ref<engine::Button> ButtonRemove;
  engine::Ref<GearUpgradeResources> gearUpgradeResources;
  engine::Ref<engine::Text> textNumGoldNeedToUpgrade;
  engine::Ref<GUI::Common::Notice::DotNoticeUI> noticeUpgrade;

  std::shared_ptr<GUI::Common::Notice::GearUpgradeNotice> gearUpgradeNotice;
  // The panel on the same object, found when created.
  engine::Ref<GearDetailPopup> gearDetailPanel;
  GameData::ResourceManager* resourceDataMng = nullptr;
  // The shell of this content (found on the first frame), the last compare popup and the grid.
  engine::Ref<PopupUICtrl> selfPopup;
  engine::Ref<PopupUICtrl> comparePopup;
  engine::Ref<PopupUICtrl> gridGearsPopup;

  engine::Event<int32_t> OnRemoveEvent;
  engine::Event<int32_t, int32_t> OnReplaceEvent;
  engine::Event<int32_t> OnUpgradeEvent;

  engine::Sequence sq1;
  engine::Sequence sq2;
  int32_t firstLevel = 0;
  int32_t finalLevel = 0;
  std::vector<GameData::Data::Resource> consumeResoures;
  int32_t ownedGearId = 0;

  engine::Button* BtnUpgrade() const { return ButtonUpgrade.get(); }

  void SetOwnedGearId(int32_t id);
  void OnClickButtonUpgrade();
  void AnimAfterUpgrade();
  void OnClickButtonReplace();
  void OpenPopupCompare(int32_t ownedGearSelectedId, int32_t gearId);
  void DestroyPopup();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<GameData::Data::Resource> lastLevelUpCost;
};

class GearComparePopup : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<GearDetailPopup> Current;
  engine::Ref<GearDetailPopup> Compare;
  engine::Ref<engine::Button> ButtonEquip;

  engine::Event<int32_t, int32_t> OnEquipReplaceClickEvent;
  GameData::ResourceManager* resourceDataMng = nullptr;
  int32_t currentOwnedGearId = 0;
  int32_t compareOwnedGearId = 0;

  // Current shows the current gear, Compare the candidate.
  void SetId(int32_t currentOwnedGearId, int32_t compareOwnedGearId);

  void Awake() override;
  void Start() override;
};

class GearDetailEquipPopup : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Button> buttonEquip;
  engine::Ref<GearDetailPopup> objGearDetailPanel;

  // Raised with the panel's owned gear when the equip button is clicked.
  engine::Event<int32_t> OnClickEquipEvent;

  engine::Button* ButtonEquip() const { return buttonEquip.get(); }

  void Start() override;
};

// The gear of the shop's popup, which nobody owns (owned-gear id 0).
class GearDetailPopup2 : public engine::Component {
 public:
  engine::Ref<GearDetail> gearDetail;

  void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId);
};

class GearDetailPopup2ForShop : public engine::Component {
 public:
  engine::Ref<engine::Button> btnBuy;
  engine::Event<> OnBtnBuyClickEvent;

  void Start() override;
};

// The owned gears with each worn one's frame marked with its wearer's avatar.
class GridGearsForBag : public GUI::Common::ItemFrame::GridGears {
 public:
  // One slot per entry of OwnedDatas; empty until its frame is made.
  std::vector<engine::Ref<GUI::Common::GearFrameForBag>> gearFrameForBags;

  void BeforeInstantiateItemFramesRt() override;
  GUI::Common::GearFrame* InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                               int32_t index) override;
};

}  // namespace Palvex::GUI::Gear
