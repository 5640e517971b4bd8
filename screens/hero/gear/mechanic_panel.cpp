/*
 * Runs the gear combination screen: it fills the grids, moves picks into the slots, sends the
 * combine request and shows its outcome. A grid raises an event for a pick, the handler changes a
 * slot, and the texts and the combine dot are then worked out again from the slots. An id of 0
 * means an empty slot throughout. Start builds the gear grid before it starts the tutorial check,
 * whose later steps wait until the grid has finished building. Handlers and routines that may
 * outlast the screen hold a Ref to it and test that before touching its members.
 */
#include "screens/hero/gear/mechanic_panel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "api/client/asset_rest_client.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/base/exceptions.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/common/helper.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"
#include "screens/hero/detail/hero_detail_steps.h"
#include "screens/hero/gear/mechanic_result.h"

namespace Palvex::GUI::Mechanic {

namespace {

using Define::TutorialStep;
using GameData::Data::OwnedGear;
using OwnedGearPtr = std::shared_ptr<OwnedGear>;
namespace AnimShowUI = Common::AnimShowUI;

constexpr int32_t kGold = Define::Id(Define::Resource::Gold);
constexpr int32_t kGem = Define::Id(Define::Resource::Gem);
constexpr int32_t kDailyQuestCombineGear = 6;
// The instruction panel of the combine-gear tutorial's steps.
constexpr Hero::Instruction kInstruction{1160, Hero::InstructionPlace::RightBot};
constexpr float kTutorialStartSeconds = 0.5f;
constexpr float kTutorialTabSeconds = 0.3f;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

// The blocker is given its own end time, so no Hide has to be paired with this call. The tutorial
// waits use the same number of seconds, which keeps input shut until the next step is queued.
void ShowBlocker(float seconds) {
  Palvex::Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide(seconds);
}

// A focus step with the instruction panel of this screen, and `shown` once it is up.
void QueueStep(int32_t step, engine::Button* button, std::function<void()> shown = {}) {
  VSBattle::Lobby::QueueButtonFocusStep(
      step, engine::Ref<engine::Button>(button), [shown = std::move(shown)](Kordan::Popup::PopupUICtrl* popup) {
        // A popup without content or without a mask component keeps its own instruction layout;
        // the step still goes on.
        if (popup && popup->ContentGO()) {
          if (auto* mask = popup->ContentGO()->GetComponent<TutorialMask::BaseTutorialUIMask>()) {
            mask->SetInstructionSizeNPlace(kInstruction.width, kInstruction.place);
          }
        }
        // Runs even when no mask was found, because the tab listeners of later steps are hung on
        // this callback.
        if (shown) shown();
      });
}

}  // namespace

// The gem tab is left out of the map on purpose: a lookup that finds nothing is how the gear list
// code knows that a tab has no gear type.
MechanicPanel::MechanicPanel()
    : mapFilterIndexToGearType{{0, Define::Id(Define::GearType::Weapon)}, {1, Define::Id(Define::GearType::Armor)},
                               {2, Define::Id(Define::GearType::Boots)},  {3, Define::Id(Define::GearType::Ring)},
                               {4, Define::Id(Define::GearType::Helmet)}, {5, Define::Id(Define::GearType::Gloves)}} {}

void MechanicPanel::Awake() {
  // Registers the stats bar, so the consumed resources announced after a combine reach it.
  commonObserverMng.AddResourcesChangeObserver(statsAllUI.get());
  // Must exist before Start, which hands this same object to the dot. Sharing it lets the panel
  // change the slot ids and have the dot judge the new ones.
  gearCombineNotice = std::make_shared<Common::Notice::GearCombineNotice>();
}

void MechanicPanel::Start() {
  // Brings the flag and the overlay into step, whatever state the overlay was saved in.
  SetIsCombining(false);
  AnimShowUI::AnimTitlePanelShowUI(gojTitlePanel.get()).Show();
  AnimShowUI::AnimButtonBackShowUI(btnBack.get()).Show();
  AnimShowUI::AnimButtonHomeShowUI(btnHome.get()).Show();
  AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
  AnimShowUI::AnimFilterShowUI(filterMenu->gameObject()).Show();
  AnimShowUI::AnimMechanicShowUI(gojLeftPanel.get()).Show();
  noticeCombine->SetNoticeCtrl(gearCombineNotice);

  // The events can be raised after this component is gone; the handlers then see an empty Ref and
  // do nothing.
  engine::Ref<MechanicPanel> self(this);
  filterMenu->OnActiveItemChangeEvent.Add(
      [self](int32_t index) {
        if (self) self->OnFilterChange(index);
      },
      this);
  // The first list is set by hand, since the filter handler runs on a tab change.
  gridGearsForCombine->OwnedDatas = GetOwnedGearsToShow();
  gridGearsForCombine->InstantiateItemFrames();
  gridGearsForCombine->OnAddGearToCombineSlotEvent.Add([self](int32_t ownedGearId, int32_t gearId) {
    if (self) self->OnAddGearToCombineSlot(ownedGearId, gearId);
  });
  gridGearsForCombine->OnRemoveGearCombineSlotEvent.Add([self](int32_t ownedGearId, int32_t gearId) {
    if (self) self->OnRemoveGearCombineSlot(ownedGearId, gearId);
  });
  gridResourcesForCombine->OnAddResourceToCombineSlotEvent.Add([self](int32_t resourceId, int32_t subtypeId) {
    if (self) self->OnAddResourceCombineSlot(resourceId, subtypeId);
  });
  gridResourcesForCombine->OnRemoveResourceCombineSlotEvent.Add([self](int32_t resourceId, int32_t subtypeId) {
    if (self) self->OnRemoveResourceoCombineSlot(resourceId, subtypeId);
  });
  // The screen opens on the gear grid; OnFilterChange swaps the two grids from here on.
  gridResourcesForCombine->gameObject()->SetActive(false);
  resourceSlot->OnSlotClickEvent.Add([self](int32_t resourceId, int32_t subtypeId) {
    if (self) self->OnResourceCombineSlotClick(resourceId, subtypeId);
  });
  for (const auto& slot : gearSlots) {
    slot->OnSlotClickEvent.Add([self](int32_t ownedGearId) {
      if (self) self->OnGearCombineSlotClick(ownedGearId);
    });
  }
  btnCombine->onClick.AddListener(
      [self] {
        if (self) self->OnButtonCombineClick();
      },
      this);
  statsAllUI->Instantiate({GameData::Data::Resource{kGold, 0, Resources().GetOwnedResource(kGold, 0).Amount}});
  StartCoroutine(CheckTutorialCombineGearRt());
  CheckTabHeaderNotice();
}

void MechanicPanel::OnDestroy() {
  // An effect routine cut short by the screen's end does not reach its own release, so the
  // remaining handles are released here. Clearing the queue then keeps them from being released
  // twice.
  for (auto& effect : effects) effect.Release();
  effects.clear();
}

// The flag refuses a second press and the overlay covers the screen; change both through here so
// they can't drift apart.
void MechanicPanel::SetIsCombining(bool value) {
  isCombining = value;
  PanelOverlay->SetActive(value);
}

// --- the gear list ---

std::vector<OwnedGearPtr> MechanicPanel::GetOwnedGearsToShow() const {
  // On the gem tab the lookup finds no type and the list is empty.
  const auto type = mapFilterIndexToGearType.find(filterMenu->ActiveIndex());
  return type == mapFilterIndexToGearType.end() ? std::vector<OwnedGearPtr>{} : GetOwnedGearsToShow(type->second);
}

std::vector<OwnedGearPtr> MechanicPanel::GetOwnedGearsToShow(int32_t gearType) {
  std::vector<OwnedGearPtr> gears = Resources().GetOwnedGearsByGearType(gearType);
  Palvex::Common::Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(gears);
  std::set<int32_t> combinable;
  // Flattens the candidate groups into one set of owned-gear ids, as the runs below just need to
  // know whether they hold a candidate.
  for (const auto& ids : Common::Notice::MechanicNotice().CombineCandidates(gearType))
    combinable.insert(ids.begin(), ids.end());

  // A half-open index range [begin, end) into the sorted list, with the key its gears share.
  struct Run {
    size_t begin, end;
    int32_t gearId, quality;
  };
  std::vector<Run> runs;
  std::vector<bool> inCombinableRun(gears.size(), false);
  // Cuts the list where gear id or quality changes. With (id, quality) pairs (4,1) (4,2) (4,2)
  // (4,2) the runs are [0,1) and [1,4); if just the second holds a candidate, the indices are
  // shown as 1, 2, 3, 0. An empty list skips the loop.
  for (size_t begin = 0; begin < gears.size();) {
    size_t end = begin + 1;
    while (end < gears.size() && gears[end]->GearId == gears[begin]->GearId &&
           gears[end]->Quality == gears[begin]->Quality)
      ++end;
    const bool holdsCandidate =
        std::any_of(gears.begin() + static_cast<std::ptrdiff_t>(begin),
                    gears.begin() + static_cast<std::ptrdiff_t>(end),
                    [&](const OwnedGearPtr& g) { return combinable.count(g->OwnedGearId) > 0; });
    // The whole run moves forward, not just its candidates, so equal gears stay side by side.
    if (holdsCandidate) {
      runs.push_back({begin, end, gears[begin]->GearId, gears[begin]->Quality});
      std::fill(inCombinableRun.begin() + static_cast<std::ptrdiff_t>(begin),
                inCombinableRun.begin() + static_cast<std::ptrdiff_t>(end), true);
    }
    begin = end;
  }
  // One key can occur in several runs when another quality stands between them: (7,2) (7,1) (7,2)
  // becomes (7,1) (7,2) (7,2). The stable sort keeps the two equal runs in their earlier order.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.gearId != b.gearId ? a.gearId < b.gearId : a.quality < b.quality;
  });
  std::vector<OwnedGearPtr> shown;
  shown.reserve(gears.size());
  for (const Run& run : runs)
    shown.insert(shown.end(), gears.begin() + static_cast<std::ptrdiff_t>(run.begin),
                 gears.begin() + static_cast<std::ptrdiff_t>(run.end));
  // Adds what no run took, so each gear appears exactly once.
  for (size_t i = 0; i < gears.size(); ++i) {
    if (!inCombinableRun[i]) shown.push_back(gears[i]);
  }
  return shown;
}

