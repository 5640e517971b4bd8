#include "battle/vs/lobby/loot_fight_squad.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "content/battle_vs/squad_lobby_parts.h"
#include "content/foundation/ui_build.h"
#include "engine/content/assets.h"
#include "engine/platform/locale.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kBottomRight{1, 0};

// The battle button with its cost part (an icon and the amount) below the caption.
Button* BattleButton(Transform* screen) {
  Button* button = squad_lobby::CaptionButton("BtnBattle", screen, Localization::Get("Battle"), {}, {320, 130});
  build::Place(button->gameObject(), kBottomRight, {-220, 360}, {320, 130});
  GameObject* cost = CreateUIObject("Cost", button->transform());
  build::Place(cost, build::kCentre, {0, -45}, {200, 40});
  battle_screen::Picture("Icon", cost->transform(), build::kCentre, {-40, 0}, {36, 36});
  auto* withResource = button->gameObject()->AddComponent<Palvex::GUI::Common::ButtonWithResource>();
  withResource->gojResource = cost;
  withResource->textResourceAmount = build::Label("Amount", cost->transform(), "0", 30, build::kCentre, {30, 0}, {100, 40});
  withResource->isEnableResource = true;
  return button;
}

// The home button: an icon over its face (the entrance animates the icon).
Button* HomeButton(Transform* screen) {
  Image* face = battle_screen::Picture("BtnHome", screen, kTopLeft, {260, -70}, {120, 100}, true);
  build::Label("Text", face->transform(), Localization::Get("Home"), 28, build::kCentre, {0, -30}, {120, 40});
  battle_screen::Picture("Icon", face->transform(), build::kCentre, {0, 10}, {60, 60});
  auto* button = face->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
  face->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  return button;
}

}  // namespace

void BuildLootFightScene() {
  Canvas* canvas = squad_lobby::LobbyCanvas("LootFight");
  Transform* screen = canvas->transform();
  build::Label("Title", screen, Localization::Get("Loot Fight"), 56, {0.5f, 1}, {0, -170}, {800, 80});
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::LootFightSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, squad_lobby::kSlots);
  lobby->textPowerOpponent = squad_lobby::OpponentPower(screen);
  lobby->btnBattle = BattleButton(screen);
  lobby->btnHome = HomeButton(screen);
  GameObject* bar = Instantiate(AssetCatalog::FindPrefab(addr::kStatsAllUIAddress), screen);
  bar->AddComponent<CanvasGroup>();
  lobby->statsAllUI = bar->GetComponent<Palvex::GUI::Common::StatsAllUI>();
}

}  // namespace content
