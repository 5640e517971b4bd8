/*
 * Opens the overlay of a tutorial step and reports the step when the player is done with it. Both
 * Show methods open a popup by address, find the mask in its content, fill in ids and message, and
 * subscribe to the mask's close event, which closes the popup and reports. The button variant also
 * passes the click on to the real button, which its constructor has already fetched.
 */
#include "gamedata/gui/tutorial/tutorial_step_showing.h"

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/data_root.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/tutorial_tables.h"

namespace Palvex::GUI::Common::Tutorials {

using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;

namespace {

// The step's instruction in the selected language; empty when the step has none.
std::string StepMessage(int32_t stepId) {
  const std::string& key = GameData::Root::TutorialMng().GetDF_TutorialStep(stepId).Message;
  // An empty key is not looked up; the empty text it yields makes TutorialUIMask::Init hide the
  // instruction panel.
  return key.empty() ? std::string() : engine::Localization::Get(key);
}

PopupUICtrl* OpenOverlay(const std::string& address) {
  return PopupUIBuilder(address).SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay).Show();
}

template <class TMask>
TMask* MaskOf(PopupUICtrl* popup, const std::string& address) {
  TMask* mask = popup->ContentGO()->GetComponent<TMask>();
  // Stops a template without the expected mask here, by address, instead of failing later on a
  // null pointer.
  if (!mask) throw engine::MissingReferenceException("The overlay '" + address + "' has no tutorial mask.");
  return mask;
}

}  // namespace

PopupUICtrl* TutorialCustomMaskShowing::Show() {
  PopupUICtrl* popup = OpenOverlay(tutorialMaskAddress);
  auto* mask = MaskOf<TutorialMask::BaseTutorialUIMask>(popup, tutorialMaskAddress);
  mask->InitTutorialId(tutorialId, stepId);
  // Masks of other types have no text panel to fill and keep just their ids.
  if (auto* panel = dynamic_cast<TutorialMask::TutorialUIMask2*>(mask); panel && panel->textMessage) {
    panel->textMessage->SetText(StepMessage(stepId));
  }
  // The handler owns a share of this showing, so it stays alive until the close event. Show
  // therefore needs an object already held by a shared_ptr.
  auto self = std::static_pointer_cast<TutorialCustomMaskShowing>(shared_from_this());
  mask->OnBtnCloseClickEvent.Add([self, popup] { self->ClosePopupAndReport(popup); });
  return popup;
}

TutorialStepFocusRectByButtonShowing::TutorialStepFocusRectByButtonShowing(
    int32_t tutorialId, int32_t stepId, IButtonGetterForTutorial* buttonGetterForTutorial)
    : BaseTutorialStepShowing(tutorialId, stepId) {
  if (!buttonGetterForTutorial) throw engine::ArgumentNullException("buttonGetterForTutorial");
  // Fetched once, at construction; Show uses this button even if the getter would return another
  // by then.
  button = buttonGetterForTutorial->GetButtonForTutorial(tutorialId, stepId);
}

PopupUICtrl* TutorialStepFocusRectByButtonShowing::Show() {
  PopupUICtrl* popup = OpenOverlay(MaskAddress);
  auto* mask = MaskOf<TutorialMask::TutorialUIMask>(popup, MaskAddress);
  // A null button gives a null target, and the mask then closes on its next frame.
  mask->Init(tutorialId, stepId, engine::RenderMode::ScreenSpaceOverlay, StepMessage(stepId),
             button ? button->transform() : nullptr);
  auto self = std::static_pointer_cast<TutorialStepFocusRectByButtonShowing>(shared_from_this());
  mask->OnBtnCloseClickEvent.Add([self, popup] {
    // The click goes out before the popup closes and the step is reported, so the button's action
    // comes ahead of whatever the report sets off.
    self->OnButtonTutorialMaskClick();
    self->ClosePopupAndReport(popup);
  });
  return popup;
}

void TutorialStepFocusRectByButtonShowing::OnButtonTutorialMaskClick() {
  // The close event also fires when the mask gives up on a missing or hidden target, and no click
  // may be sent then.
  if (!button || !button->gameObject()->activeInHierarchy()) return;
  engine::EventSystem* eventSystem = engine::EventSystem::current();
  engine::PointerEventData click(eventSystem);
  // Calls the click handlers on the button's object directly, without a raycast, so the overlay
  // lying on top does not intercept it.
  engine::ExecuteEvents::Execute(button->gameObject(), click, engine::ExecuteEvents::pointerClickHandler);
}

}  // namespace Palvex::GUI::Common::Tutorials
