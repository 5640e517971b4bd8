// The contract between the tutorial engine and the screens that put its steps on screen.
//
// A screen queues a step with a factory of its presenter (BaseTutorialStepShowing). When the
// engine shows the step it calls Show, which opens a popup holding a tutorial overlay (a mask);
// when the player has done the step the presenter closes the popup and raises
// OnTutorialUIMaskDestroy once. The engine subscribes first; a step's own destroy action is
// subscribed after it, so it runs once the engine has recorded the step and shown the next one.
//
// The screens and battle parts that the overlays talk to implement the small interfaces below:
//  - IButtonGetterForTutorial hands out the button a step focuses when it is only known at run
//    time (the tower-defence hero picker);
//  - ITutDropHandler and ITutPointerUpHandler receive the drag guide's drop and release, with
//    whether the pointer was near the destination.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/ui/event_system.h"

namespace engine {
class Button;
}
namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::GUI::Common::Tutorials {

using TutorialUIMaskDestroyDelegate =
    std::function<void(int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl* popupUICtrl)>;

class BaseTutorialStepShowing : public std::enable_shared_from_this<BaseTutorialStepShowing> {
 public:
  BaseTutorialStepShowing(int32_t tutorialId, int32_t stepId) : tutorialId(tutorialId), stepId(stepId) {}
  virtual ~BaseTutorialStepShowing() = default;
  BaseTutorialStepShowing(const BaseTutorialStepShowing&) = delete;
  BaseTutorialStepShowing& operator=(const BaseTutorialStepShowing&) = delete;

  // Opens the step's overlay and returns its popup; called by the engine only.
  virtual Kordan::Popup::PopupUICtrl* Show() = 0;

  int32_t TutorialId() const { return tutorialId; }
  int32_t StepId() const { return stepId; }

  // Raised once, when the step's mask has closed.
  engine::Event<int32_t, int32_t, Kordan::Popup::PopupUICtrl*> OnTutorialUIMaskDestroy;

 protected:
  // Closes the popup (its fade-out), then raises OnTutorialUIMaskDestroy. The presenter stays
  // alive for the whole raise, even when a listener drops the last other reference to it.
  void ClosePopupAndReport(Kordan::Popup::PopupUICtrl* popupUICtrl);

  int32_t tutorialId;
  int32_t stepId;
};

// Builds the presenter of a step: (tutorial id, step id).
using StepShowingFactory = std::function<std::shared_ptr<BaseTutorialStepShowing>(int32_t tutorialId, int32_t stepId)>;

class IButtonGetterForTutorial {
 public:
  virtual ~IButtonGetterForTutorial() = default;
  // The button the step must focus.
  virtual engine::Button* GetButtonForTutorial(int32_t tutorialId, int32_t stepId) = 0;
};

}  // namespace Palvex::GUI::Common::Tutorials

namespace Assets::Scripts::GUI::TutorialMask {

// A host of the drag guide that wants the release with the near test's answer.
class ITutPointerUpHandler {
 public:
  virtual ~ITutPointerUpHandler() = default;
  virtual void OnPointerUp(engine::PointerEventData& eventData, bool isNearbyDestination) = 0;
};

// A host of the drag guide that wants the drop with the near test's answer.
class ITutDropHandler {
 public:
  virtual ~ITutDropHandler() = default;
  virtual void OnDrop(engine::PointerEventData& eventData, bool isNearbyDestination) = 0;
};

}  // namespace Assets::Scripts::GUI::TutorialMask
