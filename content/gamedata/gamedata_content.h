// The authored content of the game state, as builders registered under their addresses: the
// tutorial overlays (gamedata/gui/tutorial/tutorial_step_showing.h): the focus mask
// "TutorialUIMask.prefab", the text panels "TutorialUIMask2.prefab" and "TutorialUIMask3.prefab"
// and the drag guide "TutorialUIDrag.prefab"; and the item widgets' templates
// (gamedata/gui/common/widget_addresses.h).
#pragma once

namespace content {

// Registers every builder above and the overlays' marks in the UI dump (again harmlessly).
void RegisterGamedataContent();
// The item widgets' templates alone (RegisterGamedataContent registers them too).
void RegisterItemWidgetContent();

}  // namespace content
