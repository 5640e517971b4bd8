/*
 * Paints a frame as flat shapes and text: pictures are not shown but become fills in a colour made
 * from their sprite's name, with that name as a label. Paint sets the background, then PaintWorld
 * draws colliders, sprites, lines and particles from far to near, then Visit walks the object tree
 * of each canvas, handing clip and alpha down to the children. Fills and texts go through SDL or,
 * where direct_ is set, straight into the pixels of a surface. The direct way puts off the clear
 * and the last opaque fill, so drawing that does not go through FillDirect needs BeforeDrawing
 * first, and what SDL has queued must be flushed before pixels are written by hand. The clip is
 * shared state too: SetClip comes before the drawing it applies to, on both ways.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"
#include "engine/render/blend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::render {

namespace {

// The text size of the name labels, in pixels.
constexpr int kLabelPixels = 11;
// The grid of WorldLabel: at most one label starts out from each cell of this size in a frame.
constexpr float kLabelCellWidth = 110, kLabelCellHeight = 18;

// std::lround(v) (halves away from zero) without the library call where |v| < 2^30: v less its
// part toward zero is exact in floating point there.
long Nearest(float v) {
  // Written as a negation so that NaN, which fails the comparison, goes to lround as well and
  // never reaches the cast to int, where it would be undefined.
  if (!(std::fabs(v) < 1073741824.0f)) return std::lround(v);
  const int whole = static_cast<int>(v);
  // For v = -2.5, whole is -2 and rest is -0.5, which gives -3; for 2.4, rest stays below a half
  // and gives 2.
  const float rest = v - static_cast<float>(whole);
  return whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}

// The part of `a` inside `b` (false, and nothing set, when none is).
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  // Empty or negative sizes count as no overlap, so callers may pass rectangles that were never
  // checked.
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
  // Edges are compared in 64 bits, since x + w of two ints can overflow an int.
  const int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
  const int64_t x1 = std::min(int64_t{a.x} + a.w, int64_t{b.x} + b.w),
                y1 = std::min(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  // Written only after the last read of `a` and `b`, so `out` may be one of them, as in
  // DirectBounds.
  out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

// The clamp comes first, as tinted colours may leave 0 to 1 and would wrap in a byte; 0.5 gives
// 127.5 and so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(Nearest(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color Sdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// The usual weights of brightness as the eye sees it; they add up to 1, so white gives 1.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The first component of kind T, in component order, that is alive, enabled and on an active
// object; null when there is none.
template <class T>
T* EnabledOn(const GameObject* g) {
  for (Component* c : g->components()) {
    if (auto* t = ComponentCast<T>(c); t && t->IsAlive() && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

// What a world object is called on the screen: its name before "(Clone)" and what a spawner
// appends after it (a unique id), so the monsters of one kind share their label and colour.
std::string_view ShownName(std::string_view name) {
  // The result is a view into `name`, so it lasts no longer than that text. "Orc(Clone)17" gives
  // "Orc"; a name that begins with "(Clone)" gives an empty view, which Label leaves out.
  const size_t clone = name.find("(Clone)");
  return clone == std::string_view::npos ? name : name.substr(0, clone);
}

// Counts on the anchors being numbered in rows of three, each row from left to right, so the
// remainder by 3 is the column.
TextAlign AlignOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1:
      return TextAlign::Center;
    case 2:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

}  // namespace

// One name gives the same colour in every frame and run. The hash picks a hue from 0 up to 6
// (sixths of the colour circle), a saturation from 0.35 to 0.59 and a brightness from 0.72 to
// 0.88, so the colours stay pale enough for dark labels.
Color NameColour(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  const float hue = static_cast<float>(h % 360) / 60.0f;
  const float s = 0.35f + static_cast<float>((h >> 9) % 4) * 0.08f,
              v = 0.72f + static_cast<float>((h >> 12) % 3) * 0.08f;
  // From hue, saturation and brightness to RGB: c is the spread between the largest and smallest
  // channel, x the middle one's part, m what all three get. Hue 1.5 with s = 0.35 and v = 0.72
  // gives c = 0.252, x = 0.126, m = 0.468, so (0.594, 0.72, 0.468).
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, 1};
}

// The renderer is kept as a plain pointer, here and in the text cache, so it must stay valid for
// as long as the painter paints.
Painter::Painter(SDL_Renderer* renderer, Fonts fonts) : renderer_(renderer), texts_(renderer, std::move(fonts)) {}

// The order of the steps is the order of depth: background, world, canvases. State left from the
// last frame (counts, clip, pending clear) is set anew before anything is drawn.
void Painter::Paint() {
  counts_ = {};
  // Makes the SetClip below reach SDL even if the clip looks unchanged, as the renderer's own clip
  // may have been altered between frames.
  clipKnown_ = false;
  screenHeight_ = static_cast<float>(Screen::height());
  SetClip({});
  Camera* camera = Camera::main();
  Color background{0.12f, 0.12f, 0.14f, 1};
  // A camera that does not clear with a colour leaves the dark grey above as the background.
  if (camera && camera->clearFlags() != CameraClearFlags::Depth && camera->clearFlags() != CameraClearFlags::Nothing) {
    background = camera->backgroundColor();
    background.a = 1;
  }
  const SDL_Color bg = Sdl(background);
  if (direct_) {
    // Cleared by the first drawing, around it when that is an opaque fill (ClearFirst).
    clearPending_ = true;
    // The same colour as an opaque ARGB8888 word, the form the direct writes store.
    clearPixel_ = 0xFF000000u | (uint32_t{bg.r} << 16) | (uint32_t{bg.g} << 8) | bg.b;
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
  }
  // Blending is the state the drawing code counts on from here; FillRects changes it for opaque
  // fills and puts it back.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  PaintWorld();
  // Painted from the back of the raycast order, so the canvas that is asked first for a hit is
  // painted last and lies on top.
  std::vector<Canvas*> canvases = EventSystem::CanvasesInRaycastOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) PaintCanvas(*it);
  // A held fill was cut to its clip when it was taken, so lifting the clip first does not change
  // it. BeforeDrawing then writes what is still put off; without it a frame that ends in an opaque
  // fill would lack that fill, and one with no drawing would keep the old pixels.
  SetClip({});
  BeforeDrawing();
  texts_.EndDrawing();
}

// ---------------------------------------------------------------------------------------------
// The canvases

void Painter::PaintCanvas(Canvas* canvas) {
  // Without a camera, the points of an overlay canvas are taken as screen points already.
  const ICanvasCamera* camera = canvas->drawsAsOverlay() ? nullptr : canvas->eventCamera();
  // The alpha of the groups on and above the canvas comes in here as the start value, which is why
  // Visit passes over a CanvasGroup on the root: it would count twice.
  Visit(canvas->gameObject(), true, Clip{}, CanvasGroup::EffectiveAlpha(canvas->gameObject()), camera);
}

namespace {

// The bounding box of the rectangle's corners in renderer space (top left origin).
struct Box {
  float x0, y0, x1, y1;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

// Screen points have their origin at the bottom left, so y is turned over: on a screen 600 high,
// corners at y = 100 and 150 give a box from 450 to 500. A rotated rectangle gives the upright box
// around it, which is larger than the rectangle itself.
Box BoxOf(const RectTransform* rt, const ICanvasCamera* camera, float screenHeight) {
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Starts inside out, so the first corner sets all four edges.
  Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Vector3& c : corners) {
    Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, c);
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, screenHeight - p.y);
    b.y1 = std::max(b.y1, screenHeight - p.y);
  }
  return b;
}

}  // namespace

// Paints an object, then its children over it. Clip and alpha are passed by value, so what a mask
// or group changes here reaches the object and its descendants but not its siblings.
void Painter::Visit(GameObject* g, bool root, Clip clip, float alpha, const ICanvasCamera* camera) {
  if (!g->activeInHierarchy()) return;
  bool ownGraphic = true;
  for (Component* c : g->components()) {
    if (!c->IsAlive()) continue;
    // Leaves the whole subtree, not just this object. The root is exempt, or a canvas with its own
    // sorting would skip itself when PaintCanvas starts from it.
    if (auto* nested = ComponentCast<Canvas>(c);
        nested && !root && nested->isActiveAndEnabled() && nested->overrideSorting()) {
      return;  // drawn on its own, in its own order
    }
    if (auto* group = ComponentCast<CanvasGroup>(c); group && group->enabled() && !root) {
      // Groups multiply down the tree: 0.5 inside 0.5 shows at 0.25, unless the inner group
      // ignores its parents and starts over from its own alpha.
      alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    }
    if (auto* mask = ComponentCast<RectMask2D>(c); mask && mask->isActiveAndEnabled()) {
      if (RectTransform* rt = mask->rectTransform()) {
        Box b = BoxOf(rt, camera, screenHeight_);
        // Nested masks narrow the clip to what they share. Masks that do not meet leave x1 <= x0
        // or y1 <= y0, which the test after the loop catches.
        if (clip.on) {
          clip = {true, std::max(clip.x0, b.x0), std::max(clip.y0, b.y0), std::min(clip.x1, b.x1),
                  std::min(clip.y1, b.y1)};
        } else {
          clip = {true, b.x0, b.y0, b.x1, b.y1};
        }
      }
      // Asked of the same component that has just set the clip: a hidden mask still clips its
      // children while its own graphic is left out.
      if (auto* m = ComponentCast<Mask>(c); m && !m->showMaskGraphic()) ownGraphic = false;
    }
  }
  // About half of 1/255, the step of an 8-bit alpha, so what is dropped here would hardly change a
  // pixel.
  if (alpha <= 0.002f) return;
  // Must be tested here, because SetClip widens an empty clip to one pixel and would let a dot
  // through.
  if (clip.on && (clip.x1 <= clip.x0 || clip.y1 <= clip.y0)) return;
  if (ownGraphic) {
    if (auto* graphic = EnabledOn<Graphic>(g)) PaintGraphic(graphic, clip, alpha, camera);
  }
  // List order is depth order among siblings: a later child is painted over an earlier one.
  const std::vector<Transform*>& kids = g->transform()->children();
  for (size_t i = 0; i < kids.size(); ++i) {
    Transform* k = g->transform()->children()[i];
    if (k && k->IsAlive()) Visit(k->gameObject(), false, clip, alpha, camera);
  }
}

// Draws the graphic's mesh in flat colours and, when it shows a sprite, the sprite's name in its
// corner. Texts have no use for the mesh and go to PaintText.
void Painter::PaintGraphic(Graphic* graphic, const Clip& clip, float alpha, const ICanvasCamera* camera) {
  if (graphic->cull()) return;
  if (auto* text = ComponentCast<Text>(graphic)) {
    PaintText(text, clip, alpha, camera);
    return;
  }
  const UIMesh& mesh = graphic->mesh();
  if (mesh.indices.empty()) return;
  Color tint = graphic->rendererColor();
  tint.a *= alpha;
  auto* image = ComponentCast<Image>(graphic);
  const Sprite* sprite = image ? image->overrideSprite().get() : nullptr;
  // The sprite's colour stands in for its picture; multiplying keeps the tint and fade set on the
  // graphic visible.
  if (sprite) {
    const Color named = NameColour(sprite->name);
    tint = {tint.r * named.r, tint.g * named.g, tint.b * named.b, tint.a};
  }
  const Matrix4x4 toWorld = graphic->transform()->localToWorldMatrix();
  vertices_.clear();
  for (const UIVertex& v : mesh.vertices) {
    // Vertices go from the graphic's space to the world, then to the screen, and are turned over
    // to SDL's top left origin.
    Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, toWorld.MultiplyPoint3x4(v.position));
    vertices_.push_back(SDL_Vertex{{p.x, FlipY(p.y)}, Sdl(Times(v.color, tint)), {v.uv0.x, v.uv0.y}});
  }
  SetClip(clip);
  // The quick fill answers true also when there is nothing to show; only on false does the mesh go
  // out as triangles.
  if (!FillIfRectangle(vertices_, mesh.indices)) Fill(vertices_, mesh.indices);
  ++counts_.graphics;
  if (sprite) {
    RectTransform* rt = graphic->rectTransform();
    if (!rt) return;
    Box b = BoxOf(rt, camera, screenHeight_);
    // Boxes too small for a readable name in label size go without one.
    if (b.width() < 28 || b.height() < 14) return;
    // Dark ink on light fills and light ink on dark ones, judged by the colour after tinting.
    Color ink =
        Luminance(Times(graphic->color(), tint)) > 0.55f ? Color{0.1f, 0.1f, 0.12f, 0.8f} : Color{1, 1, 1, 0.8f};
    ink.a *= tint.a;
    // The label may not run out of the graphic's box, nor out of the masks around it, so its clip
    // is the part the two share.
    Clip inside{true, b.x0, b.y0, b.x1, b.y1};
    if (clip.on)
      inside = {true, std::max(clip.x0, b.x0), std::max(clip.y0, b.y0), std::min(clip.x1, b.x1),
                std::min(clip.y1, b.y1)};
    if (inside.x1 <= inside.x0 || inside.y1 <= inside.y0) return;
    SetClip(inside);
    Label(sprite->name, b.x0 + 2, b.y0 + 1, ink, true);
  }
}

// Draws text at its size on the screen rather than scaling a picture of it, so the glyphs stay
// sharp at any canvas scale.
void Painter::PaintText(Text* text, const Clip& clip, float alpha, const ICanvasCamera* camera) {
  RectTransform* rt = text->rectTransform();
  if (!rt) return;
  const Rect local = rt->rect();
  Box b = BoxOf(rt, camera, screenHeight_);
  // Pixels per unit of the rectangle, from the height or, when that is zero, from the width. A
  // rectangle 50 high that covers 75 pixels gives 1.5, so font size 20 becomes 30 pixels.
  float scale = local.height > 0 ? b.height() / local.height : local.width > 0 ? b.width() / local.width : 1;
  if (!std::isfinite(scale) || scale <= 0) return;
  const int pixels = static_cast<int>(Nearest(static_cast<float>(text->fontSize()) * scale));
  // Below 4 pixels nothing could be read, so no text is made.
  if (pixels < 4) return;
  TextKey key;
  key.text = text->parsedText();
  if (key.text.empty()) return;
  key.bold = text->fontStyle() == Text::FontStyle::Bold || text->fontStyle() == Text::FontStyle::BoldAndItalic;
  // The cap bounds the size of the pictures made for text; beyond it, text stops growing with its
  // box.
  key.pixelSize = std::min(pixels, 240);
  const int wrap = static_cast<int>(std::floor(b.width()));
  // A box narrower than one text size passes 0 in place of its width.
  key.wrapWidth = wrap >= key.pixelSize ? wrap : 0;
  key.align = AlignOf(text->alignment());
  const TextCache::Entry* entry = texts_.Get(key);
  if (!entry) return;
  // The fractions place the text within the room left over: text 80 wide in a box of 200 starts at
  // 0, 60 or 120 for fractions 0, 0.5 and 1. Text larger than its box makes the room negative and
  // hangs over by the same rule. Rounding keeps the picture on whole pixels.
  const float fx = AnchorFractionX(text->alignment()), fy = AnchorFractionFromTop(text->alignment());
  SDL_FRect dest{std::round(b.x0 + (b.width() - static_cast<float>(entry->width)) * fx),
                 std::round(b.y0 + (b.height() - static_cast<float>(entry->height)) * fy),
                 static_cast<float>(entry->width), static_cast<float>(entry->height)};
  Color colour = Times(text->color(), text->rendererColor());
  colour.a *= alpha;
  SetClip(clip);
  DrawText(*entry, dest, Sdl(colour));
  ++counts_.texts;
}

// ---------------------------------------------------------------------------------------------
// The world

namespace {

// One shape to paint, gathered first so that all can be sorted before drawing. `kind` also tells
// which type `source` may be cast to, so the two must be set together.
struct WorldShape {
  enum class Kind { Box, Circle, Quad, Band, Diamond } kind;
  // The squared distance to the camera; enough for ordering, and it saves the root.
  float depth = 0;
  // Drawn in layers: flat boxes (the ground, pedestals), then lines (the routes), then the rest.
  int layer = 2;
  GameObject* object = nullptr;
  Component* source = nullptr;
};

}  // namespace

// Works in two passes: gather a shape for each component that has a look, sort them, then project
// and draw each one. Objects on RectTransforms are left to the canvases.
void Painter::PaintWorld() {
  Camera* camera = Camera::main();
  // With no main camera the first of the others serves; with none at all the world is left out.
  if (!camera && !Camera::allCameras().empty()) camera = Camera::allCameras().front();
  if (!camera) return;
  std::vector<GameObject*> objects;
  detail::CollectAllObjects(objects, false);
  std::vector<WorldShape> shapes;
  const Vector3 eye = camera->transform()->position();
  for (GameObject* g : objects) {
    if (!g->activeInHierarchy() || g->transform()->isRectTransform()) continue;
    for (Component* c : g->components()) {
      // Only behaviours are asked whether they are enabled. An object with several matching
      // components gives a shape for each.
      if (!c->IsAlive() || (c->IsBehaviour() && !c->enabled())) continue;
      WorldShape s{WorldShape::Kind::Box, 0, 2, g, c};
      if (auto* box = ComponentCast<BoxCollider>(c)) {
        s.kind = WorldShape::Kind::Box;
        const Vector3 size = Vector3::Scale(box->size(), g->transform()->lossyScale());
        // Flat means that the height is under a fifth of the longer side: 10 x 1 x 10 is ground (5
        // < 10), while 10 x 2 x 10 is not (10 < 10 fails) and stays in layer 2.
        if (std::fabs(size.y) * 5 < std::max(std::fabs(size.x), std::fabs(size.z))) s.layer = 0;
      } else if (ComponentCast<SphereCollider>(c) || ComponentCast<CapsuleCollider>(c)) {
        s.kind = WorldShape::Kind::Circle;
      } else if (auto* sr = ComponentCast<SpriteRenderer>(c); sr && sr->sprite()) {
        s.kind = WorldShape::Kind::Quad;
      } else if (auto* line = ComponentCast<LineRenderer>(c); line && line->positionCount() > 1) {
        s.kind = WorldShape::Kind::Band;
        s.layer = 1;
      } else if (auto* ps = ComponentCast<ParticleSystem>(c); ps && ps->isPlaying()) {
        s.kind = WorldShape::Kind::Diamond;
      } else {
        continue;
      }
      s.depth = (g->transform()->position() - eye).sqrMagnitude();
      shapes.push_back(s);
    }
  }
  // Far first; ties keep creation order, so a frame draws the same every time.
  std::stable_sort(shapes.begin(), shapes.end(), [](const WorldShape& a, const WorldShape& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.depth > b.depth;
  });
  // World to top left pixel coordinates. A point at or behind the camera has z <= 0 and a place on
  // the screen that means nothing, so callers must look at `inFront` before they use the result.
  auto screen = [&](Vector3 world, bool& inFront) {
    Vector3 p = camera->WorldToScreenPoint(world);
    inFront = p.z > 0;
    return Vector2{p.x, FlipY(p.y)};
  };
  // The camera's own right in the world; a step along it shows its full length on the screen,
  // whichever way the object is turned.
  const Vector3 right = camera->transform()->TransformDirection(Vector3::right());
  // Label cells are free again in each frame. They go to the shape drawn first, by layer and then
  // from far to near.
  labelled_.clear();
  for (const WorldShape& s : shapes) {
    Transform* t = s.object->transform();
    const std::string_view name = ShownName(s.object->name());
    const Color colour = NameColour(name);
    bool inFront = true;
    switch (s.kind) {
      case WorldShape::Kind::Box: {
        auto* box = static_cast<BoxCollider*>(s.source);
        const Vector3 half = box->size() * 0.5f, c = box->center();
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        // The bits of i choose the corner: i = 5 (binary 101) is +x, -y, +z. The box drawn is the
        // upright rectangle around all eight on the screen.
        for (int i = 0; i < 8; ++i) {
          Vector3 corner{c.x + ((i & 1) ? half.x : -half.x), c.y + ((i & 2) ? half.y : -half.y),
                         c.z + ((i & 4) ? half.z : -half.z)};
          bool front = true;
          Vector2 p = screen(t->TransformPoint(corner), front);
          inFront = inFront && front;
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // One corner behind the camera spoils the rectangle, so the whole box is dropped, as is
        // one over four screens wide. `continue` goes on with the next shape and passes over the
        // count at the end of the loop.
        if (!inFront || x1 - x0 > 4 * static_cast<float>(Screen::width())) continue;
        Color fill = colour;
        // Triggers show as an outline only: an alpha of 0 skips the fill here, and they get no
        // label.
        fill.a = box->isTrigger() ? 0.0f : 1.0f;
        const SDL_Color edge = Sdl({colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1});
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (fill.a > 0) {
          rects_.assign(1, SDL_Rect{static_cast<int>(Nearest(x0)), static_cast<int>(Nearest(y0)),
                                    static_cast<int>(Nearest(x1 - x0)), static_cast<int>(Nearest(y1 - y0))});
          FillRects(rects_, Sdl(fill));
        }
        SDL_SetRenderDrawColor(renderer_, edge.r, edge.g, edge.b, edge.a);
        // Needed between fill and outline: with direct_ set, the fill above may still be held, and
        // written later it would hide the outline.
        BeforeDrawing();
        SDL_RenderDrawRectF(renderer_, &r);
        if (!box->isTrigger()) WorldLabel(name, (x0 + x1) / 2, (y0 + y1) / 2, {0.05f, 0.05f, 0.05f, 0.9f});
        break;
      }
      case WorldShape::Kind::Circle: {
        auto* collider = static_cast<Collider*>(s.source);
        const Vector3 centre = t->TransformPoint(collider->center());
        const Vector3 scale = t->lossyScale();
        // A sphere stays round under uneven scale, so the largest axis decides for both kinds of
        // collider.
        const float big = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        float radius = 0;
        if (auto* sphere = ComponentCast<SphereCollider>(collider)) {
          radius = sphere->radius() * big;
        } else {
          radius = static_cast<CapsuleCollider*>(collider)->radius() * big;
        }
        Vector2 p = screen(centre, inFront);
        bool edgeFront = true;
        // A point on the rim, seen from the camera; its distance from the centre on the screen is
        // the radius in pixels, so far objects shrink. At least 3 pixels are kept so that they do
        // not vanish.
        Vector2 q = screen(centre + right * radius, edgeFront);
        if (!inFront || !edgeFront) continue;
        const float pixels = std::max(3.0f, std::hypot(q.x - p.x, q.y - p.y));
        if (collider->isTrigger()) {
          Circle(p.x, p.y, pixels, {colour.r, colour.g, colour.b, 0.6f}, false);
        } else {
          Circle(p.x, p.y, pixels, colour, true);
          WorldLabel(name, p.x, p.y - pixels - 7, {1, 1, 1, 0.95f});
        }
        break;
      }
      case WorldShape::Kind::Quad: {
        auto* sr = static_cast<SpriteRenderer*>(s.source);
        const Rect b = sr->localBounds();
        // In the corner order of a UI quad, so the indices 0, 1, 2 and 2, 3, 0 split it into two
        // triangles.
        const Vector3 corners[4] = {{b.xMin(), b.yMin(), 0},
                                    {b.xMin(), b.yMax(), 0},
                                    {b.xMax(), b.yMax(), 0},
                                    {b.xMax(), b.yMin(), 0}};
        const SDL_Color fill = Sdl(Times(NameColour(sr->sprite()->name), sr->color()));
        vertices_.clear();
        for (const Vector3& corner : corners) {
          bool front = true;
          Vector2 p = screen(t->TransformPoint(corner), front);
          inFront = inFront && front;
          vertices_.push_back(SDL_Vertex{{p.x, p.y}, fill, {0, 0}});
        }
        if (!inFront) continue;
        indices_ = {0, 1, 2, 2, 3, 0};
        Fill(vertices_, indices_);
        float cx = 0, cy = 0;
        for (const SDL_Vertex& v : vertices_) cx += v.position.x / 4, cy += v.position.y / 4;
        WorldLabel(sr->sprite()->name, cx, cy, {0.05f, 0.05f, 0.05f, 0.8f});
        break;
      }
      case WorldShape::Kind::Band: {
        // A polyline three pixels wide (lines are the software renderer's quick path).
        auto* line = static_cast<LineRenderer*>(s.source);
        const std::vector<Vector3>& points = line->GetPositions();
        // The line's start colour is used for its whole length, tinted by the name's colour.
        const SDL_Color c = Sdl(Times(line->startColor(), {colour.r, colour.g, colour.b, 0.8f}));
        linePoints_.clear();
        for (const Vector3& point : points) {
          bool front = true;
          Vector2 p = screen(line->useWorldSpace() ? point : t->TransformPoint(point), front);
          inFront = inFront && front;
          linePoints_.push_back({p.x, p.y});
        }
        if (!inFront) continue;
        BeforeDrawing();
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Thickness comes from drawing the line again one pixel to the right and one pixel down:
        // the first shows on steep lines, the second on level ones.
        for (const SDL_FPoint offset : {SDL_FPoint{0, 0}, SDL_FPoint{1, 0}, SDL_FPoint{0, 1}}) {
          shifted_.clear();
          for (const SDL_FPoint& p : linePoints_) shifted_.push_back({p.x + offset.x, p.y + offset.y});
          SDL_RenderDrawLinesF(renderer_, shifted_.data(), static_cast<int>(shifted_.size()));
        }
        break;
      }
      case WorldShape::Kind::Diamond: {
        Vector2 p = screen(t->position(), inFront);
        if (!inFront) continue;
        const SDL_Color c = Sdl({1.0f, 0.85f, 0.3f, 0.9f});
        // A marker of fixed size, 14 by 18 pixels, at any distance; the particles themselves are
        // not drawn.
        vertices_ = {{{p.x, p.y - 9}, c, {0, 0}},
                     {{p.x + 7, p.y}, c, {0, 0}},
                     {{p.x, p.y + 9}, c, {0, 0}},
                     {{p.x - 7, p.y}, c, {0, 0}}};
        indices_ = {0, 1, 2, 2, 3, 0};
        Fill(vertices_, indices_);
        WorldLabel(name, p.x, p.y + 16, {1, 0.9f, 0.5f, 0.9f});
        break;
      }
    }
    // Reached only by shapes that were drawn, as the rejected ones leave through `continue`.
    ++counts_.worldShapes;
  }
}

// ---------------------------------------------------------------------------------------------
// Pieces

void Painter::Label(std::string_view label, float x, float y, Color colour, bool fromCorner) {
  if (label.empty()) return;
  TextKey key;
  key.text = std::string(label);
  key.pixelSize = kLabelPixels;
  const TextCache::Entry* entry = texts_.Get(key);
  if (!entry) return;
  const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
  SDL_FRect dest{fromCorner ? x : std::round(x - w / 2), fromCorner ? y : std::round(y - h / 2), w, h};
  DrawText(*entry, dest, Sdl(colour));
}

// Needs the clip already set, and uses the texture when there is no surface to write to or the
// entry keeps no pixels of its own.
void Painter::DrawText(const TextCache::Entry& entry, const SDL_FRect& dest, SDL_Color c) {
  if (c.a == 0) return;
  BeforeDrawing();
  if (!direct_ || !entry.surface) {
    // Set before every copy, because cached texts are shared by uses in different colours.
    SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry.texture, c.a);
    SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dest);
    return;
  }
  // The tinted blend of the software renderer's copy, written straight into its surface.
  SDL_RenderFlush(renderer_);
  SDL_Rect bounds = DirectBounds();
  // The unclipped place is kept beside the clipped one, as the difference between them says where
  // to start in the source.
  const SDL_Rect place{static_cast<int>(dest.x), static_cast<int>(dest.y), entry.width, entry.height};
  SDL_Rect r;
  if (!Intersect(place, bounds, r)) return;
  const SDL_Surface* src = entry.surface;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Skips the source rows and columns that the clip cut off: text placed at y = -5 starts at its
    // row 5. The pitch is in bytes, so rows are stepped in bytes and columns in pixels.
    const uint32_t* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                             static_cast<ptrdiff_t>(y - place.y) * src->pitch) +
                           (r.x - place.x);
    BlendRowTinted(Row(y) + r.x, from, r.w, c.r, c.g, c.b, c.a);
  }
}

// The part of the surface that may be written under the clip in force. Rounds outward exactly as
// SetClip does, so both ways of drawing cut at the same pixels: 10.2 to 20.7 becomes 10 to 21. A
// clip off the surface gives an empty rectangle. Call it only with direct_ set.
SDL_Rect Painter::DirectBounds() const {
  SDL_Rect bounds{0, 0, direct_->w, direct_->h};
  if (current_.on) {
    const int x0 = static_cast<int>(std::floor(current_.x0)), y0 = static_cast<int>(std::floor(current_.y0));
    const int x1 = static_cast<int>(std::ceil(current_.x1)), y1 = static_cast<int>(std::ceil(current_.y1));
    const SDL_Rect clip{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (!Intersect(bounds, clip, bounds)) bounds = {0, 0, 0, 0};
  }
  return bounds;
}

void Painter::WorldLabel(std::string_view label, float x, float y, Color colour) {
  // One label a cell of the screen: in a crowd, labels on labels read as none and cost the most.
  const int64_t cell = (static_cast<int64_t>(std::floor(y / kLabelCellHeight)) << 32) ^
                       static_cast<uint32_t>(static_cast<int32_t>(std::floor(x / kLabelCellWidth)));
  if (!labelled_.insert(cell).second) return;
  Label(label, x, y, colour, false);
}

// Takes vertices in screen pixels with their colours and no picture. SDL draws here, so anything
// put off must be written first.
void Painter::Fill(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  BeforeDrawing();
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// True means the shape is dealt with, even if nothing of it shows; false means the caller has to
// draw the triangles.
bool Painter::FillIfRectangle(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices) {
  // The quad of AddUIVertexQuad (bottom left, top left, top right, bottom right) in one colour,
  // upright: a filled rectangle, without blending when opaque (the software renderer's fast fill).
  static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
  if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad)) return false;
  const SDL_Color c = v[0].color;
  for (const SDL_Vertex& x : v) {
    if (x.color.r != c.r || x.color.g != c.g || x.color.b != c.b || x.color.a != c.a) return false;
  }
  // Neighbouring corners must share x and y by turns, and exactly: a quad that is rotated even
  // slightly goes out as triangles.
  if (v[0].position.x != v[1].position.x || v[1].position.y != v[2].position.y || v[2].position.x != v[3].position.x ||
      v[3].position.y != v[0].position.y) {
    return false;
  }
  if (c.a == 0) return true;
  // A negative scale mirrors the quad, so corner 0 need not be the lower one.
  const float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
  const float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
  // Pixels whose centres lie inside, as the triangles would cover them.
  const int px0 = static_cast<int>(Nearest(x0)), px1 = static_cast<int>(Nearest(x1));
  const int py0 = static_cast<int>(Nearest(y0)), py1 = static_cast<int>(Nearest(y1));
  if (px1 <= px0 || py1 <= py0) return true;
  rects_.assign(1, SDL_Rect{px0, py0, px1 - px0, py1 - py0});
  FillRects(rects_, c);
  return true;
}

void Painter::Circle(float x, float y, float radius, Color colour, bool filled) {
  // Rows of pixels (whose centres lie inside), filled as rectangles: the software renderer fills
  // rectangles fast and blends each triangle of a mesh through a picture of its own.
  rects_.clear();
  // A ring is 2 pixels thick; -1 marks a disc. A ring of radius 2 or less has no hole and comes
  // out solid.
  const float inner = filled ? -1.0f : std::max(0.0f, radius - 2);
  const int top = static_cast<int>(std::floor(y - radius)), bottom = static_cast<int>(std::ceil(y + radius));
  for (int row = top; row <= bottom; ++row) {
    // Measured at the middle of the pixel row. With radius 3 around (10, 10), row 7 has dy = -2.5
    // and a half width of 1.66, so it spans x from 8 up to 12; row 13 has dy = 3.5 and is skipped.
    const float dy = static_cast<float>(row) + 0.5f - y;
    if (std::fabs(dy) > radius) continue;
    const float outerHalf = std::sqrt(radius * radius - dy * dy);
    const int left = static_cast<int>(Nearest(x - outerHalf)), right = static_cast<int>(Nearest(x + outerHalf));
    if (right <= left) continue;
    // Rows above and below the hole are one span.
    if (inner < 0 || std::fabs(dy) >= inner) {
      rects_.push_back({left, row, right - left, 1});
      continue;
    }
    // Rows through the hole are two spans, left and right of it. Spans never overlap, so a
    // translucent ring blends each pixel once.
    const float innerHalf = std::sqrt(inner * inner - dy * dy);
    const int innerLeft = static_cast<int>(Nearest(x - innerHalf)),
              innerRight = static_cast<int>(Nearest(x + innerHalf));
    if (innerLeft > left) rects_.push_back({left, row, innerLeft - left, 1});
    if (right > innerRight) rects_.push_back({innerRight, row, right - innerRight, 1});
  }
  if (direct_) {
    FillRows(rects_, Sdl(colour));
  } else {
    FillRects(rects_, Sdl(colour));
  }
}

// For rectangles one pixel high: only r.y is painted, whatever r.h says. Needs direct_.
void Painter::FillRows(const std::vector<SDL_Rect>& rows, SDL_Color c) {
  // What FillDirect does for each rectangle (the background, the held fill) done once before.
  if (rows.empty() || c.a == 0) return;
  SDL_RenderFlush(renderer_);
  // Looked at before BeforeDrawing, so rows wholly outside the clip do not force the pending clear
  // or the held fill out early.
  const SDL_Rect bounds = DirectBounds();
  if (bounds.w <= 0 || bounds.h <= 0) return;
  BeforeDrawing();
  const uint32_t opaque = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  for (const SDL_Rect& r : rows) {
    if (r.y < bounds.y || r.y >= bounds.y + bounds.h) continue;
    const int64_t x0 = std::max<int64_t>(r.x, bounds.x),
                  x1 = std::min(int64_t{r.x} + r.w, int64_t{bounds.x} + bounds.w);
    if (x1 <= x0) continue;
    uint32_t* row = Row(r.y) + x0;
    const int n = static_cast<int>(x1 - x0);
    // Opaque rows are plain stores, with no need to read what is there.
    if (c.a == 255) {
      std::fill_n(row, n, opaque);
    } else {
      BlendRowUniform(row, n, c.r, c.g, c.b, c.a);
    }
  }
}

// The common way in for plain rectangles. Invisible fills stop here, so they do not disturb a held
// fill.
void Painter::FillRects(const std::vector<SDL_Rect>& rects, SDL_Color c) {
  if (rects.empty() || c.a == 0) return;
  if (direct_) {
    FillDirect(rects, c);
    return;
  }
  // Opaque fills need no blending; the mode goes back afterwards, as lines and outlines drawn
  // later count on it.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::FillDirect(const std::vector<SDL_Rect>& rects, SDL_Color c) {
  // What the software renderer does for these fills, written straight into its ARGB8888 surface
  // (its own fills pay a call and a clip per rectangle and blend through a generic pixel loop).
  SDL_RenderFlush(renderer_);
  // Callers hand over unclipped rectangles, and the bounds keep the writes within the surface.
  const SDL_Rect bounds = DirectBounds();
  if (bounds.w <= 0 || bounds.h <= 0) return;
  const uint32_t opaque = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  for (size_t i = 0; i < rects.size(); ++i) {
    SDL_Rect r;
    if (!Intersect(rects[i], bounds, r)) continue;
    // An opaque rectangle will cover its own pixels, so the clear leaves them out; a translucent
    // one needs the background beneath it.
    if (clearPending_) ClearFirst(c.a == 255 ? &r : nullptr);
    // At most one opaque fill is held at a time. A new opaque one that covers it wholly makes it
    // needless; anything else must find it already on the surface, so it is written first.
    if (held_.on) {
      if (c.a == 255 && r.x <= held_.x && r.y <= held_.y && r.x + r.w >= held_.x + held_.w &&
          r.y + r.h >= held_.y + held_.h) {
        held_.on = false;  // covered: never shows
      } else {
        Release();
      }
    }
    if (c.a == 255) {
      // Only the last rectangle is held, in the hope that the next fill covers it; earlier ones
      // are written at once. It is stored already clipped, so a later change of clip does not
      // matter.
      if (i + 1 == rects.size()) {
        held_ = {true, r.x, r.y, r.w, r.h, opaque};
      } else {
        FillOpaque(r, opaque);
      }
      continue;
    }
    for (int y = r.y; y < r.y + r.h; ++y) BlendRowUniform(Row(y) + r.x, r.w, c.r, c.g, c.b, c.a);
  }
}

// Does no clipping of its own: the rectangle must lie within the surface.
void Painter::FillOpaque(const SDL_Rect& r, uint32_t pixel) {
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(Row(y) + r.x, r.w, pixel);
}

// Writes the held fill, if there is one; calling it again does nothing.
void Painter::Release() {
  if (!held_.on) return;
  held_.on = false;
  FillOpaque(SDL_Rect{held_.x, held_.y, held_.w, held_.h}, held_.pixel);
}

// To be called before any drawing that does not go through FillDirect, or the put-off pixels would
// later land on top of it. The background comes first, then the fill that lies on it. Without
// direct_ neither is ever pending, and the call does nothing.
void Painter::BeforeDrawing() {
  ClearFirst(nullptr);
  Release();
}

// The start of row y, which must be within the surface. Rows are `pitch` bytes apart, which may be
// more than the width in pixels takes.
uint32_t* Painter::Row(int y) const {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(direct_->pixels) +
                                     static_cast<ptrdiff_t>(y) * direct_->pitch);
}

// Writes the background once a frame, except for `covered`, which the caller must then fill itself
// and which must lie within the surface.
void Painter::ClearFirst(const SDL_Rect* covered) {
  if (!clearPending_) return;
  clearPending_ = false;
  // The empty rectangle makes every row count as outside it, so with null the whole surface is
  // cleared.
  const SDL_Rect none{0, 0, 0, 0}, c = covered ? *covered : none;
  for (int y = 0; y < direct_->h; ++y) {
    uint32_t* row = Row(y);
    if (y < c.y || y >= c.y + c.h) {
      std::fill_n(row, direct_->w, clearPixel_);
    } else {
      // Left and right of the covered part: with a surface 100 wide and a part 50 wide at x = 20,
      // pixels 0 to 19 and 70 to 99 are written.
      std::fill_n(row, c.x, clearPixel_);
      std::fill(row + c.x + c.w, row + direct_->w, clearPixel_);
    }
  }
}

// Sets the clip for both ways of drawing: SDL gets the rounded rectangle, and current_ keeps the
// exact one for DirectBounds. Repeats are dropped, so callers may set it before each piece.
void Painter::SetClip(const Clip& clip) {
  const bool same = clipKnown_ && clip.on == current_.on &&
                    (!clip.on || (clip.x0 == current_.x0 && clip.y0 == current_.y0 && clip.x1 == current_.x1 &&
                                  clip.y1 == current_.y1));
  if (same) return;
  clipKnown_ = true;
  current_ = clip;
  if (!clip.on) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip.x0)), y0 = static_cast<int>(std::floor(clip.y0));
  const int x1 = static_cast<int>(std::ceil(clip.x1)), y1 = static_cast<int>(std::ceil(clip.y1));
  // Never less than one pixel each way, so an empty clip does not hide everything; callers have to
  // test for that themselves.
  SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine::render
