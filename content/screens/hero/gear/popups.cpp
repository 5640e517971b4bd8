// The gear popups' contents, each a popup frame titled with the gear's (or resource's) name:
//
//   "GUI_GearDetailPanel (With action)"   the gear panel, the cost display over "BtnUpgrade" (gold
//                                         cost, red dot), "BtnReplace", "BtnRemove", "BtnClose"
//   "GUI_GearDetailPanel (Equip action)"  the gear panel and "BtnEquip"
//   "GUI_GearComparePanel"                two gear panels side by side, "Current" and "Compare",
//                                         and "BtnEquip"
//   "GUI/GridGearsPopup"                  a grid of gear frames with their wearers ("GridGears")
//   "GearDetailPopup2 (For Shop)"         the gear block and "BtnBuy"
//   "ResourceDetailPopup (For Shop)"      the resource block and "BtnBuy"
#include "content/screens/hero/gear/gear_content.h"
#include "content/screens/hero/gear/gear_parts.h"
#include "engine/content/locale.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/gear/addresses.h"
#include "screens/hero/gear/gear_popups.h"

namespace content {

namespace {

using namespace engine;
namespace gear = Palvex::GUI::Gear;
namespace bag = Palvex::GUI::Bag;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr kit::At kBottomCentre{anchor::kBottom, {0, 90}};
// With buttons 260 wide, the three places cover x -460 to -200, -130 to 130 and 200 to 460. That
// leaves gaps of 70 and stays inside the half width of 500 of a gear frame.
constexpr kit::At kBottomLeftButton{anchor::kBottom, {-330, 90}};
constexpr kit::At kBottomRightButton{anchor::kBottom, {330, 90}};
constexpr Vector2 kCompareSize{1840, 960};
constexpr Vector2 kCompareSide{880, 740};
// Each side is 880 wide, so the right one covers x 15 to 895 and the left one mirrors it: a gap of
// 30 in the middle and 25 to each edge of the 1840 wide popup.
constexpr float kCompareSideX = 455;
constexpr float kCompareSideY = -470;
constexpr Vector2 kGridPopupSize{1100, 900};
// The grid spans y -120 to -860 in a popup 900 high, which leaves 120 for the title above it and
// 40 below.
constexpr kit::Box kGridBox{anchor::kTop, {0, -490}, {900, 740}};

// The title is left blank because the builders hand the frame's title label to a gear or resource
// block as its name text. A close box appears only if the caller asks for one.
kit::PopupFrame GearFrame(const std::string& name, Transform* parent, kit::CloseBox close = kit::CloseBox::kNone) {
  return kit::Frame(name, parent, gear_parts::kPanelSize, "", close);
}

// The gear panel and the action component share the frame's root, and the panel pointer is not
// stored in the action component. The upgrade button takes the middle place with its cost row
// above, between replace and remove.
GameObject* BuildGearDetailWithAction(Transform* parent) {
  kit::PopupFrame frame = GearFrame("GearDetailWithAction", parent, kit::CloseBox::kTopRight);
  gear_parts::GearPanel(frame.root, frame.title);
  auto* popup = frame.root->AddComponent<gear::GearDetailActionPopup>();
  Transform* body = frame.root->transform();
  gear_parts::UpgradeParts upgrade = gear_parts::Upgrade(body, kBottomCentre);
  // All four upgrade parts have to be handed over, since Upgrade only creates them and keeps no
  // link between the cost display, the button, the gold text and the dot.
  popup->gearUpgradeResources = upgrade.costs;
  popup->ButtonUpgrade = upgrade.button;
  popup->textNumGoldNeedToUpgrade = upgrade.gold;
  popup->noticeUpgrade = upgrade.dot;
  popup->ButtonReplace = gear_parts::ActionButton("BtnReplace", body, Localization::Get("Replace"), kBottomLeftButton);
  popup->ButtonRemove = gear_parts::ActionButton("BtnRemove", body, Localization::Get("Remove"), kBottomRightButton);
  return frame.root;
}

GameObject* BuildGearDetailEquipAction(Transform* parent) {
  kit::PopupFrame frame = GearFrame("GearDetailEquipAction", parent);
  auto* panel = gear_parts::GearPanel(frame.root, frame.title);
  auto* popup = frame.root->AddComponent<gear::GearDetailEquipPopup>();
  // This popup keeps an explicit link to the panel on its own root, so the panel has to be built
  // before this assignment.
  popup->objGearDetailPanel = panel;
  popup->buttonEquip =
      gear_parts::ActionButton("BtnEquip", frame.root->transform(), Localization::Get("Equip"), kBottomCentre);
  return frame.root;
}

// A frame has a single title but the comparison needs two names, so each side gets its own name
// label. Building the panel on the side's own object also gives each side a separate
// GearDetailPopup and canvas group.
gear::GearDetailPopup* CompareSide(const std::string& name, Transform* body, float x) {
  Image* side = kit::Panel(name, body, {anchor::kTop, {x, kCompareSideY}, kCompareSide}, style::kRow);
  Text* title = kit::Label("TextName", side->transform(), "", style::kLead, {anchor::kTop, {0, -60}, {800, 70}});
  return gear_parts::GearPanel(side->gameObject(), title);
}

GameObject* BuildGearComparePanel(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("GearComparePanel", parent, kCompareSize, "");
  Transform* body = frame.root->transform();
  auto* compare = frame.root->AddComponent<gear::GearComparePopup>();
  // The sign of x decides the side: the current gear stands on the left, the compared one on the
  // right.
  compare->Current = CompareSide("Current", body, -kCompareSideX);
  compare->Compare = CompareSide("Compare", body, kCompareSideX);
  compare->ButtonEquip = gear_parts::ActionButton("BtnEquip", body, Localization::Get("Equip"), kBottomCentre);
  return frame.root;
}

// The title is fixed here, as the popup shows many gears rather than one. The grid component goes
// on the scroll view's root, and its frames belong under the content object.
GameObject* BuildGridGearsPopup(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("GridGearsPopup", parent, kGridPopupSize, Localization::Get("Gear"));
  kit::ScrollParts parts = kit::ScrollGrid("GridGears", frame.root->transform(), kGridBox);
  auto* grid = parts.root->AddComponent<gear::GridGearsForBag>();
  grid->contentItemFrame = parts.content;
  grid->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameForBagAddress);
  return frame.root;
}

// Two components share the root: GearDetailPopup2 holds the gear block, and
// GearDetailPopup2ForShop holds only the buy button. The block is built first because its pointer
// is stored in the former.
GameObject* BuildGearDetailPopup2ForShop(Transform* parent) {
  kit::PopupFrame frame = GearFrame("GearDetailPopup2", parent);
  auto* block = gear_parts::GearBlock(frame.root, frame.title);
  frame.root->AddComponent<gear::GearDetailPopup2>()->gearDetail = block;
  frame.root->AddComponent<gear::GearDetailPopup2ForShop>()->btnBuy =
      gear_parts::ActionButton("BtnBuy", frame.root->transform(), Localization::Get("Buy"), kBottomCentre);
  return frame.root;
}

// Follows the same split as the shop's gear popup, with a resource block in place of the gear
// block. It also uses the gear frame, so both shop popups have the same size and button place.
GameObject* BuildResourceDetailPopupForShop(Transform* parent) {
  kit::PopupFrame frame = GearFrame("ResourceDetailPopup", parent);
  auto* block = gear_parts::ResourceBlock(frame.root, frame.title);
  frame.root->AddComponent<bag::ResourceDetailPopup>()->resourceDetail = block;
  frame.root->AddComponent<bag::ResourceDetailPopupForShop>()->btnBuy =
      gear_parts::ActionButton("BtnBuy", frame.root->transform(), Localization::Get("Buy"), kBottomCentre);
  return frame.root;
}

}  // namespace

