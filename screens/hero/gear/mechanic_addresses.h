// The content addresses the gear combination screen loads: the contents of its two result popups
// and the combine effect. The builders of content/screens/hero/gear/ register their prefabs under
// these constants. Constants only.
#pragma once

namespace Palvex::GUI::Mechanic {

// A MechanicSuccess with the combined gear's detail block.
inline constexpr const char* kMechanicSuccessAddress = "GUI_MechanicSuccess.prefab";
// A MechanicFail.
inline constexpr const char* kMechanicFailAddress = "GUI_MechanicFail.prefab";
// Made under the screen's effect anchor for each combination.
inline constexpr const char* kCombineEffectAddress = "Assets/Prefabs/Effects/CombineGearEffect.prefab";

}  // namespace Palvex::GUI::Mechanic
