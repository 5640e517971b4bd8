/*
 * Turns the live canvas tree into a snapshot of plain nodes, and that snapshot into text.
 * TakeUiDump settles placement and layout, then sends a Reader down every canvas in raycast order;
 * the Reader stores one node per active object it lists. ToString works from the stored values
 * alone, so it can run later without touching the scene. Whether a widget can be tapped is found
 * by a real ray cast through the current event system, which is why the canvases must be up to
 * date first. The table of annotators is the one state kept here between dumps.
 */
#include "engine/ui/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// The function-local static is built on first use, so an annotator can be registered even while
// other source files run their static initialisers. Being a map, it runs the annotators in key
// order, whatever the order of registration.
std::map<std::string, UiDumpAnnotator>& Annotators() {
  static std::map<std::string, UiDumpAnnotator> annotators;
  return annotators;
}

bool LiveEnabled(const Component* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

// dynamic_cast also matches derived types, so asking for a Graphic finds a Text or an Image. A
// disabled match does not end the search; the first enabled one in component order wins.
template <class T>
T* Enabled(const GameObject* g) {
  for (Component* c : g->components()) {
    if (auto* t = dynamic_cast<T*>(c); t && LiveEnabled(t)) return t;
  }
  return nullptr;
}

// Values within 0.0001 of a whole number print without decimals: 3.00005 gives "3", 0.25 gives
// "0.25".
std::string Number(float v) {
  char buf[32];
  if (std::fabs(v - std::round(v)) < 1e-4f) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  return buf;
}

// Line breaks become a backslash and an n, so that a node with a multi-line label still takes one
// line of the dump.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The bounding box of the rectangle's corners on the screen.
Rect ScreenRectOf(const RectTransform* rt, const ICanvasCamera* camera) {
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // The box starts inside out, so the first corner sets both ends. All four corners are visited
  // because a rotated rectangle can have its extremes at any of them.
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const Vector3& c : corners) {
    Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

struct Reader {
  UiDumpCanvas& out;
  const ICanvasCamera* camera;

  // A parent is stored before its children, so the flat list is in hierarchy order and the depth
  // alone is enough to indent it.
  void Visit(GameObject* g, int depth) {
    if (!g->activeInHierarchy()) return;
    // The canvas the walk starts from is exempt: it may itself override sorting, and testing it
    // would leave its list empty.
    if (depth > 0) {
      if (auto* nested = Enabled<Canvas>(g); nested && nested->overrideSorting()) return;
    }
    out.nodes.push_back(Read(g, depth));
    // The loop walks its own copy of the child list, so a change to the hierarchy during a visit
    // cannot invalidate the iteration.
    std::vector<Transform*> kids = g->transform()->children();
    for (Transform* k : kids) {
      if (k->IsAlive()) Visit(k->gameObject(), depth + 1);
    }
  }

  UiDumpNode Read(GameObject* g, int depth) {
    UiDumpNode n;
    n.object = g;
    n.name = g->name();
    n.path = UiPathOf(g);
    n.depth = depth;

    auto* selectable = Enabled<Selectable>(g);
    auto* graphic = Enabled<Graphic>(g);
    std::vector<std::string> kinds;
    if (Enabled<Canvas>(g)) kinds.push_back("Canvas");
    if (selectable) {
      n.widget = true;
      n.interactable = selectable->IsInteractable();
      if (auto* input = dynamic_cast<InputField*>(selectable)) {
        kinds.push_back("InputField");
        n.text = input->text();
      } else if (auto* toggle = dynamic_cast<Toggle*>(selectable)) {
        kinds.push_back("Toggle");
        n.value = toggle->isOn() ? "on" : "off";
      } else if (auto* slider = dynamic_cast<Slider*>(selectable)) {
        kinds.push_back("Slider");
        n.value = Number(slider->value());
      } else {
        kinds.push_back(dynamic_cast<Button*>(selectable) ? "Button" : "Selectable");
      }
    }
    if (Enabled<ScrollRect>(g)) kinds.push_back("ScrollRect");
    auto* text = dynamic_cast<Text*>(graphic);
    // A widget hides its own graphic: a button with an Image is "Button", not "Button+Image". The
    // canvas and scroll view kinds do add up, as in "ScrollRect+Image".
    if (graphic && !selectable) kinds.push_back(text ? "Text" : dynamic_cast<Image*>(graphic) ? "Image" : "Graphic");
    // An input field has already set its text above, and that wins over a Text on the same object.
    if (text && !n.text) n.text = text->parsedText();
    for (size_t i = 0; i < kinds.size(); ++i) n.kind += (i ? "+" : "") + kinds[i];

    n.alpha = CanvasGroup::EffectiveAlpha(g) * (graphic ? graphic->color().a : 1.0f);
    if (RectTransform* rt = RectOf(g)) n.screenRect = ScreenRectOf(rt, camera);
    Vector2 centre = n.screenRect.center();
    n.offScreen = !UiOnScreen(centre);
    if (n.widget) {
      // The ray cast is skipped for an off-screen centre. `hit` then stays null and coveredBy
      // empty, just as when the cast finds nothing.
      GameObject* hit = nullptr;
      n.reachable = !n.offScreen && UiTapReaches(g, centre, &hit);
      if (hit && !n.reachable) n.coveredBy = UiPathOf(hit);
    }
    for (auto& [key, annotate] : Annotators()) annotate(*g, n.marks);
    return n;
  }
};

const char* ModeName(RenderMode mode) {
  switch (mode) {
    case RenderMode::ScreenSpaceOverlay:
      return "overlay";
    case RenderMode::ScreenSpaceCamera:
      return "camera";
    case RenderMode::WorldSpace:
      return "world";
  }
  return "?";
}

}  // namespace

// Names are put in front while climbing to the root. Siblings with the same name get the same
// path, so a path is not a unique key.
std::string UiPathOf(const GameObject* g) {
  std::string path = g->name();
  for (const Transform* t = g->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// The far edges are exclusive: at a width of 1920, x = 1919.5 is on the screen and x = 1920 is
// not.
bool UiOnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

bool UiTapReaches(const GameObject* object, Vector2 screenPoint, GameObject** hit) {
  // Cleared before the early return, so the caller does not read an old value when there is no
  // event system or the object is dead.
  if (hit) *hit = nullptr;
  EventSystem* es = EventSystem::current();
  if (!es || !object || !object->IsAlive()) return false;
  PointerEventData data(es);
  data.position = screenPoint;
  std::vector<RaycastResult> hits;
  es->RaycastAll(data, hits);
  GameObject* front = hits.empty() ? nullptr : hits.front().gameObject.get();
  if (hit) *hit = front;
  if (!front) return false;
  // Asked in both directions: a hit on a button's label counts for the button, and a hit on a
  // panel counts for the objects inside it.
  return front->transform()->IsChildOf(object->transform()) || object->transform()->IsChildOf(front->transform());
}

void SetUiDumpAnnotator(const std::string& key, UiDumpAnnotator annotator) {
  if (annotator) {
    Annotators()[key] = std::move(annotator);
  } else {
    Annotators().erase(key);
  }
}

UiDump TakeUiDump() {
  // Rectangles and ray casts below read the result of placement and layout, so this has to come
  // first.
  Canvas::ForceUpdateCanvases();
  UiDump dump;
  dump.screenWidth = Screen::width();
  dump.screenHeight = Screen::height();
  Scene scene = SceneManager::GetActiveScene();
  dump.sceneIndex = scene.buildIndex;
  dump.sceneName = scene.name;
  dump.time = Time::unscaledTime();
  dump.hasEventSystem = EventSystem::current() != nullptr;
  for (Canvas* c : EventSystem::CanvasesInRaycastOrder()) {
    // The next emplace_back may move the entries, so this reference, and the Reader holding it,
    // must not be used beyond the current turn of the loop.
    UiDumpCanvas& dc = dump.canvases.emplace_back();
    dc.canvas = c;
    dc.mode = ModeName(c->renderMode());
    if (c->renderMode() == RenderMode::ScreenSpaceCamera && c->drawsAsOverlay()) dc.mode += " (none set: as overlay)";
    dc.sortingLayer = c->sortingLayerName();
    dc.sortingOrder = c->sortingOrder();
    dc.takesTaps = Enabled<GraphicRaycaster>(c->gameObject()) != nullptr;
    const ICanvasCamera* camera = c->drawsAsOverlay() ? nullptr : c->eventCamera();
    Reader{dc, camera}.Visit(c->gameObject(), 0);
  }
  return dump;
}

// The pointers lead into this dump: they are good only while it lives and its lists are unchanged,
// so do not call this on a temporary.
std::vector<const UiDumpNode*> UiDump::Nodes() const {
  std::vector<const UiDumpNode*> out;
  for (const UiDumpCanvas& c : canvases) {
    for (const UiDumpNode& n : c.nodes) out.push_back(&n);
  }
  return out;
}

std::string UiDump::ToString() const {
  std::string s = "screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ", scene " +
                  std::to_string(sceneIndex) + " " + sceneName + ", time " + Number(time) + " s";
  if (!hasEventSystem) s += ", no event system (taps reach nothing)";
  s += "\n";
  if (canvases.empty()) s += "(no canvas on the screen)\n";
  for (const UiDumpCanvas& c : canvases) {
    const std::string name = c.nodes.empty() ? std::string("?") : c.nodes.front().path;
    s += "canvas " + name + ": " + c.mode + ", order " + std::to_string(c.sortingOrder);
    if (c.sortingLayer != "Default") s += ", layer " + c.sortingLayer;
    if (!c.takesTaps) s += ", takes no taps";
    s += "\n";
    for (const UiDumpNode& n : c.nodes) {
      std::string line(static_cast<size_t>(2 * (n.depth + 1)), ' ');
      line += n.name;
      if (!n.kind.empty()) line += "  " + n.kind + (n.value.empty() ? "" : " " + n.value);
      if (n.text) line += "  " + Quoted(*n.text);
      std::vector<std::string> state;
      if (n.interactable) state.push_back(*n.interactable ? "interactable" : "not interactable");
      // "off screen" replaces any remark on reach. Without an event system no widget is reachable,
      // so the heading says so once instead of each line.
      if (n.offScreen) {
        state.push_back("off screen");
      } else if (n.widget && !n.reachable && hasEventSystem) {
        state.push_back(n.coveredBy.empty() ? "not hit by taps" : "covered by " + n.coveredBy);
      }
      // The limit matches two-decimal rounding: 0.996 would print as 1.00 and is left out, 0.99 is
      // shown.
      if (n.alpha < 0.995f) state.push_back("alpha " + Number(n.alpha));
      for (size_t i = 0; i < state.size(); ++i) line += (i ? ", " : "  ") + state[i];
      const Rect& r = n.screenRect;
      auto px = [](float v) { return std::to_string(std::lround(v)); };
      line += "  (" + px(r.x) + "," + px(r.y) + " " + px(r.width) + "x" + px(r.height) + ")";
      for (const std::string& m : n.marks) line += "  [" + m + "]";
      s += line + "\n";
    }
  }
  return s;
}

}  // namespace engine