// --- tabs ---

void MechanicPanel::OnFilterChange(int32_t filterIndex) {
  // Both branches fetch their data afresh, so a grid that was hidden during a combine is brought
  // up to date when its tab opens.
  if (filterIndex == kGemTab) {
    gridResourcesForCombine->gameObject()->SetActive(true);
    gridGearsForCombine->gameObject()->SetActive(false);
    gridResourcesForCombine->OwnedDatas = Resources().GetOwnedResources(kGem);
    gridResourcesForCombine->InstantiateItemFrames();
    return;
  }
  gridResourcesForCombine->gameObject()->SetActive(false);
  gridGearsForCombine->gameObject()->SetActive(true);
  gridGearsForCombine->OwnedDatas = GetOwnedGearsToShow();
  gridGearsForCombine->InstantiateItemFrames();
}

void MechanicPanel::CheckTabHeaderNotice() {
  const Common::Notice::MechanicNotice notice;
  for (const auto& [index, gearType] : mapFilterIndexToGearType) {
    // The dots come from the content, so the list may be shorter than the map or hold empty
    // entries; those tabs are skipped.
    if (static_cast<size_t>(index) < tabNotices.size() && tabNotices[static_cast<size_t>(index)]) {
      tabNotices[static_cast<size_t>(index)]->SetNotice(notice.CheckHaveNotice(gearType));
    }
  }
}

