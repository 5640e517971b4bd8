// The item widgets' templates: stars, attribute rows, the resource bar and its counter, monster,
// skill, hero, gear and resource frames, the gear slot, the chest tile, the item grids and the
// monster and reward strips, registered under their addresses (gamedata/gui/common/widget_addresses.h).
// A frame's clickable body is a PalvexButton on its root with a see-through image that takes the
// hits; the pictures and labels on it let the hits through.
#include <memory>
#include <string>
#include <vector>

#include "content/foundation/ui_build.h"
#include "content/gamedata/gamedata_content.h"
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
using build::kCentre;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Color kTile = Color::FromBytes(48, 56, 80);
constexpr Color kSeeThrough = Color::FromBytes(255, 255, 255, 0);
constexpr Color kStarOff = Color::FromBytes(70, 70, 70);
constexpr Color kStarOn = Color::FromBytes(255, 200, 40);
constexpr Color kMarker = Color::FromBytes(255, 214, 64);
constexpr Color kDim = Color(0, 0, 0, 0.55f);
constexpr Vector2 kLeft{0, 0.5f};
constexpr Vector2 kRight{1, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kBottomLeft{0, 0};

// A picture that lets hits through.
Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
               Color colour = Color::white()) {
  auto* image = CreateUIObjectWith<Image>(name, parent);
  build::Place(image->gameObject(), anchor, position, size);
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return image;
}

Image* StretchedPicture(const std::string& name, Transform* parent, Color colour = Color::white()) {
  auto* image = build::Stretched(name, parent)->AddComponent<Image>();
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return image;
}

// The root of a tile: a rectangle of `size` with a background.
GameObject* Tile(const std::string& name, Transform* parent, Vector2 size, Color background = kTile) {
  GameObject* root = CreateUIObject(name, parent);
  build::Place(root, kCentre, {0, 0}, size);
  auto* image = root->AddComponent<Image>();
  image->SetColor(background);
  image->SetRaycastTarget(false);
  return root;
}

// Makes `g` clickable: its image takes the hits and a PalvexButton handles them.
gui::PalvexButton* Clickable(GameObject* g) {
  auto* image = g->GetComponent<Image>();
  if (!image) image = g->AddComponent<Image>();
  image->SetRaycastTarget(true);
  auto* button = g->AddComponent<gui::PalvexButton>();
  button->SetTransition(Selectable::Transition::None);
  return button;
}

Image* HiddenPicture(const std::string& name, Transform* parent, Color colour) {
  Image* image = StretchedPicture(name, parent, colour);
  image->gameObject()->SetActive(false);
  return image;
}

// --- Stars ---

std::vector<Ref<gui::StarUI>> StarSlots(Transform* row, int count, float size) {
  std::vector<Ref<gui::StarUI>> slots;
  for (int i = 0; i < count; ++i) {
    GameObject* slot = CreateUIObject("Star" + std::to_string(i + 1), row);
    build::Place(slot, kLeft, {size * (static_cast<float>(i) + 0.5f), 0}, {size, size});
    slot->AddComponent<Image>()->SetColor(kStarOff);
    slot->GetComponent<Image>()->SetRaycastTarget(false);
    auto* star = slot->AddComponent<gui::StarUI>();
    star->imageActive = Picture("Active", slot->transform(), kCentre, {0, 0}, {size * 0.8f, size * 0.8f}, kStarOn);
    slots.emplace_back(star);
  }
  return slots;
}

template <class TRow>
TRow* StarRow(const std::string& name, Transform* parent, int slots, float size) {
  GameObject* root = CreateUIObject(name, parent);
  build::Place(root, kCentre, {0, 0}, {size * static_cast<float>(slots), size});
  root->AddComponent<CanvasGroup>();
  auto* row = root->AddComponent<TRow>();
  row->gojStars = StarSlots(root->transform(), slots, size);
  return row;
}

// Hero stars go up to the legendary maximum of 7; gear classes up to 3.
constexpr int kHeroStarSlots = 7;
constexpr int kGearStarSlots = 3;

