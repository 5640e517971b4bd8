// The authored content of the foundation UI kit, as builders registered under their addresses:
// the popup shell, the alert, toast and loading contents, the two overlay objects and the audio
// service object with its clips (addresses in foundation/popup/addresses.h and
// foundation/audio/addresses.h); and the game's pictures from the sprites list.
#pragma once

namespace content {

// The sprites list under the asset root (data/sprites.json in the sources): every picture the
// tables' image columns and the sprite constants of the layers' addresses.h name, with its size in
// pixels.
inline constexpr const char* kSpriteListAddress = "sprites.json";

// Registers every builder and clip above, and the popup kit's marks in the UI dump (again
// harmlessly).
void RegisterFoundationContent();

// Registers every sprite of the sprites list (under the asset root) once at start; a list that is
// missing or malformed is logged as an error and registers nothing.
void RegisterSprites();

// Places the services that stand in the loading scene: the audio service and the two overlays
// (each a scene object that survives scene loads; a second call makes copies that remove
// themselves).
void InstantiateFoundationServices();

}  // namespace content
