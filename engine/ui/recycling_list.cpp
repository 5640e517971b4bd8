/*
 * Turns the row sizes from a data source into running row starts and keeps cells only for rows
 * that overlap the viewport. `ReloadData` hides the shown cells, reads the sizes, lays out the
 * content and scrolls; a scroll, a resize or a frame leads to `RefreshVisible`, which recycles the
 * cells of rows that left and asks the source for the missing ones. `sizes_` and `offsets_` share
 * their index, and `active_` stays sorted by row, which the start and end lookups rely on.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

// A source that is also an engine object is held through a `Ref` too, so that `dataSource` can
// notice its destruction, which the raw pointer cannot show.
void RecyclingList::SetDataSource(IRecyclingListDataSource* source) {
  source_ = source;
  Object* object = source ? dynamic_cast<Object*>(source) : nullptr;
  sourceIsObject_ = object != nullptr;
  sourceObject_ = object;
  reloadPending_ = true;
}

// A source that is not an engine object is returned as it was set, so it must outlive its use here
// or be replaced by null first.
IRecyclingListDataSource* RecyclingList::dataSource() const {
  if (sourceIsObject_ && !sourceObject_) return nullptr;
  return source_;
}

ScrollRect* RecyclingList::scrollRect() const { return scrollRect_.get(); }

RectTransform* RecyclingList::container() const {
  ScrollRect* sr = scrollRect_.get();
  return sr ? sr->content() : nullptr;
}

void RecyclingList::Awake() {
  ScrollRect* sr = GetComponent<ScrollRect>();
  if (!sr) sr = gameObject()->AddComponent<ScrollRect>();
  scrollRect_ = sr;
}

void RecyclingList::OnEnable() {
  if (ScrollRect* sr = scrollRect_.get()) {
    scrollToken_ = sr->onValueChanged.AddListener([this](Vector2) { RefreshVisible(); }, this);
  }
}

void RecyclingList::OnDisable() {
  if (ScrollRect* sr = scrollRect_.get()) sr->onValueChanged.RemoveListener(scrollToken_);
  scrollToken_ = 0;
}

void RecyclingList::Update() {
  if (reloadPending_) {
    ReloadData(0);
    return;
  }
  RefreshVisible();
}

void RecyclingList::OnRectTransformDimensionsChange() {
  if (scrollRect_) RefreshVisible();
}

float RecyclingList::ViewportExtent() const {
  ScrollRect* sr = scrollRect_.get();
  RectTransform* view = sr ? sr->viewport() : nullptr;
  if (!view) return 0;
  Rect r = view->rect();
  return direction_ == ScrollDirection::Vertical ? r.height : r.width;
}

float RecyclingList::ScrollSize() const { return std::max(0.0f, contentExtent_ - ViewportExtent()); }

// Scrolling down moves top-anchored content up, to positive y; scrolling right moves left-anchored
// content to negative x, hence the sign.
float RecyclingList::ScrollPosition() const {
  RectTransform* content = container();
  if (!content) return 0;
  Vector2 p = content->anchoredPosition();
  return direction_ == ScrollDirection::Vertical ? p.y : -p.x;
}

void RecyclingList::SetScrollPosition(float position) {
  RectTransform* content = container();
  if (!content) return;
  position = Mathf::Clamp(position, 0.0f, ScrollSize());
  Vector2 p = content->anchoredPosition();
  if (direction_ == ScrollDirection::Vertical) {
    p.y = position;
  } else {
    p.x = -position;
  }
  if (ScrollRect* sr = scrollRect_.get()) sr->StopMovement();
  content->SetAnchoredPosition(p);
  // Writing the content's position directly does not run the ScrollRect's `ReportIfMoved`, so the
  // rows are refreshed here instead of waiting for its event.
  RefreshVisible();
}

float RecyclingList::NormalizedScrollPosition() const {
  float size = ScrollSize();
  return size > 0 ? ScrollPosition() / size : 0;
}

// Indices out of range give the first or last row. The start padding is included: with a padding
// of 10, row 0 is at 10, not 0.
float RecyclingList::GetScrollPositionForDataIndex(int dataIndex) const {
  if (offsets_.empty()) return 0;
  dataIndex = std::clamp(dataIndex, 0, static_cast<int>(offsets_.size()) - 1);
  return offsets_[static_cast<size_t>(dataIndex)];
}

// `SetScrollPosition` clamps the sum, so late rows may not reach the viewport's start: with ten
// rows of 100 in a viewport of 300, row 9 asks for 900 and gets 700.
void RecyclingList::JumpToDataIndex(int dataIndex, float offset) {
  SetScrollPosition(GetScrollPositionForDataIndex(dataIndex) + offset);
}

int RecyclingList::StartDataIndex() const { return active_.empty() ? -1 : active_.front()->dataIndex_; }

int RecyclingList::EndDataIndex() const { return active_.empty() ? -1 : active_.back()->dataIndex_; }

RecyclingCellView* RecyclingList::GetCellViewAtDataIndex(int dataIndex) const {
  for (RecyclingCellView* c : active_) {
    if (c->dataIndex_ == dataIndex) return c;
  }
  return nullptr;
}

void RecyclingList::RefreshActiveCellViews() {
  // Iterates over a copy of references, because a `RefreshCellView` override may change `active_`
  // or destroy cells.
  std::vector<Ref<RecyclingCellView>> cells(active_.begin(), active_.end());
  for (auto& c : cells) {
    if (c) c->RefreshCellView();
  }
}

// Spacing goes between rows only. With paddings of 10, spacing 5 and sizes 50 and 30, the rows
// start at 10 and 65 and the extent is 105.
void RecyclingList::LayOutContent() {
  size_t n = sizes_.size();
  bool vertical = direction_ == ScrollDirection::Vertical;
  float start = vertical ? padding_.top : padding_.left;
  float end = vertical ? padding_.bottom : padding_.right;
  offsets_.assign(n, 0);
  float pos = start;
  for (size_t i = 0; i < n; ++i) {
    offsets_[i] = pos;
    pos += sizes_[i];
    if (i + 1 < n) pos += spacing_;
  }
  contentExtent_ = pos + end;
  RectTransform* content = container();
  if (!content) return;
  // Anchors and pivot sit on the start edge, so anchored position 0 means unscrolled and growth
  // goes towards the end. Across the scroll direction the content stretches with the viewport.
  if (vertical) {
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, contentExtent_});
  } else {
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({contentExtent_, 0});
  }
}

void RecyclingList::ReloadData(float scrollPositionFactor) {
  reloadPending_ = false;
  std::vector<RecyclingCellView*> shown;
  // Emptied before recycling, since each `Recycle` runs listeners that may look at the list.
  shown.swap(active_);
  for (RecyclingCellView* c : shown) {
    if (c->IsAlive()) Recycle(c);
  }
  sizes_.clear();
  IRecyclingListDataSource* source = dataSource();
  int n = source ? std::max(0, source->GetNumberOfCells(this)) : 0;
  sizes_.reserve(static_cast<size_t>(n));
  // Negative sizes count as 0; with a spacing of at least 0 this keeps the row starts ascending,
  // as the binary searches in `RefreshVisible` need.
  for (int i = 0; i < n; ++i) sizes_.push_back(std::max(0.0f, source->GetCellViewSize(this, i)));
  LayOutContent();
  SetScrollPosition(Mathf::Clamp01(scrollPositionFactor) * ScrollSize());
}

// Meant to be called by the source while it answers `RefreshVisible`. A reused cell leaves
// `recycled_` here and joins `active_` only when the source returns it, so a source that drops it
// takes it out of circulation.
RecyclingCellView* RecyclingList::GetCellView(const Prefab& cellTemplate) {
  std::erase_if(recycled_, [](const Ref<RecyclingCellView>& c) { return !c; });
  for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
    if ((*it)->template_ == cellTemplate) {
      RecyclingCellView* cell = it->get();
      recycled_.erase(it);
      return cell;
    }
  }
  RectTransform* content = container();
  GameObject* g = Instantiate(cellTemplate, content);
  auto* cell = g->GetComponent<RecyclingCellView>();
  if (!cell) {
    // Removes the unusable instance before throwing, so that it does not stay under the content.
    DestroyImmediate(g);
    throw InvalidOperationException("The cell template '" + cellTemplate.name() + "' has no RecyclingCellView.");
  }
  cell->template_ = cellTemplate;
  return cell;
}

// The caller must already have taken the cell out of `active_`. Its `dataIndex_` is kept, so
// listeners can still tell which row was hidden.
void RecyclingList::Recycle(RecyclingCellView* cell) {
  cell->active_ = false;
  cell->gameObject()->SetActive(false);
  recycled_.emplace_back(cell);
  cellViewVisibilityChanged.Invoke(cell);
}

// `dataIndex` must be a valid row. The cell is anchored like the content; y grows upwards, so a
// row starting at 65 is placed at -65.
void RecyclingList::PlaceCell(RecyclingCellView* cell, int dataIndex) {
  RectTransform* rt = cell->rectTransform();
  RectTransform* content = container();
  if (!rt) return;
  if (content && rt->parent() != content) rt->SetParent(content, false);
  size_t i = static_cast<size_t>(dataIndex);
  rt->SetLocalScale(Vector3::one());
  if (direction_ == ScrollDirection::Vertical) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, sizes_[i]});
    rt->SetAnchoredPosition({0, -offsets_[i]});
  } else {
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({sizes_[i], 0});
    rt->SetAnchoredPosition({offsets_[i], 0});
  }
}

void RecyclingList::RefreshVisible() {
  // Source calls, cell activation and listeners can lead back here; a nested run would change
  // `active_` under the loops below. `Done` clears the flag even when the source throws.
  if (refreshing_ || !scrollRect_) return;
  refreshing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};
  int n = static_cast<int>(sizes_.size());
  float p = ScrollPosition();
  float view = ViewportExtent();
  // This empty range holds when there are no rows or no viewport extent, and makes every shown
  // cell leave.
  int first = 0, last = -1;
  if (n > 0 && view > 0) {
    // The first row that ends after the viewport's start, and the last that starts before its end.
    int lo = 0, hi = n;
    // Rows that only touch the viewport's edge do not count. With rows at 10 (size 50) and 65
    // (size 30), position 60 and a viewport of 20, row 0 ends at 60 and is skipped, and row 1
    // starts before 80, so both `first` and `last` are 1.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      size_t m = static_cast<size_t>(mid);
      if (offsets_[m] + sizes_[m] <= p) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    first = lo;
    lo = 0;
    hi = n;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (offsets_[static_cast<size_t>(mid)] < p + view) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    last = lo - 1;
  }

  std::vector<RecyclingCellView*> keep;
  std::vector<RecyclingCellView*> leaving;
  for (RecyclingCellView* c : active_) {
    if (!c->IsAlive()) continue;
    (c->dataIndex_ >= first && c->dataIndex_ <= last ? keep : leaving).push_back(c);
  }
  // Set before recycling, so that listeners see only the cells that stay; the split preserves
  // their row order.
  active_ = keep;
  for (RecyclingCellView* c : leaving) Recycle(c);

  IRecyclingListDataSource* source = dataSource();
  // The row count is read again each round, because a callback may have reloaded a shorter list.
  for (int i = first; source && i <= last && i < static_cast<int>(sizes_.size()); ++i) {
    if (GetCellViewAtDataIndex(i)) continue;
    RecyclingCellView* cell = source->GetCellView(this, i, i);
    if (!cell || !cell->IsAlive()) continue;
    // A source may return a cell it kept itself; left in `recycled_`, that cell could be handed
    // out for another row while shown.
    std::erase_if(recycled_, [cell](const Ref<RecyclingCellView>& r) { return r == cell; });
    cell->dataIndex_ = i;
    cell->cellIndex_ = i;
    PlaceCell(cell, i);
    // Scrolling back brings in rows before the kept ones: row 4 goes in front of 5 and 6.
    auto at = std::find_if(active_.begin(), active_.end(), [i](RecyclingCellView* c) { return c->dataIndex_ > i; });
    active_.insert(at, cell);
    // Row and placement are set before activation and the event, so code run by either sees the
    // final values.
    cell->active_ = true;
    cell->gameObject()->SetActive(true);
    cellViewVisibilityChanged.Invoke(cell);
  }
}

}  // namespace engine