// --- slots ---

void MechanicPanel::WriteGoldNeed(int32_t quality, int32_t level) {
  int32_t gold = 0;
  // Costs are looked up by the quality to be reached: a gear of quality 2 asks for the entry of 3.
  // The first Gold entry counts, and without one the text shows 0.
  for (const auto& cost : Resources().GetAmountForCombineGear(quality + 1, level)) {
    if (cost.ResourceId == kGold) {
      gold = cost.Amount;
      break;
    }
  }
  textGoldNeedToCombine->SetText(Common::WholeText(gold));
}

void MechanicPanel::OnAddGearToCombineSlot(int32_t ownedGearId, int32_t) {
  // Slots fill from the left, so a gap left by a removal is the next to be filled: with ids {11,
  // 0, 13} the pick goes into slot 1.
  const auto free = std::find_if(gearSlots.begin(), gearSlots.end(), [](const auto& s) { return s->OwnedGearId == 0; });
  if (free != gearSlots.end()) {
    gridGearsForCombine->MarkGear(ownedGearId);
    gridGearsForCombine->DisableGearsExcept();
    (*free)->OwnedGearId = ownedGearId;
    (*free)->LoadImage();
  }
  // The id must belong to an owned gear, as the result is used without a null check.
  const auto gear = Resources().GetOwnedGearById(ownedGearId);
  WriteGoldNeed(gear->Quality, gear->Level);
  textSuccessRate->SetText(GetDisplaySuccessRate());
  CheckNotice();
}

