// Rows of ARGB8888 pixels blended as the painter blends on the software renderer's surface: the
// source over what is there, each channel (r, g, b and the alpha) rounded as x / 255. Written for
// speed: a row at a time, four pixels a step in two vectors of 16-bit lanes (which every
// channel's product fits), the last two and the last one in steps of their own.
#pragma once

#include <cstdint>

namespace engine::render {

// A source colour (r, g, b) of alpha `a` over `count` pixels of `row`.
void BlendRowUniform(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// `count` pixels of a picture's row (ARGB8888, `from`) tinted by (r, g, b, a) over `row`: each
// pixel's alpha is its own times `a`, its colour its own times (r, g, b).
void BlendRowTinted(uint32_t* row, const uint32_t* from, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine::render
