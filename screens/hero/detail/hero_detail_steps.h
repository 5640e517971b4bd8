// What the hero screens share beside their scripts: the warning toast of a failed check, and the
// guided-tutorial steps they queue (a focus on a button, optionally with the mask's instruction
// panel sized and placed once the step is shown; the instruction mask "TutorialUIMask2.prefab").
// A step is queued as it is asked for (TutorialManager::AddStepToQueue checks nothing); the
// screens ask CheckStepIsValid (Valid) first where their rules say so.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/selectable.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"

namespace Palvex::GUI::Hero {

using InstructionPlace = GUI::TutorialMask::BaseTutorialUIMask::InstructionPlace;

// The instruction panel of a focus step: its width and where it stands.
struct Instruction {
  float width = 0;
  InstructionPlace place = InstructionPlace::None;
};

GameData::TutorialManager& Tutorials();
// TutorialManager::CheckStepIsValid.
bool Valid(int32_t step);
// TutorialManager::CheckTutorialProgress_StepsIsCompleted.
bool DoneInProgress(int32_t step);

// Queues a step focusing `button`, with the instruction panel set once the step is shown.
void QueueFocusStep(int32_t step, engine::Button* button, std::optional<Instruction> instruction = std::nullopt);
// Queues a step showing the instruction mask.
void QueueMaskStep(int32_t step);

// The self-closing warning toast with an already localised text.
void ShowWarningToast(std::string message);

}  // namespace Palvex::GUI::Hero
