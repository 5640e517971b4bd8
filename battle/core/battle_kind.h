// The model templates of heroes and monsters serve both battle kinds: each carries the
// controllers of the tower-defence battle and of the squad battle. A battle that makes a copy
// removes the other kind's components from it at once, before they wake into a battle that is
// not theirs. Those components say which kind they belong to through IBattleKindComponent.
#pragma once

namespace engine {
class GameObject;
}

namespace Palvex::Battle {

enum class BattleKind { TowerDefence = 1, Squad = 2 };

class IBattleKindComponent {
 public:
  virtual ~IBattleKindComponent() = default;
  virtual BattleKind GetBattleKind() const = 0;
};

// Destroys at once every component of `model` (its own object only) that belongs to another
// battle kind than `keep`.
void RemoveOtherBattleKindComponents(engine::GameObject* model, BattleKind keep);

}  // namespace Palvex::Battle
