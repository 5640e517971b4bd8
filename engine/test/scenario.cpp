/*
 * Turns a step's target string into a point on the screen and plays taps, drags, typing and waits
 * through frames run by a caller-supplied function. Tap, PointOf and Drag share Resolve, which
 * works from a fresh UI dump unless the target is a point, so no screen state is kept between
 * steps. Targets are checked before input is sent, and a step that cannot be done ends in Fail,
 * which throws with a dump taken at that moment.
 */
#include "engine/test/scenario.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_dump.h"

namespace engine::test {

namespace {

// "x,y" in screen pixels.
std::optional<Vector2> ParsePoint(std::string_view target) {
  const size_t comma = target.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string xs(TrimBlanks(target.substr(0, comma))), ys(TrimBlanks(target.substr(comma + 1)));
  // An empty half must be refused here: strtod would read it as 0 with nothing left over, so ",5"
  // would become a point.
  if (xs.empty() || ys.empty()) return std::nullopt;
  char* end = nullptr;
  const double x = std::strtod(xs.c_str(), &end);
  // Leftover characters mean this is no point, so a label such as "Hello, world" goes on to be
  // matched as a name or text.
  if (*end != '\0') return std::nullopt;
  const double y = std::strtod(ys.c_str(), &end);
  if (*end != '\0' || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

bool MatchesName(const UiDumpNode& n, std::string_view target) {
  if (n.name == target) return true;
  if (target.find('/') != std::string_view::npos) {
    if (n.path == target) return true;
    // The character before the suffix must be a slash, so "Panel/OK" matches "Root/Panel/OK" but
    // not "Root/SidePanel/OK". The size test keeps that index from going below zero.
    if (n.path.size() > target.size() && n.path.ends_with(target) && n.path[n.path.size() - target.size() - 1] == '/') {
      return true;
    }
  }
  return false;
}

bool Matches(const UiDumpNode& n, std::string_view target) {
  return MatchesName(n, target) || (n.text && TrimBlanks(*n.text) == target);
}

}  // namespace

std::string PointText(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f)", p.x, p.y);
  return buf;
}

// The result is a view into the caller's characters and must not outlive them; input of blanks
// alone gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

ScenarioFailure::ScenarioFailure(const std::string& message, const std::string& screen)
    : std::runtime_error(message + "\nThe screen:\n" + screen), message_(message), screen_(screen) {}

// Both functions hold the harness by reference, so it must outlive the scenario. The frame length
// is asked for anew each time, so a later SetFrameSeconds takes effect.
Scenario::Scenario(Harness& harness)
    : Scenario([&harness](double seconds) { harness.Advance(seconds); },
               [&harness] { return harness.frameSeconds(); }) {}

Scenario::Scenario(std::function<void(double)> runFrame, std::function<double()> frameSeconds)
    : runFrame_(std::move(runFrame)), frameSeconds_(std::move(frameSeconds)), input_([this] { Frame(); }) {}

void Scenario::Frame() { runFrame_(frameSeconds_()); }

void Scenario::Fail(const std::string& message) const { throw ScenarioFailure(message, Dump()); }

std::string Scenario::Dump() const { return TakeUiDump().ToString(); }

Scenario::Aim Scenario::Resolve(std::string_view target, const char* step) const {
  const std::string quoted = std::string(step) + " \"" + std::string(target) + "\"";
  // Points are tried first, so an object whose name reads as "3,4" cannot be aimed at by that
  // name.
  if (std::optional<Vector2> p = ParsePoint(target)) {
    if (!UiOnScreen(*p)) Fail(quoted + ": the point is off the screen");
    return Aim{*p, "", true};
  }
  UiInput::EnsureEventSystem();
  // The matches are pointers into this dump, so it has to live until the end of the method.
  UiDump dump = TakeUiDump();
  std::vector<const UiDumpNode*> matches;
  for (const UiDumpNode* n : dump.Nodes()) {
    if (Matches(*n, target)) matches.push_back(n);
  }
  if (matches.empty()) Fail(quoted + ": nothing on the screen is named so or shows that text");

  // Places a finger reaches, one per front-most hit.
  struct Place {
    const UiDumpNode* node;
    Ref<GameObject> hit;
  };
  std::vector<Place> places;
  for (const UiDumpNode* n : matches) {
    const Vector2 centre = n->screenCenter();
    if (!UiOnScreen(centre) || !n->object) continue;
    GameObject* hit = nullptr;
    if (!UiTapReaches(n->object.get(), centre, &hit)) continue;
    bool known = false;
    // Matches with the same front-most hit count once: a button and its label both hit the same
    // object, and the first in dump order supplies the point and path.
    for (const Place& p : places) known = known || p.hit.get() == hit;
    if (!known) places.push_back(Place{n, hit});
  }
  if (places.size() == 1) return Aim{places.front().node->screenCenter(), places.front().node->path, true};
  if (places.size() > 1) {
    std::string list;
    for (const Place& p : places) list += "\n  " + p.node->path + " at " + PointText(p.node->screenCenter());
    Fail(quoted + ": " + std::to_string(places.size()) +
         " places can be tapped; name one by its path (Parent/Name) or tap its point:" + list);
  }
  // All covered: aim at the front-most match by name (by text when none matches by name);
  // canvases come front first, and later in a canvas is in front.
  const UiDumpNode* front = nullptr;
  // The first pass takes matches by name, the second those by text alone. Within a canvas the loop
  // runs on, so the last match wins; the first canvas that has one ends the search.
  for (const bool byName : {true, false}) {
    for (const UiDumpCanvas& c : dump.canvases) {
      for (const UiDumpNode& n : c.nodes) {
        for (const UiDumpNode* m : matches) front = m == &n && MatchesName(n, target) == byName ? m : front;
      }
      if (front) break;
    }
    if (front) break;
  }
  // Matches off the screen were only skipped above, so this is where a target with no other match
  // is reported.
  if (!UiOnScreen(front->screenCenter())) Fail(quoted + ": " + front->path + " is off the screen");
  return Aim{front->screenCenter(), front->path, false};
}

TapOutcome Scenario::Tap(std::string_view target) {
  Aim aim = Resolve(target, "tap");
  GameObject* top = UiInput::TopmostAt(aim.point);
  if (!top) Fail("tap \"" + std::string(target) + "\" at " + PointText(aim.point) + ": nothing there takes taps");
  // The hit object's path is taken before the press, since the tap may change or remove that
  // object.
  TapOutcome outcome{aim.point, aim.path, UiPathOf(top), !aim.reachable};
  input_.Press(aim.point);
  input_.Release();
  return outcome;
}

Vector2 Scenario::PointOf(std::string_view target) const { return Resolve(target, "aim at").point; }

std::pair<Vector2, Vector2> Scenario::Drag(std::string_view from, std::string_view to) {
  const Vector2 a = Resolve(from, "drag from").point;
  // Both ends are resolved before the press, so a bad TO fails without a half-done drag.
  const Vector2 b = Resolve(to, "drag to").point;
  // Only the start needs something that takes input; the release may land on empty screen.
  if (!UiInput::TopmostAt(a)) {
    Fail("drag from \"" + std::string(from) + "\" at " + PointText(a) + ": nothing there takes taps");
  }
  input_.Drag(a, b, kDragFrames);
  return {a, b};
}

void Scenario::Type(std::string_view text) {
  InputField* field = nullptr;
  if (EventSystem* es = EventSystem::current()) {
    if (GameObject* selected = es->currentSelectedGameObject()) field = selected->GetComponent<InputField>();
  }
  // Being selected is not enough: the field must also be focused, active and enabled, or the step
  // fails before any text is added.
  if (!field || !field->isFocused() || !field->isActiveAndEnabled()) {
    Fail("type \"" + std::string(text) + "\": no input field has the focus (tap one first)");
  }
  field->AppendText(std::string(text));
  Frame();
}

void Scenario::Wait(double seconds) {
  double left = seconds;
  while (left > 1e-9) {
    const double step = std::min(left, frameSeconds_());
    runFrame_(step);
    left -= step;
  }
}

double Scenario::WaitUntil(std::string_view text, double limitSeconds) {
  double elapsed = 0;
  while (!Shows(text)) {
    // The tolerance keeps summed frame lengths that fall just short of the limit from costing
    // another frame. A limit of 0 looks once and runs none.
    if (elapsed >= limitSeconds - 1e-9) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", limitSeconds);
      Fail("wait-until \"" + std::string(text) + "\": not on the screen after " + seconds + " s");
    }
    Frame();
    elapsed += frameSeconds_();
  }
  return elapsed;
}

void Scenario::Expect(std::string_view text) const {
  if (!Shows(text)) Fail("expect \"" + std::string(text) + "\": not on the screen");
}

void Scenario::Scene(int buildIndex) {
  // Checked before loading, so a wrong index leaves the current scene in place.
  if (!SceneRegistry::Has(buildIndex)) Fail("scene " + std::to_string(buildIndex) + ": there is no such scene");
  SceneManager::LoadScene(buildIndex);
  Frame();
}

// Looser than target matching: the text may sit anywhere inside a visible text, so "Level" is
// found in "Level 5", while names must still match whole.
bool Scenario::Shows(std::string_view text) const {
  UiDump dump = TakeUiDump();
  if (dump.sceneName == text) return true;
  for (const UiDumpNode* n : dump.Nodes()) {
    if (n->alpha <= 0) continue;
    if (n->name == text) return true;
    if (n->text && n->text->find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::test
