// The hero list at the bottom of the deployment screen: one small frame per unlocked hero (in the
// default hero order); a frame whose hero is placed is marked selected and cannot be dragged out.
//
//  - A drag that starts on an unselected frame becomes a hero drag once the pointer is more than
//    50 pixels above where the drag began (or the list is already hidden): the list slides 200
//    units down over 0.2 s, stops scrolling and raises OnDragHeroEvent on every drag step. A drag
//    that stays within 50 pixels above its start scrolls the list. At the end of the drag the list
//    slides back, scrolls again and raises OnEndDragHeroEvent.
//  - The tutorial asks for the first frame's button at step 5; any other step is refused with
//    ArgumentException "not support stepid <step>".
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/tutorial/tutorial_showing.h"

namespace Palvex::TDBattle {

class TDSelectHeroScrollView : public engine::Component,
                               public GUI::Common::Tutorials::IButtonGetterForTutorial,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  static constexpr float kDragOutThreshold = 50;
  static constexpr float kSlideDistance = 200;
  static constexpr float kSlideSeconds = 0.2f;

  // Set in the scene.
  engine::Ref<engine::GameObject> gojScrollViewContent;
  engine::Prefab prfHeroFrame;

  // (unlockedHeroId, heroId) of a clicked frame.
  engine::Event<int32_t, int32_t> OnClickHeroFrameEvent;
  // (pointer event, unlockedHeroId) on every step of a hero drag out of the list.
  engine::Event<engine::PointerEventData&, int32_t> OnDragHeroEvent;
  // The hero drag ended (after the drop, wherever the pointer was released).
  engine::Event<> OnEndDragHeroEvent;

  void InitUI(const std::vector<int32_t>& unlockedHeroIds);
  void MarkSelect(int32_t unlockedHeroId, bool isSelect);
  bool IsPickedAllHero() const;
  int32_t CountHeroFrames() const { return static_cast<int32_t>(gojHeroFrames.size()); }
  GUI::Common::HeroFrameSmall* GetHeroFrameByIndex(int32_t index) const;
  // Whether the hero's frame is selected.
  bool IsSelected(int32_t unlockedHeroId) const;
  bool IsHide() const { return isHide; }
  void Hide();
  void Show();

  engine::Button* GetButtonForTutorial(int32_t tutorialId, int32_t stepId) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void Awake() override;

 private:
  static bool IsSelected(const GUI::Common::HeroFrameSmall* frame);

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Vector2 beforeDrag;
  std::vector<engine::Ref<GUI::Common::HeroFrameSmall>> gojHeroFrames;
  engine::Ref<GUI::Common::HeroFrameSmall> heroFrameSmallDrag;
  bool isHide = false;
  std::optional<float> shownY;
};

}  // namespace Palvex::TDBattle
