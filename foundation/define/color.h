// The palette of fixed colours, four 8-bit channels each. A Color32 converts to the engine's
// float colour wherever one is expected.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace Palvex::Define {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr operator engine::Color() const { return engine::Color::FromBytes(r, g, b, a); }  // NOLINT
  constexpr bool operator==(const Color32&) const = default;
};

struct Color {
  Color() = delete;
  static constexpr Color32 Yelow{255, 180, 0, 255};
  static constexpr Color32 White{255, 255, 255, 255};
  static constexpr Color32 WhiteTransparent{255, 255, 255, 0};
  static constexpr Color32 Red{255, 0, 0, 255};
  static constexpr Color32 Gray{183, 183, 183, 255};
  static constexpr Color32 Green{0, 219, 0, 255};
  static constexpr Color32 GrayDisable{130, 130, 130, 255};
  static constexpr Color32 GrayRoundHeroCategory{0, 0, 0, 121};
  static constexpr Color32 Select{255, 180, 0, 255};
  static constexpr Color32 Blue{0, 154, 255, 255};
  static constexpr Color32 Orange{223, 161, 74, 255};
  static constexpr Color32 HPBlue{56, 241, 183, 255};
  static constexpr Color32 HPRed{241, 56, 66, 255};
};

}  // namespace Palvex::Define
