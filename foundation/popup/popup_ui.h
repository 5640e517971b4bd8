// The popup framework: every popup of the game opens through a builder and closes through its
// controller.
//
//   PopupUICtrl* popup = PopupUIBuilder()
//                            .SetContentPrefab("GUI_AlertPopup.prefab")
//                            .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
//                            .SetCloseOnClickOutside()
//                            .Show();
//   auto* alert = popup->ContentGO()->GetComponent<AlertUI>();
//   ...
//   popup->DestroyPopup();  // fades out over 0.3 s, then the shell is destroyed
//
// Show clones the shell template that start-up handed to PopupManager::Initialize ("Popup.prefab":
// a canvas with a canvas group, a full-screen background with a button, a content holder), stacks
// it one sorting order above the open popups of the same canvas render mode, loads the content by
// address into the holder (it exists when Show returns) and starts the show fade.
//
// Time bases: the show and hide fades run on unscaled time (a paused battle still animates its
// popups); the 2 s auto-close waits on scaled game time.
//
// A popup closes once however many close requests arrive (background clicks, the auto-close
// timer, buttons, code). It belongs to the scene that was active when it opened: a scene load
// destroys it without animation. A popup that cannot be shown (content that cannot be loaded, a
// shell missing its parts) does not leave an empty shell on screen blocking every click: the shell
// is destroyed at once and Show raises the error (the loader's, for content).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "foundation/core/singleton.h"

namespace engine {
class Camera;
}

namespace Kordan::Popup {

class PopupUICtrl;

// The show and hide animations of a popup's canvas group.
class IPopupUIAnimationCtrl {
 public:
  virtual ~IPopupUIAnimationCtrl() = default;
  virtual void PlayAnimationHide(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) = 0;
  virtual void PlayAnimationShow(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) = 0;
};

// Fades the canvas group in from 0 to 1 and out from its current alpha to 0, over 0.3 s of
// unscaled time each, bound to the group's object (killed if it dies first). The completion runs
// when the fade completes; an empty completion raises ArgumentNullException("onComplete").
class DefaultPopupUIAnimationCtrl : public IPopupUIAnimationCtrl {
 public:
  static constexpr float kDuration = 0.3f;
  void PlayAnimationHide(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) override;
  void PlayAnimationShow(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) override;
};

// The fluent settings of a popup; every setter returns the builder.
class IPopupUIBuilder {
 public:
  virtual ~IPopupUIBuilder() = default;
  virtual IPopupUIBuilder& SetContentPrefab(std::string address) = 0;
  virtual IPopupUIBuilder& SetAutoClose() = 0;
  virtual IPopupUIBuilder& SetCloseOnClickOutside() = 0;
  virtual IPopupUIBuilder& SetCamera(engine::Camera* camera) = 0;
  virtual IPopupUIBuilder& SetCanvasSortingLayerName(std::string layerName) = 0;
  virtual IPopupUIBuilder& SetCanvasPlaneDistance(float planeDistance) = 0;
  virtual IPopupUIBuilder& SetCanvasRenderMode(engine::RenderMode renderMode) = 0;
  virtual IPopupUIBuilder& SetCanvasSortingOrder(int32_t sortingOrder) = 0;
  virtual IPopupUIBuilder& SetAnimationCtrl(std::shared_ptr<IPopupUIAnimationCtrl> popupUIAnimationCtrl) = 0;
  virtual IPopupUIBuilder& SetPreventClickOutside(bool value) = 0;
  virtual PopupUICtrl* Show() = 0;
};

// "Unset" markers of the plane distance and the sorting order.
inline constexpr float kUnsetPlaneDistance = std::numeric_limits<float>::max();
inline constexpr int32_t kUnsetSortingOrder = std::numeric_limits<int32_t>::min();

class PopupUIBuilder : public IPopupUIBuilder {
 public:
  PopupUIBuilder() = default;
  explicit PopupUIBuilder(std::string contentAddress) : contentPrefabAddress(std::move(contentAddress)) {}

  PopupUIBuilder& SetContentPrefab(std::string address) override;
  // Closes by itself 2 s (scaled game time) after opening.
  PopupUIBuilder& SetAutoClose() override;
  // A click on the background closes the popup (the background is only there while clicks
  // outside are prevented).
  PopupUIBuilder& SetCloseOnClickOutside() override;
  PopupUIBuilder& SetCamera(engine::Camera* camera) override;
  PopupUIBuilder& SetCanvasSortingLayerName(std::string layerName) override;
  PopupUIBuilder& SetCanvasPlaneDistance(float planeDistance) override;
  PopupUIBuilder& SetCanvasRenderMode(engine::RenderMode renderMode) override;
  PopupUIBuilder& SetCanvasSortingOrder(int32_t sortingOrder) override;
  PopupUIBuilder& SetAnimationCtrl(std::shared_ptr<IPopupUIAnimationCtrl> popupUIAnimationCtrl) override;
  // Whether the background is shown and swallows clicks outside the content (true by default).
  PopupUIBuilder& SetPreventClickOutside(bool value) override;

  // Opens the popup and returns its controller; the content exists when it returns. A missing or
  // empty content address raises ArgumentNullException before anything is made. Content that
  // cannot be loaded destroys the new shell at once and raises the loader's error.
  PopupUICtrl* Show() override;

