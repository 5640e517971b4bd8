#include "content/battle_vs/squad_lobby_parts.h"

#include "battle/vs/lobby/squad_lobby_start.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/ui_build.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content::squad_lobby {

namespace {

using namespace engine;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kBottomRight{1, 0};
constexpr Vector2 kBattleButtonSize{320, 130};
constexpr Vector2 kHolderSize{180, 180};
constexpr float kHolderGap = 200;
constexpr float kHoldersY = 120;
// The centres of the player's three slots and of the opponent's holders.
constexpr float kSlotsX = -500;
constexpr float kOpponentX = 500;

std::vector<Ref<GameObject>> Holders(const std::string& prefix, Transform* screen, float centreX, int count) {
  std::vector<Ref<GameObject>> holders;
  for (int i = 0; i < count; ++i) {
    const float x = centreX + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kHolderGap;
    Image* holder = battle_screen::Picture(prefix + std::to_string(i + 1), screen, build::kCentre, {x, kHoldersY},
                                           kHolderSize);
    holder->SetColor(Color(1, 1, 1, 0.15f));
    holders.emplace_back(holder->gameObject());
  }
  return holders;
}

GameObject* BattleLoadingPopup(Transform* parent) {
  return battle_screen::LoadingPanel("BattleLoading", parent)->gameObject();
}

}  // namespace

Canvas* LobbyCanvas(const std::string& name) {
  CreateUIObject("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas(name, RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(0);
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  auto* background = build::Stretched("Background", canvas->transform())->AddComponent<Image>();
  background->SetColor(Color::FromBytes(28, 26, 44));
  background->SetRaycastTarget(false);
  return canvas;
}

Button* CaptionButton(const std::string& name, Transform* parent, const std::string& caption, Vector2 position,
                      Vector2 size) {
  Image* image = battle_screen::Picture(name, parent, build::kCentre, position, size, true);
  image->SetColor(Color::FromBytes(60, 110, 200));
  build::Label("Text", image->transform(), caption, 36, build::kCentre, {}, size);
  return image->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
}

void SquadPanel(Palvex::VSBattle::VSSquadUI* panel, Transform* screen) {
  panel->prfHeroFrameSmall = AssetCatalog::FindPrefab(addr::kHeroFrameSmallAddress);
  Button* back = CaptionButton("BtnBack", screen, Localization::Get("Back"), {}, {140, 100});
  build::Place(back->gameObject(), kTopLeft, {100, -70}, {140, 100});
  panel->btnBack = back;
  build::Label("PowerCaption", screen, Localization::Get("Power"), 32, build::kCentre, {kSlotsX - 90, 290}, {200, 50});
  panel->textPower = build::Label("TextPower", screen, "0", 40, build::kCentre, {kSlotsX + 60, 290}, {200, 50});
  panel->squadHeroePositions = Holders("Slot", screen, kSlotsX, kSlots);

  GameObject* list = CreateUIObject("SelectHeroes", screen);
  build::Place(list, kBottom, {0, 170}, {1800, 180});
  auto* row = list->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  panel->selectHeroesContentWrapper = list;
}

std::vector<Ref<GameObject>> OpponentHolders(Transform* screen, int count) {
  return Holders("OpponentSlot", screen, kOpponentX, count);
}

Text* OpponentPower(Transform* screen) {
  build::Label("PowerOpponentCaption", screen, Localization::Get("Power"), 32, build::kCentre, {kOpponentX - 90, 290},
               {200, 50});
  return build::Label("TextPowerOpponent", screen, "0", 40, build::kCentre, {kOpponentX + 60, 290}, {200, 50});
}

Button* BattleButton(Transform* screen, bool withCost) {
  Button* button = CaptionButton("BtnBattle", screen, Localization::Get("Battle"), {}, kBattleButtonSize);
  build::Place(button->gameObject(), kBottomRight, {-220, 360}, kBattleButtonSize);
  if (withCost) CostPart(button, button->gameObject()->AddComponent<Palvex::GUI::Common::ButtonWithResource>());
  return button;
}

Text* CostPart(Button* button, Palvex::GUI::Common::ButtonWithResource* withResource) {
  GameObject* cost = CreateUIObject("Cost", button->transform());
  build::Place(cost, build::kCentre, {0, -45}, {200, 40});
  battle_screen::Picture("Icon", cost->transform(), build::kCentre, {-40, 0}, {36, 36});
  Text* amount = build::Label("Amount", cost->transform(), "0", 30, build::kCentre, {30, 0}, {100, 40});
  if (withResource) {
    withResource->gojResource = cost;
    withResource->textResourceAmount = amount;
    withResource->isEnableResource = true;
  }
  return amount;
}

Button* HomeButton(Transform* screen) {
  Image* face = battle_screen::Picture("BtnHome", screen, kTopLeft, {260, -70}, {120, 100}, true);
  build::Label("Text", face->transform(), Localization::Get("Home"), 28, build::kCentre, {0, -30}, {120, 40});
  battle_screen::Picture("Icon", face->transform(), build::kCentre, {0, 10}, {60, 60});
  auto* button = face->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
  face->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  return button;
}

Palvex::GUI::Common::StatsAllUI* ResourceBar(Transform* screen) {
  GameObject* bar = Instantiate(AssetCatalog::FindPrefab(addr::kStatsAllUIAddress), screen);
  build::Place(bar, {1, 1}, {-400, -70}, {700, 100});
  bar->AddComponent<CanvasGroup>();
  return bar->GetComponent<Palvex::GUI::Common::StatsAllUI>();
}

}  // namespace content::squad_lobby

namespace content {

void RegisterSquadLobbyContent() {
  engine::AssetCatalog::RegisterPrefab(Palvex::VSBattle::Lobby::kBattleLoadingAddress,
                                       engine::Prefab("BattleLoading", squad_lobby::BattleLoadingPopup));
}

}  // namespace content
