// The addresses of the game state: the static tables' folder and extension, and the pictures the
// code names.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

// The static tables: "Assets/Database/" + file + ".json.bytes" (literals, so that each table's
// address is one compile-time constant of the table catalogue).
#define PALVEX_TABLE_FOLDER "Assets/Database/"
#define PALVEX_TABLE_EXTENSION ".json.bytes"

namespace content {

// Sprites the code names beside the tables' image columns (all of them are in the sprites list).
// The icon of a hero shard of no particular hero (sub-kind 0).
inline constexpr const char* kHeroShardNoSpecifyImage = "HeroShard_NoSpecify.png";

}  // namespace content
