// The addresses the popup kit loads: the popup shell, the alert, message and loading contents
// and the two counted overlays.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

inline constexpr const char* kPopupShellAddress = "Popup.prefab";
inline constexpr const char* kAlertAddress = "GUI_AlertPopup.prefab";
inline constexpr const char* kMessageAddress = "GUI_Message.prefab";
inline constexpr const char* kPopupLoadingAddress = "Assets/Prefabs/GUI/Alert/PopupLoading.prefab";
inline constexpr const char* kPreventClickOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupPreventClick.prefab";
inline constexpr const char* kWaitingConnOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupWaitingConn.prefab";

}  // namespace content
