/*
 * Thin wrappers that let the hero screens reach the tutorial manager, the lobby's step queue and
 * the warning toast. Queueing does not test whether a step is valid, so callers ask Valid first
 * where that matters.
 */
#include "screens/hero/detail/hero_detail_steps.h"

#include <utility>

#include "battle/vs/lobby/squad_lobby_steps.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"

namespace Palvex::GUI::Hero {

GameData::TutorialManager& Tutorials() { return GameData::LocalDataManager::Instance()->TutorialManager; }

bool Valid(int32_t step) { return Tutorials().CheckStepIsValid(step); }

bool DoneInProgress(int32_t step) { return Tutorials().CheckTutorialProgress_StepsIsCompleted(step); }

void QueueFocusStep(int32_t step, engine::Button* button, std::optional<Instruction> instruction) {
  std::function<void(Kordan::Popup::PopupUICtrl*)> shown;
  // Without an instruction the callback stays empty. Otherwise the instruction is captured by
  // value, because the popup may be shown after this call has returned.
  if (instruction) {
    shown = [instruction](Kordan::Popup::PopupUICtrl* popup) {
      // A popup without content, or content without a tutorial mask, is left as it is.
      if (!popup || !popup->ContentGO()) return;
      if (auto* mask = popup->ContentGO()->GetComponent<TutorialMask::BaseTutorialUIMask>()) {
        mask->SetInstructionSizeNPlace(instruction->width, instruction->place);
      }
    };
  }
  VSBattle::Lobby::QueueButtonFocusStep(step, engine::Ref<engine::Button>(button), std::move(shown));
}

void QueueMaskStep(int32_t step) { VSBattle::Lobby::QueueInstructionStep(step); }

void ShowWarningToast(std::string message) {
  Common::Popup::MessageWarningPopupBuilder().SetMessage(std::move(message)).Show();
}

}  // namespace Palvex::GUI::Hero
