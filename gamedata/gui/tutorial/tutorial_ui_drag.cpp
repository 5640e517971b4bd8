/*
 * Draws the drag guide and relays the player's gesture to the screen beneath it. Awake and Start
 * prepare the overlay; Init places the marks and the hand, gives both ends to the arrow and starts
 * the hand's loop, so it needs the renderer that Awake looked up. From then on IsDrag gates the
 * traffic: OnPointerDown raises it, the later handlers forward only while it is set, and OnEndDrag
 * lowers it. Positions stay in pixels until the arrow's mesh divides them by the canvas scale.
 */
#include "gamedata/gui/tutorial/tutorial_ui_drag.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/common/helper.h"
#include "foundation/popup/popup_ui.h"

namespace Assets::Scripts::GUI::TutorialMask {

void TutorialUILineRenderer::Init(engine::Vector2 source, engine::Vector2 des, float sizeOfSource, float sizeOfDes) {
  sourcePosition = source;
  desPosition = des;
  this->sizeOfSource = sizeOfSource;
  this->sizeOfDes = sizeOfDes;
  // The scale is read once, here, so a canvas rescaled later needs another Init; without a canvas
  // the former value stays, 1 at first.
  if (const engine::Canvas* c = canvas()) canvasScaleFactor = c->scaleFactor();
  Initialized = true;
  SetVerticesDirty();
}

void TutorialUILineRenderer::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (!Initialized) return;
  const float k = canvasScaleFactor;
  const float scaleX = transform()->localScale().x;
  // A canvas without scale, or a graphic squeezed to nothing along x, shows no arrow.
  if (!(std::isfinite(k) && k != 0) || !(std::isfinite(scaleX) && scaleX != 0)) return;

  using engine::Vector2;
  // Directions of zero length (the two ends meet) stay zero: the arrow then collapses onto its
  // end instead of dividing by zero.
  const Vector2 s = sourcePosition / k;
  const Vector2 d = desPosition / k;
  // Each end moves off its mark by the mark's size / 1.5, in canvas units. With s = (0, 0), d =
  // (300, 0) and both sizes 150, start is (100, 0) and end, measured from the moved start, is
  // (200, 0).
  const Vector2 start = s + (d - s).normalized() * (sizeOfSource / kMarkClearance);
  const Vector2 end = d + (start - d).normalized() * (sizeOfDes / kMarkClearance);
  const engine::Vector3 own = transform()->position();
  const Vector2 origin = Vector2{own.x, own.y} / k;

  // The angle points from end back to start, and a quarter turn more gives n, the direction across
  // the shaft: in the example a is π and n is (0, -1). The half width h is divided by scaleX
  // because the transform multiplies by it again: at scale 2, 7.5 local units show as 15.
  const float a = std::atan2(start.y - end.y, start.x - end.x);
  const Vector2 n{std::cos(a + _deg2Rad90), std::sin(a + _deg2Rad90)};
  const float h = kShaftWidth / scaleX * 0.5f;
  const Vector2 t = (end - start).normalized();

  // Points 0 to 3 are the shaft's corners and 4 to 6 the head. The example at x scale 1 gives a
  // shaft from y = -15 to 15, a head base from -35 to 35 and a tip at (240, 0), which lies 40
  // beyond end.
  const Vector2 points[7] = {
      start + n * h,
      start - n * h,
      end - n * h,
      end + n * h,
      end - n * (h + kHeadWidening),
      end + n * (h + kHeadWidening),
      end + t * kHeadLength,
  };
  const engine::Color colour = color();
  for (const Vector2& p : points) {
    // Vertices are relative to the graphic, so its own position comes off each point.
    const Vector2 local = p - origin;
    vh.AddVert(engine::Vector3{local.x, local.y, 0}, colour, uv0);
  }
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(0, 2, 3);
  vh.AddTriangle(4, 5, 6);
}

}  // namespace Assets::Scripts::GUI::TutorialMask

