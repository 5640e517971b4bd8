// Ready-made popups on the popup framework:
//  - the alert (AlertPopupBuilder, content "GUI_AlertPopup.prefab" with AlertUI): a modal box with
//    a title, an information text and up to two buttons. Cancel closes it; OK only raises
//    AlertUI::OnButtonOKClickEvent, and the caller closes the alert itself:
//
//      PopupUICtrl* popup = AlertPopupBuilder().SetTitle(title).SetInfo(info).HideBtnCancel().Show();
//      auto* alert = popup->ContentGO()->GetComponent<AlertUI>();
//      alert->OnButtonOKClickEvent.Add([popup] { ...; popup->DestroyPopup(); });
//
//    An alert without buttons cannot be closed by the player.
//  - the toasts (MessageErrorPopupBuilder, MessageSuccessPopupBuilder, MessageWarningPopupBuilder;
//    content "GUI_Message.prefab" with MessageUI): a short message that slides in, lets taps
//    through and closes itself 2 s (scaled game time) after opening. The three builders open the
//    same toast; the builder names the kind of message.
//  - the loading popup (PopupLoadingBuilder, content
//    "Assets/Prefabs/GUI/Alert/PopupLoading.prefab" with PopupLoadingUI): a modal box with a
//    message that stays until its caller closes it.
//
// Texts are passed in already localised by the callers. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/popup_ui.h"

namespace engine {
class Camera;
}

namespace Palvex::GUI::Common::Popup {

using Kordan::Popup::PopupUICtrl;

inline constexpr const char* kAlertContentAddress = content::kAlertAddress;
inline constexpr const char* kMessageContentAddress = content::kMessageAddress;
inline constexpr const char* kLoadingContentAddress = content::kPopupLoadingAddress;

class AlertPopupBuilder {
 public:
  AlertPopupBuilder& SetCamera(engine::Camera* camera);
  AlertPopupBuilder& SetCanvasRenderMode(engine::RenderMode renderMode);
  AlertPopupBuilder& HideTitle();
  AlertPopupBuilder& SetTitle(std::string title);
  AlertPopupBuilder& SetInfo(std::string info);
  AlertPopupBuilder& HideBtnOK();
  // An empty caption keeps the caption of the content.
  AlertPopupBuilder& SetOkText(std::string text);
  AlertPopupBuilder& HideBtnCancel();
  AlertPopupBuilder& SetCancelText(std::string text);

  // Opens the alert (background shown and blocking, no close on background click, no auto close,
  // stacked above the open popups of its render mode) and fills it.
  PopupUICtrl* Show();

  bool hideTitle = false;
  std::string title;
  std::string info;
  bool hideBtnOK = false;
  std::string okText;
  bool hideBtnCancel = false;
  std::string cancelText;
  engine::RenderMode canvasRenderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::Ref<engine::Camera> canvasCamera;
};

// The content script of the alert.
class AlertUI : public engine::Component {
 public:
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textInfo;
  engine::Ref<engine::Text> textOK;
  engine::Ref<engine::Text> textCancel;
  engine::Ref<engine::GameObject> btnWrap;
  engine::Ref<engine::Button> buttonOK;
  engine::Ref<engine::Button> buttonCancel;

  // Raised by a click on OK (from the content's first frame on).
  engine::Event<> OnButtonOKClickEvent;

  engine::Button* ButtonOK() const { return buttonOK.get(); }

  const std::string& Title() const { return title; }
  // Writes the label and shows it exactly when the text is not empty.
  void SetTitle(std::string value);
  const std::string& Info() const { return info; }
  void SetInfo(std::string value);
  const std::string& OKText() const { return oKText; }
  void SetOKText(std::string value);
  const std::string& CancelText() const { return cancelText; }
  void SetCancelText(std::string value);

  void HideTitle();
  void HideBtnOK();
  void HideBtnCancel();
  void HideBtnWrap();

  void Start() override;

 private:
  std::string title;
  std::string info;
  std::string oKText;
  std::string cancelText;
};

class IMessagePopupBuilder {
 public:
  virtual ~IMessagePopupBuilder() = default;
  virtual IMessagePopupBuilder& SetMessage(std::string message) = 0;
  virtual PopupUICtrl* Show() = 0;
};

// The toast: a self-closing overlay popup that lets taps through.
class MessagePopupBuilderBase : public IMessagePopupBuilder {
 public:
  MessagePopupBuilderBase& SetMessage(std::string value) override;
  PopupUICtrl* Show() override;

  std::string message;
};

class MessageErrorPopupBuilder : public MessagePopupBuilderBase {};
class MessageSuccessPopupBuilder : public MessagePopupBuilderBase {};
class MessageWarningPopupBuilder : public MessagePopupBuilderBase {};

class PopupLoadingBuilder : public IMessagePopupBuilder {
 public:
  PopupLoadingBuilder& SetMessage(std::string value) override;
  // Opens the blocking loading box; the caller closes it with DestroyPopup.
  PopupUICtrl* Show() override;

  std::string message;
};

// The content script of the toast.
class MessageUI : public engine::Component {
 public:
  static constexpr float kSlideDistance = 150.0f;
  static constexpr float kSlideSeconds = 0.5f;

  engine::Ref<engine::Text> textMessage;
  // The part that slides in.
  engine::Ref<engine::GameObject> contentGO;

  const std::string& Message() const { return message; }
  void SetMessage(std::string value);

  // The check of the authored content: logs "textMessage not bind" for an unbound label.
  void OnValidate() const;

  // Slides the content up from 150 units below over 0.5 s (back-out ease, scaled game time).
  void Start() override;
  void OnDestroy() override;

 private:
  std::string message;
};

// The content script of the loading popup.
class PopupLoadingUI : public engine::Component {
 public:
  engine::Ref<engine::Text> textMessage;

  const std::string& Message() const { return message; }
  void SetMessage(std::string value);

 private:
  std::string message;
};

}  // namespace Palvex::GUI::Common::Popup
