// The authored content of the game state: the tutorial overlays, as builders registered under
// their addresses (gamedata/gui/tutorial/tutorial_step_showing.h): the focus mask
// "TutorialUIMask.prefab", the text panels "TutorialUIMask2.prefab" and "TutorialUIMask3.prefab"
// and the drag guide "TutorialUIDrag.prefab".
#pragma once

namespace content {

// Registers every builder above and the overlays' marks in the UI dump (again harmlessly).
void RegisterGamedataContent();

}  // namespace content
