/*
 * Runs the tutorial's focus mask, its text panels and the attention zoom. For the focus mask, Init
 * stores the target, places frame, hand and close button through SetHoldNHand and starts the
 * hand's loop. From then on Update compares the target's position with the cached one and places
 * the parts again after a move, or raises the close event once the target is gone. A tap on the
 * background plays PlayAttentionZoom on the same frame and dimming image. Mask and target may sit
 * on canvases of different render modes, so points pass through shared conversion helpers.
 */
#include "gamedata/gui/tutorial/tutorial_masks.h"

#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/ui_tweens.h"

namespace Palvex::GUI::TutorialMask {

namespace {

constexpr float kInstructionFadeSeconds = 1.0f;
constexpr float kHandTurnSeconds = 1.0f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kZoomDimFadeSeconds = 0.3f;
constexpr float kZoomFactor = 3.0f;
constexpr float kPanelSlideSeconds = 0.5f;
// Shares its white with kDimZoom, so the fade between the two changes nothing but the alpha.
constexpr engine::Color kDimTransparent = engine::Color::FromBytes(255, 255, 255, 0);
constexpr engine::Color kDimZoom = engine::Color::FromBytes(255, 255, 255, 230);

// The camera that converts between the screen and a camera canvas: the main camera, else the
// canvas's own; none means screen points are world points (as on an overlay canvas).
const engine::ICanvasCamera* ConvertingCamera(const engine::Canvas* canvas) {
  if (engine::Camera* main = engine::Camera::main()) return main;
  return canvas ? canvas->worldCamera() : nullptr;
}

// Without a camera the point comes back unchanged, which suits an overlay canvas, where world and
// screen coordinates coincide.
engine::Vector3 ToScreenPoint(engine::Vector3 world, const engine::Canvas* canvas) {
  const engine::ICanvasCamera* camera = ConvertingCamera(canvas);
  return camera ? camera->WorldToScreenPoint(world) : world;
}

engine::Vector3 ToWorldPoint(engine::Vector3 screen, const engine::Canvas* canvas) {
  const engine::ICanvasCamera* camera = ConvertingCamera(canvas);
  if (!camera) return screen;
  // On the plane of the mask's own canvas.
  return camera->ScreenToWorldPoint({screen.x, screen.y, canvas ? canvas->planeDistance() : 0.0f});
}

void FadeInInstruction(const engine::Ref<engine::GameObject>& instruction, engine::GameObject* owner) {
  if (!instruction) return;
  if (auto* group = instruction->GetComponent<engine::CanvasGroup>()) {
    // The fade runs from the current alpha, so it is set to 0 first. An instruction without a
    // CanvasGroup is left as it is.
    group->SetAlpha(0);
    engine::tween::Fade(group, 1, kInstructionFadeSeconds).SetUpdate(true).SetLink(owner);
  }
}

}  // namespace

void PlayAttentionZoom(engine::Component* owner, engine::RectTransform* frame, engine::Image* dimmed,
                       engine::Button* background, engine::RenderMode renderMode, float scaleFactor) {
  engine::GameObject* link = owner->gameObject();
  engine::Ref<engine::Button> bg(background);
  engine::Ref<engine::Image> dim(dimmed);
  // Off while the frame shrinks, so that another tap does not start a second zoom over the first;
  // the completion below turns it on again.
  if (bg) bg->SetEnabled(false);
  if (dim) {
    // The button is back on while the dimming still fades out, so a new zoom can begin during that
    // fade. Without the kill the old tween would go on overwriting the colour set here.
    engine::tween::Kill(dim.get());
    dim->SetColor(kDimZoom);
  }

  engine::RectTransform* hold = engine::Ref<engine::RectTransform>(frame).operator->();
  engine::Vector3 point = hold->position();
  // On an overlay canvas the position already is a screen point; other modes have to go through
  // the camera.
  if (renderMode != engine::RenderMode::ScreenSpaceOverlay)
    point = ToScreenPoint(point, hold->gameObject()->GetComponentInParent<engine::Canvas>());
  const engine::Rect rect = hold->rect();
  const float s = scaleFactor;
  float d = 0;
  float size = 0;
  // The longer side decides the axis to measure along; a square frame takes the vertical branch.
  if (rect.width > rect.height) {
    d = point.x / s;
    // Takes the distance to the farther screen edge: with a width of 1920 and a scale factor of 1,
    // a point at x 400 gives 1520, while one at 1200 stays 1200.
    if (d < engine::Screen::width() * 0.5f) d = engine::Screen::width() - d;
    size = rect.width;
  } else {
    d = point.y / s;
    if (d < engine::Screen::height() * 0.5f) d = engine::Screen::height() - d;
    size = rect.height;
  }
  // An empty frame (or a canvas without scale) has nothing to zoom from: it stays at its size and
  // the zoom keeps its timing.
  const float start = size > 0 && s > 0 ? kZoomFactor * d / size : 1.0f;
  // For a frame 200 wide and 80 high whose distance came out as 1520, the scale starts at 3 × 1520
  // / 200 = 22.8 and shrinks to 1.
  hold->SetLocalScale({start, start, start});
  engine::tween::Scale(hold, 1.0f, kZoomSeconds)
      .SetUpdate(true)
      .SetLink(link)
      .OnComplete([bg, dim, owner = engine::Ref<engine::GameObject>(link)] {
        if (dim && owner)
          engine::tween::Tint(dim.get(), kDimTransparent, kZoomDimFadeSeconds).SetUpdate(true).SetLink(owner.get());
        if (bg) bg->SetEnabled(true);
      });
}

// ---------------------------------------------------------------------------------------------
// TutorialUIMask

void TutorialUIMask::Awake() {
  BaseTutorialUIMask::Awake();
  if (imageDimed) imageDimed->SetColor(kDimTransparent);
  if (gojInstruction) {
    // Hidden already here, so the panel does not show at full strength before Start begins its
    // fade.
    if (auto* group = gojInstruction->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
  }
}

void TutorialUIMask::Start() {
  BaseTutorialUIMask::Start();
  FadeInInstruction(gojInstruction, gameObject());
  if (buttonBg) {
    engine::Ref<TutorialUIMask> self(this);
    buttonBg->onClick.AddListener(
        [self] {
          // The render mode is read at the moment of the tap, so it is the one Init stored even if
          // Init ran after Start.
          if (self) self->SetHoldAnim(self->renderMode);
        },
        this);
  }
}

void TutorialUIMask::Init(int32_t tutorialId, int32_t stepId, engine::RenderMode renderMode, const std::string& message,
                          engine::Transform* gojLookAt) {
  this->renderMode = renderMode;
  this->gojLookAt = gojLookAt;
  engine::Ref<engine::Transform> target(gojLookAt);
  if (target) {
    // The search includes inactive objects, so a target that is hidden at this moment still yields
    // its canvas. A target outside any canvas counts as overlay.
    const engine::Canvas* canvas = target->gameObject()->GetComponentInParent<engine::Canvas>(true);
    gojLookAtRenderMode = canvas ? canvas->renderMode() : engine::RenderMode::ScreenSpaceOverlay;
  }
  // Has to be set before SetHoldNHand, which places and sizes the frame through it.
  holdRectTrans = engine::RectOf(gojHold.operator->());
  InitTutorialId(tutorialId, stepId);
  // Update does nothing until this is set; otherwise a mask not yet given its target would look
  // like one whose target was destroyed, and would close.
  initialized = true;
  SetHoldNHand();
  SetHandAnim();
  if (gojInstruction) gojInstruction->SetActive(!message.empty());
  if (!message.empty() && textMessage) textMessage->SetText(message);
}

bool TutorialUIMask::TargetStands() const { return gojLookAt && gojLookAt->gameObject()->activeInHierarchy(); }

void TutorialUIMask::SetHoldNHand() {
  // Checked before the target, so an unsupported mode raises even when there is nothing to focus.
  if (renderMode != engine::RenderMode::ScreenSpaceOverlay && renderMode != engine::RenderMode::ScreenSpaceCamera) {
    throw engine::Exception("Not support render mode");
  }
  // Leaves the cached position as it was. A target that is inactive during Init therefore still
  // differs from the far-off starting value when it appears, and Update places the frame then.
  if (!TargetStands()) return;
  engine::Transform* target = gojLookAt.get();
  const engine::Vector3 world = target->position();
  cacheGojLookAtPos = world;
  const engine::Canvas* targetCanvas = target->gameObject()->GetComponentInParent<engine::Canvas>(true);
  const bool targetOnCamera = gojLookAtRenderMode == engine::RenderMode::ScreenSpaceCamera;

  engine::Vector3 point;
  float handOffset = 0;
  if (renderMode == engine::RenderMode::ScreenSpaceOverlay) {
    // The mask works in screen points here, so just a target on a camera canvas needs converting.
    // The hand's offset grows with the canvas scale: at a factor of 1.5 it is 80 × 1.5 = 120.
    point = targetOnCamera ? ToScreenPoint(world, targetCanvas) : world;
    handOffset = kHandOffset * scaleFactor;
  } else {
    // The reverse case: a target on a camera canvas already has a world position, any other is
    // taken as a screen point and put on the plane of the mask's canvas.
    point = targetOnCamera ? world : ToWorldPoint(world, canvasWrp.get());
    handOffset = scaleFactor;
  }

  engine::RectTransform* hold = holdRectTrans.operator->();
  // Keeps the frame's own z, so following the target does not change its depth.
  hold->SetPosition({point.x, point.y, hold->position().z});
  if (const engine::RectTransform* targetRect = engine::RectOf(target->gameObject())) {
    const engine::Vector2 size = targetRect->rect().size();
    hold->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    hold->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  }
  if (gojHand) gojHand->transform()->SetPosition(hold->position() + engine::Vector3{handOffset, 0, 0});
  // Copies the frame's final place and size, so this has to come after the frame is laid out.
  if (btnClose) {
    engine::RectTransform* close = engine::RectOf(btnClose.get());
    close->SetPosition(hold->position());
    const engine::Vector2 size = hold->rect().size();
    close->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    close->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  }
}

void TutorialUIMask::SetHandAnim() {
  if (!gojHand) return;
  engine::Transform* hand = gojHand->transform();
  // Turns to kHandAngle in one second and back to 0 in the next; -1 repeats this without end. The
  // sequence is kept so that OnDestroy can kill it.
  handSequence = engine::tween::NewSequence();
  handSequence.Append(engine::tween::Rotate(hand, {0, 0, kHandAngle}, kHandTurnSeconds))
      .Append(engine::tween::Rotate(hand, {0, 0, 0}, kHandTurnSeconds))
      .SetLoops(-1)
      .SetUpdate(true)
      .SetLink(gameObject());
}

void TutorialUIMask::SetHoldAnim(engine::RenderMode renderMode) {
  PlayAttentionZoom(this, holdRectTrans.operator->(), imageDimed.get(), buttonBg.get(), renderMode, scaleFactor);
}

void TutorialUIMask::Update() {
  if (!initialized) return;
  if (!gojLookAt) {
    // Nothing left to tap: the step closes instead of holding the screen.
    RaiseCloseEvent();
    return;
  }
  if (!gojLookAt->gameObject()->activeInHierarchy()) {
    // Hidden for a moment (a list rebuilt, a panel toggled), the target keeps its step and the
    // frame its last place; hidden for longer, it is gone for the player too.
    const double now = static_cast<double>(engine::Time::realtimeSinceStartup());
    // Stamps the first frame of an absence; -1 means none is running. Hidden at 10.0 s, the target
    // has until 11.0 s to return.
    if (targetAwaySince < 0) targetAwaySince = now;
    if (now - targetAwaySince >= kTargetAwaySeconds) RaiseCloseEvent();
    return;
  }
  // A return clears the stamp, so short absences do not add up: two of 0.6 s each do not close the
  // step.
  targetAwaySince = -1;
  // SetHoldNHand refreshes the cache, so a target that stands still costs one comparison per
  // frame.
  if (gojLookAt->position() != cacheGojLookAtPos) SetHoldNHand();
}

void TutorialUIMask::OnDestroy() {
  if (gojInstruction) {
    if (auto* group = gojInstruction->GetComponent<engine::CanvasGroup>()) engine::tween::Kill(group);
  }
  handSequence.Kill();
}

// ---------------------------------------------------------------------------------------------
// TutorialUIMask2 and TutorialUIMask3

void TutorialUIMask2::SetMessage(const std::string& message) { textMessage->SetText(message); }

void TutorialUIMask3::LoadAvatar(const std::string& avatarAddress) {
  // The handle is about to be overwritten, and the earlier picture could not be released
  // afterwards.
  if (oloadImage.IsValid()) oloadImage.Release();
  oloadImage = ::Palvex::Common::Helper::LoadImage(imageAvatar.operator->(), avatarAddress);
}

void TutorialUIMask3::Start() {
  TutorialUIMask2::Start();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (canvasGroup) {
    canvasGroup->SetAlpha(0);
    engine::tween::Fade(canvasGroup.get(), 1, kPanelSlideSeconds).SetUpdate(true).SetLink(gameObject());
  }
  if (gojPanel) {
    engine::Transform* panel = gojPanel->transform();
    // The authored x is read before the panel is shifted, because it is where the slide ends. With
    // x 300 and isLeft set, the panel starts at 370 and moves back to 300; otherwise it starts at
    // 230.
    const float x = panel->position().x;
    panel->SetPosition(panel->position() + engine::Vector3::right() * (isLeft ? kSlideDistance : -kSlideDistance));
    engine::tween::MoveX(panel, x, kPanelSlideSeconds).SetUpdate(true).SetLink(gameObject());
  }
}

void TutorialUIMask3::OnDestroy() {
  if (oloadImage.IsValid()) oloadImage.Release();
}

// ---------------------------------------------------------------------------------------------

void RegisterTutorialUiDumpMarks() {
  engine::SetUiDumpAnnotator("gamedata.tutorial", [](const engine::GameObject& g, std::vector<std::string>& marks) {
    // Looks for the base class, so all three mask types are marked. Step 3 reads "tutorial step
    // 3", and "tutorial step 3, closing" after its close event.
    if (auto* mask = g.GetComponent<BaseTutorialUIMask>()) {
      marks.push_back("tutorial step " + std::to_string(mask->StepId()) + (mask->IsCloseRaised() ? ", closing" : ""));
    }
  });
}

}  // namespace Palvex::GUI::TutorialMask
