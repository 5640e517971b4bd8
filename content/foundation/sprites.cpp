// The game's pictures: every entry of the sprites list registered as a sprite.
#include <exception>
#include <string>

#include "content/foundation/foundation_content.h"
#include "engine/content/assets.h"
#include "engine/content/sprite_list.h"
#include "engine/core/log.h"

namespace content {

void RegisterSprites() {
  try {
    const auto list = engine::AssetCatalog::ReadText(kSpriteListAddress);
    engine::RegisterSpriteList(list->text(), kSpriteListAddress);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Sprites: no pictures registered: ") + e.what());
  }
}

}  // namespace content
