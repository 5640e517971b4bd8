/*
 * Completes the tutorials in the data it is given and searches the live scene anew for the hub and
 * its buttons, keeping no pointer across scene changes.
 */
#include "screens/home_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "screens/meta/home/home_panel.h"

namespace home_test {

void CompleteEveryTutorial(Palvex::GameData::LocalDataManager& data) {
  for (auto& [id, tutorial] : data.TutorialManager.TutorialData) tutorial.IsCompleted = true;
}

Palvex::GUI::Home::HomePanel* Hub() { return engine::FindObjectOfType<Palvex::GUI::Home::HomePanel>(); }

engine::Button* ButtonNamed(const std::string& name) {
  // Where several buttons share a name, the first one found is returned.
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true)) {
    if (button->gameObject()->name() == name) return button;
  }
  return nullptr;
}

}  // namespace home_test
