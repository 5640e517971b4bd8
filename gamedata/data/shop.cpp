#include "gamedata/data/shop.h"

#include <cctype>
#include <cstddef>

namespace Palvex::GameData::Data {

namespace {

bool Digits(const std::string& s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// "yyyy-MM-ddTHH:mm:ss", then an optional fraction of 1 to 7 digits, then "Z" and nothing after.
bool IsUtcStampForm(const std::string& s) {
  if (!Digits(s, 0, 4) || s.size() < 20 || s[4] != '-' || !Digits(s, 5, 2) || s[7] != '-' || !Digits(s, 8, 2) ||
      s[10] != 'T' || !Digits(s, 11, 2) || s[13] != ':' || !Digits(s, 14, 2) || s[16] != ':' || !Digits(s, 17, 2)) {
    return false;
  }
  std::size_t i = 19;
  if (s[i] == '.') {
    std::size_t digits = 0;
    while (Digits(s, i + 1, 1)) ++i, ++digits;
    if (digits < 1 || digits > 7) return false;
    ++i;
  }
  return i + 1 == s.size() && s[i] == 'Z';
}

}  // namespace

std::string MarketRefreshCycle::StampText(engine::DateTime time) { return time.ToUniversalTime().ToIsoString(); }

std::optional<engine::DateTime> MarketRefreshCycle::ReadUTCTimeSaveCache() const {
  engine::DateTime time;
  if (!IsUtcStampForm(UTCTimeSaveCache) || !engine::DateTime::TryParse(UTCTimeSaveCache, time)) return std::nullopt;
  return time;
}

}  // namespace Palvex::GameData::Data
