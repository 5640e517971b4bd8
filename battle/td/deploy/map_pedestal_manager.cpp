/*
 * Three vectors share one index: the pedestal, the screen rectangle over it and the hero standing
 * on it, so the number found under a dropped avatar addresses all three. The hero list and the
 * pointer handlers feed a drag through one avatar, and Drop tells them apart by the remembered
 * source pedestal, which is -1 for a hero from the list. Restoring, instant deployment and list
 * drops wait for InstantiateHero, then record the hero and mark its list frame. Init must come
 * before any placement, since it sizes the vectors and subscribes to the list.
 */
#include "battle/td/deploy/map_pedestal_manager.h"

#include <algorithm>
#include <utility>

#include "battle/core/battle_kind.h"
#include "battle/core/battle_random.h"
#include "battle/td/hero/hero_td_controller.h"
#include "engine/media/camera.h"
#include "engine/ui/rect_transform.h"
#include "foundation/common/helper.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/gui/tutorial/tutorial_ui_drag.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::TDBattle {

namespace {

using GameData::LocalDataManager;
using GUI::Common::HeroFrameCircleUI;
using InstructionPlace = GUI::TutorialMask::BaseTutorialUIMask::InstructionPlace;

engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

// A null component, or one whose transform is not a RectTransform, gives a zero size.
engine::Vector2 SizeOf(engine::Component* c) {
  auto* rect = c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
  return rect ? rect->rect().size() : engine::Vector2{};
}

GameData::TutorialManager& Tutorials() { return LocalDataManager::Instance()->TutorialManager; }

// The blocker is a scene service; a battle screen without it places heroes unblocked.
Common::Popup::PopupPreventClickManager* Blocker() {
  return engine::FindObjectOfType<Common::Popup::PopupPreventClickManager>(true);
}

}  // namespace

// Exactly one of the two objects is shown at a time: the marker here, the selection effect after
// DisableMarker. Either may be unset in the scene.
void MapPedestal::EnableMarker() {
  if (marker) marker->SetActive(true);
  if (vfxPleaseSelect) vfxPleaseSelect->SetActive(false);
}

void MapPedestal::DisableMarker() {
  if (marker) marker->SetActive(false);
  if (vfxPleaseSelect) vfxPleaseSelect->SetActive(true);
}

void MapPedestalManager::Awake() { canvas = GetComponentInParent<engine::Canvas>(true); }

float MapPedestalManager::ScaleFactor() const {
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  return s != 0 ? s : 1.0f;
}

// --- Set-up ---

engine::Task<void> MapPedestalManager::Init(int32_t chapterId) {
  // Init is a plain function that returns RestoreHistory's task, so the rectangles and the list
  // are already set up when the caller receives the task; only the restoring is left to wait for.
  mapPedestals.clear();
  for (MapPedestal* p : engine::FindObjectsOfType<MapPedestal>()) mapPedestals.emplace_back(p);
  // The sorted position is the pedestal's identity in the stored placement, so renaming pedestals
  // changes where a saved hero returns. Names compare as text: "P10" comes before "P2".
  std::stable_sort(mapPedestals.begin(), mapPedestals.end(),
                   [](const auto& a, const auto& b) { return a->gameObject()->name() < b->gameObject()->name(); });
  const std::vector<int32_t> ids = LocalDataManager::Instance()->HeroMng.GetUnlockedHeroIdsByDefaultSort();
  // Both vectors take the pedestals' size at once, so an index valid for one is valid for all
  // three.
  fakePedestalUIs.assign(mapPedestals.size(), {});
  heroOnPedestals.assign(mapPedestals.size(), {});
  engine::Camera* camera = engine::Camera::main();
  for (size_t i = 0; i < mapPedestals.size(); ++i) {
    auto* rect = engine::Instantiate<FakeRectPedestalUI>(prfFakeRectPedestalUI, transform());
    const engine::Vector3 screen =
        camera ? camera->WorldToScreenPoint(mapPedestals[i]->transform()->position()) : engine::Vector3{};
    // Only x and y of the screen point are kept. The rectangles are placed once, here, and nothing
    // in this class moves them later, so they match the pedestals for the camera view at this
    // moment.
    rect->transform()->SetPosition({screen.x, screen.y, 0});
    rect->transform()->SetRotation(engine::Quaternion::identity());
    fakePedestalUIs[i] = rect;
  }
  TDSelectHeroScrollView->InitUI(ids);
  // The list reports its drags through these two events; the drop itself arrives at this manager's
  // own OnDrop.
  TDSelectHeroScrollView->OnDragHeroEvent.Add(
      [this](engine::PointerEventData& e, int32_t unlockedHeroId) { OnTDSelect_DragHero(e, unlockedHeroId); }, this);
  TDSelectHeroScrollView->OnEndDragHeroEvent.Add([this] { EndOfDrag(); }, this);
  return RestoreHistory(this, chapterId);
}

