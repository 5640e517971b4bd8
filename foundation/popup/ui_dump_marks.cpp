/*
 * Labels popup objects in the engine's UI dump. Registration hands the engine one callback under a
 * fixed name; for the object it is given, the callback looks up the popup, content and overlay
 * components and appends a label for each kind it finds.
 */
#include "foundation/popup/ui_dump_marks.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_dump.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::Common::Popup {

namespace {

std::string Holders(int32_t count) { return std::to_string(count) + (count == 1 ? " holder" : " holders"); }

// The tests do not exclude one another, so an object carrying several of these components gets
// several labels, in the order of the tests.
void Mark(const engine::GameObject& g, std::vector<std::string>& marks) {
  namespace gui = Palvex::GUI::Common::Popup;
  if (auto* popup = g.GetComponent<Kordan::Popup::PopupUICtrl>()) {
    marks.push_back(popup->IsDestroying() ? "popup, closing" : "popup");
  }
  if (g.GetComponent<gui::AlertUI>()) marks.push_back("alert");
  if (g.GetComponent<gui::MessageUI>()) marks.push_back("toast");
  if (g.GetComponent<gui::PopupLoadingUI>()) marks.push_back("loading");
  if (auto* blocker = g.GetComponent<PopupPreventClickManager>()) {
    marks.push_back("overlay: input blocker, " + Holders(blocker->RequestShowCount()));
  }
  if (auto* waiting = g.GetComponent<PopupWaitingConnManager>()) {
    marks.push_back("overlay: waiting for connection, " + Holders(waiting->RequestShowCount()));
  }
}

}  // namespace

void RegisterUiDumpMarks() { engine::SetUiDumpAnnotator("foundation.popup", Mark); }

}  // namespace Palvex::Common::Popup
