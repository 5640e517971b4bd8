/*
 * Runs a fighter's behaviour as a state machine in which inputs, animation events and per-frame
 * updates lead to Change, and the controller performs the switch. The states hold little
 * themselves: movement, attack and skill work is passed to the controller's modules, which each
 * state enters and exits along with itself. Attacking and casting wait for their clip's animation
 * event, act on it, and then watch the clip's progress to decide what comes next. The flags
 * recording that event are reset on Enter and Exit, so a state starts fresh each time.
 */
#include "battle/vs/state_machine/states.h"

#include "battle/vs/cast_spell/cast_spell_module.h"
#include "battle/vs/modules/attack_module.h"
#include "battle/vs/vs_controller.h"
#include "engine/animation/animator.h"
#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"

namespace Palvex::Battle::VSBattle::StateMachine {

using Input = VSBattleStateInput;

namespace {

bool Is(int32_t input, Input expected) { return input == static_cast<int32_t>(expected); }

}  // namespace

// --- Common rules ---

StateModule::StateModule(VSController* vsController) : vsController(vsController) {
  if (!vsController) throw engine::ArgumentNullException("vsController");
}

engine::Animator* StateModule::Animator() const { return vsController->VSAnimator(); }

// Names this state as the one being left.
void StateModule::Change(Battle::Modules::IStateModule* to) { vsController->ChangeState(this, to); }

// An automatic skill that is ready and in range takes precedence over the normal attack.
Battle::Modules::IStateModule* StateModule::AttackOrSkill() const {
  return vsController->IsAutoInRangeSkillReady() ? vsController->SpellCastingState() : vsController->AttackingState();
}

// The overrides call this first and then test inputs of their own. The two sets do not overlap, so
// one input asks for at most one change.
void StateModule::HandleInput(int32_t input) {
  if (Is(input, Input::CastSpell)) {
    Change(vsController->SpellCastingState());
  } else if (Is(input, Input::Stun)) {
    Change(vsController->StunningState());
  } else if (Is(input, Input::Die)) {
    Change(vsController->DyingState());
  } else if (Is(input, Input::EndGame)) {
    Change(vsController->StandingState());
  }
}

// --- Standing ---

void StandingState::Enter() {
  Animator()->SetTrigger("Stand");
  Animator()->SetSpeed(1);
}

// Clears a trigger the animator has not used yet, which could otherwise start the clip after the
// state was left.
void StandingState::Exit() { Animator()->ResetTrigger("Stand"); }

void StandingState::HandleInput(int32_t input) {
  StateModule::HandleInput(input);
  if (Is(input, Input::FoundNewTargetEnemy_InAreaAttack)) {
    Change(AttackOrSkill());
  } else if (Is(input, Input::FoundNewTargetEnemy_OutAreaAttack)) {
    Change(vsController->RunningState());
  }
}

// --- Running ---

void RunningState::Enter() {
  Animator()->SetTrigger("Run");
  vsController->MovementModule()->Enter();
}

void RunningState::Exit() {
  Animator()->ResetTrigger("Run");
  vsController->MovementModule()->Exit();
}

void RunningState::UpdateState() { vsController->MovementModule()->Update(); }

void RunningState::HandleInput(int32_t input) {
  StateModule::HandleInput(input);
  if (Is(input, Input::FoundNewTargetEnemy_InAreaAttack) || Is(input, Input::TargetEnemyEnterAreaAttack)) {
    Change(AttackOrSkill());
  } else if (Is(input, Input::TargetEnemyDead)) {
    Change(vsController->StandingState());
  }
}

// --- Attacking ---

Modules::AttackModule* AttackingState::Attack() {
  // Looked up on first use and then kept. The callers dereference the result, so the controller's
  // attack module must be a Modules::AttackModule.
  if (!attackModule) attackModule = dynamic_cast<Modules::AttackModule*>(vsController->AttackModule());
  return attackModule;
}

void AttackingState::Enter() {
  Animator()->SetTrigger("Attack");
  isAnimEvent = false;
  Attack()->Enter();
}

void AttackingState::Exit() {
  Animator()->ResetTrigger("Attack");
  isAnimEvent = false;
  Attack()->Exit();
  // A stopped routine never reaches its own last line, so WaitToAttack is cleared below; left
  // true, it would hold back the next attack.
  if (waitToAttackRt.IsValid()) vsController->StopCoroutine(waitToAttackRt);
  waitToAttackRt = {};
  Animator()->SetBool("WaitToAttack", false);
}

void AttackingState::OnAnimEvent(const std::string&) {
  isAnimEvent = true;
  Attack()->Attack();
}

void AttackingState::UpdateState() {
  Attack()->Update();
  // Until the hit event has arrived, the clip's progress is ignored.
  if (!isAnimEvent) return;
  engine::AnimatorStateInfo info = Animator()->GetCurrentAnimatorStateInfo(0);
  // During a blend the attack clip may still be the next state and not the current one.
  if (!info.IsName(AnimatorStateName)) info = Animator()->GetNextAnimatorStateInfo(0);
  // The time keeps counting over loops: 3.92 means the fourth pass is at 0.92, which is past the
  // 0.9 mark.
  const float fraction = Common::Helper::GetFractionalPart(info.normalizedTime);
  if (fraction >= 0.9f) {
    OnAnimCompleted(fraction, info.length);
    // One hit event gives one completion; without this the remaining frames above 0.9 would each
    // start another wait.
    isAnimEvent = false;
  }
}

void AttackingState::OnAnimCompleted(float percentClip, float clipLength) {
  if (vsController->IsAutoInRangeSkillReady()) {
    Change(vsController->SpellCastingState());
    return;
  }
  const float wait = Attack()->TimeWaitToAttack();
  if (wait > 0) {
    Animator()->SetBool("WaitToAttack", true);
    // The wait covers the rest of the clip plus the pause: at 0.92 of a 1 s clip with a pause of
    // 0.5 s it is 0.08 + 0.5 = 0.58 s.
    waitToAttackRt = vsController->StartCoroutine(WaitToAttackRt((1 - percentClip) * clipLength + wait));
  }
}

engine::Routine AttackingState::WaitToAttackRt(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Animator()->SetBool("WaitToAttack", false);
}

void AttackingState::HandleInput(int32_t input) {
  StateModule::HandleInput(input);
  if (Is(input, Input::FoundNewTargetEnemy_OutAreaAttack) || Is(input, Input::TargetEnemyExitAreaAttack)) {
    Change(vsController->RunningState());
  } else if (Is(input, Input::TargetEnemyDead)) {
    Change(vsController->StandingState());
  }
}

// --- Casting the skill ---

void SpellCastingState::Enter() {
  Animator()->SetTrigger("CastSpell");
  animEvent = AnimEvent::None;
  Animator()->SetSpeed(1);
  vsController->GetCastSpellModule()->Enter();
  // The cool-down starts on entry, not at the animation event, so a cast interrupted by a stun has
  // already used it up.
  vsController->GetCastSpellModule()->StartCountdownSkill();
}

void SpellCastingState::Exit() {
  Animator()->ResetTrigger("CastSpell");
  animEvent = AnimEvent::None;
  vsController->GetCastSpellModule()->Exit();
}

void SpellCastingState::OnAnimEvent(const std::string&) {
  animEvent = AnimEvent::FireAnimEvent;
  vsController->GetCastSpellModule()->CastSpell();
}

void SpellCastingState::UpdateState() {
  vsController->GetCastSpellModule()->Update();
  if (animEvent != AnimEvent::FireAnimEvent) return;
  const engine::AnimatorStateInfo info = Animator()->GetCurrentAnimatorStateInfo(0);
  // Here the time is compared without removing whole loops, and a blend into the clip does not
  // count until the clip is the current state.
  if (info.IsName(AnimatorStateName) && info.normalizedTime >= 0.9f) OnAnimCompleted();
}

void SpellCastingState::OnAnimCompleted() {
  // Set before the search, because HandleInput ignores found-target inputs until the cast is
  // complete.
  animEvent = AnimEvent::AnimCompleted;
  if (!vsController->TargetEnemy()) {
    vsController->TryLoopFindNewTarget();
    return;
  }
  Change(vsController->IsTargetInMyAreaAttack() ? vsController->AttackingState() : vsController->RunningState());
}

void SpellCastingState::HandleInput(int32_t input) {
  StateModule::HandleInput(input);
  // A new target does not cut the cast short; the common inputs handled above, such as stun or
  // death, still do.
  if (animEvent != AnimEvent::AnimCompleted) return;
  if (Is(input, Input::FoundNewTargetEnemy_InAreaAttack)) {
    Change(vsController->AttackingState());
  } else if (Is(input, Input::FoundNewTargetEnemy_OutAreaAttack)) {
    Change(vsController->RunningState());
  }
}

// --- Stunned ---

void StunningState::Enter() {
  // A flag and not a trigger, so it stays set for as long as the stun lasts and Exit clears it.
  Animator()->SetBool("Stun", true);
  Animator()->SetSpeed(1);
}

void StunningState::Exit() { Animator()->SetBool("Stun", false); }

void StunningState::HandleInput(int32_t input) {
  // A stunned fighter casts by no road: neither the automatic use nor the skill button.
  if (Is(input, Input::CastSpell)) return;
  StateModule::HandleInput(input);
  // Target inputs have no effect during a stun; the fighter goes through standing, which reacts to
  // them again.
  if (Is(input, Input::ExitStun)) Change(vsController->StandingState());
}

// --- Dying ---

void DyingState::Enter() {
  // Attack speed may have changed the animator's pace, so it is reset for the death clip.
  Animator()->SetSpeed(1);
  Animator()->SetTrigger("Die");
  vsController->DisableNavMesh();
}

}  // namespace Palvex::Battle::VSBattle::StateMachine
