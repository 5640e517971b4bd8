// EffectModule: the skill effects acting on one combatant (its host), one module per combatant,
// owned by the combatant's controller.
//
//  - Effects enter through a queue (AddEffect); the per-frame Update applies at most one queued
//    effect, then walks the active list: an expired effect leaves it (OnRemoveEffectEvent), an
//    active HealHP (1) effect heals the host by its attribute 2 percent of the base HP at each
//    half-second tick. The controller calls Update every frame before its current state.
//  - Applying an effect: when the effect's row says Override (2) and an effect of the same id is
//    active, that one takes the new values (and a timed one its new end) and the new one is
//    dropped; otherwise (None, Stack) the new one is appended, so an id may be active several
//    times and every copy counts. Either way OnAddNewEffectEvent(host, id) is raised.
//  - Low-HP passives (OnHPChange, listening to the stats module's HP changes): skills 24
//    (ShieldAndSword: BonusDEF, effect 9) and 57 (PossibilityOfStorms: BonusATKSpeed, effect 5)
//    hold an effect built from their "{1}" values while the host's HP percent is at or below
//    their attribute 24 (LowHPThan). The entry of such a skill holds its effect until the HP
//    percent has once been above the threshold; DestroyAllEffect leaves the entries alone.
//  - Reads: GetAttributeModifyValue(base, ids) adds the flat values of every active effect
//    carrying one of the ids to base and sums their percents / 100 into s, returning
//    base x (s + 1) when s is not 0; GetTotalAttributeValue sums the first value of an id over
//    the active effects, the percent flag ignored. Nothing is cached.
//
// Update (when an effect is queued or active) and DestroyAllEffect hold syncLock (re-entrant:
// listeners run under it and may call back); the other operations take no lock. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "battle/core/battle_define.h"
#include "battle/core/modules/skill_effects.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "gamedata/data/hero.h"

namespace engine {
class GameObject;
}

namespace Palvex::Battle::Modules::Stats {
class StatsModule;
}

namespace Palvex::Battle::Modules::Effect {

using SkillEffects::BaseSkillEffect;
using SkillEffects::SkillEffectList;
using UnlockedSkillPtr = std::shared_ptr<GameData::Data::UnlockedSkill>;

class EffectModule {
 public:
  // ArgumentNullException naming "objectHost" without a host; two passive skills of one id fail
  // with ArgumentException.
  EffectModule(engine::GameObject* objectHost, const std::vector<UnlockedSkillPtr>* unlockedSkills = nullptr);
  EffectModule(const EffectModule&) = delete;
  EffectModule& operator=(const EffectModule&) = delete;

  // Listens to the stats module's HP changes (OnHPChange).
  void AddStatsModuleListener(Stats::StatsModule& statsModule);
  // Queues the effects in order; applies nothing by itself.
  void AddEffect(const SkillEffectList& effects);
  void Update() {
    // Nothing queued and nothing active: nothing to apply, expire or tick (most combatants, most
    // frames).
    if (effectWaitToAdd.empty() && skillEffects.empty()) return;
    UpdateEffects();
  }
  // Drops every queued effect and removes every active one (one removal event per effect, in
  // list order).
  void DestroyAllEffect();
  float GetTotalAttributeValue(Define::SkillAttribute skillAttribute) const;
  float GetAttributeModifyValue(float baseValue, std::initializer_list<int32_t> effectAttributeIds) const {
    return skillEffects.empty() ? baseValue : ModifyByEffects(baseValue, effectAttributeIds);
  }
  void RemoveAllListeners();
  void OnHPChange(engine::GameObject* goj);

  const SkillEffectList& SkillEffects() const { return skillEffects; }
  const std::vector<UnlockedSkillPtr>& PassiveSkills() const { return passiveSkills; }
  size_t QueuedCount() const { return effectWaitToAdd.size(); }
  // The low-HP effects currently held for a passive skill id; none when the entry is empty.
  const std::optional<SkillEffectList>& PassiveSkillEffectAdded(int32_t skillId) const {
    return passiveSkillEffectAdded.at(skillId);
  }

  engine::Event<engine::GameObject*, int32_t> OnAddNewEffectEvent;
  engine::Event<engine::GameObject*, int32_t> OnRemoveEffectEvent;

 private:
  void ApplyQueuedEffect();
  void UpdateEffects();
  float ModifyByEffects(float baseValue, std::initializer_list<int32_t> effectAttributeIds) const;

  // The two lists every frame reads lie side by side.
  SkillEffectList skillEffects;
  std::deque<std::shared_ptr<BaseSkillEffect>> effectWaitToAdd;
  std::recursive_mutex syncLock;
  engine::Ref<engine::GameObject> objectHost;
  std::vector<UnlockedSkillPtr> passiveSkills;
  std::map<int32_t, std::optional<SkillEffectList>> passiveSkillEffectAdded;
  engine::EventToken hpChangedToken = 0;
};

}  // namespace Palvex::Battle::Modules::Effect
