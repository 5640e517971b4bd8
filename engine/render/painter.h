// Draws what the engine shows into an SDL renderer whose output is the logical screen
// (engine::Screen, origin bottom left there, top left here):
//
//  - the background: the main camera's colour (or a dark grey without a camera);
//  - the world through the main camera: flat boxes first (the ground, pedestals), then lines, then
//    the rest far first: every collider as a labelled shape (boxes as
//    their screen footprint, spheres and capsules as circles, triggers as outlines only), every
//    sprite renderer as a quad in the colour of its sprite's name, every line renderer as a band
//    (the battles' routes), every playing particle system as a small diamond (effects), each
//    labelled small with its object's name;
//  - the canvases back to front (the reverse of the pointer hits' order), each as a walk of its
//    tree, parents under children: a graphic's mesh through SDL_RenderGeometry (an image with a
//    sprite in a flat colour made from the sprite's name, with the name written small, so that
//    every screen reads without pictures), texts through the text cache, canvas group alphas
//    multiplied down the tree, RectMask2D and Mask as clip rectangles.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/text_cache.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class ICanvasCamera;
class Text;
}  // namespace engine

namespace engine::render {

// The flat colour that stands for a picture of this name (the same name, the same colour).
Color NameColour(std::string_view name);

class Painter {
 public:
  Painter(SDL_Renderer* renderer, Fonts fonts);

  // Draws the whole screen. The canvases' layouts and meshes must be up to date (the Render
  // phase's layout slot runs before, or Canvas::ForceUpdateCanvases).
  void Paint();

  // The surface the renderer draws into when it is the software renderer's (ARGB8888): fills are
  // then written into it directly. Null (the default) for any other renderer.
  void SetDirectSurface(SDL_Surface* surface) {
    direct_ = surface;
    texts_.SetKeepSurfaces(surface != nullptr);
  }

  TextCache& texts() { return texts_; }
  // What the last Paint drew.
  struct Counts {
    int graphics = 0;
    int texts = 0;
    int worldShapes = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  struct Clip {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // renderer space (top left origin)
  };
  void PaintWorld();
  void PaintCanvas(Canvas* canvas);
  void Visit(GameObject* g, bool root, Clip clip, float alpha, const ICanvasCamera* camera);
  void PaintGraphic(Graphic* graphic, const Clip& clip, float alpha, const ICanvasCamera* camera);
  void PaintText(Text* text, const Clip& clip, float alpha, const ICanvasCamera* camera);
  // Writes `label` small, centred on (x, y) in renderer space, or from its top left when `fromCorner`.
  void Label(std::string_view label, float x, float y, Color colour, bool fromCorner);
  // A label of the world, left out where another one stands in its cell of the screen.
  void WorldLabel(std::string_view label, float x, float y, Color colour);
  void Fill(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
  // Draws an upright one-colour quad as a filled rectangle; false (nothing drawn) for other meshes.
  bool FillIfRectangle(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
  // A disc, or a ring two pixels wide.
  void Circle(float x, float y, float radius, Color colour, bool filled);
  // Rectangles of one colour, blended only when it is not opaque.
  void FillRects(const std::vector<SDL_Rect>& rects, SDL_Color colour);
  void FillDirect(const std::vector<SDL_Rect>& rects, SDL_Color colour);
  // Rows one pixel high (a disc's, a ring's) into the direct surface.
  void FillRows(const std::vector<SDL_Rect>& rows, SDL_Color colour);
  // A text's texture tinted by `colour` at `dest` (renderer space).
  void DrawText(const TextCache::Entry& entry, const SDL_FRect& dest, SDL_Color colour);
  // The direct surface's pixels that the clip leaves.
  SDL_Rect DirectBounds() const;
  // On the direct surface, the background is written by the first drawing of a frame, before it
  // draws: all of the screen but `covered` (a rectangle of the surface the drawing fills opaquely,
  // or null).
  void ClearFirst(const SDL_Rect* covered);
  // The last opaque rectangle of the direct fills is held back until something else draws: a
  // fill that covers it next makes it unseen, and it is never written (a frame under its picture).
  void Release();
  // Before drawing anything but a direct fill: the background, and the held rectangle.
  void BeforeDrawing();
  void FillOpaque(const SDL_Rect& r, uint32_t pixel);
  uint32_t* Row(int y) const;  // of the direct surface
  void SetClip(const Clip& clip);
  float FlipY(float y) const { return screenHeight_ - y; }

  SDL_Renderer* renderer_;
  SDL_Surface* direct_ = nullptr;
  TextCache texts_;
  float screenHeight_ = 1080;
  Clip current_;
  bool clipKnown_ = false;
  bool clearPending_ = false;
  uint32_t clearPixel_ = 0;
  struct Held {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t pixel = 0;
  };
  Held held_;
  Counts counts_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_Rect> rects_;
  std::unordered_set<int64_t> labelled_;
  std::vector<SDL_FPoint> linePoints_, shifted_;
};

}  // namespace engine::render
