#include "foundation/common/helper.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/application.h"

namespace Palvex::Common {

namespace detail {

char GearTypeLetter(int32_t gearTypeId) {
  switch (gearTypeId) {
    case 1:  // Weapon
      return 'f';
    case 2:  // Armor
      return 'e';
    case 3:  // Boots
      return 'a';
    case 4:  // Ring
      return 'c';
    case 5:  // Helmet
      return 'd';
    case 6:  // Gloves
      return 'b';
    default:
      throw engine::NotImplementedException();
  }
}

std::string GearSortKey(int32_t gearTypeId, int32_t gearId, int32_t wornUnlockedHeroId, int32_t quality, int32_t level) {
  // The decimal text left-padded with "0" characters to a minimum width (a negative number's
  // text is padded as it is, sign included).
  auto pad = [](int64_t v, size_t width) {
    std::string s = std::to_string(v);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
  };
  std::string key(1, GearTypeLetter(gearTypeId));
  key += pad(gearId, 4);
  key += wornUnlockedHeroId > 0 ? "a" : "b";
  key += pad(99 - static_cast<int64_t>(quality), 2);
  key += pad(999 - static_cast<int64_t>(level), 3);
  return key;
}

}  // namespace detail

engine::TimeSpan Helper::FromMilisecond(int32_t milisecond) {
  float ms = (1.0f / engine::Time::timeScale()) * static_cast<float>(milisecond);
  double ticks = static_cast<double>(ms) * engine::TimeSpan::TicksPerMillisecond;
  if (!std::isfinite(ticks) || ticks >= 9.2e18 || ticks <= -9.2e18) {
    throw engine::OverflowException("TimeSpan overflowed because the duration is too long.");
  }
  return engine::TimeSpan::FromTicks(static_cast<int64_t>(ticks));
}

float Helper::GetFractionalPart(float input) {
  if (input < 1.0f) return input;
  double d = input;
  return static_cast<float>(std::trunc((d - std::trunc(d)) * 10000.0) / 10000.0);
}

int32_t Helper::GetTick() { return static_cast<int32_t>(engine::DateTime::Now().ticks % 1000000000); }

std::string Helper::GetUid() {
  // A version 4 GUID from the operating system's random source.
  static thread_local std::random_device device;
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = device();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 0x0F]);
  }
  return out;
}

float Helper::GetLeftWidthOverlayAspectRatio(float scaleFactor) {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const float ratio = static_cast<float>(w) / static_cast<float>(h);
  // Four decimals, halves to even (the default rounding mode).
  const double rounded = std::nearbyint(static_cast<double>(ratio) * 10000.0) / 10000.0;
  if (rounded == 1.7778) return 0.0f;
  return ((static_cast<float>(w) - 1.7778f * static_cast<float>(h)) * 0.5f + 1.0f) / scaleFactor;
}

std::vector<std::string> Helper::GetSalts(const std::vector<std::string>& listSalt,
                                          const std::vector<int32_t>& saltIndicies) {
  std::vector<std::string> out;
  out.reserve(saltIndicies.size());
  for (int32_t index : saltIndicies) {
    if (index < 0 || static_cast<size_t>(index) >= listSalt.size()) throw engine::IndexOutOfRangeException();
    out.push_back(listSalt[static_cast<size_t>(index)]);
  }
  return out;
}

}  // namespace Palvex::Common
