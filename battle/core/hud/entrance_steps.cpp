/*
 * Prepares parts for an entrance animation; the helpers change the part immediately, and only the
 * rise leaves a tween for the caller to sequence.
 */
#include "battle/core/hud/entrance_steps.h"

#include "engine/tween/shortcuts.h"

namespace Palvex::Battle::Hud::Entrance {

engine::CanvasGroup* GroupOf(engine::Component* part) {
  if (!part) return nullptr;
  auto* group = part->GetComponent<engine::CanvasGroup>();
  return group ? group : part->gameObject()->AddComponent<engine::CanvasGroup>();
}

void Transparent(engine::Graphic* graphic) {
  if (!graphic) return;
  engine::Color c = graphic->color();
  c.a = 0;
  graphic->SetColor(c);
}

engine::Tween RiseFrom(engine::Transform* element, float drop, float seconds) {
  // The resting height is read before the move: y 10 with drop 3 jumps to 7 and tweens back to 10.
  const float y = element->position().y;
  element->SetPosition(element->position() - engine::Vector3{0, drop, 0});
  return engine::tween::MoveY(element, y, seconds);
}

}  // namespace Palvex::Battle::Hud::Entrance
