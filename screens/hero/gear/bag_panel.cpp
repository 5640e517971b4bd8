/*
 * Runs the bag screen: a filter menu switches between a gear grid and a resource grid, and a click
 * on a frame opens the matching detail pane in a shared wrapper. At most one pane exists at a
 * time, since each click handler first destroys the other kind. GridItemsForBag sits beside each
 * grid and moves the focus mark between frames. Changes made in the gear pane return as events: an
 * upgrade updates one frame, a change of wearer rebuilds the gear grid.
 */
#include "screens/hero/gear/bag_panel.h"

#include <optional>
#include <utility>

#include "api/client/asset_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "foundation/common/exceptions.h"
#include "foundation/gui/anim_show_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_list_popup.h"
#include "screens/hero/gear/input_block.h"

namespace Palvex::GUI::Bag {

namespace {

using GameData::Data::Resource;
using GUI::Common::Exceptions::NotHaveGearException;
using GUI::Common::Exceptions::NotHaveResourceException;
using GUI::Common::ItemFrame::IGridItems;
using GUI::Common::ItemFrame::ItemFrameFocus;

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

void SetFocus(engine::GameObject* frame, bool focus) {
  if (auto* mark = frame->GetComponent<ItemFrameFocus>()) mark->SetIsFocus(focus);
}

}  // namespace

// --- GearDetailForBag ---

void GearDetailForBag::Awake() {
  GearDetail = GetComponent<GUI::Gear::GearDetail>();
  GearDetailWithUpgrade = GetComponent<GUI::Gear::GearDetailWithUpgrade>();
}

void GearDetailForBag::Start() {
  btnEquip->onClick.AddListener(
      [self = engine::Ref<GearDetailForBag>(this)] {
        if (self) self->OnBtnEquipClick();
      },
      this);
}

void GearDetailForBag::OnBtnEquipClick() {
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder(GUI::Hero::kHeroListPopupAddress).SetCloseOnClickOutside().Show();
  auto* picker = popup->ContentGO()->GetComponentInChildren<GUI::Hero::HeroListPopup>(true);
  picker->OnHeroFrameClick.Add(
      [self = engine::Ref<GearDetailForBag>(this),
       shell = engine::Ref<Kordan::Popup::PopupUICtrl>(popup)](int32_t, int32_t unlockedHeroId) {
        if (self) engine::Forget(self->ChangeWearer(unlockedHeroId, shell));
      });
}

// Moves the shown gear to the chosen hero through up to four requests, each awaited before the
// next. Say gear 10 is on hero 1 and hero 2 wears gear 20 of the same type: 10 leaves hero 1, 20
// leaves hero 2, 10 goes on hero 2, then 20 goes on hero 1. For a gear nobody wears, the first and
// last requests are skipped. A reply other than 200 ends the sequence there, with no event raised
// and the picker left open.
engine::Task<void> GearDetailForBag::ChangeWearer(int32_t unlockedHeroId,
                                                  engine::Ref<Kordan::Popup::PopupUICtrl> picker) {
  engine::Ref<GearDetailForBag> self(this);
  std::optional<GUI::Gear::InputBlock> block;
  block.emplace();
  Palvex::Common::OneUseClient<RestClient::AssetRestClient> client;
  const int32_t sourceGear = GearDetail->OwnedGearId();
  const auto gear = Resources().GetOwnedGearById(sourceGear);
  // Read before the first request, because stripping the gear may change the record and the last
  // step still needs the former wearer.
  const int32_t sourceHero = gear->WornUnlockedHeroId;
  if (sourceHero > 0 && sourceHero == unlockedHeroId) {
    if (picker) picker->DestroyPopup();
    co_return;
  }
  const auto worn = Resources().GetOwnedGearWornByUnlockedHeroId(unlockedHeroId, gear->GearTypeId);
  const int32_t destinationGear = worn ? worn->OwnedGearId : 0;
  // The shown gear's level-ups not confirmed yet, which the replies' records lack.
  const auto keepLocalLevel = [self, sourceGear] {
    // The pane may be destroyed while a request is pending, so its final level is read only if it
    // still exists.
    if (self && self->GearDetailWithUpgrade)
      GUI::Gear::KeepLocalLevel(sourceGear, self->GearDetailWithUpgrade->finalLevel);
  };

  if (sourceHero > 0) {
    auto reply = co_await client->StripOffGear(sourceGear, sourceHero);
    if (reply.HttpStatusCode != 200) co_return;
    keepLocalLevel();
  }
  if (destinationGear > 0) {
    auto reply = co_await client->StripOffGear(destinationGear, unlockedHeroId);
    if (reply.HttpStatusCode != 200) co_return;
  }
  {
    auto reply = co_await client->WearGear(sourceGear, unlockedHeroId);
    if (reply.HttpStatusCode != 200) co_return;
    keepLocalLevel();
  }
  // Completes the swap by handing the displaced gear to the former wearer. If the shown gear had
  // no wearer, the displaced one stays unworn.
  if (destinationGear > 0 && sourceHero > 0) {
    auto reply = co_await client->WearGear(destinationGear, sourceHero);
    if (reply.HttpStatusCode != 200) co_return;
  }
  // Released before the event and the closing of the picker, so their handlers run without it. On
  // an early co_return the optional's destructor releases it instead.
  block.reset();
  if (self) self->OnChangeEquipEvent.Invoke();
  if (picker) picker->DestroyPopup();
}

// --- GridItemsForBag ---

IGridItems* GridItemsForBag::gridItems() const { return dynamic_cast<IGridItems*>(grid.get()); }

void GridItemsForBag::Awake() {
  // Takes the first component that implements IGridItems. One must sit on the same object, because
  // gridItems() is dereferenced right after the loop.
  for (engine::Component* component : gameObject()->GetComponents<engine::Component>()) {
    if (dynamic_cast<IGridItems*>(component)) {
      grid = component;
      break;
    }
  }
  gridItems()->AddListenOnStartInstantiateItemFramesEvent([self = engine::Ref<GridItemsForBag>(this)] {
    if (!self) return;
    // The frames are about to be replaced; with 0 here the next click does not look up a frame of
    // the old set.
    self->currentArg1Selected = 0;
    self->currentArg2Selected = 0;
  });
}

void GridItemsForBag::Start() {
  gridItems()->AddListenOnItemClickEvent([self = engine::Ref<GridItemsForBag>(this)](int32_t arg1, int32_t arg2) {
    if (self) self->OnItemClick(arg1, arg2);
  });
}

// An arg1 of 0 means nothing is selected. The old mark goes before the new one is set, so a click
// on the marked frame leaves it marked. The ids are stored last: if GetItemFrame throws, the old
// ones remain and a retry runs the whole step again.
void GridItemsForBag::OnItemClick(int32_t arg1, int32_t arg2) {
  IGridItems* items = gridItems();
  if (currentArg1Selected > 0) SetFocus(items->GetItemFrame(currentArg1Selected, currentArg2Selected), false);
  SetFocus(items->GetItemFrame(arg1, arg2), true);
  currentArg1Selected = arg1;
  currentArg2Selected = arg2;
}

void GridItemsForBag::SetItemSelected(int32_t arg1, int32_t arg2) { SelectWithRetries(arg1, arg2); }

// Retries only for the two exceptions caught below and gives up silently after kSelectAttempts
// tries. The pause stands after the try block because C++ forbids co_await inside a handler, and
// the component is tested again afterwards since it may have been destroyed during the wait.
engine::Async GridItemsForBag::SelectWithRetries(int32_t arg1, int32_t arg2) {
  engine::Ref<GridItemsForBag> self(this);
  for (int attempt = 1; attempt <= kSelectAttempts; ++attempt) {
    try {
      self->OnItemClick(arg1, arg2);
      co_return;
    } catch (const NotHaveGearException&) {
    } catch (const NotHaveResourceException&) {
    }
    if (attempt == kSelectAttempts) co_return;
    co_await engine::Delay(kSelectRetryMilliseconds);
    if (!self) co_return;
  }
}

// --- BagPanel ---

void BagPanel::Start() {
  AnimationShowUI();
  engine::Ref<BagPanel> self(this);
  filterMenu->OnActiveItemChangeEvent.Add([self](int32_t index) {
    if (self) self->OnFilterChange(index);
  });
  RefreshGridGearItems();
  gridGears->OnItemClickEvent.Add([self](int32_t ownedGearId, int32_t gearId) {
    if (self) self->OnGridGearClickItem(ownedGearId, gearId);
  });
  gridResources->gameObject()->SetActive(false);
  gridResources->OnItemClickEvent.Add([self](int32_t resourceId, int32_t subtypeId) {
    if (self) self->OnGridResourceClickItem(resourceId, subtypeId);
  });
  if (!gridGears->OwnedDatas.empty()) {
    const auto& first = gridGears->OwnedDatas.front();
    // SetItemSelected only marks the frame; the direct call to the click handler is what opens the
    // pane. An empty list skips both.
    FocusOf(gridGears.get())->SetItemSelected(first->OwnedGearId, first->GearId);
    OnGridGearClickItem(first->OwnedGearId, first->GearId);
  }
  InitStatsAllUI();
}

void BagPanel::AnimationShowUI() {
  using namespace GUI::Common::AnimShowUI;
  AnimTitlePanelShowUI(gojPanelTitle.get()).Show();
  AnimButtonBackShowUI(btnBack.get()).Show();
  AnimButtonHomeShowUI(btnHome.get()).Show();
  AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
  AnimFilterShowUI(filterMenu->gameObject()).Show();
}

void BagPanel::InitStatsAllUI() {
  statsAllUI->Instantiate({Resources().GetOwnedResource(Define::Id(Define::Resource::Gold), 0)});
  commonObsMng.AddResourcesChangeObserver(statsAllUI.get());
}

bool BagPanel::OnResourcesTab() const {
  return filterMenu->ActiveIndex() == static_cast<int32_t>(FilterIndex::Resources);
}

GridItemsForBag* BagPanel::FocusOf(engine::Component* grid) const { return grid->GetComponent<GridItemsForBag>(); }

// The refresh methods look at the menu's ActiveIndex and not at filterIndex, so the menu has to
// update it before raising the event. An open detail pane stays until the next click.
void BagPanel::OnFilterChange(int32_t filterIndex) {
  const bool resources = filterIndex == static_cast<int32_t>(FilterIndex::Resources);
  gridResources->gameObject()->SetActive(resources);
  gridGears->gameObject()->SetActive(!resources);
  if (resources) {
    RefreshGridResourceItems();
  } else {
    RefreshGridGearItems();
  }
}

// Filter indexes start at 0 and the gear types they stand for at 1, so index 2 lists gear type 3.
// The Resources index, a higher one or a negative one throws.
std::vector<std::shared_ptr<GameData::Data::OwnedGear>> BagPanel::GetOwnedGearsToShow() const {
  const int32_t index = filterMenu->ActiveIndex();
  if (index < 0 || index >= static_cast<int32_t>(FilterIndex::Resources)) throw engine::NotImplementedException();
  return Resources().GetOwnedGearsByGearType(index + 1);
}

std::vector<Resource> BagPanel::GetOwnedResources() const {
  std::vector<Resource> shown;
  for (const Resource& resource : Resources().OwnedResources()) {
    if (resource.ResourceId != Define::Id(Define::Resource::EXP) && resource.Amount > 0) shown.push_back(resource);
  }
  return shown;
}

void BagPanel::RefreshGridGearItems() {
  // A wearer change can finish after the player has moved to the Resources tab; without this
  // return GetOwnedGearsToShow would throw.
  if (OnResourcesTab()) return;
  gridGears->OwnedDatas = GetOwnedGearsToShow();
  gridGears->InstantiateItemFrames();
  if (gearDetailForbag) {
    FocusOf(gridGears.get())
        ->SetItemSelected(gearDetailForbag->GearDetail->OwnedGearId(), gearDetailForbag->GearDetail->GearId());
  }
}

void BagPanel::RefreshGridResourceItems() {
  if (!OnResourcesTab()) return;
  gridResources->OwnedDatas = GetOwnedResources();
  gridResources->InstantiateItemFrames();
  if (resourceDetail) {
    FocusOf(gridResources.get())->SetItemSelected(resourceDetail->ResourceId(), resourceDetail->ResourceSubtypeId());
  }
}

void BagPanel::DestroyGearPane() {
  if (gearDetailForbag) engine::Destroy(gearDetailForbag->gameObject());
  gearDetailForbag = nullptr;
}

void BagPanel::DestroyResourcePane() {
  if (resourceDetail) engine::Destroy(resourceDetail->gameObject());
  resourceDetail = nullptr;
}

void BagPanel::OnGridGearClickItem(int32_t ownedGearId, int32_t) {
  DestroyResourcePane();
  if (gearDetailForbag) {
    // A second click on the shown gear keeps its pane, and with it the pane's state.
    if (gearDetailForbag->GearDetail->OwnedGearId() == ownedGearId) return;
    DestroyGearPane();
  }
  const auto gear = Resources().GetOwnedGearById(ownedGearId);
  auto* pane = engine::Instantiate<GearDetailForBag>(prfGearDetailForBag, gojDetailWrp->transform());
  gearDetailForbag = pane;
  pane->GearDetail->InitUI(gear->GearId, gear->Level, gear->Quality, gear->OwnedGearId);
  pane->GearDetailWithUpgrade->InitUI(ownedGearId);
  engine::Ref<BagPanel> self(this);
  engine::Ref<GearDetailForBag> paneRef(pane);
  pane->GearDetailWithUpgrade->OnUpgradeEvent.RemoveAll();
  pane->GearDetailWithUpgrade->OnUpgradeEvent.Add([self, paneRef](int32_t id, int32_t level) {
    if (!self) return;
    // The cost comes from the pane, so it is announced only while that exists; the frame is then
    // updated in place, without rebuilding the grid.
    if (paneRef) self->commonObsMng.NotifyResourcesChangeObservers(paneRef->GearDetailWithUpgrade->LastLevelUpCost());
    self->gridGears->GetItemFrameOf(id, 0)->UpdateLevel(level);
  });
  pane->OnChangeEquipEvent.RemoveAll();
  pane->OnChangeEquipEvent.Add([self] {
    if (self) self->RefreshGridGearItems();
  });
}

void BagPanel::OnGridResourceClickItem(int32_t resourceId, int32_t resourceSubtypeId) {
  DestroyGearPane();
  if (resourceDetail) {
    // Id and subtype together identify a resource, so the same id with another subtype gets a new
    // pane.
    if (resourceDetail->ResourceId() == resourceId && resourceDetail->ResourceSubtypeId() == resourceSubtypeId) return;
    DestroyResourcePane();
  }
  auto* pane = engine::Instantiate<ResourceDetail>(prfResourceDetail, gojDetailWrp->transform());
  resourceDetail = pane;
  pane->InitUI(resourceId, resourceSubtypeId, Resources().GetOwnedResource(resourceId, resourceSubtypeId).Amount);
}

void BagPanel::OnDestroy() {
  if (gridGears) gridGears->ReleaseAsset();
  if (gridResources) gridResources->ReleaseAsset();
}

}  // namespace Palvex::GUI::Bag
