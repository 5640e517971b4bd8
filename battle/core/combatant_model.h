// The model templates of heroes and monsters, which both battle kinds share. A model's address (the
// Prefab column of its hero or monster row) holds one template: the model's body, to which every
// battle kind's content adds what that kind needs (its part, in the order of BattleKind). So the
// tower-defence and the squad battle each author their own controllers on one template without
// knowing of each other.
//
//  - AddCombatantModelPart: a battle kind's step, run on every model built afterwards (one step per
//    kind; a second call for the same kind replaces the first).
//  - RegisterCombatantModel: registers the model's address (again harmlessly, with the same body).
//    The body is the template that stands at the address, unless that is the one registered here
//    last (a battle kind that registered its own template first), else a fresh object on the Hero
//    or Monster layer with an animator. A template registered at the address afterwards by other
//    code replaces the whole, parts included, until the address is registered here again.
//  - FindOrAddChild: a named child of the model, made when missing (hit points, fire points).
// Registration is process-wide content, like the asset catalogue's; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "battle/core/battle_kind.h"

namespace engine {
class GameObject;
}

namespace Palvex::Battle {

enum class CombatantKind { Hero = 1, Monster = 2 };

struct CombatantModel {
  std::string address;  // the row's Prefab
  std::string name;     // the template object's name
  CombatantKind kind = CombatantKind::Hero;
  int32_t id = 0;  // hero or monster id
};

using CombatantModelPart = std::function<void(engine::GameObject* model, const CombatantModel& desc)>;

void AddCombatantModelPart(BattleKind kind, CombatantModelPart part);
void RegisterCombatantModel(const CombatantModel& desc);
engine::GameObject* FindOrAddChild(engine::GameObject* model, const std::string& name);

}  // namespace Palvex::Battle
