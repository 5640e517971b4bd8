/*
 * Builds the loot-fight lobby screen: the canvas object carries the LootFightSquad component, and
 * the controls created under the canvas are stored in its fields.
 */
#include "battle/vs/lobby/loot_fight_squad.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "content/battle_vs/squad_lobby_parts.h"
#include "content/gamedata/kit.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"

namespace content {

void BuildLootFightScene() {
  using namespace engine;
  Canvas* canvas = kit::Screen("LootFight");
  Transform* screen = canvas->transform();
  kit::Label("Title", screen, Localization::Get("Loot Fight"), style::kTitle,
             {anchor::kTop, {0, -170}, style::kScreenTitleSize});
  // Added before the panels because SquadPanel takes the lobby as an argument and the later
  // builders' results are assigned to it.
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::LootFightSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, squad_lobby::kSlots);
  lobby->textPowerOpponent = squad_lobby::OpponentPower(screen);
  lobby->btnBattle = squad_lobby::BattleButton(screen, true);
  lobby->btnHome = kit::HomeButton(screen);
  lobby->statsAllUI = kit::ResourceBar(screen);
}

}  // namespace content
