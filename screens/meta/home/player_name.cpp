/*
 * Decodes UTF-8 by hand so that a name can be trimmed and measured by code point. TrimName and
 * Utf16Length walk the bytes with DecodeAt, which takes at least one byte per step, so malformed
 * text still reaches its end.
 */
#include "screens/meta/home/player_name.h"

#include "engine/ui/graphic.h"

namespace Palvex::GUI::Home {

namespace {

// One decoded character: its code point (U+FFFD for a byte that starts no valid sequence) and
// the bytes it takes.
struct Decoded {
  char32_t codePoint;
  size_t length;
};

// The caller keeps at below text.size(). Example: bytes C3 A9 give 3 from the lead, then (3 << 6)
// | 0x29 = 0xE9, length 2.
Decoded DecodeAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  char32_t codePoint = 0;
  char32_t minimum = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  if (at + length > text.size()) return {0xFFFD, 1};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are refused here. C0 80 decodes to 0,
  // below its minimum of 0x80, so it counts as one bad byte.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {0xFFFD, 1};
  return {codePoint, length};
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

void ShowPlayerName(engine::Text* label, const std::string& name) {
  if (!label) return;
  label->SetSupportRichText(false);
  label->SetText(name);
}

// Inner white space stays: " a b " gives begin 1, end 4 and so "a b". Malformed bytes decode to
// U+FFFD, which is not white space, and are kept.
std::string TrimName(std::string_view name) {
  size_t begin = 0;
  size_t end = 0;  // one past the last character that is not white space
  bool seen = false;
  for (size_t at = 0; at < name.size();) {
    const Decoded d = DecodeAt(name, at);
    if (!IsWhiteSpace(d.codePoint)) {
      if (!seen) begin = at;
      seen = true;
      end = at + d.length;
    }
    at += d.length;
  }
  return seen ? std::string(name.substr(begin, end - begin)) : std::string();
}

// "a" followed by one four-byte character gives 1 + 2 = 3.
int32_t Utf16Length(std::string_view text) {
  int32_t units = 0;
  for (size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    units += d.codePoint >= 0x10000 ? 2 : 1;
    at += d.length;
  }
  return units;
}

}  // namespace Palvex::GUI::Home
