#include "engine/render/blend.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Where the processor has AVX2: eight pixels a step, each byte widened to a 16-bit lane within its
// half of the register and packed back the same way; the pixels done.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) __m256i Div255Wide(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) int UniformWide(uint32_t* row, int count, uint32_t colour, uint8_t a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i source =
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), zero), _mm256_set1_epi16(a));
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(255 - a));
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(row + x);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i low = Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep), source));
    const __m256i high = Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep), source));
    _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
  }
  return x;
}

__attribute__((target("avx2"))) int TintedWide(uint32_t* row, const uint32_t* from, int count, uint32_t colour,
                                               uint8_t a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), zero);
  const __m256i alpha = _mm256_set1_epi16(a), all = _mm256_set1_epi16(255);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // Each pixel's alpha byte into its four bytes.
  const __m256i spread = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                          7, 11, 11, 11, 11, 15, 15, 15, 15);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    if (_mm256_testz_si256(src, opaque)) continue;  // nothing shows
    auto* at = reinterpret_cast<__m256i*>(row + x);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i alphas = _mm256_shuffle_epi8(src, spread), colours = _mm256_or_si256(src, opaque);
    auto blend = [&](__m256i dst, __m256i al, __m256i co) __attribute__((target("avx2"))) {
      const __m256i over = Div255Wide(_mm256_mullo_epi16(al, alpha));
      const __m256i c = Div255Wide(_mm256_mullo_epi16(co, tint));
      return Div255Wide(
          _mm256_add_epi16(_mm256_mullo_epi16(dst, _mm256_sub_epi16(all, over)), _mm256_mullo_epi16(c, over)));
    };
    const __m256i low =
        blend(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(alphas, zero), _mm256_unpacklo_epi8(colours, zero));
    const __m256i high =
        blend(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(alphas, zero), _mm256_unpackhi_epi8(colours, zero));
    _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
  }
  return x;
}
#endif

}  // namespace

void BlendRowUniform(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint16_t keep = static_cast<uint16_t>(255 - a);
  const uint32_t colour = Argb(255, r, g, b);
  const Words8 source = Widen(Pixels2{colour, colour}) * static_cast<uint16_t>(a);
  int x = 0;
#if defined(__x86_64__)
  if (count >= 8 && HasAvx2()) x = UniformWide(row, count, colour, a);
#endif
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
#if defined(__x86_64__)
  if (count >= 8 && HasAvx2()) x = TintedWide(row, from, count, colour, a);
#endif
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
