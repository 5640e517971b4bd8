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

// Per address registered here: its body (a template found at the address before, another battle
// kind's own, or none: a fresh body) and the template registered here last.
struct Registered {
  engine::Prefab body;
  engine::Prefab made;
};
std::map<std::string, Registered>& Registry() {
  static std::map<std::string, Registered> registry;
  return registry;
}

}  // namespace

void AddCombatantModelPart(BattleKind kind, CombatantModelPart part) { Parts()[kind] = std::move(part); }

void RegisterCombatantModel(const CombatantModel& desc) {
  Registered& entry = Registry()[desc.address];
  // What stands at the address now is the body unless it is what was registered here last.
  const engine::Prefab standing = engine::AssetCatalog::FindPrefab(desc.address);
  if (!(standing == entry.made)) entry.body = standing;
  const engine::Prefab body = entry.body;
  entry.made = engine::Prefab(desc.name, [desc, body](engine::Transform* parent) {
    engine::GameObject* model = nullptr;
    if (body) {
      model = engine::Instantiate(body, parent);
      model->SetName(desc.name);
    } else {
      model = engine::GameObject::Create(desc.name, parent);
      model->SetLayer(
          Define::Id(desc.kind == CombatantKind::Hero ? Define::PhysicsLayer::Hero : Define::PhysicsLayer::Monster));
      model->AddComponent<engine::Animator>();
    }
    for (const auto& [kind, part] : Parts()) part(model, desc);
    return model;
  });
  engine::AssetCatalog::RegisterPrefab(desc.address, entry.made);
}

engine::GameObject* FindOrAddChild(engine::GameObject* model, const std::string& name) {
  if (engine::Transform* found = model->transform()->Find(name)) return found->gameObject();
  return engine::GameObject::Create(name, model->transform());
}

}  // namespace Palvex::Battle
