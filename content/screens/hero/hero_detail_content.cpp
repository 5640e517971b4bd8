// The hero detail popup ("HeroDetailPanel.prefab"), a full screen over the hero list:
//
//   top            "BtnBack", "BtnHome" (the screen gives both their action), the resource bar
//   left half      the hero's name, level block ("Lv." level "/" maximum), stars, the place of the
//                  model between two columns of three gear slots, "BtnPrev" and "BtnNext", and
//                  under them either the all-gear block ("BtnWearAllGear", "BtnUpgradeAllGear",
//                  "BtnRemoveAllGear") or the unlock block (shard and gold cost, "BtnUnlock")
//   right half     the detail block: the tab bar ("Characteristics", "Skills", each with its red
//                  dot) over the two tab contents
//   characteristics  category ring, icon and name, quality, power, the attribute rows, the history
//                  block (a locked hero), the level-up block (gold and XPotion cost, "BtnLevelUp")
//                  and the star-up block (shard icon, shard and gold cost, "BtnStarUp")
//   skills         three skill frames, the name, usage and description of the selected skill, the
//                  upgrade block (book icon, books owned "/" needed, gold, "BtnUpgrade"), the
//                  maximum-level block and the unlock text
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/hero/hero_screens_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "gamedata/gui/common/attribute_ui.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/monster_skill_frames.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_panel.h"

