// The tutorial overlays that stand on the screen while a step waits for the player:
//  - TutorialUIMask, the focus mask: a see-through dimming layer over the whole screen, a frame
//    over the target (the button of the step) that follows it as it moves, a hand rocking beside
//    the frame, the close button laid exactly over the frame and a background button under all of
//    it. A tap on the frame completes the step; a tap anywhere else plays the attention zoom (the
//    screen dims, the frame shrinks onto the target from far out) and completes nothing;
//  - TutorialUIMask2, a text panel whose close button completes the step;
//  - TutorialUIMask3, a text panel with an instructor's picture that slides in.
//
// A focus mask never locks the screen: when its target is destroyed or deactivated it closes by
// itself (the step counts as done and the tutorial moves on), and the presenter then forwards no
// click. The attention zoom of an empty frame does not scale it.
//
// Tweens run on unscaled time (a paused battle still animates them) and die with the mask.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"

namespace Palvex::GUI::TutorialMask {

// The attention zoom shared by the focus mask and the drag guide: the background button is off,
// the dimming at 230 of 255, the frame scaled to 3 × d / size (d the distance the rule measures
// from the frame's screen point, size the frame's longer side) and brought back to 1 in 0.5 s;
// then the background button is on again and the dimming fades out in 0.3 s. All bound to `owner`.
void PlayAttentionZoom(engine::Component* owner, engine::RectTransform* frame, engine::Image* dimmed,
                       engine::Button* background, engine::RenderMode renderMode, float scaleFactor);

class TutorialUIMask : public BaseTutorialUIMask {
 public:
  static constexpr float kHandOffset = 80;
  static constexpr float kHandAngle = 34.713f;
  // How long (unscaled real time) a deactivated target may stay away before its step closes; a
  // destroyed target closes it on the next frame.
  static constexpr double kTargetAwaySeconds = 1.0;

  // Authored parts.
  engine::Ref<engine::Text> textMessage;
  engine::Ref<engine::GameObject> gojHold;
  engine::Ref<engine::Image> imageDimed;
  engine::Ref<engine::GameObject> gojHand;
  engine::Ref<engine::Button> buttonBg;

  engine::Ref<engine::RectTransform> holdRectTrans;
  engine::Vector3 cacheGojLookAtPos{-10000, -10000, -10000};
  engine::Ref<engine::Transform> gojLookAt;
  engine::RenderMode gojLookAtRenderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::RenderMode renderMode = engine::RenderMode::ScreenSpaceOverlay;

  // Focuses the target (`gojLookAt` may be null: the mask then closes on its next frame). An
  // empty message hides the instruction panel.
  void Init(int32_t tutorialId, int32_t stepId, engine::RenderMode renderMode, const std::string& message,
            engine::Transform* gojLookAt);
  // Places the frame, the hand and the close button on the target. A mask whose own render mode
  // is neither screen-space overlay nor screen-space camera raises "Not support render mode".
  void SetHoldNHand();
  void SetHandAnim();
  void SetHoldAnim(engine::RenderMode renderMode);

  // Whether the target still stands on the screen (alive and active); a deactivated target
  // closes the step only once it has stayed away kTargetAwaySeconds.
  bool TargetStands() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool initialized = false;
  double targetAwaySince = -1;
  engine::Sequence handSequence;
};

class TutorialUIMask2 : public BaseTutorialUIMask {
 public:
  engine::Ref<engine::Text> textMessage;
  void SetMessage(const std::string& message);
};

class TutorialUIMask3 : public TutorialUIMask2 {
 public:
  static constexpr float kSlideDistance = 70;

  engine::Ref<engine::Image> imageAvatar;
  ::Palvex::Common::Helper::SpriteHandle oloadImage;
  engine::Ref<engine::GameObject> gojPanel;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  // Set in the content: the panel stands on the left (it slides in from the right of its place).
  bool isLeft = false;

  // Loads the picture into the avatar and keeps the load (a previous one is released).
  void LoadAvatar(const std::string& avatarAddress);

  void Start() override;
  void OnDestroy() override;
};

// Marks the overlays in the text view of the screen: "tutorial step N" (", closing" once its
// close event fired). Registering again replaces the marks.
void RegisterTutorialUiDumpMarks();

}  // namespace Palvex::GUI::TutorialMask