void MechanicPanel::OnRemoveGearCombineSlot(int32_t ownedGearId, int32_t) { OnGearCombineSlotClick(ownedGearId); }

// Serves both a click on a slot and a second click on a gear in the grid, so both ways out leave
// the same state.
void MechanicPanel::OnGearCombineSlotClick(int32_t ownedGearId) {
  const auto slot =
      std::find_if(gearSlots.begin(), gearSlots.end(), [&](const auto& s) { return s->OwnedGearId == ownedGearId; });
  if (slot != gearSlots.end()) {
    (*slot)->OwnedGearId = 0;
    (*slot)->UnloadImage();
  }
  const bool othersSlotted =
      std::any_of(gearSlots.begin(), gearSlots.end(), [](const auto& s) { return s->OwnedGearId != 0; });
  // The grid mark goes even if no slot held this id.
  gridGearsForCombine->UnmarkGear(ownedGearId);
  // While another gear is slotted, cost and rate stay as they are. Once the last one leaves, the
  // rate is worked out again, because a slotted gem still counts towards it.
  if (!othersSlotted) {
    textGoldNeedToCombine->SetText("0");
    textSuccessRate->SetText(GetDisplaySuccessRate());
    gridGearsForCombine->EnableAndUnmarkAllGears();
  }
  CheckNotice();
}

// The combine notice is given the three gear ids and no gem, so a gem change updates the rate text
// but does not recheck the dot.
void MechanicPanel::OnAddResourceCombineSlot(int32_t resourceId, int32_t resourceSubtypeId) {
  resourceSlot->ResourceId = resourceId;
  resourceSlot->ResourceSubtypeId = resourceSubtypeId;
  resourceSlot->LoadImage();
  gridResourcesForCombine->CheckResource(resourceId, resourceSubtypeId);
  gridResourcesForCombine->DisableAll();
  textSuccessRate->SetText(GetDisplaySuccessRate());
}

void MechanicPanel::OnRemoveResourceoCombineSlot(int32_t resourceId, int32_t resourceSubtypeId) {
  resourceSlot->ResourceId = 0;
  resourceSlot->ResourceSubtypeId = 0;
  resourceSlot->UnloadImage();
  gridResourcesForCombine->UncheckResource(resourceId, resourceSubtypeId);
  gridResourcesForCombine->EnableAll();
  textSuccessRate->SetText(GetDisplaySuccessRate());
}

void MechanicPanel::OnResourceCombineSlotClick(int32_t resourceId, int32_t resourceSubtypeId) {
  OnRemoveResourceoCombineSlot(resourceId, resourceSubtypeId);
}

