// The furniture of the scenes: two overlays that frame them, and a holder of developer tools.
//
//  - OverlayAspectRatio (MonoSingleton: one instance kept across scene loads) holds two side bars
//    on its canvas. On its first frame, with the screen's width / height rounded to 4 decimals:
//    1.7778 (16:9) destroys its own object; wider sizes each bar to
//    Helper::GetLeftWidthOverlayAspectRatio(canvas scale factor) = ((width - 1.7778 x height) x 0.5
//    + 1) / scale factor, places Left at (w / 2, 0) and Right at (-w / 2, 0) and shows both; a
//    taller screen leaves the bars as the template has them.
//  - OverlayAfterChangeScene, on an object with an image: on its first frame the image's alpha
//    fades to 0 over 0.4 s (scaled game time), then the object is destroyed.
//  - DevelopmentMonitor holds two developer-tool objects that nothing reads; it does nothing.
//
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/mono_singleton.h"

namespace Palvex::GUI {

class OverlayAspectRatio : public Kordan::Common::MonoSingleton<OverlayAspectRatio> {
 public:
  static constexpr double kWidescreenRatio = 1.7778;

  engine::Ref<engine::RectTransform> Left;
  engine::Ref<engine::RectTransform> Right;
  engine::Ref<engine::Canvas> canvasWrp;

  void Start() override;
};

class OverlayAfterChangeScene : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  void Start() override;
};

class DevelopmentMonitor : public engine::Component {
 public:
  engine::Ref<engine::GameObject> reporter;
  engine::Ref<engine::GameObject> statsMonitor;
};

}  // namespace Palvex::GUI
