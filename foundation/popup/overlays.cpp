/*
 * Each overlay turns a count of requests into the active state of its own object: waking switches
 * the object off, Show switches it on, and the Hide that brings the count to zero switches it off.
 * The blocker's timer ends in the same Hide as a direct call.
 */
#include "foundation/popup/overlays.h"

#include "engine/core/game_object.h"

namespace Palvex::Common::Popup {

void PopupPreventClickManager::Awake() {
  MonoSingleton::Awake();
  if (!IsAlive()) return;
  gameObject()->SetActive(false);
}

void PopupPreventClickManager::Show() {
  ++requestShowCount;
  gameObject()->SetActive(true);
}

void PopupPreventClickManager::ShowWithAutoHide(float secondsToHide) {
  Show();
  // Started after Show, so the share the timer gives back has already been counted.
  StartCoroutine(AutoHide(secondsToHide));
}

engine::Routine PopupPreventClickManager::AutoHide(float secondsToHide) {
  co_await engine::WaitForSeconds(secondsToHide);
  Hide();
}

void PopupPreventClickManager::Hide() {
  if (requestShowCount <= 0) return;
  if (--requestShowCount == 0) {
    StopAllCoroutines();
    gameObject()->SetActive(false);
  }
}

void PopupWaitingConnManager::Awake() {
  MonoSingleton::Awake();
  if (!IsAlive()) return;
  gameObject()->SetActive(false);
}

void PopupWaitingConnManager::Show() {
  ++requestShowCount;
  gameObject()->SetActive(true);
}

void PopupWaitingConnManager::Hide() {
  if (requestShowCount <= 0) return;
  if (--requestShowCount == 0) gameObject()->SetActive(false);
}

}  // namespace Palvex::Common::Popup
