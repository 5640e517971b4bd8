// Small screen widgets that the screens place and drive; their labels, images and children are
// bound by the authored screen.
//  - CountdownTextUI: a label counting a TimeCountdown down second by second on real time (it
//    keeps counting while a battle is paused), hiding itself at the end and raising
//    OnCountdownCompleted one second later. It catches up with the clock whenever the app regains
//    focus.
//  - ProgressBar1 (a percentage) and ProgressBar2 (current and total amounts; the fill moves over
//    0.25 s of scaled game time).
//  - TabMenu1 (switches content panels) and FilterMenu1 (only reports the chosen filter): the
//    active header is coloured Yelow, the others Gray, and a marker follows the active header.
//  - ToggleSwitchUI: an on/off switch toggled on press; its colour and knob move over unscaled
//    time, and its change is reported after the click sound has played (real time).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/time_countdown.h"

namespace Palvex::GUI::Common {

class CountdownTextUI : public engine::Component {
 public:
  engine::Ref<engine::Text> txtCountdown;

  engine::TimeSpan TimeUntilNextRefresh() const { return timeUntilNextRefresh; }
  // Stores the time and writes it as "hh:mm:ss" (hours within the day; whole days not shown).
  void SetTimeUntilNextRefresh(engine::TimeSpan value);
  bool IsCountdowning() const { return isCountdowning; }

  engine::Event<> OnCountdownCompleted;

  // Starts counting `countdown` down, or hides the label when it has reached zero.
  void Init(const Palvex::GameData::Data::TimeCountdown& countdown);
  // Restarts the count from the countdown's remaining whole seconds (hides the label at zero).
  void ResetCountdown();
  // Stops counting and hides the label.
  void StopCountdowning();

  void OnApplicationFocus(bool focused) override;

  // "hh:mm:ss" of a time span, two digits each, hours within the day.
  static std::string FormatHhMmSs(engine::TimeSpan value);

 private:
  engine::Routine Countdown();

  engine::Coroutine countdownRt;
  engine::TimeSpan timeUntilNextRefresh{};
  bool isCountdowning = false;
  Palvex::GameData::Data::TimeCountdown timeCountdown;
};

class ProgressBar1 : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> textPercent;

  float Percent() const { return percent; }
  // Takes the smaller of the value and 1 (no lower bound), writes it as a whole percentage with
  // group separators ("46%") and sets the slider to it.
  void SetPercent(float value);

  // The check of the authored content: logs "slider is null" and "textPercent is null".
  void OnValidate() const;

 private:
  float percent = 0;
};

class ProgressBar2 : public engine::Component {
 public:
  static constexpr float kFillSeconds = 0.25f;

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> textCurrentLoad;
  engine::Ref<engine::Text> textTotalLoad;
  engine::Ref<engine::GameObject> gojTextWrp;

  float TotalLoad() const { return totalLoad; }
  // Writes the total and makes it the slider's maximum.
  void SetTotalLoad(float value);
  float CurrentLoad() const { return currentLoad; }
  // Writes the amount (at most the total) and moves the slider to it over 0.25 s of scaled time.
  void SetCurrentLoad(float value);
  void HideText();

  // The check of the authored content: logs "slider is null", "textCurrentLoad is null" and
  // "textTotalLoad is null".
  void OnValidate() const;

  // The shortest decimal text of a float ("25", "0.5", "1500").
  static std::string ShortestText(float value);

 private:
  float currentLoad = 0;
  float totalLoad = 0;
};

class TabMenu1 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> tabHeaders;
  engine::Ref<engine::GameObject> focus;
  std::vector<engine::Ref<engine::GameObject>> tabContents;
  engine::Event<int32_t> OnTabChangedEvent;
  // While true, header clicks are ignored.
  bool DisableChangeTab = false;

  int32_t ActiveIndex() const { return activeIndex; }
  // The button of the last header.
  engine::Button* LastButtonHeader() const;

  void Start() override;

 private:
  void ActiveTab(int32_t index);

  int32_t activeIndex = 0;
  engine::Vector3 cacheLocalPosition;
};

class FilterMenu1 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> tabHeaders;
  engine::Ref<engine::GameObject> focus;
  engine::Event<int32_t> OnActiveItemChangeEvent;
  bool DisableChangeTab = false;

  int32_t ActiveIndex() const { return activeIndex; }
  // The first button among the last header's children.
  engine::Button* GetLastButtonHeader() const;
  engine::GameObject* GetTabHeaderByIndex(int32_t index) const;

  void Start() override;

 private:
  void ActiveItem(int32_t index);

  int32_t activeIndex = 0;
  engine::Vector3 cacheLocalPosition;
};

class ToggleSwitchUI : public engine::UIBehaviour, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::RectTransform> toggleIndicator;
  engine::Ref<engine::Image> backgroundImage;
  engine::Color onColor = engine::Color::green();
  engine::Color offColor = engine::Color::gray();
  float offX = 0;
  float onX = 0;
  float tweenTime = 0.25f;
  engine::Event<bool> OnValueChangedEvent;

  bool isOn() const { return _isOn; }

  // Sets the state, colour and knob at once, without sound or event.
  void Init(bool value);
  // Changes the state (when it differs) with the colour and knob tweens and the click sound; the
  // event follows once the click clip has played. The sound plays whatever `playSFX` says.
  void ToggleSwitch(bool value, bool playSFX);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Place(bool value);

  bool isHandling = false;
  bool _isOn = false;
};

}  // namespace Palvex::GUI::Common
