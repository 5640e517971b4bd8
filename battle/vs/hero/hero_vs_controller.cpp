/*
 * Builds a hero fighter for either side and decides when it casts its skill unasked. Init stores
 * the hero's data, then lets the base assemble the fighter from the create functions below, which
 * read that data back. The spell module is owned by the base, while this class keeps a plain
 * pointer to it for releasing loads. One coroutine drives automatic casting and hands its
 * decisions to the state machine as CastSpell input, so casts it asks for go through the current
 * state.
 */
#include "battle/vs/hero/hero_vs_controller.h"

#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/cast_spell/skill_helper.h"
#include "battle/vs/hero/hero_cast_spell_module.h"
#include "battle/vs/modules/attack_module.h"
#include "battle/vs/modules/movement_module.h"
#include "battle/vs/skill_bar.h"
#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::VSBattle {

using Define::Id;
using Define::Skill;

HeroVSController::HeroVSController() = default;
HeroVSController::~HeroVSController() = default;

void HeroVSController::Init(int32_t unlockedHeroId, int32_t heroId, int32_t team,
                            std::vector<GameData::Data::HeroAttribute> heroAttributes,
                            std::vector<UnlockedSkillPtr> unlockedSkills, ObserverManager* observerManager) {
  // The create functions read these members, so all four are set before the base Init. The
  // parameters have the same names, hence this->.
  this->heroId = heroId;
  this->unlockedHeroId = unlockedHeroId;
  this->heroAttributes = std::move(heroAttributes);
  this->unlockedSkills = std::move(unlockedSkills);
  VSController::Init(team, observerManager);
  // InitModule has only selected the standing state; its Enter runs here, once the base Init has
  // finished.
  CurrentState()->Enter();
}

void HeroVSController::InitModule() {
  VSController::InitModule();
  // Comes after the base call because the standing state has to exist before it can be selected.
  SetCurrentState(StandingState());
}

void HeroVSController::OnGameReady() {
  ManualAddEnemiesInMyAreaAttack();
  TryLoopFindNewTarget();
  // Team 1 is not switched on here and keeps the flag it has.
  if (Team() == 2) SetIsAutoSkill(true);
}

void HeroVSController::SetIsAutoSkill(bool value) {
  // The flag is stored even for a hero without a skill, so IsAutoSkill can be true while no
  // routine runs.
  isAutoSkill = value;
  if (!HaveSkill()) return;
  // The running routine is stopped before a new one starts, so switching on twice still leaves a
  // single caster. Switching off leaves an empty handle.
  if (tryAutoCastSpellRt.IsValid()) StopCoroutine(tryAutoCastSpellRt);
  tryAutoCastSpellRt = value ? StartCoroutine(TryAutoCastSpell()) : engine::Coroutine{};
}

void HeroVSController::EndGame() {
  VSController::EndGame();
  if (tryAutoCastSpellRt.IsValid()) StopCoroutine(tryAutoCastSpellRt);
  // Only the routine ends here; isAutoSkill keeps its value.
  tryAutoCastSpellRt = {};
}

void HeroVSController::OnDestroy() {
  // Done before the base teardown, while the module this plain pointer refers to is still there.
  // It is null for a hero without an arena skill.
  if (heroCastSpellModule) heroCastSpellModule->ReleaseLoads();
  VSController::OnDestroy();
}

// Needs a spell module, which SetIsAutoSkill checks through HaveSkill before starting it. The
// skill id is read once, since the module's skill decides the branch for the whole run.
engine::Routine HeroVSController::TryAutoCastSpell() {
  const int32_t skillId = GetCastSpellModule()->SkillId();
  while (true) {
    co_await engine::WaitUntil([this] { return !IsWaitSkillCountdown() && CurrentState() != SpellCastingState(); });
    // The wait above lets a stunned or dying hero through, so those states are filtered here and
    // tried again next frame.
    const bool disabled = CurrentState() == StunningState() || CurrentState() == DyingState();
    if (!disabled) {
      if (Common::SkillHelper::IsRangedSpellCastOnEnemy(skillId)) {
        if (TargetEnemy()) HandleInput(VSBattleStateInput::CastSpell);
      } else if (Common::SkillHelper::IsCastSpellWhenTargetEnemyInAreaAttack(skillId)) {
        // The states cast it when the target is in range.
      } else if (skillId == Id(Skill::ConnectionWithNature) || skillId == Id(Skill::SacrificeForRecovery)) {
        // The cast drops the fraction: a HealHP of 25.8 gives a threshold of 25. The same value
        // thus sets both the size of the heal and the loss that triggers it.
        const auto percent = static_cast<int32_t>(
            GetCastSpellModule()->unlockedSkill()->GetAttributeValue(Id(Define::SkillAttribute::HealHP)).Value);
        if (HaveAlliesHavePercentLostGreaterThan(percent)) {
          HandleInput(VSBattleStateInput::CastSpell);
        } else {
          co_await engine::WaitForSeconds(0.1f);
        }
      } else if (skillId == Id(Skill::LifeSummoning)) {
        // The comparison is strict, so a hero that has lost exactly 30 percent does not cast yet.
        if (GetStatsModule()->PercentHPLost() > 30) {
          HandleInput(VSBattleStateInput::CastSpell);
        } else {
          co_await engine::WaitForSeconds(0.1f);
        }
      }
    }
    // Reached on every pass, whichever branch ran. Without it, a pass that neither casts nor waits
    // would loop again within the same frame and never give control back.
    co_await engine::WaitForEndOfFrame();
  }
}

