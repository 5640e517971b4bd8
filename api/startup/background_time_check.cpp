/*
 * Measures how long the app was away between a pause and the resume after it and, past the limit,
 * launches a detached reload of the loading scene behind an overlay.
 */
#include "api/startup/background_time_check.h"

#include "engine/content/scene.h"
#include "engine/core/log.h"
#include "gamedata/core/define.h"

namespace Palvex::Common {

void BackgroundTimeCheck::OnApplicationPause(bool paused) {
  if (paused) {
    timeStartToBackground = engine::DateTime::UtcNow();
    return;
  }
  // Nothing to measure when no pause came before this resume.
  if (!timeStartToBackground) return;
  const double away = (engine::DateTime::UtcNow() - *timeStartToBackground).TotalSeconds();
  if (away > MaximumTimeInBackground) {
    engine::Log::Info("Back after " + std::to_string(static_cast<long long>(away)) +
                      " s in the background: the app restarts from the loading scene");
    engine::Forget(LoadSceneLoading());
  }
}

engine::Task<void> BackgroundTimeCheck::LoadSceneLoading() {
  IsLoadAppLoading = true;
  if (CanvasOverlay) CanvasOverlay->SetActive(true);
  co_await engine::Delay(kOverlayMilliseconds);
  // Tested again because the overlay may have been destroyed during the delay.
  if (CanvasOverlay) CanvasOverlay->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::AppLoading));
}

}  // namespace Palvex::Common
