/*
 * Turns a step id into its member name by expanding the shared step list into a switch, so a new
 * list entry needs no edit here.
 */
#include "gamedata/core/tutorial_define.h"

namespace Palvex::Define {

std::string TutorialStepName(int32_t stepId) {
  switch (static_cast<TutorialStep>(stepId)) {
#define PALVEX_TUTORIAL_STEP_NAME(id, name) \
  case TutorialStep::name:                  \
    return #name;
    PALVEX_TUTORIAL_STEPS(PALVEX_TUTORIAL_STEP_NAME)
#undef PALVEX_TUTORIAL_STEP_NAME
  }
  return std::to_string(stepId);
}

}  // namespace Palvex::Define