void HeroVSController::OnSpellAnimationEvent(const std::string& arg) {
  // Events naming another fighter are dropped first. One that arrives after the hero has left the
  // casting state, for example through a stun, is dropped by the next check.
  if (!IsMine(arg)) return;
  if (CurrentState() && CurrentState() == SpellCastingState()) CurrentState()->OnAnimEvent(arg);
}

// --- Creation operations ---

std::unique_ptr<VSController::EffectModule> HeroVSController::CreateEffectModule() {
  // Receives the address of the member vector, not a copy.
  return std::make_unique<EffectModule>(gameObject(), &unlockedSkills);
}

std::unique_ptr<VSController::StatsModule> HeroVSController::CreateStatsModule(EffectModule* effects) {
  // The battle's own generators: a player's hero by its unlocked-hero id, an opponent's fresh.
  auto random =
      unlockedHeroId > 0 ? BattleRandom::HeroCritRateRandom(unlockedHeroId) : BattleRandom::OpponentCritRateRandom();
  auto stats = std::make_unique<Battle::Modules::Stats::HeroStatsModule>(gameObject(), effects, std::move(random));
  stats->Init(heroId, heroAttributes);
  return stats;
}

std::unique_ptr<VSController::IStateModule> HeroVSController::CreateAttackingState() {
  return std::make_unique<VSBattle::StateMachine::AttackingState>(this);
}
std::unique_ptr<VSController::IStateModule> HeroVSController::CreateStandingState() {
  return std::make_unique<VSBattle::StateMachine::StandingState>(this);
}
std::unique_ptr<VSController::IStateModule> HeroVSController::CreateRunningState() {
  return std::make_unique<VSBattle::StateMachine::RunningState>(this);
}
// The one state with a hero version; the others created here are the shared ones.
std::unique_ptr<VSController::IStateModule> HeroVSController::CreateDyingState() {
  return std::make_unique<Hero::StateMachine::DyingState>(this);
}
std::unique_ptr<VSController::IStateModule> HeroVSController::CreateStunningState() {
  return std::make_unique<VSBattle::StateMachine::StunningState>(this);
}
std::unique_ptr<VSController::IStateModule> HeroVSController::CreateSpellCastingState() {
  return std::make_unique<VSBattle::StateMachine::SpellCastingState>(this);
}
std::unique_ptr<VSController::IModule> HeroVSController::CreateMovementModule() {
  return std::make_unique<Modules::MovementModule>(this);
}
std::unique_ptr<VSController::ActivationSkillModule> HeroVSController::CreateActivationSkillModule() {
  return std::make_unique<ActivationSkillModule>(this, &unlockedSkills);
}

// Takes the first match in the order of unlockedSkills and ignores later ones. Both conditions
// must hold, so a passive arena skill is passed over.
std::unique_ptr<VSBattle::CastSpellModule> HeroVSController::CreateCastSpellModule() {
  // Cleared first so that a hero without a matching skill does not keep an old pointer.
  heroCastSpellModule = nullptr;
  for (const auto& skill : unlockedSkills) {
    const auto& row = GameData::HeroManager::GetDF_Skill(skill->SkillId());
    if (row.SkillType == Id(Define::SkillType::Proactive) && row.SkillUsage == Id(Define::SkillUsage::Arena)) {
      auto module = std::make_unique<Hero::CastSpellModule>(this, skill);
      // The pointer stays valid after the return, because moving the unique_ptr does not move the
      // module itself.
      heroCastSpellModule = module.get();
      return module;
    }
  }
  return nullptr;
}

std::unique_ptr<VSController::IModule> HeroMeleeVSController::CreateAttackModule() {
  // The pool needs its template before it can make the three particles.
  hitObjectPooler.prfObject = prfHitPs;
  hitObjectPooler.AddPoolObject(3);
  return std::make_unique<Hero::AttackMeleeModule>(this);
}

std::unique_ptr<VSController::IModule> HeroRangedVSController::CreateAttackModule() {
  // The pooler takes its template at construction, so PrfProjectilePs has to be set by now.
  ProjectileObjectPooler = std::make_unique<Kordan::Common::KordanObjectPooler2<ProjectileMover>>(PrfProjectilePs);
  ProjectileObjectPooler->AddPoolObject(3);
  return std::make_unique<Hero::AttackRangedModule>(this);
}

}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::VSBattle::Hero::StateMachine {

DyingState::DyingState(HeroVSController* hero) : VSBattle::StateMachine::DyingState(hero), hero(hero) {}

void DyingState::Enter() {
  if (hero->Team() == 1) {
    // A scene without a skill bar is accepted; the hero then simply dies.
    if (IArenaSkillBar* bar = FindArenaSkillBar()) bar->DisableSkill(hero->HeroId());
  }
  VSBattle::StateMachine::DyingState::Enter();
}

}  // namespace Palvex::Battle::VSBattle::Hero::StateMachine
