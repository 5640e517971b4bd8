#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_dump.h"
#include "picture_check.h"

namespace render_test {

namespace {

using engine::Rect;
using engine::UiDumpNode;
using engine::render::TextCache;
using engine::render::TextKey;

// A line of the font stands about 1.17 font sizes high; a label may be that much taller than its
// box before its lines spill visibly (the glyphs' ink is smaller than the line).
constexpr float kSpillShare = 0.3f;
// The empty band above and below a line's glyphs, in font sizes.
constexpr float kLineBand = 0.2f;
// Buttons this large are a popup's or a tutorial's backdrop, which lie under everything.
constexpr float kBackdropShare = 0.9f;
// Overlaps of this many pixels or fewer along either axis are edges that touch.
constexpr float kTouch = 2;
// What hides a label: a part at least this opaque.
constexpr float kOpaque = 0.6f;
// A picture that meets a label spoils it when it is small (an icon beside the text, a dot), not
// a panel the text stands on, a picture it is written over or a cover laid over a whole tile: at
// most this many square pixels.
constexpr float kIconArea = 100 * 100;

// The listed objects of a canvas by their game object.
using Nodes = std::map<const engine::GameObject*, const UiDumpNode*>;

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
  return s.str();
}

// The common part of two rectangles; its width or height is 0 or less when they do not meet.
Rect Common(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.xMax(), b.xMax()) - x, std::min(a.yMax(), b.yMax()) - y};
}

bool Meet(const Rect& a, const Rect& b) {
  const Rect c = Common(a, b);
  return c.width > kTouch && c.height > kTouch;
}

bool Holds(const UiDumpNode& outer, const UiDumpNode& inner) {
  return inner.path.size() > outer.path.size() && inner.path.compare(0, outer.path.size(), outer.path) == 0 &&
         inner.path[outer.path.size()] == '/';
}

