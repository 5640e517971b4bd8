/*
 * Drives a countdown label, two progress bars, two header menus and an on/off switch through the
 * engine objects bound to them. The countdown runs as a coroutine that is restarted from the
 * stored TimeCountdown. Both menus paint their first header as active in Start, attach click
 * listeners, and from then on change selection through one private method that recolours, moves
 * the marker and raises an event. The switch changes its state at once, lets tweens catch up
 * visually and reports the change from the click sound's callback.
 */
#include "foundation/gui/widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/define/color.h"

namespace Palvex::GUI::Common {

using Palvex::Define::Color;

// ---------------------------------------------------------------------------------------------
// CountdownTextUI

std::string CountdownTextUI::FormatHhMmSs(engine::TimeSpan value) {
  char buf[16];
  // Taking the absolute value of each part keeps minus signs out of the text. A span of 1 day, 2
  // h, 3 min and 4 s gives "02:03:04".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", std::abs(value.Hours()), std::abs(value.Minutes()),
                std::abs(value.Seconds()));
  return buf;
}

void CountdownTextUI::SetTimeUntilNextRefresh(engine::TimeSpan value) {
  timeUntilNextRefresh = value;
  txtCountdown->SetText(FormatHhMmSs(value));
}

void CountdownTextUI::Init(const Palvex::GameData::Data::TimeCountdown& countdown) {
  // The countdown is stored so that ResetCountdown can work out the remaining time afresh whenever
  // it is called.
  timeCountdown = countdown;
  if (timeCountdown.IsZero()) {
    txtCountdown->gameObject()->SetActive(false);
    isCountdowning = false;
    return;
  }
  ResetCountdown();
}

void CountdownTextUI::ResetCountdown() {
  // The old coroutine has to go first, otherwise two of them would take seconds off the same
  // timeUntilNextRefresh.
  if (countdownRt.IsValid()) StopCoroutine(countdownRt);
  countdownRt = {};
  if (timeCountdown.IsZero()) {
    txtCountdown->gameObject()->SetActive(false);
    isCountdowning = false;
    return;
  }
  txtCountdown->gameObject()->SetActive(true);
  SetTimeUntilNextRefresh(engine::TimeSpan::FromSeconds(timeCountdown.SecondsUntilZero()));
  countdownRt = StartCoroutine(Countdown());
}

// From 3 s the label shows 3, 2 and 1 for a second each, is hidden at 3 s, and the event follows
// at 4 s. The loop stops at one second, so "00:00:00" is not written by it.
engine::Routine CountdownTextUI::Countdown() {
  isCountdowning = true;
  const engine::TimeSpan oneSecond = engine::TimeSpan::FromSeconds(1);
  // Down to the last second shown; a count started at 1 s shows it and goes on from there.
  while (timeUntilNextRefresh > oneSecond) {
    co_await engine::WaitForSecondsRealtime(1);
    SetTimeUntilNextRefresh(timeUntilNextRefresh - oneSecond);
  }
  co_await engine::WaitForSecondsRealtime(1);
  txtCountdown->gameObject()->SetActive(false);
  co_await engine::WaitForSecondsRealtime(1);
  // Cleared before the event, so a listener reads IsCountdowning() as false, and the flag of a
  // count it starts is not overwritten afterwards.
  isCountdowning = false;
  OnCountdownCompleted.Invoke();
}

// Ends the count without raising OnCountdownCompleted.
void CountdownTextUI::StopCountdowning() {
  isCountdowning = false;
  StopAllCoroutines();
  countdownRt = {};
  txtCountdown->gameObject()->SetActive(false);
}

void CountdownTextUI::OnApplicationFocus(bool focused) {
  if (focused) ResetCountdown();
}

// ---------------------------------------------------------------------------------------------
// Progress bars

namespace {

// A whole number with "," between groups of three digits, halves away from zero.
std::string WholeWithGroups(double value) {
  const double rounded = std::round(value);
  std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return rounded < 0 ? "-" + out : out;
}

}  // namespace

void ProgressBar1::SetPercent(float value) {
  percent = std::min(value, 1.0f);
  // The half is rounded away from zero, so 0.125 is written as "13%" while the slider still
  // receives 0.125. A negative value reaches both: -0.25 is written as "-25%".
  textPercent->SetText(WholeWithGroups(static_cast<double>(percent * 100.0f)) + "%");
  slider->SetValue(percent);
}

void ProgressBar1::OnValidate() const {
  if (!slider) engine::Log::Error("slider is null");
  if (!textPercent) engine::Log::Error("textPercent is null");
}

