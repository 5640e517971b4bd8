// The gear combination screen's content: the mechanic scene (build index 4), the contents of its
// two result popups and the combine effect (screens/hero/gear/mechanic_addresses.h).
#pragma once

namespace content {

// Registers the success and failure popups' contents and the combine effect.
void RegisterMechanicContent();
// The mechanic scene: its screen canvas with the MechanicPanel, the tab bar, both grids, the slots
// and the Combine button.
void BuildMechanicScene();

}  // namespace content
