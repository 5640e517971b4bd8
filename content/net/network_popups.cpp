// The connection and session popups: a box with a title, a line of text and an OK button.
#include <string>

#include "content/foundation/ui_build.h"
#include "content/net/net_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"
#include "net/client/network_popups.h"

namespace content {

namespace {

using namespace engine;

struct MessageBox {
  GameObject* root;
  Button* ok;
};

// The title and the line are shown as given (already looked up in the locale table).
MessageBox BuildMessageBox(const std::string& name, Transform* parent, const std::string& title,
                           const std::string& info) {
  GameObject* root = CreateUIObject(name, parent);
  build::Place(root, build::kCentre, {0, 0}, {1000, 560});
  root->AddComponent<Image>()->SetColor(Color::FromBytes(36, 44, 66));
  build::Label("Title", root->transform(), title, 56, {0.5f, 1}, {0, -70}, {900, 90});
  build::Label("Info", root->transform(), info, 40, build::kCentre, {0, 20}, {900, 240});

  GameObject* okObject = CreateUIObject("OKBtn", root->transform());
  build::Place(okObject, {0.5f, 0}, {0, 110}, {320, 110});
  okObject->AddComponent<Image>()->SetColor(Color::FromBytes(46, 160, 67));
  auto* ok = okObject->AddComponent<Palvex::GUI::Common::AnimatedScaleButton>();
  build::Label("Caption", okObject->transform(), Localization::Get("OK"), 40, build::kCentre, {0, 0}, {300, 100});
  return {root, ok};
}

GameObject* BuildPleaseCheckInternet(Transform* parent) {
  MessageBox box = BuildMessageBox("PleaseCheckInternet", parent, Localization::Get("No connection"),
                                   Localization::Get("Please check your internet connection and try again."));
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

void RegisterNetContent() {
  AssetCatalog::RegisterPrefab(Palvex::RestClient::kPleaseCheckInternetAddress,
                               Prefab("PleaseCheckInternet", BuildPleaseCheckInternet));
  AssetCatalog::RegisterPrefab(Palvex::RestClient::kUnauthorizedAddress, Prefab("Unauthorized", BuildUnauthorized));
}

}  // namespace content
