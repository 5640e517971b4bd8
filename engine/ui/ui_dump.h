// A text view of the screen, for a person who runs the client headless and for scenario tests.
//
// TakeUiDump() places the canvases (as drawing would) and reads every enabled canvas that sorts on
// its own, front first: the order in which pointer hits see them. Under each canvas come its
// active objects in hierarchy order (within a canvas, later lines draw over earlier ones); the
// subtree of a nested canvas that sorts on its own is left out there and listed as a canvas of its
// own. Inactive objects (and everything under them) are not on the screen and not listed.
//
// Each object shows:
//  - its name; its path is the names down the tree from the scene root, joined by '/';
//  - its kind: the widget on it (Button, Toggle, Slider, InputField, or Selectable), a scroll
//    view (ScrollRect), or else its graphic (Text, Image, Graphic); a canvas's own object is a
//    Canvas; an object with none of them has no kind;
//  - what it shows: a label's text (rich-text tags removed), an input field's text, a toggle's
//    state, a slider's value;
//  - for a widget, whether it is interactable (its own flag and the canvas groups above) and
//    whether a finger can reach it: the front-most hit at its centre is the widget, one of its
//    own children or one of its parents; otherwise it is "covered by" that hit's path;
//  - its rectangle on the screen in pixels, origin at the bottom left (the screen is 1920 x 1080
//    unless set otherwise), as "(x,y wxh)";
//  - its alpha when below 1 (the graphic's colour times the canvas groups above);
//  - the marks of the upper layers, each in brackets.
//
// Marks: the engine knows canvases and widgets, not popups, overlays or red dots. An upper layer
// registers an annotator under a key of its own; the annotator sees every listed object and adds
// short marks for the ones it knows (the foundation marks popups and the two counted overlays; a
// red-dot component marks the dots it shows). Annotators run on the main thread inside
// TakeUiDump and must not change the scene.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class GameObject;

struct UiDumpNode {
  Ref<GameObject> object;
  std::string name;
  std::string path;
  int depth = 0;  // 0 for the canvas's own object
  std::string kind;
  std::string value;  // a toggle's "on"/"off", a slider's value
  std::optional<std::string> text;
  std::optional<bool> interactable;  // widgets only
  bool widget = false;
  bool reachable = true;  // widgets: the ray cast at the centre finds it
  std::string coveredBy;  // widgets: the path of the front-most hit when not reachable
  bool offScreen = false;
  float alpha = 1;
  Rect screenRect;  // screen pixels, origin bottom left
  std::vector<std::string> marks;

  Vector2 screenCenter() const { return screenRect.center(); }
};

struct UiDumpCanvas {
  Ref<Canvas> canvas;
  std::string mode;  // "overlay", "camera" or "world"
  std::string sortingLayer;
  int sortingOrder = 0;
  bool takesTaps = true;  // it has an enabled raycaster
  std::vector<UiDumpNode> nodes;  // the canvas's own object first
};

struct UiDump {
  int screenWidth = 0;
  int screenHeight = 0;
  int sceneIndex = -1;
  std::string sceneName;
  float time = 0;  // unscaled seconds since start
  bool hasEventSystem = false;
  std::vector<UiDumpCanvas> canvases;  // front first

  // The lines described above, each ending in a newline.
  std::string ToString() const;
  // Every listed object, canvases front first, each canvas in hierarchy order.
  std::vector<const UiDumpNode*> Nodes() const;
};

UiDump TakeUiDump();

// The names from the scene root down to `object`, joined by '/'.
std::string UiPathOf(const GameObject* object);
// Whether a point lies on the screen (pixels, origin bottom left).
bool UiOnScreen(Vector2 screenPoint);
// Whether a tap at `screenPoint` reaches `object`: the front-most hit there (through the current
// event system; none without one) is the object, one of its children or one of its parents.
// `hit` receives that hit (or null).
bool UiTapReaches(const GameObject* object, Vector2 screenPoint, GameObject** hit = nullptr);

// Adds marks to the objects of a dump.
using UiDumpAnnotator = std::function<void(const GameObject& object, std::vector<std::string>& marks)>;
// Registers an annotator under `key`; a key used before is replaced, an empty annotator removes it.
void SetUiDumpAnnotator(const std::string& key, UiDumpAnnotator annotator);

}  // namespace engine
