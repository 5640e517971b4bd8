// What the home screens' tests and benchmark share: a hub without a tutorial step over it (the
// fixture's new device is offered one at home, and its mask takes every other tap), and the hub
// and its buttons found in the scene.
#pragma once

#include <string>

namespace engine {
class Button;
}
namespace Palvex::GameData {
class LocalDataManager;
}
namespace Palvex::GUI::Home {
class HomePanel;
}

namespace home_test {

// A seed of ScreenTestBed::Enter: every tutorial completed.
void CompleteEveryTutorial(Palvex::GameData::LocalDataManager& data);
Palvex::GUI::Home::HomePanel* Hub();
// A button of the scene by its object's name, hidden ones included; null when none.
engine::Button* ButtonNamed(const std::string& name);

}  // namespace home_test
