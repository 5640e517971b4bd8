// Rectangles of the canvas UI.
//
// A `RectTransform` places a rectangle inside its parent's rectangle: the anchors are fractions of
// the parent rectangle (a point when min equals max, a stretched band otherwise), the size delta is
// the size beyond the anchors' span, the pivot is the fraction of the own rectangle that the
// anchored position places, relative to the point of the anchor span at the pivot's fraction.
// Local position, rotation and scale are those of the transform: the anchored position and the
// local position stay in step (moving the transform by the plain transform calls moves the anchored
// position with it), and a change of a parent's rectangle moves and resizes its children so that
// their anchors, anchored positions and size deltas hold.
//
// A rectangle whose parent is not a rectangle (the root of a canvas) measures its size delta alone.
//
// Layout bookkeeping: a rectangle counts the changes that the layout controllers on its object may
// read (`layoutVersion`), so that layout runs only where something changed. A change of a
// rectangle (its values, its placement, a move by the plain transform calls, what its components
// report to layouts) counts on the rectangle itself and on its parent, and on further ancestors for
// as long as the one below has an enabled layout group (a group's preferred size is read from its
// children); a change of a rectangle's children (one added, removed, reordered, activated or
// deactivated) counts as a change of the rectangle. Beside the count, a rectangle notes the first of
// its children that such a change (or a move by the plain transform calls) touched, so that a
// layout that keeps what it saw of the children looks again only from there.
//
// A rectangle with many children keeps a survey of them: the few ways they are anchored (anchors
// and pivot), the first child anchored each way and the first that does not stand where its
// anchoring places it, up to date from the first child noted as changed since the last survey. A
// change of the rectangle is carried to its children only from the first whose anchoring's
// reference point or stretched span it changes: a content that grows away from the corner its
// cells are anchored to looks only at the cells not yet placed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject;
class ICanvasCamera;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() : Transform(true) {}

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors' corners.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (the pivot at the origin); kept up to date by every change that
  // moves or resizes it.
  Rect rect() const { return knownRect_; }
  // Corners in local and world space: bottom left, top left, top right, bottom right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;
  std::array<Vector3, 4> worldCorners() const;
  // The centre of the rectangle in world space.
  Vector3 worldCenter() const;

  // Makes the rectangle `size` long along `axis`, keeping its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, `inset` from it and `size` long across it.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Fills the parent: anchors at its corners, no offsets.
  void StretchToParent();

  // The parent when it is a rectangle, else null.
  RectTransform* parentRectTransform() const;
  // The rectangle the anchors refer to: the parent's, or an empty one at the origin.
  Rect parentRect() const;

  // Grows with every change that a layout controller on this object may read (see above).
  uint32_t layoutVersion() const { return layoutVersion_; }
  // Counts a change of this rectangle, or of what it reports to layouts, where layouts read it.
  void MarkLayoutChanged() const;
  // The first child slot that may have changed since `reader` last forgot the changes (every
  // slot, 0, for a reader other than the last one); ForgetChildChanges starts the next noting.
  // INT_MAX when nothing changed.
  int FirstChangedChild(const void* reader) const { return reader == childChangeReader_ ? firstChangedChild_ : 0; }
  void ForgetChildChanges(const void* reader) const {
    childChangeReader_ = reader;
    firstChangedChild_ = kNoChildChanged;
  }
  // Whether the plain transform calls moved the rectangle since it was last placed.
  bool MovedSincePlacement() const {
    Vector3 local = localPosition();
    return local.x != placedLocal_.x || local.y != placedLocal_.y;
  }

 protected:
  void OnParentChanged() override;
  void OnChildrenChanged(int fromSlot) override {
    NoteChildChange(fromSlot);
    MarkLayoutChanged();
  }
  void OnRectMoved() override;

 private:
  static constexpr int kNoChildChanged = 0x7fffffff;
  void NoteChildChange(int slot) const {
    firstChangedChild_ = std::min(firstChangedChild_, slot);
    firstUnsurveyedChild_ = std::min(firstUnsurveyedChild_, slot);
  }
  Rect ComputeRect(const Rect& parent) const;
  Vector2 ReferencePoint(const Rect& parent) const;
  // The first child slot that changing the rectangle from `was` to `now` may move or resize:
  // every child before it stays where it is, at the size it is, exactly as carrying the change to
  // each would find (0 for a rectangle with few children).
  size_t FirstChildToLookAt(const Rect& was, const Rect& now) const;
  // Takes over a local position that the plain transform calls moved since the last placement.
  void Sync() const;
  // Places the transform from the rectangle's values and updates the children when the rectangle changed.
  void Refresh(bool keepWorldPlacement);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchored_{};
  mutable Vector2 placedLocal_{};  // the local x, y written at the last placement
  Vector2 placedReference_{};      // the anchor reference point used then
  Rect knownRect_{-50, -50, 100, 100};  // ComputeRect(parentRect()), updated by Refresh
  mutable uint32_t layoutVersion_ = 1;
  int layoutGroups_ = 0;  // enabled layout groups on the object, kept by them
  mutable int firstChangedChild_ = 0;                // see FirstChangedChild
  mutable const void* childChangeReader_ = nullptr;  // who last forgot the changes
  // The survey of the children (see the top), made once the rectangle has many of them.
  struct ChildAnchoring {
    Vector2 anchorMin, anchorMax, pivot;
    int firstSlot;  // the first child anchored so
  };
  struct ChildSurvey {
    std::vector<ChildAnchoring> anchorings;  // of the children surveyed, in order of first slot
    int firstUnplaced = kNoChildChanged;     // the first child a change would have to look at
  };
  void SurveyChildren(const Rect& placedIn) const;
  mutable std::unique_ptr<ChildSurvey> survey_;
  mutable int firstUnsurveyedChild_ = 0;  // the first child that may differ from the survey
  friend class LayoutGroup;
};