namespace Palvex::GUI::TutorialMask {

using Assets::Scripts::GUI::TutorialMask::ITutDropHandler;
using Assets::Scripts::GUI::TutorialMask::ITutPointerUpHandler;
using Assets::Scripts::GUI::TutorialMask::TutorialUILineRenderer;

namespace {
constexpr float kInstructionFadeSeconds = 1.0f;
constexpr float kHandStepSeconds = 1.0f;
}  // namespace

void TutorialUIDrag::Awake() {
  TutorialUIMask2::Awake();
  tutorialUILineRenderer = GetComponentInChildren<TutorialUILineRenderer>(true);
  // The guide's own dimming is the only one: the popup shell's background goes.
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>(true); popup && popup->gojBgOverlay) {
    popup->gojBgOverlay->SetActive(false);
  }
  // The hand stays hidden until Init has put it on the source.
  if (gojHand) gojHand->SetActive(false);
  if (imageDimed) imageDimed->SetColor(engine::Color::FromBytes(255, 255, 255, 0));
}

void TutorialUIDrag::Start() {
  TutorialUIMask2::Start();
  if (gojInstruction) {
    if (auto* group = gojInstruction->GetComponent<engine::CanvasGroup>()) {
      group->SetAlpha(0);
      engine::tween::Fade(group, 1, kInstructionFadeSeconds).SetUpdate(true).SetLink(gameObject());
    }
  }
  if (buttonBg) {
    engine::Ref<TutorialUIDrag> self(this);
    // The listener holds a Ref and tests it, as the guide may be gone when a click arrives. The
    // IsDrag test keeps a forwarded drag from replaying the zoom.
    buttonBg->onClick.AddListener(
        [self] {
          if (self && !self->IsDrag) self->SetHoldAnim(engine::RenderMode::ScreenSpaceOverlay);
        },
        this);
  }
}

void TutorialUIDrag::Init(engine::Component* hostEventPointer, engine::GameObject* gojRayCastForFireEvent,
                          engine::Vector2 source, engine::Vector2 des, engine::Vector2 sizeOfSource,
                          engine::Vector2 sizeOfDes, engine::Vector2 desOffsetForCheckNearby) {
  Init(std::vector<engine::Component*>{hostEventPointer}, gojRayCastForFireEvent, source, des, sizeOfSource, sizeOfDes,
       desOffsetForCheckNearby);
}

// The hand, the hold frame, the destination mark and the arrow must exist before this call. A
// repeated call replaces the hosts rather than adding to them.
void TutorialUIDrag::Init(std::vector<engine::Component*> hostEventPointer, engine::GameObject* gojRayCastForFireEvent,
                          engine::Vector2 source, engine::Vector2 des, engine::Vector2 sizeOfSource,
                          engine::Vector2 sizeOfDes, engine::Vector2 desOffsetForCheckNearby) {
  const float s = scaleFactor;
  engine::Transform* hand = gojHand->transform();
  const float hw = engine::RectOf(gojHand.get())->rect().width;

  gojHostEventPointer.clear();
  for (engine::Component* host : hostEventPointer) gojHostEventPointer.emplace_back(host);
  this->gojRayCastForFireEvent = gojRayCastForFireEvent;
  // The hand sits half its on-screen width to the right of the source: a width of 100 at scale 2
  // shifts it by 100 pixels. The move below adds the same shift at the destination, so the hand's
  // path runs parallel to the arrow.
  hand->SetPosition({source.x + 0.5f * hw * s, source.y, 0});
  this->desOffsetForCheckNearby = desOffsetForCheckNearby;
  destination = des;

  engine::RectTransform* mark = imgDestination->rectTransform();
  mark->SetPosition({des.x, des.y, 0});
  mark->SetSizeDelta(sizeOfDes);
  gojHand->SetActive(true);
  engine::RectTransform* hold = engine::RectOf(gojHold.operator->());
  hold->SetPosition({source.x, source.y, 0});
  hold->SetSizeDelta(sizeOfSource);

  TutorialUILineRenderer* arrow = tutorialUILineRenderer.operator->();
  arrow->Init(source, destination, std::max(sizeOfSource.x, sizeOfSource.y), std::max(sizeOfDes.x, sizeOfDes.y));
  arrow->SetVerticesDirty();

  // The loop has no end, so without this Kill a second Init would leave two sequences pulling at
  // one hand. One round lasts three seconds: tilt, travel, straighten.
  handSequence.Kill();
  handSequence = engine::tween::NewSequence();
  handSequence.Append(engine::tween::Rotate(hand, {0, 0, TutorialUIMask::kHandAngle}, kHandStepSeconds))
      .Append(engine::tween::Move(hand, {des.x + 0.5f * hw * s, des.y, 0}, kHandStepSeconds))
      .Append(engine::tween::Rotate(hand, {0, 0, 0}, kHandStepSeconds))
      .SetLoops(-1)
      .SetUpdate(true)
      .SetLink(gameObject());
}

