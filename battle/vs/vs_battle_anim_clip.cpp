/*
 * Turns a clip type into text through two stateless switches: the name of the method its event
 * calls, and the type's own member name.
 */
#include "battle/vs/vs_battle_anim_clip.h"

namespace Palvex::Battle::VSBattle {

std::string VSBattleAnimClipEvent::GetFunctionName() const {
  switch (Type) {
    case ClipType::Attack:
      return "OnAttackAnimationEvent";
    case ClipType::Death:
      return "OnDieAnimationEvent";
    case ClipType::CastSpell:
      return "OnSpellAnimationEvent";
    default:
      return "";
  }
}

std::string VSBattleAnimClipEvent::TypeName(ClipType type) {
  switch (type) {
    case ClipType::None:
      return "None";
    case ClipType::FightStanding:
      return "FightStanding";
    case ClipType::Run:
      return "Run";
    case ClipType::Attack:
      return "Attack";
    case ClipType::Death:
      return "Death";
    case ClipType::CastSpell:
      return "CastSpell";
    case ClipType::WaitToAttack:
      return "WaitToAttack";
    case ClipType::Stun:
      return "Stun";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new member lacks a case.
  return "";
}

}  // namespace Palvex::Battle::VSBattle
