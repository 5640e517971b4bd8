// The battles time their visuals by a particle system's main duration: the one on the visual's
// own object, else the one on its first child; a visual without one lasts 0 s.
#pragma once

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Palvex::Battle {

engine::ParticleSystem* VisualParticleSystem(engine::GameObject* visual);
float VisualDuration(engine::GameObject* visual);

}  // namespace Palvex::Battle
