/*
 * Both click handlers, wired on the popup's first frame, capture nothing and hand the engine a
 * scene number cast from the scene enum.
 */
#include "battle/vs/lobby/find_boss_castle_ticket.h"

#include "engine/content/scene.h"
#include "gamedata/core/define.h"

namespace Palvex::GUI {

void FindBossCastleTicket::Start() {
  btnChallenge->onClick.AddListener(
      [] { engine::SceneManager::LoadScene(static_cast<int32_t>(Define::SceneEnum::Challenge)); }, this);
  btnLootFight->onClick.AddListener(
      [] { engine::SceneManager::LoadScene(static_cast<int32_t>(Define::SceneEnum::LootFight)); }, this);
}

}  // namespace Palvex::GUI
