// The two counted full-screen overlays that stand above every screen and survive scene loads:
//  - PopupPreventClickManager, the input blocker: while shown it swallows every touch;
//  - PopupWaitingConnManager, the waiting overlay: tells the player the app waits for the
//    connection (the server-call road shows it when a reply is slow).
//
// Each counts its holders: Show adds one and shows the overlay, Hide takes one away and hides it
// when none is left. The count never goes below zero, so an extra Hide does no harm; above zero it
// releases another holder's share. The overlay's visibility is the active state of its own scene
// object. Each overlay object must stand active in a scene that loads before the first request;
// the kept instance hides itself when it wakes (a later copy destroys itself).
//
//   PopupPreventClickManager::Instance()->Show();
//   ... await the call ...
//   PopupPreventClickManager::Instance()->Hide();
//
// The blocker's timed hide waits on scaled game time. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/routine.h"
#include "foundation/core/mono_singleton.h"

namespace Palvex::Common::Popup {

class PopupPreventClickManager : public Kordan::Common::MonoSingleton<PopupPreventClickManager> {
 public:
  static constexpr float kDefaultAutoHideSeconds = 0.6f;

  void Show();
  // Show, then Hide after `secondsToHide` of scaled game time. When the count returns to 0 every
  // pending timed hide is cancelled, so an old timer never lowers a count raised again later.
  void ShowWithAutoHide(float secondsToHide);
  void ShowWithAutoHide() { ShowWithAutoHide(kDefaultAutoHideSeconds); }
  void Hide();

  int32_t RequestShowCount() const { return requestShowCount; }

 protected:
  void Awake() override;

 private:
  engine::Routine AutoHide(float secondsToHide);
  int32_t requestShowCount = 0;
};

class PopupWaitingConnManager : public Kordan::Common::MonoSingleton<PopupWaitingConnManager> {
 public:
  void Show();
  void Hide();
  // True while the count is above 0.
  bool IsShow() const { return requestShowCount > 0; }

  int32_t RequestShowCount() const { return requestShowCount; }

 protected:
  void Awake() override;

 private:
  int32_t requestShowCount = 0;
};

}  // namespace Palvex::Common::Popup
