// ActivationSkillModule: the skills currently active on one attacker's normal attacks, one module
// per hero, owned by its controller.
//
//  - At construction the on-hit passives among the given skills (passive rows with ids 9, 30, 36,
//    51, 60, 69) become active for the module's whole life.
//  - A spell activates a skill for some seconds (AddActivationSkill with a duration): a timed
//    routine on the host component waits that many seconds of game time and then removes every
//    entry of the skill's id, so the first of two overlapping activations to end removes both.
//    When the host stops its routines first (deactivated), the skill stays active.
//  - One skill may be listed more than once; the list keeps the order of activation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "gamedata/data/hero.h"

namespace engine {
class Component;
}

namespace Palvex::Battle::Modules::ActivationSkill {

using UnlockedSkillPtr = std::shared_ptr<GameData::Data::UnlockedSkill>;

class ActivationSkillModule {
 public:
  // ArgumentNullException naming "monoBehaviour" without a host.
  ActivationSkillModule(engine::Component* monoBehaviourHost, const std::vector<UnlockedSkillPtr>* passiveSkills = nullptr);
  ActivationSkillModule(const ActivationSkillModule&) = delete;
  ActivationSkillModule& operator=(const ActivationSkillModule&) = delete;

  const std::vector<UnlockedSkillPtr>& ActivationSkills() const { return activationSkills; }
  const std::vector<UnlockedSkillPtr>& PassiveSkills() const { return passiveSkills; }

  void AddActivationSkill(const UnlockedSkillPtr& unlockedSkill, std::optional<float> duration = std::nullopt);
  // Removes every entry with that skill id.
  void RemoveActivationSkill(int32_t skillId);

 private:
  engine::Ref<engine::Component> monoBehaviourHost;
  std::vector<UnlockedSkillPtr> activationSkills;
  std::vector<UnlockedSkillPtr> passiveSkills;
  // Lets a removal routine that outlives the module do nothing.
  std::shared_ptr<ActivationSkillModule*> self_ = std::make_shared<ActivationSkillModule*>(this);
};

}  // namespace Palvex::Battle::Modules::ActivationSkill