// Static with an explicit self because the manager can be destroyed while a hero loads: after each
// wait, IsAlive is tested before any member is touched. Unlike a drop, restoring does not raise
// the all-placed event.
engine::Task<void> MapPedestalManager::RestoreHistory(MapPedestalManager* self, int32_t chapterId) {
  const auto& data = LocalDataManager::Instance()->TDBattleManager.TDBattleData;
  if (!data.HavePickHeroHistory(chapterId)) co_return;
  // A copy, so the loop does not depend on the stored record while it is suspended between heroes.
  const auto pedestals = data.GetPickHeroHistory(chapterId).Pedestals;
  for (const auto& p : pedestals) {
    engine::GameObject* hero = co_await InstantiateHero(self, p.UnlockedHeroId, p.IndexOfPedestal);
    if (!self->IsAlive()) co_return;
    self->heroOnPedestals.at(static_cast<size_t>(p.IndexOfPedestal)) = hero;
    self->TDSelectHeroScrollView->MarkSelect(p.UnlockedHeroId, true);
  }
}

// Makes the hero but records nothing: the caller stores it in heroOnPedestals and marks its list
// frame once the wait is over. The caller gets either a hero or an exception, not a null.
engine::Task<engine::GameObject*> MapPedestalManager::InstantiateHero(MapPedestalManager* self, int32_t unlockedHeroId,
                                                                      int32_t indexOfPedestal) {
  auto* blocker = Blocker();
  if (blocker) blocker->Show();
  // Held as a Ref so that it can be tested again after the load, when the raw pointer may no
  // longer be good.
  engine::Ref<Common::Popup::PopupPreventClickManager> blockerRef(blocker);
  auto& heroes = LocalDataManager::Instance()->HeroMng;
  auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const auto& row = GameData::HeroManager::GetDF_Hero(hero->HeroId());
  const engine::Vector3 at = self->mapPedestals.at(static_cast<size_t>(indexOfPedestal))->transform()->position() -
                             engine::Vector3{0, 0.1f, 0};
  engine::AssetHandle<engine::Prefab> load = engine::Assets::LoadPrefab(row.Prefab);
  const engine::Prefab model = co_await load;
  load.Release();
  engine::GameObject* object = nullptr;
  if (model.IsValid() && self->IsAlive()) {
    object = engine::Instantiate(model, at, engine::Quaternion::Euler(0, 180, 0));
    // The hero is inactive while its name is set and the other battle kind's components are
    // removed; it is switched on again just before the controller's Init.
    object->SetActive(false);
    object->SetName(object->name() + "-" + Common::Helper::GetUid());
    Battle::RemoveOtherBattleKindComponents(object, Battle::BattleKind::TowerDefence);
    auto* controller = object->GetComponent<HeroTDController>();
    auto crit = Battle::BattleRandom::HeroCritRateRandom(unlockedHeroId);
    auto attributes = heroes.GetFinalHeroAttributes(unlockedHeroId);
    auto skills = heroes.GetUnlockedSkillByUnlockedHeroId(unlockedHeroId);
    object->SetActive(true);
    if (controller) controller->Init(unlockedHeroId, row.Id, attributes, skills, crit);
  }
  // However the hero came out, the blocker this placement raised comes down.
  if (blockerRef) blockerRef->Hide();
  // The object is missing when the model is invalid or when the manager was destroyed during the
  // load; both end in this exception, thrown only after the blocker has been lowered.
  if (!object) throw engine::InvalidOperationException("The hero model " + row.Prefab + " did not load");
  co_return object;
}

