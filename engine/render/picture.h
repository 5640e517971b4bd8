// Pictures of the screen: the software renderer drawing into a surface of its own (no window, no
// display), PNG files, and the comparison of two pictures that the screenshot tests use.
#pragma once

#include <memory>
#include <string>

#include "engine/render/painter.h"

struct SDL_Surface;

namespace engine::render {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const;
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Starts what the drawing needs of SDL (text and PNG support) once per process.
void StartSdlLibraries();

// The screen drawn by the software renderer into a surface of the logical screen's size.
class SoftwareScreen {
 public:
  explicit SoftwareScreen(Fonts fonts);
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  // Draws the screen as it stands (layouts and meshes brought up to date first).
  void Draw();
  // The last drawing (owned by this screen).
  SDL_Surface* surface() const { return surface_.get(); }
  Painter& painter() { return *painter_; }

 private:
  Picture surface_;
  struct SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

// A new picture of `width` × `height` (32-bit RGBA).
Picture NewPicture(int width, int height);
// A copy in RGBA.
Picture CopyPicture(SDL_Surface* surface);
// Writes a PNG; raises IOException naming the file when it cannot be written.
void SavePng(SDL_Surface* surface, const std::string& path);
// Reads a PNG in RGBA; raises IOException naming the file when it cannot be read.
Picture LoadPng(const std::string& path);
// The picture made `factor` times smaller, each pixel the mean of a factor × factor block.
Picture Reduce(SDL_Surface* surface, int factor);

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};
// The pixel at (x, y), from the top left.
Rgba PixelAt(SDL_Surface* surface, int x, int y);
int WidthOf(SDL_Surface* surface);
int HeightOf(SDL_Surface* surface);

// How two pictures of one size differ, channel by channel (0..255).
struct PictureDifference {
  bool sameSize = false;
  double meanDifference = 0;  // over every channel of every pixel
  int largestDifference = 0;
  double differingShare = 0;  // pixels with a channel off by more than the threshold
  Picture picture;            // black where alike, the difference (amplified) elsewhere
};
PictureDifference Compare(SDL_Surface* a, SDL_Surface* b, int threshold);

}  // namespace engine::render
