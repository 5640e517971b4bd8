// The challenge and boss-castle lobbies' popups:
//  - the challenge picker "Assets/Prefabs/GUI/Challenge/ChallengeSelect.prefab": a 1400 x 900 panel
//    with a vertical scroll view of items, each a 1200 x 200 row (its picture takes the click)
//    with the name on the left, the monster groups' frames (the item widgets' frame with amount)
//    in a row, and the lock and focus images over it;
//  - the boss-castle picker "Assets/Prefabs/GUI/BossCastle/BossCastleSelect.prefab": the same
//    panel, each row with the boss's monster frame, the name, the ticket cost and the lock,
//    disable and focus images;
//  - the ticket hint "Assets/Prefabs/GUI/BossCastle/FindBossCastleTicket.prefab": a line of text
//    and the buttons "BtnChallenge" and "BtnLootFight".
// Both pickers hold a canvas group on their root for their fade; their scroll views clip their rows.
#include <string>

#include "battle/vs/lobby/boss_castle_select.h"
#include "battle/vs/lobby/challenge_select.h"
#include "battle/vs/lobby/find_boss_castle_ticket.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
using namespace anchor;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kRowSize{1200, 200};

// A row of a picker: its picture takes the click.
GameObject* Row(const std::string& name, Transform* parent) {
  Image* row = kit::Panel(name, parent, {kCentre, {}, kRowSize}, style::kRow);
  auto* layout = row->gameObject()->AddComponent<LayoutElement>();
  layout->SetPreferredWidth(kRowSize.x);
  layout->SetPreferredHeight(kRowSize.y);
  row->gameObject()->AddComponent<Palvex::GUI::Common::PalvexButton>();
  return row->gameObject();
}

// A tinted image over the whole row, letting clicks through.
Image* Cover(const std::string& name, Transform* row, Color colour) {
  return kit::Picture(name, row, {kCentre, {}, kRowSize}, colour);
}

// The picker's panel: its canvas group and a vertical scroll view whose content fits its rows.
ScrollRect* PickerPanel(GameObject*& root, const std::string& name, Transform* parent, const std::string& title) {
  root = kit::Panel(name, parent, {kCentre, {}, {1400, 900}}, style::kPanel)->gameObject();
  root->AddComponent<CanvasGroup>();
  kit::Label("Title", root->transform(), title, style::kListTitle, {kTop, {0, -60}, {1300, 90}});
  GameObject* view = kit::Object("ScrollView", root->transform(), {kCentre, {0, -50}, {1300, 740}});
  view->AddComponent<RectMask2D>();  // rows scrolled out of the view take no taps
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  GameObject* content = kit::Object("Content", view->transform(), {kTop, {}, {1300, 0}});
  RectTransform* contentRect = RectOf(content);
  contentRect->SetPivot({0.5f, 1});
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(20);
  layout->SetPadding(RectOffset{50, 50, 10, 10});
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(contentRect);
  return scroll;
}

GameObject* ChallengeItem(Transform* parent) {
  GameObject* row = Row("ChallengeSelectItem", parent);
  auto* item = row->AddComponent<Palvex::VSBattle::ChallengeSelectItem>();
  item->prfMonsterFrameWithAmount = AssetCatalog::FindPrefab(addr::kMonsterFrameWithAmountAddress);
  item->textChallengeName =
      kit::Label("TextChallengeName", row->transform(), "", style::kLead, {kLeft, {170, 0}, {300, 80}});
  GameObject* monsters = kit::Object("MonstersWrp", row->transform(), {kLeft, {750, 0}, {820, 180}});
  auto* strip = monsters->AddComponent<HorizontalLayoutGroup>();
  strip->SetSpacing(10);
  strip->SetChildAlignment(TextAnchor::MiddleLeft);
  strip->SetChildForceExpandWidth(false);
  strip->SetChildForceExpandHeight(false);
  item->MonstersWrp = monsters->transform();
  item->imgFocus = Cover("ImgFocus", row->transform(), style::kRowFocus);
  item->imgLock = Cover("ImgLock", row->transform(), style::kShade);
  return row;
}

