// The item widgets' templates: stars, attribute rows, the resource bar and its counter, monster,
// skill, hero, gear and resource frames, the gear slot, the chest tile, the item grids and the
// monster and reward strips, registered under their addresses (gamedata/gui/common/widget_addresses.h).
// A frame's clickable body is a PalvexButton on its root with a see-through image that takes the
// hits; the pictures and labels on it let the hits through.
#include <memory>
#include <string>
#include <vector>

#include "content/gamedata/gamedata_content.h"
#include "content/gamedata/kit.h"
#include "engine/content/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/chest_item.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace content {

namespace {

using namespace engine;
using namespace anchor;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

// The root of a tile: a rectangle of `size` with a background.
GameObject* Tile(const std::string& name, Transform* parent, Vector2 size, Color background = style::kTile) {
  // The background is a kit picture, which lets hits through, so a tile takes no taps until
  // Clickable is called on it. It starts at the parent's centre; a frame that holds a tile moves
  // it with kit::Place.
  return kit::Picture(name, parent, {kCentre, {}, size}, background)->gameObject();
}

// Makes `g` clickable: its image (a see-through one when it has none) takes the hits and a
// PalvexButton handles them.
gui::PalvexButton* Clickable(GameObject* g) {
  // An image that is already there is reused, so a tile keeps its background colour. An object
  // without one, such as the panel of a resource frame, gets a see-through image, because the
  // button needs something that can be hit. The button is added without a check, so call this once
  // per object.
  auto* image = g->GetComponent<Image>();
  if (!image) {
    image = g->AddComponent<Image>();
    image->SetColor(style::kSeeThrough);
  }
  // Needed even for a reused image, since the kit's pictures are made to let hits through.
  image->SetRaycastTarget(true);
  auto* button = g->AddComponent<gui::PalvexButton>();
  // Without this the button could tint the image on press, and a see-through one would become
  // visible.
  button->SetTransition(Selectable::Transition::None);
  return button;
}

// Makes an overlay over the whole parent that starts hidden. It is the object that is inactive,
// not the image, so showing it means activating image->gameObject().
Image* HiddenPicture(const std::string& name, Transform* parent, Color colour) {
  Image* image = kit::Picture(name, parent, kit::kFill, colour);
  image->gameObject()->SetActive(false);
  return image;
}

// --- Stars ---

std::vector<Ref<gui::StarUI>> StarSlots(Transform* row, int count, float size) {
  // Makes the slots from left to right, so index i of the result is the object "Star" + (i + 1).
  // Centres lie at half steps from the row's left edge: with size 40 the first is at 20 and the
  // seventh at 260, which fills a row of 280 exactly.
  std::vector<Ref<gui::StarUI>> slots;
  for (int i = 0; i < count; ++i) {
    GameObject* slot = kit::Object("Star" + std::to_string(i + 1), row,
                                   {kLeft, {size * (static_cast<float>(i) + 0.5f), 0}, {size, size}});
    // This image is the unlit star and stays visible behind the lit one. It is added directly and
    // not through kit::Picture, so its hits have to be turned off by hand on the next line.
    slot->AddComponent<Image>()->SetColor(style::kStarOff);
    slot->GetComponent<Image>()->SetRaycastTarget(false);
    auto* star = slot->AddComponent<gui::StarUI>();
    // The lit star is 0.8 of the slot, so in a slot of 40 it is 32 wide and leaves a rim of 4 of
    // the unlit one. It starts visible; only StarUI's reference to it is set here.
    star->imageActive =
        kit::Picture("Active", slot->transform(), {kCentre, {0, 0}, {size * 0.8f, size * 0.8f}}, style::kStarOn);
    slots.emplace_back(star);
  }
  return slots;
}

// Shared by both star rows. TRow has to be a component whose gojStars accepts the list of StarUI
// references. The root is exactly as wide as its slots, which are placed from its left edge.
template <class TRow>
TRow* StarRow(const std::string& name, Transform* parent, int slots, float size) {
  GameObject* root = kit::Object(name, parent, {kCentre, {0, 0}, {size * static_cast<float>(slots), size}});
  root->AddComponent<CanvasGroup>();
  auto* row = root->AddComponent<TRow>();
  row->gojStars = StarSlots(root->transform(), slots, size);
  return row;
}

// Hero stars go up to the legendary maximum of 7; gear classes up to 3.
constexpr int kHeroStarSlots = 7;
// The two counts also set the width of the star rows inside the frames below: 36 * 7 = 252 in a
// large hero frame 300 wide, and 30 * 3 = 90 in a gear frame 160 wide. Check those widths when
// changing a count.
constexpr int kGearStarSlots = 3;

GameObject* BuildStarsUI(Transform* parent) {
  return StarRow<gui::StarsUI>("StarsUI", parent, kHeroStarSlots, 40)->gameObject();
}
GameObject* BuildStarsUI2(Transform* parent) {
  return StarRow<gui::StarsUI2>("StarsUI2", parent, kGearStarSlots, 30)->gameObject();
}

// --- Attribute rows ---

template <class TRow>
TRow* AttributeRow(const std::string& name, Transform* parent) {
  // The part that all attribute rows share. In the 700 wide row the name covers 80 to 440 and the
  // value 470 to 690; the first 80 are left free for the icon that only hero rows add.
  GameObject* root = Tile(name, parent, {700, 64});
  auto* row = root->AddComponent<TRow>();
  row->TextName = kit::Label("Name", root->transform(), "", style::kLabel, {kLeft, {260, 0}, {360, 60}});
  row->TextValue = kit::Label("Value", root->transform(), "", style::kLabel, {kRight, {-120, 0}, {220, 60}});
  return row;
}

template <class TRow>
TRow* HeroAttributeRow(const std::string& name, Transform* parent) {
  auto* row = AttributeRow<TRow>(name, parent);
  // The icon covers 14 to 66, inside the space AttributeRow leaves before the name.
  row->imageIcon = kit::Picture("Icon", row->transform(), {kLeft, {40, 0}, {52, 52}});
  return row;
}

GameObject* BuildHeroAttributeUI(Transform* parent) {
  return HeroAttributeRow<gui::AttributeUI2>("HeroAttributeUI", parent)->gameObject();
}

GameObject* BuildHeroAttributeBonusUI(Transform* parent) {
  // Adds one label to the common hero row, so a change in HeroAttributeRow shows in both hero
  // templates.
  auto* row = HeroAttributeRow<gui::AttributeUI4>("HeroAttributeBonusUI", parent);
  row->textAdditionValue = kit::Label("Addition", row->transform(), "", style::kDetail, {kRight, {-20, 0}, {120, 60}});
  return row->gameObject();
}

GameObject* BuildGearAttributeUI(Transform* parent) {
  auto* row = AttributeRow<gui::AttributeUI3>("GearAttributeUI", parent);
  row->textUnlockAt = kit::Label("UnlockAt", row->transform(), "", style::kFine, {kRight, {-20, -20}, {300, 30}});
  return row->gameObject();
}

// --- The resource bar ---

GameObject* BuildStatsUI(Transform* parent) {
  GameObject* root = Tile("StatsUI", parent, {280, 80}, style::kCounter);
  auto* counter = root->AddComponent<gui::StatsUI>();
  counter->ImageStats = kit::Picture("Icon", root->transform(), {kLeft, {40, 0}, {64, 64}});
  // Starts as "0" and not empty, so the counter already shows a number before its first update.
  counter->TextAmount = kit::Label("Amount", root->transform(), "0", style::kCaption, {kRight, {-110, 0}, {200, 70}});
  return root;
}

GameObject* BuildStatsAllUI(Transform* parent) {
  // Anchored at the top right: with its centre at -620 and a width of 1200, the bar ends 20 short
  // of the parent's right edge.
  GameObject* root = kit::Object("StatsAllUI", parent, {kTopRight, {-620, -60}, {1200, 90}});
  // Counters keep their own size and gather at the right end, because forced expansion is off.
  // Four counters of 280 with three gaps of 20 take 1180 of the 1200; a fifth would not fit.
  auto* layout = root->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(20);
  layout->SetChildAlignment(TextAnchor::MiddleRight);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  // Only the address of the counter template is stored, so no counter is made or looked up while
  // the bar is built.
  root->AddComponent<gui::StatsAllUI>()->refStats = addr::kStatsUIAddress;
  return root;
}

// --- Monsters and skills ---

gui::MonsterFrame* MonsterFrame(Transform* parent) {
  // Not made clickable, so taps go through the frame to whatever lies behind it. Returns the
  // component, not the object, so that the two combined frames below can keep a reference to it.
  GameObject* root = Tile("MonsterFrame", parent, {150, 150});
  auto* frame = root->AddComponent<gui::MonsterFrame>();
  frame->imageMonsterAvatar = kit::Picture("Avatar", root->transform(), {kCentre, {0, 0}, {140, 140}});
  frame->textLevel = kit::Label("Level", root->transform(), "", style::kDetail, {kBottomLeft, {40, 20}, {70, 36}});
  return frame;
}

GameObject* BuildMonsterFrame(Transform* parent) { return MonsterFrame(parent)->gameObject(); }

gui::HPBarUI* HPBar(Transform* parent, Vector2 anchor, Vector2 position) {
  GameObject* root = kit::Picture("HPBarUI", parent, {anchor, position, {150, 18}}, style::kShade)->gameObject();
  auto* bar = root->AddComponent<gui::HPBarUI>();
  // The fill is made before the slider because the slider is given the fill's rectangle, which it
  // moves to show the value.
  bar->fill = kit::Picture("Fill", root->transform(), kit::kFill);
  auto* slider = root->AddComponent<Slider>();
  // The slider only displays a value: with interaction off the player cannot drag it, and with no
  // transition it is not tinted as disabled.
  slider->SetInteractable(false);
  slider->SetTransition(Selectable::Transition::None);
  slider->SetFillRect(RectOf(bar->fill.get()));
  bar->slider = slider;
  return bar;
}

GameObject* BuildHPBarUI(Transform* parent) { return HPBar(parent, kCentre, {0, 0})->gameObject(); }

GameObject* BuildMonsterFrameWithAmount(Transform* parent) {
  GameObject* root = kit::Object("MonsterFrameWithAmount", parent, {kCentre, {0, 0}, {150, 190}});
  auto* frame = root->AddComponent<gui::MonsterFrameWithAmount>();
  gui::MonsterFrame* monster = MonsterFrame(root->transform());
  // MonsterFrame puts itself at the centre, so it is moved to the top here. It takes the upper 150
  // of 190 and the amount label the lowest 36, which leaves a gap of 4.
  kit::Place(monster->gameObject(), {kTop, {0, -75}, {150, 150}});
  frame->monsterFrame = monster;
  frame->textAmount = kit::Label("Amount", root->transform(), "", style::kSmall, {kBottom, {0, 18}, {150, 36}});
  return root;
}

GameObject* BuildMonsterFrameWithHP(Transform* parent) {
  GameObject* root = kit::Object("MonsterFrameWithHP", parent, {kCentre, {0, 0}, {150, 180}});
  auto* frame = root->AddComponent<gui::MonsterFrameWithHP>();
  gui::MonsterFrame* monster = MonsterFrame(root->transform());
  kit::Place(monster->gameObject(), {kTop, {0, -75}, {150, 150}});
  frame->monsterFrame = monster;
  // The bar is 18 high with its centre at 12, so it covers 3 to 21 from the bottom. The monster
  // frame ends at 30, which leaves 9 between them.
  frame->hPBarUI = HPBar(root->transform(), kBottom, {0, 12});
  return root;
}

gui::SkillFrame* SkillFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {140, 140});
  auto* frame = root->AddComponent<gui::SkillFrame>();
  frame->imageSkill = kit::Picture("Icon", root->transform(), {kCentre, {0, 0}, {130, 130}});
  // The label sits inside an object of its own, so the level can be shown or hidden as a whole
  // through gojLevel.
  GameObject* level = kit::Object("Level", root->transform(), {kBottom, {0, 20}, {80, 36}});
  frame->gojLevel = level;
  frame->textLevel = kit::Label("Text", level->transform(), "", style::kDetail, {kCentre, {0, 0}, {80, 36}});
  // The root already has the tile's background image, so that image takes the hits and no second
  // one is added.
  frame->button = Clickable(root);
  return frame;
}

