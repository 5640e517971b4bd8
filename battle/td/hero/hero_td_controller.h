// The tower-defence hero: a scene object set on a pedestal that never moves. It keeps the monsters
// inside its battle attack radius in the order they entered (a trigger sphere, DetectMonsterEnterExit),
// hits the first of them with its normal attack (melee or ranged) and casts its one tower-defence
// skill when told to or, with auto play on, whenever the cooldown allows.
//
//  - Init (once, by the deployment): the passive skills (Passive rows, in the unlocked order) go to
//    the effect module, the hero stats module takes the crit generator, then the attack module, the
//    activation skills, and the skill: the first unlocked TD Proactive skill (a non-zero id) gets a
//    cast-spell module; without one the hero simply has none. The range trigger child
//    "AttackCollider" (radius = battle attack radius in world units), the attack sound, the clip
//    events (each carrying the hero object's unique name) and the override controller follow; the
//    hero is standing.
//  - Every frame: the effect module's update, then the current state's.
//  - Range: a monster entering with HP above 0 joins the list and hears OnMonsterDead and
//    OnMonsterRemoveOnMap; one leaving drops out (its removal listener stays until that event
//    fires). A death or removal drops it, has the attack module pick again and gives MonsterDead or
//    MonsterExit. The target is the list's first entry, picked on entering the attack, at every hit
//    event and after a death or removal; a target that only walks out stays until the next pick.
//
//      Standing   --MonsterEnter--> Attacking       Standing  --CastSpell--> SpellCasting
//      Attacking  --MonsterExit/Dead, list empty, not inside a swing's hit--> Standing
//      Attacking  --CastSpell--> SpellCasting (also mid-swing)
//      SpellCasting ignores every input; at 0.9 of the cast it goes to Attacking (list not empty)
//      or Standing.
//
//    A swing's hit event sets isAnimEvent; at 0.9 of the swing the swing completes: Standing with
//    an empty list, else the wait of the attack module's TimeWaitToAttack before the next one.
//  - Auto play: a routine waits until no cooldown runs and no cast is under way, casts at the
//    attack target (attacking, alive) or else the nearest living monster on the map (point-area
//    skills aim at its position), and checks again at the end of every frame. EndGame stops it.
//  - Damage and heals are reported to the battle's observers at the hero's position.
//
// Main thread only; state changes hold TDController's re-entrant lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/contracts.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/td/td_battle_screen.h"
#include "battle/td/td_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/random.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "foundation/core/object_pool.h"

namespace Palvex::Battle {
class ProjectileMover;
}

namespace Palvex::TDBattle {

class MonsterTDController;
class HeroTDController;

namespace Hero::Modules::Attack {
class AttackModule;
}
namespace Hero::Modules::CastSpell {
class ICastSpellModule;
}

// The range trigger: reports colliders of the monster layer entering (alive) and leaving.
class DetectMonsterEnterExit : public engine::Component,
                               public engine::ITriggerEnterHandler,
                               public engine::ITriggerExitHandler {
 public:
  engine::Event<engine::GameObject*> OnMonsterEnter;
  engine::Event<engine::GameObject*> OnMonsterExit;

  void Init(int32_t monsterLayer) { this->monsterLayer = monsterLayer; }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  int32_t monsterLayer = 0;
};

namespace Hero::Modules::StateMachine {

class StateModule : public Battle::Modules::IStateModule {
 public:
  enum class Input : int32_t { None = 0, MonsterEnter = 1, MonsterExit = 2, MonsterDead = 3, CastSpell = 4 };
  struct AnimParameter {
    static constexpr const char* Attack = "Attack";
    static constexpr const char* WaitToAttack = "WaitToAttack";
    static constexpr const char* CastSpell = "CastSpell";
  };
  // ArgumentNullException naming "heroController" without an owner.
  explicit StateModule(HeroTDController* heroTDController);

 protected:
  HeroTDController* heroTDController;
};

class StandingState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override {}
  void HandleInput(int32_t input) override;
  void UpdateState() override {}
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

 private:
  void OnAnimCompleted(float percentClip, float clipLength);
  engine::Routine WaitToAttack(float seconds);

