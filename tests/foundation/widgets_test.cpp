/*
 * Drives the shared widgets, a countdown, two progress bars, a tab bar, a filter bar and a switch,
 * through their fields and events. Tests build a widget in code, bind its child parts to its
 * fields and, where it needs to start, run a frame before the first check. Clicks or waits follow,
 * and the visible state is compared along with the events gathered in a local list or counter.
 * Which clock a widget follows is part of what is checked: the countdown and the switch go on
 * while game time is stopped, but the fill of the second progress bar does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "foundation/define/color.h"
#include "foundation/gui/widgets.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::GUI::Common;
using Palvex::GameData::Data::TimeCountdown;
namespace Palette = Palvex::Define;

// Adds the screen canvas that the widgets are built on; the tab and switch fixtures below extend
// it.
class WidgetTest : public UiKitFixture {
 protected:
  WidgetTest() { screen = ScreenCanvas(); }

  // The widget on a chest slot, its label a child (hiding the label leaves the widget running).
  CountdownTextUI* MakeCountdown() {
    engine::GameObject* slot = engine::CreateUIObject("Slot", screen->transform());
    auto* countdown = slot->AddComponent<CountdownTextUI>();
    countdown->txtCountdown = engine::CreateUIObjectWith<engine::Text>("Countdown", slot->transform());
    return countdown;
  }
  // Asks for the label's own active flag, which does not depend on whether its parents are active.
  static bool LabelShown(CountdownTextUI* c) { return c->txtCountdown->gameObject()->activeSelf(); }

  engine::Canvas* screen;
};

TEST_F(WidgetTest, ACountdownShowsEachSecondThenHidesThenCompletes) {
  harness.SetTimeScale(0);  // real time: a paused battle does not stop it
  CountdownTextUI* countdown = MakeCountdown();
  int completed = 0;
  countdown->OnCountdownCompleted.Add([&completed] { ++completed; });
  countdown->Init(TimeCountdown(5));
  struct Step {
    double at;
    const char* text;
    bool shown;
    bool counting;
    int completed;
  };
  // From 0.5 s on, the checks fall halfway between two ticks, so the length of a frame cannot tip
  // them. The label hides at 5 s but keeps its last text, 00:00:01. The widget still counts for
  // one more second, and the event comes once, at 6 s.
  const Step steps[] = {
      {0.0, "00:00:05", true, true, 0}, {0.5, "00:00:05", true, true, 0}, {1.5, "00:00:04", true, true, 0},
      {2.5, "00:00:03", true, true, 0}, {3.5, "00:00:02", true, true, 0}, {4.5, "00:00:01", true, true, 0},
      {5.5, "00:00:01", false, true, 0}, {6.5, "00:00:01", false, false, 1}, {20, "00:00:01", false, false, 1},
  };
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    // The times in the table run from the start, so only the difference to the previous step is
    // waited for.
    Wait(s.at - now);
    now = s.at;
    EXPECT_EQ(countdown->txtCountdown->text(), s.text);
    EXPECT_EQ(LabelShown(countdown), s.shown);
    EXPECT_EQ(countdown->IsCountdowning(), s.counting);
    EXPECT_EQ(completed, s.completed);
  }
}

TEST_F(WidgetTest, CountdownStartsAndFormats) {
  struct Case {
    int seconds;
    const char* text;
    bool shown;
  };
  // 90061 is 86400 + 3661, a day plus 01:01:01, and the day is dropped. Zero and negative times do
  // not start a countdown: the text stays empty and the label is hidden.
  const Case cases[] = {
      {90061, "01:01:01", true},  // a day and more: the hours within the day
      {3599, "00:59:59", true},
      {0, "", false},
      {-30, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // A new widget for each case, so that no text or running count is left over from the one
    // before.
    CountdownTextUI* countdown = MakeCountdown();
    countdown->Init(TimeCountdown(c.seconds));
    EXPECT_EQ(countdown->txtCountdown->text(), c.text);
    EXPECT_EQ(LabelShown(countdown), c.shown);
    EXPECT_EQ(countdown->IsCountdowning(), c.shown);
    engine::DestroyImmediate(countdown->gameObject());
  }
}

TEST_F(WidgetTest, ACountdownStartedAtOneSecondStillEnds) {
  CountdownTextUI* countdown = MakeCountdown();
  int completed = 0;
  countdown->OnCountdownCompleted.Add([&completed] { ++completed; });
  countdown->Init(TimeCountdown(1));
  EXPECT_EQ(countdown->txtCountdown->text(), "00:00:01");
  // Just past the first tick, which already hides the label; the event follows one second later,
  // as in a longer countdown.
  Wait(1.05);
  EXPECT_FALSE(LabelShown(countdown));  // never shows 00:00:00
  Wait(1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(WidgetTest, ACountdownCatchesUpWhenTheAppRegainsFocusAndCanBeStopped) {
  CountdownTextUI* countdown = MakeCountdown();
  int completed = 0;
  countdown->OnCountdownCompleted.Add([&completed] { ++completed; });
  countdown->Init(TimeCountdown(600));
  Wait(2.05);
  // Two ticks have taken 600 to 598, although only 597.95 s are left: between focus changes the
  // text goes down by one per tick.
  EXPECT_EQ(countdown->txtCountdown->text(), "00:09:58");
  // A minute in the background: the calendar moves on without frames.
  engine::Clock::SetUtcNow(engine::DateTime::FromTicks(engine::Clock::UtcTicks(), engine::DateTimeKind::Utc).AddSeconds(60));
  // Focus makes the widget work out the rest from the calendar: 600 - 2.05 - 60 = 537.95, cut to
  // 537, which is 08:57. Without this it would go on from 09:58.
  engine::Engine::Get().SendApplicationFocus(true);
  EXPECT_EQ(countdown->txtCountdown->text(), "00:08:57");  // 537.95 s left, in whole seconds
  Wait(1.02);
  EXPECT_EQ(countdown->txtCountdown->text(), "00:08:56");

  countdown->StopCountdowning();
  EXPECT_FALSE(countdown->IsCountdowning());
  EXPECT_FALSE(LabelShown(countdown));
  // Longer than all the time that was left, so an event still pending after the stop would have
  // shown up.
  Wait(600);
  EXPECT_EQ(completed, 0);
}

TEST_F(WidgetTest, ProgressBarOneShowsAWholePercentage) {
  engine::GameObject* g = engine::CreateUIObject("Progress", screen->transform());
  auto* bar = g->AddComponent<ProgressBar1>();
  bar->slider = engine::CreateUIObjectWith<engine::Slider>("Slider", g->transform());
  bar->textPercent = engine::CreateUIObjectWith<engine::Text>("Percent", g->transform());
  // With a minimum of 0 the slider itself would hold back the negative case below.
  bar->slider->SetMinValue(-1);
  struct Case {
    float value;
    const char* text;
    float stored;
  };
  // Values above 1 are cut to 1, but negative ones are kept. The text is rounded while the stored
  // value is not: 0.456 shows 46% and stays 0.456. A half goes up, so 0.125, which is 12.5%, shows
  // 13% and not the even 12%.
  const Case cases[] = {
      {1.5f, "100%", 1}, {0.456f, "46%", 0.456f}, {0.125f, "13%", 0.125f}, {0, "0%", 0}, {-0.25f, "-25%", -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    bar->SetPercent(c.value);
    EXPECT_EQ(bar->textPercent->text(), c.text);
    EXPECT_FLOAT_EQ(bar->Percent(), c.stored);
    EXPECT_FLOAT_EQ(bar->slider->value(), c.stored);
  }
}

TEST_F(WidgetTest, ProgressBarTwoCapsAtTheTotalAndMovesItsFillOnGameTime) {
  engine::GameObject* g = engine::CreateUIObject("Progress", screen->transform());
  auto* bar = g->AddComponent<ProgressBar2>();
  bar->slider = engine::CreateUIObjectWith<engine::Slider>("Slider", g->transform());
  bar->gojTextWrp = engine::CreateUIObject("Texts", g->transform());
  bar->textCurrentLoad = engine::CreateUIObjectWith<engine::Text>("Current", bar->gojTextWrp->transform());
  bar->textTotalLoad = engine::CreateUIObjectWith<engine::Text>("Total", bar->gojTextWrp->transform());
  bar->SetTotalLoad(12.5f);
  EXPECT_EQ(bar->textTotalLoad->text(), "12.5");
  EXPECT_FLOAT_EQ(bar->slider->maxValue(), 12.5f);
  bar->SetCurrentLoad(4);
  EXPECT_EQ(bar->textCurrentLoad->text(), "4");
  // The text changes at once, while the fill has not moved yet and needs game time to reach 4.
  EXPECT_FLOAT_EQ(bar->slider->value(), 0);
  Wait(0.3);
  EXPECT_FLOAT_EQ(bar->slider->value(), 4);

  bar->SetCurrentLoad(40);  // above the total: the total, and a full bar
  EXPECT_EQ(bar->textCurrentLoad->text(), "12.5");
  harness.SetTimeScale(0);
  Wait(1);
  EXPECT_FLOAT_EQ(bar->slider->value(), 4);  // the fill waits for game time
  harness.SetTimeScale(1);
  Wait(0.3);
  EXPECT_FLOAT_EQ(bar->slider->value(), 12.5f);
  // The wrapper holds both labels, so hiding it hides the current and the total load together.
  bar->HideText();
  EXPECT_FALSE(bar->gojTextWrp->activeSelf());

  struct Case {
    float value;
    const char* text;
  };
  // The text has no padding zeros and no stray digits: the float nearest to 0.1 is not exactly 0.1
  // but still reads "0.1", and 1500 is written without an exponent.
  for (const Case& c : {Case{0.1f, "0.1"}, Case{1500, "1500"}, Case{3, "3"}, Case{0.3333333f, "0.3333333"}}) {
    EXPECT_EQ(ProgressBar2::ShortestText(c.value), c.text);
  }
}

TEST_F(WidgetTest, UnboundProgressBarPartsAreReported) {
  engine::GameObject* g = engine::CreateUIObject("Bars", screen->transform());
  g->AddComponent<ProgressBar1>()->OnValidate();
  g->AddComponent<ProgressBar2>()->OnValidate();
  for (const char* m : {"slider is null", "textPercent is null", "textCurrentLoad is null", "textTotalLoad is null"}) {
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, m)) << m;
  }
  // Two from the first bar and three from the second. Both report a missing slider with the same
  // words, which is why four messages make five errors.
  EXPECT_EQ(harness.CountLogs(engine::LogType::Error), 5);
}

// A tab bar of three headers across the top, with their panels and a marker.
class TabTest : public WidgetTest {
 protected:
  // Headers carry a text label when `textHeaders`, an image otherwise.
  TabMenu1* MakeTabs(bool textHeaders) {
    engine::GameObject* g = engine::CreateUIObject("Tabs", screen->transform());
    auto* tabs = g->AddComponent<TabMenu1>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* header = engine::CreateUIObject("Header" + std::to_string(i), g->transform());
      // The headers stand 300 apart and are 250 wide, so they do not overlap and a click in the
      // middle of one meets no other.
      engine::RectOf(header)->SetAnchoredPosition({-300.0f + 300.0f * i, 300});
      engine::RectOf(header)->SetSizeDelta({250, 80});
      if (textHeaders) {
        header->AddComponent<engine::Text>()->SetText("Tab " + std::to_string(i));
      } else {
        header->AddComponent<engine::Image>();
      }
      header->AddComponent<engine::Button>();
      tabs->tabHeaders.emplace_back(header);
      tabs->tabContents.emplace_back(engine::CreateUIObject("Panel" + std::to_string(i), g->transform()));
    }
    tabs->focus = engine::CreateUIObject("Focus", tabs->tabHeaders[0]->transform());
    // The marker sits 45 below the middle of its header. ExpectActive checks that this offset
    // survives each move to another header.
    tabs->focus->transform()->SetLocalPosition({0, -45, 0});
    return tabs;
  }

  // The text is tried first, then the image. A header needs one of the two, as the image is used
  // without a null check.
  static engine::Color HeaderColour(const engine::Ref<engine::GameObject>& header) {
    if (auto* t = header->GetComponent<engine::Text>()) return t->color();
    return header->GetComponent<engine::Image>()->color();
  }

  // Checks the whole state and not just the index: one panel shown, one header highlighted, and
  // the marker under the active header at its old offset.
  void ExpectActive(TabMenu1* tabs, int active) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tabs->tabContents[i]->activeSelf(), i == active);
      EXPECT_EQ(HeaderColour(tabs->tabHeaders[i]), engine::Color(i == active ? Palette::Color::Yelow : Palette::Color::Gray));
    }
    EXPECT_EQ(tabs->ActiveIndex(), active);
    EXPECT_EQ(tabs->focus->transform()->parent(), tabs->tabHeaders[active]->transform());
    EXPECT_EQ(tabs->focus->transform()->localPosition(), engine::Vector3(0, -45, 0));
  }
};

TEST_F(TabTest, HeaderClicksSwitchPanels) {
  for (bool textHeaders : {true, false}) {
    SCOPED_TRACE(textHeaders ? "text headers" : "image headers");
    TabMenu1* tabs = MakeTabs(textHeaders);
    std::vector<int> changes;
    tabs->OnTabChangedEvent.Add([&changes](int i) { changes.push_back(i); });
    // The first frame starts the menu, which opens tab 0.
    harness.Frame();
    ExpectActive(tabs, 0);

    input.Click(tabs->tabHeaders[2].get()->GetComponent<engine::Button>());
    ExpectActive(tabs, 2);
    input.Click(tabs->LastButtonHeader());  // the active one: nothing
    ExpectActive(tabs, 2);
    // The flag blocks clicks only while it is set; the same kind of click works again once it is
    // cleared.
    tabs->DisableChangeTab = true;
    input.Click(tabs->tabHeaders[1]->GetComponent<engine::Button>());
    ExpectActive(tabs, 2);
    tabs->DisableChangeTab = false;
    input.Click(tabs->tabHeaders[0]->GetComponent<engine::Button>());
    ExpectActive(tabs, 0);
    // Just the two real changes are reported. The opening of tab 0, the click on the active header
    // and the blocked click raise no event.
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    // The next round puts its headers in the same places, where the old ones could catch the
    // clicks.
    engine::DestroyImmediate(tabs->gameObject());
  }
}

TEST_F(WidgetTest, AFilterBarReportsTheChosenFilter) {
  engine::GameObject* g = engine::CreateUIObject("Filters", screen->transform());
  auto* filters = g->AddComponent<FilterMenu1>();
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* header = engine::CreateUIObject("Filter" + std::to_string(i), g->transform());
    engine::RectOf(header)->SetAnchoredPosition({-450.0f + 300.0f * i, 0});
    header->AddComponent<engine::Image>();
    // The button is a child of the header and not on it as in the tab bar, so the menu has to look
    // for it below the header.
    auto* hit = MakeButton("Hit", header->transform(), {0, 0}, {100, 100});
    (void)hit;
    filters->tabHeaders.emplace_back(header);
  }
  filters->focus = engine::CreateUIObject("Focus", filters->tabHeaders[0]->transform());
  std::vector<int> changes;
  filters->OnActiveItemChangeEvent.Add([&changes](int i) { changes.push_back(i); });
  harness.Frame();
  EXPECT_EQ(filters->GetTabHeaderByIndex(0)->GetComponent<engine::Image>()->color(), engine::Color(Palette::Color::Yelow));
  input.Click(filters->GetLastButtonHeader());
  EXPECT_EQ(filters->ActiveIndex(), 3);
  EXPECT_EQ(filters->GetTabHeaderByIndex(3)->GetComponent<engine::Image>()->color(), engine::Color(Palette::Color::Yelow));
  EXPECT_EQ(filters->GetTabHeaderByIndex(0)->GetComponent<engine::Image>()->color(), engine::Color(Palette::Color::Gray));
  EXPECT_EQ(filters->focus->transform()->parent(), filters->GetTabHeaderByIndex(3)->transform());
  // The first of two clicks that must change nothing: this one is on the active filter, the next
  // comes while changes are disabled.
  input.Click(filters->GetLastButtonHeader());
  filters->DisableChangeTab = true;
  input.Click(filters->GetTabHeaderByIndex(1)->GetComponentInChildren<engine::Button>());
  EXPECT_EQ(changes, std::vector<int>{3});
  // Four headers have the indices 0 to 3, so 4 is the first one out of range.
  EXPECT_THROW(filters->GetTabHeaderByIndex(4), engine::IndexOutOfRangeException);
}

class SwitchTest : public WidgetTest {
 protected:
  ToggleSwitchUI* MakeSwitch() {
    auto* background = engine::CreateUIObjectWith<engine::Image>("Switch", screen->transform());
    background->rectTransform()->SetSizeDelta({200, 80});
    auto* knob = engine::CreateUIObjectWith<engine::Image>("Knob", background->transform());
    // Anchored at the left edge, so the knob's x counts from there. Half its width of 80 gives 40
    // for off, and 200 - 40 = 160 for on.
    knob->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    knob->rectTransform()->SetSizeDelta({80, 80});
    // The knob lets the pointer through, so a press on it lands on the background, the object that
    // carries the switch.
    knob->SetRaycastTarget(false);
    auto* sw = background->gameObject()->AddComponent<ToggleSwitchUI>();
    sw->backgroundImage = background;
    sw->toggleIndicator = knob->rectTransform();
    sw->onColor = engine::Color::green();
    sw->offColor = engine::Color::gray();
    return sw;
  }
  // Only presses; the caller has to release before it can press again.
  void Press(ToggleSwitchUI* sw) {
    input.Press(engine::test::UiInput::ScreenCenterOf(sw->backgroundImage->rectTransform()));
  }
};

TEST_F(SwitchTest, APressTogglesOnUnscaledTimeAndReportsAfterTheClickSound) {
  harness.SetTimeScale(0);
  ToggleSwitchUI* sw = MakeSwitch();
  std::vector<bool> events;
  sw->OnValueChangedEvent.Add([&events](bool on) { events.push_back(on); });
  // The two end positions are worked out by the end of this frame, from the sizes set in
  // MakeSwitch.
  harness.Frame();
  EXPECT_FLOAT_EQ(sw->offX, 40);
  EXPECT_FLOAT_EQ(sw->onX, 160);
  EXPECT_FLOAT_EQ(sw->toggleIndicator->anchoredPosition().x, 40);

  Press(sw);  // on press, not on release
  EXPECT_TRUE(sw->isOn());
  EXPECT_TRUE(Audio()->asButtonClick->isPlaying());
  input.Release();
  // Long enough for both the slide of the knob and the click sound, after which the event is
  // raised.
  Wait(0.3);
  EXPECT_FLOAT_EQ(sw->toggleIndicator->anchoredPosition().x, 160);
  EXPECT_EQ(sw->backgroundImage->color(), engine::Color::green());
  EXPECT_EQ(events, std::vector<bool>{true});
}

TEST_F(SwitchTest, TwoQuickPressesReportTheStateWhenEachEventFires) {
  ToggleSwitchUI* sw = MakeSwitch();
  std::vector<bool> events;
  sw->OnValueChangedEvent.Add([&events](bool on) { events.push_back(on); });
  harness.Frame();
  Press(sw);
  input.Release();
  Press(sw);  // 20 ms later, within the 0.15 s click
  input.Release();
  EXPECT_FALSE(sw->isOn());
  Wait(0.3);
  // The first press turns the switch on and the second off again before either event is due. Each
  // event reads the state when it fires, so both say false, and not true and then false.
  EXPECT_EQ(events, (std::vector<bool>{false, false}));
  EXPECT_FLOAT_EQ(sw->toggleIndicator->anchoredPosition().x, 40);
}

TEST_F(SwitchTest, InitSetsTheStateAtOnceWithoutSoundOrEvent) {
  ToggleSwitchUI* sw = MakeSwitch();
  std::vector<bool> events;
  sw->OnValueChangedEvent.Add([&events](bool on) { events.push_back(on); });
  harness.Frame();
  // The knob and the colour are checked with no frame in between, so Init has to set them directly
  // instead of sliding.
  sw->Init(true);
  EXPECT_TRUE(sw->isOn());
  EXPECT_FLOAT_EQ(sw->toggleIndicator->anchoredPosition().x, 160);
  EXPECT_EQ(sw->backgroundImage->color(), engine::Color::green());
  sw->ToggleSwitch(true, true);  // no change: nothing happens
  Wait(0.5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Audio()->asButtonClick->isPlaying());
  // An event due after the switch is gone is not raised.
  sw->ToggleSwitch(false, false);
  // The change above has left an event waiting for the end of the click; the switch is destroyed
  // before it is due.
  engine::Destroy(sw->gameObject());
  Wait(0.5);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace uikit_test
