// The small scene components that the start-up and the screens place around the game:
//
//  - UpdatePanel, the content of "UpdatePanel.prefab", which the start-up opens when the app is not
//    the latest version. IsCompatible true shows btnMaybeLater and textInfoUpdate (hiding
//    textInfoForceUpdate); false hides both and shows textInfoForceUpdate, so an incompatible
//    version offers only the store page. On its first frame btnMaybeLater raises
//    OnMaybeLaterClickEvent and btnUpdate opens the store page (the build setting "store_url");
//    neither closes the popup (the start-up's listener does).
//  - PopupPleaseRateApp, the content of "GUI_PopupPleaseRateUs.prefab": OK marks the settings
//    IsClickOKRateApp, saves them, opens the store page and closes the popup around it; Cancel
//    counts one more CountClickCancelRateApp, saves and closes. When to offer it is the home
//    screen's rule.
//
// The Validate checks log each missing reference, as the authored content is checked. Main thread
// only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI {

class UpdatePanel : public engine::Component {
 public:
  engine::Ref<engine::Button> btnMaybeLater;
  engine::Ref<engine::Button> btnUpdate;
  engine::Ref<engine::Text> textInfoForceUpdate;
  engine::Ref<engine::Text> textInfoUpdate;
  engine::Event<> OnMaybeLaterClickEvent;

  bool IsCompatible() const { return isCompatible; }
  void SetIsCompatible(bool value);

  void Start() override;
  // Logs "btnMaybeLater is not bind", "textInfoForceUpdate is not bind", "textInfoUpdate is not
  // bind" and "btnUpdate is not bind" for each missing reference.
  void OnValidate() const;

 private:
  bool isCompatible = false;
};

class PopupPleaseRateApp : public engine::Component {
 public:
  engine::Ref<engine::Button> btnOK;
  engine::Ref<engine::Button> btnCancel;

  void Start() override;

 private:
  void OnClickOK();
  void OnClickCancel();
  void ClosePopup();
};

// Opens the app's page in the platform's store (the build setting "store_url").
void OpenStorePage();

}  // namespace Palvex::GUI
