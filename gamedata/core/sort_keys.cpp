#include "gamedata/core/sort_keys.h"

#include <array>

namespace Palvex::GameData {

namespace {

// Collation weights of printable ASCII without case: blanks and punctuation in the common
// collation order, then digits, then letters (a and A share a weight). Control characters
// weigh 0; bytes outside ASCII weigh above every letter, by code.
constexpr std::string_view kVariableOrder = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

constexpr std::array<uint16_t, 128> MakeWeights() {
  std::array<uint16_t, 128> w{};
  uint16_t next = 1;
  for (char c : kVariableOrder) w[static_cast<unsigned char>(c)] = next++;
  for (char c = '0'; c <= '9'; ++c) w[static_cast<unsigned char>(c)] = next++;
  for (char c = 'a'; c <= 'z'; ++c) {
    w[static_cast<unsigned char>(c)] = next;
    w[static_cast<unsigned char>(c - 'a' + 'A')] = next;
    ++next;
  }
  return w;
}
constexpr auto kWeights = MakeWeights();

uint32_t Weight(unsigned char c) { return c < 128 ? kWeights[c] : 1000u + c; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string PadLeft(int64_t value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

bool TextKeyLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const uint32_t wa = Weight(static_cast<unsigned char>(a[i]));
    const uint32_t wb = Weight(static_cast<unsigned char>(b[i]));
    if (wa != wb) return wa < wb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool ua = IsUpper(static_cast<unsigned char>(a[i]));
    const bool ub = IsUpper(static_cast<unsigned char>(b[i]));
    if (ua != ub) return ub;  // lower case first
  }
  return a < b;
}

}  // namespace Palvex::GameData
