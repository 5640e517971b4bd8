/*
 * Draws the logical screen into a surface in memory, and loads, saves, shrinks and compares such
 * surfaces. SoftwareScreen holds a surface, a software renderer over it and a Painter; a draw
 * updates the layouts, paints and presents, and the result then stands in the surface. Reduce and
 * Compare first copy their input to RGBA32, so that channel c of pixel x lies at byte 4 * x + c
 * whatever format came in.
 */
#include "engine/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/exceptions.h"
#include "engine/core/application.h"
#include "engine/ui/canvas.h"

namespace engine::render {

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

void StartSdlLibraries() {
  static std::once_flag once;
  // When the start throws, the flag stays unset, so a later call tries again.
  std::call_once(once, [] {
    if (TTF_Init() != 0) throw InvalidOperationException(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
  });
}

Picture NewPicture(int width, int height) {
  // RGBA32 names the byte order in memory, red first on every machine, which the byte loops below
  // rely on. SDL hands the pixels out zeroed: transparent black.
  Picture p(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!p) throw InvalidOperationException(std::string("cannot make a picture: ") + SDL_GetError());
  return p;
}

Picture CopyPicture(SDL_Surface* surface) {
  Picture p(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!p) throw InvalidOperationException(std::string("cannot convert a picture: ") + SDL_GetError());
  return p;
}

SoftwareScreen::SoftwareScreen(Fonts fonts) {
  // The font library must run before the painter's text cache opens a font.
  StartSdlLibraries();
  // The software renderer's fast fills and blends are those of ARGB8888.
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) throw InvalidOperationException(std::string("cannot make a picture: ") + SDL_GetError());
  // The renderer writes into the surface's own pixels, so the surface must outlive it.
  renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
  if (!renderer_) throw InvalidOperationException(std::string("cannot make the software renderer: ") + SDL_GetError());
  painter_ = std::make_unique<Painter>(renderer_, std::move(fonts));
  // This must be the very surface the renderer draws into, as the painter mixes direct writes with
  // renderer calls.
  painter_->SetDirectSurface(surface_.get());
}

SoftwareScreen::~SoftwareScreen() {
  // The painter's cached textures belong to the renderer, so they go first; the surface, a member,
  // is freed after this body has run.
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
}

void SoftwareScreen::Draw() {
  Canvas::ForceUpdateCanvases();
  painter_->Paint();
  // SDL may still hold queued drawing commands; presenting carries them out, so the surface is
  // complete only after this.
  SDL_RenderPresent(renderer_);
}

void SavePng(SDL_Surface* surface, const std::string& path) {
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    throw IOException("cannot write the picture '" + path + "': " + IMG_GetError());
  }
}

Picture LoadPng(const std::string& path) {
  StartSdlLibraries();
  Picture loaded(IMG_Load(path.c_str()));
  if (!loaded) throw IOException("cannot read the picture '" + path + "': " + IMG_GetError());
  return CopyPicture(loaded.get());
}

namespace {
const Uint8* Row(SDL_Surface* s, int y) {
  // Rows may be padded, so the step is the pitch and not width * 4.
  return static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
}
}  // namespace

Rgba PixelAt(SDL_Surface* surface, int x, int y) {
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_LockSurface(surface);
  const Uint8* p = Row(surface, y) + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel;
  Uint32 value = 0;
  // Pixels narrower than four bytes leave the rest of value zero; copying also avoids an unaligned
  // read. x and y must lie inside the surface.
  std::memcpy(&value, p, std::min<size_t>(4, surface->format->BytesPerPixel));
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  SDL_UnlockSurface(surface);
  return {r, g, b, a};
}

int WidthOf(SDL_Surface* surface) { return surface->w; }
int HeightOf(SDL_Surface* surface) { return surface->h; }

Picture Reduce(SDL_Surface* surface, int factor) {
  Picture src = CopyPicture(surface);
  // Whole blocks only: a width of 1921 at factor 2 gives 960, and the last column is dropped. The
  // factor must be at least 1.
  const int w = src->w / factor, h = src->h / factor;
  Picture out = NewPicture(w, h);
  const int area = factor * factor;
  for (int y = 0; y < h; ++y) {
    Uint8* dst = static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
    for (int x = 0; x < w; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        const Uint8* p = Row(src.get(), y * factor + dy) + 4 * x * factor;
        for (int dx = 0; dx < factor; ++dx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      // Half the area is added to round to the nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
      // = 2, where plain division gives 1.
      for (int c = 0; c < 4; ++c) dst[4 * x + c] = static_cast<Uint8>((sum[c] + area / 2) / area);
    }
  }
  return out;
}

PictureDifference Compare(SDL_Surface* a, SDL_Surface* b, int threshold) {
  PictureDifference d;
  // Pictures of different sizes are not compared: sameSize stays false and the picture null, so
  // callers look at sameSize first.
  if (a->w != b->w || a->h != b->h) return d;
  d.sameSize = true;
  Picture pa = CopyPicture(a), pb = CopyPicture(b);
  d.picture = NewPicture(a->w, a->h);
  long long total = 0;
  long long differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const Uint8* ra = Row(pa.get(), y);
    const Uint8* rb = Row(pb.get(), y);
    Uint8* rd = static_cast<Uint8*>(d.picture->pixels) + static_cast<ptrdiff_t>(y) * d.picture->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        const int diff = std::abs(ra[4 * x + c] - rb[4 * x + c]);
        total += diff;
        worst = std::max(worst, diff);
        // Differences are shown four times as strong and capped: 10 becomes 40, 64 or more becomes
        // 255. A difference in alpha counts in the figures but is not shown here, as the result is
        // kept opaque.
        if (c < 3) rd[4 * x + c] = static_cast<Uint8>(std::min(255, diff * 4));
      }
      rd[4 * x + 3] = 255;
      d.largestDifference = std::max(d.largestDifference, worst);
      // A pixel counts once, by its worst channel, and only above the threshold: with 0, any
      // change counts.
      if (worst > threshold) ++differing;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  d.meanDifference = static_cast<double>(total) / (pixels * 4);
  d.differingShare = static_cast<double>(differing) / pixels;
  return d;
}

}  // namespace engine::render
