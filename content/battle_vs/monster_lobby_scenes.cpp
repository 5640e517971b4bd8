// The lobbies of the fights against monsters: the challenge scene (build index 13) and the
// boss-castle scene (14), each the lobby canvas of squad_lobby_parts.h with its screen on it:
//
//   both            the squad panel, the title, the resource bar (top right), "BtnBattle"
//                   (bottom right) and the selected fight's name "TextName" with the picker's
//                   button "BtnSelect" beside it (top centre)
//   challenge       two opponent holders (one per map source), the fight's combat-energy cost on
//                   the battle button, "BtnInstant" with the memory spheres it costs, "BtnHome"
//                   (it loads the home scene by itself)
//   boss castle     one opponent holder (the boss), "TextTicket" (the castle's cost) and
//                   "BtnGetTicket"
#include <string>

#include "battle/vs/lobby/boss_castle_squad.h"
#include "battle/vs/lobby/challenge_squad.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/battle_vs/squad_lobby_parts.h"
#include "content/foundation/ui_build.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottomRight{1, 0};
constexpr Vector2 kButtonSize{320, 130};

Button* PlacedButton(const std::string& name, Transform* screen, const std::string& caption, Vector2 anchor,
                     Vector2 position, Vector2 size = kButtonSize) {
  Button* button = squad_lobby::CaptionButton(name, screen, caption, {}, size);
  build::Place(button->gameObject(), anchor, position, size);
  return button;
}

// The fight's title, the selected fight's name and the picker's button.
Text* NameAndPicker(Transform* screen, const std::string& title, Ref<Button>& select) {
  build::Label("Title", screen, title, 56, kTop, {0, -70}, {800, 80});
  select = PlacedButton("BtnSelect", screen, Localization::Get("Select"), kTop, {260, -170}, {200, 90});
  return build::Label("TextName", screen, "", 44, kTop, {0, -170}, {400, 70});
}

}  // namespace

void BuildChallengeScene() {
  Canvas* canvas = squad_lobby::LobbyCanvas("Challenge");
  Transform* screen = canvas->transform();
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::ChallengeSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->prfMonsterFrame = AssetCatalog::FindPrefab(addr::kMonsterFrameWithAmountAddress);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, 2);
  lobby->textChallengeName = NameAndPicker(screen, Localization::Get("Challenge"), lobby->btnSelectChallenge);
  lobby->btnBattle = squad_lobby::BattleButton(screen, true);
  lobby->buttonInstant = PlacedButton("BtnInstant", screen, Localization::Get("Instant"), kBottomRight, {-580, 360});
  lobby->textMemorySphere = squad_lobby::CostPart(lobby->buttonInstant.get());
  lobby->btnHome = squad_lobby::HomeButton(screen);
  lobby->statsAllUI = squad_lobby::ResourceBar(screen);
}

void BuildBossCastleScene() {
  Canvas* canvas = squad_lobby::LobbyCanvas("BossCastle");
  Transform* screen = canvas->transform();
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::BossCastleSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->prfMonsterFrameWithHP = AssetCatalog::FindPrefab(addr::kMonsterFrameWithHPAddress);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, 1);
  lobby->textBossCastleName = NameAndPicker(screen, Localization::Get("Boss Castle"), lobby->btnSelectBossCastle);
  build::Label("TicketCaption", screen, Localization::Get("Tickets"), 32, kTop, {-90, -240}, {200, 50});
  lobby->textTicket = build::Label("TextTicket", screen, "", 40, kTop, {60, -240}, {120, 50});
  lobby->btnBattle = squad_lobby::BattleButton(screen, false);
  lobby->btnGetTicket =
      PlacedButton("BtnGetTicket", screen, Localization::Get("Get Tickets"), kBottomRight, {-580, 360});
  lobby->statsAllUI = squad_lobby::ResourceBar(screen);
}

}  // namespace content
