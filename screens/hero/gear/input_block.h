// InputBlock: the counted input blocker (PopupPreventClickManager) raised for the life of a scope,
// so a chain of server calls that raises it lowers it on every way out, failures and exceptions
// included. Main thread only.
#pragma once

#include "foundation/popup/overlays.h"

namespace Palvex::GUI::Gear {

class InputBlock {
 public:
  InputBlock() { Palvex::Common::Popup::PopupPreventClickManager::Instance()->Show(); }
  ~InputBlock() {
    if (Palvex::Common::Popup::PopupPreventClickManager::HasInstance()) {
      Palvex::Common::Popup::PopupPreventClickManager::Instance()->Hide();
    }
  }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;
};

}  // namespace Palvex::GUI::Gear
