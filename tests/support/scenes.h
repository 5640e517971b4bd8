// The game's scenes in tests: a stand-in registered, a scene loaded and the active one read by its
// member of the scene list, under the index and name the client registers it with.
#pragma once

#include <utility>

#include "engine/content/scene.h"
#include "foundation/define/scene_enum.h"

namespace test_support {

using Palvex::Define::SceneEnum;

inline int SceneIndex(SceneEnum scene) { return static_cast<int>(scene); }

inline void OverrideScene(SceneEnum scene, engine::SceneRegistry::Builder build) {
  engine::SceneRegistry::Override(SceneIndex(scene), Palvex::Define::SceneName(scene), std::move(build));
}

inline void LoadScene(SceneEnum scene) { engine::SceneManager::LoadScene(SceneIndex(scene)); }

inline bool IsActiveScene(SceneEnum scene) {
  return engine::SceneManager::GetActiveScene().buildIndex == SceneIndex(scene);
}

}  // namespace test_support
