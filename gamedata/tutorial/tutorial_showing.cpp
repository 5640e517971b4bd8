/*
 * Closes a step's popup, then reports the step.
 */
#include "gamedata/tutorial/tutorial_showing.h"

#include "engine/core/object.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::GUI::Common::Tutorials {

void BaseTutorialStepShowing::ClosePopupAndReport(Kordan::Popup::PopupUICtrl* popupUICtrl) {
  // Works only while a shared_ptr owns the presenter; otherwise the lock yields null and holds
  // nothing.
  std::shared_ptr<BaseTutorialStepShowing> keepAlive = weak_from_this().lock();
  if (engine::Ref<Kordan::Popup::PopupUICtrl> popup(popupUICtrl); popup) popup->DestroyPopup();
  OnTutorialUIMaskDestroy.Invoke(tutorialId, stepId, popupUICtrl);
}

}  // namespace Palvex::GUI::Common::Tutorials