// --- Queries of the battle controller ---

bool MapPedestalManager::CheckCanStartBattle() {
  return std::any_of(heroOnPedestals.begin(), heroOnPedestals.end(), [](const auto& h) { return bool(h); });
}

// True when there are no pedestals at all, as all_of is on an empty range; CheckCanStartBattle is
// false in that case.
bool MapPedestalManager::AllPedestalsTaken() const {
  return std::all_of(heroOnPedestals.begin(), heroOnPedestals.end(), [](const auto& h) { return bool(h); });
}

engine::GameObject* MapPedestalManager::HeroOn(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(heroOnPedestals.size())) return nullptr;
  return heroOnPedestals[static_cast<size_t>(index)].get();
}

// Empty pedestals are left out, so a position in the result is not a pedestal index: heroes on
// pedestals 0 and 3 come back at positions 0 and 1.
std::vector<engine::GameObject*> MapPedestalManager::HeroOnPedestals() {
  std::vector<engine::GameObject*> placed;
  for (const auto& h : heroOnPedestals) {
    if (h) placed.push_back(h.get());
  }
  return placed;
}

// Each record keeps the pedestal index beside the hero id, because empty pedestals are skipped:
// heroes on 0 and 3 give two records, with indices 0 and 3. RestoreHistory reads them back by that
// index.
void MapPedestalManager::ChangeTDPickHeroHistory(int32_t chapterId) {
  std::vector<GameData::Data::TDPickHeroHistory::Pedestal> records;
  for (size_t i = 0; i < heroOnPedestals.size(); ++i) {
    if (!heroOnPedestals[i]) continue;
    auto* hero = heroOnPedestals[i]->GetComponent<HeroTDController>();
    if (hero) records.push_back({static_cast<int32_t>(i), hero->UnlockedHeroId()});
  }
  LocalDataManager::Instance()->TDBattleManager.TDBattleData.ChangePickedHistory(chapterId, std::move(records));
}

// Destroys the parent of the first pedestal, and with it everything under that parent; a pedestal
// without a parent goes alone. Placing and moving heroes read the pedestals' positions, so this
// belongs after deployment.
void MapPedestalManager::DestroyVFXPedestal() {
  if (mapPedestals.empty() || !mapPedestals.front()) return;
  engine::Transform* parent = mapPedestals.front()->transform()->parent();
  engine::Destroy(parent ? parent->gameObject() : mapPedestals.front()->gameObject());
}

// Two conditions, because either side can run out first: 3 heroes for 5 pedestals end with every
// frame selected, 8 heroes for 5 pedestals end with every pedestal taken. The event is not limited
// to one raise: each later drop that ends with a condition true raises it again, so listeners must
// bear repeats.
void MapPedestalManager::RaiseIfAllPlaced() {
  if (TDSelectHeroScrollView->IsPickedAllHero() || AllPedestalsTaken()) onSpawnAllHeroEvent.Invoke();
}

// --- Instant deployment ---

engine::Task<void> MapPedestalManager::InstantDeploy() { return InstantDeployAll(this); }

