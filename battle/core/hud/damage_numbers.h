// Floating damage numbers (ShowDamageHitMeManager, a damage observer, and ShowDamageHitMeUI, one
// number). Every reported damage or heal shows its amount's whole part (|FinalDamage| truncated) at
// the screen point of the reported position:
//
//      type              parent      colour               animation
//      Attack_Normal     wrpOrder1   white                normal: scale 5, then 4; ends at 0.5 s
//      Attaci_Critical   wrpOrder2   (255, 235, 4)        critical: scale 8, then 7; ends at 0.7 s
//      Spell             wrpOrder1   white                normal
//      Heal              wrpOrder1   green (0, 219, 0)    normal
//      None              no number
//
// A number also drifts by (dx, dy), dx in [-20, 20] and dy in [40, 60], over 0.25 s (out-back),
// all in real time, and is destroyed when its animation completes. The drift draws from the
// manager's own generator, so whether numbers are shown never changes a roll of the battle.
// Main thread only.
#pragma once

#include "battle/core/contracts.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Palvex::Battle::Hud {

class ShowDamageHitMeUI : public engine::Component {
 public:
  engine::Ref<engine::Text> textDamage;
  engine::Event<> OnAnimCompletedEvent;

  // Starts the animation with the drift (dx, dy).
  void Play(bool critical, engine::Vector2 drift);
  bool IsPlaying() const;

  void OnDestroy() override;

 private:
  engine::Sequence tweenSequence;
};

class ShowDamageHitMeManager : public engine::Component, public IOnMonsterTakenDamage {
 public:
  static constexpr int32_t kJitterSeed = 5417;

  engine::Ref<engine::Transform> wrpOrder1;
  engine::Ref<engine::Transform> wrpOrder2;
  engine::Prefab prfShowDamageHitMeUI;

  void OnTakenDamage(engine::GameObject* goj, engine::Vector3 pos, DamageInfo info) override;

 private:
  engine::RandomGenerator jitter{kJitterSeed};
};

}  // namespace Palvex::Battle::Hud
