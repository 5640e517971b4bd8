/*
 * Sizes and places UI rectangles. Controllers register with the UI system when enabled and mark
 * the layout changed, and NeedsLayout tells whether one has to run again. When ApplyLayout runs, a
 * group collects the children that take part, asks LayoutUtility or the rectangles for sizes, and
 * writes positions through SetChildAlongAxis, while a fitter resizes its own rectangle. Horizontal
 * sizes are settled before vertical ones, because a height can depend on a width. The grid also
 * remembers the children it last saw, so an unchanged leading run is neither collected nor placed
 * again.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

float Along(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A component of a final class is one exactly when its dynamic type is that class: one comparison
// instead of a cast.
// (A type's description is one object in the program, so its address is compared, not its name,
// which std::type_info's equality falls back to for every type that differs.)
template <class T>
T* CastTo(Component* c) {
  if constexpr (std::is_final_v<T>) {
    // The null test comes first because typeid on a dereferenced null pointer throws.
    return c && &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return ComponentCast<T>(c);
  }
}

// Returns the first match in component order that is alive and enabled, so a disabled component
// never hides an enabled one after it. A null or dead rectangle gives null, which lets the size
// queries fall through to their defaults.
template <class T>
T* EnabledComponent(const RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return nullptr;
  for (Component* c : rect->gameObject()->components()) {
    if (auto* t = CastTo<T>(c); t && t->IsAlive() && t->enabled()) return t;
  }
  return nullptr;
}

// Vertical distances in this code run downwards from the top edge, so the start padding of axis 1
// is the top one.
float PadStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PadTotal(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }
float AlignFraction(TextAnchor a, int axis) { return axis == 0 ? AnchorFractionX(a) : AnchorFractionFromTop(a); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registration

void LayoutController::OnEnable() {
  detail::UiSystem::Get().layoutControllers.push_back(this);
  // Clearing this makes NeedsLayout answer true whatever version was recorded during an earlier
  // enabled period.
  laidOut_ = false;
  MarkLayoutChanged();
}

void LayoutController::OnDisable() {
  detail::EraseValue(detail::UiSystem::Get().layoutControllers, this);
  laidOut_ = false;
  MarkLayoutChanged();
}

// A layout is due if none has run since enabling, if the rectangle is gone or its version differs
// from the recorded one, or if a placed child has moved. The child scan comes last, so it is paid
// for only when the cheaper tests find nothing.
bool LayoutController::NeedsLayout() const {
  const RectTransform* rt = rectTransform();
  return !laidOut_ || !rt || rt->layoutVersion() != laidOutVersion_ || PlacedChildMoved();
}

// A group counts itself on its rectangle before it reports its arrival, so that the changes below
// it reach the layouts above from then on; it leaves after reporting its departure.
void LayoutGroup::OnEnable() {
  if (RectTransform* rt = rectTransform()) {
    ++rt->layoutGroups_;
    // The counted rectangle is remembered so that OnDisable lowers the same counter that was
    // raised here, and lowers nothing if there was no rectangle.
    counted_ = rt;
  }
  LayoutController::OnEnable();
}

void LayoutGroup::OnDisable() {
  LayoutController::OnDisable();
  if (counted_) --counted_->layoutGroups_;
  counted_ = nullptr;
}

bool LayoutGroup::PlacedChildMoved() const {
  for (const RectTransform* child : placed_) {
    if (child->MovedSincePlacement()) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Sizes

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  // The first source with an answer wins: layout element, then group, then graphic, then the
  // rectangle's present size. A negative value means unset and passes the question on. Only the
  // element's answer is raised to the minimum, so preferred 50 with minimum 80 gives 80.
  if (!rect) return 0;
  if (auto* le = EnabledComponent<LayoutElement>(rect)) {
    float preferred = axis == 0 ? le->preferredWidth() : le->preferredHeight();
    if (preferred >= 0) return std::max(preferred, GetMinSize(rect, axis));
  }
  if (auto* group = EnabledComponent<LayoutGroup>(rect)) return group->PreferredSize(axis);
  if (auto* graphic = EnabledComponent<Graphic>(rect)) {
    float preferred = axis == 0 ? graphic->preferredWidth() : graphic->preferredHeight();
    if (preferred >= 0) return preferred;
  }
  return Along(rect->rect().size(), axis);
}

// Reads the layout element alone; a group's own minimum is not consulted here, which is why
// ContentSizeFitter asks the group separately.
float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  if (auto* le = EnabledComponent<LayoutElement>(rect)) {
    float min = axis == 0 ? le->minWidth() : le->minHeight();
    if (min >= 0) return min;
  }
  return 0;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  if (auto* le = EnabledComponent<LayoutElement>(rect)) {
    float flexible = axis == 0 ? le->flexibleWidth() : le->flexibleHeight();
    if (flexible >= 0) return flexible;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Groups

std::vector<RectTransform*> LayoutGroup::LayoutChildren(bool reverse) const {
  std::vector<RectTransform*> out;
  LayoutChildren(reverse, out);
  return out;
}

namespace {

// Whether a child takes part in its group's layout.
bool IsLayoutChild(RectTransform* rc) {
  // Tests the child's own active flag and not its ancestors', so an inactive parent does not
  // change which children count.
  if (!rc || !rc->IsAlive() || !rc->gameObject()->activeSelf()) return false;
  auto* le = EnabledComponent<LayoutElement>(rc);
  return !(le && le->ignoreLayout());
}

}  // namespace

// Refills the caller's list, so its storage can be reused from pass to pass. Children that are not
// rectangles, are inactive or ask to be ignored are left out.
void LayoutGroup::LayoutChildren(bool reverse, std::vector<RectTransform*>& out) const {
  out.clear();
  for (Transform* t : transform()->children()) {
    auto* rc = AsRectTransform(t);
    if (IsLayoutChild(rc)) out.push_back(rc);
  }
  if (reverse) std::reverse(out.begin(), out.end());
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  child->SetAnchors({0, 1}, {0, 1});
  Vector2 sizeDelta = child->sizeDelta();
  Along(sizeDelta, axis) = size;
  child->SetSizeDelta(sizeDelta);
  Vector2 anchored = child->anchoredPosition();
  float pivot = Along(child->pivot(), axis);
  Along(anchored, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
  child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos) {
  // The size is read before the call moves the anchors, so a child stretched between its anchors
  // keeps the extent it has now.
  SetChildAlongAxis(child, axis, pos, Along(child->rect().size(), axis));
}

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
  return control_[axis] ? LayoutUtility::GetPreferredSize(child, axis) : Along(child->rect().size(), axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  // Moving the buffer out reuses its storage, and a nested query on this same group would start
  // from an empty list instead of overwriting the one being walked. The other moved-out buffers in
  // this class work the same way.
  std::vector<RectTransform*> kids = std::move(preferredKids_);
  LayoutChildren(false, kids);
  float total = 0;
  if (axis == mainAxis_) {
    for (RectTransform* k : kids) total += ChildSize(k, axis);
    // The gaps number one less than the children. Without the empty test the unsigned `size() - 1`
    // would wrap to a huge count. Children of 30, 50 and 20 with spacing 5 take 110 before
    // padding.
    if (!kids.empty()) total += spacing_ * static_cast<float>(kids.size() - 1);
  } else {
    for (RectTransform* k : kids) total = std::max(total, ChildSize(k, axis));
  }
  preferredKids_ = std::move(kids);
  return PadTotal(padding(), axis) + total;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
  std::vector<RectTransform*> kids = std::move(placed_);
  LayoutChildren(reverse_, kids);
  // Axis 0 must go first: a child's preferred height may depend on the width it is given here, as
  // with a flexible grid that counts its columns from its width.
  LayOutAxis(kids, 0);
  LayOutAxis(kids, 1);
  placed_ = std::move(kids);
}

void HorizontalOrVerticalLayoutGroup::LayOutAxis(const std::vector<RectTransform*>& kids, int axis) {
  RectTransform* rt = rectTransform();
  if (!rt || kids.empty()) return;
  float size = Along(rt->rect().size(), axis);
  float padStart = PadStart(padding(), axis);
  float inner = size - PadTotal(padding(), axis);
  float align = AlignFraction(childAlignment(), axis);
  bool control = control_[axis];
  bool expand = forceExpand_[axis];

  // Across the main axis each child is fitted alone against the whole inner extent, with no
  // spacing or sharing.
  if (axis != mainAxis_) {
    for (RectTransform* k : kids) {
      if (control) {
        float preferred = LayoutUtility::GetPreferredSize(k, axis);
        float min = LayoutUtility::GetMinSize(k, axis);
        bool grows = expand || LayoutUtility::GetFlexibleSize(k, axis) > 0;
        // A growing child fills the inner extent; another stops at its preferred size, and neither
        // goes below its minimum. With inner 100, minimum 20 and preferred 60 the size is 60, and
        // centring adds an offset of 20. The inner max keeps the upper bound at or above the lower
        // one, as std::clamp requires.
        float s = grows ? std::max(inner, min) : std::clamp(inner, min, std::max(min, preferred));
        SetChildAlongAxis(k, axis, padStart + (inner - s) * align, s);
      } else {
        float s = Along(k->rect().size(), axis);
        SetChildPositionAlongAxis(k, axis, padStart + (inner - s) * align);
      }
    }
    return;
  }

  std::vector<float> sizes = std::move(sizes_), flex = std::move(flex_);
  sizes.clear();
  flex.clear();
  float total = 0, totalFlex = 0;
  for (RectTransform* k : kids) {
    float s = ChildSize(k, axis);
    float f = 0;
    if (control) {
      // Force expand gives each child a weight of at least 1, and a larger flexible size still
      // counts for more. Flexible sizes are read only when the group controls this axis.
      f = std::max(LayoutUtility::GetFlexibleSize(k, axis), expand ? 1.0f : 0.0f);
    } else if (expand) {
      f = 1;
    }
    sizes.push_back(s);
    flex.push_back(f);
    total += s;
    totalFlex += f;
  }
  total += spacing_ * static_cast<float>(kids.size() - 1);
  // Surplus is shared by weight. With inner 200, sizes 40 and 60 and spacing 10, the surplus is
  // 90; weights 1 and 2 add 30 and 60, so the children become 70 and 120 and fill the extent.
  float surplus = inner - total;
  bool grow = surplus > 0 && totalFlex > 0;
  float pos = padStart;
  // When nothing grows, the whole run shifts by the alignment. A negative surplus shifts nothing,
  // so children that do not fit run over the far end.
  if (!grow && surplus > 0) pos += surplus * align;
  for (size_t i = 0; i < kids.size(); ++i) {
    float extra = grow ? surplus * flex[i] / totalFlex : 0;
    if (control) {
      SetChildAlongAxis(kids[i], axis, pos, sizes[i] + extra);
    } else {
      // A child whose size is not controlled gets its share as empty room and is aligned inside
      // it: an extra of 30 with centring moves it by 15.
      SetChildPositionAlongAxis(kids[i], axis, pos + extra * align);
    }
    pos += sizes[i] + extra + spacing_;
  }
  sizes_ = std::move(sizes);
  flex_ = std::move(flex);
}

// Brings seen_, placed_ and placedSeen_ up to date with the child list by keeping the longest
// unchanged leading run and rebuilding the rest. Size queries return early while the rectangle's
// version is the one last refreshed; a placing pass always compares the children.
void GridLayoutGroup::RefreshChildren(bool placing) const {
  const RectTransform* rt = rectTransform();
  if (!placing && rt && refreshedVersion_ != 0 && rt->layoutVersion() == refreshedVersion_) return;
  const std::vector<Transform*>& children = transform()->children();
  auto unchanged = [](const SeenChild& seen, Transform* t) {
    // The instance id is compared as well as the address, since a new object can occupy the
    // address of a destroyed one.
    if (t != seen.child || t->GetInstanceID() != seen.id || !t->IsAlive()) return false;
    if (t->gameObject()->activeSelf() != seen.active) return false;
    const RectTransform* rc = AsRectTransform(t);
    if (!rc) return seen.version == 0;
    // A member moved since its placement counts as changed even at the same version, so it and the
    // children after it are placed again.
    return rc->layoutVersion() == seen.version && !(seen.member && rc->MovedSincePlacement());
  };
  // The children before the first one the rectangle noted as changed stand as seen.
  size_t same = rt ? std::min(seen_.size(), static_cast<size_t>(rt->FirstChangedChild(this))) : 0;
  // placedSeen_ holds, in rising order, the index in seen_ of each placed child, so the search
  // counts the members before `same`. With {0, 2, 3} and `same` 3 the result is 2.
  size_t members =
      static_cast<size_t>(std::lower_bound(placedSeen_.begin(), placedSeen_.end(), same) - placedSeen_.begin());
  while (same < seen_.size() && same < children.size() && unchanged(seen_[same], children[same])) {
    if (seen_[same].member) ++members;
    ++same;
  }
  // These lists must be cut together, since placed_[i] and placedSeen_[i] describe one child.
  // placedValid_ is lowered too, so that children collected anew below are not taken for placed
  // ones.
  seen_.resize(same);
  placed_.resize(members);
  placedSeen_.resize(members);
  placedValid_ = std::min(placedValid_, members);
  for (size_t i = same; i < children.size(); ++i) {
    Transform* t = children[i];
    RectTransform* rc = AsRectTransform(t);
    const bool member = IsLayoutChild(rc);
    seen_.push_back({t, t->GetInstanceID(), rc ? rc->layoutVersion() : 0, t->gameObject()->activeSelf(), member});
    if (member) {
      placed_.push_back(rc);
      placedSeen_.push_back(static_cast<uint32_t>(i));
    }
  }
  if (rt) {
    // Recorded only after the lists are rebuilt, as the early return above relies on the lists
    // matching this version.
    refreshedVersion_ = rt->layoutVersion();
    rt->ForgetChildChanges(this);
  }
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
  RefreshChildren(false);
  CellCounts(static_cast<int>(placed_.size()), columns, rows);
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  int countX = 1, countY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    countX = constraintCount_;
    // Division rounded up: 7 children in 3 columns need 3 rows.
    countY = n > 0 ? (n + countX - 1) / countX : 1;
  } else if (constraint_ == Constraint::FixedRowCount) {
    countY = constraintCount_;
    countX = n > 0 ? (n + countY - 1) / countY : 1;
  } else {
    // A line of k cells takes k steps less one spacing, so one spacing is added before dividing.
    // With width 340, horizontal padding 20, cell 100 and spacing 10, 330 / 110 gives 3 columns.
    // The added 0.001 keeps an exact fit from being rounded down by float error.
    float stepX = cellSize_.x + spacing_.x;
    float stepY = cellSize_.y + spacing_.y;
    countX = stepX <= 0 ? INT_MAX
                        : std::max(1, static_cast<int>(std::floor((r.width - padding().horizontal() + spacing_.x + 0.001f) / stepX)));
    countY = stepY <= 0 ? INT_MAX
                        : std::max(1, static_cast<int>(std::floor((r.height - padding().vertical() + spacing_.y + 0.001f) / stepY)));
  }
  // The counts are trimmed to what the children use, so that alignment does not reserve room for
  // empty lines. Five children with room for 3 columns and 4 rows, filled horizontally, make 2
  // lines, so the result is 3 columns and 2 rows.
  int perMain = startAxis_ == Axis::Horizontal ? countX : countY;
  int lines = n > 0 ? (n + perMain - 1) / perMain : 1;
  if (startAxis_ == Axis::Horizontal) {
    columns = std::clamp(countX, 1, std::max(1, n));
    rows = std::clamp(countY, 1, lines);
  } else {
    rows = std::clamp(countY, 1, std::max(1, n));
    columns = std::clamp(countX, 1, lines);
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  RefreshChildren(false);
  int n = static_cast<int>(placed_.size());
  int count = 0;
  if (axis == 0) {
    if (constraint_ == Constraint::FixedColumnCount) {
      count = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      count = (n + constraintCount_ - 1) / constraintCount_;
    } else {
      // With no constraint the preferred width aims at a roughly square block: 10 children ask for
      // 4 columns.
      count = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    count = std::min(count, n);
  } else {
    if (constraint_ == Constraint::FixedColumnCount) {
      count = (n + constraintCount_ - 1) / constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      count = std::min(constraintCount_, n);
    } else {
      // The height follows from the columns that fit the present width, so it is meaningful only
      // once that width is set. Ten children in 3 columns need 4 rows.
      RectTransform* rt = rectTransform();
      float width = rt ? rt->rect().width : 0;
      float stepX = cellSize_.x + spacing_.x;
      int columns = stepX <= 0 ? std::max(1, n)
                               : std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / stepX)));
      count = (n + columns - 1) / columns;
    }
  }
  float cell = axis == 0 ? cellSize_.x : cellSize_.y;
  float space = axis == 0 ? spacing_.x : spacing_.y;
  // The last cell has no spacing after it: 4 rows of 50 with spacing 5 take 55 * 4 - 5 = 215.
  // Without children only the padding remains.
  float content = count > 0 ? (cell + space) * static_cast<float>(count) - space : 0;
  return PadTotal(padding(), axis) + content;
}

void GridLayoutGroup::ApplyLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  RefreshChildren(true);
  if (placed_.empty()) return;
  const CellPlacement placement = Placement(rt, static_cast<int>(placed_.size()));
  // A change in cell size, step, start, corner, axis or line length can move cells already filled,
  // so then every child is placed again. Otherwise only those from placedValid_ on are written.
  if (!(placement == lastPlacement_)) placedValid_ = 0;
  lastPlacement_ = placement;
  // The corner packs two choices: an odd value fills from the right, and a value of 2 or 3 fills
  // from the bottom.
  const int cornerX = placement.corner % 2;
  const int cornerY = placement.corner / 2;
  // The children before placedValid_ stand where these cells put them.
  for (size_t i = placedValid_; i < placed_.size(); ++i) {
    const int idx = static_cast<int>(i);
    // The remainder walks along a line and the quotient picks the line. With 3 per line, index 5
    // lands at x 2, y 1 when filling horizontally and at x 1, y 2 when filling vertically.
    int x = startAxis_ == Axis::Horizontal ? idx % placement.perMain : idx / placement.perMain;
    int y = startAxis_ == Axis::Horizontal ? idx / placement.perMain : idx % placement.perMain;
    if (cornerX == 1) x = placement.columns - 1 - x;
    if (cornerY == 1) y = placement.rows - 1 - y;
    RectTransform* kid = placed_[i];
    SetChildAlongAxis(kid, 0, placement.start.x + placement.step.x * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(kid, 1, placement.start.y + placement.step.y * static_cast<float>(y), cellSize_.y);
    // Its changes so far are this placement's.
    if (placedSeen_[i] < seen_.size()) seen_[placedSeen_[i]].version = kid->layoutVersion();
  }
  placedValid_ = placed_.size();
  // The placements changed no child's part in the layout.
  refreshedVersion_ = rt->layoutVersion();
  rt->ForgetChildChanges(this);
}

// Gathers what decides where cell i stands, so that comparing two results tells whether earlier
// placements still hold.
GridLayoutGroup::CellPlacement GridLayoutGroup::Placement(RectTransform* rt, int n) const {
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  CellPlacement p;
  p.perMain = startAxis_ == Axis::Horizontal ? columns : rows;
  Vector2 required{static_cast<float>(columns) * cellSize_.x + static_cast<float>(columns - 1) * spacing_.x,
                   static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y};
  Rect r = rt->rect();
  // The room left beside the cells is split by the alignment. With width 400, padding 10 on each
  // side and 320 of cells, centring starts at 10 + 60 * 0.5 = 40.
  p.start = {padding().left + (r.width - padding().horizontal() - required.x) * AnchorFractionX(childAlignment()),
             padding().top + (r.height - padding().vertical() - required.y) * AnchorFractionFromTop(childAlignment())};
  p.cell = cellSize_;
  p.step = cellSize_ + spacing_;
  p.corner = static_cast<int>(startCorner_);
  p.axis = static_cast<int>(startAxis_);
  // The counts move a cell only through a corner they flip from (or the line length).
  p.columns = p.corner % 2 == 1 ? columns : 0;
  p.rows = p.corner / 2 == 1 ? rows : 0;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Fitter

void ContentSizeFitter::ApplyLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Width is fitted before height, so a preferred height that depends on the width reads the new
  // one. An unconstrained axis keeps its size.
  for (int axis = 0; axis < 2; ++axis) {
    if (fit_[axis] == FitMode::Unconstrained) continue;
    float size = fit_[axis] == FitMode::PreferredSize ? LayoutUtility::GetPreferredSize(rt, axis)
                                                      : LayoutUtility::GetMinSize(rt, axis);
    if (fit_[axis] == FitMode::MinSize) {
      // GetMinSize sees only the layout element, so the minimum of a group on the same rectangle
      // is brought in here and the larger one wins.
      if (auto* group = EnabledComponent<LayoutGroup>(rt)) size = std::max(size, group->minSize(axis));
    }
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

// ---------------------------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  // Runs the active controllers at and below `rect` once each, parents before children, because a
  // parent's pass can set the sizes its children lay out within. On one depth layoutOrder decides,
  // and the stable sort keeps the gathered order for ties.
  if (!rect || !rect->IsAlive()) return;
  std::vector<LayoutController*> controllers = rect->gameObject()->GetComponentsInChildren<LayoutController>(false);
  auto depth = [](const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
  };
  std::stable_sort(controllers.begin(), controllers.end(), [&](LayoutController* a, LayoutController* b) {
    int da = depth(a->transform()), db = depth(b->transform());
    return da != db ? da < db : a->layoutOrder() < b->layoutOrder();
  });
  for (LayoutController* c : controllers) {
    // The list was gathered before any controller ran, so each one is checked again when its turn
    // comes.
    if (c->IsAlive() && c->isActiveAndEnabled()) c->ApplyLayout();
  }
}

}  // namespace engine
