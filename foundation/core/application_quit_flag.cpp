#include "foundation/core/application_quit_flag.h"

#include "engine/core/application.h"

namespace Palvex::Common {

std::atomic<bool> ApplicationQuitFlag::quitting_{false};

bool ApplicationQuitFlag::IsApplicationQuitting() {
  if (quitting_.load(std::memory_order_acquire)) return true;
  if (engine::Application::isQuitting()) {
    quitting_.store(true, std::memory_order_release);
    return true;
  }
  return false;
}

void ApplicationQuitFlag::Bind() {
  static int ownerTag = 0;
  auto& quitting = engine::Application::quitting();
  // One subscription per engine state: drop an earlier one made on this same event first.
  quitting.RemoveAllByOwner(&ownerTag);
  quitting.Add([] { quitting_.store(true, std::memory_order_release); }, &ownerTag);
}

void ApplicationQuitFlag::ResetForTesting() { quitting_.store(false, std::memory_order_release); }

}  // namespace Palvex::Common