namespace content {

namespace {

using namespace engine;
using kit::At;
using kit::Box;
namespace addr = Palvex::GUI::Common::Widgets;
namespace gui = Palvex::GUI::Common;
namespace detail = Palvex::GUI::Hero::HeroDetail;

// The layout of the screen, from the centre of the 1920 x 1080 reference.
constexpr float kLeftHalfX = -480;
// The header boxes are 60, 50 and 40 high (sizes in Header), so the name ends at 360, the level
// runs from 355 to 305 and the stars start at 295. A taller box here closes the small gaps between
// them.
constexpr Vector2 kNameAt{kLeftHalfX, 390};
constexpr Vector2 kLevelAt{kLeftHalfX, 330};
constexpr Vector2 kStarsAt{kLeftHalfX, 275};
constexpr Vector2 kModelAt{kLeftHalfX, 0};
// The columns lie 340 to either side of kLeftHalfX: -480 - 340 = -820 and -480 + 340 = -140. Move
// both together to keep the model's place centred between them.
constexpr float kSlotColumnX[] = {-820, -140};
// Rows are 170 apart for slots 160 high, which leaves 10 between neighbours. The lowest slot ends
// at -160 - 80 = -240.
constexpr float kSlotRowY[] = {180, 10, -160};
constexpr Vector2 kSlotSize{160, 160};
// With buttons 100 high, -300 covers -250 to -350: 10 under the lowest slot and 25 above the
// bottom block, whose top edge is -440 + 65 = -375.
constexpr Vector2 kPrevAt{-860, -300};
constexpr Vector2 kNextAt{-100, -300};
// The turning buttons, clear of the gear slots above and the gear buttons below.
constexpr style::ButtonStyle kTurnButton = style::kButtonSmall.Sized({100, 100});
constexpr Vector2 kBottomBlockAt{kLeftHalfX, -440};
constexpr Vector2 kBottomBlockSize{880, 130};
// Three buttons 240 wide, 280 apart, leave gaps of 40 and a margin of 40 at both ends of the 880
// wide block: the first covers -400 to -160.
constexpr float kBlockButtonX[] = {-280, 0, 280};
// The panel's top edge is -40 + 450 = 410. The resource bar, centred at 540 - 70 = 470 and 100
// high, ends at 420, so the two stay 10 apart.
constexpr Vector2 kDetailAt{480, -40};
constexpr Vector2 kDetailSize{880, 900};
constexpr Vector2 kTabsSize{800, 100};
constexpr Vector2 kTabContentSize{840, 760};
// The resource bar of three counters.
constexpr Box kResourceBarBox{anchor::kTopRight, {-490, -70}, {880, 100}};
constexpr Vector2 kLineSize{400, 60};
constexpr Vector2 kIconSize{90, 90};
constexpr int kSkillFrames = 3;
// Frames 160 wide leave 60 between them at this step. SkillTab centres the row by subtracting 1
// from the index, which fits exactly three frames; changing kSkillFrames means changing that
// offset too.
constexpr float kSkillFrameStep = 220;
constexpr Vector2 kSkillFrameSize{160, 160};

const style::ButtonStyle kBlockButton = style::kButtonSmall.Sized({240, 90});
const style::TextStyle kLeftText = style::kBody.Aligned(TextAnchor::MiddleLeft);

// The red dot in a button's top right corner.
gui::Notice::DotNoticeUI* CornerDot(Transform* button) { return kit::RedDot(button); }

// The caption is a text key, looked up while the button is being built. The x offset is from the
// block's centre, normally one of kBlockButtonX.
Button* BlockButton(const std::string& name, Transform* block, const char* caption, float x) {
  return kit::CaptionButton(name, block, Localization::Get(caption), kBlockButton, {anchor::kCentre, {x, 0}});
}

// A block of a caption and an amount: ("Gold", "120").
GameObject* CostLine(const std::string& name, Transform* parent, const char* caption, Vector2 at, Ref<Text>& amount) {
  // Caption and amount split the 400 wide line in half: the caption covers 0 to 200 from the left,
  // the amount the other 200. The amount's text starts empty and is handed back through the
  // reference, while the line itself is returned so that a caller can switch caption and amount on
  // or off together.
  GameObject* line = kit::Object(name, parent, {anchor::kCentre, at, kLineSize});
  kit::Label("Caption", line->transform(), Localization::Get(caption), style::kLabel,
             {anchor::kLeft, {100, 0}, {200, 60}});
  amount = kit::Label("Amount", line->transform(), "", style::kBody, {anchor::kRight, {-100, 0}, {200, 60}});
  return line;
}

// Builds the labels empty and stores them in the panel's fields, which are the handles for filling
// them later. The name, the level block and the stars each carry a CanvasGroup, so that each can
// be faded as a unit.
void Header(detail::HeroDetailPanel* panel, Transform* screen) {
  panel->textHeroName = kit::Label("TextHeroName", screen, "", style::kLead, {anchor::kCentre, kNameAt, {700, 60}});
  panel->textHeroName->gameObject()->AddComponent<CanvasGroup>();
  GameObject* level = kit::Object("Level", screen, {anchor::kCentre, kLevelAt, {400, 50}});
  level->AddComponent<CanvasGroup>();
  panel->gojLevel = level;
  kit::Label("Caption", level->transform(), Localization::Get("Lv."), style::kLabel,
             {anchor::kLeft, {40, 0}, {80, 50}});
  // The level, slash and maximum boxes touch without overlapping: -70 to 30, 30 to 50 and 50 to
  // 150 from the block's centre. Widening one means shifting its neighbours.
  panel->textLevel =
      kit::Label("TextLevel", level->transform(), "", style::kBody, {anchor::kCentre, {-20, 0}, {100, 50}});
  kit::Label("Slash", level->transform(), "/", style::kBody, {anchor::kCentre, {40, 0}, {20, 50}});
  panel->textMaxLevel =
      kit::Label("TextMaxLevel", level->transform(), "", style::kBody, {anchor::kCentre, {100, 0}, {100, 50}});
  panel->stars = kit::Widget<gui::StarsUI>(addr::kStarsUIAddress, screen, {anchor::kCentre, kStarsAt, {280, 40}});
  // The stars come from a shared widget that may already bring its own CanvasGroup, so one is
  // added only when it is missing; the name and level objects are created here and need no such
  // test.
  if (!panel->stars->GetComponent<CanvasGroup>()) panel->stars->gameObject()->AddComponent<CanvasGroup>();
  // An empty object that marks a position and draws nothing itself.
  panel->gojHeroLocation = kit::Object("HeroLocation", screen, {anchor::kCentre, kModelAt, {10, 10}});
}

void GearSlots(detail::HeroDetailPanel* panel, Transform* screen) {
  for (int i = 0; i < 6; ++i) {
    // Division picks the column and the remainder the row, so slots fill the left column from top
    // to bottom, then the right. For i = 4 that is column 1, row 1: {-140, 10}.
    const Vector2 at{kSlotColumnX[i / 3], kSlotRowY[i % 3]};
    auto* slot = kit::Widget<gui::GearSlot>(addr::kGearSlotAddress, screen, {anchor::kCentre, at, kSlotSize});
    slot->gameObject()->SetName("GearSlot" + std::to_string(i + 1));
    // Slot numbers start at 1 while gearSlots is indexed from 0, so slot n is gearSlots[n - 1].
    // This holds because the slots are appended in loop order.
    slot->Slot = i + 1;
    // The CanvasGroup goes on the slot's inner Panel, not on its root, so fading it leaves the
    // root object alone. Panel must already be set when the widget is returned.
    slot->Panel->AddComponent<CanvasGroup>();
    panel->gearSlots.emplace_back(slot);
  }
}

void Navigation(detail::HeroDetailPanel* panel, Transform* screen) {
  panel->btnBack = kit::BackButton(screen);
  panel->btnHome = kit::HomeButton(screen, kit::HomeAction::kScreens);
  panel->statsAllUI = kit::ResourceBar(screen);
  // ResourceBar takes no box, so the bar is moved to this screen's place after it is built. Its
  // right edge is 490 - 440 = 50 from the screen's edge.
  kit::Place(panel->statsAllUI->gameObject(), kResourceBarBox);
  panel->btnPrev = kit::CaptionButton("BtnPrev", screen, "<", kTurnButton, {anchor::kCentre, kPrevAt});
  panel->btnNext = kit::CaptionButton("BtnNext", screen, ">", kTurnButton, {anchor::kCentre, kNextAt});
}

// This block and the unlock block have the same place and size, so they are meant to be shown one
// at a time. Both are built active here; gojAllGearAction and gojUnlock are the handles for
// switching them.
void AllGearBlock(detail::HeroDetailPanel* panel, Transform* screen) {
  GameObject* block = kit::Object("AllGearAction", screen, {anchor::kCentre, kBottomBlockAt, kBottomBlockSize});
  block->AddComponent<CanvasGroup>();
  panel->gojAllGearAction = block;
  panel->btnWearAllGear = BlockButton("BtnWearAllGear", block->transform(), "Wear all", kBlockButtonX[0]);
  panel->noticeWearAllGear = CornerDot(panel->btnWearAllGear->transform());
  panel->btnUpgradeAllGear = BlockButton("BtnUpgradeAllGear", block->transform(), "Upgrade all", kBlockButtonX[1]);
  panel->noticeUpgradeAllGear = CornerDot(panel->btnUpgradeAllGear->transform());
  // Removing gear has no red dot, unlike the two actions before it, so there is no notice field to
  // fill for it.
  panel->btnRemoveAllGear = BlockButton("BtnRemoveAllGear", block->transform(), "Remove all", kBlockButtonX[2]);
}

void UnlockBlock(detail::HeroDetailPanel* panel, Transform* screen) {
  GameObject* block = kit::Object("Unlock", screen, {anchor::kCentre, kBottomBlockAt, kBottomBlockSize});
  block->AddComponent<CanvasGroup>();
  panel->gojUnlock = block;
  // The shard picture and both costs take the space of the first two gear buttons; the unlock
  // button uses the third button's place, x = 280, and so covers 160 to 400 from the centre.
  panel->imageHeroShardNeedToUnlock =
      kit::Picture("ImageHeroShard", block->transform(), {anchor::kLeft, {60, 0}, kIconSize});
  panel->textHeroShardNeedToUnlock =
      kit::Label("TextHeroShard", block->transform(), "", style::kBody, {anchor::kLeft, {190, 0}, {140, 60}});
  kit::Label("GoldCaption", block->transform(), Localization::Get("Gold"), style::kLabel,
             {anchor::kCentre, {-60, 0}, {120, 60}});
  panel->textGoldNeedToUnlock =
      kit::Label("TextGold", block->transform(), "", style::kBody, {anchor::kCentre, {60, 0}, {140, 60}});
  panel->buttonUnlockHero = BlockButton("BtnUnlock", block->transform(), "Unlock", kBlockButtonX[2]);
  panel->noticeUnlockHero = CornerDot(panel->buttonUnlockHero->transform());
}

// The tab's lower strip has two uses: the history block spans its width, over the same area as the
// level-up block on the left and the star-up block on the right. History is therefore an
// alternative to the other two, and each has its own object to switch.
void CharacteristicsTab(detail::HeroDetailPanel_Characteristics* tab, Transform* content) {
  tab->imageRoundCategory = kit::Picture("CategoryRing", content, {anchor::kTopLeft, {70, -60}, kIconSize});
  // The icon is a child of the ring, so it stays centred on it and moves or hides with it. At 64
  // inside 90 it leaves 13 of the ring visible on each side.
  tab->imageCategory =
      kit::Picture("CategoryIcon", tab->imageRoundCategory->transform(), {anchor::kCentre, {}, {64, 64}});
  tab->textCategory = kit::Label("TextCategory", content, "", kLeftText, {anchor::kTopLeft, {280, -60}, {240, 60}});
  tab->textQuality = kit::Label("TextQuality", content, "", kLeftText, {anchor::kTopLeft, {560, -60}, {240, 60}});
  kit::Label("PowerCaption", content, Localization::Get("Power"), style::kLabel,
             {anchor::kTop, {-100, -140}, {200, 60}});
  tab->textPower = kit::Label("TextPower", content, "", style::kLead, {anchor::kTop, {100, -140}, {200, 60}});

  kit::ScrollParts rows = kit::ScrollList("Attributes", content, {anchor::kTop, {0, -345}, {800, 300}});
  // AttributesUI sits on the root of the scroll list, but the rows belong under its content
  // object, which is what scrolls. No row is created here; the row prefab is only looked up and
  // kept in the tab.
  tab->attributesUI = rows.root->AddComponent<gui::AttributesUI>();
  tab->attributesUI->gojScrollViewContent = rows.content;
  tab->prfAttributeUI2 = AssetCatalog::FindPrefab(addr::kHeroAttributeUIAddress);

  GameObject* history = kit::Object("History", content, {anchor::kBottom, {0, 140}, {800, 240}});
  tab->gojHistory = history;
  tab->textHistory = kit::Label("TextHistory", history->transform(), "", style::kSmall, kit::kFill);

  GameObject* levelUp = kit::Object("LevelUp", content, {anchor::kBottomLeft, {210, 140}, {400, 260}});
  tab->gojLevelUp = levelUp;
  tab->gojPanelLevelUpGoldNeed = CostLine("GoldNeed", levelUp->transform(), "Gold", {0, 90}, tab->textLevelUpGoldNeed);
  tab->gojPanelLevelUpXPotionNeed =
      CostLine("XPotionNeed", levelUp->transform(), "XPotion", {0, 30}, tab->textLevelUpXPotionNeed);
  // This label is centred at 60, between the cost lines at 90 and 30, and overlaps both. It
  // replaces them at the maximum level, which is why the label and each line are stored as
  // separate objects.
  tab->gojPanelLevelMax = kit::Label("LevelMax", levelUp->transform(), Localization::Get("Max level"), style::kBody,
                                     {anchor::kCentre, {0, 60}, kLineSize})
                              ->gameObject();
  tab->buttonUpgradeLevel = kit::CaptionButton("BtnLevelUp", levelUp->transform(), Localization::Get("Level Up"),
                                               style::kButton, {anchor::kBottom, {0, 60}});
  tab->noticeUpgradeLevel = CornerDot(tab->buttonUpgradeLevel->transform());

  GameObject* starUp = kit::Object("StarUp", content, {anchor::kBottomRight, {-210, 140}, {400, 260}});
  tab->gojStarUp = starUp;
  // The shard's picture between the hero shards' caption and their amount.
  tab->imageHeroShard = kit::Picture("ImageHeroShard", starUp->transform(), {anchor::kTopLeft, {236, -40}, {44, 44}});
  // The line's centre, 90 above the middle of a block 260 high, is 130 - 90 = 40 below its top,
  // which matches the shard picture's -40. The picture is a child of the block, not of this line,
  // so switching the line does not affect it.
  tab->gojPanelStarUpHeroShardNeed =
      CostLine("HeroShardNeed", starUp->transform(), "Hero shards", {0, 90}, tab->textStarUpHeroShardNeed);
  tab->gojPanelStarUpGoldNeed = CostLine("GoldNeed", starUp->transform(), "Gold", {0, 30}, tab->textStarUpGoldNeed);
  tab->gojPanelStarMax = kit::Label("StarMax", starUp->transform(), Localization::Get("Max star"), style::kBody,
                                    {anchor::kCentre, {0, 60}, kLineSize})
                             ->gameObject();
  tab->buttonUpgradeStar = kit::CaptionButton("BtnStarUp", starUp->transform(), Localization::Get("Star Up"),
                                              style::kButton, {anchor::kBottom, {0, 60}});
  tab->noticeUpgradeStar = CornerDot(tab->buttonUpgradeStar->transform());
}

// The upper part is stacked from the top: frames, name, usage and description, ending 520 down. In
// a tab 760 high that is exactly where the upgrade block begins (760 - 240), so a taller
// description would run into it.
void SkillTab(detail::HeroDetailPanel_Skill* tab, Transform* content) {
  for (int i = 0; i < kSkillFrames; ++i) {
    // Subtracting 1 centres the three frames: i = 0, 1, 2 gives x = -220, 0 and 220.
    const Vector2 at{(static_cast<float>(i) - 1) * kSkillFrameStep, -110};
    auto* frame = kit::Widget<gui::SkillFrameForHeroDetail>(addr::kSkillFrameForHeroDetailAddress, content,
                                                            {anchor::kTop, at, kSkillFrameSize});
    frame->gameObject()->SetName("SkillFrame" + std::to_string(i + 1));
    tab->skillFrames.emplace_back(frame);
  }
  tab->skillName = kit::Label("SkillName", content, "", style::kLead, {anchor::kTop, {0, -230}, {780, 60}});
  tab->textSkillUsage = kit::Label("TextSkillUsage", content, "", style::kSmall, {anchor::kTop, {0, -285}, {780, 50}});
  tab->skillDesc = kit::Label("SkillDesc", content, "", style::kSmall, {anchor::kTop, {0, -420}, {780, 200}});

  // The maximum-level label, the upgrade block and the unlock block share the bottom of the tab
  // and overlap, so one of them should show at a time. Each is stored as a whole object for that
  // purpose.
  tab->gojMaxLevel = kit::Label("MaxLevel", content, Localization::Get("Max level"), style::kBody,
                                {anchor::kBottom, {0, 120}, {780, 60}})
                         ->gameObject();
  GameObject* upgrade = kit::Object("Upgrade", content, {anchor::kBottom, {0, 130}, {780, 220}});
  tab->gojUpgrade = upgrade;
  tab->imageBookToUpgrade = kit::Picture("ImageBook", upgrade->transform(), {anchor::kTopLeft, {80, -50}, {70, 70}});
  // Books owned, the slash and books needed are separate labels with touching boxes (150 to 250,
  // 250 to 270, 270 to 370), so either number can change without rebuilding the other.
  tab->textNumBookHaveOnUpgrade =
      kit::Label("TextBookHave", upgrade->transform(), "", style::kBody, {anchor::kTopLeft, {200, -50}, {100, 60}});
  kit::Label("Slash", upgrade->transform(), "/", style::kBody, {anchor::kTopLeft, {260, -50}, {20, 60}});
  tab->textNumBookNeedToUpgrade =
      kit::Label("TextBookNeed", upgrade->transform(), "", style::kBody, {anchor::kTopLeft, {320, -50}, {100, 60}});
  kit::Label("GoldCaption", upgrade->transform(), Localization::Get("Gold"), style::kLabel,
             {anchor::kTopRight, {-260, -50}, {120, 60}});
  tab->textNumGoldNeedToUpgrade =
      kit::Label("TextGoldNeed", upgrade->transform(), "", style::kBody, {anchor::kTopRight, {-120, -50}, {140, 60}});
  tab->buttonUpgrade = kit::CaptionButton("BtnUpgrade", upgrade->transform(), Localization::Get("Upgrade"),
                                          style::kButton, {anchor::kBottom, {0, 60}});
  tab->noticeUpgrade = CornerDot(tab->buttonUpgrade->transform());
  GameObject* unlock = kit::Object("TextUnlockBlock", content, {anchor::kBottom, {0, 130}, {780, 100}});
  // The parent object is kept for showing and hiding, the label inside it for its text.
  tab->gojTextUnlock = unlock;
  tab->textUnlock = kit::Label("TextUnlock", unlock->transform(), "", style::kBody, kit::kFill);
}

void DetailBlock(detail::HeroDetailPanel* panel, Transform* screen) {
  Image* block = kit::Panel("DetailPanel", screen, {anchor::kCentre, kDetailAt, kDetailSize}, style::kPanel);
  block->gameObject()->AddComponent<CanvasGroup>();
  panel->objDetailPanel = block->gameObject();
  Transform* detailBlock = block->transform();
  gui::TabMenu1* tabs = kit::TabMenu("Tabs", detailBlock, {anchor::kTop, {0, -70}, kTabsSize},
                                     {Localization::Get("Characteristics"), Localization::Get("Skills")});
  panel->tabMenu = tabs;
  // The dots hang on the tab headers, so the menu must be built first. The indices follow the
  // captions passed to it: 0 is characteristics, 1 is skills.
  panel->characteristicsNotice = CornerDot(tabs->tabHeaders[0]->transform());
  panel->skillPanelNotice = CornerDot(tabs->tabHeaders[1]->transform());

  // The offset is the box's centre: 760 / 2 + 10 = 390, so the content covers 10 to 770 above the
  // panel's bottom. The tab bar ends at 900 - 120 = 780, which leaves 10 between them. Both
  // contents use this same box.
  const Box contentBox{anchor::kBottom, {0, kTabContentSize.y / 2 + 10}, kTabContentSize};
  GameObject* characteristics = kit::Object("Characteristics", detailBlock, contentBox);
  panel->heroDetailPanel_Characteristics = characteristics->AddComponent<detail::HeroDetailPanel_Characteristics>();
  CharacteristicsTab(panel->heroDetailPanel_Characteristics.get(), characteristics->transform());
  GameObject* skills = kit::Object("Skill", detailBlock, contentBox);
  panel->heroDetailPanel_Skill = skills->AddComponent<detail::HeroDetailPanel_Skill>();
  SkillTab(panel->heroDetailPanel_Skill.get(), skills->transform());
  // The contents must be in the same order as the captions and dots above. They are assigned last
  // because both objects have to exist first.
  tabs->tabContents = {characteristics, skills};
}

// The panel component is added before the helpers run, because each of them attaches its objects
// to the screen and writes the references into the panel's fields.
GameObject* BuildHeroDetailPanel(Transform* parent) {
  Image* root = kit::Panel("HeroDetailPanel", parent, kit::kFill, style::kScreenBackground);
  Transform* screen = root->transform();
  auto* panel = root->gameObject()->AddComponent<detail::HeroDetailPanel>();
  // The effect is given by its address; RegisterHeroScreensContent registers the prefab under that
  // same address, so both must use the one constant.
  panel->refPowerUpEffect = Palvex::GUI::Hero::kPowerUpEffectAddress;
  Header(panel, screen);
  GearSlots(panel, screen);
  Navigation(panel, screen);
  AllGearBlock(panel, screen);
  UnlockBlock(panel, screen);
  DetailBlock(panel, screen);
  return root->gameObject();
}

}  // namespace

// Called first by RegisterHeroScreensContent, which declares it by hand instead of through a
// header. It must therefore stay outside the unnamed namespace, and a change of its signature has
// to be made there as well.
void RegisterHeroDetailContent() {
  // The builder function is passed, not a finished object, so registering does not itself call
  // BuildHeroDetailPanel here.
  AssetCatalog::RegisterPrefab(Palvex::GUI::Hero::kHeroDetailPanelAddress,
                               Prefab("HeroDetailPanel", BuildHeroDetailPanel));
}

}  // namespace content