// Fills empty pedestals in index order, each with the first unselected hero of the list. With
// pedestal 1 taken by A and a list of A, B, C, D, hero B goes to 0, C to 2 and D to 3. Marking
// each hero after its wait is what moves the next search on.
engine::Task<void> MapPedestalManager::InstantDeployAll(MapPedestalManager* self) {
  for (size_t i = 0; i < self->heroOnPedestals.size(); ++i) {
    if (self->heroOnPedestals[i]) continue;
    GUI::Common::HeroFrameSmall* free = nullptr;
    for (int32_t f = 0; f < self->TDSelectHeroScrollView->CountHeroFrames(); ++f) {
      auto* frame = self->TDSelectHeroScrollView->GetHeroFrameByIndex(f);
      if (frame && !self->TDSelectHeroScrollView->IsSelected(frame->UnlockedHeroId)) {
        free = frame;
        break;
      }
    }
    if (!free) continue;
    // Copied before the wait, so the frame is not needed once the hero has loaded.
    const int32_t unlockedHeroId = free->UnlockedHeroId;
    engine::GameObject* hero = co_await InstantiateHero(self, unlockedHeroId, static_cast<int32_t>(i));
    if (!self->IsAlive()) co_return;
    self->heroOnPedestals[i] = hero;
    self->TDSelectHeroScrollView->MarkSelect(unlockedHeroId, true);
  }
  self->RaiseIfAllPlaced();
}

// --- Dragging ---

void MapPedestalManager::MakeAvatar(int32_t unlockedHeroId, engine::Vector3 at) {
  auto hero = LocalDataManager::Instance()->HeroMng.GetUnlockedHero(unlockedHeroId);
  auto* avatar = engine::Instantiate<HeroFrameCircleUI>(prfHeroFrameDragDrop, transform());
  // The lift is added once, here: a pointer at (300, 200) puts the avatar at (300, 245). Later
  // moves add only pointer deltas, which keeps the offset.
  avatar->transform()->SetPosition(at + engine::Vector3{0, kAvatarLift, 0});
  avatar->Init(hero->HeroId(), hero->Level(), hero->Star(), hero->UnlockedHeroId());
  heroFrameDrag = avatar;
}

// Also forgets the source pedestal, so the next drag starts as one from the list unless
// OnBeginDrag sets an index.
void MapPedestalManager::DestroyAvatar() {
  if (heroFrameDrag) engine::Destroy(heroFrameDrag->gameObject());
  heroFrameDrag = nullptr;
  indexOfFakePedestalSelectForDrag = -1;
}

// The list sends no separate start, so a missing avatar marks the first event of a drag: that one
// creates it at the pointer, and the following ones shift it by the pointer's delta.
void MapPedestalManager::OnTDSelect_DragHero(engine::PointerEventData& eventData, int32_t unlockedHeroId) {
  if (!heroFrameDrag) {
    MakeAvatar(unlockedHeroId, {eventData.position.x, eventData.position.y, 0});
    return;
  }
  heroFrameDrag->transform()->SetPosition(heroFrameDrag->transform()->position() +
                                          engine::Vector3{eventData.delta.x, eventData.delta.y, 0});
}

