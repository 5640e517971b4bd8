// What the home screens' tests and benchmark share: a hub without a tutorial step over it (the
// fixture's new device is offered one at home, and its mask takes every other tap), and the hub
// and its buttons found in the scene.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "gamedata/local_data_manager.h"
#include "screens/meta/home/home_panel.h"

namespace home_test {

// A seed of ScreenTestBed::Enter: every tutorial completed.
inline void CompleteEveryTutorial(Palvex::GameData::LocalDataManager& data) {
  for (auto& [id, tutorial] : data.TutorialManager.TutorialData) tutorial.IsCompleted = true;
}

inline Palvex::GUI::Home::HomePanel* Hub() { return engine::FindObjectOfType<Palvex::GUI::Home::HomePanel>(); }

// A button of the scene by its object's name, hidden ones included.
inline engine::Button* ButtonNamed(const std::string& name) {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true)) {
    if (button->gameObject()->name() == name) return button;
  }
  return nullptr;
}

}  // namespace home_test
