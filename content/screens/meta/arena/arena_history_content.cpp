// The logs tab (tabs 1 and 2 of the arena lobby) and its row template.
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/arena/arena_history.h"

namespace content::arena {

namespace {

using namespace engine;
using Palvex::GUI::Arena::ArenaDefenseLogRow;
using Palvex::GUI::Arena::ArenaHistory;

// Builds the battle-log tab that the arena panel uses for both defence and attack logs.
// BuildArenaHistoryTab makes the tab's frame and hands BuildLogRow to the ArenaHistory component
// as its row template, so rows come from the template and are not laid out here. The builders only
// create empty parts and wire them into component fields; the texts stay blank until the
// components fill them.
constexpr Vector2 kRowSize{1500, 130};
constexpr kit::Box kListBox{anchor::kCentre, {0, 0}, {1560, 660}};
// Same size as a log row, because the bar sits among the rows in the list's content and takes up
// one row's place.
constexpr Vector2 kLoadMoreBarSize{1500, 130};
// A row's parts from its left: the other player's name, the outcome with the stars below it, the
// score change, the fight's age.
constexpr kit::Box kNameBox{anchor::kLeft, {230, 0}, {420, 70}};
constexpr kit::Box kDescBox{anchor::kLeft, {680, 25}, {400, 60}};
// The stars span -54 to -10 and the outcome text -5 to 55, so both fit the row's half height of 65
// with 5 between them.
constexpr kit::Box kStarsBox{anchor::kLeft, {680, -32}, {240, 44}};
constexpr kit::Box kPointBox{anchor::kLeft, {1020, 0}, {160, 70}};
constexpr kit::Box kTimeBox{anchor::kRight, {-170, 0}, {300, 60}};

GameObject* BuildLogRow(Transform* parent) {
  Image* face = kit::Panel("ArenaDefenseLogRow", parent, {anchor::kTop, {}, kRowSize}, style::kRow);
  Transform* row = face->transform();
  face->gameObject()->AddComponent<CanvasGroup>();  // its entrance fades it in
  auto* log = face->gameObject()->AddComponent<ArenaDefenseLogRow>();
  Text* name = kit::Label("TextPlayerName", row, "", style::kLead.Aligned(TextAnchor::MiddleLeft), kNameBox);
  // Player names are free text, so markup typed into one must show as plain characters and not
  // restyle the row.
  name->SetSupportRichText(false);
  log->textPlayerName = name;
  log->textDesc = kit::Label("TextDesc", row, "", style::kBody, kDescBox);
  log->starsUI =
      kit::Widget<Palvex::GUI::Common::StarsUI>(Palvex::GUI::Common::Widgets::kStarsUIAddress, row, kStarsBox);
  log->textPoint = kit::Label("TextPoint", row, "", style::kLead, kPointBox);
  log->textCombatTime = kit::Label("TextCombatTime", row, "", style::kSmall, kTimeBox);
  return face->gameObject();
}

}  // namespace

GameObject* BuildArenaHistoryTab(Transform* parent) {
  GameObject* root = kit::Object("ArenaHistory", parent, kit::kFill);
  auto* tab = root->AddComponent<ArenaHistory>();
  tab->prfPlayerDefenseLogsRow = Prefab("ArenaDefenseLogRow", BuildLogRow);
  kit::ScrollParts list = kit::ScrollList("Logs", root->transform(), kListBox);
  tab->gojContent = list.content;
  // The button is wrapped in a bar that is a child of the scrolled content, so it scrolls along
  // with the logs.
  GameObject* bar = kit::Object("LoadMoreBar", list.content->transform(), {anchor::kTop, {}, kLoadMoreBarSize});
  tab->btnLoadMore =
      kit::CaptionButton("BtnLoadMore", bar->transform(), Localization::Get("Load more"), style::kButton, {});
  GameObject* notice = kit::Object("NoHaveLogs", root->transform(), kit::kFill);
  kit::Label("Text", notice->transform(), Localization::Get("No battle logs yet"), style::kLead,
             {anchor::kCentre, {}, {1200, 90}});
  tab->noHaveLogs = notice;
  return root;
}

}  // namespace content::arena