GameObject* ChallengeSelectPopup(Transform* parent) {
  GameObject* root = nullptr;
  ScrollRect* scroll = PickerPanel(root, "ChallengeSelect", parent, Localization::Get("Challenges"));
  auto* picker = root->AddComponent<Palvex::VSBattle::ChallengeSelect>();
  picker->scrollRect = scroll;
  picker->prfChallengeSelectItem = Prefab("ChallengeSelectItem", ChallengeItem);
  return root;
}

GameObject* BossCastleItem(Transform* parent) {
  GameObject* row = Row("BossCastleSelectItem", parent);
  auto* item = row->AddComponent<Palvex::VSBattle::BossCastleSelectItem>();
  GameObject* boss = Instantiate(AssetCatalog::FindPrefab(addr::kMonsterFrameAddress), row->transform());
  kit::Place(boss, {kLeft, {110, 0}, {150, 150}});
  item->monsterFrame = boss->GetComponent<Palvex::GUI::Common::MonsterFrame>();
  item->textBossCastleName =
      kit::Label("TextBossCastleName", row->transform(), "", style::kLead, {kLeft, {450, 0}, {400, 80}});
  kit::Label("TicketCaption", row->transform(), Localization::Get("Tickets"), style::kLabel,
             {kLeft, {800, 0}, {200, 60}});
  item->textTicket = kit::Label("TextTicket", row->transform(), "", style::kBody, {kLeft, {960, 0}, {120, 60}});
  item->imgFocus = Cover("ImgFocus", row->transform(), style::kRowFocus);
  item->imgDisable = Cover("ImgDisable", row->transform(), style::kRowDisabled);
  item->imgLock = Cover("ImgLock", row->transform(), style::kShade);
  return row;
}

GameObject* BossCastleSelectPopup(Transform* parent) {
  GameObject* root = nullptr;
  ScrollRect* scroll = PickerPanel(root, "BossCastleSelect", parent, Localization::Get("Boss Castles"));
  auto* picker = root->AddComponent<Palvex::VSBattle::BossCastleSelect>();
  picker->scrollView = scroll;
  picker->prfBossCastleSelectItem = Prefab("BossCastleSelectItem", BossCastleItem);
  return root;
}

GameObject* FindBossCastleTicketPopup(Transform* parent) {
  Image* panel = kit::Panel("FindBossCastleTicket", parent, {kCentre, {}, {1000, 520}}, style::kPanel);
  kit::Label("Info", panel->transform(), Localization::Get("Win challenges and loot fights to get Boss Castle Tickets"),
             style::kHint, {kCentre, {0, 120}, {900, 140}});
  auto* hint = panel->gameObject()->AddComponent<Palvex::GUI::FindBossCastleTicket>();
  hint->btnChallenge = kit::CaptionButton("BtnChallenge", panel->transform(), Localization::Get("Challenge"),
                                          style::kButton, {kCentre, {-220, -120}});
  hint->btnLootFight = kit::CaptionButton("BtnLootFight", panel->transform(), Localization::Get("Loot Fight"),
                                          style::kButton, {kCentre, {220, -120}});
  return panel->gameObject();
}

}  // namespace

void RegisterSquadLobbyPickerContent() {
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::kChallengeSelectAddress,
                               Prefab("ChallengeSelect", ChallengeSelectPopup));
  AssetCatalog::RegisterPrefab(Palvex::VSBattle::kBossCastleSelectAddress,
                               Prefab("BossCastleSelect", BossCastleSelectPopup));
  AssetCatalog::RegisterPrefab(Palvex::GUI::kFindBossCastleTicketAddress,
                               Prefab("FindBossCastleTicket", FindBossCastleTicketPopup));
}

}  // namespace content
