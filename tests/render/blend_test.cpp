// The painter's row blends against the blend written out channel by channel in floating point
// (each channel the nearest whole number to its exact value): every alpha, every shade under it,
// and rows of every length around the four-pixel steps, so the last pixels of a row blend alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/blend.h"

namespace {

using engine::render::BlendRowTinted;
using engine::render::BlendRowUniform;

int Round255(double x) { return static_cast<int>(std::lround(x / 255.0)); }
int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// A source of colour s (per channel; 255 for the alpha) and alpha `over` on d.
uint32_t Over(uint32_t d, const int s[4], int over) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const int shift = 8 * k;
    out |= static_cast<uint32_t>(Round255(Channel(d, shift) * (255.0 - over) + s[k] * double(over))) << shift;
  }
  return out;
}

// 256 pixels whose channels run through every value, each channel in its own order.
std::vector<uint32_t> Shades(int seed) {
  std::vector<uint32_t> row(256);
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t b = i, g = (255 - i + seed) & 0xFF, r = (i * 7 + seed) & 0xFF, a = (i * 13 + 3 * seed) & 0xFF;
    row[i] = a << 24 | r << 16 | g << 8 | b;
  }
  return row;
}

struct Colour {
  int r, g, b;
};
constexpr Colour kColours[] = {{0, 0, 0}, {255, 255, 255}, {255, 214, 64}, {48, 56, 80}, {1, 254, 128}};

TEST(Blend, AOneColourSourceBlendsEveryShadeAsTheExactBlendRounded) {
  for (const Colour c : kColours) {
    const int s[4] = {c.b, c.g, c.r, 255};
    for (int a = 0; a < 256; ++a) {
      const std::vector<uint32_t> under = Shades(a);
      std::vector<uint32_t> row = under;
      BlendRowUniform(row.data(), static_cast<int>(row.size()), static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                      static_cast<uint8_t>(c.b), static_cast<uint8_t>(a));
      for (size_t i = 0; i < row.size(); ++i) {
        ASSERT_EQ(row[i], Over(under[i], s, a))
            << "alpha " << a << ", pixel " << i << ", colour " << c.r << "," << c.g << "," << c.b;
      }
    }
  }
}

TEST(Blend, APictureTintedBlendsEachPixelByItsOwnAlphaAsTheExactBlendRounded) {
  const std::vector<uint32_t> picture = Shades(101);  // every alpha once, colours of every value
  for (const Colour c : kColours) {
    for (int a : {0, 1, 77, 128, 204, 254, 255}) {
      const std::vector<uint32_t> under = Shades(a);
      std::vector<uint32_t> row = under;
      BlendRowTinted(row.data(), picture.data(), static_cast<int>(row.size()), static_cast<uint8_t>(c.r),
                     static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), static_cast<uint8_t>(a));
      for (size_t i = 0; i < row.size(); ++i) {
        const uint32_t p = picture[i];
        const int s[4] = {Round255(Channel(p, 0) * double(c.b)), Round255(Channel(p, 8) * double(c.g)),
                          Round255(Channel(p, 16) * double(c.r)), 255};
        ASSERT_EQ(row[i], Over(under[i], s, Round255(Channel(p, 24) * double(a))))
            << "tint alpha " << a << ", pixel " << i;
      }
    }
  }
}

TEST(Blend, RowsOfEveryLengthBlendTheirOwnPixelsOnly) {
  // Lengths around the four-pixel steps, at every start within a step; the pixels beside stay.
  const std::vector<uint32_t> picture = Shades(7);
  for (int start = 0; start < 4; ++start) {
    for (int count = 0; count <= 13; ++count) {
      std::vector<uint32_t> one = Shades(3), tinted = Shades(3);
      BlendRowUniform(one.data() + start, count, 200, 100, 50, 90);
      BlendRowTinted(tinted.data() + start, picture.data() + start, count, 10, 220, 130, 230);
      const int s[4] = {50, 100, 200, 255};
      const std::vector<uint32_t> under = Shades(3);
      for (int i = 0; i < 24; ++i) {
        const bool inside = i >= start && i < start + count;
        EXPECT_EQ(one[i], inside ? Over(under[i], s, 90) : under[i]) << "start " << start << ", count " << count;
        if (!inside) EXPECT_EQ(tinted[i], under[i]) << "start " << start << ", count " << count;
      }
      std::vector<uint32_t> each = Shades(3);
      for (int i = start; i < start + count; ++i)
        BlendRowTinted(each.data() + i, picture.data() + i, 1, 10, 220, 130, 230);
      EXPECT_EQ(tinted, each) << "a row and its pixels one by one; start " << start << ", count " << count;
    }
  }
}

}  // namespace
