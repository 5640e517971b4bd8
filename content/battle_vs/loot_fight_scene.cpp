#include "battle/vs/lobby/loot_fight_squad.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "content/battle_vs/squad_lobby_parts.h"
#include "content/foundation/ui_build.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"

namespace content {

void BuildLootFightScene() {
  using namespace engine;
  Canvas* canvas = squad_lobby::LobbyCanvas("LootFight");
  Transform* screen = canvas->transform();
  build::Label("Title", screen, Localization::Get("Loot Fight"), 56, {0.5f, 1}, {0, -170}, {800, 80});
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::LootFightSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, squad_lobby::kSlots);
  lobby->textPowerOpponent = squad_lobby::OpponentPower(screen);
  lobby->btnBattle = squad_lobby::BattleButton(screen, true);
  lobby->btnHome = squad_lobby::HomeButton(screen);
  lobby->statsAllUI = squad_lobby::ResourceBar(screen);
}

}  // namespace content
