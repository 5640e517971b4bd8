// A hero's model on a hero screen: the hero row's Prefab, instantiated without a parent, scaled up,
// placed in the world in front of a marker of the screen (the marker's world position plus a depth
// on z) and turned to face the main camera (unturned when the scene has none).
// Main thread only.
#pragma once

#include "engine/content/assets.h"
#include "engine/core/game_object.h"

namespace Palvex::GUI::Hero {

// Starts instantiating the model of the hero; release the handle to remove it.
engine::AssetHandle<engine::GameObject*> InstantiateHeroModel(int32_t heroId);

// Deactivates the model, multiplies its local scale by `scale` on each axis, activates it again
// when `activate`, places it at the marker's world position plus `depth` on z and turns it to face
// the main camera.
void PlaceHeroModel(engine::GameObject* model, const engine::GameObject* location, float scale, float depth,
                    bool activate);

}  // namespace Palvex::GUI::Hero
