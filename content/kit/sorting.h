// Every sorting order a canvas of the game is given, by name, back to front. Overlay canvases take
// hits before camera canvases whatever their orders; among canvases of one kind the higher order is
// in front (the UI dump lists them in that order).
//
// Popups are not in the table: the popup manager opens each popup one above the highest popup of
// its render mode that is open, starting at kFirstPopup, so a screen at kScreen or below lies behind
// every popup and tutorial mask.
#pragma once

namespace content::sorting {

inline constexpr int kBattleInfo = -20;           // the squad battle's HP bars, effect icons, damage numbers
inline constexpr int kBattleControls = -10;       // the battle controls and the tower-defence battle screen
inline constexpr int kScreen = 0;                 // a scene's screen canvas
inline constexpr int kFirstPopup = 1;             // the first popup opened over a screen
inline constexpr int kBattleLoading = 50;         // the battle's loading screen, over the battle's popups
inline constexpr int kSceneFade = 30000;          // the fade-in after a scene change (lets taps through)
inline constexpr int kWaitingConnection = 31000;  // the "waiting for connection" overlay
inline constexpr int kPreventClick = 32000;       // the input blocker
inline constexpr int kRestartOverlay = 32500;     // the restart after a long time in the background
inline constexpr int kSideBars = 32600;           // the black bars beside a screen wider than 16:9

}  // namespace content::sorting