  bool isAnimEvent = false;
  engine::Coroutine waitToAttackRt;
};

class SpellCastingState : public StateModule {
 public:
  static constexpr const char* AnimatorStateName = "SpellCasting";
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void HandleInput(int32_t) override {}
  void UpdateState() override;
  void OnAnimEvent(const std::string& arg) override;

 private:
  bool isAnimEvent = false;
};

}  // namespace Hero::Modules::StateMachine

class HeroTDController : public Battle::TDBattle::TDController,
                         public Battle::IModuleGetter,
                         public GUI::Effect::IEffectUIGetter,
                         public GUI::HPBar::IHPBar,
                         public engine::IAnimationEventReceiver,
                         public ITDHero {
 public:
  static constexpr const char* kAttackEventFunction = "OnAttackAnimationEvent";
  static constexpr const char* kSpellEventFunction = "OnSpellAnimationEvent";

  struct HeroAnimClipEvent {
    enum class ClipType : int32_t { None = 0, FightStanding = 1, Attack = 2, CastSpell = 3, WaitToAttack = 4 };
    ClipType Type = ClipType::None;
    std::shared_ptr<engine::AnimationClip> Clip;
    float NormalizedTimeToInvokeEvent = 0.5f;
    // "OnAttackAnimationEvent", "OnSpellAnimationEvent" or empty.
    std::string GetFunctionName() const;
    static const char* TypeName(ClipType type);
  };

  // Set in the template.
  std::shared_ptr<const engine::RuntimeAnimatorController> runtimeAnimator;
  std::shared_ptr<const engine::AudioClip> AudioClipAttack;
  std::vector<HeroAnimClipEvent> HeroAnimClipEvents;
  float EffectUIOffsetY = 2.6f;
  float HPBarOffsetY = 2.2f;

  HeroTDController();
  ~HeroTDController() override;

  void Init(int32_t unlockedHeroId, int32_t heroId, const std::vector<GameData::Data::HeroAttribute>& heroAttributes,
            const std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>>& unlockedSkills,
            std::shared_ptr<engine::RandomGenerator> critRateRandom);

  // ITDHero.
  int32_t HeroId() const override { return heroId; }
  int32_t UnlockedHeroId() const override { return unlockedHeroId; }
  // (heroId, skillId, abilityCountdown) when the skill cooldown starts.
  engine::Event<int32_t, int32_t, float>& OnStartCountdownSkillEvt() override { return onStartCountdownSkillEvt; }
  void OnCastSpell(engine::Vector3 position) override;
  void OnCastSpell() override;
  void SetIsAutoSkill(bool value) override;
  void EndGame() override;

  bool HaveSkill() const { return castSpellModule != nullptr; }
  float AreaAttackRadius() const { return heroStatsModule->BattleATKRadius(); }
  bool IsWaitSkillCountdown() const;
  bool IsAutoSkill() const { return isAutoSkill; }

  // Range and monster events.
  void OnMonsterEnter(engine::GameObject* monster);
  void OnMonsterExit(engine::GameObject* monster);
  void OnMonsterDead(MonsterTDController* monster);
  void OnMonsterRemoveOnMap(MonsterTDController* monster);
  void HandleInput(Hero::Modules::StateMachine::StateModule::Input input);

  // Clip events.
  void OnAttackAnimationEvent(const std::string& arg);
  void OnSpellAnimationEvent(const std::string& arg);
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  // From the cast-spell module.
  void StartCountdownSkill(int32_t skillId, float abilityCountdown);
  void OnCompleteCountdownSkill(int32_t) {}
  // Every active hero of the scene but this one.
  std::vector<HeroTDController*> FindAllTeammate() const;

  // IDamageTaken.
  void TakeDamage(Battle::DamageInfo damageInfo) override;
  void TakeSpellDamage(float value) override;
  void TakeSpellDamageByPercentHPCurrent(float percent) override;
  void HealHPFlat(float value) override;

  Battle::Modules::Stats::StatsModule* GetStatsModule() override { return statsModule; }
  Battle::Modules::Effect::EffectModule* GetEffectModule() override { return effectModule.get(); }
  float GetEffectUIOffsetY() override { return EffectUIOffsetY; }
  engine::Vector3 GetHPBarScreenPosition() override;
  engine::Vector3 GetHPBarWorldPosition() override;
  Define::Color32 GetHPBarFillColor() override;

  // The parts.
  const std::vector<MonsterTDController*>& ListMonsters() const { return listMonsters; }
  Battle::Modules::Stats::HeroStatsModule* HeroStats() const { return heroStatsModule.get(); }
  Hero::Modules::Attack::AttackModule* Attack() const { return attackModule.get(); }
  Hero::Modules::CastSpell::ICastSpellModule* CastSpellModule() const { return castSpellModule.get(); }
  Battle::Modules::ActivationSkill::ActivationSkillModule* ActivationSkill() const { return activationSkillModule.get(); }
  const std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>>& UnlockedSkills() const { return unlockedSkills; }
  engine::Animator* HeroAnimator() const { return heroAnimator.get(); }
  engine::AudioSource* AudioAttack() const { return audioAttack.get(); }
  engine::GameObject* AttackCollider() const { return attackCollider.get(); }
  Hero::Modules::StateMachine::StandingState* Standing() const { return standingStateModule.get(); }
  Hero::Modules::StateMachine::AttackingState* Attacking() const { return attackingStateModule.get(); }
  Hero::Modules::StateMachine::SpellCastingState* SpellCasting() const { return spellCastingStateModule.get(); }

  void Update() override;
  void OnDestroy() override;

 protected:
  virtual std::unique_ptr<Hero::Modules::Attack::AttackModule> CreateAttackModule();

 private:
  void InitModule(const std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>>& unlockedSkills,
                  std::shared_ptr<engine::RandomGenerator> critRateRandom);
  void InitStateModule(const std::vector<GameData::Data::HeroAttribute>& heroAttributes);
  void InitAttackCollider();
  void InitAudioSource();
  void InitAnimation();
  void Report(Battle::DamageInfo info);
  void RemoveFromList(MonsterTDController* monster);
  MonsterTDController* AutoPickMonsterForSkill() const;
  engine::Routine TryAutoCastSpell();

  int32_t heroId = 0;
  int32_t unlockedHeroId = 0;
  std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> unlockedSkills;
  std::vector<MonsterTDController*> listMonsters;
  engine::Ref<engine::Animator> heroAnimator;
  engine::Ref<engine::GameObject> attackCollider;
  engine::Ref<engine::AudioSource> audioAttack;
  engine::Coroutine tryAutoCastSpellRt;
  bool isAutoSkill = false;
  engine::Event<int32_t, int32_t, float> onStartCountdownSkillEvt;

  std::unique_ptr<Battle::Modules::Effect::EffectModule> effectModule;
  std::unique_ptr<Battle::Modules::Stats::HeroStatsModule> heroStatsModule;
  std::unique_ptr<Hero::Modules::Attack::AttackModule> attackModule;
  std::unique_ptr<Battle::Modules::ActivationSkill::ActivationSkillModule> activationSkillModule;
  std::unique_ptr<Hero::Modules::CastSpell::ICastSpellModule> castSpellModule;
  std::unique_ptr<Hero::Modules::StateMachine::StandingState> standingStateModule;
  std::unique_ptr<Hero::Modules::StateMachine::AttackingState> attackingStateModule;
  std::unique_ptr<Hero::Modules::StateMachine::SpellCastingState> spellCastingStateModule;
};

// Hits with a pooled hit visual on the target and damages up to two living monsters around it.
class HeroMeleeTDController : public HeroTDController {
 public:
  // Set in the template.
  engine::Prefab prfHitPs;
  Kordan::Common::KordanObjectPooler3 hitObjectPooler;

 protected:
  std::unique_ptr<Hero::Modules::Attack::AttackModule> CreateAttackModule() override;
};

// Fires a pooled homing projectile from its fire point at the target.
class HeroRangedTDController : public HeroTDController {
 public:
  // Set in the template.
  engine::Prefab prfProjectilePs;
  engine::Ref<engine::GameObject> FirePoint;
  std::unique_ptr<Kordan::Common::KordanObjectPooler2<Battle::ProjectileMover>> ProjectileObjectPooler;

 protected:
  std::unique_ptr<Hero::Modules::Attack::AttackModule> CreateAttackModule() override;
};

}  // namespace Palvex::TDBattle