std::string ProgressBar2::ShortestText(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  const float magnitude = std::fabs(value);
  // Plain notation covers zero and magnitudes from 1e-5 up to, but not including, 1e15; the rest
  // use an exponent. So 0.5 gives "0.5" and 1e15 gives "1E+15" once the letter is raised. Without
  // a precision argument, to_chars writes the fewest digits that read back as the same float, and
  // it ignores the locale.
  const bool fixed = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e15f);
  auto r = std::to_chars(buf, buf + sizeof buf, value,
                         fixed ? std::chars_format::fixed : std::chars_format::scientific);
  std::string out(buf, r.ptr);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

// Call this before SetCurrentLoad, which limits its text and fill by totalLoad. The current
// amount's label is not rewritten here.
void ProgressBar2::SetTotalLoad(float value) {
  totalLoad = value;
  textTotalLoad->SetText(ShortestText(value));
  slider->SetMaxValue(value);
}

void ProgressBar2::SetCurrentLoad(float value) {
  currentLoad = value;
  // The limit applies to what is displayed, not to what is stored: with a total of 100 and a value
  // of 130, the label and fill go to 100 while CurrentLoad() returns 130.
  const float shown = value > totalLoad ? totalLoad : value;
  textCurrentLoad->SetText(ShortestText(shown));
  engine::tween::Value(slider.operator->(), shown, kFillSeconds);
}

void ProgressBar2::HideText() { gojTextWrp->SetActive(false); }

void ProgressBar2::OnValidate() const {
  if (!slider) engine::Log::Error("slider is null");
  if (!textCurrentLoad) engine::Log::Error("textCurrentLoad is null");
  if (!textTotalLoad) engine::Log::Error("textTotalLoad is null");
}

// ---------------------------------------------------------------------------------------------
// Tab bars

namespace {

// A header is coloured through its text label when it has one, otherwise through its image.
void ColourHeader(const engine::Ref<engine::GameObject>& header, const engine::Color& colour) {
  engine::GameObject* g = header.operator->();
  if (auto* text = g->GetComponent<engine::Text>()) {
    text->SetColor(colour);
  } else if (auto* image = g->GetComponent<engine::Image>()) {
    image->SetColor(colour);
  } else {
    throw engine::MissingReferenceException("The tab header \"" + g->name() + "\" has neither a text label nor an image.");
  }
}

void MoveMarker(const engine::Ref<engine::GameObject>& focus, const engine::Ref<engine::GameObject>& header,
                engine::Vector3 localPosition) {
  engine::Transform* marker = focus->transform();
  marker->SetParent(header->transform(), true);
  // Set after the new parent, because a local position is measured from it; this gives the marker
  // the same offset on each header.
  marker->SetLocalPosition(localPosition);
}

}  // namespace

engine::Button* TabMenu1::LastButtonHeader() const {
  // Tested first because back() on an empty vector is undefined. The result can be null when the
  // last header has no button.
  if (tabHeaders.empty()) throw engine::IndexOutOfRangeException();
  return tabHeaders.back()->GetComponent<engine::Button>();
}

void TabMenu1::Start() {
  DisableChangeTab = false;
  for (size_t i = 0; i < tabHeaders.size(); ++i) {
    // Headers may outnumber panels; a header without a panel is still coloured and clickable.
    if (i < tabContents.size()) tabContents[i]->SetActive(i == 0);
    ColourHeader(tabHeaders[i], i == 0 ? Color::Yelow : Color::Gray);
  }
  // Read before any click moves the marker, as this is the offset that MoveMarker applies under
  // each header later.
  if (focus) cacheLocalPosition = focus->transform()->localPosition();
  engine::Ref<TabMenu1> self(this);
  for (size_t i = 0; i < tabHeaders.size(); ++i) {
    engine::Button* button = tabHeaders[i]->GetComponent<engine::Button>();
    // A header without a button is still painted, but cannot be chosen by a click.
    if (!button) continue;
    const auto index = static_cast<int32_t>(i);
    button->onClick.AddListener(
        [self, index] {
          if (self && !self->DisableChangeTab) self->ActiveTab(index);
        },
        this);
  }
}

// With three headers and two panels, going from 0 to 2 hides panel 0, shows none, and still
// recolours both headers and raises the event with 2. Choosing the active tab again does nothing
// and raises no event.
void TabMenu1::ActiveTab(int32_t index) {
  if (index == activeIndex) return;
  const int32_t old = activeIndex;
  // Updated before the event, so listeners calling ActiveIndex() get the new tab.
  activeIndex = index;
  const auto o = static_cast<size_t>(old);
  const auto n = static_cast<size_t>(index);
  if (o < tabContents.size()) tabContents[o]->SetActive(false);
  ColourHeader(tabHeaders.at(o), Color::Gray);
  if (n < tabContents.size()) tabContents[n]->SetActive(true);
  ColourHeader(tabHeaders.at(n), Color::Yelow);
  // Plain indexing is enough here because at(n) has just checked the index.
  if (focus) MoveMarker(focus, tabHeaders[n], cacheLocalPosition);
  OnTabChangedEvent.Invoke(index);
}

