/*
 * Moves a content rectangle behind a viewport by drag, wheel, normalized position and, in
 * `LateUpdate`, by spring and inertia. Bounds are compared in the viewport's local space, where
 * `CalculateOffset` finds the correction that closes a gap at an edge. Drag, wheel and glide write
 * through `SetContentAnchoredPosition`, which holds disabled axes still, and `ReportIfMoved`
 * raises the event only when the position differs from the last one reported. While dragging,
 * `LateUpdate` measures the velocity that the glide after release uses up.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Shrinks an overshoot so that it approaches the view size without reaching it, keeping its sign:
// in a view of 100, an overshoot of 100 becomes about 35.5. An empty view gives 0 and avoids the
// division.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

// One step of a critically damped spring. `velocity` is read and written, so the caller must carry
// it from frame to frame; `exp` approximates the decay e^-x and stays between 0 and 1 for any
// non-negative `dt`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // A step that reaches or passes the target ends on it at rest, so the spring does not swing
  // around it.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewport() const { return viewport_ ? viewport_.get() : rectTransform(); }

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

// Boxes the content's four world corners in viewport space, so scale and rotation between the two
// are accounted for.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 toView = v->worldToLocalMatrix();
  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vector3& w : corners) {
    Vector3 p = toView.MultiplyPoint3x4(w);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

// Content smaller than the viewport is treated as if it filled it, grown around its pivot. With
// pivot y 1, content from 200 to 300 in a view from 0 to 300 has an excess of 200; the centre
// moves from 250 to 150, and the top edge stays at 300.
Rect ScrollRect::ScrollBounds() const {
  Rect content = ContentBounds();
  Rect view = ViewBounds();
  RectTransform* c = content_.get();
  if (!c) return content;
  Vector2 pivot = c->pivot();
  Vector2 size = content.size();
  Vector2 center = content.center();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view.size(), axis) - At(size, axis);
    if (excess > 0) {
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(view.size(), axis);
    }
  }
  return Rect(center.x - size.x / 2, center.y - size.y / 2, size.x, size.y);
}

// The correction to add after moving the content by `delta`. With a view from 0 to 300 and content
// from -400 to 300, a y delta of -50 leaves a gap of 50 at the top and returns 50. Gaps within
// 0.001 are ignored, so rounding does not keep the content moving.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted || !content_) return offset;
  Rect bounds = ScrollBounds();
  Rect view = ViewBounds();
  Vector2 min = bounds.min(), max = bounds.max();
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    float maxOffset = view.xMax() - max.x;
    float minOffset = view.xMin() - min.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    float maxOffset = view.yMax() - max.y;
    float minOffset = view.yMin() - min.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

namespace {
// 0 when the lower edges meet, 1 when the upper ones do, so vertically 1 is the top. Content that
// fits has no range to divide by and gets one of the two ends.
float NormalizedAlong(const Rect& bounds, const Rect& view, int axis) {
  float contentSize = At(bounds.size(), axis);
  float viewSize = At(view.size(), axis);
  float viewMin = At(view.min(), axis);
  float contentMin = At(bounds.min(), axis);
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (contentSize - viewSize);
}
}  // namespace

float ScrollRect::horizontalNormalizedPosition() const {
  if (!content_) return 0;
  return NormalizedAlong(ScrollBounds(), ViewBounds(), 0);
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content_) return 0;
  return NormalizedAlong(ScrollBounds(), ViewBounds(), 1);
}

// The inverse of `NormalizedAlong`: with 400 hidden and a view starting at 0, a value of 0.5 puts
// the content's lower edge at -200. `value` is not clamped, and disabled axes move too.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  Rect bounds = ScrollBounds();
  Rect view = ViewBounds();
  float hidden = At(bounds.size(), axis) - At(view.size(), axis);
  float targetMin = At(view.min(), axis) - value * hidden;
  Vector2 position = c->anchoredPosition();
  float moved = targetMin - At(bounds.min(), axis);
  // Tiny moves are skipped, so writing back the current value does not stop a glide.
  if (std::fabs(moved) > 0.01f) {
    At(position, axis) += moved;
    c->SetAnchoredPosition(position);
    At(velocity_, axis) = 0;
  }
  ReportIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

// Each axis reports for itself, so listeners may run twice, the first time with the old y.
void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 current = c->anchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (!(position == current)) c->SetAnchoredPosition(position);
  ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (p == prevPosition_) return;
  // Stored before the event, so a listener that moves the content or reads its position does not
  // cause the same move to be reported again.
  prevPosition_ = p;
  onValueChanged.Invoke(normalizedPosition());
}

// A press stops gliding content even when no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActive() || !content_) return;
  pointerStartLocal_ = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, eventData.pressEventCamera(),
                                                           pointerStartLocal_);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !IsActive() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position,
                                                                eventData.pressEventCamera(), local)) {
    return;
  }
  // Measured from the start of the drag, not from the last event, so movement cut off at an edge
  // does not shift the content against the pointer when it comes back.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  // `offset` has put the content exactly on the edge; the elastic type gives back a damped part of
  // the overshoot, which `LateUpdate` springs away after release.
  if (movementType_ == MovementType::Elastic) {
    Rect view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

// `velocity_` is kept, as the glide starts from it.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActive() || !content_) return;
  Vector2 delta = eventData.scrollDelta;
  // Wheel up lowers the content and shows what lies above. With one axis enabled, the larger wheel
  // component drives it: a y of 1 on a horizontal list becomes an x of -1.
  delta.y *= -1;
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content may overshoot here; `LateUpdate` pulls it back.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() {
  // Starting from the current position keeps enabling from counting as a move, in the event and in
  // the drag velocity.
  if (RectTransform* c = content_.get()) prevPosition_ = lastFramePosition_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  bool moving = !(offset == Vector2::zero()) || !(velocity_ == Vector2::zero());
  // A `dt` of 0 leaves position and velocity as they are.
  if (!dragging_ && moving && dt > 0) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // Beyond an edge the spring takes over with the current velocity, so a fling runs on
      // smoothly before it returns. Speeds below 1 are cut to 0 in both branches so that motion
      // ends.
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia_) {
        // The power makes the slowdown independent of the frame rate: at a rate of 0.25, one step
        // of 0.5 s or two of 0.25 s both halve the velocity.
        float v = At(velocity_, axis) * std::pow(decelerationRate_, dt);
        if (std::fabs(v) < 1) v = 0;
        At(velocity_, axis) = v;
        At(position, axis) += v * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    Vector2 newVelocity = (c->anchoredPosition() - lastFramePosition_) / dt;
    // Blending evens out uneven pointer movement: at a `dt` of 0.02 the velocity goes a fifth of
    // the way to the newest measurement.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  // Must follow the velocity measurement, which needs the previous frame's position.
  lastFramePosition_ = c->anchoredPosition();
  // Also catches moves written straight to the content, such as those of
  // `RecyclingList::SetScrollPosition`.
  ReportIfMoved();
}

}  // namespace engine