GameObject* BuildSkillFrame(Transform* parent) { return SkillFrame("SkillFrame", parent)->gameObject(); }

GameObject* BuildSkillFrameForHeroDetail(Transform* parent) {
  gui::SkillFrame* skill = SkillFrame("SkillFrameForHeroDetail", parent);
  Transform* root = skill->transform();
  // The detail component is added beside SkillFrame on the same object, so code can reach either
  // from the one template.
  auto* detail = skill->gameObject()->AddComponent<gui::SkillFrameForHeroDetail>();
  detail->imageBgFocus = HiddenPicture("Focus", root, style::kSkillFocus);
  detail->imageLock = HiddenPicture("Lock", root, style::kDim);
  // Added last so that the dot draws over both the focus and the lock overlay.
  detail->DotNoticeUI = kit::RedDot(root);
  return skill->gameObject();
}

// --- Heroes ---

gui::HeroFrameSmall* HeroFrameSmall(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::HeroFrameSmall>();
  frame->imageFrameBg = kit::Picture("QualityFrame", root->transform(), kit::kFill);
  frame->imageHero = kit::Picture("Portrait", root->transform(), {kCentre, {0, 0}, {140, 140}});
  frame->imageCatIcon = kit::Picture("Category", root->transform(), {kTopLeft, {24, -24}, {40, 40}});
  frame->textStar = kit::Label("Star", root->transform(), "", style::kStar, {kTopRight, {-24, -22}, {44, 36}});
  frame->textLevel = kit::Label("Level", root->transform(), "", style::kDetail, {kBottom, {0, 20}, {120, 36}});
  // A sprite of 1 by 1 made on the spot, so it does not depend on the sprites list having been
  // registered.
  frame->spriteNone = std::make_shared<const Sprite>(Sprite{"None", {1, 1}});
  // The button is not kept in a field of the frame; code that needs it has to get the component
  // from the root.
  Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameSmall(Transform* parent) { return HeroFrameSmall("HeroFrameSmall", parent)->gameObject(); }

GameObject* BuildHeroFrameSmallForTDSelect(Transform* parent) {
  gui::HeroFrameSmall* small = HeroFrameSmall("HeroFrameSmallForTDSelect", parent);
  auto* select = small->gameObject()->AddComponent<gui::HeroFrameSmallForTDSelect>();
  // The field is given the object and not the image, since the object's active state is what shows
  // or hides the mark. It starts hidden.
  select->gojSelect = HiddenPicture("Selected", small->transform(), style::kFocus)->gameObject();
  return small->gameObject();
}

gui::HeroFrameLarge* HeroFrameLarge(Transform* parent) {
  GameObject* root = Tile("HeroFrameLarge", parent, {300, 400});
  auto* frame = root->AddComponent<gui::HeroFrameLarge>();
  frame->imageFrameBg = kit::Picture("QualityFrame", root->transform(), kit::kFill);
  frame->imageHero = kit::Picture("Portrait", root->transform(), {kCentre, {0, 20}, {260, 280}});
  frame->imageCatIcon = kit::Picture("Category", root->transform(), {kTopLeft, {34, -34}, {52, 52}});
  frame->textName = kit::Label("Name", root->transform(), "", style::kLabel, {kBottom, {0, 70}, {280, 40}});
  // The level stands left of the top right corner, where a tile's red dot shows.
  frame->textLevel = kit::Label("Level", root->transform(), "", style::kDetail, {kTopRight, {-80, -30}, {70, 40}});
  gui::StarsUI* stars = StarRow<gui::StarsUI>("Stars", root->transform(), kHeroStarSlots, 36);
  // StarRow puts the row at the centre, so it is moved to the bottom here. The size has to match
  // the 36 given to StarRow, because the slots are placed from the row's left edge.
  kit::Place(stars->gameObject(), {kBottom, {0, 28}, {36 * kHeroStarSlots, 36}});
  frame->stars = stars;
  Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameLarge(Transform* parent) { return HeroFrameLarge(parent)->gameObject(); }

GameObject* BuildHeroFrameForHeroList(Transform* parent) {
  gui::HeroFrameLarge* large = HeroFrameLarge(parent);
  GameObject* root = large->gameObject();
  // HeroFrameLarge always names its root "HeroFrameLarge", so this template renames it.
  root->SetName("HeroFrameForHeroList");
  auto* tile = root->AddComponent<gui::HeroFrameForHeroList>();
  // The group is on the root, so it acts on the whole tile: the frame, the lock overlay and the
  // dot.
  tile->CanvasGroupWrp = root->AddComponent<CanvasGroup>();
  tile->HeroFrameLarge = large;
  // Made before the dot, so the dot still shows over a locked hero's dimmed tile.
  tile->imageLockOverlay = HiddenPicture("Lock", root->transform(), style::kDim);
  // The tile's red dot is on the tile's own object: its dot image sits in the corner.
  auto* dot = root->AddComponent<Palvex::GUI::Common::Notice::DotNoticeUI>();
  dot->imageDot = kit::Picture("Dot", root->transform(), {kTopRight, {-18, -18}, {32, 32}}, style::kRedDot);
  // The dot starts hidden by its own object. The notice component is on the root and so stays
  // active while the dot is off.
  dot->imageDot->gameObject()->SetActive(false);
  return root;
}

// All parts scale with `size`. At 120 the portrait is 102 wide and the level has font size 30 in a
// box from 0 to 30 above the bottom; at 56 the font size is 14. The cast drops any fraction.
gui::HeroFrameCircleUI* HeroFrameCircle(Transform* parent, float size, bool clickable) {
  GameObject* root = kit::Object("HeroFrameCircleUI", parent, {kCentre, {0, 0}, {size, size}});
  auto* frame = root->AddComponent<gui::HeroFrameCircleUI>();
  frame->imageFrameBg = kit::Picture("QualityFrame", root->transform(), kit::kFill);
  frame->imageHero = kit::Picture("Portrait", root->transform(), {kCentre, {0, 0}, {size * 0.85f, size * 0.85f}});
  frame->textLevel = kit::Label("Level", root->transform(), "", style::kSmall.Sized(static_cast<int>(size / 4)),
                                {kBottom, {0, size / 8}, {size, size / 4}});
  // An avatar inside another frame must not be clickable, or it would take the taps meant for that
  // frame's own button.
  if (clickable) Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameCircleUI(Transform* parent) { return HeroFrameCircle(parent, 120, true)->gameObject(); }

// --- Gear and resources ---

gui::GearFrame* GearFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::GearFrame>();
  // All the gear's pictures hang under Panel, so they can be hidden together while the root keeps
  // its background.
  GameObject* panel = kit::Object("Panel", root->transform(), kit::kFill);
  frame->Panel = panel;
  frame->imageBg = kit::Picture("QualityBg", panel->transform(), kit::kFill);
  frame->imageGear = kit::Picture("Icon", panel->transform(), {kCentre, {0, 6}, {120, 120}});
  frame->textLevel = kit::Label("Level", panel->transform(), "", style::kDetail, {kTopRight, {-34, -22}, {60, 36}});
  gui::StarsUI2* stars = StarRow<gui::StarsUI2>("Stars", panel->transform(), kGearStarSlots, 30);
  kit::Place(stars->gameObject(), {kBottom, {0, 20}, {30 * kGearStarSlots, 30}});
  frame->starsUI2 = stars;
  // The button is on the root and not on Panel, so the frame can still be tapped while Panel is
  // hidden.
  frame->buttonFrame = Clickable(root);
  return frame;
}

GameObject* BuildGearFrame(Transform* parent) { return GearFrame("GearFrame", parent)->gameObject(); }

// Uses the same centre as the gear icon, 6 above the middle, so a mark of 48 sits in the middle of
// the 120 wide picture.
constexpr kit::Box kCombineMarkBox{kCentre, {0, 6}, {48, 48}};

// The wearer's avatar in the top left corner of a gear frame (clear of the stars along the
// bottom and the level top right).
gui::HeroFrameCircleUI* Wearer(Transform* frame) {
  // Built at size 56 and not clickable. The circle covers 2 to 58 from the left edge; the level
  // label starts at 96, so the two stay apart.
  gui::HeroFrameCircleUI* avatar = HeroFrameCircle(frame, 56, false);
  kit::Place(avatar->gameObject(), {kTopLeft, {30, -30}, {56, 56}});
  return avatar;
}

GameObject* BuildGearFrameForBag(Transform* parent) {
  gui::GearFrame* frame = GearFrame("GearFrameForBag", parent);
  // The avatar is a child of the root and not of Panel, so hiding Panel does not hide the wearer.
  gui::HeroFrameCircleUI* avatar = Wearer(frame->transform());
  frame->gameObject()->AddComponent<gui::GearFrameForBag>()->heroFrameCircleUI = avatar;
  frame->gameObject()->AddComponent<gui::ItemFrame::ItemFrameFocus>()->imageBgFocus =
      HiddenPicture("Focus", frame->transform(), style::kFocus);
  return frame->gameObject();
}

GameObject* BuildGearFrameForCombine(Transform* parent) {
  gui::GearFrame* frame = GearFrame("GearFrameForCombine", parent);
  Transform* root = frame->transform();
  auto* combine = frame->gameObject()->AddComponent<gui::GearFrameForCombine>();
  combine->heroFrameCircleUI = Wearer(root);
  // Made after the avatar and before the marks, so it dims the gear and its wearer while the marks
  // stay bright. It is a picture and lets hits through, so a dimmed frame still gets taps;
  // refusing them is up to the code behind the button.
  combine->imageDisableOverlay = HiddenPicture("Disabled", root, style::kDim);
  // The chosen mark over the gear's picture (the wearer's avatar has the top left corner).
  combine->imageMainMark = kit::Picture("MainMark", root, kCombineMarkBox, style::kHighlight);
  // Shares its box with the main mark, so it covers that one if both are shown. Unlike the
  // overlay, neither mark is hidden here.
  combine->imageSubMark = kit::Picture("SubMark", root, kCombineMarkBox, style::kSubMark);
  return frame->gameObject();
}

GameObject* BuildGearEmptySlot(Transform* parent) {
  GameObject* root = Tile("GearEmptySlot", parent, {160, 160});
  auto* slot = root->AddComponent<gui::GearEmptySlot>();
  slot->imageGearType = kit::Picture("GearType", root->transform(), {kCentre, {0, 0}, {110, 110}});
  // Reuses the tile's background as the hit area, so the whole 160 by 160 slot reacts, not just
  // the picture.
  slot->Button = Clickable(root);
  return root;
}

gui::ResourceFrame* ResourceFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::ResourceFrame>();
  GameObject* panel = kit::Object("Panel", root->transform(), kit::kFill);
  frame->Panel = panel;
  frame->imageResource = kit::Picture("Icon", panel->transform(), {kCentre, {0, 10}, {120, 120}});
  // The amount has a wrapper of its own, so it can be hidden while the resource's picture stays.
  GameObject* amount = kit::Object("Amount", panel->transform(), {kBottom, {0, 22}, {150, 40}});
  frame->amountWrp = amount;
  frame->textAmount = kit::Label("Text", amount->transform(), "", style::kSmall, {kCentre, {0, 0}, {150, 40}});
  // Here the button is on Panel and not on the root as in GearFrame, so hiding Panel also stops
  // the taps. Panel has no image yet, so Clickable adds a see-through one. Code looking for the
  // button has to look on Panel.
  Clickable(panel);
  return frame;
}

GameObject* BuildResourceFrame(Transform* parent) { return ResourceFrame("ResourceFrame", parent)->gameObject(); }

GameObject* BuildResourceFrameForCombine(Transform* parent) {
  gui::ResourceFrame* frame = ResourceFrame("ResourceFrameForCombine", parent);
  Transform* root = frame->transform();
  auto* combine = frame->gameObject()->AddComponent<gui::ResourceFrameForCombine>();
  combine->imageDisableOverlay = HiddenPicture("Disabled", root, style::kDim);
  combine->imageMark = kit::Picture("Tick", root, {kTopRight, {-26, -26}, {40, 40}}, style::kTick);
  // Made after the tick, so this layer covers it, while the "Disabled" layer made earlier lies
  // beneath it. Both start hidden and neither stops taps.
  combine->imageDisable = HiddenPicture("Unavailable", root, style::kDim);
  return frame->gameObject();
}

GameObject* BuildChestItem(Transform* parent) {
  // The tile of 280 is split into bands: the name takes 4 to 44 from the top, the picture 50 to
  // 210, and the countdown the 4 to 44 above the bottom, so no box overlaps another.
  GameObject* root = Tile("ChestItem", parent, {240, 280});
  auto* tile = root->AddComponent<gui::ChestItem>();
  tile->imgChest = kit::Picture("Chest", root->transform(), {kCentre, {0, 10}, {180, 160}});  // under the name
  tile->textChestName = kit::Label("Name", root->transform(), "", style::kDetail, {kTop, {0, -24}, {230, 40}});
  tile->timeCountdown = kit::Label("Countdown", root->transform(), "", style::kDetail, {kBottom, {0, 24}, {230, 40}});
  tile->button = Clickable(root);
  return root;
}

// --- Widgets that hold others ---

GameObject* BuildGearSlot(Transform* parent) {
  GameObject* root = kit::Object("GearSlot", parent, {kCentre, {0, 0}, {160, 160}});
  auto* slot = root->AddComponent<gui::GearSlot>();
  GameObject* panel = kit::Object("Panel", root->transform(), kit::kFill);
  slot->Panel = panel;
  // Starts empty. It fills the 160 by 160 slot, the same size as the gear frame and the empty slot
  // whose prefabs are given below.
  slot->frameWrp = kit::Object("Frame", panel->transform(), kit::kFill);
  // The dot hangs on the root after Panel, so it draws over the frame and does not vanish when
  // Panel is hidden.
  slot->noticeUI = kit::RedDot(root->transform());
  // Prefabs are looked up while the slot is being built, so both templates must be registered by
  // then. Their place in the registration table does not matter.
  slot->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  slot->prfEmptySlotAdd = AssetCatalog::FindPrefab(addr::kGearEmptySlotAddress);
  return root;
}

// A grid of five frames to a row.
constexpr kit::Box kGridBox{kCentre, {}, {900, 700}};

GameObject* BuildGridGears(Transform* parent) {
  kit::ScrollParts view = kit::ScrollGrid("GridGears", parent, kGridBox);
  auto* grid = view.root->AddComponent<gui::ItemFrame::GridGears>();
  // Frames belong under the scroll content and not under the root, or they would not move with the
  // scrolling. The grid starts with none.
  grid->contentItemFrame = view.content;
  grid->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  return view.root;
}

GameObject* BuildGridResources(Transform* parent) {
  kit::ScrollParts view = kit::ScrollGrid("GridResources", parent, kGridBox);
  auto* grid = view.root->AddComponent<gui::ItemFrame::GridResources>();
  grid->contentItemFrame = view.content;
  // Differs from the gear grid only in its component and in the frame prefab it is given; the two
  // share kGridBox, so a new size changes both.
  grid->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameAddress);
  return view.root;
}