int32_t MechanicPanel::CalculateSuccessRate() const {
  int32_t rate = 0;
  // Takes the first filled slot, since slot 0 can be emptied while the others stay filled: {0, 0,
  // 31} gives 31. One gear stands for the group because slotted gears share a quality.
  int32_t slotted = gearSlots[0]->OwnedGearId;
  for (const auto& slot : gearSlots) {
    if (slotted == 0) slotted = slot->OwnedGearId;
  }
  if (slotted != 0) rate += Resources().GetDF_GearQuality(Resources().GetOwnedGearById(slotted)->Quality).CombineRate;
  // The gem counts even with no gear slotted. A CombineRate of 60 and a gem change of 50 give 110,
  // shown as 100%.
  if (resourceSlot->ResourceId == kGem)
    rate += Resources().GetDF_Gem(resourceSlot->ResourceSubtypeId).SuccessRateChange;
  return std::min(rate, 100);
}

std::string MechanicPanel::GetDisplaySuccessRate() const { return Common::WholeText(CalculateSuccessRate()) + "%"; }

void MechanicPanel::SetSlotIdsOnNotice() {
  gearCombineNotice->SetOwnedGearIds({gearSlots[0]->OwnedGearId, gearSlots[1]->OwnedGearId, gearSlots[2]->OwnedGearId});
}

// The ids must be written first, or the dot would judge the slots as they were before the change.
void MechanicPanel::CheckNotice() {
  SetSlotIdsOnNotice();
  noticeCombine->CheckNotice();
}

// --- combining ---

engine::Async MechanicPanel::OnButtonCombineClick() {
  if (isCombining) co_return;
  // Refreshes the ids, so the check below judges the slots as they are at this press.
  SetSlotIdsOnNotice();
  const Common::Notice::NoticeResult notice = gearCombineNotice->CheckHaveNotice();
  if (!notice.Pass) {
    Common::Popup::MessageErrorPopupBuilder().SetMessage(notice.Message.value_or("")).Show();
    co_return;
  }
  // The screen may close during the request or the waits, so members are reached through this Ref
  // once the first co_await has passed.
  engine::Ref<MechanicPanel> self(this);
  Palvex::Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide();
  SetIsCombining(true);
  // Starts alongside the request and is not awaited, so the effect plays while the answer is on
  // its way.
  StartCoroutine(PlayEffectCombine());
  auto client = std::make_shared<RestClient::AssetRestClient>();
  // 0 tells the server that no gem is used.
  const int32_t gemId = resourceSlot->ResourceId == kGem ? resourceSlot->ResourceSubtypeId : 0;
  const auto response = co_await client->CombineGear(gearSlots[0]->OwnedGearId,
                                                     {gearSlots[1]->OwnedGearId, gearSlots[2]->OwnedGearId}, gemId);
  if (response.HttpStatusCode != 200) {
    co_await engine::Delay(kWaitAfterFailureMs);
  } else {
    co_await engine::Delay(kWaitAfterSuccessMs);
    if (self) {
      const auto& reply = response.Data;
      ShowResult(reply.is_succeeded, reply.combined_gear.owned_gear_id);
      commonObserverMng.NotifyResourcesChangeObservers(
          Extension::ConvertData::ConvertConsumedResource(reply.consumed_resources));
      // Marks go before the rebuild, so the new frames don't start from the picks just spent.
      gridGearsForCombine->ClearMarkOwnedGearIds();
      gridResourcesForCombine->CleanMarkResources();
      RebuildShownGrid();
      // The slots must be empty before the rate and the notice are refreshed: both work from the
      // slotted ids, which may name gears the combine has consumed.
      EmptySlots();
      textGoldNeedToCombine->SetText("0");
      textSuccessRate->SetText(GetDisplaySuccessRate());
      CheckNotice();
      statsAllUI->UpdateAmount({Resources().GetOwnedResource(kGold, 0)});
    }
    // Stands outside the screen test on purpose: an answered combine counts even if the player has
    // left, and whether it succeeded or failed.
    GameData::LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(
        kDailyQuestCombineGear);
  }
  // Tested again after the waits. Both outcomes end here, so the button works again after a failed
  // request too.
  if (self) {
    SetIsCombining(false);
    CheckTabHeaderNotice();
  }
  client->Dispose();
}

