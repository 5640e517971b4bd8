/*
 * Holds the effects on one combatant and folds them into its values. New effects wait in a queue
 * until UpdateEffects moves them into the active list, expires old ones and runs the healing
 * ticks; the read methods walk that active list on demand. Changes to the active list are finished
 * before their event is raised, so listeners that read values back see the new state. OnHPChange
 * feeds the same queue for low-HP passives and keeps a second reference to their effects to update
 * them.
 */
#include "battle/core/modules/effect_module.h"

#include <string>

#include "battle/core/battle_define.h"
#include "battle/core/contracts.h"
#include "battle/core/modules/stats_module.h"
#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::Modules::Effect {

using Define::Id;
using GameData::HeroManager;

namespace {

constexpr int32_t kShieldAndSword = Id(Define::Skill::ShieldAndSword);
constexpr int32_t kPossibilityOfStorms = Id(Define::Skill::PossibilityOfStorms);
// HealHP exists in two enumerations: this one matches an effect's id, the next picks the value
// carried by that effect.
constexpr int32_t kHealHPEffect = Id(Define::SkillEffect::HealHP);
constexpr int32_t kHealHPAttribute = Id(Define::SkillAttribute::HealHP);
constexpr int32_t kLowHPThan = Id(Define::SkillAttribute::LowHPThan);

}  // namespace

EffectModule::EffectModule(engine::GameObject* objectHost, const std::vector<UnlockedSkillPtr>* unlockedSkills)
    : objectHost(objectHost) {
  if (!objectHost) throw engine::ArgumentNullException("objectHost");
  if (unlockedSkills) {
    for (const auto& skill : *unlockedSkills) {
      if (HeroManager::GetDF_Skill(skill->SkillId()).SkillType == Id(Define::SkillType::Passive)) {
        passiveSkills.push_back(skill);
      }
    }
  }
  for (const auto& skill : passiveSkills) {
    // Gives each passive an empty entry, which is why the at() lookup in OnHPChange finds every
    // skill it visits. Emplace reports false when the id is already there.
    if (!passiveSkillEffectAdded.emplace(skill->SkillId(), std::nullopt).second) {
      throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                      std::to_string(skill->SkillId()));
    }
  }
}

void EffectModule::AddStatsModuleListener(Stats::StatsModule& statsModule) {
  hpChangedToken = statsModule.OnHPChangedEvent.Add([this](engine::GameObject* goj) { OnHPChange(goj); }, this);
}

void EffectModule::AddEffect(const SkillEffectList& effects) {
  for (const auto& e : effects) effectWaitToAdd.push_back(e);
}

// The queue must not be empty. The effect is popped before the event is raised, so a listener that
// calls back into Update can't apply it again.
void EffectModule::ApplyQueuedEffect() {
  std::shared_ptr<BaseSkillEffect> e = effectWaitToAdd.front();
  effectWaitToAdd.pop_front();
  const int32_t overlapType = HeroManager::GetDF_SkillEffect(e->SkillEffectId()).OverlapType;
  std::shared_ptr<BaseSkillEffect> active;
  for (const auto& candidate : skillEffects) {
    if (candidate->SkillEffectId() == e->SkillEffectId()) {
      active = candidate;
      break;
    }
  }
  if (overlapType == Id(Define::SkillEffectOverlapType::Override) && active) {
    active->OverrideEffect(*e);
  } else {
    skillEffects.push_back(e);
    // The routine's result is not awaited, so showing the visual doesn't hold up the update. An
    // overridden effect doesn't come through here and keeps the visual it has.
    engine::Forget(e->ShowEffectGoj(objectHost->transform()));
  }
  OnAddNewEffectEvent.Invoke(objectHost.get(), e->SkillEffectId());
}

void EffectModule::UpdateEffects() {
  std::lock_guard<std::recursive_mutex> guard(syncLock);
  // Three effects queued together thus need three updates; the one applied now is already part of
  // the walk below.
  if (!effectWaitToAdd.empty()) ApplyQueuedEffect();
  // The size is read again on each round, so a listener that empties the list through
  // DestroyAllEffect ends the loop.
  for (size_t i = 0; i < skillEffects.size();) {
    // Own reference: the effect stays alive through the erase and through listeners that clear the
    // list.
    std::shared_ptr<BaseSkillEffect> e = skillEffects[i];
    if (e->Expired()) {
      const int32_t id = e->SkillEffectId();
      e->DestroyEffectGoj();
      skillEffects.erase(skillEffects.begin() + static_cast<std::ptrdiff_t>(i));
      OnRemoveEffectEvent.Invoke(objectHost.get(), id);
      continue;  // the next effect has moved into this index
    }
    if (e->SkillEffectId() == kHealHPEffect && e->IsActionOnHalfSecond()) {
      if (auto* damageTaken = objectHost->GetComponent<IDamageTaken>()) {
        damageTaken->HealHPByPercentBaseHP(e->GetAttriuteValue(kHealHPAttribute).Value);
      }
    }
    ++i;
  }
}

