/*
 * Keeps the list of active skills on an attacker. The constructor seeds it with qualifying
 * passives through the same AddActivationSkill that later callers use, and a duration additionally
 * starts a coroutine on the host that ends in RemoveActivationSkill.
 */
#include "battle/core/modules/activation_skill_module.h"

#include <algorithm>

#include "battle/core/battle_define.h"
#include "engine/base/exceptions.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::Modules::ActivationSkill {

using Define::Id;
using Define::Skill;

namespace {

bool IsOnHitPassive(int32_t skillId) {
  for (Skill s : {Skill::SuddenLightning, Skill::MagicFromTheRoots, Skill::ArmorPiercingFrostArrows, Skill::BlackMagic,
                  Skill::SharpClaws, Skill::AttackFreezing}) {
    if (skillId == Id(s)) return true;
  }
  return false;
}

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// to the caller's arguments could dangle after the wait.
engine::Routine RemoveAfter(std::weak_ptr<ActivationSkillModule*> module, int32_t skillId, float duration) {
  co_await engine::WaitForSeconds(duration);
  if (auto alive = module.lock()) (*alive)->RemoveActivationSkill(skillId);
}

}  // namespace

ActivationSkillModule::ActivationSkillModule(engine::Component* monoBehaviourHost,
                                             const std::vector<UnlockedSkillPtr>* passiveSkills)
    : monoBehaviourHost(monoBehaviourHost) {
  if (!monoBehaviourHost) throw engine::ArgumentNullException("monoBehaviour");
  if (passiveSkills) this->passiveSkills = *passiveSkills;
  // The parameter hides the member of the same name and may be null, so the loop goes over the
  // member.
  for (const auto& skill : this->passiveSkills) {
    const auto& row = GameData::HeroManager::GetDF_Skill(skill->SkillId());
    // Both tests must pass; other skills stay in passiveSkills without becoming active.
    if (row.SkillType == Id(Define::SkillType::Passive) && IsOnHitPassive(row.Id)) AddActivationSkill(skill);
  }
}

// Without a duration no routine is started, and the entry stays until RemoveActivationSkill is
// called for its id.
void ActivationSkillModule::AddActivationSkill(const UnlockedSkillPtr& unlockedSkill, std::optional<float> duration) {
  activationSkills.push_back(unlockedSkill);
  if (duration) monoBehaviourHost->StartCoroutine(RemoveAfter(self_, unlockedSkill->SkillId(), *duration));
}

void ActivationSkillModule::RemoveActivationSkill(int32_t skillId) {
  std::erase_if(activationSkills, [skillId](const UnlockedSkillPtr& s) { return s->SkillId() == skillId; });
}

}  // namespace Palvex::Battle::Modules::ActivationSkill
