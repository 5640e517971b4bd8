// How the rules narrow formula results (doubles from Helper::EvaluationString):
//  - attribute values become 32-bit floats: NarrowToFloat;
//  - costs, power and level requirements are cut toward zero to 32-bit integers, most of them
//    through a 32-bit float first (so values above 16,777,216 lose their lowest digits before the
//    cut): TruncateToInt32ThroughFloat; the few that are cut straight from the double use
//    TruncateToInt32.
// Results beyond the target's range are defined here, as the phones the game runs on convert:
// a float conversion gives the infinity of the sign, an integer cut saturates at the int32 bounds,
// and NaN cuts to 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Palvex::Common {

inline float NarrowToFloat(double value) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  if (std::isfinite(value) && (value > kMax || value < -kMax)) {
    // Within half a unit in the last place of the largest float it still rounds to it.
    constexpr double kEdge = 3.4028235677973366e38;
    const float big = std::fabs(value) >= kEdge ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    return value > 0 ? big : -big;
  }
  return static_cast<float>(value);
}

inline int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t TruncateToInt32(float value) { return TruncateToInt32(static_cast<double>(value)); }

inline int32_t TruncateToInt32ThroughFloat(double value) { return TruncateToInt32(NarrowToFloat(value)); }

}  // namespace Palvex::Common
