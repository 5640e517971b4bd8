// A scroll view: a content rectangle dragged inside a viewport.
//
// The content's parent is the viewport. Normalised positions run from 0 (content's left or bottom
// edge at the viewport's) to 1 (right or top edge at the viewport's). Elastic movement lets the
// content be pulled past its ends while dragged and springs it back (over `elasticity` seconds of
// real time); clamped movement keeps it inside; unrestricted lets it go anywhere. Inertia (off by
// default) keeps the content moving after a drag and slows it by `decelerationRate` per second.
#pragma once

#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The viewport; the scroll view's own rectangle when unset.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType t) { movementType_ = t; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float v) { decelerationRate_ = v; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  // Raised with the normalised position whenever the content moves.
  UIEvent<Vector2> onValueChanged;

  void StopMovement() { velocity_ = Vector2::zero(); }
  // Moves the content (only along the axes that scroll) and reports it.
  void SetContentAnchoredPosition(Vector2 position);
  // The content's rectangle and the viewport's, in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // The content bounds widened to the viewport's size where the content is smaller.
  Rect ScrollBounds() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SetNormalizedAxis(float value, int axis);
  // How far the content must move to sit inside the viewport (clamped and elastic movement).
  Vector2 CalculateOffset(Vector2 delta) const;
  void ReportIfMoved();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = false;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;       // as last reported
  Vector2 lastFramePosition_;  // at the end of the last frame (for the drag velocity)
};

}  // namespace engine
