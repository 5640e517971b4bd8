// The squad fighter's states: standing, running to the target, attacking it, casting the arena
// skill, stunned, dying. Each is made once per fighter; a state changes the fighter's state only
// through VSController::ChangeState, naming itself as the state it leaves.
//
// Every state first applies the rules valid in all states, then its own (the two sets never share
// an input):
//   CastSpell -> spell casting (also from spell casting, which restarts the cast and its
//   cool-down), Stun -> stunned, Die -> dying, EndGame -> standing; an input naming the current
//   state exits and re-enters it. A stunned fighter ignores CastSpell: it casts by no road.
//
//   standing   target found inside the range -> the skill when an automatic in-range skill is
//              ready (VSController::IsAutoInRangeSkillReady), else attacking; outside -> running
//   running    found inside, or the target entered the range -> the skill or attacking; the last
//              enemy died -> standing. Runs the movement module.
//   attacking  found outside, or the target left the range -> running; the last enemy died ->
//              standing. The swing's hit event lands the attack; once the swing is 90 % played
//              (the next animator state is read while a transition runs, later loops count too),
//              a ready skill is cast, else a pause of the rest of the clip plus TimeWaitToAttack
//              holds "WaitToAttack" while the attack module asks for one.
//   casting    starts the cool-down when entered; the fire event casts; once "SpellCasting" is
//              90 % played the cast is complete: without a target the search loop starts and the
//              state waits for a target found inside (-> attacking) or outside (-> running);
//              with one it goes to attacking when the target is in range, else running.
//   stunned    "Stun" held; ExitStun -> standing.
//   dying      "Die"; the fighter's agent and obstacle are switched off; only the common rules.
//
// Animator parameters: triggers "Stand", "Run", "Attack", "CastSpell", "Die"; bools
// "WaitToAttack" and "Stun"; state names "NormalAttack" and "SpellCasting" on layer 0.
#pragma once

#include <cstdint>
#include <string>

#include "battle/core/contracts.h"
#include "battle/vs/vs_battle_state_input.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}

namespace Palvex::Battle::VSBattle {
class VSController;
namespace Modules {
class AttackModule;
}
}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::VSBattle::StateMachine {

class StateModule : public Battle::Modules::IStateModule {
 public:
  // ArgumentNullException naming "vsController" without a fighter.
  explicit StateModule(VSController* vsController);

  // The rules valid in every state.
  void HandleInput(int32_t input) override;

 protected:
  engine::Animator* Animator() const;
  void Change(Battle::Modules::IStateModule* to);
  // The spell-casting state when an automatic in-range skill is ready, else the attacking state.
  Battle::Modules::IStateModule* AttackOrSkill() const;

  VSController* vsController;
};

class StandingState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t input) override;
  void UpdateState() override {}
  void OnAnimEvent(const std::string&) override {}
};

class RunningState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t input) override;
  void UpdateState() override;
  void OnAnimEvent(const std::string&) override {}
};

class AttackingState : public StateModule {
 public:
  static constexpr const char* AnimatorStateName = "NormalAttack";

  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t input) override;
  void UpdateState() override;
  void OnAnimEvent(const std::string& arg) override;

  bool IsAnimEvent() const { return isAnimEvent; }
  bool IsWaitingToAttack() const { return waitToAttackRt.IsRunning(); }

 private:
  void OnAnimCompleted(float percentClip, float clipLength);
  Modules::AttackModule* Attack();
  engine::Routine WaitToAttackRt(float seconds);

  bool isAnimEvent = false;
  engine::Coroutine waitToAttackRt;
  Modules::AttackModule* attackModule = nullptr;
};

class SpellCastingState : public StateModule {
 public:
  static constexpr const char* AnimatorStateName = "SpellCasting";
  enum class AnimEvent { None = 0, FireAnimEvent = 1, AnimCompleted = 2 };

  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t input) override;
  void UpdateState() override;
  void OnAnimEvent(const std::string& arg) override;

  AnimEvent CurrentAnimEvent() const { return animEvent; }

 private:
  void OnAnimCompleted();

  AnimEvent animEvent = AnimEvent::None;
};

class StunningState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t input) override;
  void UpdateState() override {}
  void OnAnimEvent(const std::string&) override {}
};

class DyingState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override {}
  void UpdateState() override {}
  void OnAnimEvent(const std::string&) override {}
};

}  // namespace Palvex::Battle::VSBattle::StateMachine
