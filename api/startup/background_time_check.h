// BackgroundTimeCheck: restarts the app from the loading scene after a long stay in the
// background. A scene object that survives scene loads (MonoSingleton; the loading scene places
// it, with its full-screen CanvasOverlay hidden).
//
//  - going to the background: the UTC time is stored (replacing an earlier one);
//  - coming back: when a time is stored and more than MaximumTimeInBackground (1800 s, compared as
//    fractional seconds; exactly 1800 does not restart) have passed since, LoadSceneLoading runs.
//    The stored time is not cleared.
//
// LoadSceneLoading sets IsLoadAppLoading, shows the overlay for 2000 ms of wall time, hides it, sets
// the time scale back to 1 (a paused battle does not stay frozen) and loads scene 0 at once. The
// login flow of that start-up reads IsLoadAppLoading and skips the platform sign-in; the loading
// scene's controller clears it when it is destroyed on the way to the home scene.
//
// Main thread only.
#pragma once

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "foundation/core/mono_singleton.h"

namespace Palvex::Common {

class BackgroundTimeCheck : public Kordan::Common::MonoSingleton<BackgroundTimeCheck> {
 public:
  static constexpr int MaximumTimeInBackground = 1800;
  static constexpr double kOverlayMilliseconds = 2000;

  engine::Ref<engine::GameObject> CanvasOverlay;
  bool IsLoadAppLoading = false;

  // When the app last went to the background; none until the first time.
  const std::optional<engine::DateTime>& TimeStartToBackground() const { return timeStartToBackground; }

  engine::Task<void> LoadSceneLoading();

  void OnApplicationPause(bool paused) override;

 private:
  std::optional<engine::DateTime> timeStartToBackground;
};

}  // namespace Palvex::Common
