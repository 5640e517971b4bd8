// The guest-login panel: a box with a title, a sign-in button and a guest button.
#include <string>

#include "api/login/login_panel.h"
#include "api/startup/addresses.h"
#include "content/api/api_content.h"
#include "content/foundation/ui_build.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"

namespace content {

namespace {

using namespace engine;

Button* BuildButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 position,
                    Color color) {
  GameObject* g = CreateUIObject(name, parent);
  build::Place(g, build::kCentre, position, {560, 120});
  g->AddComponent<Image>()->SetColor(color);
  auto* button = g->AddComponent<Palvex::GUI::Common::AnimatedScaleButton>();
  build::Label("Caption", g->transform(), caption, 40, build::kCentre, {0, 0}, {540, 110});
  return button;
}

GameObject* BuildLoginPanel(Transform* parent) {
  GameObject* root = CreateUIObject("LoginPanel", parent);
  build::Place(root, build::kCentre, {0, 0}, {900, 640});
  root->AddComponent<Image>()->SetColor(Color::FromBytes(36, 44, 66));
  build::Label("Title", root->transform(), Localization::Get("Welcome"), 60, {0.5f, 1}, {0, -90}, {800, 100});
  auto* panel = root->AddComponent<Palvex::Login::LoginPanel>();
  panel->socialBtn = BuildButton("SocialBtn", root->transform(), Localization::Get("Sign in"), {0, 40},
                                 Color::FromBytes(52, 103, 214));
  panel->guestBtn = BuildButton("GuestBtn", root->transform(), Localization::Get("Play as guest"), {0, -130},
                                Color::FromBytes(46, 160, 67));
  return root;
}

}  // namespace

void RegisterApiContent() {
  AssetCatalog::RegisterPrefab(kLoginPanelAddress, Prefab("LoginPanel", BuildLoginPanel));
  RegisterAdSurfaceContent();
}

}  // namespace content
