// The addresses of start-up and login: the login and update panels, the rate-app popup and the
// dummy asset.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

inline constexpr const char* kLoginPanelAddress = "LoginPanel.prefab";
inline constexpr const char* kUpdatePanelAddress = "UpdatePanel.prefab";
inline constexpr const char* kPleaseRateAppAddress = "GUI_PopupPleaseRateUs.prefab";
// Loaded once per process and never released, so the asset system stays loaded.
inline constexpr const char* kDummyAddress = "Assets/Prefabs/Other/Dummy.prefab";

}  // namespace content
