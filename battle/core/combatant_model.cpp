#include "battle/core/combatant_model.h"

#include <map>

#include "battle/core/battle_define.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"

namespace Palvex::Battle {

namespace {

std::map<BattleKind, CombatantModelPart>& Parts() {
  static std::map<BattleKind, CombatantModelPart> parts;
  return parts;
}

}  // namespace

void AddCombatantModelPart(BattleKind kind, CombatantModelPart part) { Parts()[kind] = std::move(part); }

void RegisterCombatantModel(const CombatantModel& spec) {
  engine::AssetCatalog::RegisterPrefab(spec.address, engine::Prefab(spec.name, [spec](engine::Transform* parent) {
    engine::GameObject* model = engine::GameObject::Create(spec.name, parent);
    model->SetLayer(Define::Id(spec.kind == CombatantKind::Hero ? Define::PhysicsLayer::Hero : Define::PhysicsLayer::Monster));
    model->AddComponent<engine::Animator>();
    for (const auto& [kind, part] : Parts()) part(model, spec);
    return model;
  }));
}

engine::GameObject* FindOrAddChild(engine::GameObject* model, const std::string& name) {
  if (engine::Transform* found = model->transform()->Find(name)) return found->gameObject();
  return engine::GameObject::Create(name, model->transform());
}

}  // namespace Palvex::Battle
