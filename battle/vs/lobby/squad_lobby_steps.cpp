/*
 * Gives the lobbies one way to read owned resources, fill the resource bar and queue tutorial
 * steps. The bar goes from stored amounts to counters to observer to entrance. The tutorial
 * functions queue a factory rather than a finished step, so the object showing a step is made when
 * the tutorial manager calls that factory.
 */
#include "battle/vs/lobby/squad_lobby_steps.h"

#include <memory>
#include <vector>

#include "foundation/gui/anim_show_ui.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/tutorial_manager.h"

namespace Palvex::VSBattle::Lobby {

namespace {

using GameData::LocalDataManager;

}  // namespace

int32_t Owned(int32_t resourceId) {
  return LocalDataManager::Instance()->ResourceMng.GetOwnedResource(resourceId, 0).Amount;
}

void ShowResourceBar(GUI::Common::StatsAllUI* bar, GUI::Common::Observer::ObserverManager& observers,
                     std::initializer_list<int32_t> resourceIds) {
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  std::vector<GameData::Data::Resource> owned;
  // The whole resource record is copied, not just its amount, because the bar builds its counters
  // from records.
  for (int32_t id : resourceIds) owned.push_back(resources.GetOwnedResource(id, 0));
  bar->Instantiate(owned);
  // Registered after the counters are built, so a change reported to the observers meets a filled
  // bar.
  observers.AddResourcesChangeObserver(bar);
  GUI::Common::AnimShowUI::AnimStatsAllShowUI(bar->gameObject()).Show();
}

void QueueInstructionStep(int32_t step) {
  LocalDataManager::Instance()->TutorialManager.AddStepToQueue(step, [](int32_t tutorialId, int32_t stepId) {
    return std::make_shared<GUI::Common::Tutorials::TutorialCustomMaskShowing>(
        tutorialId, stepId, GUI::Common::Tutorials::kTutorialUIMask2Address);
  });
}

void QueueButtonFocusStep(int32_t step, const engine::Ref<engine::Button>& button,
                          std::function<void(Kordan::Popup::PopupUICtrl*)> shown) {
  GameData::Tutorial::StepPopupAction onShown;
  // Drops the two ids the manager passes and forwards the popup alone. Without an action the
  // callback stays empty instead of wrapping an empty function, which would throw when called.
  if (shown) onShown = [shown](int32_t, int32_t, Kordan::Popup::PopupUICtrl* popup) { shown(popup); };
  LocalDataManager::Instance()->TutorialManager.AddStepToQueue(
      step,
      [button](int32_t tutorialId, int32_t stepId) {
        return std::make_shared<GUI::Common::Tutorials::TutorialStepFocusRectByButtonShowing>(tutorialId, stepId,
                                                                                              button.get());
      },
      onShown);
}

}  // namespace Palvex::VSBattle::Lobby
