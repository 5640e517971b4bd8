/*
 * Guards the step changes of a running tutorial: a completion must name the current step, and a
 * rewind shortens the completed list from its end.
 */
#include "gamedata/tutorial/tutorial_progress.h"

#include <string>

#include "engine/base/exceptions.h"

namespace Palvex::GameData::Tutorial {

int32_t TutorialInProgress::CurrentStepId() const {
  if (!currentStep_) throw engine::Exception("Not have current step");
  return currentStep_->StepId;
}

void TutorialInProgress::SetCurrentStepCompleted(int32_t stepId) {
  const int32_t current = CurrentStepId();
  if (current != stepId) {
    throw engine::Exception("CurrentStepId = " + std::to_string(current) + ". Set StepId = " + std::to_string(stepId));
  }
  stepsCompleted.push_back(current);
  currentStep_.reset();
}

// With steps 1, 2, 3 completed, 2 leaves 1, 2, while 9 empties the list.
void TutorialInProgress::ResetStepCompletedToStepId(int32_t stepId) {
  while (!stepsCompleted.empty() && stepsCompleted.back() != stepId) stepsCompleted.pop_back();
}

}  // namespace Palvex::GameData::Tutorial
