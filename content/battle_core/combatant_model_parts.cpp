/*
 * Builds the particle visuals and projectiles that fighter models use, and derives a hero's
 * fighting style and clip lengths from its id alone. The list of ranged ids also feeds the swing
 * length, so adding a hero to it lengthens that hero's swing by 0.2 s.
 */
#include "content/battle_core/combatant_model_parts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "battle/core/projectile_mover.h"
#include "engine/media/particles.h"

namespace content::combatant_parts {

using namespace engine;

namespace {

constexpr int kRangedHeroes[] = {3, 5, 6, 7, 10, 11, 12, 13, 14, 16, 17, 23, 25};

}  // namespace

std::string TwoDigits(int id) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", id);
  return text;
}

GameObject* OneShotVisual(const std::string& name, Transform* parent, float seconds) {
  GameObject* g = GameObject::Create(name, parent);
  auto& main = g->AddComponent<ParticleSystem>()->main();
  main.duration = seconds;
  main.loop = false;
  main.startLifetime = seconds;
  return g;
}

GameObject* Projectile(const std::string& name, Transform* parent, float speed, bool inactive) {
  GameObject* root = GameObject::Create(name, parent);
  // Must precede adding the mover, which would otherwise wake at once.
  if (inactive) root->SetActive(false);
  auto* mover = root->AddComponent<Palvex::Battle::ProjectileMover>();
  mover->speed = speed;
  mover->projectileBullet = GameObject::Create("Bullet", root->transform());
  mover->projectileTrail = GameObject::Create("Trail", root->transform());
  mover->hit = OneShotVisual("Hit", root->transform(), 0.3f);
  mover->hit->SetActive(false);
  mover->flash = OneShotVisual("Flash", root->transform(), 0.2f);
  mover->flash->SetActive(false);
  return root;
}

bool RangedHero(int heroId) {
  return std::find(std::begin(kRangedHeroes), std::end(kRangedHeroes), heroId) != std::end(kRangedHeroes);
}

// Hero 7 is ranged and 7 % 5 = 2, giving 1.0 + 0.1 = 1.1 s; melee hero 4 gets 0.8 + 0.2 = 1.0 s.
float HeroSwingSeconds(int heroId) {
  return (RangedHero(heroId) ? 1.0f : 0.8f) + 0.05f * static_cast<float>(heroId % 5);
}

float HeroCastSeconds(int heroId) { return 1.0f + 0.1f * static_cast<float>(heroId % 5); }

}  // namespace content::combatant_parts
