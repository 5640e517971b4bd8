#include "engine/render/blend.h"

#include <cstring>

namespace engine::render {

namespace {

// Two pixels as bytes in memory order, and as 16-bit lanes (one SSE2 or NEON register): the byte
// order of a pixel is the machine's, so every colour pattern below is made from an ARGB word the
// same way.
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Words8 = uint16_t __attribute__((vector_size(16)));
using Pixels2 = uint32_t __attribute__((vector_size(8)));

// x / 255 rounded, for x up to 255 * 255 (x + 128 and what is added to it stay below 2^16).
// As (x + 128) * 257 >> 16, which SSE2 and NEON multiply out in one step (the high half).
using Wide8 = uint32_t __attribute__((vector_size(32)));
Words8 Div255(Words8 x) {
  x += 128;
  const Wide8 w = __builtin_convertvector(x, Wide8) * 257u;
  return __builtin_convertvector(w >> 16, Words8);
}

Words8 Widen(Bytes8 b) { return __builtin_convertvector(b, Words8); }
Words8 Widen(Pixels2 p) { return Widen(reinterpret_cast<Bytes8>(p)); }
Bytes8 Narrow(Words8 w) { return __builtin_convertvector(w, Bytes8); }

Pixels2 Load(const uint32_t* p) {
  Pixels2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(uint32_t* p, Pixels2 v) { std::memcpy(p, &v, sizeof v); }

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Two pixels `d` under a one-colour source (premultiplied: `source`) that leaves `keep` / 255.
Pixels2 Uniform(Pixels2 d, Words8 source, uint16_t keep) {
  return reinterpret_cast<Pixels2>(Narrow(Div255(Widen(d) * keep + source)));
}

// Two pixels `d` under two of a picture, `src`, tinted by `tint` (a lane each channel) and `a`.
Pixels2 Tinted(Pixels2 d, Pixels2 src, Words8 tint, uint16_t a) {
  Pixels2 alpha = src >> 24;
  alpha |= alpha << 8;
  alpha |= alpha << 16;
  const Words8 over = Div255(Widen(alpha) * a);
  const Words8 colour = Div255(Widen(src | 0xFF000000u) * tint);
  return reinterpret_cast<Pixels2>(Narrow(Div255(Widen(d) * (255 - over) + colour * over)));
}

}  // namespace

void BlendRowUniform(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint16_t keep = static_cast<uint16_t>(255 - a);
  const uint32_t colour = Argb(255, r, g, b);
  const Words8 source = Widen(Pixels2{colour, colour}) * static_cast<uint16_t>(a);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Store(row + x, Uniform(Load(row + x), source, keep));
    Store(row + x + 2, Uniform(Load(row + x + 2), source, keep));
  }
  if (x + 2 <= count) {
    Store(row + x, Uniform(Load(row + x), source, keep));
    x += 2;
  }
  if (x < count) row[x] = Uniform(Pixels2{row[x], 0}, source, keep)[0];
}

void BlendRowTinted(uint32_t* row, const uint32_t* from, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint32_t colour = Argb(255, r, g, b);
  const Words8 tint = Widen(Pixels2{colour, colour});
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const Pixels2 low = Load(from + x), high = Load(from + x + 2);
    const Pixels2 both = low | high;
    if (((both[0] | both[1]) >> 24) == 0) continue;  // nothing shows
    Store(row + x, Tinted(Load(row + x), low, tint, a));
    Store(row + x + 2, Tinted(Load(row + x + 2), high, tint, a));
  }
  if (x + 2 <= count) {
    Store(row + x, Tinted(Load(row + x), Load(from + x), tint, a));
    x += 2;
  }
  if (x < count) row[x] = Tinted(Pixels2{row[x], 0}, Pixels2{from[x], 0}, tint, a)[0];
}

}  // namespace engine::render
