/*
 * Builds the two battle alerts and hands both to ShowAlert, which localises the texts, hides the
 * cancel button, shows the popup and then attaches the caller's handler. The two differ in render
 * mode, camera and text only.
 */
#include "battle/core/hud/battle_alerts.h"

#include <string>
#include <utility>

#include "engine/content/locale.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::Battle::Hud {

namespace {

void ShowAlert(GUI::Common::Popup::AlertPopupBuilder builder, const char* title, const char* info,
               std::function<void()> onOk) {
  using namespace GUI::Common::Popup;
  Kordan::Popup::PopupUICtrl* popup = builder.SetTitle(engine::Localization::Get(title))
                                          .SetInfo(engine::Localization::Get(info))
                                          .HideBtnCancel()
                                          .Show();
  // The OK event belongs to the AlertUI on the popup's content, so it can be reached only after
  // Show. The handler is attached only when popup, content and AlertUI are all there.
  if (auto* alert = popup && popup->ContentGO() ? popup->ContentGO()->GetComponent<AlertUI>() : nullptr) {
    alert->OnButtonOKClickEvent.Add(std::move(onOk));
  }
}

}  // namespace

void ShowSetUpFailedAlert(std::function<void()> onOk) {
  GUI::Common::Popup::AlertPopupBuilder builder;
  builder.SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  ShowAlert(std::move(builder), "Battle", "Failed to load the battle. Please try again later!", std::move(onOk));
}

void ShowClaimFailedAlert(engine::Camera* camera, std::function<void()> onOk) {
  GUI::Common::Popup::AlertPopupBuilder builder;
  builder.SetCanvasRenderMode(engine::RenderMode::ScreenSpaceCamera);
  // A null camera is not passed on, which leaves the builder's own choice in place.
  if (camera) builder.SetCamera(camera);
  ShowAlert(std::move(builder), "Battle Result",
            "Failed to claim battle result for an unknown reason. If you think this is a server fault, feel free to "
            "contact us!",
            std::move(onOk));
}

}  // namespace Palvex::Battle::Hud
