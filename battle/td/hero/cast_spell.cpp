/*
 * Runs a hero's active skill: it starts the cooldown, loads the skill's template on demand and
 * applies the effect at a point or on heroes. Enter starts the cooldown and CastSpell, a separate
 * later call, starts the effect as a coroutine. Both kinds of cast go through SkillPrefab, which
 * keeps the load handle and the template in the module so that later casts reuse them. Loading can
 * suspend a cast, so each one checks that the hero still exists before acting on it. The factory
 * picks the kind from the skill's table row.
 */
#include "battle/td/hero/cast_spell.h"

#include <exception>
#include <utility>

#include "battle/core/battle_define.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/particle_timing.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/hero/skill_aoe.h"
#include "engine/base/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::TDBattle::Hero::Modules::CastSpell {

namespace {

// The flag is taken by shared pointer and by value, so the coroutine frame owns a share of it for
// the whole wait.
engine::Routine Countdown(float seconds, std::shared_ptr<bool> waiting) {
  co_await engine::WaitForSeconds(seconds);
  *waiting = false;
}

// Fire-and-forget casts: a failure ends that cast only and is logged.
engine::Task<void> Guarded(engine::Task<void> cast) {
  // The exception stops here, so the task kept in lastCast completes normally even when the cast
  // failed.
  try {
    co_await cast;
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
}

}  // namespace

BaseCastSpell::BaseCastSpell(UnlockedSkillPtr skill, HeroTDController* hero)
    : unlockedSkill(std::move(skill)), heroTDController(hero) {
  if (!hero) throw engine::ArgumentNullException("heroTDController");
  // The skill is dereferenced without a test, so it must not be null. The value is read once, and
  // a later change of the attribute does not alter this module's cooldown.
  timeCountdown = unlockedSkill->GetAttributeValue(Define::Id(Define::SkillAttribute::AbilityCountdown)).Value;
}

BaseCastSpell::~BaseCastSpell() = default;

void BaseCastSpell::Enter() {
  heroTDController->HeroAnimator()->SetSpeed(1);
  *waitCountdown = true;
  const int32_t skillId = unlockedSkill->SkillId();
  heroTDController->StartCountdownSkill(skillId, timeCountdown);
  heroTDController->StartCoroutine(Countdown(timeCountdown, waitCountdown));
}

void BaseCastSpell::ReleaseAsset() {
  // A hero that never cast has no handle to release.
  if (loadSkillPrf.IsValid()) loadSkillPrf.Release();
}

engine::Task<engine::Prefab> BaseCastSpell::SkillPrefab(HeroTDController*, BaseCastSpell* self) {
  if (!self->skillPrefab.IsValid()) {
    // The handle is tested apart from the template: a cast that begins while the first load is
    // still running awaits the same handle and starts no second load.
    if (!self->loadSkillPrf.IsValid()) {
      const auto& row = GameData::HeroManager::GetDF_Skill(self->unlockedSkill->SkillId());
      self->loadSkillPrf = engine::Assets::LoadPrefab(row.Prefab);
    }
    engine::Prefab loaded = co_await self->loadSkillPrf;
    // Tested again because another cast may have stored the template while this one was suspended.
    if (!self->skillPrefab.IsValid()) self->skillPrefab = loaded;
  }
  co_return self->skillPrefab;
}

// Moves the cast into the guard and replaces the previous task, so LastCast refers to the newest
// cast only.
void BaseCastSpell::Start(engine::Task<void> cast) { lastCast = Guarded(std::move(cast)); }

// --- Point area ---

void CastSpellOnTargetPositionModule::Update() {
  engine::Transform* t = heroTDController->transform();
  const engine::Vector3 d = targetPosition - t->position();
  // A target exactly at the hero's position gives no direction to turn to, so the rotation stays.
  if (d.sqrMagnitude() == 0) return;
  t->SetRotation(engine::Quaternion::Slerp(t->rotation(), engine::Quaternion::LookRotation(d), engine::Time::deltaTime() * 5.0f));
}

void CastSpellOnTargetPositionModule::CastSpell() { Start(Cast(heroTDController, this)); }

engine::Task<void> CastSpellOnTargetPositionModule::Cast(HeroTDController* hero, CastSpellOnTargetPositionModule* self) {
  // Copied before the first suspension, so a SetPositionTarget call during the load does not move
  // a cast already under way.
  const engine::Vector3 at = self->targetPosition;
  engine::Prefab prefab = co_await SkillPrefab(hero, self);
  engine::Ref<HeroTDController> alive(hero);
  // The load may have taken several frames. An invalid template or a hero destroyed meanwhile ends
  // the cast quietly, without an exception.
  if (!prefab.IsValid() || !alive) co_return;
  engine::GameObject* skill = engine::Instantiate(prefab);
  skill->transform()->SetPosition(at);
  if (auto* aoe = skill->GetComponent<SkillAOEController>()) aoe->Init(hero, self->unlockedSkill);
}

// --- Instant ---

void InstantActivationCastSpellOnTargetGoj::CastSpell() { Start(Cast(heroTDController, this)); }

engine::Task<void> InstantActivationCastSpellOnTargetGoj::Cast(HeroTDController* hero, InstantActivationCastSpellOnTargetGoj* self) {
  // The result is not needed here, because SkillPrefab also stores the template in the module,
  // where AddPs picks it up.
  co_await SkillPrefab(hero, self);
  engine::Ref<HeroTDController> alive(hero);
  if (!alive) co_return;
  const auto& skill = self->unlockedSkill;
  switch (static_cast<Define::Skill>(skill->SkillId())) {
    case Define::Skill::IceBow:
      hero->ActivationSkill()->AddActivationSkill(skill, skill->GetAttributeValue(std::string_view("{0}")).Value);
      self->AddPs(hero->gameObject());
      break;
    case Define::Skill::SpiritualEncouragement:
      for (HeroTDController* mate : hero->FindAllTeammate()) {
        // Built inside the loop, so each teammate gets an effect object of its own rather than
        // sharing one.
        Battle::Modules::Effect::SkillEffects::SkillEffectList effects{
            std::make_shared<Battle::Modules::Effect::SkillEffects::SkillEffectDurationInSeconds>(
                Define::Id(Define::SkillEffect::BonusATKSpeed), skill->GetAttributeValues({"{0}", "{1}"}))};
        mate->GetEffectModule()->AddEffect(effects);
        self->AddPs(mate->gameObject());
      }
      break;
    default:
      break;
  }
}

void InstantActivationCastSpellOnTargetGoj::AddPs(engine::GameObject* target) {
  // Without a template only the visual is left out; the skill's effect is applied all the same.
  if (!skillPrefab.IsValid()) return;
  engine::GameObject* visual = engine::Instantiate(skillPrefab, target->transform());
  // The visual is a child of the target and is not pooled, so its destruction is scheduled right
  // after it is made, once its own duration has passed.
  engine::Destroy(visual, Battle::VisualDuration(visual));
}

// --- Factory ---

std::unique_ptr<ICastSpellModule> CastSpellFactory::CreateCastSpellModule(const UnlockedSkillPtr& unlockedSkill,
                                                                          HeroTDController* heroTDController) {
  const auto& row = GameData::HeroManager::GetDF_Skill(unlockedSkill->SkillId());
  switch (static_cast<Define::SkillHowTo>(row.SkillHowTo)) {
    case Define::SkillHowTo::InstantActivation:
      return std::make_unique<InstantActivationCastSpellOnTargetGoj>(unlockedSkill, heroTDController);
    case Define::SkillHowTo::PointArea:
      return std::make_unique<CastSpellOnTargetPositionModule>(unlockedSkill, heroTDController);
    default:
      // The hero's InitModule does not catch this, so a skill row with another value makes the
      // hero's Init fail.
      throw engine::NotImplementedException("CreateCastSpellModule " + std::to_string(row.SkillHowTo));
  }
}

}  // namespace Palvex::TDBattle::Hero::Modules::CastSpell
