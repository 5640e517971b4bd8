// Small user-interface utilities of the studio library: sizing scroll contents, creating rows of
// elements (UIHelper), finding what lies under the pointer by name (GraphicRaycastHelper) and
// listing a transform's direct children (Kordan::Extension::TransformExtension).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/ui/rect_transform.h"

namespace Kordan::Common {

// The result of creating one object per address: the template loads (which pass to the receiver,
// who releases them) and the component fetched from each created object, in address order.
template <class TUICtrl>
struct ObjAndAddressOperation {
  std::vector<engine::AssetHandle<engine::Prefab>> OperationHandles;
  std::vector<TUICtrl*> TUICtrls;
};

class UIHelper {
 public:
  UIHelper() = delete;

  // `numGoj` clones of `prefab` under `wrapper`, in order; the TUICtrl component of each.
  template <class TUICtrl>
  static std::vector<TUICtrl*> InstantiateMultiGojs(engine::GameObject* wrapper, const engine::Prefab& prefab,
                                                    int32_t numGoj) {
    engine::Transform* parent = engine::Ref<engine::GameObject>(wrapper)->transform();
    std::vector<TUICtrl*> out;
    for (int32_t i = 0; i < numGoj; ++i) out.push_back(engine::Instantiate<TUICtrl>(prefab, parent));
    return out;
  }

  // Loads every address as a template at once, awaits them together, then clones each under
  // `wrapper` in address order. A failed load leaves nothing to clone and fails the task; the
  // loads started are then not released here.
  template <class TUICtrl>
  static engine::Task<ObjAndAddressOperation<TUICtrl>> InstantiateMultiGojs(engine::GameObject* wrapper,
                                                                           std::vector<std::string> address) {
    ObjAndAddressOperation<TUICtrl> result;
    result.OperationHandles.reserve(address.size());
    result.TUICtrls.reserve(address.size());
    engine::Ref<engine::GameObject> wrapperRef(wrapper);
    std::vector<engine::Task<engine::Prefab>> loads;
    for (const std::string& a : address) {
      result.OperationHandles.push_back(engine::Assets::LoadPrefab(a));
      loads.push_back(result.OperationHandles.back().AsTask());
    }
    if (!loads.empty()) co_await engine::WhenAll(std::move(loads));
    for (const auto& handle : result.OperationHandles) {
      result.TUICtrls.push_back(engine::Instantiate<TUICtrl>(handle.Result(), wrapperRef->transform()));
    }
    co_return result;
  }

  // numberOfChild x oneChildSize + 2 x padding + (numberOfChild - 1) x spacing; the axis plays no
  // part.
  static float GetSizeByChild(int32_t numberOfChild, float oneChildSize, engine::RectTransform::Axis axis,
                              float padding, float spacing);
  // Sizes `content`'s rectangle along `axis` (keeping its anchors) for that many children.
  static void SetSizeOfContentByChild(engine::GameObject* content, int32_t numberOfChild, float oneChildSize,
                                      engine::RectTransform::Axis axis, float padding, float spacing);
  static void SetSizeOfContentByChild(engine::GameObject* content, float newsize, engine::RectTransform::Axis axis);
  // The rows or pages of `devideNum` items needed for `totalChild` items (`devideNum` is never 0).
  static int32_t CalculateChildByDevide(int32_t totalChild, int32_t devideNum);
};

class GraphicRaycastHelper {
 public:
  GraphicRaycastHelper() = delete;

  // Of the UI objects under the current pointer position, the rearmost one named exactly `name`,
  // or null.
  static engine::GameObject* GetGameObject(const std::string& name);
  // The same at the x and y of `goSurface`'s world position (a screen point for screen-space UIs).
  static engine::GameObject* GetGameObjectBehide(const std::string& name, engine::GameObject* goSurface);
};

}  // namespace Kordan::Common

namespace Kordan::Extension {

class TransformExtension {
 public:
  TransformExtension() = delete;
  // The direct children of `Parent`, in sibling order.
  static std::vector<engine::Transform*> GetTopLevelChildren(engine::Transform* Parent);
};

}  // namespace Kordan::Extension
