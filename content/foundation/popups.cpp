// The popup shell and the alert, toast and loading contents.
#include "content/foundation/popups.h"

#include "content/foundation/foundation_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"

namespace content {

namespace {

using namespace engine;
using Palvex::GUI::Common::AnimatedScaleButton;

// Makes the empty shell. The dim background is created before ContentWrap, so whatever is later
// put in the wrap draws over the dim. The canvas, the group, the wrap and the background are then
// handed to the controller.
GameObject* BuildPopupShell(Transform* parent) {
  Canvas* canvas = CreateCanvas("Popup", RenderMode::ScreenSpaceCamera, parent);
  kit::ScaleFromReference(canvas);
  GameObject* root = canvas->gameObject();
  auto* group = root->AddComponent<CanvasGroup>();

  GameObject* bg = kit::Panel("BgOverlay", root->transform(), kit::kFill, style::kPopupDim)->gameObject();
  auto* bgButton = bg->AddComponent<Button>();
  // The dim is a button so that a tap beside the content can be handled. With no transition its
  // colour stays the same when it is pressed.
  bgButton->SetTransition(Selectable::Transition::None);

  GameObject* wrap = kit::Object("ContentWrap", root->transform(), kit::kFill);

  auto* ctrl = root->AddComponent<Kordan::Popup::PopupUICtrl>();
  ctrl->gojContentWrap = wrap;
  ctrl->gojBgOverlay = bg;
  ctrl->canvasGroup = group;
  ctrl->popupCanvas = canvas;
  return root;
}

GameObject* BuildAlert(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("AlertPopup", parent, {1000, 600}, "");
  GameObject* root = frame.root;
  auto* alert = root->AddComponent<Palvex::GUI::Common::Popup::AlertUI>();
  alert->textTitle = frame.title;
  // The title and this text start empty; AlertUI keeps both labels so that each alert can set its
  // own words.
  alert->textInfo = kit::Label("Info", root->transform(), "", style::kBody, {anchor::kCentre, {0, 30}, {900, 260}});

  GameObject* wrap = kit::Object("BtnWrap", root->transform(), {anchor::kBottom, {0, 110}, {900, 120}});
  alert->btnWrap = wrap;
  // Captions are looked up once, while the alert is being built. Nothing here looks them up again
  // if the language changes later.
  alert->buttonOK = kit::CaptionButton<AnimatedScaleButton>("ButtonOK", wrap->transform(), Localization::Get("OK"),
                                                            style::kPopupButton, {anchor::kCentre, {200, 0}});
  alert->buttonCancel =
      kit::CaptionButton<AnimatedScaleButton>("ButtonCancel", wrap->transform(), Localization::Get("Cancel"),
                                              style::kPopupButton.Coloured(style::kCancel),
                                              {anchor::kCentre, {-200, 0}});
  // The caption labels belong to the buttons made above, so both buttons have to be assigned
  // before these two lines.
  alert->textOK = kit::CaptionOf(alert->buttonOK.get());
  alert->textCancel = kit::CaptionOf(alert->buttonCancel.get());
  return root;
}

GameObject* BuildMessage(Transform* parent) {
  GameObject* root = kit::Object("Message", parent, kit::kFill);
  // A toast lets every tap through.
  GameObject* box =
      kit::Picture("Content", root->transform(), {anchor::kTop, {0, -160}, {1100, 120}}, style::kToast)->gameObject();
  auto* ui = root->AddComponent<Palvex::GUI::Common::Popup::MessageUI>();
  ui->contentGO = box;
  // The label box is 1060 by 110 inside a box of 1100 by 120, which leaves 20 at each side and 5
  // above and below.
  ui->textMessage = kit::Label("Message", box->transform(), "", style::kBody, {anchor::kCentre, {}, {1060, 110}});
  // Called by hand once both fields are set; any earlier and it would run with them still empty.
  ui->OnValidate();
  return root;
}

GameObject* BuildLoading(Transform* parent) {
  GameObject* root = kit::Panel("PopupLoading", parent, {anchor::kCentre, {}, {800, 300}}, style::kPanel)->gameObject();
  auto* ui = root->AddComponent<Palvex::GUI::Common::Popup::PopupLoadingUI>();
  ui->textMessage = kit::Label("Message", root->transform(), "", style::kLead, {anchor::kCentre, {}, {740, 240}});
  return root;
}

}  // namespace

// Each prefab gets the builder function, not a built object. The prefab's name can differ from the
// name its builder gives: GUI_Message makes a root called "Message".
void RegisterPopupContent() {
  AssetCatalog::RegisterPrefab(kPopupShellAddress, Prefab("Popup", BuildPopupShell));
  AssetCatalog::RegisterPrefab(kAlertAddress, Prefab("GUI_AlertPopup", BuildAlert));
  AssetCatalog::RegisterPrefab(kMessageAddress, Prefab("GUI_Message", BuildMessage));
  AssetCatalog::RegisterPrefab(kPopupLoadingAddress, Prefab("PopupLoading", BuildLoading));
}

}  // namespace content