GameObject* BuildStarsUI(Transform* parent) { return StarRow<gui::StarsUI>("StarsUI", parent, kHeroStarSlots, 40)->gameObject(); }
GameObject* BuildStarsUI2(Transform* parent) { return StarRow<gui::StarsUI2>("StarsUI2", parent, kGearStarSlots, 30)->gameObject(); }

// --- Attribute rows ---

template <class TRow>
TRow* AttributeRow(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {700, 64});
  auto* row = root->AddComponent<TRow>();
  row->TextName = build::Label("Name", root->transform(), "", 32, kLeft, {260, 0}, {360, 60});
  row->TextValue = build::Label("Value", root->transform(), "", 32, kRight, {-120, 0}, {220, 60});
  return row;
}

template <class TRow>
TRow* HeroAttributeRow(const std::string& name, Transform* parent) {
  auto* row = AttributeRow<TRow>(name, parent);
  row->imageIcon = Picture("Icon", row->transform(), kLeft, {40, 0}, {52, 52});
  return row;
}

GameObject* BuildHeroAttributeUI(Transform* parent) {
  return HeroAttributeRow<gui::AttributeUI2>("HeroAttributeUI", parent)->gameObject();
}

GameObject* BuildHeroAttributeBonusUI(Transform* parent) {
  auto* row = HeroAttributeRow<gui::AttributeUI4>("HeroAttributeBonusUI", parent);
  row->textAdditionValue = build::Label("Addition", row->transform(), "", 28, kRight, {-20, 0}, {120, 60});
  return row->gameObject();
}

GameObject* BuildGearAttributeUI(Transform* parent) {
  auto* row = AttributeRow<gui::AttributeUI3>("GearAttributeUI", parent);
  row->textUnlockAt = build::Label("UnlockAt", row->transform(), "", 24, kRight, {-20, -20}, {300, 30});
  return row->gameObject();
}

// --- The resource bar ---

GameObject* BuildStatsUI(Transform* parent) {
  GameObject* root = Tile("StatsUI", parent, {280, 80}, Color(0, 0, 0, 0.5f));
  auto* counter = root->AddComponent<gui::StatsUI>();
  counter->ImageStats = Picture("Icon", root->transform(), kLeft, {40, 0}, {64, 64});
  counter->TextAmount = build::Label("Amount", root->transform(), "0", 36, kRight, {-110, 0}, {200, 70});
  return root;
}

GameObject* BuildStatsAllUI(Transform* parent) {
  GameObject* root = CreateUIObject("StatsAllUI", parent);
  build::Place(root, kTopRight, {-620, -60}, {1200, 90});
  auto* layout = root->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(20);
  layout->SetChildAlignment(TextAnchor::MiddleRight);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  root->AddComponent<gui::StatsAllUI>()->refStats = addr::kStatsUIAddress;
  return root;
}

// --- Monsters and skills ---

gui::MonsterFrame* MonsterFrame(Transform* parent) {
  GameObject* root = Tile("MonsterFrame", parent, {150, 150});
  auto* frame = root->AddComponent<gui::MonsterFrame>();
  frame->imageMonsterAvatar = Picture("Avatar", root->transform(), kCentre, {0, 0}, {140, 140});
  frame->textLevel = build::Label("Level", root->transform(), "", 28, kBottomLeft, {40, 20}, {70, 36});
  return frame;
}

GameObject* BuildMonsterFrame(Transform* parent) { return MonsterFrame(parent)->gameObject(); }

gui::HPBarUI* HPBar(Transform* parent, Vector2 anchor, Vector2 position) {
  GameObject* root = CreateUIObject("HPBarUI", parent);
  build::Place(root, anchor, position, {150, 18});
  root->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  root->GetComponent<Image>()->SetRaycastTarget(false);
  auto* bar = root->AddComponent<gui::HPBarUI>();
  bar->fill = StretchedPicture("Fill", root->transform());
  auto* slider = root->AddComponent<Slider>();
  slider->SetInteractable(false);
  slider->SetTransition(Selectable::Transition::None);
  slider->SetFillRect(RectOf(bar->fill.get()));
  bar->slider = slider;
  return bar;
}

GameObject* BuildHPBarUI(Transform* parent) { return HPBar(parent, kCentre, {0, 0})->gameObject(); }

