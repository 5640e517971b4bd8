// Marks of the popup kit in the text view of the screen (engine/ui/ui_dump.h): a popup shell is
// "popup" (and "closing" while it fades out), its content "alert", "toast" or "loading", and the
// two counted overlays name themselves and their holders ("overlay: input blocker, 2 holders").
// Registering again replaces the marks; RegisterFoundationContent registers them.
#pragma once

namespace Palvex::Common::Popup {

void RegisterUiDumpMarks();

}  // namespace Palvex::Common::Popup
