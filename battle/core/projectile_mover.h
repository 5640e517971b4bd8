// ProjectileMover: a pooled homing projectile. Its owner takes it from a pool, places it, arms it
// with Init and subscribes to its two events for the shot (to return it to the pool); every
// listener of both events is dropped whenever the projectile is deactivated.
//
//  - On its first frame it notes its template speed; each activation restores that speed, shows
//    the body, hides the impact visual, and shows the launch visual at the projectile facing its
//    way, hidden again after the visual's particle duration (game time).
//  - Every frame it turns to its aim point and moves towards it by speed x frame time without
//    passing it; below 0.1 units it hits: the body hides, OnCollisionTargetEvent, speed 0, the
//    impact visual plays at the aim point and, after its particle duration, hides and raises
//    OnHitPsCompleteEvent. A target still alive (HP above 0) takes the damage and then the effects;
//    one at 0 HP gets neither, the visuals still play.
//  - A target that is gone (destroyed, or no longer in the scene: a pooled monster taken off the
//    map) ends the flight: the projectile's routines stop and OnHitPsCompleteEvent is raised, with
//    no damage.
// The projectile reports nothing to the observers itself; battleObsMng is kept for its owner.
#pragma once

#include <optional>

#include "battle/core/damage_info.h"
#include "battle/core/modules/skill_effects.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace Palvex::Battle {

class ObserverManager;
using Modules::Effect::SkillEffects::SkillEffectList;

class ProjectileMover : public engine::Component {
 public:
  // Set in the template.
  float speed = 15;
  bool UseFirePointRotation = false;
  engine::Vector3 rotationOffset{};
  engine::Ref<engine::GameObject> projectileBullet;
  engine::Ref<engine::GameObject> projectileTrail;
  engine::Ref<engine::GameObject> hit;
  engine::Ref<engine::GameObject> flash;

  engine::Event<> OnCollisionTargetEvent;
  engine::Event<> OnHitPsCompleteEvent;

  void Init(ObserverManager* battleObsMng, engine::GameObject* targetEnemy, engine::Transform* hitDamagePoint,
            DamageInfo damageInfo, std::optional<SkillEffectList> skillEffects);
  // The body's local scale, and the trail's when there is one, on all three axes.
  void SetScaleProjectile(float scale);

  float BaseSpeed() const { return baseSpeed; }
  ObserverManager* BattleObsMng() const { return battleObsMng; }

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Impact();
  engine::Routine HideFlash();
  engine::Routine HideHit();

  engine::Ref<engine::GameObject> targetEnemy;
  engine::Ref<engine::Transform> hitDamagePoint;
  float baseSpeed = 0;
  DamageInfo damageInfo;
  std::optional<SkillEffectList> skillEffects;
  ObserverManager* battleObsMng = nullptr;
};

}  // namespace Palvex::Battle