GameObject* BuildMonsterHorizontalScrollView(Transform* parent) {
  // The strip is 170 high for monster frames of 150, which leaves 20 to spare.
  kit::ScrollParts view = kit::ScrollRow("MonsterHorizontalScrollView", parent, {kCentre, {}, {900, 170}});
  auto* strip = view.root->AddComponent<gui::MonsterHorizontalScrollView>();
  strip->monsterWrapper = view.content;
  strip->prfMonsterFrame = AssetCatalog::FindPrefab(addr::kMonsterFrameAddress);
  return view.root;
}

GameObject* BuildRewardHorizontalScrollView(Transform* parent) {
  kit::ScrollParts view = kit::ScrollRow("RewardHorizontalScrollView", parent, {kCentre, {}, {900, 180}});
  auto* strip = view.root->AddComponent<gui::RewardHorizontalScrollView>();
  strip->gojRewardWrp = view.content;
  // This strip also keeps the viewport, which the monster strip does not.
  strip->gojViewport = view.viewport;
  // Rewards can be gear or resources, so the strip holds a prefab for each. Both frames are 160
  // high in a strip of 180.
  strip->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  strip->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameAddress);
  // Runs after all four references are set, since it would otherwise see them empty.
  strip->OnValidate();
  return view.root;
}

}  // namespace