void TutorialUIDrag::SetHoldAnim(engine::RenderMode renderMode) {
  PlayAttentionZoom(this, engine::RectOf(gojHold.operator->()), imageDimed.get(), buttonBg.get(), renderMode,
                    scaleFactor);
}

// The limit grows with the scale but the distance is squared, so the radius grows only with the
// scale's square root: at scale 2 it is about 126.5 pixels.
bool TutorialUIDrag::IsNearbyDestination(const engine::PointerEventData& eventData) const {
  return (eventData.position - (destination + desOffsetForCheckNearby)).sqrMagnitude() <=
         kNearbySquaredDistance * scaleFactor;
}

// The search runs anew for each event kind, so a press and a drag may reach different hosts when
// no single one implements both.
template <class H>
H* TutorialUIDrag::FirstHost() const {
  for (const auto& host : gojHostEventPointer) {
    if (!host) continue;
    if (H* h = dynamic_cast<H*>(host.get())) return h;
  }
  return nullptr;
}

namespace {

void Deliver(ITutPointerUpHandler* h, engine::PointerEventData& e, bool near) { h->OnPointerUp(e, near); }
void Deliver(engine::IPointerUpHandler* h, engine::PointerEventData& e) { h->OnPointerUp(e); }
void Deliver(ITutDropHandler* h, engine::PointerEventData& e, bool near) { h->OnDrop(e, near); }
void Deliver(engine::IDropHandler* h, engine::PointerEventData& e) { h->OnDrop(e); }

}  // namespace

// Host order outranks the form: an early host with only the plain interface gets the event before
// a later near-aware one. The return ends the loop, so at most one host is called.
template <class NearAware, class Plain>
void TutorialUIDrag::ForwardNearAware(engine::PointerEventData& eventData) {
  for (const auto& host : gojHostEventPointer) {
    if (!host) continue;
    if (auto* h = dynamic_cast<NearAware*>(host.get())) return Deliver(h, eventData, IsNearbyDestination(eventData));
    if (auto* h = dynamic_cast<Plain*>(host.get())) return Deliver(h, eventData);
  }
}

// A press elsewhere leaves IsDrag as it was and reaches no host.
void TutorialUIDrag::OnPointerDown(engine::PointerEventData& eventData) {
  if (!::Palvex::Common::Helper::CheckUIRayCast(gojRayCastForFireEvent.get())) return;
  IsDrag = true;
  if (auto* host = FirstHost<engine::IPointerDownHandler>()) host->OnPointerDown(eventData);
}

void TutorialUIDrag::OnPointerUp(engine::PointerEventData& eventData) {
  if (IsDrag) ForwardNearAware<ITutPointerUpHandler, engine::IPointerUpHandler>(eventData);
}

void TutorialUIDrag::OnBeginDrag(engine::PointerEventData& eventData) {
  // A gesture that moved is no tap on the background.
  eventData.eligibleForClick = false;
  if (!IsDrag) return;
  if (auto* host = FirstHost<engine::IBeginDragHandler>()) host->OnBeginDrag(eventData);
}

void TutorialUIDrag::OnDrag(engine::PointerEventData& eventData) {
  if (!IsDrag) return;
  if (auto* host = FirstHost<engine::IDragHandler>()) host->OnDrag(eventData);
}

void TutorialUIDrag::OnEndDrag(engine::PointerEventData& eventData) {
  if (!IsDrag) return;
  if (auto* host = FirstHost<engine::IEndDragHandler>()) host->OnEndDrag(eventData);
  // Lowered here and not in OnPointerUp or OnDrop, so neither of those can cut off the other or
  // the end of the drag.
  IsDrag = false;
}

void TutorialUIDrag::OnDrop(engine::PointerEventData& eventData) {
  if (IsDrag) ForwardNearAware<ITutDropHandler, engine::IDropHandler>(eventData);
}

}  // namespace Palvex::GUI::TutorialMask
