/*
 * Builds alert, toast and loading popups and fills in their contents. A builder gathers texts and
 * options through chained setters; its Show opens the popup shell with a content address, finds
 * the content's script and hands the gathered values to it. The content has to exist before its
 * script can be filled, so opening comes first in each Show. After that the content scripts act
 * alone: AlertUI wires its two buttons and MessageUI slides itself in.
 */
#include "foundation/popup/alerts.h"

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/media/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

namespace Palvex::GUI::Common::Popup {

namespace {

// A popup without content and content without a T both end in the same exception, so the Show
// methods use the result without testing it.
template <class T>
T* RequireContentScript(PopupUICtrl* popup) {
  engine::GameObject* content = popup->ContentGO();
  T* script = content ? content->GetComponent<T>() : nullptr;
  if (!script) throw engine::NullReferenceException();
  return script;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AlertPopupBuilder

AlertPopupBuilder& AlertPopupBuilder::SetCamera(engine::Camera* camera) {
  // Null is accepted: Show passes a camera on only when one is set.
  canvasCamera = camera;
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::SetCanvasRenderMode(engine::RenderMode renderMode) {
  canvasRenderMode = renderMode;
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::HideTitle() {
  hideTitle = true;
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::SetTitle(std::string value) {
  title = std::move(value);
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::SetInfo(std::string value) {
  info = std::move(value);
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::HideBtnOK() {
  hideBtnOK = true;
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::SetOkText(std::string text) {
  okText = std::move(text);
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::HideBtnCancel() {
  hideBtnCancel = true;
  return *this;
}
AlertPopupBuilder& AlertPopupBuilder::SetCancelText(std::string text) {
  cancelText = std::move(text);
  return *this;
}

// May be called again on the same builder, since the gathered values are read and not moved out;
// each call opens another popup.
PopupUICtrl* AlertPopupBuilder::Show() {
  Kordan::Popup::PopupUIBuilder builder(kAlertContentAddress);
  builder.SetCanvasRenderMode(canvasRenderMode);
  if (canvasCamera) builder.SetCamera(canvasCamera.get());
  PopupUICtrl* popup = builder.Show();
  AlertUI* alert = RequireContentScript<AlertUI>(popup);
  if (hideTitle) alert->HideTitle();
  alert->SetTitle(title);
  alert->SetInfo(info);
  if (hideBtnOK) alert->HideBtnOK();
  // An empty text means "not set", so the button keeps the label it was authored with. The cancel
  // text below follows the same rule.
  if (!okText.empty()) alert->SetOKText(okText);
  if (hideBtnCancel) alert->HideBtnCancel();
  if (!cancelText.empty()) alert->SetCancelText(cancelText);
  // The wrapper goes only when both buttons are hidden, since it would take the remaining one with
  // it.
  if (hideBtnOK && hideBtnCancel) alert->HideBtnWrap();
  // Title "Error" with info "No network" logs "Alert: Error: No network"; an empty title drops its
  // colon too and logs "Alert: No network".
  engine::Log::Info("Alert: " + (title.empty() ? std::string() : title + ": ") + info);
  return popup;
}

// ---------------------------------------------------------------------------------------------
// AlertUI

void AlertUI::SetTitle(std::string value) {
  title = std::move(value);
  textTitle->SetText(title);
  // The label's active state follows the text, so an empty title leaves no active label behind.
  textTitle->gameObject()->SetActive(!title.empty());
}

void AlertUI::SetInfo(std::string value) {
  info = std::move(value);
  textInfo->SetText(info);
}

void AlertUI::SetOKText(std::string value) {
  oKText = std::move(value);
  textOK->SetText(oKText);
}

void AlertUI::SetCancelText(std::string value) {
  cancelText = std::move(value);
  textCancel->SetText(cancelText);
}

void AlertUI::HideTitle() { textTitle->gameObject()->SetActive(false); }
void AlertUI::HideBtnOK() { buttonOK->gameObject()->SetActive(false); }
void AlertUI::HideBtnCancel() { buttonCancel->gameObject()->SetActive(false); }
void AlertUI::HideBtnWrap() { btnWrap->SetActive(false); }

void AlertUI::Start() {
  engine::Ref<AlertUI> self(this);
  buttonOK->onClick.AddListener(
      [self] {
        // Pressing OK only raises the event; nothing here closes the popup, so a listener that
        // wants it closed has to do that.
        if (self) self->OnButtonOKClickEvent.Invoke();
      },
      this);
  buttonCancel->onClick.AddListener(
      [self] {
        if (!self) return;
        // The owning popup is looked up at the moment of the click, so AlertUI must sit somewhere
        // below a PopupUICtrl. Destroying that popup takes the whole alert with it, not just this
        // content.
        engine::Ref<PopupUICtrl> popup(self->GetComponentInParent<PopupUICtrl>(true));
        popup->DestroyPopup();
      },
      this);
}

// ---------------------------------------------------------------------------------------------
// Toasts and the loading popup

MessagePopupBuilderBase& MessagePopupBuilderBase::SetMessage(std::string value) {
  message = std::move(value);
  return *this;
}

// A toast asks to close by itself and not to prevent clicks outside it, so the caller may ignore
// the returned popup.
PopupUICtrl* MessagePopupBuilderBase::Show() {
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(kMessageContentAddress)
                           .SetAutoClose()
                           .SetPreventClickOutside(false)
                           .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                           .Show();
  RequireContentScript<MessageUI>(popup)->SetMessage(message);
  engine::Log::Info("Toast: " + message);
  return popup;
}

PopupLoadingBuilder& PopupLoadingBuilder::SetMessage(std::string value) {
  message = std::move(value);
  return *this;
}

// Asks for the opposite of a toast: clicks outside are to be prevented and no auto close is
// requested. The caller should therefore keep the returned popup to close it when the work is
// done.
PopupUICtrl* PopupLoadingBuilder::Show() {
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(kLoadingContentAddress)
                           .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                           .SetPreventClickOutside(true)
                           .Show();
  RequireContentScript<PopupLoadingUI>(popup)->SetMessage(message);
  return popup;
}

void MessageUI::SetMessage(std::string value) {
  message = std::move(value);
  textMessage->SetText(message);
}

void MessageUI::OnValidate() const {
  if (!textMessage) engine::Log::Error("textMessage not bind");
}

// The authored height is the end of the slide, so it is read before the tween moves anything. The
// content starts kSlideDistance below it, and OutBack carries it slightly past the end before it
// settles.
void MessageUI::Start() {
  engine::Transform* t = contentGO->transform();
  const float y = t->localPosition().y;
  engine::tween::LocalMoveY(t, y, kSlideSeconds).From(y - kSlideDistance).SetEase(engine::Ease::OutBack);
}

void MessageUI::OnDestroy() {
  // The popup can be destroyed during the slide, and the tween must not go on moving a destroyed
  // transform. The content object is tested first because it may already be gone.
  if (contentGO) engine::tween::Kill(contentGO->transform());
}

void PopupLoadingUI::SetMessage(std::string value) {
  message = std::move(value);
  textMessage->SetText(message);
}

}  // namespace Palvex::GUI::Common::Popup