engine::Button* FilterMenu1::GetLastButtonHeader() const {
  if (tabHeaders.empty()) throw engine::IndexOutOfRangeException();
  return tabHeaders.back()->GetComponentInChildren<engine::Button>(true);
}

engine::GameObject* FilterMenu1::GetTabHeaderByIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= tabHeaders.size()) throw engine::IndexOutOfRangeException();
  return tabHeaders[static_cast<size_t>(index)].get();
}

void FilterMenu1::Start() {
  DisableChangeTab = false;
  for (size_t i = 0; i < tabHeaders.size(); ++i) ColourHeader(tabHeaders[i], i == 0 ? Color::Yelow : Color::Gray);
  if (focus) cacheLocalPosition = focus->transform()->localPosition();
  engine::Ref<FilterMenu1> self(this);
  for (size_t i = 0; i < tabHeaders.size(); ++i) {
    // Unlike TabMenu1, the button is searched for through the header's children, so it may sit on
    // a nested object.
    engine::Button* button = tabHeaders[i]->GetComponentInChildren<engine::Button>(true);
    if (!button) continue;
    const auto index = static_cast<int32_t>(i);
    button->onClick.AddListener(
        [self, index] {
          if (self && !self->DisableChangeTab) self->ActiveItem(index);
        },
        this);
  }
}

// Follows the same steps as TabMenu1::ActiveTab without panels; what the filter changes is left to
// the listeners of the event.
void FilterMenu1::ActiveItem(int32_t index) {
  if (index == activeIndex) return;
  const int32_t old = activeIndex;
  activeIndex = index;
  ColourHeader(tabHeaders.at(static_cast<size_t>(old)), Color::Gray);
  ColourHeader(tabHeaders.at(static_cast<size_t>(index)), Color::Yelow);
  if (focus) MoveMarker(focus, tabHeaders[static_cast<size_t>(index)], cacheLocalPosition);
  OnActiveItemChangeEvent.Invoke(activeIndex);
}

// ---------------------------------------------------------------------------------------------
// ToggleSwitchUI

void ToggleSwitchUI::Start() {
  const float knobWidth = toggleIndicator->rect().width;
  // The two ends keep the knob within the background, with x taken from its left edge to the
  // knob's centre. A background 100 wide and a knob 40 wide give 20 for off and 80 for on.
  offX = knobWidth * 0.5f;
  onX = backgroundImage->rectTransform()->rect().width - knobWidth * 0.5f;
  // Repeats the placement because an Init made before Start used offX and onX before they were
  // measured.
  Place(_isOn);
}

void ToggleSwitchUI::Place(bool value) {
  engine::Vector2 p = toggleIndicator->anchoredPosition();
  p.x = value ? onX : offX;
  toggleIndicator->SetAnchoredPosition(p);
}

void ToggleSwitchUI::Init(bool value) {
  _isOn = value;
  backgroundImage->SetColor(value ? onColor : offColor);
  Place(value);
}

void ToggleSwitchUI::OnPointerDown(engine::PointerEventData&) { ToggleSwitch(!_isOn, false); }

void ToggleSwitchUI::ToggleSwitch(bool value, bool /*playSFX*/) {
  // Turns away calls made from inside a running ToggleSwitch. The flag is cleared on return, so it
  // does not block presses while the tweens or the sound are still going.
  if (isHandling) return;
  if (value != _isOn) {
    isHandling = true;
    _isOn = value;
    engine::tween::Tint(backgroundImage.operator->(), value ? onColor : offColor, tweenTime).SetUpdate(true);
    engine::tween::AnchorPosX(toggleIndicator.operator->(), value ? onX : offX, tweenTime).SetUpdate(true);
    engine::Ref<ToggleSwitchUI> self(this);
    try {
      Palvex::Audio::AudioManager::Instance()->PlayButtonClick([self] {
        // Sends the state as it is when the callback runs, which may differ from the value passed
        // to this call if the switch was pressed again meanwhile.
        if (self) self->OnValueChangedEvent.Invoke(self->_isOn);
      });
    } catch (...) {
      // Without this reset, an exception from the audio call would leave the switch ignoring every
      // later press.
      isHandling = false;
      throw;
    }
  }
  isHandling = false;
}

void ToggleSwitchUI::OnDestroy() { OnValueChangedEvent.RemoveAll(); }

}  // namespace Palvex::GUI::Common
