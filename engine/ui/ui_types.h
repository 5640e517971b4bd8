// Small value types shared by the UI widgets.
#pragma once

namespace engine {

// Where content sits in its box: text in its rectangle, laid-out children in their group.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction from the top (0 top, 1 bottom).
inline float AnchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Insets of a layout group's children from its edges, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
};

}  // namespace engine
