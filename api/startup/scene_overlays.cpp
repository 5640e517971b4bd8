/*
 * Does each overlay's work once, when it starts: the side bars are sized to the screen's shape or
 * removed, and the scene-change cover fades away and then deletes its own object.
 */
#include "api/startup/scene_overlays.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/common/helper.h"

namespace Palvex::GUI {

void OverlayAspectRatio::Start() {
  const double ratio = static_cast<double>(engine::Screen::width()) / static_cast<double>(engine::Screen::height());
  // Four decimals make the equality test below dependable: 1920 / 1080 = 1.77777... becomes 17778
  // / 10000, the same double as the constant, while 2400 / 1080 becomes 2.2222 and goes on to the
  // bars.
  const double rounded = std::nearbyint(ratio * 10000.0) / 10000.0;
  if (rounded == kWidescreenRatio) {
    engine::Destroy(gameObject());
    return;
  }
  if (rounded < kWidescreenRatio) return;
  const float w = Common::Helper::GetLeftWidthOverlayAspectRatio(canvasWrp->scaleFactor());
  Left->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
  Left->SetAnchoredPosition({w * 0.5f, 0});
  Right->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
  Right->SetAnchoredPosition({-(w * 0.5f), 0});
  Left->gameObject()->SetActive(true);
  Right->gameObject()->SetActive(true);
}

void OverlayAfterChangeScene::Start() {
  engine::GameObject* self = gameObject();
  engine::tween::Fade(GetComponent<engine::Image>(), 0, kFadeSeconds).OnComplete([self] { engine::Destroy(self); });
}

}  // namespace Palvex::GUI
