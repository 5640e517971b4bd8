/*
 * Assembles the widget groups that gear and resource panes have in common, on objects the caller
 * already owns. Each block function adds its component to the given root, builds the child
 * widgets, stores them in the component's fields and returns the component so the caller can link
 * it further. Texts that depend on the item start empty here. The title label is created by the
 * caller and passed in, so one block fits a popup frame or a plain panel.
 */
#include "content/screens/hero/gear/gear_parts.h"

#include "content/gamedata/kit.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content::gear_parts {

namespace {

using namespace engine;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

// Positions are box centres, with y running negative downwards from a top anchor. The frame covers
// x 60 to 220, and the quality and hint lines start at 500 - 560 / 2 = 220, right at its edge.
// Widening the frame means moving those lines and the level row too.
constexpr kit::Box kFrameBox{anchor::kTopLeft, {140, -220}, {160, 160}};
constexpr kit::Box kQualityBox{anchor::kTopLeft, {500, -180}, {560, 50}};
constexpr kit::Box kHintBox{anchor::kTopLeft, {500, -300}, {560, 40}};
// The top edge is -450 + 240 / 2 = -330, 10 below the hint line, which ends at -320. The
// description box starts at the same height.
constexpr kit::Box kAttributesBox{anchor::kTop, {0, -450}, {760, 240}};
constexpr kit::Box kDescBox{anchor::kTop, {0, -460}, {740, 260}};
constexpr float kLevelY = -240;
// The width is where the last cell of the cost row ends: 410 + 110 = 520.
constexpr Vector2 kCostsSize{520, 50};
constexpr float kCostsAbove = 100;
const style::TextStyle kLeftBody = style::kBody.Aligned(TextAnchor::MiddleLeft);
const style::TextStyle kRightBody = style::kBody.Aligned(TextAnchor::MiddleRight);
const style::TextStyle kLeftFine = style::kFine.Aligned(TextAnchor::MiddleLeft);

// The component sits on the scroll list's root, while the rows' parent is the list's content
// object, so the two must not be swapped.
gui::AttributesUI* Attributes(Transform* parent) {
  kit::ScrollParts list = kit::ScrollList("Attributes", parent, kAttributesBox, 0);
  auto* attributes = list.root->AddComponent<gui::AttributesUI>();
  attributes->gojScrollViewContent = list.content;
  return attributes;
}

gui::GearFrame* Frame(Transform* parent) {
  return kit::Widget<gui::GearFrame>(addr::kGearFrameAddress, parent, kFrameBox);
}

Text* Value(const std::string& name, Transform* parent, float x, float y, float width) {
  return kit::Label(name, parent, "", kLeftBody, {anchor::kTopLeft, {x, y}, {width, 44}});
}

}  // namespace

Palvex::GUI::Gear::GearDetail* GearBlock(GameObject* root, Text* name) {
  auto* block = root->AddComponent<Palvex::GUI::Gear::GearDetail>();
  Transform* at = root->transform();
  block->textGearName = name;
  block->gearFrame = Frame(at);
  block->textGearQuality = kit::Label("TextQuality", at, "", kLeftBody, kQualityBox);
  block->attributesUI = Attributes(at);
  block->prfAttributeUI3 = AssetCatalog::FindPrefab(addr::kGearAttributeUIAddress);
  return block;
}

