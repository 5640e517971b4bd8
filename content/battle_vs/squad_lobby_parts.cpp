/*
 * Builds the parts the squad lobbies have in common and places them on a screen the caller
 * supplies. The player's side and the opponent's side go through the same two helpers, one for the
 * row of holders and one for the power label, and differ in name and centre. SquadPanel stores its
 * parts in the panel it is given, while the other builders return theirs for the caller to bind.
 * The loading popup is registered separately, as a prefab under its address.
 */
#include "content/battle_vs/squad_lobby_parts.h"

#include "battle/vs/lobby/squad_lobby_start.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/layout.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content::squad_lobby {

namespace {

using namespace engine;
using namespace anchor;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kHolderSize{180, 180};
// Measured from centre to centre, so holders 180 wide stand 20 apart.
constexpr float kHolderGap = 200;
constexpr float kHoldersY = 120;
// The centres of the player's three slots and of the opponent's holders.
constexpr float kSlotsX = -500;
constexpr float kOpponentX = 500;

// Lays the holders out symmetrically about `centreX`. Three around -500 land at -700, -500 and
// -300; a single one sits on the centre itself, and a count of zero gives an empty list. Names
// count from 1.
std::vector<Ref<GameObject>> Holders(const std::string& prefix, Transform* screen, float centreX, int count) {
  std::vector<Ref<GameObject>> holders;
  for (int i = 0; i < count; ++i) {
    const float x = centreX + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kHolderGap;
    holders.emplace_back(
        kit::Picture(prefix + std::to_string(i + 1), screen, {kCentre, {x, kHoldersY}, kHolderSize}, style::kHolder)
            ->gameObject());
  }
  return holders;
}

// The caption and the value of a power, above a row of holders centred at `centreX`.
Text* Power(const std::string& name, Transform* screen, float centreX) {
  // The caption never changes, so just the value label is returned. Its name is "Text" plus
  // `name`, which turns "PowerOpponent" into "TextPowerOpponent".
  kit::Label(name + "Caption", screen, Localization::Get("Power"), style::kLabel,
             {kCentre, {centreX - 90, 290}, {200, 50}});
  return kit::Label("Text" + name, screen, "0", style::kBody, {kCentre, {centreX + 60, 290}, {200, 50}});
}

GameObject* BattleLoadingPopup(Transform* parent) {
  return battle_screen::LoadingPanel("BattleLoading", parent)->gameObject();
}

}  // namespace

void SquadPanel(Palvex::VSBattle::VSSquadUI* panel, Transform* screen) {
  // Looked up while the screen is being built, so the hero frame must be registered before then.
  panel->prfHeroFrameSmall = AssetCatalog::FindPrefab(addr::kHeroFrameSmallAddress);
  panel->btnBack = kit::BackButton(screen);
  panel->textPower = Power("Power", screen, kSlotsX);
  panel->squadHeroePositions = Holders("Slot", screen, kSlotsX, kSlots);

  GameObject* list = kit::Object("SelectHeroes", screen, {kBottom, {0, 170}, {1800, 180}});
  auto* row = list->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20);
  // With forced expansion off, the frames keep their own size and gather in the middle of the row
  // instead of being spread across its width.
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  panel->selectHeroesContentWrapper = list;
}

std::vector<Ref<GameObject>> OpponentHolders(Transform* screen, int count) {
  return Holders("OpponentSlot", screen, kOpponentX, count);
}

Text* OpponentPower(Transform* screen) { return Power("PowerOpponent", screen, kOpponentX); }

Button* BattleButton(Transform* screen, bool withCost) {
  Button* button = kit::CaptionButton("BtnBattle", screen, Localization::Get("Battle"), style::kButtonLarge,
                                      {kBottomRight, {-220, 360}});
  // Without a cost the button carries no ButtonWithResource, so code that wants one must have
  // asked for `withCost`.
  if (withCost) kit::CostPart(button, button->gameObject()->AddComponent<Palvex::GUI::Common::ButtonWithResource>());
  return button;
}

}  // namespace content::squad_lobby

namespace content {

// The popup's builder lies in an unnamed namespace above, so this registration has to stay in the
// same source file.
void RegisterSquadLobbyContent() {
  engine::AssetCatalog::RegisterPrefab(Palvex::VSBattle::Lobby::kBattleLoadingAddress,
                                       engine::Prefab("BattleLoading", squad_lobby::BattleLoadingPopup));
}

}  // namespace content
