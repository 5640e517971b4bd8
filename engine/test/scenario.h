// Driving the client as a person would, for scenario tests and the client's command scripts
// (engine/test/script.h): tap, drag, type, wait on simulated time, wait for a text, read the
// screen (engine/ui/ui_dump.h) and check it.
//
//   Scenario s(harness);
//   s.WaitUntil("Update available");
//   s.Tap("OK");
//   s.WaitUntil("Home", 30);
//
// Every step goes through the real input path (engine::Input, then the event system's ray cast
// in the next frames), so a covered button is not hit: the tap lands on whatever is in front.
//
// Targets: a target is a point "x,y" in screen pixels (origin bottom left), or the name of an
// object on the screen, the end of its path ("Parent/Name"), or its whole text (a label's
// text without rich-text tags, an input field's text). Matching is exact and case-sensitive. A
// target is tapped at the centre of its rectangle:
//  - several objects match: the ones a finger can reach count (the front-most hit at their
//    centre is the object, one of its children or one of its parents; a label on its button and
//    the button are one place). One such place is tapped; several are refused, with their paths,
//    so the step names one by a longer path or taps its point;
//  - none can be reached (all are covered): the front-most match is tapped (a match by name
//    before one by text), and whatever covers it takes the tap, as it would take a finger's;
//  - nothing matches, the centre is off the screen, or nothing at all is hit there: the step fails.
// Waits and texts: `WaitUntil` and `Expect` look for a text inside the texts on the screen (alpha
// above 0), for an object of that exact name, or for the active scene's name.
//
// A step that cannot be done raises ScenarioFailure with the screen as it was. Steps are main
// thread only, between frames.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/math.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"

namespace engine::test {

// "(x,y)", rounded to whole pixels.
std::string PointText(Vector2 point);
// `text` without blanks (spaces, tabs, line ends) at either end.
std::string_view TrimBlanks(std::string_view text);

class ScenarioFailure : public std::runtime_error {
 public:
  ScenarioFailure(const std::string& message, const std::string& screen);
  // The step and what went wrong, on one line.
  const std::string& message() const { return message_; }
  // The screen when it went wrong (a UI dump).
  const std::string& screen() const { return screen_; }

 private:
  std::string message_;
  std::string screen_;
};

struct TapOutcome {
  Vector2 point;
  // The path of the object aimed at (empty when the target was a point).
  std::string target;
  // The path of the front-most object the tap hit.
  std::string hit;
  // The target could not be reached: something in front took the tap.
  bool covered = false;
};

class Scenario {
 public:
  static constexpr double kDefaultWaitSeconds = 10;
  // Frames a drag moves over.
  static constexpr int kDragFrames = 10;

  // Runs the frames of a test harness.
  explicit Scenario(Harness& harness);
  // Runs frames through `runFrame(seconds)`, one frame a call; a frame lasts `frameSeconds()`.
  Scenario(std::function<void(double seconds)> runFrame, std::function<double()> frameSeconds);

  // Press and release on the target (two frames).
  TapOutcome Tap(std::string_view target);
  // The point a tap on the target would press, found as Tap finds it, without a frame.
  Vector2 PointOf(std::string_view target) const;
  // Press on `from`, move to `to` over kDragFrames frames, release there; returns the two points.
  std::pair<Vector2, Vector2> Drag(std::string_view from, std::string_view to);
  // Types into the input field that has the focus (one frame).
  void Type(std::string_view text);
  // Runs frames for `seconds` of simulated time (the last frame is shortened).
  void Wait(double seconds);
  // Runs frames until the text is on the screen; fails after `limitSeconds`. Returns the seconds
  // it took.
  double WaitUntil(std::string_view text, double limitSeconds = kDefaultWaitSeconds);
  void Expect(std::string_view text) const;
  // Loads the scene with that build index and runs one frame.
  void Scene(int buildIndex);
  // The screen as text.
  std::string Dump() const;

  bool Shows(std::string_view text) const;

 private:
  struct Aim {
    Vector2 point;
    std::string path;
    bool reachable = true;
  };
  Aim Resolve(std::string_view target, const char* step) const;
  [[noreturn]] void Fail(const std::string& message) const;
  void Frame();

  std::function<void(double)> runFrame_;
  std::function<double()> frameSeconds_;
  UiInput input_;
};

}  // namespace engine::test
