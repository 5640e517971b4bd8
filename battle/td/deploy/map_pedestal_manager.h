// Hero deployment: the pedestals of the map (MapPedestal), a screen rectangle laid over each
// (FakeRectPedestalUI), and MapPedestalManager, the canvas element over the map that places heroes
// on them from the hero list, moves and swaps placed heroes, fills empty pedestals at once, and
// remembers each chapter's placement.
//
//  - Init(chapter): the pedestals sorted by object name, one rectangle at each pedestal's screen
//    point, the list filled with the unlocked heroes in default order, and the chapter's stored
//    placement restored one hero after another.
//  - A hero is made (InstantiateHero) under the raised input blocker: the model of its hero row at
//    the pedestal lowered by 0.1, turned half a turn, named "<template>-<uid>", without the squad
//    battle's components, initialised with the hero's final attributes, unlocked skills and the
//    battle's critical-hit generator for that hero.
//  - Dragging: from the list (the list reports it) or from a placed hero, an avatar follows the
//    pointer 45 pixels above it; the drop looks for a rectangle under the avatar's centre: a list
//    hero takes the pedestal (replacing and unmarking the hero there), a placed hero moves or swaps
//    (moved heroes stand on the pedestal itself and keep their rotation). A drop on no pedestal
//    changes nothing. Either way the avatar goes, also when the pointer was released where no drop
//    is delivered (over the list, outside the manager).
//  - OnSpawnAllHeroEvent: after a drop or an instant deployment that leaves every listed hero placed
//    or every pedestal taken.
// Main thread only; the asynchronous steps resume on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/td/deploy/td_select_hero_scroll_view.h"
#include "battle/td/td_battle_screen.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/tutorial/tutorial_showing.h"

namespace Palvex::TDBattle {

class MapPedestal : public engine::Component {
 public:
  engine::Ref<engine::GameObject> marker;
  engine::Ref<engine::GameObject> vfxPleaseSelect;
  void EnableMarker();
  void DisableMarker();
};

class FakeRectPedestalUI : public engine::Component {};

class MapPedestalManager : public engine::Component,
                           public IMapPedestalManager,
                           public engine::IBeginDragHandler,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IDropHandler,
                           public ::Assets::Scripts::GUI::TutorialMask::ITutDropHandler {
 public:
  static constexpr float kAvatarLift = 45;

  // Set in the scene.
  engine::Prefab prfHeroFrameDragDrop;
  engine::Prefab prfFakeRectPedestalUI;
  engine::Ref<TDSelectHeroScrollView> TDSelectHeroScrollView;

  // IMapPedestalManager.
  engine::Task<void> Init(int32_t chapterId) override;
  engine::Task<void> InstantDeploy() override;
  void CheckNShowTutorialDragHero() override;
  bool CheckCanStartBattle() override;
  void ChangeTDPickHeroHistory(int32_t chapterId) override;
  std::vector<engine::GameObject*> HeroOnPedestals() override;
  void DestroyVFXPedestal() override;
  void InitTutDragHeroFromList(GUI::TutorialMask::TutorialUIDrag* tutorialUIDrag, int32_t index) override;
  engine::Event<>& OnSpawnAllHeroEvent() override { return onSpawnAllHeroEvent; }

  // The pointer.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData, bool isNearbyDestination) override;

  // The hero on pedestal `index` (null when empty or out of range).
  engine::GameObject* HeroOn(int32_t index) const;
  int32_t CountPedestals() const { return static_cast<int32_t>(mapPedestals.size()); }
  const std::vector<engine::Ref<MapPedestal>>& MapPedestals() const { return mapPedestals; }
  const std::vector<engine::Ref<FakeRectPedestalUI>>& FakePedestalUIs() const { return fakePedestalUIs; }
  GUI::Common::HeroFrameCircleUI* HeroFrameDrag() const { return heroFrameDrag.get(); }
  // Completes when the drop under way (if any) has placed its hero (for tests).
  const engine::Task<void>& LastDrop() const { return lastDrop; }

  void Awake() override;

 private:
  static engine::Task<engine::GameObject*> InstantiateHero(MapPedestalManager* self, int32_t unlockedHeroId,
                                                           int32_t indexOfPedestal);
  static engine::Task<void> RestoreHistory(MapPedestalManager* self, int32_t chapterId);
  static engine::Task<void> InstantDeployAll(MapPedestalManager* self);
  static engine::Task<void> Drop(MapPedestalManager* self, engine::Vector2 position);
  void OnTDSelect_DragHero(engine::PointerEventData& eventData, int32_t unlockedHeroId);
  void MakeAvatar(int32_t unlockedHeroId, engine::Vector3 at);
  void DestroyAvatar();
  void EndOfDrag();
  // The position in fakePedestalUIs of the first rectangle under `screenPoint`, or -1.
  int32_t PedestalAt(const engine::PointerEventData& eventData, engine::Vector2 screenPoint) const;
  void PlaceAt(engine::GameObject* hero, int32_t index);
  bool AllPedestalsTaken() const;
  void RaiseIfAllPlaced();
  float ScaleFactor() const;

  engine::Ref<GUI::Common::HeroFrameCircleUI> heroFrameDrag;
  int32_t indexOfFakePedestalSelectForDrag = -1;
  std::vector<engine::Ref<FakeRectPedestalUI>> fakePedestalUIs;
  std::vector<engine::Ref<MapPedestal>> mapPedestals;
  std::vector<engine::Ref<engine::GameObject>> heroOnPedestals;
  engine::Ref<engine::Canvas> canvas;
  engine::Event<> onSpawnAllHeroEvent;
  engine::Task<void> lastDrop;
  bool dropping = false;
};

}  // namespace Palvex::TDBattle
