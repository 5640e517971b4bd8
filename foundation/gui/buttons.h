// The game's buttons.
//
// PalvexButton extends the engine's button so that one click is handled at a time across the
// whole app: while a click is in hand every other click on any PalvexButton is dropped (no sound,
// no action). An accepted click plays the click sound, takes the app-wide lock, runs the click
// (HandleBeforeClickButton; the animated variants first play a short press animation on unscaled
// time) and starts the lock's release: TimeDelayToNextClick seconds (0.1 s; 0.25 s for
// AnimatedScaleButton) on the wall clock, independent of the time scale, counted from the
// acceptance of the click. Every delivered click counts, also one on a button that is not
// interactable (the engine's click handling then runs no listener).
//
// A click action that raises does not keep the lock: its release starts as for any other click,
// and the error reaches the log (through the event system that delivered the click).
//
// The lock is app-wide state; it lives with the engine state (a rebuilt engine starts free) and is
// not reset by scene loads.
//
// Small components that screens and popups put on their buttons:
//  - ButtonClickBackToHome: loads the home scene (build index 1) asynchronously on click;
//  - ButtonClosePopup: disables its button, closes the enclosing popup, raises OnClickEvent;
//  - ButtonEnableDisable: enabled and disabled looks;
//  - ButtonWithImage, ButtonWithResource: an optional image, or a resource cost, on a button.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI::Common {

class PalvexButton : public engine::Button {
 public:
  // Whether a click is in hand somewhere in the app.
  static bool IsHandlingClick();

  void OnDisable() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Seconds between an accepted click and the next one anywhere.
  virtual float TimeDelayToNextClick() const { return 0.1f; }
  // The click sound (AudioManager::PlayButtonClick).
  virtual void PlaySound();
  // Receives the click action; runs it at once.
  virtual void HandleBeforeClickButton(std::function<void()> call);

 private:
  static std::recursive_mutex syncLock;
  static void DelayToNextClick(int32_t milliseconds);
};

// A small dip (0.07 world units over 0.1 s of unscaled time) before the click runs.
class AnimatedButton : public PalvexButton {
 public:
  float TimeDelayToNextClick() const override { return 0.1f; }
  void HandleBeforeClickButton(std::function<void()> call) override;
  void OnDestroy() override;

 private:
  engine::Sequence sequence;
};

// A bounce (scale 1.2 over 0.15 s, back to 1 over 0.1 s, unscaled time) before the click runs.
class AnimatedScaleButton : public PalvexButton {
 public:
  float TimeDelayToNextClick() const override { return 0.25f; }
  void HandleBeforeClickButton(std::function<void()> call) override;
  void OnDestroy() override;

 private:
  engine::Sequence sequence;
};

// Loads the home scene asynchronously when the button on its object is clicked.
class ButtonClickBackToHome : public engine::Component {
 public:
  void Start() override;
};

// Closes the enclosing popup when the button on its object is clicked: disables the button (so it
// cannot fire again), closes the popup, then raises OnClickEvent.
class ButtonClosePopup : public engine::Component {
 public:
  engine::Event<> OnClickEvent;
  void Start() override;
};

class ButtonEnableDisable : public engine::Component {
 public:
  engine::Ref<engine::Image> imageEnable;
  engine::Ref<engine::Image> imageDisable;
  engine::Ref<engine::Button> button;
  bool btnEnable = true;

  bool BtnEnable() const { return btnEnable; }
  // Enables or disables the button component (a disabled button receives no clicks) and shows
  // the image of that state.
  void SetBtnEnable(bool value);

  // Takes the button on its object and starts enabled.
  void Awake() override;
};

class ButtonWithImage : public engine::Component {
 public:
  engine::Ref<engine::GameObject> gojImage;
  bool isEnableImage = false;

  bool IsEnableImage() const { return isEnableImage; }
  void SetIsEnableImage(bool value);
};

class ButtonWithResource : public engine::Component {
 public:
  engine::Ref<engine::GameObject> gojResource;
  engine::Ref<engine::Text> textResourceAmount;
  bool isEnableResource = false;

  bool IsEnableResource() const { return isEnableResource; }
  void SetIsEnableResource(bool value);
  // Writes the amount as a plain decimal integer (no group separator).
  void SetTextAmount(int32_t amount);
};

}  // namespace Palvex::GUI::Common
