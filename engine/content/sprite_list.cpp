/*
 * Turns a JSON list of picture sizes into sprites and registers them by address. ParseSpriteList
 * checks the whole text and throws at the first bad entry; RegisterSpriteList calls it to the end
 * before touching the catalogue, so a bad list registers nothing.
 */
#include "engine/content/sprite_list.h"

#include "engine/base/exceptions.h"
#include "engine/platform/json_document.h"

namespace engine {

namespace {

// "Assets/Sprites/Heroes/Hero_01.png" gives "Hero_01". Only the last extension goes, so "a.b.png"
// gives "a.b", and a name whose only dot comes first, such as ".png", stays whole.
std::string NameOf(const std::string& address) {
  const size_t slash = address.find_last_of('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The type test comes first and rejects negative numbers and fractions, even 256.0, so the range
// is checked on whole numbers only.
bool IsPixelCount(const json::Json& value) {
  return value.is_number_unsigned() && value.get<uint64_t>() >= 1 && value.get<uint64_t>() <= 16384;
}

}  // namespace

std::vector<SpriteListEntry> ParseSpriteList(std::string_view text, std::string_view origin) {
  const std::string where(origin);
  const json::Json doc = json::TryParse(text);
  if (doc.is_discarded() || !doc.is_object()) {
    throw FormatException("The sprites list " + where + " must be one JSON object of address to [width, height].");
  }
  std::vector<SpriteListEntry> out;
  out.reserve(doc.size());
  for (const auto& [address, size] : doc.items()) {
    if (address.empty()) throw FormatException("The sprites list " + where + " has an empty address.");
    if (!size.is_array() || size.size() != 2 || !IsPixelCount(size[0]) || !IsPixelCount(size[1])) {
      throw FormatException("The sprites list " + where + " gives \"" + address +
                            "\" no size in pixels: [width, height], whole numbers from 1 to 16384.");
    }
    Sprite sprite;
    sprite.name = NameOf(address);
    sprite.size = {size[0].get<float>(), size[1].get<float>()};
    out.push_back({address, std::move(sprite)});
  }
  return out;
}

size_t RegisterSpriteList(std::string_view text, std::string_view origin) {
  std::vector<SpriteListEntry> entries = ParseSpriteList(text, origin);
  for (auto& e : entries) AssetCatalog::RegisterSprite(e.address, std::move(e.sprite));
  return entries.size();
}

}  // namespace engine
