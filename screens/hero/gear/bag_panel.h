// The bag: the screen of scene Bag (6). Six tabs list the owned gears of one gear type each
// (Weapon 0 .. Gloves 5: gear type tab + 1, in the manager's order) and a seventh the owned
// resources (every one but EXP with an amount above 0, in the manager's order). A tap on an item
// opens its detail pane under gojDetailWrp, at most one at a time: the gear pane
// (GearDetailForBag, with the batched upgrade of gear_detail.h and the change of wearer) or the
// resource pane (ResourceDetail). Changing tab keeps the pane; tapping the item already shown
// changes nothing. A gear pane lives for one owned gear: replacing it (another item, a resource)
// or leaving the bag destroys it, which sends the confirmation of its level-ups.
//
//  - First frame: the entrance animations (title, back, home, resource bar, tab bar); the weapon
//    tab; the first weapon focused and its pane opened; the resource bar with one counter, Gold.
//    The counter follows the gear pane's level-ups: each one's own cost reaches it through the
//    screen's resource-change list.
//  - A gear pane's level-up sets the level on the gear's frame in the grid when that frame is on
//    display; a change of wearer rebuilds the gear grid (the new wearers' avatars).
//  - Leaving: both grids release their frames; the screen's own tweens (the entrances, the
//    pane's animation, the red dots' pulse) stop with its tree, each being bound to an object of
//    it, and nothing else of the app is stopped.
//
// GridItemsForBag sits beside each grid and keeps its focus: a frame's click moves the focus
// mark (ItemFrameFocus) from the frame focused before to the new one; each build forgets the
// focus. SetItemSelected focuses a frame the grid may still be building: up to 5 attempts 100 ms
// apart while the grid has no frame for the ids, then it gives up silently.
//
// GearDetailForBag: the change of wearer. Its button opens the hero picker; a picked hero gets
// the shown gear behind the input blocker, the calls awaited one after another: strip it from its
// wearer, strip the picked hero's gear of the same type, wear it on the picked hero, and when both
// heroes had one, wear the picked hero's old gear on the first (the heroes swap). The first answer
// other than 200 ends the chain (the picker stays open; what succeeded stays applied); after the
// last one the blocker goes down, OnChangeEquipEvent is raised and the picker closes. Picking the
// hero who already wears it only closes the picker. The gear's level-ups still waiting for their
// confirmation stay on the device through the change of wearer.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "foundation/common/resource.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/stats_ui.h"
#include "screens/hero/gear/gear_detail.h"
#include "screens/hero/gear/resource_detail.h"

namespace Palvex::GUI::Bag {

class GearDetailForBag : public engine::Component {
 public:
  // Found on the same object when created.
  engine::Ref<GUI::Gear::GearDetail> GearDetail;
  engine::Ref<GUI::Gear::GearDetailWithUpgrade> GearDetailWithUpgrade;
  // Set in the content.
  engine::Ref<engine::Button> btnEquip;

  // Raised after a successful change of wearer.
  engine::Event<> OnChangeEquipEvent;

  // Opens the hero picker; a pick starts the change of wearer.
  void OnBtnEquipClick();
  // The change of wearer to the picked hero; `picker` is closed when the change is done.
  engine::Task<void> ChangeWearer(int32_t unlockedHeroId, engine::Ref<Kordan::Popup::PopupUICtrl> picker);

  void Awake() override;
  void Start() override;
};

class GridItemsForBag : public engine::Component {
 public:
  static constexpr int kSelectAttempts = 5;
  static constexpr double kSelectRetryMilliseconds = 100;

  // The ids of the focused frame; 0 and 0 when none is.
  int32_t currentArg1Selected = 0;
  int32_t currentArg2Selected = 0;

  GUI::Common::ItemFrame::IGridItems* gridItems() const;

  void OnItemClick(int32_t arg1, int32_t arg2);
  void SetItemSelected(int32_t arg1, int32_t arg2);

  void Awake() override;
  void Start() override;

 private:
  engine::Async SelectWithRetries(int32_t arg1, int32_t arg2);
  engine::Ref<engine::Component> grid;
};

class BagPanel : public engine::Component {
 public:
  enum class FilterIndex : int32_t {
    Weapon = 0,
    Armor = 1,
    Boots = 2,
    Ring = 3,
    Helmet = 4,
    Gloves = 5,
    Resources = 6
  };

  // Set in the content.
  engine::Ref<GUI::Common::FilterMenu1> filterMenu;
  engine::Ref<GUI::Common::ItemFrame::GridGears> gridGears;
  engine::Ref<GUI::Common::ItemFrame::GridResources> gridResources;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;
  engine::Ref<engine::GameObject> gojPanelTitle;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::GameObject> gojDetailWrp;
  engine::Prefab prfGearDetailForBag;
  engine::Prefab prfResourceDetail;

  // The open pane, at most one of the two.
  engine::Ref<GearDetailForBag> gearDetailForbag;
  engine::Ref<ResourceDetail> resourceDetail;
  // The screen's resource-change list: the resource bar.
  GUI::Common::Observer::ObserverManager commonObsMng;

  void OnFilterChange(int32_t filterIndex);
  void OnGridGearClickItem(int32_t ownedGearId, int32_t gearId);
  void OnGridResourceClickItem(int32_t resourceId, int32_t resourceSubtypeId);
  void RefreshGridGearItems();
  void RefreshGridResourceItems();
  std::vector<std::shared_ptr<GameData::Data::OwnedGear>> GetOwnedGearsToShow() const;
  std::vector<GameData::Data::Resource> GetOwnedResources() const;
  void InitStatsAllUI();
  void AnimationShowUI();

  void Start() override;
  void OnDestroy() override;

 private:
  bool OnResourcesTab() const;
  GridItemsForBag* FocusOf(engine::Component* grid) const;
  void DestroyGearPane();
  void DestroyResourcePane();
};

}  // namespace Palvex::GUI::Bag
