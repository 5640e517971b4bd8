// The authored content of the arena screens (screens/meta/arena/):
//  - the arena scene (build index 9): one screen canvas holding the ArenaPanel: the title panel,
//    "BtnBack" and "BtnHome" (both go home), the resource bar, the rank header (badge, rank, score,
//    the up and down arrows with the change), the season countdown ("Close in" / "Open in" and the
//    days, hours, minutes and seconds), the tab bar of five headers (opponents, defence logs, attack
//    logs, leaderboard, rank rewards; the red dot on the last) and the holder "Content" (a canvas
//    group) the tabs are made in;
//  - the opponents tab (tab 0): ArenaPlayerList over the whole holder, the rows in a scroll list
//    ("Opponents"), the closed notice ("ArenaCloseNotice") and "BtnRefresh"; its row template
//    ("ArenaPlayerDetailRow": rank, power, the name as typed, the squad's hero frames and the
//    attack button "BtnBattle" with its cost part);
//  - the other tabs and the squad popup, from their own builders (arena_ranking_content.h), all
//    registered under the lobby's addresses (screens/meta/arena/addresses.h).
#pragma once

namespace content {

// Registers the five tab contents and the squad popup (again harmlessly).
void RegisterArenaContent();

// The scene builder, for the scene table.
void BuildArenaScene();

}  // namespace content
