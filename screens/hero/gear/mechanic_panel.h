// MechanicPanel: the screen of the gear combination scene (SceneEnum Mechanic, 4). The player puts
// three owned gears of one gear id and quality into the three gear slots (slot 0 the main one, 1 and
// 2 the sub ones), may add one gem into the gem slot, and presses Combine: the server decides
// whether the combination to the next quality succeeds, names the gears it consumed and, on
// success, returns the combined gear in the place of the owned gear with its owned-gear id.
//
// Seven tabs: the six gear types (FilterIndex 0 to 5: Weapon, Armor, Boots, Ring, Helmet, Gloves)
// show the gear grid, tab 6 the gem grid (combine_grids.h). The slots and marks stay as they are
// when the tab changes, so gears of another type stay slotted.
//
// Rules it keeps:
//  - a tab's gear list: the owned gears of its type in the mechanic order
//    (Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel), cut into maximal runs of
//    one gear id and quality; the runs that hold a combination the mechanic notice tries
//    (MechanicNotice::CombineCandidates: a gear with two unworn pieces of its gear id and quality
//    after it, none Legendary) come first, by gear id and then quality ascending, each in the
//    mechanic order; every other gear follows in the mechanic order. So the runs shown first are
//    exactly those behind the tab's red dot (which also asks for the gold);
//  - a pick goes into the first empty gear slot (none when all three are filled); the cost text
//    shows the Gold of combining the clicked gear into its next quality at its level (even when
//    nothing was slotted); the rate text is "{0}%" of the slotted gears' quality's CombineRate
//    plus the slotted gem's SuccessRateChange, at most 100;
//  - removing the last slotted gear sets the cost to "0" and makes every gear frame but the
//    Legendary ones pickable again;
//  - Combine asks GearCombineNotice of the three slots first (its message in the error toast when
//    it fails); then one request at a time (IsCombining, with PanelOverlay over the screen): on 200
//    it waits 1 s, opens the success popup (the combined gear's detail) or the failure popup,
//    tells the gold bar of the spending, clears slots, marks and ticks, rebuilds the shown grid and
//    counts the daily quest CombineGear; on another status it waits 1.5 s and keeps everything as
//    it was, so the press can be repeated. Both waits are real time, whatever the time scale;
//  - the Combine button's red dot is GearCombineNotice of the slots, checked after every change of
//    the slots; the tabs' red dots are MechanicNotice per gear type, checked on the first frame and
//    after every press that got past the notice;
//  - the combine effect is created under its anchor for 1.5 s of game time with its sound; an
//    effect still up when the screen goes is given back with it;
//  - the combine-gear tutorial (steps 77 to 83) runs once the gear grid stands: the tab with the
//    first combinable group, three of its gears, the gem tab, a gem and Combine. The two tab
//    listeners each end at their first tab change; tab changes are refused only during their
//    0.3 s waits;
//  - every tween the screen starts is bound to an object of its tree; the back and home buttons get
//    their action from the content.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/notices/dot_notice_ui.h"
#include "gamedata/notices/gear_notices.h"
#include "screens/hero/gear/combine_grids.h"
#include "screens/hero/gear/combine_slots.h"

namespace Palvex::GUI::Mechanic {

class MechanicPanel : public engine::Component {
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
  static constexpr int32_t kGemTab = static_cast<int32_t>(FilterIndex::Resources);
  // The real-time waits after a combine's answer.
  static constexpr int32_t kWaitAfterSuccessMs = 1000;
  static constexpr int32_t kWaitAfterFailureMs = 1500;
  // The life of the combine effect, in game seconds.
  static constexpr float kEffectSeconds = 1.5f;
  static constexpr float kLeftPanelFadeSeconds = 1;

  // Set in the content.
  engine::Ref<Common::FilterMenu1> filterMenu;
  // One red dot per gear tab, in tab order (the gem tab has none).
  std::vector<engine::Ref<Common::Notice::DotNoticeUI>> tabNotices;
  engine::Ref<GridGearsForCombine> gridGearsForCombine;
  engine::Ref<GridResourcesForCombine> gridResourcesForCombine;
  engine::Ref<MechanicCombineResourceSlot> resourceSlot;
  std::array<engine::Ref<MechanicCombineGearSlot>, 3> gearSlots;
  engine::Ref<engine::Button> btnCombine;
  engine::Ref<Common::Notice::DotNoticeUI> noticeCombine;
  engine::Ref<engine::GameObject> gojEffectAnchor;
  std::string refCombineEffect;
  engine::Ref<Common::StatsAllUI> statsAllUI;
  engine::Ref<engine::GameObject> gojTitlePanel;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::GameObject> gojLeftPanel;
  engine::Ref<engine::Text> textGoldNeedToCombine;
  engine::Ref<engine::Text> textSuccessRate;
  engine::Ref<engine::GameObject> PanelOverlay;
  std::string refMechanicSuccess;
  std::string refMechanicFail;

  // Tab index to gear type (tabs 0 to 5).
  const std::map<int32_t, int32_t> mapFilterIndexToGearType;
  std::shared_ptr<Common::Notice::GearCombineNotice> gearCombineNotice;
  Common::Observer::ObserverManager commonObserverMng;

  MechanicPanel();

  bool IsCombining() const { return isCombining; }
  void SetIsCombining(bool value);

  // The gear list of the active tab (see the header).
  std::vector<std::shared_ptr<GameData::Data::OwnedGear>> GetOwnedGearsToShow() const;
  static std::vector<std::shared_ptr<GameData::Data::OwnedGear>> GetOwnedGearsToShow(int32_t gearType);
  // The rate shown: the slotted gears' CombineRate plus the gem's change, at most 100.
  int32_t CalculateSuccessRate() const;
  std::string GetDisplaySuccessRate() const;

  void OnFilterChange(int32_t filterIndex);
  void OnAddGearToCombineSlot(int32_t ownedGearId, int32_t gearId);
  void OnRemoveGearCombineSlot(int32_t ownedGearId, int32_t gearId);
  void OnGearCombineSlotClick(int32_t ownedGearId);
  void OnAddResourceCombineSlot(int32_t resourceId, int32_t resourceSubtypeId);
  void OnRemoveResourceoCombineSlot(int32_t resourceId, int32_t resourceSubtypeId);
  void OnResourceCombineSlotClick(int32_t resourceId, int32_t resourceSubtypeId);
  engine::Async OnButtonCombineClick();
  void CheckNotice();
  void CheckTabHeaderNotice();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetSlotIdsOnNotice();
  void WriteGoldNeed(int32_t quality, int32_t level);
  void EmptySlots();
  void RebuildShownGrid();
  engine::Routine PlayEffectCombine();
  void ShowResult(bool succeeded, int32_t combinedOwnedGearId);

  // The combine-gear tutorial.
  engine::Routine CheckTutorialCombineGearRt();
  void QueueAddGearSteps();
  // Steps 78 to 81, after `waitSeconds` and once the gear grid stands.
  engine::Routine QueueAddGearStepsRt(float waitSeconds);
  engine::Routine QueueGemStepsRt(int32_t index);
  // Listens to the next tab change only.
  void ListenNextTabChange(std::function<void(int32_t)> handler);

  bool isCombining = false;
  engine::EventToken tabListener = 0;
  // The combine effects up, oldest first.
  std::deque<engine::AssetHandle<engine::GameObject*>> effects;
};

}  // namespace Palvex::GUI::Mechanic
