// The authored content of the start-up:
//  - the loading scene (build index 0): the app-wide services (audio, the two overlays, the
//    background harvest and time check, the side bars of wide screens, the developer-tool
//    holder), an event system, and the loading screen with its caption, bar and AppLoadingCtrl;
//  - "UpdatePanel.prefab", "GUI_PopupPleaseRateUs.prefab" and the dummy asset, registered as
//    builders under their addresses (api/startup/addresses.h).
// The loading scene fades in under an OverlayAfterChangeScene that lets every tap through.
#pragma once

namespace content {

// Registers the builders above (again harmlessly).
void RegisterStartupContent();

// The scene builder, for the scene table.
void BuildLoadingScene();

}  // namespace content
