// Automatic layout of rectangles: groups that place their children in sibling order, a fitter that
// sizes a rectangle to its content, and per-element overrides.
//
// Layout runs in the render phase (before end-of-frame routines), parents before children and a
// fitter before the group on the same object; `LayoutRebuilder` runs it at once for a subtree.
// Inactive children and children whose LayoutElement ignores layout are skipped.
//
// The render phase runs a controller only when it may place something differently: when something
// it reads changed since its last run there (its rectangle's layout version, see rect_transform.h:
// its own rectangle, its settings, its children and what they report), when that run failed, or
// when the plain transform calls moved a child it placed. A run that moves or resizes children
// counts as a change itself, so a layout runs again on the next frame until a run changes nothing,
// as running every frame would. Settings, element sizes and graphics' preferred sizes report their
// changes; code that changes what a layout reads in some other way calls
// `LayoutRebuilder::MarkLayoutForRebuild`.
//
// Laid-out children are anchored at the group's top-left corner. By default a group keeps its
// children's sizes; with `childControlWidth/Height` it sets them to their preferred sizes (a
// LayoutElement's preferred size, a nested group's content size, a graphic's own size, else the
// current size) and, with `childForceExpand...`, shares out the free space.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {

namespace detail {
class UiSystem;
}

// Something that layout runs: groups and fitters.
class LayoutController : public UIBehaviour {
 public:
  // Applies the layout now.
  virtual void ApplyLayout() = 0;
  // Runs before other controllers of the same object when lower (fitters before groups).
  virtual int layoutOrder() const { return 0; }
  // Whether the render phase's layout runs it this frame (see above).
  bool NeedsLayout() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Whether the plain transform calls moved a child that the last run placed.
  virtual bool PlacedChildMoved() const { return false; }

 private:
  friend class detail::UiSystem;
  uint32_t laidOutVersion_ = 0;  // the rectangle's layout version when the last run began
  bool laidOut_ = false;         // that run ended normally
};

class LayoutElement final : public UIBehaviour {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { Change(ignoreLayout_, v); }
  // Negative means unset.
  float minWidth() const { return minWidth_; }
  void SetMinWidth(float v) { Change(minWidth_, v); }
  float minHeight() const { return minHeight_; }
  void SetMinHeight(float v) { Change(minHeight_, v); }
  float preferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float v) { Change(preferredWidth_, v); }
  float preferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float v) { Change(preferredHeight_, v); }
  float flexibleWidth() const { return flexibleWidth_; }
  void SetFlexibleWidth(float v) { Change(flexibleWidth_, v); }
  float flexibleHeight() const { return flexibleHeight_; }
  void SetFlexibleHeight(float v) { Change(flexibleHeight_, v); }

  void OnEnable() override { MarkLayoutChanged(); }
  void OnDisable() override { MarkLayoutChanged(); }

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