// The queue is emptied at the start and the events come last, so an effect that a removal listener
// queues survives until the next update.
void EffectModule::DestroyAllEffect() {
  std::lock_guard<std::recursive_mutex> guard(syncLock);
  effectWaitToAdd.clear();
  // The ids are gathered first because the events are raised only after the list is cleared;
  // listeners then find no active effect.
  std::vector<int32_t> ids;
  ids.reserve(skillEffects.size());
  for (const auto& e : skillEffects) {
    ids.push_back(e->SkillEffectId());
    e->DestroyEffectGoj();
  }
  skillEffects.clear();
  for (int32_t id : ids) OnRemoveEffectEvent.Invoke(objectHost.get(), id);
}

float EffectModule::GetTotalAttributeValue(Define::SkillAttribute skillAttribute) const {
  const int32_t id = Id(skillAttribute);
  float total = 0;
  for (const auto& e : skillEffects) {
    if (e->HaveContainAttribute(id)) total += e->GetAttriuteValue(id).Value;
  }
  return total;
}

// Flat values are added to the base before the percents apply, whatever their order in the list,
// and percents add up instead of compounding. Base 100 with flat 20 and percents 30 and 10 gives
// 120 x 1.4 = 168. An effect that carries two of the ids counts for both.
float EffectModule::ModifyByEffects(float baseValue, std::initializer_list<int32_t> effectAttributeIds) const {
  float s = 0;
  for (const auto& e : skillEffects) {
    for (int32_t id : effectAttributeIds) {
      if (!e->HaveContainAttribute(id)) continue;
      const auto v = e->GetAttriuteValue(id);
      if (v.IsPercentBased) {
        s += v.Value / 100.0f;
      } else {
        baseValue += v.Value;
      }
    }
  }
  return s != 0 ? baseValue * (s + 1) : baseValue;
}

// Drops every listener of these two events, including those of other modules; the subscription to
// the stats module's HP event is separate and remains.
void EffectModule::RemoveAllListeners() {
  OnAddNewEffectEvent.RemoveAll();
  OnRemoveEffectEvent.RemoveAll();
}

// The object must provide an IModuleGetter. With a threshold of 30 and base HP 1000, HP 300 gives
// 30 percent and queues an effect; HP 200 only updates it to 20; HP 310 passes it 31 and empties
// the entry, so a later fall can queue a new one.
void EffectModule::OnHPChange(engine::GameObject* goj) {
  for (const auto& skill : passiveSkills) {
    const int32_t skillId = skill->SkillId();
    if (skillId != kShieldAndSword && skillId != kPossibilityOfStorms) continue;
    const float condition = skill->GetAttributeValue(kLowHPThan).Value;
    const int32_t effectId =
        skillId == kShieldAndSword ? Id(Define::SkillEffect::BonusDEF) : Id(Define::SkillEffect::BonusATKSpeed);
    const auto values = skill->GetAttributeValues({"{1}"});
    Stats::StatsModule* stats = goj->GetComponent<IModuleGetter>()->GetStatsModule();
    // Multiplied first, so that a share that is a whole percent (300 of 1000) compares exactly.
    const float percent = stats->HP() * 100.0f / stats->BaseHP();
    auto& entry = passiveSkillEffectAdded.at(skillId);
    if (entry) {
      for (const auto& e : *entry) {
        // The entry shares its instances with the queue and the active list, so the new percent
        // reaches the acting effect. This has to happen before the reset, which drops the entry's
        // references.
        if (auto* lowHP = dynamic_cast<SkillEffects::SkillEffectDurationByCondition*>(e.get())) lowHP->SetValue({percent});
      }
      if (percent > condition) entry.reset();  // the effects, now expired, leave at the next update
    }
    if (!entry && percent <= condition) {
      auto effect = std::make_shared<SkillEffects::SkillEffectDurationByLowHP>(effectId, values);
      effect->SetConditionValue({condition});
      // Threshold and current percent are both set before the effect is queued, so it has them
      // when Expired is first asked.
      effect->SetValue({percent});
      SkillEffectList added{effect};
      AddEffect(added);
      entry = std::move(added);
    }
  }
}

}  // namespace Palvex::Battle::Modules::Effect