// A new popup needs a builder above and a row in this table. The frame and attribute row templates
// that the builders look up in the catalog are not registered here.
void RegisterGearContent() {
  const struct {
    const char* address;
    const char* name;
    // Builders are plain functions taking the parent and returning the new root, so they can keep
    // no state between builds.
    Prefab::Builder builder;
  } contents[] = {
      {gear::kGearDetailWithActionAddress, "GUI_GearDetailPanel (With action)", BuildGearDetailWithAction},
      {gear::kGearDetailEquipActionAddress, "GUI_GearDetailPanel (Equip action)", BuildGearDetailEquipAction},
      {gear::kGearComparePanelAddress, "GUI_GearComparePanel", BuildGearComparePanel},
      {gear::kGridGearsPopupAddress, "GridGearsPopup", BuildGridGearsPopup},
      {gear::kGearDetailPopup2ForShopAddress, "GearDetailPopup2 (For Shop)", BuildGearDetailPopup2ForShop},
      {bag::kResourceDetailPopupForShopAddress, "ResourceDetailPopup (For Shop)", BuildResourceDetailPopupForShop},
  };
  // The address is the key the content is registered under; the second string only names the
  // prefab, and the two may differ.
  for (const auto& c : contents) AssetCatalog::RegisterPrefab(c.address, Prefab(c.name, c.builder));
}

}  // namespace content
