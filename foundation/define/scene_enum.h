// The game's scenes (Palvex::Define): the one list of build indices and names. The client's scene
// table (app/scenes.cpp) registers a builder for each, and code loads a scene by its member, never
// by a number of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Palvex::Define {

// X(name, build index) for every scene, in build order.
#define PALVEX_SCENES(X) \
  X(AppLoading, 0)       \
  X(Home, 1)             \
  X(Mail, 2)             \
  X(HeroList, 3)         \
  X(Mechanic, 4)         \
  X(Shop, 5)             \
  X(Bag, 6)              \
  X(TowerDefense, 7)     \
  X(Campaign, 8)         \
  X(Arena, 9)            \
  X(VSBattle, 10)        \
  X(Chest, 11)           \
  X(LootFight, 12)       \
  X(Challenge, 13)       \
  X(BossCastle, 14)

// The scenes by build index.
enum class SceneEnum : int32_t {
#define PALVEX_SCENE_MEMBER(name, index) name = index,
  PALVEX_SCENES(PALVEX_SCENE_MEMBER)
#undef PALVEX_SCENE_MEMBER
};

// Every scene, in build order.
inline constexpr SceneEnum kAllScenes[] = {
#define PALVEX_SCENE_ENTRY(name, index) SceneEnum::name,
    PALVEX_SCENES(PALVEX_SCENE_ENTRY)
#undef PALVEX_SCENE_ENTRY
};
inline constexpr size_t kSceneCount = sizeof(kAllScenes) / sizeof(kAllScenes[0]);

// The scene's name as it is registered and logged ("Home"); null for a value the list does not name.
constexpr const char* SceneName(SceneEnum scene) {
  switch (scene) {
#define PALVEX_SCENE_NAME(name, index) \
  case SceneEnum::name:                \
    return #name;
    PALVEX_SCENES(PALVEX_SCENE_NAME)
#undef PALVEX_SCENE_NAME
  }
  return nullptr;
}

}  // namespace Palvex::Define
