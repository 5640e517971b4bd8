// The content of the gear and bag screens: the gear popups, the shop's gear and resource popups
// (screens/hero/gear/addresses.h) and the bag scene (build index 6).
#pragma once

namespace content {

// Registers the popup contents under their addresses.
void RegisterGearContent();
// Builds the bag scene: its screen canvas with the BagPanel and the two pane templates.
void BuildBagScene();

}  // namespace content
