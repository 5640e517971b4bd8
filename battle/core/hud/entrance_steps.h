// Building blocks of the result popups' entrance sequences: a part's canvas group (added when the
// part has none), a graphic made see-through, and a vertical rise to an element's own place from
// `drop` world units below it (the element is moved down at once, the tween brings it back).
// Main thread only.
#pragma once

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Palvex::Battle::Hud::Entrance {

engine::CanvasGroup* GroupOf(engine::Component* part);
void Transparent(engine::Graphic* graphic);
engine::Tween RiseFrom(engine::Transform* element, float drop, float seconds);

}  // namespace Palvex::Battle::Hud::Entrance
