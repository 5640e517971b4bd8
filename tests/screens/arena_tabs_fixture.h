// What the arena lobby's tab tests share: the lobby's scene stood in by a screen that holds only
// the tab holder ("TabHolder"), entered with the fixture account, and a tab's content made in the
// holder from its builder, as the lobby makes it.
#pragma once

#include <functional>
#include <string>

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "testbed/screen_test.h"

namespace arena_test {

class ArenaTabTest : public testbed::ScreenTest {
 protected:
  // Enters the stand-in with the fixture account (after `seed`).
  void EnterStandIn(const std::function<void(Palvex::GameData::LocalDataManager&)>& seed = {});

  // The content of `builder` made in the holder; its component T.
  template <class T>
  T* MakeTab(const std::string& name, const engine::Prefab::Builder& builder) {
    T* tab = engine::Instantiate<T>(engine::Prefab(name, builder), Holder());
    bed.harness.Frame();
    return tab;
  }

  static engine::Transform* Holder();
  // The text of the label `name` under `root` (the first found); empty when none.
  static std::string TextOf(const engine::GameObject* root, const std::string& name);
};

}  // namespace arena_test
