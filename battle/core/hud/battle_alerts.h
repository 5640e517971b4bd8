// The alerts a battle shows when it cannot go on by itself: a set-up that failed ("Battle", a
// screen overlay) and a result or reward claim that did not succeed ("Battle Result", drawn with
// the battle's camera, so that the server connection's own reaction to the answer, an overlay,
// stays in front of it and is dealt with first). Each has only its OK button, which runs `onOk`
// (the caller's way back to its lobby); the alert goes with the scene that OK loads. Texts are
// localised. Main thread only.
#pragma once

#include <functional>

namespace engine {
class Camera;
}

namespace Palvex::Battle::Hud {

void ShowSetUpFailedAlert(std::function<void()> onOk);
// `camera` null: the main camera.
void ShowClaimFailedAlert(engine::Camera* camera, std::function<void()> onOk);

}  // namespace Palvex::Battle::Hud
