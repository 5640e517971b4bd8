// The bag scene (build index 6): one screen canvas with the BagPanel on it.
//
//   top          the title, "BtnBack" and "BtnHome" (both go home), the resource bar (top right)
//   left         the tab bar "Tabs" ("Tab1" weapons .. "Tab6" gloves, "Tab7" resources) over the
//                two grids in one place, "GridGears" (gear frames with their wearers) and
//                "GridResources" (resource frames), each with its selection focus
//   right        "DetailWrp", where the pane of the chosen item stands
//
// The pane templates: the gear pane ("GearDetailForBag": the gear block, the cost display over
// "BtnUpgrade", and "BtnEquip", which picks the hero to wear it) and the resource pane
// ("ResourceDetail": the resource block).
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/screens/hero/gear/gear_content.h"
#include "content/screens/hero/gear/gear_parts.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/gear/bag_panel.h"
#include "screens/hero/gear/gear_popups.h"

namespace content {

namespace {

using namespace engine;
namespace bag = Palvex::GUI::Bag;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr kit::Box kTabsBox{anchor::kTopLeft, {550, -190}, {1000, 90}};
constexpr kit::Box kGridBox{anchor::kLeft, {500, -70}, {900, 720}};
constexpr kit::Box kDetailBox{anchor::kRight, {-440, -60}, gear_parts::kPaneSize};
constexpr kit::Box kPaneNameBox{anchor::kTop, {0, -60}, {700, 70}};
constexpr kit::At kPaneUpgrade{anchor::kBottom, {-140, 90}};
constexpr kit::At kPaneEquip{anchor::kBottom, {230, 90}};

Text* PaneName(Transform* pane) { return kit::Label("TextName", pane, "", style::kLead, kPaneNameBox); }

GameObject* BuildGearPane(Transform* parent) {
  GameObject* root = kit::Panel("GearDetailForBag", parent, kit::kFill, style::kTile)->gameObject();
  Transform* pane = root->transform();
  gear_parts::GearBlock(root, PaneName(pane));
  auto* upgrade = root->AddComponent<Palvex::GUI::Gear::GearDetailWithUpgrade>();
  gear_parts::UpgradeParts parts = gear_parts::Upgrade(pane, kPaneUpgrade);
  upgrade->gearUpgradeResources = parts.costs;
  upgrade->buttonUpgrade = parts.button;
  upgrade->textNumGoldNeedToUpgrade = parts.gold;
  upgrade->noticeUpgrade = parts.dot;
  root->AddComponent<bag::GearDetailForBag>()->btnEquip =
      gear_parts::ActionButton("BtnEquip", pane, Localization::Get("Equip"), kPaneEquip);
  return root;
}

GameObject* BuildResourcePane(Transform* parent) {
  GameObject* root = kit::Panel("ResourceDetail", parent, kit::kFill, style::kTile)->gameObject();
  gear_parts::ResourceBlock(root, PaneName(root->transform()));
  return root;
}

// A resource frame that can carry the focus of the bag's selection.
GameObject* BuildResourceFrameForBag(Transform* parent) {
  auto* frame = kit::Widget<gui::ResourceFrame>(addr::kResourceFrameAddress, parent,
                                                {anchor::kCentre, {}, style::kItemGrid.cell});
  frame->gameObject()->AddComponent<gui::ItemFrame::ItemFrameFocus>()->imageBgFocus =
      kit::Picture("Focus", frame->transform(), kit::kFill, style::kFocus);
  return frame->gameObject();
}

template <class TGrid>
TGrid* Grid(const std::string& name, Transform* screen) {
  kit::ScrollParts parts = kit::ScrollGrid(name, screen, kGridBox);
  auto* grid = parts.root->template AddComponent<TGrid>();
  grid->contentItemFrame = parts.content;
  parts.root->template AddComponent<bag::GridItemsForBag>();
  return grid;
}

}  // namespace

void BuildBagScene() {
  Canvas* canvas = kit::Screen("Bag");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<bag::BagPanel>();

  panel->gojPanelTitle = kit::TitlePanel(screen, Localization::Get("Bag"));
  panel->btnBack = kit::BackButton(screen);
  panel->btnBack->gameObject()->AddComponent<gui::ButtonClickBackToHome>();
  panel->btnHome = kit::HomeButton(screen);
  panel->statsAllUI = kit::ResourceBar(screen);

  const std::vector<std::string> tabs = {Localization::Get("Weapon"),   Localization::Get("Armor"),
                                         Localization::Get("Boots"),    Localization::Get("Ring"),
                                         Localization::Get("Helmet"),   Localization::Get("Gloves"),
                                         Localization::Get("Resources")};
  // Seven headers over the grid's width: their captions written small enough for the longest word.
  panel->filterMenu = kit::TabBar("Tabs", screen, kTabsBox, tabs, style::kTabCaptionNarrow);
  auto* gears = Grid<Palvex::GUI::Gear::GridGearsForBag>("GridGears", screen);
  gears->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameForBagAddress);
  panel->gridGears = gears;
  auto* resources = Grid<gui::ItemFrame::GridResources>("GridResources", screen);
  resources->prfResourceFrame = Prefab("ResourceFrameForBag", BuildResourceFrameForBag);
  panel->gridResources = resources;

  panel->gojDetailWrp = kit::Object("DetailWrp", screen, kDetailBox);
  panel->prfGearDetailForBag = Prefab("GearDetailForBag", BuildGearPane);
  panel->prfResourceDetail = Prefab("ResourceDetail", BuildResourcePane);
}

}  // namespace content
