// Drawn UI elements. Drawing is headless: a graphic keeps its state and builds its mesh (vertices
// with position, colour and texture coordinate, and triangles) when marked dirty, but no pixels are
// made. Graphics with `raycastTarget` take pointer hits over their rectangle, visible or not.
// Images and texts report the changes of their preferred sizes (sprite; text, font size, line
// spacing, rich text) to the layouts that read them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
struct Sprite;

struct UIVertex {
  Vector3 position;
  Color color = Color::white();
  Vector2 uv0;
};

struct UIMesh;

// Collects the mesh of a graphic while it is built.
class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(Vector3 position, Color color, Vector2 uv0) { vertices_.push_back(UIVertex{position, color, uv0}); }
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  // Raises ArgumentException for an index that names no vertex.
  void AddTriangle(int a, int b, int c);
  // Four vertices (bottom left, top left, top right, bottom right) as two triangles.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = vertices_.at(static_cast<size_t>(index)); }
  void SetUIVertex(const UIVertex& vertex, int index) { vertices_.at(static_cast<size_t>(index)) = vertex; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  // Hands the collected mesh to `mesh`, taking its old lists (to be cleared) in exchange.
  void SwapInto(UIMesh& mesh);

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

inline void VertexHelper::SwapInto(UIMesh& mesh) {
  vertices_.swap(mesh.vertices);
  indices_.swap(mesh.indices);
}

class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  // The colour's alpha alone.
  float alpha() const { return color_.a; }
  void SetAlpha(float a);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  const std::string& materialName() const { return materialName_; }
  void SetMaterialName(std::string name);
  // A culled graphic is not drawn and takes no hits.
  bool cull() const { return cull_; }
  void SetCull(bool v) { cull_ = v; }

  // The tint that selectable transitions and cross-fades lay over the colour (the renderer's colour).
  Color rendererColor() const { return rendererColor_; }
  void SetRendererColor(Color c) { rendererColor_ = c; }
  // Headless cross-fades reach their end at once.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // The nearest canvas above (or on) the graphic.
  Canvas* canvas() const;

  // Marks the mesh for rebuilding before the next drawing.
  void SetVerticesDirty();
  void SetMaterialDirty();
  // Makes the layouts that read this graphic's preferred size run again.
  void SetLayoutDirty() { MarkLayoutChanged(); }
  void SetAllDirty();
  bool verticesDirty() const { return verticesDirty_; }
  // Builds the mesh now.
  void Rebuild();
  // The mesh of the last build.
  const UIMesh& mesh() const { return mesh_; }
  int rebuildCount() const { return rebuildCount_; }

  // Whether a pointer hit at `screenPoint` on this graphic stands, given the filters above it
  // (canvas groups that let hits through, masks that clip), up to its sorting canvas.
  virtual bool Raycast(Vector2 screenPoint, const ICanvasCamera* eventCamera) const;

  // Sizes the graphic wants in a layout that controls its children's sizes.
  virtual float preferredWidth() const;
  virtual float preferredHeight() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

 protected:
  // Fills the mesh; the base makes one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

 private:
  Color color_ = Color::white();
  Color rendererColor_ = Color::white();
  bool raycastTarget_ = true;
  bool cull_ = false;
  std::string materialName_;
  bool verticesDirty_ = true;
  UIMesh mesh_;
  int rebuildCount_ = 0;
};

// A graphic that masks clip (all UI graphics here are).
class MaskableGraphic : public Graphic {
 public:
  bool maskable() const { return maskable_; }
  void SetMaskable(bool v) { maskable_ = v; }

 private:
  bool maskable_ = true;
};

class Image : public MaskableGraphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Fill origins by method: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial 90
  // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 and 360 Bottom 0, Left 1, Top 2,
  // Right 3.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  // The sprite's name; empty without a sprite.
  const std::string& spriteName() const;
  // Takes the sprite registered at `address`; false (and no sprite) when there is none.
  bool SetSpriteByAddress(const std::string& address);
  // A sprite shown instead of `sprite` (selectable sprite swaps use it).
  const std::shared_ptr<const Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<const Sprite> sprite);

  Type type() const { return type_; }
  void SetType(Type t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  // 0 to 1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) { fillCenter_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v);
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v; }
  // Sizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  // The rectangle the image draws in: the whole rectangle, or the part that keeps the sprite's
  // aspect when `preserveAspect` is set.
  Rect GetDrawingRect() const;

  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  std::shared_ptr<const Sprite> overrideSprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  float pixelsPerUnitMultiplier_ = 1;
};

// A text label. Rich-text tags (<b>, <color=#ff0000>, <size=20> ...) are kept in `text` and
// stripped from `parsedText` when rich text is on.
class Text : public MaskableGraphic {
 public:
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& font() const { return font_; }
  void SetFont(std::string fontName);
  const std::string& fontMaterial() const { return fontMaterial_; }
  void SetFontMaterial(std::string materialName);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool v);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v) { Change(lineSpacing_, v); }

  // The text as shown: without rich-text tags when rich text is on.
  std::string parsedText() const;
  // `text` without its rich-text tags (tags are <name>, </name> and <name=value>).
  static std::string StripRichText(std::string_view text);

  // Estimates for layouts: half the font size per character, 1.2 font sizes per line.
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  std::string text_;
  std::string font_;
  std::string fontMaterial_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool supportRichText_ = true;
  float lineSpacing_ = 1;
};

// A sprite drawn in the world (not on a canvas): the battlefield background, map decorations.
class SpriteRenderer : public Component {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  bool SetSpriteByAddress(const std::string& address);
  const std::string& spriteName() const;
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }
  const std::string& materialName() const { return materialName_; }
  void SetMaterialName(std::string name) { materialName_ = std::move(name); }
  // The sprite's extent in world units (its size over pixels per unit), around the pivot, scaled.
  Rect localBounds() const;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::white();
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  bool flipX_ = false;
  bool flipY_ = false;
  std::string materialName_;
};

}  // namespace engine
