/*
 * Finds the particle system that times a visual and reads its duration, with a missing visual
 * treated like one without particles.
 */
#include "battle/core/particle_timing.h"

#include "engine/core/game_object.h"
#include "engine/media/particles.h"

namespace Palvex::Battle {

// The child count is tested before GetChild(0), and later children are not searched.
engine::ParticleSystem* VisualParticleSystem(engine::GameObject* visual) {
  if (!visual) return nullptr;
  if (auto* own = visual->GetComponent<engine::ParticleSystem>()) return own;
  if (visual->transform()->childCount() == 0) return nullptr;
  return visual->transform()->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
}

float VisualDuration(engine::GameObject* visual) {
  engine::ParticleSystem* ps = VisualParticleSystem(visual);
  return ps ? ps->main().duration : 0.0f;
}

}  // namespace Palvex::Battle
