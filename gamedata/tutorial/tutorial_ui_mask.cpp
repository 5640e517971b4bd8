/*
 * Keeps a mask's step ids, places its instruction panel and funnels closing through one flag.
 * Awake looks up the canvas; Start wires the close button, whose click goes through
 * RaiseCloseEvent like any other close.
 */
#include "gamedata/tutorial/tutorial_ui_mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Palvex::GUI::TutorialMask {

void BaseTutorialUIMask::InitTutorialId(int32_t tutorialId, int32_t stepId) {
  this->tutorialId = tutorialId;
  this->stepId = stepId;
}

bool BaseTutorialUIMask::RaiseCloseEvent() {
  if (closeRaised) return false;
  // Set before the event is raised, so a listener that calls back in gets false instead of a
  // second raise.
  closeRaised = true;
  OnBtnCloseClickEvent.Invoke();
  return true;
}

void BaseTutorialUIMask::SetInstructionSizeNPlace(float width, InstructionPlace place) {
  engine::RectTransform* panel = engine::RectOf(gojInstruction.operator->());
  panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
  // Read before the anchors move; once both anchors coincide, the size delta is the size itself.
  const engine::Vector2 size = panel->rect().size();
  switch (place) {
    case InstructionPlace::RightBot:
      panel->SetAnchors({1, 0}, {1, 0});
      panel->SetSizeDelta(size);
      // With a centred pivot, a 400 by 200 panel lands at (-200, 100), touching both edges.
      panel->SetAnchoredPosition({-0.5f * size.x, 0.5f * size.y});
      break;
    case InstructionPlace::LeftBot:
      panel->SetAnchors({0, 0}, {0, 0});
      panel->SetSizeDelta(size);
      panel->SetAnchoredPosition({0.5f * size.x, 0.5f * size.y});
      break;
    case InstructionPlace::None:
      break;
  }
}

void BaseTutorialUIMask::Awake() {
  canvasWrp = GetComponentInParent<engine::Canvas>(true);
  if (canvasWrp) scaleFactor = canvasWrp->scaleFactor();
}

void BaseTutorialUIMask::Start() {
  if (!btnClose) return;
  engine::Ref<engine::Button> button = btnClose;
  engine::Ref<BaseTutorialUIMask> self(this);
  btnClose->onClick.AddListener(
      [button, self] {
        if (button) button->SetInteractable(false);
        if (self) self->RaiseCloseEvent();
      },
      this);
}

}  // namespace Palvex::GUI::TutorialMask
