// The item grid: the scroll-view content that shows one frame per owned thing (the bag, the
// combination screen's pickers, the hero detail screen's gear picker).
//
// The owner sets OwnedDatas and calls InstantiateItemFrames. A build raises
// OnStartInstantiateItemFramesEvent, stops a build still running, destroys the frames it made and
// then makes one frame per datum from the template, spread over rendered frames: the first after
// one wait for the end of a rendered frame, then two per rendered frame (an even index after the
// wait, the following odd index at once). An empty data array makes nothing and does not wait.
// Every frame click is forwarded as one OnItemClickEvent with the item's two identifiers, and
// GetItemFrame finds a frame again by them (the grid's not-found error for an item without a
// frame, not in the data or not made yet). ReleaseAsset stops a running build and destroys every
// frame made; destroying the grid does the same.
//
//   grid          data (OwnedDatas)   frame         identifiers                 lookup compares
//   GridGears     owned gears         GearFrame     owned-gear id, gear id      the owned-gear id
//   GridResources resources (copies)  ResourceFrame resource id, subtype id     both
//
// ItemFrameFocus is the highlight of a selectable item on a grid's template.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "foundation/common/exceptions.h"
#include "foundation/common/resource.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/release_asset.h"

namespace Palvex::GUI::Common::ItemFrame {

// The type-free face of every grid.
class IGridItems {
 public:
  virtual ~IGridItems() = default;
  // Runs `callback` each time a build starts (each call adds one more listener).
  virtual void AddListenOnStartInstantiateItemFramesEvent(std::function<void()> callback) = 0;
  // Runs `callback` with the item's identifiers each time a frame is clicked.
  virtual void AddListenOnItemClickEvent(std::function<void(int32_t, int32_t)> callback) = 0;
  // The scene object of the frame of the item with these identifiers.
  virtual engine::GameObject* GetItemFrame(int32_t first, int32_t second) = 0;
};

template <class TData, class TItemFrameData, class TFrame>
class GridItems : public engine::Component, public IGridItems, public Palvex::Common::IReleaseAsset {
 public:
  // Parent of the frames (the scroll view's content).
  engine::Ref<engine::GameObject> contentItemFrame;
  // The data to show, in order; set by the owner before each build.
  std::vector<TData> OwnedDatas;
  engine::Event<> OnStartInstantiateItemFramesEvent;
  engine::Event<int32_t, int32_t> OnItemClickEvent;

  void AddListenOnStartInstantiateItemFramesEvent(std::function<void()> callback) override {
    OnStartInstantiateItemFramesEvent.Add([callback = std::move(callback)] { callback(); });
  }
  void AddListenOnItemClickEvent(std::function<void(int32_t, int32_t)> callback) override {
    OnItemClickEvent.Add([callback = std::move(callback)](int32_t first, int32_t second) { callback(first, second); });
  }
  engine::GameObject* GetItemFrame(int32_t first, int32_t second) override {
    return GetItemFrameOf(first, second)->gameObject();
  }

  // Stops a running build and destroys every frame made.
  void ReleaseAsset() override {
    StopInstantiateItemFramesRt();
    if (HaveLoadItemGojs()) ReleaseItemGojs();
  }

  // Starts a build (see the header).
  void InstantiateItemFrames() {
    OnStartInstantiateItemFramesEvent.Invoke();
    StopInstantiateItemFramesRt();
    if (HaveLoadItemGojs()) ReleaseItemGojs();
    StartInstantiateItemFramesRt();
  }
  // A fresh build routine, not started.
  engine::Routine InstantiateItemFramesRt() {
    BeforeInstantiateItemFramesRt();
    itemFrames.emplace(OwnedDatas.size());
    for (size_t index = 0; index < OwnedDatas.size() && itemFrames && index < itemFrames->size(); ++index) {
      if (index % 2 == 0) co_await engine::WaitForEndOfFrame{};
      if (!itemFrames || index >= itemFrames->size() || index >= OwnedDatas.size()) break;
      (*itemFrames)[index] = InstantiateItemFrame(OwnedDatas[index], static_cast<int32_t>(index));
    }
    running = false;
  }

  // The frame of the item with these identifiers; the grid's not-found error when none is made.
  virtual TFrame* GetItemFrameOf(int32_t first, int32_t second) const = 0;

  // Whether a build routine is running.
  bool IsBuilding() const { return running && instantiateItemFramesRt.IsRunning(); }
  // The frames, one slot per datum (empty until made); none before the first build and after a release.
  const std::optional<std::vector<engine::Ref<TFrame>>>& ItemFrames() const { return itemFrames; }
  // The number of frames made so far.
  size_t MadeFrames() const {
    size_t made = 0;
    if (itemFrames) {
      for (const auto& f : *itemFrames) made += f ? 1 : 0;
    }
    return made;
  }

  void OnDestroy() override { ReleaseAsset(); }

 protected:
  // Run at the start of every build, before the frame array is made.
  virtual void BeforeInstantiateItemFramesRt() {}
  // Makes and initialises the frame of one datum, wires its click and returns it.
  virtual TFrame* InstantiateItemFrame(const TItemFrameData& data, int32_t index) = 0;

  // Forwards a frame's click as the grid's.
  void ForwardClick(int32_t first, int32_t second) { OnItemClickEvent.Invoke(first, second); }

  std::optional<std::vector<engine::Ref<TFrame>>> itemFrames;

 private:
  bool HaveLoadItemGojs() const { return itemFrames && !itemFrames->empty(); }
  void ReleaseItemGojs() {
    for (const auto& frame : *itemFrames) {
      if (frame) engine::Destroy(frame->gameObject());
    }
    itemFrames.reset();
  }
  void StopInstantiateItemFramesRt() {
    if (running && instantiateItemFramesRt.IsRunning()) StopCoroutine(instantiateItemFramesRt);
    instantiateItemFramesRt = engine::Coroutine();
    running = false;
  }
  void StartInstantiateItemFramesRt() {
    running = true;
    instantiateItemFramesRt = StartCoroutine(InstantiateItemFramesRt());
  }

  engine::Coroutine instantiateItemFramesRt;
  bool running = false;
};

class GridGears : public GridItems<std::shared_ptr<GameData::Data::OwnedGear>, std::shared_ptr<GameData::Data::OwnedGear>,
                                   GUI::Common::GearFrame> {
 public:
  engine::Prefab prfGearFrame;

  // Matches the owned-gear id only; NotHaveGearException when no frame matches.
  GUI::Common::GearFrame* GetItemFrameOf(int32_t ownedGearId, int32_t gearId) const override;
  // The frame at position 0.
  GUI::Common::GearFrame* GetFirstItem() const;

 protected:
  GUI::Common::GearFrame* InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                               int32_t index) override;
};

class GridResources : public GridItems<GameData::Data::Resource, GameData::Data::Resource, GUI::Common::ResourceFrame> {
 public:
  engine::Prefab prfResourceFrame;

  // Matches both identifiers; NotHaveResourceException when no frame matches.
  GUI::Common::ResourceFrame* GetItemFrameOf(int32_t resourceId, int32_t resourceSubtypeId) const override;

 protected:
  GUI::Common::ResourceFrame* InstantiateItemFrame(const GameData::Data::Resource& data, int32_t index) override;
};

class ItemFrameFocus : public engine::Component {
 public:
  engine::Ref<engine::Image> imageBgFocus;

  bool IsFocus() const { return isFocus; }
  void SetIsFocus(bool value);

  void Awake() override { SetIsFocus(false); }

 private:
  bool isFocus = false;
};

}  // namespace Palvex::GUI::Common::ItemFrame
