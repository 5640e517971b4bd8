// The update panel, the rate-the-app prompt and the dummy asset.
#include "api/startup/prompts.h"
#include "api/startup/addresses.h"
#include "content/foundation/ui_build.h"
#include "content/startup/startup_content.h"
#include "content/startup/startup_ui.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace content {

namespace {

using namespace engine;

const Color kBoxColour = Color::FromBytes(36, 44, 66);
const Color kGreen = Color::FromBytes(46, 160, 67);
const Color kBlue = Color::FromBytes(52, 103, 214);
const Color kGrey = Color::FromBytes(90, 96, 110);

// A box under its title (shown as given).
GameObject* Box(const std::string& name, Transform* parent, const std::string& title) {
  GameObject* root = CreateUIObject(name, parent);
  build::Place(root, build::kCentre, {0, 0}, {1100, 640});
  root->AddComponent<Image>()->SetColor(kBoxColour);
  build::Label("Title", root->transform(), title, 56, {0.5f, 1}, {0, -70}, {1000, 90});
  return root;
}

GameObject* BuildUpdatePanel(Transform* parent) {
  GameObject* root = Box("UpdatePanel", parent, Localization::Get("Update available"));
  auto* panel = root->AddComponent<Palvex::GUI::UpdatePanel>();
  panel->textInfoUpdate = build::Label("TextInfoUpdate", root->transform(),
                                       Localization::Get("A new version of the game is ready in the store."), 40,
                                       build::kCentre, {0, 40}, {1000, 200});
  panel->textInfoForceUpdate =
      build::Label("TextInfoForceUpdate", root->transform(),
                   Localization::Get("This version can no longer play. Please update the game to go on."), 40,
                   build::kCentre, {0, 40}, {1000, 200});
  panel->btnUpdate = startup::CaptionButton("BtnUpdate", root->transform(), Localization::Get("Update"), {240, -200},
                                            kGreen);
  panel->btnMaybeLater = startup::CaptionButton("BtnMaybeLater", root->transform(), Localization::Get("Maybe later"),
                                                {-240, -200}, kGrey);
  panel->OnValidate();
  return root;
}

GameObject* BuildPleaseRateApp(Transform* parent) {
  GameObject* root = Box("PopupPleaseRateUs", parent, Localization::Get("Enjoying the game?"));
  build::Label("Info", root->transform(), Localization::Get("Please rate us in the store. It helps a lot!"), 40,
               build::kCentre, {0, 40}, {1000, 200});
  auto* prompt = root->AddComponent<Palvex::GUI::PopupPleaseRateApp>();
  prompt->btnOK = startup::CaptionButton("BtnOK", root->transform(), Localization::Get("Rate now"), {240, -200}, kBlue);
  prompt->btnCancel =
      startup::CaptionButton("BtnCancel", root->transform(), Localization::Get("Not now"), {-240, -200}, kGrey);
  return root;
}

GameObject* BuildDummy(Transform* parent) { return GameObject::Create("Dummy", parent); }

}  // namespace

void RegisterStartupContent() {
  AssetCatalog::RegisterPrefab(kUpdatePanelAddress, Prefab("UpdatePanel", BuildUpdatePanel));
  AssetCatalog::RegisterPrefab(kPleaseRateAppAddress, Prefab("GUI_PopupPleaseRateUs", BuildPleaseRateApp));
  AssetCatalog::RegisterPrefab(kDummyAddress, Prefab("Dummy", BuildDummy));
}

}  // namespace content
