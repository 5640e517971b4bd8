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
uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
Words8 Div255(Words8 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

Words8 Widen(Bytes8 b) { return __builtin_convertvector(b, Words8); }
Words8 Widen(Pixels2 p) { return Widen(reinterpret_cast<Bytes8>(p)); }
Bytes8 Narrow(Words8 w) { return __builtin_convertvector(w, Bytes8); }

Pixels2 Load(const uint32_t* p) {
  Pixels2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(uint32_t* p, Bytes8 b) { std::memcpy(p, &b, sizeof b); }

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// One pixel's channels in memory order.
void Bytes(uint32_t w, uint8_t out[4]) { std::memcpy(out, &w, 4); }

// Two pixels of `row` under a one-colour source (premultiplied: `source`) that leaves `keep` / 255.
void Uniform2(uint32_t* row, Words8 source, uint16_t keep) {
  Store(row, Narrow(Div255(Widen(Load(row)) * keep + source)));
}

// Two pixels of `row` under two of a picture tinted by `tint` (a lane each channel) and `a`.
void Tinted2(uint32_t* row, Pixels2 src, Words8 tint, uint16_t a) {
  Pixels2 alpha = src >> 24;
  alpha |= alpha << 8;
  alpha |= alpha << 16;
  const Words8 over = Div255(Widen(alpha) * a);
  const Words8 colour = Div255(Widen(src | 0xFF000000u) * tint);
  Store(row, Narrow(Div255(Widen(Load(row)) * (255 - over) + colour * over)));
}

}  // namespace

void BlendRowUniform(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint16_t keep = static_cast<uint16_t>(255 - a);
  const uint32_t colour = Argb(255, r, g, b);
  const Words8 source = Widen(Pixels2{colour, colour}) * static_cast<uint16_t>(a);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Uniform2(row + x, source, keep);
    Uniform2(row + x + 2, source, keep);
  }
  uint8_t s[4];
  Bytes(colour, s);
  for (; x < count; ++x) {
    uint8_t d[4];
    std::memcpy(d, row + x, 4);
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(Div255(d[k] * keep + s[k] * uint32_t{a}));
    std::memcpy(row + x, d, 4);
  }
}

void BlendRowTinted(uint32_t* row, const uint32_t* from, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint32_t colour = Argb(255, r, g, b);
  const Words8 tint = Widen(Pixels2{colour, colour});
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const Pixels2 low = Load(from + x), high = Load(from + x + 2);
    if ((((low | high)[0] | (low | high)[1]) >> 24) == 0) continue;  // nothing shows
    Tinted2(row + x, low, tint, a);
    Tinted2(row + x + 2, high, tint, a);
  }
  uint8_t t[4];
  Bytes(colour, t);
  for (; x < count; ++x) {
    const uint32_t over = Div255((from[x] >> 24) * uint32_t{a});
    if (over == 0) continue;
    uint8_t s[4], d[4];
    Bytes(from[x] | 0xFF000000u, s);
    std::memcpy(d, row + x, 4);
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(Div255(d[k] * (255 - over) + Div255(s[k] * t[k]) * over));
    std::memcpy(row + x, d, 4);
  }
}

}  // namespace engine::render
