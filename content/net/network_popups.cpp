// The connection and session popups: a box with a title, a line of text and an OK button.
#include <string>

#include "content/kit/kit.h"
#include "content/net/net_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"
#include "net/client/network_popups.h"

namespace content {

namespace {

using namespace engine;

// What both builders need back from the shared layout: the root to hang their own component on and
// return, and the button to hand to that component.
struct MessageBox {
  GameObject* root;
  Button* ok;
};

// The title and the line are shown as given (already looked up in the locale table).
MessageBox BuildMessageBox(const std::string& name, Transform* parent, const std::string& title,
                           const std::string& info) {
  // With no CloseBox argument the frame gets no "BtnClose", so OK is the one button on the box.
  GameObject* root = kit::Frame(name, parent, {1000, 560}, title).root;
  // With centred pivots, measured from the frame's centre, the text spans -100 to 140, between the
  // button's top at -280 + 110 + 55 = -115 and the title's bottom at 280 - 70 - 45 = 165; a taller
  // text box would overlap them.
  kit::Label("Info", root->transform(), info, style::kBody, {anchor::kCentre, {0, 20}, {900, 240}});
  auto* ok =
      kit::CaptionButton<Palvex::GUI::Common::AnimatedScaleButton>("OKBtn", root->transform(), Localization::Get("OK"),
                                                                   style::kPopupButton, {anchor::kBottom, {0, 110}});
  return {root, ok};
}

GameObject* BuildPleaseCheckInternet(Transform* parent) {
  MessageBox box = BuildMessageBox("PleaseCheckInternet", parent, Localization::Get("No connection"),
                                   Localization::Get("Please check your internet connection and try again."));
  // No click action is attached here: the component receives the button through OKBtn, assigned
  // only after AddComponent returns.
  box.root->AddComponent<Palvex::RestClient::PleaseCheckInternet>()->OKBtn = box.ok;
  return box.root;
}

GameObject* BuildUnauthorized(Transform* parent) {
  MessageBox box = BuildMessageBox("Unauthorized", parent, Localization::Get("Session expired"),
                                   Localization::Get("Your session has ended. Please sign in again."));
  box.root->AddComponent<Palvex::RestClient::Unauthorized>()->OKBtn = box.ok;
  return box.root;
}

}  // namespace

// Captions are looked up inside the builders, not during registration.
void RegisterNetContent() {
  AssetCatalog::RegisterPrefab(Palvex::RestClient::kPleaseCheckInternetAddress,
                               Prefab("PleaseCheckInternet", BuildPleaseCheckInternet));
  AssetCatalog::RegisterPrefab(Palvex::RestClient::kUnauthorizedAddress, Prefab("Unauthorized", BuildUnauthorized));
}

}  // namespace content
