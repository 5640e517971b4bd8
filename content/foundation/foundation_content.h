// The authored content of the foundation UI kit, as builders registered under their addresses:
// the popup shell, the alert, toast and loading contents, the two overlay objects and the audio
// service object with its clips.
#pragma once

namespace content {

inline constexpr const char* kPopupShellAddress = "Popup.prefab";
inline constexpr const char* kAlertAddress = "GUI_AlertPopup.prefab";
inline constexpr const char* kMessageAddress = "GUI_Message.prefab";
inline constexpr const char* kPopupLoadingAddress = "Assets/Prefabs/GUI/Alert/PopupLoading.prefab";
inline constexpr const char* kPreventClickOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupPreventClick.prefab";
inline constexpr const char* kWaitingConnOverlayAddress = "Assets/Prefabs/GUI/Popup/PopupWaitingConn.prefab";
inline constexpr const char* kAudioManagerAddress = "Assets/Prefabs/Audio/AudioManager.prefab";

// Sorting orders of the overlays' canvases: above every popup.
inline constexpr int kWaitingConnSortingOrder = 31000;
inline constexpr int kPreventClickSortingOrder = 32000;

// Registers every builder and clip above, and the popup kit's marks in the UI dump (again
// harmlessly).
void RegisterFoundationContent();

// Places the services that stand in the loading scene: the audio service and the two overlays
// (each a scene object that survives scene loads; a second call makes copies that remove
// themselves).
void InstantiateFoundationServices();

}  // namespace content
