// The engine's state in memory (never saved): the tutorial in progress with the steps done since
// it began, and the entries of the queue of steps waiting to be shown.
//
// A restart in the middle of a tutorial begins it again from its first step (unless its last key
// step had been recorded, which completes it for good). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gamedata/tutorial/tutorial_showing.h"

namespace Palvex::GameData::Tutorial {

// Runs with the opened (or closing) popup of a step: (tutorial id, step id, popup).
using StepPopupAction =
    std::function<void(int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl* popupUICtrl)>;

struct TutorialStepInQueue {
  int32_t TutorialId = 0;
  int32_t StepId = 0;
  // Built when the step is queued, not when it is shown.
  std::shared_ptr<GUI::Common::Tutorials::BaseTutorialStepShowing> TutorialStepShowing;
  // Either may be empty.
  StepPopupAction ActionShowed;
  StepPopupAction ActionDestroy;
};

class TutorialInProgress {
 public:
  explicit TutorialInProgress(int32_t tutorialId) : tutorialId_(tutorialId) {}

  int32_t TutorialId() const { return tutorialId_; }
  // The step whose overlay is open, or none.
  const std::optional<TutorialStepInQueue>& CurrentStep() const { return currentStep_; }
  // Raises "Not have current step" without a current step.
  int32_t CurrentStepId() const;
  // The steps completed since the tutorial began, in the order they were completed.
  const std::vector<int32_t>& StepsCompleted() const { return stepsCompleted; }

  void SetCurrentStep(TutorialStepInQueue step) { currentStep_ = std::move(step); }
  // Appends the current step to the completed ones and clears it; a step other than the current
  // one raises "CurrentStepId = {0}. Set StepId = {1}" and changes nothing.
  void SetCurrentStepCompleted(int32_t stepId);
  // Removes completed steps from the end until the last one left is `stepId`; without that step
  // the list ends empty.
  void ResetStepCompletedToStepId(int32_t stepId);

 private:
  int32_t tutorialId_;
  std::optional<TutorialStepInQueue> currentStep_;
  std::vector<int32_t> stepsCompleted;
};

// A plain answer record of a step check; nothing in the engine produces it.
struct CheckStep {
  bool IsValid = false;
  int32_t TutorialId = 0;
  int32_t StepId = 0;
  CheckStep() = default;
  CheckStep(bool isValid, int32_t tutorialId, int32_t stepId)
      : IsValid(isValid), TutorialId(tutorialId), StepId(stepId) {}
};

}  // namespace Palvex::GameData::Tutorial