class LayoutGroup : public LayoutController {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) {
    padding_ = p;
    MarkLayoutChanged();
  }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { Change(childAlignment_, a); }

  // The size the group's content needs along an axis (0 horizontal, 1 vertical), padding included.
  virtual float PreferredSize(int axis) const = 0;
  float minSize(int axis) const { return PreferredSize(axis); }
  int layoutOrder() const override { return 1; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool PlacedChildMoved() const override;

  // The children that take part in the layout, in the order they are placed.
  std::vector<RectTransform*> LayoutChildren(bool reverse) const;
  // The same into `out` (emptied first).
  void LayoutChildren(bool reverse, std::vector<RectTransform*>& out) const;
  // Places a child's rectangle at `pos` (from the group's top-left, y down) with `size` on one axis.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos);

  // The children the last layout placed, kept from one layout to the next so that a layout
  // allocates nothing once it has grown. A layout takes it for its run and puts it back after (a
  // layout run from within it takes none).
  mutable std::vector<RectTransform*> placed_;

 private:
  RectTransform* counted_ = nullptr;  // the rectangle whose count of groups holds this one
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { Change(spacing_, s); }
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool v) { Change(forceExpand_[0], v); }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool v) { Change(forceExpand_[1], v); }
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v) { Change(control_[0], v); }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v) { Change(control_[1], v); }
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool v) { Change(reverse_, v); }

  float PreferredSize(int axis) const override;
  void ApplyLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

 private:
  float ChildSize(RectTransform* child, int axis) const;
  void LayOutAxis(const std::vector<RectTransform*>& kids, int axis);

  int mainAxis_;
  // Lists kept like `placed_`.
  mutable std::vector<RectTransform*> preferredKids_;
  std::vector<float> sizes_, flex_;
  float spacing_ = 0;
  bool forceExpand_[2] = {false, false};
  bool control_[2] = {false, false};
  bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Places children in cells of one size, row by row or column by column.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c) { Change(startCorner_, c); }
  // Horizontal fills a row before starting the next one; vertical fills columns.
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a) { Change(startAxis_, a); }
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s) { Change(cellSize_, s); }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s) { Change(spacing_, s); }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { Change(constraint_, c); }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { Change(constraintCount_, n < 1 ? 1 : n); }

  float PreferredSize(int axis) const override;
  void ApplyLayout() override;
  // Columns and rows the children take with the current width (or constraint).
  void CellCounts(int& columns, int& rows) const;

 private:
  // What the last look at the children saw of each child of the transform, in order. A layout
  // after children were added at the end (a paced build adds a few a frame) examines and places
  // only those: a child seen before counts as unchanged while it is the same object at the same
  // place, as active, with the same count of changes (layoutVersion) and not moved since placed.
  // The look starts at the first child the rectangle noted as changed (FirstChangedChild), so
  // the children before it cost nothing.
  struct SeenChild {
    const Transform* child = nullptr;
    uint32_t id = 0;
    uint32_t version = 0;
    bool active = false;
    bool member = false;  // one of the layout children
  };
  // Where the cells lie: a layout with other values places every child again.
  struct CellPlacement {
    Vector2 start, cell, step;
    int perMain = 0, columns = 0, rows = 0, corner = 0, axis = 0;
    bool operator==(const CellPlacement&) const = default;
  };
  // Brings seen_ and placed_ (the layout children) up to date with the transform's children;
  // placedValid_ drops to the children before the first one that changed. Which children take
  // part changes only with the rectangle's count of changes, so for counting (`placing` false)
  // nothing is looked at while that count stands; a placement also looks for children moved by
  // the plain transform calls.
  void RefreshChildren(bool placing) const;
  void CellCounts(int n, int& columns, int& rows) const;
  CellPlacement Placement(RectTransform* rt, int n) const;

  mutable std::vector<SeenChild> seen_;
  // seen_'s index of every entry of placed_.
  mutable std::vector<uint32_t> placedSeen_;
  // The leading entries of placed_ that stand where the last placement put them.
  mutable size_t placedValid_ = 0;
  // The rectangle's layoutVersion when seen_ was last brought up to date (0: never).
  mutable uint32_t refreshedVersion_ = 0;
  CellPlacement lastPlacement_;

  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its rectangle to its content along the chosen axes.
class ContentSizeFitter : public LayoutController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m) { Change(fit_[0], m); }
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m) { Change(fit_[1], m); }

  void ApplyLayout() override;
  int layoutOrder() const override { return 0; }

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

struct LayoutUtility {
  // The preferred size of a rectangle along an axis (0 horizontal, 1 vertical): an enabled
  // LayoutElement's preferred size, else its layout group's content size, else its graphic's own
  // size, else its current size.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
};

struct LayoutRebuilder {
  // Runs every layout controller in the subtree of `rect` now, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Makes the next layout pass run the controllers that read `rect` (those on it and its parent's).
  static void MarkLayoutForRebuild(RectTransform* rect) {
    if (rect && rect->IsAlive()) rect->MarkLayoutChanged();
  }
};

}  // namespace engine
