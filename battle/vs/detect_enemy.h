// The trigger relays of the squad battle. Each sits on a trigger's object and tells its listeners
// which fighters (objects on the Hero or Monster layer) came in and went out.
//
//  - VSDetectEnemyEnterExit, on a fighter's attack-range trigger: an entry is reported when the
//    fighter that came in has HP above 0; an exit always. The side is not looked at: team mates
//    are reported too.
//  - DetectHeroInOutAreaAttack: heroes only (Hero layer, a hero fighter with HP above 0), entries
//    and exits alike. Nothing attaches it; it is there for scene set-ups.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace Palvex::Battle::VSBattle {

class VSDetectEnemyEnterExit : public engine::Component,
                               public engine::ITriggerEnterHandler,
                               public engine::ITriggerExitHandler {
 public:
  engine::Event<engine::GameObject*> OnEnemyEnter;
  engine::Event<engine::GameObject*> OnEnemyExit;

  // The event lists exist from construction; kept for the fighter's set-up.
  void Init() {}
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

class DetectHeroInOutAreaAttack : public engine::Component,
                                  public engine::ITriggerEnterHandler,
                                  public engine::ITriggerExitHandler {
 public:
  engine::Event<engine::GameObject*> OnHeroEnter;
  engine::Event<engine::GameObject*> OnHeroExit;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Whether the object lies on the Hero or the Monster layer.
bool IsFighterLayer(const engine::GameObject* object);

}  // namespace Palvex::Battle::VSBattle
