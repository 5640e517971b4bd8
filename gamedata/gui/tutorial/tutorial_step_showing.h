// The two presenters the screens hand to the tutorial engine, and the addresses of the overlays:
//  - TutorialStepFocusRectByButtonShowing opens the focus mask "TutorialUIMask.prefab" on one
//    button. A tap on the frame over the button sends the button a real click (it reacts as if
//    tapped), closes the popup and reports the step. A button that was destroyed or deactivated
//    gets no click: the mask closes by itself and the step is reported, so the screen is never
//    held;
//  - TutorialCustomMaskShowing opens any overlay by address: the text panel
//    "TutorialUIMask2.prefab" (the step's instruction, closed by its button) or the drag guide
//    "TutorialUIDrag.prefab" (closed from outside when the host accepts the gesture).
// Both open a popup in screen-space overlay and give the overlay the localised instruction of the
// step (the step table's `Message`, empty for none). The close button is a plain button, not one
// of the app-wide click-locked buttons, so the click it forwards is never dropped by that lock.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/addresses.h"
#include "gamedata/tutorial/tutorial_showing.h"

namespace Palvex::GUI::Common::Tutorials {

inline constexpr const char* kTutorialUIMaskAddress = content::kTutorialUIMaskAddress;
inline constexpr const char* kTutorialUIMask2Address = content::kTutorialUIMask2Address;
inline constexpr const char* kTutorialUIMask3Address = content::kTutorialUIMask3Address;
inline constexpr const char* kTutorialUIDragAddress = content::kTutorialUIDragAddress;

class TutorialCustomMaskShowing : public BaseTutorialStepShowing {
 public:
  TutorialCustomMaskShowing(int32_t tutorialId, int32_t stepId, std::string tutorialMaskAddress)
      : BaseTutorialStepShowing(tutorialId, stepId), tutorialMaskAddress(std::move(tutorialMaskAddress)) {}

  Kordan::Popup::PopupUICtrl* Show() override;

  std::string tutorialMaskAddress;
};

class TutorialStepFocusRectByButtonShowing : public BaseTutorialStepShowing {
 public:
  static constexpr const char* MaskAddress = kTutorialUIMaskAddress;

  TutorialStepFocusRectByButtonShowing(int32_t tutorialId, int32_t stepId, engine::Button* buttonForTutorial)
      : BaseTutorialStepShowing(tutorialId, stepId), button(buttonForTutorial) {}
  // Asks the getter for the button now.
  TutorialStepFocusRectByButtonShowing(int32_t tutorialId, int32_t stepId,
                                       IButtonGetterForTutorial* buttonGetterForTutorial);

  Kordan::Popup::PopupUICtrl* Show() override;
  // Sends a click, made for the current event system, to the focused button's object, when the
  // button still stands on the screen.
  void OnButtonTutorialMaskClick();

  engine::Ref<engine::Button> button;
};

}  // namespace Palvex::GUI::Common::Tutorials
