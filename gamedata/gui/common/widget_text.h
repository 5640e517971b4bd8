// The texts the widgets write: whole numbers in plain decimal digits, float values in their
// shortest round-trip decimal form with "." as the decimal point whatever the locale ("12.5",
// "0.7", "1850").
#pragma once

#include <cstdint>
#include <string>

#include "foundation/gui/widgets.h"

namespace Palvex::GUI::Common {

inline std::string WholeText(int32_t value) { return std::to_string(value); }
inline std::string DecimalText(float value) { return ProgressBar2::ShortestText(value); }

}  // namespace Palvex::GUI::Common
