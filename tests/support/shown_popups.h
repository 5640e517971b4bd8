// What the open popups show, for tests to compare: in opening order, "Alert:<title>|<info>" for
// an alert, "Toast:<message>" for a toast, or the content's name without "(Clone)".
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"

namespace test_support {

inline std::vector<std::string> ShownPopups() {
  std::vector<std::string> out;
  for (Kordan::Popup::PopupUICtrl* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
    if (popup->IsDestroying() || !popup->ContentGO()) continue;
    engine::GameObject* content = popup->ContentGO();
    using namespace Palvex::GUI::Common::Popup;
    if (auto* alert = content->GetComponent<AlertUI>()) {
      out.push_back("Alert:" + alert->Title() + "|" + alert->Info());
    } else if (auto* toast = content->GetComponent<MessageUI>()) {
      out.push_back("Toast:" + toast->Message());
    } else {
      std::string name = content->name();
      const std::string clone = "(Clone)";
      if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0) {
        name.resize(name.size() - clone.size());
      }
      out.push_back(name);
    }
  }
  return out;
}

}  // namespace test_support