// Unlike the plain gear block, this adds a level row and a next-quality hint. At the height
// kLevelY the caption spans x 220 to 380, the level 390 to 470, the slash 470 to 490 and the
// maximum 510 to 590.
Palvex::GUI::Gear::GearDetailPopup* GearPanel(GameObject* root, Text* name) {
  auto* panel = root->AddComponent<Palvex::GUI::Gear::GearDetailPopup>();
  Transform* at = root->transform();
  panel->textName = name;
  panel->gearFrame = Frame(at);
  panel->textQuality = kit::Label("TextQuality", at, "", kLeftBody, kQualityBox);
  kit::Label("LevelCaption", at, Localization::Get("Level"), kLeftBody, {anchor::kTopLeft, {300, kLevelY}, {160, 44}});
  panel->textLevel = Value("TextLevel", at, 430, kLevelY, 80);
  kit::Label("LevelSeparator", at, "/", kLeftBody, {anchor::kTopLeft, {480, kLevelY}, {20, 44}});
  panel->textMaxlevel = Value("TextMaxLevel", at, 550, kLevelY, 80);
  panel->textNextQualityMaxLevel = kit::Label("TextNextQuality", at, "", kLeftFine, kHintBox);
  panel->attributesUI = Attributes(at);
  panel->prfAttributeUI3 = AssetCatalog::FindPrefab(addr::kGearAttributeUIAddress);
  // An existing canvas group on the root is reused, and one is added only when there is none, so
  // popupCg refers to the root's own group in both cases.
  panel->popupCg =
      root->GetComponent<CanvasGroup>() ? root->GetComponent<CanvasGroup>() : root->AddComponent<CanvasGroup>();
  return panel;
}

// The row and the button share an anchor, so they move together. With the button centred at y 90
// and 110 high, it covers 35 to 145; the row, centred at 190 and 50 high, covers 165 to 215, which
// leaves a gap of 20.
UpgradeParts Upgrade(Transform* parent, kit::At at) {
  GameObject* display = kit::Object("Costs", parent, {at.anchor, at.position + Vector2{0, kCostsAbove}, kCostsSize});
  auto* costs = display->AddComponent<Palvex::GUI::Gear::GearUpgradeResources>();
  Transform* row = display->transform();
  // "Scroll  6/1    Gold  80" across the row: each label in its own cell, a space apart.
  const auto cell = [row](const char* name, const std::string& text, const style::TextStyle& style, float left,
                          float width) {
    // Cells are given by their left edge but placed by their centre, hence the added half width:
    // the owned count at 130 with width 70 is centred at 165.
    return kit::Label(name, row, text, style, {anchor::kLeft, {left + width / 2, 0}, {width, 44}});
  };
  cell("ScrollCaption", Localization::Get("Scroll"), kLeftBody, 10, 120);
  // Right-aligned up to x 200, where the slash begins, while the needed count is left-aligned from
  // 220, so both numbers stay close to the slash whatever their length.
  costs->textNumPlayerHaveScroll = cell("TextScrollOwned", "", kRightBody, 130, 70);
  cell("ScrollSeparator", "/", style::kBody, 200, 20);
  costs->textNumScrollNeedToUpgrade = cell("TextScrollCost", "", kLeftBody, 220, 70);
  cell("GoldCaption", Localization::Get("Gold"), kLeftBody, 310, 95);
  Text* gold = cell("TextGold", "", kLeftBody, 410, 110);
  Button* button = ActionButton("BtnUpgrade", parent, Localization::Get("Upgrade"), at);
  // The values follow the field order of UpgradeParts. The red dot is parented to the button, so
  // the button has to exist first.
  return {costs, button, gold, kit::RedDot(button->transform())};
}

Palvex::GUI::Bag::ResourceDetail* ResourceBlock(GameObject* root, Text* name) {
  auto* block = root->AddComponent<Palvex::GUI::Bag::ResourceDetail>();
  Transform* at = root->transform();
  block->textName = name;
  block->resourceFrame = kit::Widget<gui::ResourceFrame>(addr::kResourceFrameAddress, at, kFrameBox);
  block->textDesc = kit::Label("TextDesc", at, "", style::kBody.Aligned(TextAnchor::UpperLeft), kDescBox);
  return block;
}

// The shared button size is applied here; callers choose only the place, and their spacing relies
// on the width of 260.
Button* ActionButton(const std::string& name, Transform* parent, const std::string& caption, kit::At at) {
  return kit::CaptionButton(name, parent, caption, kActionButton, at);
}

}  // namespace content::gear_parts