void MechanicPanel::ShowResult(bool succeeded, int32_t combinedOwnedGearId) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                                          .SetContentPrefab(succeeded ? refMechanicSuccess : refMechanicFail)
                                          .SetCloseOnClickOutside()
                                          .Show();
  // The failure popup needs no data.
  if (!succeeded) return;
  auto* success = popup->ContentGO() ? popup->ContentGO()->GetComponent<MechanicSuccess>() : nullptr;
  if (!success) return;
  // The reply gives just the id; the details come from the owned gears, which must already hold
  // the combined gear.
  const auto gear = Resources().GetOwnedGearById(combinedOwnedGearId);
  success->GearDetail->InitUI(gear->GearId, gear->Level, gear->Quality, gear->OwnedGearId);
}

void MechanicPanel::RebuildShownGrid() {
  // Just the visible grid is rebuilt; the other gets new data when its tab is opened.
  if (gridGearsForCombine->gameObject()->activeInHierarchy()) {
    gridGearsForCombine->OwnedDatas = GetOwnedGearsToShow();
    gridGearsForCombine->InstantiateItemFrames();
  } else {
    gridResourcesForCombine->OwnedDatas = Resources().GetOwnedResources(kGem);
    gridResourcesForCombine->InstantiateItemFrames();
  }
}

// Clears ids and images only. The caller resets the grid marks, the texts and the dot.
void MechanicPanel::EmptySlots() {
  for (const auto& slot : gearSlots) {
    slot->OwnedGearId = 0;
    slot->UnloadImage();
  }
  resourceSlot->ResourceId = 0;
  resourceSlot->ResourceSubtypeId = 0;
  resourceSlot->UnloadImage();
}

engine::Routine MechanicPanel::PlayEffectCombine() {
  Palvex::Audio::AudioManager::Instance()->PlayCombineGear();
  auto effect = engine::Assets::InstantiateAsync(refCombineEffect, gojEffectAnchor->transform());
  // Queued right away, before the load has finished, so OnDestroy can release an effect that is
  // still loading.
  effects.push_back(effect);
  co_await engine::WaitForSeconds(kEffectSeconds);
  // Every effect lives as long: the oldest one is this one.
  effects.front().Release();
  effects.pop_front();
}

// --- the combine-gear tutorial ---

void MechanicPanel::ListenNextTabChange(std::function<void(int32_t)> handler) {
  engine::Ref<MechanicPanel> self(this);
  // The token isn't known until Add returns, so the listener reads it from the member when it
  // fires. There is room for one token: start a new listen after the last one has fired, or the
  // earlier one can't be removed.
  tabListener = filterMenu->OnActiveItemChangeEvent.Add([self, handler = std::move(handler)](int32_t index) {
    if (!self) return;
    self->filterMenu->OnActiveItemChangeEvent.Remove(self->tabListener);
    handler(index);
  });
}

engine::Routine MechanicPanel::CheckTutorialCombineGearRt() {
  if (!Hero::Valid(Step(TutorialStep::CombineGear_ChooseTab))) co_return;
  ShowBlocker(kTutorialStartSeconds);
  co_await engine::WaitForSeconds(kTutorialStartSeconds);
  const Common::Notice::MechanicNotice notice;
  // The map is ordered by tab index, so this finds the leftmost tab with a combinable group.
  const auto tab = std::find_if(mapFilterIndexToGearType.begin(), mapFilterIndexToGearType.end(),
                                [&](const auto& entry) { return notice.CheckHaveNotice(entry.second); });
  if (tab == mapFilterIndexToGearType.end()) throw engine::Exception("Dont have tab with notice");
  // The first tab skips the choose-tab step and its wait.
  if (tab->first == 0) {
    co_await QueueAddGearStepsRt(0);
    co_return;
  }
  engine::GameObject* header = filterMenu->GetTabHeaderByIndex(tab->first);
  auto* button = header ? header->GetComponentInChildren<engine::Button>() : nullptr;
  engine::Ref<MechanicPanel> self(this);
  VSBattle::Lobby::QueueButtonFocusStep(Step(TutorialStep::CombineGear_ChooseTab), engine::Ref<engine::Button>(button),
                                        [self](Kordan::Popup::PopupUICtrl*) {
                                          if (!self) return;
                                          // Listening starts once the step's popup is up, so
                                          // earlier tab changes don't count.
                                          self->ListenNextTabChange([self](int32_t) {
                                            // Holds the tab still until the gear steps are queued,
                                            // because they point at buttons of the grid now being
                                            // built.
                                            self->filterMenu->DisableChangeTab = true;
                                            ShowBlocker(kTutorialTabSeconds);
                                            self->StartCoroutine(self->QueueAddGearStepsRt(kTutorialTabSeconds));
                                          });
                                        });
}

