/*
 * Gathers the live components of other battle kinds first and destroys them afterwards, so the
 * component list does not change while it is being walked.
 */
#include "battle/core/battle_kind.h"

#include <vector>

#include "engine/core/game_object.h"

namespace Palvex::Battle {

void RemoveOtherBattleKindComponents(engine::GameObject* model, BattleKind keep) {
  std::vector<engine::Component*> others;
  for (engine::Component* c : model->components()) {
    if (!c->IsAlive()) continue;
    if (auto* kind = dynamic_cast<IBattleKindComponent*>(c); kind && kind->GetBattleKind() != keep) others.push_back(c);
  }
  for (engine::Component* c : others) engine::DestroyImmediate(c);
}

}  // namespace Palvex::Battle
