#include "gamedata/data/shop.h"

#include <cctype>
#include <cstddef>

#include "foundation/common/time_stamp.h"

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

std::string MarketRefreshCycle::StampText(engine::DateTime time) { return Palvex::Common::FormatTimeStamp(time); }

std::optional<engine::DateTime> MarketRefreshCycle::ReadUTCTimeSaveCache() const {
  // Only the form StampText writes (in UTC, up to seven digits of fraction) is the cache's own.
  if (!IsUtcStampForm(UTCTimeSaveCache)) return std::nullopt;
  return Palvex::Common::ParseTimeStamp(UTCTimeSaveCache);
}

}  // namespace Palvex::GameData::Data
