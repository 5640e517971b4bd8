// FindBossCastleTicket: the content of "Assets/Prefabs/GUI/BossCastle/FindBossCastleTicket.prefab",
// the popup the boss-castle lobby opens (close on a click outside) when the player's tickets fall
// short of the castle's cost. It tells where tickets come from and takes the player there: on its
// first frame btnChallenge is wired to load the challenge scene (13) and btnLootFight the
// loot-fight scene (12), each at once; the popup goes with the scene. It has no state and no
// initialisation. Main thread only.
#pragma once

#include "battle/vs/addresses.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI {

inline constexpr const char* kFindBossCastleTicketAddress = content::kFindBossCastleTicketAddress;

class FindBossCastleTicket : public engine::Component {
 public:
  engine::Ref<engine::Button> btnChallenge;
  engine::Ref<engine::Button> btnLootFight;

  void Start() override;
};

}  // namespace Palvex::GUI
