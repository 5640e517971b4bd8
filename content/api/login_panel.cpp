// The guest-login panel: a box with a title, a sign-in button and a guest button.
#include <string>

#include "api/login/login_panel.h"
#include "api/startup/addresses.h"
#include "content/api/api_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"

namespace content {

namespace {

using namespace engine;
using Palvex::GUI::Common::AnimatedScaleButton;

// The builder makes a fresh panel under the parent on each call. The captions are looked up by
// Localization::Get at that moment, so a panel already built keeps the texts it was given.
GameObject* BuildLoginPanel(Transform* parent) {
  GameObject* root = kit::Panel("LoginPanel", parent, {anchor::kCentre, {}, {900, 640}}, style::kPanel)->gameObject();
  kit::Label("Title", root->transform(), Localization::Get("Welcome"), style::kWelcome,
             {anchor::kTop, {0, -90}, {800, 100}});
  auto* panel = root->AddComponent<Palvex::Login::LoginPanel>();
  // One base style serves both buttons. The sign-in button takes its own colour from it while the
  // constant base stays as it is for the guest button. At 120 high, with centres at 40 and -130,
  // the two leave a gap of 50.
  const style::ButtonStyle button = style::kPopupButton.Sized({560, 120});
  panel->socialBtn =
      kit::CaptionButton<AnimatedScaleButton>("SocialBtn", root->transform(), Localization::Get("Sign in"),
                                              button.Coloured(style::kSignIn), {anchor::kCentre, {0, 40}});
  panel->guestBtn =
      kit::CaptionButton<AnimatedScaleButton>("GuestBtn", root->transform(), Localization::Get("Play as guest"), button,
                                              {anchor::kCentre, {0, -130}});
  return root;
}

}  // namespace

// Keep the address and the builder paired here, since the panel is found by address.
void RegisterApiContent() {
  AssetCatalog::RegisterPrefab(kLoginPanelAddress, Prefab("LoginPanel", BuildLoginPanel));
  RegisterAdSurfaceContent();
}

}  // namespace content
