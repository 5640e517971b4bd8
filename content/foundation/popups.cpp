// The popup shell and the alert, toast and loading contents.
#include "content/foundation/popups.h"

#include "content/foundation/foundation_content.h"
#include "content/foundation/ui_build.h"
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
using build::kCentre;

GameObject* BuildPopupShell(Transform* parent) {
  Canvas* canvas = CreateCanvas("Popup", RenderMode::ScreenSpaceCamera, parent);
  GameObject* root = canvas->gameObject();
  auto* scaler = root->GetComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  auto* group = root->AddComponent<CanvasGroup>();

  GameObject* bg = build::Stretched("BgOverlay", root->transform());
  auto* bgImage = bg->AddComponent<Image>();
  bgImage->SetColor(Color(0, 0, 0, 0.72f));
  auto* bgButton = bg->AddComponent<Button>();
  bgButton->SetTransition(Selectable::Transition::None);

  GameObject* wrap = build::Stretched("ContentWrap", root->transform());

  auto* ctrl = root->AddComponent<Kordan::Popup::PopupUICtrl>();
  ctrl->gojContentWrap = wrap;
  ctrl->gojBgOverlay = bg;
  ctrl->canvasGroup = group;
  ctrl->popupCanvas = canvas;
  return root;
}

Palvex::GUI::Common::PalvexButton* CaptionButton(const std::string& name, Transform* parent, Vector2 position,
                                                 const std::string& caption, Text*& label, Color colour) {
  GameObject* g = CreateUIObject(name, parent);
  build::Place(g, kCentre, position, {320, 110});
  g->AddComponent<Image>()->SetColor(colour);
  auto* button = g->AddComponent<Palvex::GUI::Common::AnimatedScaleButton>();
  label = build::Label("Caption", g->transform(), caption, 40, kCentre, {0, 0}, {300, 100});
  return button;
}

GameObject* BuildAlert(Transform* parent) {
  GameObject* root = CreateUIObject("AlertPopup", parent);
  build::Place(root, kCentre, {0, 0}, {1000, 600});
  root->AddComponent<Image>()->SetColor(Color::FromBytes(36, 44, 66));
  auto* alert = root->AddComponent<Palvex::GUI::Common::Popup::AlertUI>();

  alert->textTitle = build::Label("Title", root->transform(), "", 56, {0.5f, 1}, {0, -70}, {900, 90});
  alert->textInfo = build::Label("Info", root->transform(), "", 40, kCentre, {0, 30}, {900, 260});

  GameObject* wrap = CreateUIObject("BtnWrap", root->transform());
  build::Place(wrap, {0.5f, 0}, {0, 110}, {900, 120});
  alert->btnWrap = wrap;
  Text* okLabel = nullptr;
  Text* cancelLabel = nullptr;
  alert->buttonOK = CaptionButton("ButtonOK", wrap->transform(), {200, 0}, Localization::Get("OK"), okLabel,
                                  Color::FromBytes(46, 160, 67));
  alert->buttonCancel = CaptionButton("ButtonCancel", wrap->transform(), {-200, 0}, Localization::Get("Cancel"),
                                      cancelLabel, Color::FromBytes(170, 60, 60));
  alert->textOK = okLabel;
  alert->textCancel = cancelLabel;
  return root;
}

GameObject* BuildMessage(Transform* parent) {
  GameObject* root = build::Stretched("Message", parent);
  GameObject* box = CreateUIObject("Content", root->transform());
  build::Place(box, {0.5f, 1}, {0, -160}, {1100, 120});
  auto* boxImage = box->AddComponent<Image>();
  boxImage->SetColor(Color(0, 0, 0, 0.8f));
  boxImage->SetRaycastTarget(false);  // a toast lets every tap through
  auto* ui = root->AddComponent<Palvex::GUI::Common::Popup::MessageUI>();
  ui->contentGO = box;
  ui->textMessage = build::Label("Message", box->transform(), "", 40, kCentre, {0, 0}, {1060, 110});
  ui->OnValidate();
  return root;
}

GameObject* BuildLoading(Transform* parent) {
  GameObject* root = CreateUIObject("PopupLoading", parent);
  build::Place(root, kCentre, {0, 0}, {800, 300});
  root->AddComponent<Image>()->SetColor(Color::FromBytes(36, 44, 66));
  auto* ui = root->AddComponent<Palvex::GUI::Common::Popup::PopupLoadingUI>();
  ui->textMessage = build::Label("Message", root->transform(), "", 44, kCentre, {0, 0}, {740, 240});
  return root;
}

}  // namespace

void RegisterPopupContent() {
  AssetCatalog::RegisterPrefab(kPopupShellAddress, Prefab("Popup", BuildPopupShell));
  AssetCatalog::RegisterPrefab(kAlertAddress, Prefab("GUI_AlertPopup", BuildAlert));
  AssetCatalog::RegisterPrefab(kMessageAddress, Prefab("GUI_Message", BuildMessage));
  AssetCatalog::RegisterPrefab(kPopupLoadingAddress, Prefab("PopupLoading", BuildLoading));
}

}  // namespace content