engine::Routine MechanicPanel::QueueAddGearStepsRt(float waitSeconds) {
  if (waitSeconds > 0) co_await engine::WaitForSeconds(waitSeconds);
  // The frames must stand before their buttons can be looked up. A grid that is gone ends the wait
  // too.
  co_await engine::WaitUntil([grid = gridGearsForCombine] { return !grid || !grid->IsBuilding(); });
  try {
    QueueAddGearSteps();
  } catch (...) {
    // Without this an exception would leave the tabs locked.
    filterMenu->DisableChangeTab = false;
    throw;
  }
  filterMenu->DisableChangeTab = false;
}

void MechanicPanel::QueueAddGearSteps() {
  const int32_t gearId = gridGearsForCombine->GetGearIdCanCombineWithNotWorn();
  Common::GearFrame* gear1 = gridGearsForCombine->GetFirstGearByGearId(gearId);
  // Collects the ids already chosen, so the three steps point at different gears: after 11 and 12,
  // the third search leaves both out. A missing frame adds 0 and its step gets a null button.
  std::vector<int32_t> taken{gear1 ? gear1->OwnedGearId : 0};
  Common::GearFrame* gear2 = gridGearsForCombine->GetGearNotWorn(gearId, taken);
  taken.push_back(gear2 ? gear2->OwnedGearId : 0);
  Common::GearFrame* gear3 = gridGearsForCombine->GetGearNotWorn(gearId, taken);
  const auto buttonOf = [](Common::GearFrame* frame) { return frame ? frame->Button() : nullptr; };
  QueueStep(Step(TutorialStep::CombineGear_AddGear1), buttonOf(gear1));
  QueueStep(Step(TutorialStep::CombineGear_AddGear2), buttonOf(gear2));
  QueueStep(Step(TutorialStep::CombineGear_AddGear3), buttonOf(gear3));
  engine::Ref<MechanicPanel> self(this);
  QueueStep(Step(TutorialStep::CombineGear_SwitchTab), filterMenu->GetLastButtonHeader(), [self] {
    if (!self) return;
    self->ListenNextTabChange([self](int32_t index) {
      self->filterMenu->DisableChangeTab = true;
      // Another tab ends the listen: the tabs open again and no gem steps are queued.
      if (index != kGemTab) {
        self->filterMenu->DisableChangeTab = false;
        return;
      }
      ShowBlocker(kTutorialTabSeconds);
      self->StartCoroutine(self->QueueGemStepsRt(index));
    });
  });
}

engine::Routine MechanicPanel::QueueGemStepsRt(int32_t) {
  co_await engine::WaitForSeconds(kTutorialTabSeconds);
  co_await engine::WaitUntil([grid = gridResourcesForCombine] { return !grid || !grid->IsBuilding(); });
  engine::Button* gem = nullptr;
  // The lookup can throw; the tabs are unlocked before the exception goes on.
  try {
    gem = gridResourcesForCombine->GetButtonGem();
  } catch (...) {
    filterMenu->DisableChangeTab = false;
    throw;
  }
  QueueStep(Step(TutorialStep::CombineGear_AddGem), gem);
  QueueStep(Step(TutorialStep::CombineGear_Combine), btnCombine.get());
  filterMenu->DisableChangeTab = false;
}

}  // namespace Palvex::GUI::Mechanic
