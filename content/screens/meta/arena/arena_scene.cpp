// The arena scene (build index 9), the opponents tab and its row, and the registration of every
// arena content (content/screens/meta/arena/arena_content.h).
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/screens/meta/arena/arena_content.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/arena/addresses.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"

namespace content {

namespace {

using namespace engine;
namespace ui = Palvex::GUI::Arena;
namespace addr = Palvex::GUI::Common::Widgets;

// The rank header, top left under the back button: badge and rank, score, the change.
constexpr kit::Box kHeaderBox{anchor::kTopLeft, {420, -200}, {760, 110}};
constexpr kit::Box kBadgeBox{anchor::kLeft, {50, 0}, {90, 90}};
// Same box as the badge on purpose: the rank text is made after the picture and so is written on
// top of it.
constexpr kit::Box kRankBox{anchor::kLeft, {50, 0}, {90, 90}};
constexpr kit::Box kScoreCaptionBox{anchor::kLeft, {220, 22}, {200, 44}};
constexpr kit::Box kScoreBox{anchor::kLeft, {220, -24}, {200, 50}};
constexpr kit::Box kArrowUpBox{anchor::kLeft, {380, 0}, {50, 50}};
// Same place as the up arrow, as the change goes one way at a time; its size follows in the box to
// the right.
constexpr kit::Box kArrowDownBox{anchor::kLeft, {380, 0}, {50, 50}};
constexpr kit::Box kUpDownBox{anchor::kLeft, {470, 0}, {120, 50}};
// The season countdown, top right under the resource bar: the caption, then four parts.
constexpr kit::Box kSeasonBox{anchor::kTopRight, {-420, -200}, {760, 110}};
constexpr kit::Box kSeasonCaptionBox{anchor::kLeft, {110, 0}, {220, 60}};
// Centre of the first number. With a width of 70 it starts at 245, 25 after the caption's box ends
// at 220.
constexpr float kPartStartX = 280;
// Centres fall at 280, 400, 520 and 640, with colons halfway at 340, 460 and 580. A number ends 35
// after its centre and a colon starts 20 before its own, which leaves 5 between them (315 to 320).
// The last number ends at 675, inside the 760 wide panel.
constexpr float kPartStep = 120;
constexpr Vector2 kPartSize{70, 60};
constexpr Vector2 kColonSize{40, 60};
// The tab bar and the holder below it.
constexpr kit::Box kTabsBox{anchor::kTop, {0, -320}, {1700, 100}};
// Centred on its box: 30 above the bottom edge up to the tab bar.
constexpr kit::Box kContentBox{anchor::kBottom, {0, 370}, {1800, 680}};

// The opponents tab, over the whole holder: the rows above the refresh button.
constexpr kit::Box kOpponentsBox{anchor::kTop, {0, -285}, {1600, 540}};  // a little below the tabs
// The rows' box ends 555 below the top of the 680 high holder, so the button has the lowest 125 to
// itself.
constexpr kit::At kRefreshAt{anchor::kBottom, {0, 60}};
constexpr kit::Box kCloseNoticeBox{anchor::kCentre, {0, 0}, {1400, 300}};
// A row: rank, name, power, the squad's frames, the attack button.
constexpr kit::Box kRowBox{anchor::kTop, {0, 0}, {1560, 160}};
constexpr kit::Box kRowRankBox{anchor::kLeft, {70, 0}, {100, 70}};
constexpr kit::Box kRowNameBox{anchor::kLeft, {310, 24}, {260, 56}};
constexpr kit::Box kRowPowerBox{anchor::kLeft, {310, -30}, {260, 50}};
// The squad's six small frames (160 wide, 10 apart: 1,010) drawn at 0.8 between the name and the
// attack button: its box is laid out at full size and scaled.
constexpr float kSquadScale = 0.8f;
// Dividing by the scale cancels the shrinking: 1050 by 175 is laid out and 840 by 140 is drawn.
// The six frames need 1,010 of the 1050. On the row the box covers 450 to 1290, between the name's
// end at 440 and the attack button's start at 1300.
constexpr kit::Box kRowSquadBox{anchor::kLeft, {870, 0}, {840 / kSquadScale, 140 / kSquadScale}};
// Measured before scaling, so the gap is drawn as 8.
constexpr float kSquadSpacing = 10;
constexpr style::ButtonStyle kBattleButton = style::kButton.Sized({240, 110});
constexpr kit::At kRowBattleAt{anchor::kRight, {-140, 0}};

// The four parts of the countdown (days, hours, minutes, seconds), colons between them.
struct CountdownPart {
  const char* name;
  // Pointer to the panel field that receives the label, which lets one loop fill four separate
  // fields.
  Ref<Text> ui::ArenaPanel::*label;
};
// The order here is the order on screen from left to right, so swapping entries swaps the numbers'
// places.
constexpr CountdownPart kCountdownParts[] = {
    {"TextProgressDays", &ui::ArenaPanel::textProgressDays},
    {"TextProgressHours", &ui::ArenaPanel::textProgressHours},
    {"TextProgressMins", &ui::ArenaPanel::textProgressMins},
    {"TextProgressSecs", &ui::ArenaPanel::textProgressSecs},
};

// The headers in tab order.
const char* const kTabCaptions[] = {"Opponents", "Defense logs", "Attack logs", "Leaderboard", "Rank rewards"};

// Fills the panel's ranking fields, so the panel component must exist before this runs. The score
// starts at "0" while the rank and the change start blank.
void RankHeader(ui::ArenaPanel* panel, Transform* screen) {
  Transform* header = kit::Panel("RankHeader", screen, kHeaderBox, style::kRow)->transform();
  panel->imageRanking = kit::Picture("ImageRanking", header, kBadgeBox, style::kGold);
  panel->textRanking = kit::Label("TextRanking", header, "", style::kLead, kRankBox);
  kit::Label("ScoreCaption", header, Localization::Get("Score"), style::kLabel, kScoreCaptionBox);
  panel->textTotalPoint = kit::Label("TextTotalPoint", header, "0", style::kBody, kScoreBox);
  panel->imageUp = kit::Picture("ImageUp", header, kArrowUpBox, style::kTick);
  panel->imageDown = kit::Picture("ImageDown", header, kArrowDownBox, style::kCancel);
  panel->textUpDown = kit::Label("TextUpDown", header, "", style::kBody, kUpDownBox);
}

// Lays the numbers out from the table, moving x on by one step each time. The caption starts empty
// because it differs between an open and a closed season.
void SeasonCountdown(ui::ArenaPanel* panel, Transform* screen) {
  Transform* season = kit::Panel("SeasonCountdown", screen, kSeasonBox, style::kRow)->transform();
  panel->textArenaCloseOpenIn = kit::Label("TextArenaCloseOpenIn", season, "", style::kLabel, kSeasonCaptionBox);
  float x = kPartStartX;
  for (const CountdownPart& part : kCountdownParts) {
    // True from the second part on, so a colon goes before each number but the first; it is placed
    // half a step back from the number about to be made.
    if (x > kPartStartX)
      kit::Label("Colon", season, ":", style::kBody, {anchor::kLeft, {x - kPartStep / 2, 0}, kColonSize});
    panel->*part.label = kit::Label(part.name, season, "00", style::kBody, {anchor::kLeft, {x, 0}, kPartSize});
    x += kPartStep;
  }
}

// Makes one header per caption, then the holder for the tab contents. No tab content is built
// here: the panel only receives the addresses under which RegisterArenaContent registers it.
void Tabs(ui::ArenaPanel* panel, Transform* screen) {
  std::vector<std::string> captions;
  for (const char* caption : kTabCaptions) captions.push_back(Localization::Get(caption));
  panel->menu = kit::TabBar("Tabs", screen, kTabsBox, captions);
  // The index must name an existing header, so kRankRewards has to agree with the position of
  // "Rank rewards" in kTabCaptions. Adding or reordering captions means checking it.
  panel->rewardNotice = kit::RedDot(panel->menu->GetTabHeaderByIndex(ui::ArenaPanel::kRankRewards)->transform());
  GameObject* content = kit::Object("Content", screen, kContentBox);
  content->AddComponent<CanvasGroup>();
  panel->gojContent = content;
  panel->refArenaPlayerList = ui::kArenaPlayerListAddress;
  // One address serves both log tabs, which is why five headers need only four references.
  panel->refArenaHistory = ui::kArenaHistoryAddress;
  panel->refArenaLeaderboard = ui::kArenaLeaderboardAddress;
  panel->refArenaReward = ui::kArenaRankRewardAddress;
}

// Template for one opponent. The attack component and the row component share the root object,
// while the button itself is a child of it.
GameObject* BuildPlayerDetailRow(Transform* parent) {
  Image* face = kit::Panel("ArenaPlayerDetailRow", parent, kRowBox, style::kRow);
  Transform* at = face->transform();
  GameObject* root = face->gameObject();
  root->AddComponent<CanvasGroup>();  // its fade in
  auto* row = root->AddComponent<ui::ArenaPlayerDetailRow>();
  row->textPlayerRank = kit::Label("TextPlayerRank", at, "", style::kLead, kRowRankBox);
  row->textPlayerName = kit::Label("TextPlayerName", at, "", style::kBody, kRowNameBox);
  row->textPlayerName->SetSupportRichText(false);
  row->textPlayerPower = kit::Label("TextPlayerPower", at, "", style::kLabel, kRowPowerBox);
  GameObject* squad = kit::Object("HeroFrames", at, kRowSquadBox);
  // Shrinks the whole holder with its frames, so the layout group still works in full-size units.
  squad->transform()->SetLocalScale({kSquadScale, kSquadScale, 1});
  auto* layout = squad->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(kSquadSpacing);
  layout->SetChildAlignment(TextAnchor::MiddleLeft);
  // Keeps the frames at their own width, so a squad with fewer heroes stays packed at the left and
  // is not spread over the box.
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  row->heroFrameContent = squad;
  row->prfHeroFrameSmall = AssetCatalog::FindPrefab(addr::kHeroFrameSmallAddress);
  // The attack button sits on the row's own object's component: it reads the row beside it.
  auto* battle = root->AddComponent<ui::ArenaPlayerDetailRowBattle>();
  Button* button = kit::CaptionButton("BtnBattle", at, Localization::Get(ui::ArenaPlayerDetailRowBattle::kTextAttack),
                                      kBattleButton, kRowBattleAt);
  // The cost component goes on the button's own object, and the helper builds the cost display for
  // it there.
  kit::CostPart(button, button->gameObject()->AddComponent<Palvex::GUI::Common::ButtonWithResource>());
  battle->btnBattle = button;
  // Kept apart from the button so that the component can change the caption's text later.
  battle->btnText = kit::CaptionOf(button);
  return root;
}

// Lists the opponents above the refresh button. Rows are not made here; the component gets the row
// template and the content object to put them under.
GameObject* BuildPlayerListTab(Transform* parent) {
  GameObject* root = kit::Object("ArenaPlayerList", parent, kit::kFill);
  Transform* at = root->transform();
  auto* list = root->AddComponent<ui::ArenaPlayerList>();
  list->gojContent = kit::ScrollList("Opponents", at, kOpponentsBox).content;
  list->prfPlayerDetailRow = Prefab("ArenaPlayerDetailRow", BuildPlayerDetailRow);
  list->btnRefresh = kit::CaptionButton("BtnRefresh", at, Localization::Get("Refresh"), style::kButton, kRefreshAt);
  GameObject* notice = kit::Object("ArenaCloseNotice", at, kCloseNoticeBox);
  list->textArenaClose = kit::Label("TextArenaClose", notice->transform(), "", style::kLead, kit::kFill);
  list->arenaCloseNoticeGoj = notice;
  // The notice starts hidden. Its text is a child of it, so switching this one object shows or
  // hides both.
  notice->SetActive(false);
  return root;
}

}  // namespace

// Uses the same address constants that Tabs gives the panel, so a tab is found only if both places
// name the same one. The squad popup is registered here too, though the panel holds no reference
// to it.
void RegisterArenaContent() {
  AssetCatalog::RegisterPrefab(ui::kArenaPlayerListAddress, Prefab("ArenaPlayerList", BuildPlayerListTab));
  AssetCatalog::RegisterPrefab(ui::kArenaHistoryAddress, Prefab("ArenaHistory", arena::BuildArenaHistoryTab));
  AssetCatalog::RegisterPrefab(ui::kArenaLeaderboardAddress,
                               Prefab("ArenaLeaderboard", arena::BuildArenaLeaderboardTab));
  AssetCatalog::RegisterPrefab(ui::kArenaRankRewardAddress, Prefab("ArenaRankReward", arena::BuildArenaRankRewardTab));
  AssetCatalog::RegisterPrefab(ui::kArenaSquadAddress, Prefab("GUI_ArenaSquad", arena::BuildArenaSquadPopup));
}

// The panel component is added to the canvas object first, since each later step stores the parts
// it makes in the panel's fields.
void BuildArenaScene() {
  Canvas* canvas = kit::Screen("Arena");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<ui::ArenaPanel>();
  panel->gojPanelTitle = kit::TitlePanel(screen, Localization::Get("Arena"));
  Button* back = kit::BackButton(screen);
  // This component is what makes back lead home; the button from the kit is otherwise used as it
  // comes.
  back->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  panel->btnBack = back;
  panel->btnHome = kit::HomeButton(screen);
  panel->statsAllUI = kit::ResourceBar(screen);
  RankHeader(panel, screen);
  SeasonCountdown(panel, screen);
  Tabs(panel, screen);
}

}  // namespace content