// Hits come in the event system's order. A hit may be a child of a rectangle, so its parents are
// searched too; hits outside this manager's rectangles are passed over, which lets the probe see
// through the avatar or other elements. Without an event system the result is -1.
int32_t MapPedestalManager::PedestalAt(const engine::PointerEventData& eventData, engine::Vector2 screenPoint) const {
  auto* events = engine::EventSystem::current();
  if (!events) return -1;
  engine::PointerEventData probe = eventData;
  probe.position = screenPoint;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(probe, hits);
  for (const auto& hit : hits) {
    if (!hit.gameObject) continue;
    auto* rect = hit.gameObject->GetComponentInParent<FakeRectPedestalUI>();
    if (!rect) continue;
    for (size_t i = 0; i < fakePedestalUIs.size(); ++i) {
      if (fakePedestalUIs[i].get() == rect) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void MapPedestalManager::OnBeginDrag(engine::PointerEventData& eventData) {
  const int32_t s = PedestalAt(eventData, eventData.position);
  if (s < 0) return;
  // Set even when the pedestal is empty. No avatar is made then, so OnDrag does nothing and Drop
  // only clears the index again.
  indexOfFakePedestalSelectForDrag = s;
  engine::GameObject* hero = HeroOn(s);
  if (!hero) return;
  auto* controller = hero->GetComponent<HeroTDController>();
  if (!controller) return;
  // DestroyAvatar is not used here because it would also reset the source index set just above.
  if (heroFrameDrag) engine::Destroy(heroFrameDrag->gameObject());
  MakeAvatar(controller->UnlockedHeroId(), fakePedestalUIs[static_cast<size_t>(s)]->transform()->position());
}

void MapPedestalManager::OnDrag(engine::PointerEventData& eventData) {
  if (!heroFrameDrag) return;
  heroFrameDrag->transform()->SetPosition(heroFrameDrag->transform()->position() +
                                          engine::Vector3{eventData.delta.x, eventData.delta.y, 0});
}

void MapPedestalManager::OnEndDrag(engine::PointerEventData&) { EndOfDrag(); }

void MapPedestalManager::EndOfDrag() {
  // A release where no drop reached this manager (over the list, outside the map) still ends the
  // drag; a drop that is placing its hero takes the avatar away itself.
  if (!dropping) DestroyAvatar();
}

void MapPedestalManager::OnDrop(engine::PointerEventData& eventData) {
  // The probe point is worked out from the pointer, not read from the avatar: a release at (400,
  // 300) looks for a rectangle at (400, 345).
  lastDrop = Drop(this, eventData.position + engine::Vector2{0, kAvatarLift});
  engine::Forget(lastDrop);
}

// The tutorial's form of a drop: near the destination it is an ordinary drop, otherwise the avatar
// is removed and no hero changes place.
void MapPedestalManager::OnDrop(engine::PointerEventData& eventData, bool isNearbyDestination) {
  if (isNearbyDestination) {
    OnDrop(eventData);
    return;
  }
  DestroyAvatar();
}

// A null hero empties the pedestal, which lets Drop use the same two calls for a move and a swap.
void MapPedestalManager::PlaceAt(engine::GameObject* hero, int32_t index) {
  heroOnPedestals[static_cast<size_t>(index)] = hero;
  if (hero) hero->transform()->SetPosition(mapPedestals[static_cast<size_t>(index)]->transform()->position());
}

engine::Task<void> MapPedestalManager::Drop(MapPedestalManager* self, engine::Vector2 avatarCentre) {
  if (!self->heroFrameDrag) {
    self->indexOfFakePedestalSelectForDrag = -1;
    co_return;
  }
  self->dropping = true;
  engine::PointerEventData probe(engine::EventSystem::current());
  // The target t and the source s choose the case: t set with s at -1 places a list hero, both set
  // moves or swaps, and t at -1 changes no pedestal.
  const int32_t t = self->PedestalAt(probe, avatarCentre);
  const int32_t s = self->indexOfFakePedestalSelectForDrag;
  const int32_t unlockedHeroId = self->heroFrameDrag->UnlockedHeroId;
  if (t >= 0 && s < 0) {
    if (engine::GameObject* replaced = self->HeroOn(t)) {
      // Unmarking makes the replaced hero's frame draggable again, since the list refuses selected
      // frames. Its id comes from the controller, so this precedes the destruction.
      if (auto* h = replaced->GetComponent<HeroTDController>()) self->TDSelectHeroScrollView->MarkSelect(h->UnlockedHeroId(), false);
      engine::Destroy(replaced);
      self->heroOnPedestals[static_cast<size_t>(t)] = nullptr;
    }
    // The avatar stays until the hero stands, so the end of the drag does not take it early.
    engine::GameObject* hero = nullptr;
    try {
      hero = co_await InstantiateHero(self, unlockedHeroId, t);
    } catch (...) {
      // The hero did not come: the avatar goes with the failure.
      self->dropping = false;
      self->DestroyAvatar();
      throw;
    }
    self->dropping = false;
    if (!self->IsAlive()) co_return;
    self->heroOnPedestals[static_cast<size_t>(t)] = hero;
    self->TDSelectHeroScrollView->MarkSelect(unlockedHeroId, true);
    // The loop stops at the first current step, so one drop completes at most one of them, even if
    // completing it makes the next one current.
    for (int32_t step : {4, 5, 6}) {
      if (Tutorials().CheckTutorialProgress_StepIsCurrent(step)) {
        Tutorials().ForceCompleteTutorialUIMask(step);
        break;
      }
    }
  } else if (t >= 0) {
    // Both heroes are read before either pedestal is written. With A on 1 and B on 3, a drag from
    // 1 to 3 leaves A on 3 and B on 1; if 3 was empty, 1 becomes empty. Dropping a hero on its own
    // pedestal leaves it there.
    engine::GameObject* moving = self->HeroOn(s);
    engine::GameObject* there = self->HeroOn(t);
    self->PlaceAt(moving, t);
    self->PlaceAt(there, s);
    if (Tutorials().CheckTutorialProgress_StepsIsCompleted(34) && Tutorials().CheckTutorialProgress_StepIsCurrent(35)) {
      Tutorials().ForceCompleteTutorialUIMask(35);
    }
  }
  self->DestroyAvatar();
  self->RaiseIfAllPlaced();
  self->indexOfFakePedestalSelectForDrag = -1;
}

// --- Tutorials ---

void MapPedestalManager::CheckNShowTutorialDragHero() {
  // The tutorial drag runs between the first two occupied pedestals in index order: heroes on 1, 2
  // and 4 give a drag from 1 to 2. With fewer than two heroes placed, no step is queued.
  if (!Tutorials().CheckStepIsValid(35)) return;
  int32_t from = -1, to = -1;
  for (size_t i = 0; i < heroOnPedestals.size(); ++i) {
    if (!heroOnPedestals[i]) continue;
    if (from < 0) {
      from = static_cast<int32_t>(i);
    } else {
      to = static_cast<int32_t>(i);
      break;
    }
  }
  if (from < 0 || to < 0) return;
  engine::Ref<FakeRectPedestalUI> source = fakePedestalUIs[static_cast<size_t>(from)];
  engine::Ref<FakeRectPedestalUI> destination = fakePedestalUIs[static_cast<size_t>(to)];
  // The queued callback can run after the scene has changed, so it holds Refs and tests them
  // instead of capturing this.
  engine::Ref<MapPedestalManager> self(this);
  Tutorials().AddStepToQueue(
      35,
      [](int32_t tutorialId, int32_t stepId) {
        return std::make_shared<GUI::Common::Tutorials::TutorialCustomMaskShowing>(
            tutorialId, stepId, GUI::Common::Tutorials::kTutorialUIDragAddress);
      },
      [self, source, destination](int32_t, int32_t, Kordan::Popup::PopupUICtrl* popup) {
        if (!self || !source || !destination || !popup || !popup->ContentGO()) return;
        auto* drag = popup->ContentGO()->GetComponent<GUI::TutorialMask::TutorialUIDrag>();
        if (!drag) return;
        drag->SetInstructionSizeNPlace(1320, InstructionPlace::RightBot);
        drag->Init(self.get(), source->gameObject(), XY(source->transform()->position()),
                   XY(destination->transform()->position()), SizeOf(source.get()), {200, 200}, {0, 0});
      });
}

// One index names both the list frame and the destination pedestal: frame 2 is dragged to pedestal
// 2. A negative index yields no frame and so returns early.
void MapPedestalManager::InitTutDragHeroFromList(GUI::TutorialMask::TutorialUIDrag* tutorialUIDrag, int32_t index) {
  auto* frame = TDSelectHeroScrollView->GetHeroFrameByIndex(index);
  if (!tutorialUIDrag || !frame || index >= static_cast<int32_t>(fakePedestalUIs.size())) return;
  FakeRectPedestalUI* destination = fakePedestalUIs[static_cast<size_t>(index)].get();
  // Both ends of the drag are passed: the list, whose handlers start the drag, and this manager,
  // whose OnDrop places the hero.
  tutorialUIDrag->Init(std::vector<engine::Component*>{TDSelectHeroScrollView.get(), this}, frame->gameObject(),
                       XY(frame->transform()->position()), XY(destination->transform()->position()), SizeOf(frame),
                       {200, 200}, {0, 0});
}

}  // namespace Palvex::TDBattle
