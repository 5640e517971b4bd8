// The content addresses the hero list and hero detail screens load: the detail popup, its unlock
// celebration and new-skill popups, the hero picker popup and the power-up effect. The builders of
// content/screens/hero/ register their prefabs under these constants.
#pragma once

namespace Palvex::GUI::Hero {

inline constexpr const char* kHeroDetailPanelAddress = "HeroDetailPanel.prefab";
inline constexpr const char* kUnlockHeroPanelAddress = "GUI/UnlockHeroPanel.prefab";
inline constexpr const char* kNewSkillAvailableAddress = "GUI_NewSkillAvailable.prefab";
inline constexpr const char* kHeroListPopupAddress = "GUI_HeroListPopup.prefab";
// The effect the detail screen shows on its hero model after a level-up or a star-up.
inline constexpr const char* kPowerUpEffectAddress = "Assets/Prefabs/Effects/PowerUpEffect.prefab";

}  // namespace Palvex::GUI::Hero
