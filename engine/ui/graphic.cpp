/*
 * Builds the quads of UI graphics, estimates their preferred sizes and decides whether they accept
 * a pointer hit. Setters store a value and mark the vertices dirty, which queues an enabled
 * graphic in UiSystem; Rebuild then has OnPopulateMesh fill a vertex helper and swaps the result
 * into mesh_. Changes that can alter the preferred size also mark the layout as changed.
 * SpriteRenderer takes no part in this and only works out its bounds from its sprite.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Returned by reference when there is no sprite, so it has to outlive the call.
const std::string kNoName;

// Code points of a UTF-8 text (continuation bytes are not counted).
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // The top two bits of a continuation byte are 10, so the mask yields 0x80: of the bytes C3 A9,
  // one accented letter, the first adds 1 and the second 0.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Mesh

void VertexHelper::AddTriangle(int a, int b, int c) {
  int n = currentVertCount();
  // Vertices must be added before the triangles that name them. The test precedes the first push,
  // so a throw leaves the index list unchanged.
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
    throw ArgumentException("A triangle names a vertex that does not exist.");
  }
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  // Indices are relative to what is already there: with four vertices present, the quad adds 4, 5,
  // 6 and 6, 7, 4. The corners must run round the edge, because both triangles share the diagonal
  // from first to third.
  int start = currentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

// ---------------------------------------------------------------------------------------------
// Graphic

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetAlpha(float a) {
  Color c = color_;
  c.a = a;
  SetColor(c);
}

void Graphic::SetMaterialName(std::string name) {
  materialName_ = std::move(name);
  SetMaterialDirty();
}

// The fade takes effect at once and its duration is ignored. The tint is kept apart from color_,
// so the mesh needs no rebuild.
void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  rendererColor_ = useAlpha ? target : Color(target.r, target.g, target.b, rendererColor_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { rendererColor_.a = alpha; }

// Finds the nearest enabled canvas, starting at the graphic's own object and passing over disabled
// ones. The result is not cached, so each call walks the hierarchy.
Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->IsAlive() && canvas->isActiveAndEnabled()) {
        return canvas;
      }
    }
  }
  return nullptr;
}

void Graphic::SetVerticesDirty() {
  // The flag stays set until Rebuild, so many changes in a row queue the graphic once.
  if (verticesDirty_) return;
  verticesDirty_ = true;
  // While disabled, a graphic only keeps the flag; OnEnable does the queuing later.
  if (IsAlive() && isActiveAndEnabled()) detail::UiSystem::Get().dirtyGraphics.emplace_back(this);
}

void Graphic::SetMaterialDirty() {}

void Graphic::SetAllDirty() {
  SetMaterialDirty();
  SetVerticesDirty();
}

void Graphic::Rebuild() {
  // One helper serves the builds, so that its lists keep their room; a build started from within a
  // build takes one of its own.
  static VertexHelper shared;
  static bool sharedInUse = false;
  VertexHelper own;
  const bool useShared = !sharedInUse;
  VertexHelper& vh = useShared ? shared : own;
  struct Release {
    bool active;
    // The destructor frees the shared helper even when OnPopulateMesh throws; a nested build
    // leaves the flag to the build that set it.
    ~Release() {
      if (active) sharedInUse = false;
    }
  } release{useShared};
  if (useShared) sharedInUse = true;
  vh.Clear();
  OnPopulateMesh(vh);
  vh.SwapInto(mesh_);
  // Cleared only after the mesh is built, so a setter called from OnPopulateMesh during a queued
  // build does not queue the graphic again.
  verticesDirty_ = false;
  ++rebuildCount_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, color_, {0, 0}},
                      {{r.xMin(), r.yMax(), 0}, color_, {0, 1}},
                      {{r.xMax(), r.yMax(), 0}, color_, {1, 1}},
                      {{r.xMax(), r.yMin(), 0}, color_, {1, 0}}};
  vh.AddUIVertexQuad(quad);
}

void Graphic::OnEnable() {
  // Queues directly instead of calling SetVerticesDirty, which would return early if the flag had
  // been set while the graphic was disabled.
  verticesDirty_ = true;
  detail::UiSystem::Get().dirtyGraphics.emplace_back(this);
  MarkLayoutChanged();
}

void Graphic::OnDisable() { MarkLayoutChanged(); }

// Asks only the filters from this object upward; whether the point lies inside the rectangle is
// not tested here.
bool Graphic::Raycast(Vector2 screenPoint, const ICanvasCamera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  for (const Transform* t = transform(); t;) {
    bool continueUp = true;
    for (Component* c : t->gameObject()->components()) {
      if (!c->IsAlive()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting()) {
        // The walk stops after this object, not at once: filters beside the canvas still count,
        // those on its ancestors do not.
        continueUp = false;
      }
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      if (!filter) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        if (!group->enabled() || ignoreParentGroups) continue;
        // The group that sets this still has its own say below; groups met later are skipped,
        // while filters that are not groups are still asked.
        if (group->ignoreParentGroups()) ignoreParentGroups = true;
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      } else {
        if (!c->isActiveAndEnabled()) continue;
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      }
    }
    t = continueUp ? t->parent() : nullptr;
  }
  return true;
}

// Minus one stands for having no preferred size, as distinct from a real size of 0 such as that of
// an empty text.
float Graphic::preferredWidth() const { return -1; }
float Graphic::preferredHeight() const { return -1; }

// ---------------------------------------------------------------------------------------------
// Image

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetAllDirty();
  MarkLayoutChanged();
}

const std::string& Image::spriteName() const { return sprite_ ? sprite_->name : kNoName; }

bool Image::SetSpriteByAddress(const std::string& address) {
  auto sprite = AssetCatalog::FindSprite(address);
  // An address that finds nothing removes the current sprite as well as returning false.
  SetSprite(sprite);
  return sprite != nullptr;
}

void Image::SetOverrideSprite(std::shared_ptr<const Sprite> sprite) {
  overrideSprite_ = std::move(sprite);
  SetAllDirty();
  MarkLayoutChanged();
}

void Image::SetType(Type t) {
  type_ = t;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  fillMethod_ = m;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on a full image causes no rebuild.
  amount = Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool v) {
  fillClockwise_ = v;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool v) {
  preserveAspect_ = v;
  SetVerticesDirty();
}

namespace {
Vector2 CanvasSize(const Sprite& s) {
  // Sizes are scaled to 100 pixels per unit: a 200 pixel wide sprite at 50 per unit becomes 400
  // wide. A value of zero or less counts as 100, which also avoids dividing by zero.
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
  return s.size * (100.0f / ppu);
}
}  // namespace

void Image::SetNativeSize() {
  const auto& s = overrideSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  Vector2 size = CanvasSize(*s) * (1.0f / (pixelsPerUnitMultiplier_ > 0 ? pixelsPerUnitMultiplier_ : 1.0f));
  // With both anchors at one point the parent's size adds nothing, so the size delta is the full
  // size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

float Image::preferredWidth() const {
  const auto& s = overrideSprite();
  return s ? CanvasSize(*s).x : -1;
}

float Image::preferredHeight() const {
  const auto& s = overrideSprite();
  return s ? CanvasSize(*s).y : -1;
}

Rect Image::GetDrawingRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  const auto& s = overrideSprite();
  // Empty sprites or rectangles leave here, before the ratios below could divide by zero.
  if (!preserveAspect_ || !s || s->size.x <= 0 || s->size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  if (type_ != Type::Simple && type_ != Type::Filled) return r;
  float spriteRatio = s->size.x / s->size.y;
  float rectRatio = r.width / r.height;
  Vector2 pivot = rt->pivot();
  // The sprite is wider than the rectangle, so the width stays and the height shrinks. A 200 by
  // 100 sprite in a 100 by 100 rectangle gets height 50; the spare 50 is split by the pivot, so at
  // 0.5 y rises by 25.
  if (spriteRatio > rectRatio) {
    float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  } else {
    float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetDrawingRect();
  float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (type_ == Type::Filled) {
    // The helper is already cleared, so a fill of zero gives an empty mesh.
    if (fillAmount_ <= 0) return;
    // Linear fills shrink the quad from their origin; radial fills keep the quad (state only).
    if (fillMethod_ == FillMethod::Horizontal) {
      // Texture coordinates are cut by the same share as the quad, so the picture is cropped, not
      // squeezed. For x from 0 to 200 and a fill of 0.25, the right origin gives x0 = 150 and u0 =
      // 0.75; other origins give x1 = 50 and u1 = 0.25.
      float w = (x1 - x0) * fillAmount_;
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        x0 = x1 - w;
        u0 = 1 - fillAmount_;
      } else {
        x1 = x0 + w;
        u1 = fillAmount_;
      }
    } else if (fillMethod_ == FillMethod::Vertical) {
      float h = (y1 - y0) * fillAmount_;
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        y0 = y1 - h;
        v0 = 1 - fillAmount_;
      } else {
        y1 = y0 + h;
        v1 = fillAmount_;
      }
    }
  }
  Color c = color();
  UIVertex quad[4] = {{{x0, y0, 0}, c, {u0, v0}},
                      {{x0, y1, 0}, c, {u0, v1}},
                      {{x1, y1, 0}, c, {u1, v1}},
                      {{x1, y0, 0}, c, {u1, v0}}};
  vh.AddUIVertexQuad(quad);
}

// ---------------------------------------------------------------------------------------------
// Text

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
  MarkLayoutChanged();
}

void Text::SetFont(std::string fontName) {
  font_ = std::move(fontName);
  // No layout change is marked, because the size estimates below use the font size but not the
  // font.
  SetAllDirty();
}

void Text::SetFontMaterial(std::string materialName) {
  fontMaterial_ = std::move(materialName);
  SetMaterialDirty();
}

void Text::SetFontSize(int size) {
  fontSize_ = size;
  SetVerticesDirty();
  MarkLayoutChanged();
}

void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  SetVerticesDirty();
}

void Text::SetSupportRichText(bool v) {
  supportRichText_ = v;
  SetVerticesDirty();
  MarkLayoutChanged();
}

std::string Text::parsedText() const { return supportRichText_ ? StripRichText(text_) : text_; }

std::string Text::StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '<') {
      size_t j = i + 1;
      if (j < text.size() && text[j] == '/') ++j;
      // A letter or # must follow the bracket, after an optional slash, so "a < b" and "<3" stay
      // as text. Tag names are not checked: any word in brackets is removed.
      bool startsTag = j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '#');
      if (startsTag) {
        size_t close = text.find_first_of("<>", j);
        // If another opening bracket comes before the closing one, the first is kept as text:
        // "<b<i>x" becomes "<bx".
        if (close != std::string_view::npos && text[close] == '>') {
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

float Text::preferredWidth() const {
  std::string shown = parsedText();
  size_t longest = 0;
  size_t start = 0;
  while (true) {
    size_t nl = shown.find('\n', start);
    std::string_view line(shown.data() + start, (nl == std::string::npos ? shown.size() : nl) - start);
    longest = std::max(longest, CodePoints(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // An estimate of half the font size per code point of the longest line: "Hello\nHi" at size 20
  // gives 5 * 20 * 0.5 = 50.
  return static_cast<float>(longest) * static_cast<float>(fontSize_) * 0.5f;
}

float Text::preferredHeight() const {
  std::string shown = parsedText();
  // Without this, an empty text would count as one line. A trailing newline does add a line.
  if (shown.empty()) return 0;
  size_t lines = static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
  return static_cast<float>(lines) * static_cast<float>(fontSize_) * 1.2f * lineSpacing_;
}

// ---------------------------------------------------------------------------------------------
// Sprite renderer

bool SpriteRenderer::SetSpriteByAddress(const std::string& address) {
  // As with Image, a failed lookup leaves no sprite.
  sprite_ = AssetCatalog::FindSprite(address);
  return sprite_ != nullptr;
}

const std::string& SpriteRenderer::spriteName() const { return sprite_ ? sprite_->name : kNoName; }

Rect SpriteRenderer::localBounds() const {
  if (!sprite_) return {};
  float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
  float w = sprite_->size.x / ppu;
  float h = sprite_->size.y / ppu;
  // The pivot is a fraction of the size and lands on the local origin: 200 by 100 pixels at 100
  // per unit with pivot (0.5, 0.5) gives x -1, y -0.5, width 2 and height 1.
  return Rect(-sprite_->pivot.x * w, -sprite_->pivot.y * h, w, h);
}

}  // namespace engine
