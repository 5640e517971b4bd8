/*
 * Runs button clicks one at a time across the app and holds small components that react to them.
 * OnPointerClick wraps the engine's click handling in a callable and gives it to
 * HandleBeforeClickButton, which runs it at once or, in the animated buttons, when a tween
 * sequence completes. A shared flag drops clicks that arrive meanwhile, and a timer started
 * afterwards clears it. The timer does not wait for the animation, so the delay of an animated
 * button has to match its length.
 */
#include "foundation/gui/buttons.h"

#include <exception>
#include <string>

#include "engine/content/scene.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "engine/tween/shortcuts.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/scene_enum.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::GUI::Common {

namespace {

// The app-wide click state, kept with the engine state.
struct ClickLock : engine::EngineService {
  bool isHandlingClick = false;
};

ClickLock& Lock() { return engine::Engine::Get().Service<ClickLock>(); }

// Holds no reference to the button, so the lock is freed even if the click destroyed it. The state
// is fetched after the wait, not kept across it.
engine::Async ReleaseAfter(int32_t milliseconds) {
  co_await engine::Delay(milliseconds);
  Lock().isHandlingClick = false;
}

}  // namespace

// Recursive because a click action can deliver another click on the same thread: that call enters
// again without deadlock, sees the flag set and returns.
std::recursive_mutex PalvexButton::syncLock;

bool PalvexButton::IsHandlingClick() { return Lock().isHandlingClick; }

void PalvexButton::OnDisable() { engine::Button::OnDisable(); }

void PalvexButton::PlaySound() { Palvex::Audio::AudioManager::Instance()->PlayButtonClick(); }

void PalvexButton::HandleBeforeClickButton(std::function<void()> call) { call(); }

void PalvexButton::DelayToNextClick(int32_t milliseconds) { ReleaseAfter(milliseconds); }

void PalvexButton::OnPointerClick(engine::PointerEventData& eventData) {
  std::lock_guard<std::recursive_mutex> guard(syncLock);
  ClickLock& lock = Lock();
  if (lock.isHandlingClick) return;
  PlaySound();
  // Set before the action runs, so a click raised from inside the action is dropped.
  lock.isHandlingClick = true;
  // Seconds to whole milliseconds: 0.1 gives 100, 0.25 gives 250.
  const auto delay = static_cast<int32_t>(TimeDelayToNextClick() * 1000.0f);
  engine::Ref<PalvexButton> self(this);
  // The callable may run after this method has returned, so it copies the event data and checks
  // that the button still exists. The qualified call goes straight to the engine's handler; a
  // virtual call would come back here, find the lock taken and drop the click.
  std::function<void()> call = [self, data = eventData]() mutable {
    if (self) self->engine::Button::OnPointerClick(data);
  };
  try {
    HandleBeforeClickButton(std::move(call));
  } catch (...) {
    // The click is over even though its action failed: free the lock as usual, report the error.
    DelayToNextClick(delay);
    throw;
  }
  DelayToNextClick(delay);
}

// ---------------------------------------------------------------------------------------------
// Animated variants

void AnimatedButton::HandleBeforeClickButton(std::function<void()> call) {
  engine::Transform* t = transform();
  sequence = engine::tween::NewSequence();
  // Unscaled time lets the press finish, and so the click run, while the game's time scale is
  // zero.
  sequence.SetUpdate(true);
  sequence.Append(engine::tween::MoveY(t, t->position().y - 0.07f, 0.1f));
  sequence.SetLink(gameObject());
  engine::Ref<engine::Transform> tr(t);
  sequence.OnComplete([tr, call = std::move(call)] {
    // Adds the dip back to the current position, for example from y 1.93 to 2.00, so the button is
    // back in place before the action runs.
    if (tr) tr->SetPosition(tr->position() + engine::Vector3::up() * 0.07f);
    call();
  });
}

void AnimatedButton::OnDestroy() {
  // Stops a press animation that is still running before the base class cleans up.
  if (sequence.IsActive()) sequence.Kill();
  PalvexButton::OnDestroy();
}

void AnimatedScaleButton::HandleBeforeClickButton(std::function<void()> call) {
  engine::Transform* t = transform();
  sequence = engine::tween::NewSequence();
  sequence.SetUpdate(true);
  sequence.Append(engine::tween::Scale(t, 1.2f, 0.15f));
  // Appended, so it follows the growth: 0.15 s plus 0.1 s equals the 0.25 s click delay of this
  // button.
  sequence.Append(engine::tween::Scale(t, 1.0f, 0.1f));
  sequence.SetLink(gameObject());
  sequence.OnComplete(std::move(call));
}

void AnimatedScaleButton::OnDestroy() {
  if (sequence.IsActive()) sequence.Kill();
  PalvexButton::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Button components

void ButtonClickBackToHome::Start() {
  engine::Ref<engine::Button> button(GetComponent<engine::Button>());
  button->onClick.AddListener([] { engine::SceneManager::LoadSceneAsync(static_cast<int>(Define::SceneEnum::Home)); },
                              this);
}

void ButtonClosePopup::Start() {
  engine::Ref<Kordan::Popup::PopupUICtrl> popup(GetComponentInParent<Kordan::Popup::PopupUICtrl>(true));
  engine::Ref<engine::Button> button(GetComponent<engine::Button>());
  engine::Ref<ButtonClosePopup> self(this);
  // Closing the popup can destroy the button and this component, so the button is disabled first
  // and self is checked again before the event is raised.
  button->onClick.AddListener(
      [self, button, popup] {
        if (button) button->SetEnabled(false);
        popup->DestroyPopup();
        if (self) self->OnClickEvent.Invoke();
      },
      this);
}

void ButtonEnableDisable::Awake() {
  // Must come before SetBtnEnable, which uses the button. Both images must be assigned by then
  // too.
  button = GetComponent<engine::Button>();
  SetBtnEnable(true);
}

void ButtonEnableDisable::SetBtnEnable(bool value) {
  btnEnable = value;
  button->SetEnabled(value);
  imageEnable->gameObject()->SetActive(value);
  imageDisable->gameObject()->SetActive(!value);
}

// Go through this setter: writing the field alone leaves the image object as it was.
void ButtonWithImage::SetIsEnableImage(bool value) {
  isEnableImage = value;
  gojImage->SetActive(value);
}

void ButtonWithResource::SetIsEnableResource(bool value) {
  isEnableResource = value;
  gojResource->SetActive(value);
}

void ButtonWithResource::SetTextAmount(int32_t amount) { textResourceAmount->SetText(std::to_string(amount)); }

}  // namespace Palvex::GUI::Common
