// The tower-defence part of the monster models (battle/core/combatant_model.h), one per monster
// row: on the model's body (its root on the Monster layer, 8, with an animator) the tower-defence
// controller, a shadow, the point projectiles fly to, and the monster kind's
// clips over the generic monster state machine. The generic machine has the trigger parameters
// "Walk", "Stun" and "Die" and one placeholder state per clip type, entered from any state by its
// trigger; a kind's clips replace the placeholders by name. The die clip's event fires at 0.9 of
// its 1 s. The big monsters (23 to 29) are 1.6 times the size of the others.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/addresses.h"
#include "battle/core/battle_define.h"
#include "battle/core/combatant_model.h"
#include "battle/td/monster/monster_td_controller.h"
#include "content/battle/battle_content.h"
#include "content/battle/builders.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"

namespace content {

namespace {

using Palvex::Battle::BattleData::MonsterTDAnimClipSO;
using Palvex::TDBattle::Monster::ClipType;
using Palvex::TDBattle::Monster::MonsterTDAnimClipEvent;

std::shared_ptr<const engine::RuntimeAnimatorController> GenericMonsterController() {
  static const auto controller = [] {
    using engine::AnimatorParameterType;
    std::vector<engine::AnimatorState> states;
    for (const char* name : {"Walk", "Stun", "Die"}) {
      states.push_back({name, std::make_shared<engine::AnimationClip>(name, 1.0f, std::string(name) != "Die"), 1});
    }
    std::vector<engine::AnimatorTransition> transitions;
    for (const char* name : {"Walk", "Stun", "Die"}) {
      engine::AnimatorTransition t;
      t.to = name;
      t.conditions = {{engine::AnimatorConditionMode::If, name}};
      transitions.push_back(t);
    }
    return std::shared_ptr<const engine::RuntimeAnimatorController>(engine::AnimatorController::Create(
        "MonsterTD", {{"Walk", AnimatorParameterType::Trigger}, {"Stun", AnimatorParameterType::Trigger},
                      {"Die", AnimatorParameterType::Trigger}},
        std::move(states), std::move(transitions)));
  }();
  return controller;
}

std::shared_ptr<const MonsterTDAnimClipSO> ClipsOf(int monsterId) {
  auto clips = std::make_shared<MonsterTDAnimClipSO>();
  const std::string prefix = "Monster_" + std::to_string(monsterId) + "_";
  clips->AnimClipEvents = {
      {std::make_shared<engine::AnimationClip>(prefix + "Walk", 1.0f, true), ClipType::Walk, 0.5f},
      {std::make_shared<engine::AnimationClip>(prefix + "Stun", 1.0f, true), ClipType::Stun, 0.5f},
      {std::make_shared<engine::AnimationClip>(prefix + "Die", 1.0f, false), ClipType::Die, 0.9f},
  };
  return clips;
}

void AddMonsterTDParts(engine::GameObject* root, int monsterId, const std::shared_ptr<const MonsterTDAnimClipSO>& clips) {
  if (monsterId >= 23 && monsterId <= 29) root->transform()->SetLocalScale({1.6f, 1.6f, 1.6f});
  auto* controller = root->AddComponent<Palvex::TDBattle::MonsterTDController>();
  controller->runtimeAnimator = GenericMonsterController();
  controller->monsterAnimClipSO = clips;
  controller->blobShadown = Palvex::Battle::FindOrAddChild(root, "BlobShadow");
  engine::GameObject* hitPoint = Palvex::Battle::FindOrAddChild(root, "HitDamagePoint");
  hitPoint->transform()->SetLocalPosition({0, 1, 0});
  controller->HitDamagePoint = hitPoint;
  Palvex::Battle::FindOrAddChild(root, "Model");
}

}  // namespace

std::string MonsterAddress(int monsterId) {
  return kMonsterPrefabPrefix + std::string(monsterId < 10 ? "0" : "") + std::to_string(monsterId) + kPrefabExtension;
}

void RegisterMonsters() {
  RegisterTowerDefenceModelParts();
  for (int id = 1; id <= kMonsterCount; ++id) {
    const std::string name = "Monster_" + std::string(id < 10 ? "0" : "") + std::to_string(id);
    Palvex::Battle::RegisterCombatantModel({MonsterAddress(id), name, Palvex::Battle::CombatantKind::Monster, id});
  }
}

void AddMonsterModelPart(engine::GameObject* model, int monsterId) {
  static std::map<int, std::shared_ptr<const MonsterTDAnimClipSO>> clipsById;
  auto& clips = clipsById[monsterId];
  if (!clips) clips = ClipsOf(monsterId);
  AddMonsterTDParts(model, monsterId, clips);
}

}  // namespace content