// The builders are private to this file, so a template can be reached from outside only through
// its row here. The name in a row is the prefab's name and is typed by hand, as is the one the
// builder gives its root; keep the two equal.
void RegisterItemWidgetContent() {
  const struct {
    const char* address;
    const char* name;
    Prefab::Builder builder;
  } templates[] = {
      {addr::kStarsUIAddress, "StarsUI", BuildStarsUI},
      {addr::kStarsUI2Address, "StarsUI2", BuildStarsUI2},
      {addr::kHeroAttributeUIAddress, "HeroAttributeUI", BuildHeroAttributeUI},
      {addr::kHeroAttributeBonusUIAddress, "HeroAttributeBonusUI", BuildHeroAttributeBonusUI},
      {addr::kGearAttributeUIAddress, "GearAttributeUI", BuildGearAttributeUI},
      {addr::kStatsUIAddress, "StatsUI", BuildStatsUI},
      {addr::kStatsAllUIAddress, "StatsAllUI", BuildStatsAllUI},
      {addr::kMonsterFrameAddress, "MonsterFrame", BuildMonsterFrame},
      {addr::kMonsterFrameWithAmountAddress, "MonsterFrameWithAmount", BuildMonsterFrameWithAmount},
      {addr::kMonsterFrameWithHPAddress, "MonsterFrameWithHP", BuildMonsterFrameWithHP},
      {addr::kHPBarUIAddress, "HPBarUI", BuildHPBarUI},
      {addr::kSkillFrameAddress, "SkillFrame", BuildSkillFrame},
      {addr::kSkillFrameForHeroDetailAddress, "SkillFrameForHeroDetail", BuildSkillFrameForHeroDetail},
      {addr::kHeroFrameSmallAddress, "HeroFrameSmall", BuildHeroFrameSmall},
      {addr::kHeroFrameSmallForTDSelectAddress, "HeroFrameSmallForTDSelect", BuildHeroFrameSmallForTDSelect},
      {addr::kHeroFrameLargeAddress, "HeroFrameLarge", BuildHeroFrameLarge},
      {addr::kHeroFrameForHeroListAddress, "HeroFrameForHeroList", BuildHeroFrameForHeroList},
      {addr::kHeroFrameCircleUIAddress, "HeroFrameCircleUI", BuildHeroFrameCircleUI},
      {addr::kGearFrameAddress, "GearFrame", BuildGearFrame},
      {addr::kGearFrameForBagAddress, "GearFrameForBag", BuildGearFrameForBag},
      {addr::kGearFrameForCombineAddress, "GearFrameForCombine", BuildGearFrameForCombine},
      {addr::kGearEmptySlotAddress, "GearEmptySlot", BuildGearEmptySlot},
      {addr::kResourceFrameAddress, "ResourceFrame", BuildResourceFrame},
      {addr::kResourceFrameForCombineAddress, "ResourceFrameForCombine", BuildResourceFrameForCombine},
      {addr::kChestItemAddress, "ChestItem", BuildChestItem},
      {addr::kGearSlotAddress, "GearSlot", BuildGearSlot},
      {addr::kGridGearsAddress, "GridGears", BuildGridGears},
      {addr::kGridResourcesAddress, "GridResources", BuildGridResources},
      {addr::kMonsterHorizontalScrollViewAddress, "MonsterHorizontalScrollView", BuildMonsterHorizontalScrollView},
      {addr::kRewardHorizontalScrollViewAddress, "RewardHorizontalScrollView", BuildRewardHorizontalScrollView},
  };
  // Only the function is stored with the name, so the order of the rows is free: a builder that
  // looks up another template does so when it runs, after the whole table is registered. The table
  // itself is local and can go away after the loop.
  for (const auto& t : templates) AssetCatalog::RegisterPrefab(t.address, Prefab(t.name, t.builder));
}

}  // namespace content