bool IsBackdrop(const UiDumpNode& n, float screenArea) {
  return n.screenRect.width * n.screenRect.height >= kBackdropShare * screenArea;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// A label as drawn: where its lines' glyphs stand on the screen, and the part of that its masks
// leave.
struct Label {
  const UiDumpNode* node;
  Rect drawn;
  Rect shown;
};

// Where the drawing puts a text of `width` x `height` in its box (aligned as the painter aligns
// it), less the empty band above and below the glyphs.
Rect DrawnRect(const Rect& box, engine::TextAnchor alignment, int width, int height, int pixels) {
  const int a = static_cast<int>(alignment);
  const float fx = 0.5f * static_cast<float>(a % 3), fromTop = 0.5f * static_cast<float>(a / 3);
  const float x = box.x + (box.width - static_cast<float>(width)) * fx;
  const float top = box.yMax() - (box.height - static_cast<float>(height)) * fromTop;
  const float band = kLineBand * static_cast<float>(pixels);
  return {x, top - static_cast<float>(height) + band, static_cast<float>(width),
          std::max(0.0f, static_cast<float>(height) - 2 * band)};
}

// The screen rectangle the masks above `g` leave (the whole screen without one).
Rect MaskedBy(const engine::GameObject* g, const Nodes& nodes, Rect area) {
  for (engine::Transform* t = g->transform()->parent(); t; t = t->parent()) {
    if (!t->gameObject()->GetComponent<engine::RectMask2D>()) continue;
    auto it = nodes.find(t->gameObject());
    if (it != nodes.end()) area = Common(area, it->second->screenRect);
  }
  return area;
}

class Checker {
 public:
  Checker(const engine::UiDump& dump, TextCache& texts)
      : dump_(dump),
        texts_(texts),
        screen_{0, 0, static_cast<float>(dump.screenWidth), static_cast<float>(dump.screenHeight)},
        screenArea_(screen_.width * screen_.height) {}

  std::vector<std::string> Run() {
    for (const engine::UiDumpCanvas& canvas : dump_.canvases) Canvas(canvas);
    return std::move(faults_);
  }

 private:
  void Canvas(const engine::UiDumpCanvas& canvas) {
    Nodes nodes;
    for (const UiDumpNode& n : canvas.nodes) {
      if (n.object) nodes[n.object.get()] = &n;
    }
    std::vector<const UiDumpNode*> buttons;
    std::vector<Label> labels;
    for (const UiDumpNode& n : canvas.nodes) {
      if (n.kind == "Text") {
        if (auto label = Measure(n, nodes)) labels.push_back(*label);
      }
      if (n.kind == "Button" && !n.offScreen && n.alpha > kOpaque && !IsBackdrop(n, screenArea_)) buttons.push_back(&n);
    }
    for (const Label& label : labels) Covered(label, canvas, nodes);
    for (size_t i = 0; i < buttons.size(); ++i) {
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const UiDumpNode& a = *buttons[i];
        const UiDumpNode& b = *buttons[j];
        if (!Holds(a, b) && !Holds(b, a) && Meet(a.screenRect, b.screenRect)) {
          faults_.push_back(a.path + " " + Describe(a.screenRect) + " and " + b.path + " " + Describe(b.screenRect) +
                            " overlap");
        }
      }
    }
  }

  // Checks a label's words and lines against its box; none when it shows nothing.
  std::optional<Label> Measure(const UiDumpNode& n, const Nodes& nodes) {
    auto* text = n.object ? n.object->GetComponent<engine::Text>() : nullptr;
    if (!text || n.alpha < 0.05f) return std::nullopt;
    const std::string shown = text->parsedText();
    engine::RectTransform* rt = text->rectTransform();
    if (shown.empty() || !rt || rt->rect().height <= 0) return std::nullopt;
    const Rect& box = n.screenRect;
    const Rect visible = MaskedBy(n.object.get(), nodes, screen_);
    const int pixels =
        static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * box.height / rt->rect().height));
    if (pixels < 4) return std::nullopt;
    TextKey key;
    key.bold = text->fontStyle() == engine::Text::FontStyle::Bold ||
               text->fontStyle() == engine::Text::FontStyle::BoldAndItalic;
    key.pixelSize = std::min(pixels, 240);
    // The drawing wraps at the box's width (not at all when the box is narrower than a font size).
    const int wrap = static_cast<int>(std::floor(box.width));
    const int wrapWidth = wrap >= key.pixelSize ? wrap : 0;
    key.text = shown;
    key.wrapWidth = wrapWidth;
    const TextCache::Entry* whole = texts_.Get(key);
    if (!whole) return std::nullopt;
    const Label label{&n, DrawnRect(box, text->alignment(), whole->width, whole->height, pixels), {}};
    const Rect left = Common(label.drawn, visible);
    // Scrolled out of its view, or wholly off the screen: nobody sees it.
    if (left.width <= 0 || left.height <= 0) return std::nullopt;
    const std::string at = " at " + std::to_string(pixels) + " px, its box " + Describe(box);
    for (const std::string& word : Words(shown)) {
      key.text = word;
      key.wrapWidth = 0;
      const TextCache::Entry* line = texts_.Get(key);
      if (!line) continue;
      const int oneLine = line->height, width = line->width;
      key.wrapWidth = wrapWidth;
      const TextCache::Entry* wrapped = texts_.Get(key);
      if ((wrapped && wrapped->height > oneLine) || static_cast<float>(width) > box.width + kTouch) {
        faults_.push_back(n.path + ": the word '" + word + "' is " + std::to_string(width) + " px wide" + at);
      }
    }
    if (static_cast<float>(whole->height) > box.height + kSpillShare * static_cast<float>(pixels)) {
      faults_.push_back(n.path + ": '" + shown + "' stands " + std::to_string(whole->height) + " px high" + at);
    }
    // Cut by the screen's edge (a scroll view's mask cuts what is scrolled half out: that is fine).
    const bool masked = visible.width < screen_.width || visible.height < screen_.height;
    if (!masked && (left.width < label.drawn.width - kTouch || left.height < label.drawn.height - kTouch)) {
      faults_.push_back(n.path + ": '" + shown + "' drawn at " + Describe(label.drawn) +
                        " is cut by the screen's edge");
    }
    return Label{&n, label.drawn, left};
  }

  // A label that meets a button that does not hold it, or a small picture (an icon, a dot) drawn
  // over it or drawn before it elsewhere than beside it (a label beside a picture, in one parent,
  // is written on it: a level on a portrait).
  void Covered(const Label& label, const engine::UiDumpCanvas& canvas, const Nodes& nodes) {
    const UiDumpNode& t = *label.node;
    const std::string parent = t.path.substr(0, t.path.rfind('/'));
    bool after = false;
    for (const UiDumpNode& n : canvas.nodes) {
      if (&n == &t) {
        after = true;
        continue;
      }
      if (!n.object || Holds(n, t) || Holds(t, n) || n.alpha < kOpaque || n.offScreen || IsBackdrop(n, screenArea_))
        continue;
      const bool button = n.kind == "Button";
      const bool beside = n.path.substr(0, n.path.rfind('/')) == parent;
      const bool picture =
          n.kind == "Image" && n.screenRect.width * n.screenRect.height <= kIconArea && (after || !beside);
      if ((button || picture) && Meet(label.shown, Common(n.screenRect, MaskedBy(n.object.get(), nodes, screen_)))) {
        faults_.push_back(t.path + ": '" + *t.text + "' drawn at " + Describe(label.shown) + " meets " + n.path + " " +
                          Describe(n.screenRect));
      }
    }
  }

  const engine::UiDump& dump_;
  TextCache& texts_;
  Rect screen_;
  float screenArea_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> LayoutFaults() {
  Drawn();  // brings the layouts up to date
  return Checker(engine::TakeUiDump(), Screen().painter().texts()).Run();
}

}  // namespace render_test
