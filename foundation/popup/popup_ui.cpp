/*
 * Takes a popup from builder settings to a destroyed shell. The builder fills unset values partly
 * from the popups already open, has the manager clone and list a shell, copies the settings onto
 * it, then runs the controller's setup and content load. Closing plays the hide animation, whose
 * completion destroys the shell; the controller's OnDestroy then raises an event through which the
 * manager drops its entry. Animation callbacks hold engine references that read as empty once the
 * shell is gone, because it can die before an animation ends.
 */
#include "foundation/popup/popup_ui.h"

#include "engine/core/log.h"

#include <algorithm>
#include <exception>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/core/application_quit_flag.h"

namespace Kordan::Popup {

// ---------------------------------------------------------------------------------------------
// DefaultPopupUIAnimationCtrl

namespace {

// The completion is checked before the alpha is written, so a rejected call leaves the group as it
// was. Writing the start value directly means a popup being shown is already transparent before
// the tween takes its first step.
void Fade(engine::CanvasGroup* canvasGroup, float from, float to, std::function<void()> onComplete) {
  if (!onComplete) throw engine::ArgumentNullException("onComplete");
  engine::Ref<engine::CanvasGroup>(canvasGroup)->SetAlpha(from);
  engine::tween::Fade(canvasGroup, to, DefaultPopupUIAnimationCtrl::kDuration)
      .SetUpdate(true)
      .SetLink(canvasGroup->gameObject())
      .OnComplete(std::move(onComplete));
}

}  // namespace

void DefaultPopupUIAnimationCtrl::PlayAnimationShow(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) {
  Fade(canvasGroup, 0.0f, 1.0f, std::move(onComplete));
}

void DefaultPopupUIAnimationCtrl::PlayAnimationHide(engine::CanvasGroup* canvasGroup, std::function<void()> onComplete) {
  // For a popup closed while its alpha is 0.4, the fade begins at 0.4 and not at 1, so the first
  // write changes nothing on screen. The duration stays the same however little alpha is left.
  Fade(canvasGroup, engine::Ref<engine::CanvasGroup>(canvasGroup)->alpha(), 0.0f, std::move(onComplete));
}

// ---------------------------------------------------------------------------------------------
// PopupUIBuilder

PopupUIBuilder& PopupUIBuilder::SetContentPrefab(std::string address) {
  contentPrefabAddress = std::move(address);
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetAutoClose() {
  isAutoClose = true;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCloseOnClickOutside() {
  isCloseOnClickOutside = true;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCamera(engine::Camera* camera) {
  canvasCamera = camera;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCanvasSortingLayerName(std::string layerName) {
  canvasSortingLayerName = std::move(layerName);
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCanvasPlaneDistance(float planeDistance) {
  canvasPlaneDistance = planeDistance;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCanvasRenderMode(engine::RenderMode renderMode) {
  canvasRenderMode = renderMode;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetCanvasSortingOrder(int32_t sortingOrder) {
  canvasSortingOrder = sortingOrder;
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetAnimationCtrl(std::shared_ptr<IPopupUIAnimationCtrl> animationCtrl) {
  popupUIAnimationCtrl = std::move(animationCtrl);
  return *this;
}
PopupUIBuilder& PopupUIBuilder::SetPreventClickOutside(bool value) {
  preventClickOutside = value;
  return *this;
}

PopupUICtrl* PopupUIBuilder::Show() {
  if (!canvasSortingLayerName) canvasSortingLayerName = "Default";
  if (!contentPrefabAddress || contentPrefabAddress->empty()) throw engine::ArgumentNullException("");
  PopupManager* manager = PopupManager::Instance();
  // Worked out before the new shell is listed, because the scan covers the listed popups. With
  // open orders 3 and 7 in this render mode the new popup gets 8; with none open it gets 0 + 1 =
  // 1.
  if (canvasSortingOrder == kUnsetSortingOrder) canvasSortingOrder = manager->GetMaxSortingOrder(canvasRenderMode) + 1;
  if (canvasPlaneDistance == kUnsetPlaneDistance) canvasPlaneDistance = manager->GetMinPlanDistance(canvasRenderMode);
  // A camera destroyed since it was set counts as none, as an empty handle reads.
  if (!canvasCamera) canvasCamera = engine::Camera::main();
  if (!popupUIAnimationCtrl) popupUIAnimationCtrl = std::make_shared<DefaultPopupUIAnimationCtrl>();

  PopupUICtrl* popup = manager->InstantiatePopup();
  // Listed before the setup that can throw: when the catch block destroys the shell, the listener
  // added here takes the entry out again.
  manager->AddPopup(popup);
  // InitUI reads these fields for the timer, the background and the canvas, so they have to be
  // copied before it runs.
  popup->isAutoClose = isAutoClose;
  popup->canvasRenderMode = canvasRenderMode;
  popup->canvasCamera = canvasCamera;
  popup->canvasSortingLayerName = *canvasSortingLayerName;
  popup->canvasPlaneDistance = canvasPlaneDistance;
  popup->canvasSortingOrder = canvasSortingOrder;
  popup->preventClickOutside = preventClickOutside;
  try {
    // Inside the try because a shell without a background button makes this call throw.
    popup->SetIsCloseOnClickOutside(isCloseOnClickOutside);
    popup->InitUI(popupUIAnimationCtrl);
    popup->LoadContent(*contentPrefabAddress);
    engine::Log::Info("Popup shown: " + *contentPrefabAddress);
  } catch (...) {
    // Nothing to show: take the shell (and its background, which would swallow every click) away
    // at once, so it also leaves the list before anything else opens.
    engine::Ref<PopupUICtrl> ref(popup);
    if (ref) engine::DestroyImmediate(ref->gameObject());
    throw;
  }
  return popup;
}

// ---------------------------------------------------------------------------------------------
// PopupUICtrl

void PopupUICtrl::SetIsCloseOnClickOutside(bool value) {
  isCloseOnClickOutside = value;
  if (!value) return;
  engine::Button* button = gojBgOverlay->GetComponent<engine::Button>();
  if (!button) throw engine::MissingReferenceException("The background of the popup shell has no button.");
  engine::Ref<engine::Button> buttonRef(button);
  engine::Ref<PopupUICtrl> self(this);
  bgClickToken = button->onClick.AddListener(
      [buttonRef, self] {
        if (buttonRef) buttonRef->SetEnabled(false);
        if (self) self->DestroyPopup();
      },
      this);
}

void PopupUICtrl::InitUI(std::shared_ptr<IPopupUIAnimationCtrl> animation) {
  // Stored first because DestroyPopup plays the hide animation through this field and takes an
  // empty one to mean a shell that was never opened.
  popupUISetting = std::move(animation);
  engine::Ref<PopupUICtrl> self(this);
  // Starts before the content is loaded. An animation that calls its completion at once therefore
  // raises OnShowedEvent before Show has returned and before ContentGO is set.
  popupUISetting->PlayAnimationShow(canvasGroup.get(), [self] {
    if (self) self->OnShowedEvent.Invoke(self.get());
  });
  if (isAutoClose) StartCoroutine(AutoClose());
  gojBgOverlay->SetActive(preventClickOutside);
  engine::Canvas* canvas = popupCanvas.operator->();
  canvas->SetRenderMode(canvasRenderMode);
  canvas->SetWorldCamera(canvasCamera.get());
  canvas->SetSortingLayerName(canvasSortingLayerName);
  canvas->SetSortingOrder(canvasSortingOrder);
  canvas->SetPlaneDistance(canvasPlaneDistance);
}

engine::Routine PopupUICtrl::AutoClose() {
  co_await engine::WaitForSeconds(kAutoCloseSeconds);
  DestroyPopup();
}

void PopupUICtrl::LoadContent(const std::string& address) {
  oloadContent = engine::Assets::InstantiateAsync(address, gojContentWrap->transform(), false);
  engine::GameObject* content = oloadContent.WaitForCompletion();
  // A load can fail without carrying an exception, or report success with no object. Both cases
  // raise an AssetLoadException that names the address, while an error stored by the loader is
  // passed on unchanged.
  if (oloadContent.Status() != engine::AsyncOperationStatus::Succeeded || !content) {
    std::exception_ptr error = oloadContent.OperationException();
    if (!error) {
      error = std::make_exception_ptr(engine::AssetLoadException("The content '" + address + "' could not be loaded."));
    }
    std::rethrow_exception(error);
  }
  contentGO = content;
}

void PopupUICtrl::DestroyPopup() {
  // Tested before isDestroying, so a popup that is already fading out is still removed at once
  // when the application quits.
  if (Palvex::Common::ApplicationQuitFlag::IsApplicationQuitting()) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  if (isDestroying) return;
  // Set before the animation starts, so a request made during the fade, or from inside the hide
  // animation itself, returns above.
  isDestroying = true;
  if (!popupUISetting) {  // never shown (a shell not opened through a builder)
    engine::Destroy(gameObject());
    return;
  }
  engine::Ref<PopupUICtrl> self(this);
  // The shell is destroyed only from this completion. A custom IPopupUIAnimationCtrl must call it,
  // or the popup stays and further close requests are ignored until the application quits.
  popupUISetting->PlayAnimationHide(canvasGroup.get(), [self] {
    if (self) engine::Destroy(self->gameObject());
  });
}

void PopupUICtrl::ReleaseContent() {
  // Both the manager and OnDestroy can call this for one popup, so a handle that is no longer
  // valid is passed over.
  if (oloadContent.IsValid()) oloadContent.Release();
}

void PopupUICtrl::OnDestroy() {
  OnDestroyEvent.Invoke(this);
  // Covers a shell that the manager did not hold; the manager has released it otherwise.
  ReleaseContent();
}

// ---------------------------------------------------------------------------------------------
// PopupManager

void PopupManager::Initialize(engine::Prefab prefab) {
  if (isInitialize) return;
  prfPopup = std::move(prefab);
  isInitialize = true;
}

PopupUICtrl* PopupManager::InstantiatePopup() {
  engine::GameObject* shell = engine::Instantiate(prfPopup);
  PopupUICtrl* popup = shell->GetComponent<PopupUICtrl>();
  if (!popup) {
    // Show calls this method outside its try block, and the clone is not listed yet, so it has to
    // be removed here.
    engine::DestroyImmediate(shell);
    throw engine::MissingReferenceException("The popup shell template has no PopupUICtrl on its root.");
  }
  return popup;
}

void PopupManager::AddPopup(PopupUICtrl* popupUICtrl) {
  engine::Ref<PopupUICtrl> ref(popupUICtrl);
  popups.push_back(ref);
  // The second argument names the manager as the listener's owner, the key by which OnPopupDestroy
  // removes it.
  ref->OnDestroyEvent.Add([this](PopupUICtrl* p) { OnPopupDestroy(p); }, this);
}

int32_t PopupManager::GetMaxSortingOrder(engine::RenderMode renderMode) const {
  bool found = false;
  int32_t best = 0;
  for (const auto& ref : popups) {
    PopupUICtrl* p = ref.get();
    if (!p || !p->popupCanvas) continue;
    engine::Canvas* canvas = p->popupCanvas.get();
    if (canvas->renderMode() != renderMode) continue;
    // The first match is taken as it is and not compared with the initial 0, so negative orders
    // count: -5 and -2 give -2.
    best = found ? std::max(best, canvas->sortingOrder()) : canvas->sortingOrder();
    found = true;
  }
  return found ? best : 0;
}

float PopupManager::GetMinPlanDistance(engine::RenderMode renderMode) const {
  bool any = false;
  for (const auto& ref : popups) {
    if (PopupUICtrl* p = ref.get(); p && p->canvasRenderMode == renderMode) any = true;
  }
  if (!any) return 100.0f;
  // Only a starting value for the minimum: with distances 100 and 80 it drops to 100, then to 80.
  float best = 2147483648.0f;
  for (const auto& ref : popups) {
    PopupUICtrl* p = ref.get();
    if (!p || !p->popupCanvas) continue;
    engine::Canvas* canvas = p->popupCanvas.get();
    if (canvas->renderMode() == renderMode) best = std::min(best, canvas->planeDistance());
  }
  return best;
}

void PopupManager::ForceDestroyAll() {
  // Walks a copy, because a close during application quit destroys the shell immediately and so
  // erases its entry from the list. The reference test skips a popup that died through an earlier
  // close in this loop.
  for (PopupUICtrl* p : Popups()) {
    if (engine::Ref<PopupUICtrl>(p)) p->DestroyPopup();
  }
}

std::vector<PopupUICtrl*> PopupManager::Popups() const {
  std::vector<PopupUICtrl*> out;
  for (const auto& ref : popups) {
    if (PopupUICtrl* p = ref.get()) out.push_back(p);
  }
  return out;
}

void PopupManager::OnPopupDestroy(PopupUICtrl* popupUICtrl) {
  // Looked up before the erase, after which nothing would match. A popup that was not listed gets
  // no release and no event from the manager.
  const bool registered =
      std::any_of(popups.begin(), popups.end(), [popupUICtrl](const auto& r) { return r.get() == popupUICtrl; });
  // Entries of objects that died without telling (an engine rebuilt under the manager) go too.
  std::erase_if(popups, [popupUICtrl](const auto& r) { return !r || r.get() == popupUICtrl; });
  if (!registered) return;
  popupUICtrl->OnDestroyEvent.RemoveByOwner(this);
  // When there is no live content, as after a failed load, the release is left to the controller's
  // OnDestroy.
  if (popupUICtrl->ContentGO()) popupUICtrl->ReleaseContent();
  // Comes last, so a listener that opens the next popup gets a sorting order worked out without
  // this one.
  if (!OnPopupDestroyEvent.Empty()) OnPopupDestroyEvent.Invoke(popupUICtrl);
}

}  // namespace Kordan::Popup