GameObject* BuildMonsterFrameWithAmount(Transform* parent) {
  GameObject* root = CreateUIObject("MonsterFrameWithAmount", parent);
  build::Place(root, kCentre, {0, 0}, {150, 190});
  auto* frame = root->AddComponent<gui::MonsterFrameWithAmount>();
  gui::MonsterFrame* monster = MonsterFrame(root->transform());
  build::Place(monster->gameObject(), kTop, {0, -75}, {150, 150});
  frame->monsterFrame = monster;
  frame->textAmount = build::Label("Amount", root->transform(), "", 30, kBottom, {0, 18}, {150, 36});
  return root;
}

GameObject* BuildMonsterFrameWithHP(Transform* parent) {
  GameObject* root = CreateUIObject("MonsterFrameWithHP", parent);
  build::Place(root, kCentre, {0, 0}, {150, 180});
  auto* frame = root->AddComponent<gui::MonsterFrameWithHP>();
  gui::MonsterFrame* monster = MonsterFrame(root->transform());
  build::Place(monster->gameObject(), kTop, {0, -75}, {150, 150});
  frame->monsterFrame = monster;
  frame->hPBarUI = HPBar(root->transform(), kBottom, {0, 12});
  return root;
}

gui::SkillFrame* SkillFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {140, 140});
  auto* frame = root->AddComponent<gui::SkillFrame>();
  frame->imageSkill = Picture("Icon", root->transform(), kCentre, {0, 0}, {130, 130});
  GameObject* level = CreateUIObject("Level", root->transform());
  build::Place(level, kBottom, {0, 20}, {80, 36});
  frame->gojLevel = level;
  frame->textLevel = build::Label("Text", level->transform(), "", 28, kCentre, {0, 0}, {80, 36});
  frame->button = Clickable(root);
  return frame;
}

GameObject* BuildSkillFrame(Transform* parent) { return SkillFrame("SkillFrame", parent)->gameObject(); }

// A red dot in the top right corner of `parent`, hidden until its notice passes.
Palvex::GUI::Common::Notice::DotNoticeUI* RedDot(Transform* parent) {
  GameObject* holder = CreateUIObject("RedDot", parent);
  build::Place(holder, kTopRight, {-14, -14}, {28, 28});
  auto* dot = holder->AddComponent<Palvex::GUI::Common::Notice::DotNoticeUI>();
  dot->imageDot = Picture("Dot", holder->transform(), kCentre, {0, 0}, {28, 28}, Color::FromBytes(230, 40, 40));
  dot->imageDot->gameObject()->SetActive(false);
  return dot;
}

GameObject* BuildSkillFrameForHeroDetail(Transform* parent) {
  gui::SkillFrame* skill = SkillFrame("SkillFrameForHeroDetail", parent);
  Transform* root = skill->transform();
  auto* detail = skill->gameObject()->AddComponent<gui::SkillFrameForHeroDetail>();
  detail->SkillFrame = skill;
  detail->imageBgFocus = HiddenPicture("Focus", root, Color::FromBytes(255, 214, 64, 120));
  detail->imageLock = HiddenPicture("Lock", root, kDim);
  detail->DotNoticeUI = RedDot(root);
  return skill->gameObject();
}

// --- Heroes ---

