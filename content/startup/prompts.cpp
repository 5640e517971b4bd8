// The update panel, the rate-the-app prompt and the dummy asset.
#include "api/startup/prompts.h"
#include "api/startup/addresses.h"
#include "content/kit/kit.h"
#include "content/startup/startup_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"

namespace content {

namespace {

using namespace engine;

// A box under its title (shown as given).
GameObject* Box(const std::string& name, Transform* parent, const std::string& title) {
  // Hands back just the frame's root. The prompts put their component and parts on it and place
  // them from its centre.
  return kit::Frame(name, parent, {1100, 640}, title).root;
}

// A coloured button with a caption (shown as given).
Button* CaptionButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 position,
                      Color colour) {
  // The template argument chooses the button class placed on the object, here one from the common
  // GUI set, while the result is used as a plain Button.
  return kit::CaptionButton<Palvex::GUI::Common::AnimatedScaleButton>(name, parent, caption,
                                                                      style::kPopupButtonWide.Coloured(colour),
                                                                      {anchor::kCentre, position});
}

// Holds the texts of both kinds of update, optional and forced, so one panel serves either case.
GameObject* BuildUpdatePanel(Transform* parent) {
  GameObject* root = Box("UpdatePanel", parent, Localization::Get("Update available"));
  auto* panel = root->AddComponent<Palvex::GUI::UpdatePanel>();
  panel->textInfoUpdate = kit::Label("TextInfoUpdate", root->transform(),
                                     Localization::Get("A new version of the game is ready in the store."),
                                     style::kBody, {anchor::kCentre, {0, 40}, {1000, 200}});
  // Uses the same box as the optional text, so the two must not be visible together or they would
  // be drawn over each other.
  panel->textInfoForceUpdate =
      kit::Label("TextInfoForceUpdate", root->transform(),
                 Localization::Get("This version can no longer play. Please update the game to go on."), style::kBody,
                 {anchor::kCentre, {0, 40}, {1000, 200}});
  panel->btnUpdate =
      CaptionButton("BtnUpdate", root->transform(), Localization::Get("Update"), {240, -200}, style::kConfirm);
  // Mirrors the update button: 240 left of the centre, where the other is 240 right of it.
  panel->btnMaybeLater =
      CaptionButton("BtnMaybeLater", root->transform(), Localization::Get("Maybe later"), {-240, -200}, style::kLater);
  // Called by hand once the texts and buttons are assigned; an earlier call would run with these
  // fields still unset.
  panel->OnValidate();
  return root;
}

GameObject* BuildPleaseRateApp(Transform* parent) {
  GameObject* root = Box("PopupPleaseRateUs", parent, Localization::Get("Enjoying the game?"));
  // Not kept in a field, since the prompt has a single fixed message and needs a hold on its two
  // buttons alone.
  kit::Label("Info", root->transform(), Localization::Get("Please rate us in the store. It helps a lot!"), style::kBody,
             {anchor::kCentre, {0, 40}, {1000, 200}});
  auto* prompt = root->AddComponent<Palvex::GUI::PopupPleaseRateApp>();
  prompt->btnOK = CaptionButton("BtnOK", root->transform(), Localization::Get("Rate now"), {240, -200}, style::kSignIn);
  prompt->btnCancel =
      CaptionButton("BtnCancel", root->transform(), Localization::Get("Not now"), {-240, -200}, style::kLater);
  return root;
}

// A bare object with no component added, for callers that need something to load at this address.
GameObject* BuildDummy(Transform* parent) { return GameObject::Create("Dummy", parent); }

}  // namespace

// Ties each address to its builder; this has to run before one of the three addresses is loaded.
void RegisterStartupContent() {
  AssetCatalog::RegisterPrefab(kUpdatePanelAddress, Prefab("UpdatePanel", BuildUpdatePanel));
  // The prefab's name differs from that of the object it builds, "PopupPleaseRateUs", so a search
  // by name must use the right one.
  AssetCatalog::RegisterPrefab(kPleaseRateAppAddress, Prefab("GUI_PopupPleaseRateUs", BuildPleaseRateApp));
  AssetCatalog::RegisterPrefab(kDummyAddress, Prefab("Dummy", BuildDummy));
}

}  // namespace content
