// A fighter model's clips with their event settings, as its template holds them
// (VSBattleAnimClipSO, one per model, shared by every fighter of the model).
//
//  - Each entry's Type member name ("Attack", "Run", "Death", ...) is the name of the clip of the
//    fighters' template animation controller that the entry's clip replaces.
//  - Three types carry an event, at clip length x NormalizedTimeToInvokeEvent, calling the
//    fighter's relay of that name: Attack "OnAttackAnimationEvent", Death "OnDieAnimationEvent",
//    CastSpell "OnSpellAnimationEvent"; every other type has no event (the empty name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace Palvex::Battle::VSBattle {

struct VSBattleAnimClipEvent {
  enum class ClipType : int32_t {
    None = 0,
    FightStanding = 1,
    Run = 2,
    Attack = 3,
    Death = 4,
    CastSpell = 5,
    WaitToAttack = 6,
    Stun = 7,
  };

  std::shared_ptr<engine::AnimationClip> Clip;
  ClipType Type = ClipType::None;
  float NormalizedTimeToInvokeEvent = 0.5f;

  std::string GetFunctionName() const;
  // The member name of the type ("Attack"), empty for an unknown value.
  static std::string TypeName(ClipType type);
};

}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::BattleData {

struct VSBattleAnimClipSO {
  std::vector<VSBattle::VSBattleAnimClipEvent> AnimClipEvents;
};

}  // namespace Palvex::Battle::BattleData