gui::HeroFrameSmall* HeroFrameSmall(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::HeroFrameSmall>();
  frame->imageFrameBg = StretchedPicture("QualityFrame", root->transform());
  frame->imageHero = Picture("Portrait", root->transform(), kCentre, {0, 0}, {140, 140});
  frame->imageCatIcon = Picture("Category", root->transform(), kTopLeft, {24, -24}, {40, 40});
  frame->textStar = build::Label("Star", root->transform(), "", 26, kTopRight, {-24, -22}, {44, 36});
  frame->textLevel = build::Label("Level", root->transform(), "", 28, kBottom, {0, 20}, {120, 36});
  frame->spriteNone = std::make_shared<const Sprite>(Sprite{"None", {1, 1}});
  Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameSmall(Transform* parent) { return HeroFrameSmall("HeroFrameSmall", parent)->gameObject(); }

GameObject* BuildHeroFrameSmallForTDSelect(Transform* parent) {
  gui::HeroFrameSmall* small = HeroFrameSmall("HeroFrameSmallForTDSelect", parent);
  auto* select = small->gameObject()->AddComponent<gui::HeroFrameSmallForTDSelect>();
  select->gojSelect = HiddenPicture("Selected", small->transform(), Color::FromBytes(255, 214, 64, 110))->gameObject();
  return small->gameObject();
}

gui::HeroFrameLarge* HeroFrameLarge(Transform* parent) {
  GameObject* root = Tile("HeroFrameLarge", parent, {300, 400});
  auto* frame = root->AddComponent<gui::HeroFrameLarge>();
  frame->imageFrameBg = StretchedPicture("QualityFrame", root->transform());
  frame->imageHero = Picture("Portrait", root->transform(), kCentre, {0, 20}, {260, 280});
  frame->imageCatIcon = Picture("Category", root->transform(), kTopLeft, {34, -34}, {52, 52});
  frame->textName = build::Label("Name", root->transform(), "", 32, kBottom, {0, 70}, {280, 40});
  frame->textLevel = build::Label("Level", root->transform(), "", 28, kTopRight, {-40, -30}, {70, 40});
  gui::StarsUI* stars = StarRow<gui::StarsUI>("Stars", root->transform(), kHeroStarSlots, 36);
  build::Place(stars->gameObject(), kBottom, {0, 28}, {36 * kHeroStarSlots, 36});
  frame->stars = stars;
  Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameLarge(Transform* parent) { return HeroFrameLarge(parent)->gameObject(); }

GameObject* BuildHeroFrameForHeroList(Transform* parent) {
  gui::HeroFrameLarge* large = HeroFrameLarge(parent);
  GameObject* root = large->gameObject();
  root->SetName("HeroFrameForHeroList");
  auto* tile = root->AddComponent<gui::HeroFrameForHeroList>();
  tile->CanvasGroupWrp = root->AddComponent<CanvasGroup>();
  tile->HeroFrameLarge = large;
  tile->imageLockOverlay = HiddenPicture("Lock", root->transform(), kDim);
  // The tile's red dot is on the tile's own object: its dot image sits in the corner.
  auto* dot = root->AddComponent<Palvex::GUI::Common::Notice::DotNoticeUI>();
  dot->imageDot = Picture("Dot", root->transform(), kTopRight, {-18, -18}, {32, 32}, Color::FromBytes(230, 40, 40));
  dot->imageDot->gameObject()->SetActive(false);
  return root;
}

gui::HeroFrameCircleUI* HeroFrameCircle(Transform* parent, float size, bool clickable) {
  GameObject* root = CreateUIObject("HeroFrameCircleUI", parent);
  build::Place(root, kCentre, {0, 0}, {size, size});
  auto* frame = root->AddComponent<gui::HeroFrameCircleUI>();
  frame->imageFrameBg = StretchedPicture("QualityFrame", root->transform());
  frame->imageHero = Picture("Portrait", root->transform(), kCentre, {0, 0}, {size * 0.85f, size * 0.85f});
  frame->textLevel = build::Label("Level", root->transform(), "", static_cast<int>(size / 4), kBottom, {0, size / 8},
                                  {size, size / 4});
  if (clickable) Clickable(root);
  return frame;
}

GameObject* BuildHeroFrameCircleUI(Transform* parent) { return HeroFrameCircle(parent, 120, true)->gameObject(); }

// --- Gear and resources ---

gui::GearFrame* GearFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::GearFrame>();
  GameObject* panel = build::Stretched("Panel", root->transform());
  frame->Panel = panel;
  frame->imageBg = StretchedPicture("QualityBg", panel->transform());
  frame->imageGear = Picture("Icon", panel->transform(), kCentre, {0, 6}, {120, 120});
  frame->textLevel = build::Label("Level", panel->transform(), "", 28, kTopRight, {-34, -22}, {60, 36});
  gui::StarsUI2* stars = StarRow<gui::StarsUI2>("Stars", panel->transform(), kGearStarSlots, 30);
  build::Place(stars->gameObject(), kBottom, {0, 20}, {30 * kGearStarSlots, 30});
  frame->starsUI2 = stars;
  frame->buttonFrame = Clickable(root);
  return frame;
}

GameObject* BuildGearFrame(Transform* parent) { return GearFrame("GearFrame", parent)->gameObject(); }

// The wearer's avatar in the bottom left corner of a gear frame.
gui::HeroFrameCircleUI* Wearer(Transform* frame) {
  gui::HeroFrameCircleUI* avatar = HeroFrameCircle(frame, 56, false);
  build::Place(avatar->gameObject(), kBottomLeft, {30, 30}, {56, 56});
  return avatar;
}

GameObject* BuildGearFrameForBag(Transform* parent) {
  gui::GearFrame* frame = GearFrame("GearFrameForBag", parent);
  gui::HeroFrameCircleUI* avatar = Wearer(frame->transform());
  frame->gameObject()->AddComponent<gui::GearFrameForBag>()->heroFrameCircleUI = avatar;
  frame->gameObject()->AddComponent<gui::ItemFrame::ItemFrameFocus>()->imageBgFocus =
      HiddenPicture("Focus", frame->transform(), Color::FromBytes(255, 214, 64, 110));
  return frame->gameObject();
}

GameObject* BuildGearFrameForCombine(Transform* parent) {
  gui::GearFrame* frame = GearFrame("GearFrameForCombine", parent);
  Transform* root = frame->transform();
  auto* combine = frame->gameObject()->AddComponent<gui::GearFrameForCombine>();
  combine->heroFrameCircleUI = Wearer(root);
  combine->imageDisableOverlay = HiddenPicture("Disabled", root, kDim);
  combine->imageMainMark = Picture("MainMark", root, kTopLeft, {26, -26}, {40, 40}, kMarker);
  combine->imageSubMark = Picture("SubMark", root, kTopLeft, {26, -26}, {40, 40}, Color::FromBytes(120, 200, 255));
  return frame->gameObject();
}

GameObject* BuildGearEmptySlot(Transform* parent) {
  GameObject* root = Tile("GearEmptySlot", parent, {160, 160});
  auto* slot = root->AddComponent<gui::GearEmptySlot>();
  slot->imageGearType = Picture("GearType", root->transform(), kCentre, {0, 0}, {110, 110});
  slot->Button = Clickable(root);
  return root;
}

gui::ResourceFrame* ResourceFrame(const std::string& name, Transform* parent) {
  GameObject* root = Tile(name, parent, {160, 160});
  auto* frame = root->AddComponent<gui::ResourceFrame>();
  GameObject* panel = build::Stretched("Panel", root->transform());
  frame->Panel = panel;
  frame->imageResource = Picture("Icon", panel->transform(), kCentre, {0, 10}, {120, 120});
  GameObject* amount = CreateUIObject("Amount", panel->transform());
  build::Place(amount, kBottom, {0, 22}, {150, 40});
  frame->amountWrp = amount;
  frame->textAmount = build::Label("Text", amount->transform(), "", 30, kCentre, {0, 0}, {150, 40});
  Clickable(panel);
  return frame;
}

GameObject* BuildResourceFrame(Transform* parent) { return ResourceFrame("ResourceFrame", parent)->gameObject(); }

GameObject* BuildResourceFrameForCombine(Transform* parent) {
  gui::ResourceFrame* frame = ResourceFrame("ResourceFrameForCombine", parent);
  Transform* root = frame->transform();
  auto* combine = frame->gameObject()->AddComponent<gui::ResourceFrameForCombine>();
  combine->imageDisableOverlay = HiddenPicture("Disabled", root, kDim);
  combine->imageMark = Picture("Tick", root, kTopRight, {-26, -26}, {40, 40}, Color::FromBytes(80, 220, 80));
  combine->imageDisable = HiddenPicture("Unavailable", root, kDim);
  return frame->gameObject();
}

GameObject* BuildChestItem(Transform* parent) {
  GameObject* root = Tile("ChestItem", parent, {240, 280});
  auto* tile = root->AddComponent<gui::ChestItem>();
  tile->imgChest = Picture("Chest", root->transform(), kCentre, {0, 20}, {200, 180});
  tile->textChestName = build::Label("Name", root->transform(), "", 28, kTop, {0, -24}, {230, 40});
  tile->timeCountdown = build::Label("Countdown", root->transform(), "", 28, kBottom, {0, 24}, {230, 40});
  tile->button = Clickable(root);
  return root;
}

// --- Widgets that hold others ---

// A scroll view with its viewport and content; the content lays its children out in a row (or in
// a grid of `columns` when given).
struct ScrollView {
  GameObject* root;
  GameObject* viewport;
  GameObject* content;
};

ScrollView MakeScrollView(const std::string& name, Transform* parent, Vector2 size, bool horizontal, int columns = 0) {
  GameObject* root = CreateUIObject(name, parent);
  build::Place(root, kCentre, {0, 0}, size);
  auto* scroll = root->AddComponent<ScrollRect>();
  GameObject* viewport = build::Stretched("Viewport", root->transform());
  viewport->AddComponent<Image>()->SetColor(kSeeThrough);
  viewport->AddComponent<RectMask2D>();
  GameObject* content = CreateUIObject("Content", viewport->transform());
  RectTransform* rt = RectOf(content);
  rt->SetAnchors(horizontal ? Vector2{0, 0} : Vector2{0, 1}, horizontal ? Vector2{0, 1} : Vector2{1, 1});
  rt->SetPivot(horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1});
  rt->SetSizeDelta({0, 0});
  if (columns > 0) {
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({160, 160});
    grid->SetSpacing({16, 16});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
  } else {
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(16);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
  }
  auto* fitter = content->AddComponent<ContentSizeFitter>();
  if (horizontal) {
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  } else {
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  }
  scroll->SetContent(rt);
  scroll->SetViewport(RectOf(viewport));
  scroll->SetHorizontal(horizontal);
  scroll->SetVertical(!horizontal);
  return {root, viewport, content};
}

