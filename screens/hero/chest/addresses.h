// The content addresses the chest screens load: the chest detail popup and the effects the chest
// rows name (the table's FxChest column, one effect per chest). The builders of
// content/screens/hero/chest/ register their prefabs under these constants. Constants only.
#pragma once

namespace Palvex::GUI::Chest {

inline constexpr const char* kChestDetailPanelAddress = "GUI_ChestDetailPanel.prefab";
// The effect of each chest row, as the chest table spells it.
inline constexpr const char* kChestEffectAddresses[] = {"Assets/Prefabs/Chests/ChestFx_01.prefab",
                                                        "Assets/Prefabs/Chests/ChestFx_02.prefab",
                                                        "Assets/Prefabs/Chests/ChestFx_03.prefab",
                                                        "Assets/Prefabs/Chests/ChestFx_04.prefab",
                                                        "Assets/Prefabs/Chests/ChestFx_05.prefab"};

}  // namespace Palvex::GUI::Chest
