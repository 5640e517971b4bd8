/*
 * Opens a bare arena scene with one placeholder object, in which tests build a lobby tab alone,
 * and finds texts by object name. EnterStandIn comes first, since it creates the holder that
 * Holder looks up.
 */
#include "screens/arena_tabs_fixture.h"

#include "content/kit/kit.h"
#include "engine/ui/graphic.h"
#include "support/scenes.h"

namespace arena_test {

namespace {

// The lobby holder's size.
constexpr content::kit::Box kHolderBox{content::anchor::kCentre, {0, -170}, {1800, 680}};

// Depth first, with the root included: of several objects with the same name the first in child
// order wins.
engine::Transform* Find(engine::Transform* t, const std::string& name) {
  if (t->gameObject()->name() == name) return t;
  for (int i = 0; i < t->childCount(); ++i) {
    if (engine::Transform* found = Find(t->GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

void ArenaTabTest::EnterStandIn(const std::function<void(Palvex::GameData::LocalDataManager&)>& seed) {
  // The override must be in place before Enter loads the scene.
  test_support::OverrideScene(testbed::SceneEnum::Arena, [] {
    engine::Canvas* canvas = content::kit::Screen("ArenaStandIn");
    content::kit::Object("TabHolder", canvas->transform(), kHolderBox);
  });
  bed.Enter(testbed::SceneEnum::Arena, seed);
}

engine::Transform* ArenaTabTest::Holder() {
  engine::GameObject* holder = engine::GameObject::Find("TabHolder");
  return holder ? holder->transform() : nullptr;
}

// Empty both for a missing object and for one without a text.
std::string ArenaTabTest::TextOf(const engine::GameObject* root, const std::string& name) {
  engine::Transform* t = Find(root->transform(), name);
  engine::Text* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

}  // namespace arena_test
