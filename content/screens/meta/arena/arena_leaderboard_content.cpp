// The leaderboard tab (tab 3 of the arena lobby): a recycling list of the top players and its cell.
#include <string>

#include "content/kit/kit.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_rect.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/arena/arena_leaderboard.h"
#include "screens/meta/arena/arena_player_list.h"

namespace content::arena {

namespace {

using namespace engine;
using Palvex::GUI::Arena::ArenaLeaderboard;
using Palvex::GUI::Arena::ArenaPlayerDetailRow;
using Palvex::GUI::Arena::ArenaPlayerDetailRowTopPlayer;

// Builds the leaderboard tab and the cell it repeats for the top players. BuildArenaLeaderboardTab
// assembles a vertical scroll view by hand and puts a RecyclingList on it, while BuildCell
// supplies the template handed to ArenaLeaderboard. Each cell carries two components on one
// object: the player row also used by the opponents tab, and a second one for the score and rank
// change.
constexpr kit::Box kListBox{anchor::kCentre, {0, 0}, {1760, 680}};
// A cell's parts from its left: the rank; the name over the squad's power; the squad's six hero
// frames; the score; the rank change (its arrow over its size).
constexpr kit::Box kRankBox{anchor::kLeft, {80, 0}, {140, 90}};
constexpr kit::Box kNameBox{anchor::kLeft, {330, 30}, {300, 60}};
constexpr kit::Box kPowerBox{anchor::kLeft, {330, -35}, {300, 50}};
// Centred on 1000 and 1000 wide, so it runs from 500 to 1500, starting 20 after the name box ends
// at 480.
constexpr kit::Box kHeroesBox{anchor::kLeft, {1000, 0}, {1000, 170}};
constexpr kit::Box kScoreBox{anchor::kRight, {-190, 0}, {160, 70}};
constexpr kit::Box kArrowBox{anchor::kRight, {-55, 30}, {44, 44}};
constexpr kit::Box kUpDownBox{anchor::kRight, {-55, -30}, {90, 50}};

// The height comes from ArenaLeaderboard::kCellSize and the width from the list's own box, so a
// change to either carries over to the template.
GameObject* BuildCell(Transform* parent) {
  Image* face =
      kit::Panel("Cell", parent, {anchor::kTop, {}, {kListBox.size.x, ArenaLeaderboard::kCellSize}}, style::kRow);
  Transform* cell = face->transform();
  GameObject* g = face->gameObject();
  auto* row = g->AddComponent<ArenaPlayerDetailRow>();
  row->textPlayerRank = kit::Label("TextPlayerRank", cell, "", style::kHeadline, kRankBox);
  Text* name = kit::Label("TextPlayerName", cell, "", style::kLead.Aligned(TextAnchor::MiddleLeft), kNameBox);
  name->SetSupportRichText(false);
  row->textPlayerName = name;
  row->textPlayerPower =
      kit::Label("TextPlayerPower", cell, "", style::kLabel.Aligned(TextAnchor::MiddleLeft), kPowerBox);
  GameObject* heroes = kit::Object("HeroFrames", cell, kHeroesBox);
  auto* line = heroes->AddComponent<HorizontalLayoutGroup>();
  line->SetSpacing(style::kItemSpacing);
  line->SetChildAlignment(TextAnchor::MiddleLeft);
  // With force expand off the frames keep their own width and stay packed at the left; otherwise
  // spare width would be shared out between them.
  line->SetChildForceExpandWidth(false);
  line->SetChildForceExpandHeight(false);
  row->heroFrameContent = heroes;
  // Looked up when the cell is built, so the small hero frame has to be registered by then.
  row->prfHeroFrameSmall = AssetCatalog::FindPrefab(Palvex::GUI::Common::Widgets::kHeroFrameSmallAddress);

  auto* top = g->AddComponent<ArenaPlayerDetailRowTopPlayer>();
  top->textTotalPoint = kit::Label("TextTotalPoint", cell, "", style::kLead, kScoreBox);
  // The three arrows share one box and differ only in picture and colour, so whichever is shown
  // appears in the same place; showing two at once would overlap them.
  top->imageUp = kit::Picture("ImageUp", cell, kArrowBox, style::Palette::Green);
  top->imageDown = kit::Picture("ImageDown", cell, kArrowBox, style::Palette::Red);
  top->imageEqual = kit::Picture("ImageEqual", cell, kArrowBox, style::kDisabled);
  top->textUpDown = kit::Label("TextUpDown", cell, "", style::kBody, kUpDownBox);
  return g;
}

}  // namespace

GameObject* BuildArenaLeaderboardTab(Transform* parent) {
  GameObject* root = kit::Object("ArenaLeaderboard", parent, kit::kFill);
  auto* tab = root->AddComponent<ArenaLeaderboard>();
  tab->cellViewTemplate = Prefab("Cell", BuildCell);

  GameObject* list = kit::Object("TopPlayers", root->transform(), kListBox);
  auto* scroll = list->AddComponent<ScrollRect>();
  GameObject* viewport = kit::Object("Viewport", list->transform(), kit::kFill);
  viewport->AddComponent<Image>()->SetColor(style::kSeeThrough);
  // Clips the cells to the viewport, so those scrolled partly out do not draw over the tab bar or
  // below the list.
  viewport->AddComponent<RectMask2D>();
  // The content gets no layout group here, unlike the hero frames' holder: placing the cells is
  // left to the recycling list.
  GameObject* content = CreateUIObject("Content", viewport->transform());
  scroll->SetViewport(RectOf(viewport));
  scroll->SetContent(RectOf(content));
  scroll->SetHorizontal(false);
  // Clamped stops the content at its ends, with no elastic pull past the first or last player.
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  tab->scroller = list->AddComponent<RecyclingList>();
  return root;
}

}  // namespace content::arena
