// The lobbies of the fights against monsters: the challenge scene (build index 13) and the
// boss-castle scene (14), each a kit screen with its lobby on it and the parts of squad_lobby_parts.h:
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
#include "content/gamedata/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;

using namespace anchor;

// The fight's title, the selected fight's name and the picker's button.
Text* NameAndPicker(Transform* screen, const std::string& title, Ref<Button>& select) {
  kit::Label("Title", screen, title, style::kTitle, kit::ScreenTitle());
  select =
      kit::CaptionButton("BtnSelect", screen, Localization::Get("Select"), style::kButtonSmall, {kTop, {260, -170}});
  return kit::Label("TextName", screen, "", style::kLead, {kTop, {0, -170}, {400, 70}});
}

}  // namespace

void BuildChallengeScene() {
  Canvas* canvas = kit::Screen("Challenge");
  Transform* screen = canvas->transform();
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::ChallengeSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->prfMonsterFrame = AssetCatalog::FindPrefab(addr::kMonsterFrameWithAmountAddress);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, 2);
  lobby->textChallengeName = NameAndPicker(screen, Localization::Get("Challenge"), lobby->btnSelectChallenge);
  lobby->btnBattle = squad_lobby::BattleButton(screen, true);
  lobby->buttonInstant = kit::CaptionButton("BtnInstant", screen, Localization::Get("Instant"), style::kButtonLarge,
                                            {kBottomRight, {-580, 360}});
  lobby->textMemorySphere = kit::CostPart(lobby->buttonInstant.get());
  lobby->btnHome = kit::HomeButton(screen);
  lobby->statsAllUI = kit::ResourceBar(screen);
}

void BuildBossCastleScene() {
  Canvas* canvas = kit::Screen("BossCastle");
  Transform* screen = canvas->transform();
  auto* lobby = canvas->gameObject()->AddComponent<Palvex::VSBattle::BossCastleSquad>();
  squad_lobby::SquadPanel(lobby, screen);
  lobby->prfMonsterFrameWithHP = AssetCatalog::FindPrefab(addr::kMonsterFrameWithHPAddress);
  lobby->opponentSquadPositions = squad_lobby::OpponentHolders(screen, 1);
  lobby->textBossCastleName = NameAndPicker(screen, Localization::Get("Boss Castle"), lobby->btnSelectBossCastle);
  kit::Label("TicketCaption", screen, Localization::Get("Tickets"), style::kLabel, {kTop, {-90, -240}, {200, 50}});
  lobby->textTicket = kit::Label("TextTicket", screen, "", style::kBody, {kTop, {60, -240}, {120, 50}});
  lobby->btnBattle = squad_lobby::BattleButton(screen, false);
  lobby->btnGetTicket = kit::CaptionButton("BtnGetTicket", screen, Localization::Get("Get Tickets"),
                                           style::kButtonLarge, {kBottomRight, {-580, 360}});
  lobby->statsAllUI = kit::ResourceBar(screen);
}

}  // namespace content