  std::optional<std::string> contentPrefabAddress;
  bool isAutoClose = false;
  bool isCloseOnClickOutside = false;
  bool preventClickOutside = true;
  engine::RenderMode canvasRenderMode = engine::RenderMode::ScreenSpaceCamera;
  std::optional<std::string> canvasSortingLayerName;
  float canvasPlaneDistance = kUnsetPlaneDistance;
  int32_t canvasSortingOrder = kUnsetSortingOrder;
  engine::Ref<engine::Camera> canvasCamera;
  std::shared_ptr<IPopupUIAnimationCtrl> popupUIAnimationCtrl;
};

// The controller on the root of a popup shell. The shell's authored parts are bound on its
// fields by the content that builds it.
class PopupUICtrl : public engine::Component {
 public:
  static constexpr float kAutoCloseSeconds = 2.0f;

  // Authored parts of the shell.
  engine::Ref<engine::GameObject> gojContentWrap;
  engine::Ref<engine::GameObject> gojBgOverlay;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Canvas> popupCanvas;

  // Raised when the shell is destroyed, and when the show animation completes.
  engine::Event<PopupUICtrl*> OnDestroyEvent;
  engine::Event<PopupUICtrl*> OnShowedEvent;

  engine::GameObject* GojBgOverlay() const { return gojBgOverlay.get(); }
  engine::Canvas* PopupCanvas() const { return popupCanvas.get(); }
  const std::shared_ptr<IPopupUIAnimationCtrl>& PopupUISetting() const { return popupUISetting; }
  // The content object; null until loaded (and once destroyed).
  engine::GameObject* ContentGO() const { return contentGO.get(); }
  bool IsDestroying() const { return isDestroying; }

  bool IsCloseOnClickOutside() const { return isCloseOnClickOutside; }
  // True adds a listener to the background's button that first disables that button (so a second
  // click cannot fire) and then closes the popup.
  void SetIsCloseOnClickOutside(bool value);

  // Called by Show only: stores the animation, starts the show animation and the auto-close
  // timer, shows the background exactly when clicks outside are prevented and applies the canvas
  // settings.
  void InitUI(std::shared_ptr<IPopupUIAnimationCtrl> animation);
  // Called by Show only: instantiates the content under the content holder and waits for it.
  // Raises the loader's error when the content cannot be loaded.
  void LoadContent(const std::string& address);

  // The one way to close a popup: the hide animation, then the shell is destroyed. Only the first
  // request counts. While the application quits the shell is destroyed without animation.
  void DestroyPopup();

  // Releases the content load (and so the content) unless that was done already.
  void ReleaseContent();

  // Settings copied from the builder.
  bool isAutoClose = false;
  bool isCloseOnClickOutside = false;
  engine::Ref<engine::Camera> canvasCamera;
  std::string canvasSortingLayerName = "Default";
  float canvasPlaneDistance = kUnsetPlaneDistance;
  int32_t canvasSortingOrder = kUnsetSortingOrder;
  engine::RenderMode canvasRenderMode = engine::RenderMode::ScreenSpaceCamera;
  bool preventClickOutside = true;

  void OnDestroy() override;

 private:
  engine::Routine AutoClose();

  engine::AssetHandle<engine::GameObject*> oloadContent;
  std::shared_ptr<IPopupUIAnimationCtrl> popupUISetting;
  engine::Ref<engine::GameObject> contentGO;
  bool isDestroying = false;
  engine::EventToken bgClickToken = 0;
};

// The process-wide list of open popups and the shell template.
class PopupManager : public Kordan::Common::Singleton<PopupManager> {
 public:
  using OnPopupDestroyDelegate = std::function<void(PopupUICtrl* popupUICtrl)>;

  PopupManager() = default;

  bool IsInitialize() const { return isInitialize; }
  // Stores the shell template; later calls are ignored.
  void Initialize(engine::Prefab prfPopup);
  // Clones the shell template at the root of the active scene.
  PopupUICtrl* InstantiatePopup();
  // Registers an open popup; it leaves the list when its shell is destroyed.
  void AddPopup(PopupUICtrl* popupUICtrl);
  // The highest sorting order among open popups of the render mode; 0 when there is none.
  int32_t GetMaxSortingOrder(engine::RenderMode renderMode) const;
  // The smallest plane distance among open popups of the render mode; 100 when there is none.
  float GetMinPlanDistance(engine::RenderMode renderMode) const;
  // Closes every open popup (each with its hide animation).
  void ForceDestroyAll();

  // The open popups, in the order they were opened (those closing included).
  std::vector<PopupUICtrl*> Popups() const;

  // Raised after a popup has left the list.
  engine::Event<PopupUICtrl*> OnPopupDestroyEvent;
  // Raised once, when the shell template is stored.
  engine::Event<> OnInitializeEvent;

 private:
  void OnPopupDestroy(PopupUICtrl* popupUICtrl);

  bool isInitialize = false;
  engine::Prefab prfPopup;
  std::vector<engine::Ref<PopupUICtrl>> popups;
};

}  // namespace Kordan::Popup