GameObject* BuildGearSlot(Transform* parent) {
  GameObject* root = CreateUIObject("GearSlot", parent);
  build::Place(root, kCentre, {0, 0}, {160, 160});
  auto* slot = root->AddComponent<gui::GearSlot>();
  GameObject* panel = build::Stretched("Panel", root->transform());
  slot->Panel = panel;
  slot->frameWrp = build::Stretched("Frame", panel->transform());
  slot->noticeUI = RedDot(root->transform());
  slot->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  slot->prfEmptySlotAdd = AssetCatalog::FindPrefab(addr::kGearEmptySlotAddress);
  return root;
}

constexpr int kGridColumns = 5;

GameObject* BuildGridGears(Transform* parent) {
  ScrollView view = MakeScrollView("GridGears", parent, {900, 700}, false, kGridColumns);
  auto* grid = view.root->AddComponent<gui::ItemFrame::GridGears>();
  grid->contentItemFrame = view.content;
  grid->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  return view.root;
}

GameObject* BuildGridResources(Transform* parent) {
  ScrollView view = MakeScrollView("GridResources", parent, {900, 700}, false, kGridColumns);
  auto* grid = view.root->AddComponent<gui::ItemFrame::GridResources>();
  grid->contentItemFrame = view.content;
  grid->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameAddress);
  return view.root;
}

GameObject* BuildMonsterHorizontalScrollView(Transform* parent) {
  ScrollView view = MakeScrollView("MonsterHorizontalScrollView", parent, {900, 170}, true);
  auto* strip = view.root->AddComponent<gui::MonsterHorizontalScrollView>();
  strip->monsterWrapper = view.content;
  strip->prfMonsterFrame = AssetCatalog::FindPrefab(addr::kMonsterFrameAddress);
  return view.root;
}

GameObject* BuildRewardHorizontalScrollView(Transform* parent) {
  ScrollView view = MakeScrollView("RewardHorizontalScrollView", parent, {900, 180}, true);
  auto* strip = view.root->AddComponent<gui::RewardHorizontalScrollView>();
  strip->gojRewardWrp = view.content;
  strip->gojViewport = view.viewport;
  strip->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  strip->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameAddress);
  strip->OnValidate();
  return view.root;
}

}  // namespace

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
  for (const auto& t : templates) AssetCatalog::RegisterPrefab(t.address, Prefab(t.name, t.builder));
}

}  // namespace content