// Behaviour base of the UI components: access to the rectangle and the resize notification.
class UIBehaviour : public Component {
 public:
  // The object's rectangle; null when the object was made with a plain transform.
  RectTransform* rectTransform() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  // Called when the rectangle of the object changed size or position inside its parent.
  virtual void OnRectTransformDimensionsChange() {}

 protected:
  // Counts a change of what this component reports to layouts on its rectangle (nothing once the
  // component is destroyed, or on an object with a plain transform).
  void MarkLayoutChanged() const;
  // Sets a value that layouts read and counts the change.
  template <class T>
  void Change(T& field, T value) {
    field = value;
    MarkLayoutChanged();
  }
};

// The rectangle of an object or of a component's object; null when it has a plain transform.
RectTransform* RectOf(const GameObject* object);
RectTransform* RectOf(const Component* component);
// The transform as a rectangle; null when it is a plain transform (or null).
inline RectTransform* AsRectTransform(Transform* t) {
  return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

// A new active UI object (with a rectangle) at the root of the active scene or under `parent`.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
// The same with a component of type T added; returns the component.
template <class T, class... A>
T* CreateUIObjectWith(std::string name, Transform* parent, A&&... args);

// Conversions between screen points and rectangles. A null camera means a screen-space overlay
// canvas, whose world units are screen pixels.
struct RectTransformUtility {
  // The point of the rectangle's plane under `screenPoint`, in the rectangle's local space.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const ICanvasCamera* camera, Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const ICanvasCamera* camera, Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                           const ICanvasCamera* camera = nullptr);
  static Vector2 WorldToScreenPoint(const ICanvasCamera* camera, Vector3 worldPoint);
  // The screen point at the centre of the rectangle.
  static Vector2 ScreenCenter(const RectTransform* rect, const ICanvasCamera* camera);
};

template <class T, class... A>
T* CreateUIObjectWith(std::string name, Transform* parent, A&&... args) {
  return CreateUIObject(std::move(name), parent)->template AddComponent<T>(std::forward<A>(args)...);
}

}  // namespace engine
