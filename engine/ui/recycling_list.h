// A scroll list that keeps only the cells of the visible rows alive and reuses them.
//
// The list sits on an object with a ScrollRect (added when missing) whose content holds the cells.
// A data source answers the row count, the extent of each row along the scroll direction and the
// cell for a row; the source takes the cell from the list (`GetCellView`), which hands out a hidden
// cell made earlier from the same template or makes a new one under the content. When the visible
// rows change while scrolling, cells of rows that left the viewport are hidden (deactivated) and
// kept for reuse, and rows that came in get cells; `cellViewVisibilityChanged` reports each cell
// that became visible (`active()` true) or hidden.
//
// Rows run from the top (vertical) or the left (horizontal); the scroll position is the distance
// from the start of the content to the start of the viewport, in the list's layout units.
#pragma once

#include <vector>

#include "engine/content/assets.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RecyclingList;
class ScrollRect;

class RecyclingCellView : public UIBehaviour {
 public:
  int dataIndex() const { return dataIndex_; }
  int cellIndex() const { return cellIndex_; }
  // Shown for a visible row.
  bool active() const { return active_; }
  const std::string& cellIdentifier() const { return cellIdentifier_; }
  void SetCellIdentifier(std::string id) { cellIdentifier_ = std::move(id); }
  // Asked by RecyclingList::RefreshActiveCellViews.
  virtual void RefreshCellView() {}

 private:
  friend class RecyclingList;
  int dataIndex_ = -1;
  int cellIndex_ = -1;
  bool active_ = false;
  std::string cellIdentifier_;
  Prefab template_;
};

class IRecyclingListDataSource {
 public:
  virtual ~IRecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingList* list) = 0;
  // The row's extent along the scroll direction.
  virtual float GetCellViewSize(RecyclingList* list, int dataIndex) = 0;
  virtual RecyclingCellView* GetCellView(RecyclingList* list, int dataIndex, int cellIndex) = 0;
};

class RecyclingList : public UIBehaviour {
 public:
  enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

  // Setting a source reloads the list at the next frame (or at the next ReloadData).
  void SetDataSource(IRecyclingListDataSource* source);
  IRecyclingListDataSource* dataSource() const;
  ScrollDirection scrollDirection() const { return direction_; }
  void SetScrollDirection(ScrollDirection d) { direction_ = d; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  // Space before the first and after the last row (top and bottom, or left and right).
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  ScrollRect* scrollRect() const;
  RectTransform* container() const;

  // Asks the source again for its rows and shows them scrolled to `scrollPositionFactor` (0 the
  // start, 1 the end) of the scrollable extent. Every shown cell is hidden first.
  void ReloadData(float scrollPositionFactor = 0);
  // A hidden cell made from `cellTemplate`, or a new one (its root must carry a RecyclingCellView).
  RecyclingCellView* GetCellView(const Prefab& cellTemplate);

  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  float ScrollPosition() const;
  void SetScrollPosition(float position);
  // The content's extent minus the viewport's (0 when the content fits).
  float ScrollSize() const;
  float NormalizedScrollPosition() const;
  // Scrolls so that the row starts at the viewport's start (moved by `offset` units).
  void JumpToDataIndex(int dataIndex, float offset = 0);
  // The start of a row from the content's start.
  float GetScrollPositionForDataIndex(int dataIndex) const;
  // The rows shown, first to last (-1 when none).
  int StartDataIndex() const;
  int EndDataIndex() const;
  // The shown cells in row order.
  const std::vector<RecyclingCellView*>& ActiveCellViews() const { return active_; }
  RecyclingCellView* GetCellViewAtDataIndex(int dataIndex) const;
  int RecycledCellCount() const { return static_cast<int>(recycled_.size()); }
  // Calls RefreshCellView on every shown cell.
  void RefreshActiveCellViews();

  Event<RecyclingCellView*> cellViewVisibilityChanged;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnRectTransformDimensionsChange() override;

 private:
  float ViewportExtent() const;
  void LayOutContent();
  void RefreshVisible();
  void Recycle(RecyclingCellView* cell);
  void PlaceCell(RecyclingCellView* cell, int dataIndex);

  IRecyclingListDataSource* source_ = nullptr;
  Ref<Object> sourceObject_;
  bool sourceIsObject_ = false;
  bool reloadPending_ = false;
  ScrollDirection direction_ = ScrollDirection::Vertical;
  float spacing_ = 0;
  RectOffset padding_;
  Ref<ScrollRect> scrollRect_;
  EventToken scrollToken_ = 0;
  std::vector<float> sizes_;
  std::vector<float> offsets_;  // start of each row
  float contentExtent_ = 0;
  std::vector<RecyclingCellView*> active_;
  std::vector<Ref<RecyclingCellView>> recycled_;
  bool refreshing_ = false;
};

}  // namespace engine
