// The sprites list: the game's pictures by address with their size in pixels, as one JSON object
// of address → [width, height]:
//
//   { "Assets/Sprites/Heroes/Hero_01.png": [256, 256], "HeroShard_NoSpecify.png": [128, 128] }
//
// The engine draws nothing, so a picture is its size: registering the list makes every listed
// address load as a sprite (named by the file name without its extension, pivot in the centre,
// 100 pixels per unit). Overrides of tests still come first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/assets.h"

namespace engine {

struct SpriteListEntry {
  std::string address;
  Sprite sprite;
};

// The entries in the text's order. Raises FormatException, naming `origin` and the entry at fault,
// for text that is not one object of address → two positive whole numbers, or an empty address.
std::vector<SpriteListEntry> ParseSpriteList(std::string_view text, std::string_view origin);

// Registers every entry of the list; returns how many. Raises as ParseSpriteList, registering
// nothing then.
size_t RegisterSpriteList(std::string_view text, std::string_view origin);

}  // namespace engine
