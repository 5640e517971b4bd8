// The drag guide (TutorialUIDrag): the overlay of a step that teaches a drag, such as a hero
// dragged from the picker onto a pedestal. It shows a frame on the source, a mark on the
// destination, an arrow between them (TutorialUILineRenderer) and a hand that travels along the
// arrow. It covers the screen, so the player's pointer lands on it; it passes the gesture on to
// its hosts (components of the screen) and tells them whether the pointer ended near the
// destination. The host decides whether the gesture succeeded and then completes the step with
// TutorialManager::ForceCompleteTutorialUIMask; the guide never closes itself.
//
// Forwarding: a press starts a drag only over the ray-cast object (found by a UI ray cast through
// every canvas, so the real control under the guide counts); until the drag ends, each pointer
// event goes to the first host, in host order, that handles its kind (the release and the drop
// to the near-aware forms ITutPointerUpHandler and ITutDropHandler first). A drag on the guide is
// never also a tap on it.
//
// "Near" compares the squared distance from the pointer to the destination (plus the offset)
// with 8000 × the canvas scale factor, a value that is not squared: at scale 1 the pointer is
// near within about 89.4 pixels.
//
// Positions handed to the guide are world positions on a screen-space overlay canvas (pixels).
// Tweens run on unscaled time and die with the guide. Main thread only.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/tutorial/tutorial_showing.h"

namespace Assets::Scripts::GUI::TutorialMask {

// The arrow from the source mark to the destination mark: a shaft 30 canvas units wide (on
// screen, whatever the graphic's own x scale) and a head 40 units long and 2 × (15 + 20) wide,
// starting and ending outside the two marks. Nothing is drawn before Init, nor for a graphic
// scaled to nothing along x or a canvas without scale.
class TutorialUILineRenderer : public engine::MaskableGraphic {
 public:
  static constexpr float kShaftWidth = 30;
  static constexpr float kHeadWidening = 20;
  static constexpr float kHeadLength = 40;
  static constexpr float kMarkClearance = 1.5f;

  engine::Vector2 sourcePosition;
  engine::Vector2 desPosition;
  float sizeOfSource = 0;
  float sizeOfDes = 0;
  bool Initialized = false;
  float canvasScaleFactor = 1;
  engine::Vector2 uv0{0, 0};
  engine::Vector2 uv1{0, 1};
  engine::Vector2 uv2{1, 1};
  engine::Vector2 uv3{1, 0};
  float _deg2Rad90 = 1.5707964f;

  // The arrow's ends in screen pixels and the sizes of the two marks; takes the canvas scale.
  void Init(engine::Vector2 source, engine::Vector2 des, float sizeOfSource, float sizeOfDes);

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace Assets::Scripts::GUI::TutorialMask

namespace Palvex::GUI::TutorialMask {

class TutorialUIDrag : public TutorialUIMask2,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IDropHandler {
 public:
  static constexpr float kNearbySquaredDistance = 8000;

  // A pointer event of a given event system with one text field; declared, never made here.
  class CustomPointerEventData : public engine::PointerEventData {
   public:
    explicit CustomPointerEventData(engine::EventSystem* eventSystem) : engine::PointerEventData(eventSystem) {}
    std::string ddd;
  };

  // Authored parts.
  engine::Ref<engine::GameObject> gojHand;
  engine::Ref<engine::GameObject> gojHold;
  engine::Ref<engine::Image> imageDimed;
  engine::Ref<engine::Button> buttonBg;
  engine::Ref<engine::Image> imgDestination;
  // Found among the guide's children when it is created.
  engine::Ref<Assets::Scripts::GUI::TutorialMask::TutorialUILineRenderer> tutorialUILineRenderer;

  std::vector<engine::Ref<engine::Component>> gojHostEventPointer;
  engine::Ref<engine::GameObject> gojRayCastForFireEvent;
  bool IsDrag = false;
  engine::Vector2 destination;
  engine::Vector2 desOffsetForCheckNearby;

  // Sets the guide up from the screen's shown callback: the hosts in priority order, the object a
  // press must hit, the two ends (pixels), the sizes of their marks and the offset of the near test.
  void Init(std::vector<engine::Component*> hostEventPointer, engine::GameObject* gojRayCastForFireEvent,
            engine::Vector2 source, engine::Vector2 des, engine::Vector2 sizeOfSource, engine::Vector2 sizeOfDes,
            engine::Vector2 desOffsetForCheckNearby);
  void Init(engine::Component* hostEventPointer, engine::GameObject* gojRayCastForFireEvent, engine::Vector2 source,
            engine::Vector2 des, engine::Vector2 sizeOfSource, engine::Vector2 sizeOfDes,
            engine::Vector2 desOffsetForCheckNearby);
  void SetHoldAnim(engine::RenderMode renderMode);
  bool IsNearbyDestination(const engine::PointerEventData& eventData) const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;

  void Awake() override;
  void Start() override;

 private:
  // The first live host that implements H, or null.
  template <class H>
  H* FirstHost() const;
  // The first live host with either form gets the event: the near-aware form first, per host.
  template <class NearAware, class Plain>
  void ForwardNearAware(engine::PointerEventData& eventData);

  engine::Sequence handSequence;
};

}  // namespace Palvex::GUI::TutorialMask
