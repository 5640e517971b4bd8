// The chest screens' content: the chest scene (build index 11), the chest detail popup and the
// chests' effects (screens/hero/chest/addresses.h).
#pragma once

namespace content {

// Registers the chest detail popup's content and the five chest effects.
void RegisterChestContent();
// The chest scene: its screen canvas with the GridChestPanel, the tile grid and the two buttons.
void BuildChestScene();

}  // namespace content
