// The arena squad popup "GUI_ArenaSquad": the squad set-up panel with the opponent's side, in a
// popup frame.
#include <string>
#include <vector>

#include "content/kit/kit.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/arena/arena_squad_leaderboard.h"

namespace content::arena {

namespace {

using namespace engine;
using Palvex::GUI::Arena::ArenaSquadLeaderboard;

constexpr Vector2 kPopupSize{1800, 1000};
// Each side's six holders in two rows of three, slot k holding position k + 1 (left to right,
// then the second row); the player's left of the centre, the opponent's right of it.
constexpr Vector2 kHolderSize{170, 170};
constexpr float kHolderGap = 200;
constexpr float kFirstRowY = 210;
constexpr float kPlayerX = -500;
constexpr float kOpponentX = 500;
constexpr float kPowerY = 380;
constexpr kit::Box kPickListBox{anchor::kCentre, {0, -250}, {1760, 180}};
constexpr float kPickSpacing = 14;
constexpr kit::At kBackAt{anchor::kTopLeft, {100, -70}};
constexpr kit::At kBattleAt{anchor::kBottomRight, {-220, 90}};

std::vector<Ref<GameObject>> Holders(const std::string& prefix, Transform* body, float centreX) {
  constexpr int kColumns = 3;
  std::vector<Ref<GameObject>> holders;
  for (int i = 0; i < ArenaSquadLeaderboard::kSquadSize; ++i) {
    const float x = centreX + static_cast<float>(i % kColumns - 1) * kHolderGap;
    const float y = kFirstRowY - static_cast<float>(i / kColumns) * kHolderGap;
    holders.emplace_back(
        kit::Picture(prefix + std::to_string(i + 1), body, {anchor::kCentre, {x, y}, kHolderSize}, style::kHolder)
            ->gameObject());
  }
  return holders;
}

// The caption and the value of a power above a side's holders.
Text* Power(const std::string& name, Transform* body, float centreX) {
  kit::Label(name + "Caption", body, Localization::Get("Power"), style::kLabel,
             {anchor::kCentre, {centreX - 90, kPowerY}, {200, 50}});
  return kit::Label("Text" + name, body, "0", style::kBody, {anchor::kCentre, {centreX + 60, kPowerY}, {200, 50}});
}

}  // namespace

GameObject* BuildArenaSquadPopup(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("GUI_ArenaSquad", parent, kPopupSize, Localization::Get("Arena squad"));
  Transform* body = frame.root->transform();
  auto* popup = frame.root->AddComponent<ArenaSquadLeaderboard>();
  popup->prfHeroFrameSmall = AssetCatalog::FindPrefab(Palvex::GUI::Common::Widgets::kHeroFrameSmallAddress);
  popup->btnBack = kit::CaptionButton("BtnBack", body, Localization::Get("Back"), style::kButtonBack, kBackAt);
  popup->textPower = Power("Power", body, kPlayerX);
  popup->squadHeroePositions = Holders("Slot", body, kPlayerX);
  popup->textPowerOpponent = Power("PowerOpponent", body, kOpponentX);
  popup->opponentSquadPositions = Holders("OpponentSlot", body, kOpponentX);

  GameObject* list = kit::Object("SelectHeroes", body, kPickListBox);
  auto* row = list->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(kPickSpacing);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  popup->selectHeroesContentWrapper = list;
  popup->btnBattle = kit::CaptionButton("BtnBattle", body, Localization::Get("Battle"), style::kButtonLarge, kBattleAt);
  return frame.root;
}

}  // namespace content::arena
