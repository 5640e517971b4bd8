// The base of every tutorial overlay (mask): the scene component at the root of a mask's content,
// with the instruction panel, the close button and the close event of the step.
//
// The close event fires at most once, whichever tries first: the close button (which then stops
// being interactable), the engine closing the step from outside
// (TutorialManager::ForceCompleteTutorialUIMask), or the mask itself. Every hook of a subclass
// runs the base hook first. Tweens of the masks run on unscaled time and die with the mask.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI::TutorialMask {

class BaseTutorialUIMask : public engine::Component {
 public:
  enum class InstructionPlace { None = 0, LeftBot = 1, RightBot = 2 };

  // Authored parts. The instruction panel carries a canvas group; a mask without a close button
  // closes only from outside.
  engine::Ref<engine::GameObject> gojInstruction;
  engine::Ref<engine::GameObject> gojInstructor;
  engine::Ref<engine::Button> btnClose;

  // The step's close event; raise it through RaiseCloseEvent.
  engine::Event<> OnBtnCloseClickEvent;

  // The canvas above the mask and its scale factor, taken when the mask is created.
  float scaleFactor = 1;
  engine::Ref<engine::Canvas> canvasWrp;

  int32_t TutorialId() const { return tutorialId; }
  int32_t StepId() const { return stepId; }
  void InitTutorialId(int32_t tutorialId, int32_t stepId);

  // Raises the close event unless it was raised already; true when this call raised it.
  bool RaiseCloseEvent();
  bool IsCloseRaised() const { return closeRaised; }

  // Sets the instruction panel's width (anchors kept) and puts it flush in the bottom left or
  // bottom right corner; None changes only the width.
  void SetInstructionSizeNPlace(float width, InstructionPlace place);

  void Awake() override;
  void Start() override;

 private:
  int32_t tutorialId = 0;
  int32_t stepId = 0;
  bool closeRaised = false;
};

}  // namespace Palvex::GUI::TutorialMask
