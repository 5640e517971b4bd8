// The mechanic scene (build index 4): one screen canvas with the MechanicPanel on it.
//
//   top          the title panel, "BtnBack" and "BtnHome" (both go home), the gold bar (top right)
//   left         "LeftPanel": the main slot "MainSlot" (the combine effect's anchor at its centre),
//                the sub slots "SubSlot1" and "SubSlot2" with the gem slot "GemSlot" between them,
//                the gold the combination costs and its success rate, "BtnCombine" with its red dot
//   right        the tab bar "Tabs" ("Tab1" weapons .. "Tab6" gloves, each with a red dot, "Tab7"
//                gems) over the two grids in one place, "GridGears" and "GridGems"
//   "PanelOverlay"  over everything, hidden: it takes every tap while a combination runs
//
// The popups: "GUI_MechanicSuccess.prefab" (a banner over a frame with the combined gear's detail
// block, the gear's name as the frame's title) and
// "GUI_MechanicFail.prefab" (a frame with the failure's text); the combine effect is a burst of
// particles.
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/screens/hero/gear/gear_parts.h"
#include "content/screens/hero/gear/mechanic_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/media/particles.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/hero/gear/mechanic_addresses.h"
#include "screens/hero/gear/mechanic_panel.h"
#include "screens/hero/gear/mechanic_result.h"

namespace content {

namespace {

using namespace engine;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;
namespace mechanic = Palvex::GUI::Mechanic;

constexpr kit::Box kTabsBox{anchor::kTopRight, {-560, -190}, {1040, 90}};
constexpr kit::Box kGridBox{anchor::kRight, {-560, -70}, {900, 720}};
constexpr kit::Box kLeftPanelBox{anchor::kLeft, {470, -60}, {780, 820}};
constexpr Vector2 kSlotSize{180, 180};
constexpr float kSlotInset = 20;
constexpr kit::Box kMainSlotBox{anchor::kTop, {0, -170}, kSlotSize};
constexpr kit::Box kSubSlotBoxes[] = {{anchor::kTop, {-250, -420}, kSlotSize}, {anchor::kTop, {250, -420}, kSlotSize}};
constexpr kit::Box kGemSlotBox{anchor::kTop, {0, -420}, kSlotSize};
// The cost and the rate, each a caption over its value.
constexpr Vector2 kFigureSize{300, 50};
constexpr float kFigureX = 190;
constexpr float kFigureCaptionY = 270;  // below the slots
constexpr float kFigureValueY = 215;
constexpr kit::At kCombineAt{anchor::kBottom, {0, 110}};
constexpr Vector2 kSuccessSize = gear_parts::kPanelSize;
constexpr Vector2 kFailSize{1000, 500};
constexpr kit::Box kBannerBox{anchor::kTop, {0, 70}, {1000, 110}};
constexpr kit::Box kResultTextBox{anchor::kCentre, {0, -20}, {900, 120}};

// A slot: a tile that takes the tap, its picture inset.
template <class TSlot>
TSlot* Slot(const std::string& name, Transform* parent, const kit::Box& box) {
  Image* tile = kit::Panel(name, parent, box, style::kTile);
  auto* slot = tile->gameObject()->AddComponent<TSlot>();
  slot->button = tile->gameObject()->AddComponent<gui::PalvexButton>();
  slot->image =
      kit::Picture("Image", tile->transform(), {anchor::kCentre, {}, box.size - Vector2{kSlotInset, kSlotInset}});
  return slot;
}

Text* Figure(const std::string& name, Transform* parent, const std::string& caption, float x,
             const std::string& value) {
  kit::Label(name + "Caption", parent, caption, style::kLabel, {anchor::kBottom, {x, kFigureCaptionY}, kFigureSize});
  return kit::Label(name, parent, value, style::kLead, {anchor::kBottom, {x, kFigureValueY}, kFigureSize});
}

void LeftPanel(mechanic::MechanicPanel* panel, Transform* screen) {
  GameObject* left = kit::Panel("LeftPanel", screen, kLeftPanelBox, style::kPanel)->gameObject();
  left->AddComponent<CanvasGroup>();
  panel->gojLeftPanel = left;
  Transform* body = left->transform();
  panel->gearSlots[0] = Slot<mechanic::MechanicCombineGearSlot>("MainSlot", body, kMainSlotBox);
  panel->gearSlots[1] = Slot<mechanic::MechanicCombineGearSlot>("SubSlot1", body, kSubSlotBoxes[0]);
  panel->gearSlots[2] = Slot<mechanic::MechanicCombineGearSlot>("SubSlot2", body, kSubSlotBoxes[1]);
  panel->resourceSlot = Slot<mechanic::MechanicCombineResourceSlot>("GemSlot", body, kGemSlotBox);
  panel->gojEffectAnchor = kit::Object("EffectAnchor", panel->gearSlots[0]->transform(), {anchor::kCentre, {}, {}});
  panel->textGoldNeedToCombine = Figure("TextGoldNeedToCombine", body, Localization::Get("Gold"), -kFigureX, "0");
  panel->textSuccessRate = Figure("TextSuccessRate", body, Localization::Get("Success rate"), kFigureX, "0%");
  panel->btnCombine = kit::CaptionButton("BtnCombine", body, Localization::Get("Combine"), style::kButton, kCombineAt);
  panel->noticeCombine = kit::RedDot(panel->btnCombine->transform());
}

template <class TGrid>
TGrid* Grid(const std::string& name, Transform* screen) {
  kit::ScrollParts parts = kit::ScrollGrid(name, screen, kGridBox);
  auto* grid = parts.root->template AddComponent<TGrid>();
  grid->contentItemFrame = parts.content;
  return grid;
}

void Tabs(mechanic::MechanicPanel* panel, Transform* screen) {
  const std::vector<std::string> tabs = {Localization::Get("Weapon"), Localization::Get("Armor"),
                                         Localization::Get("Boots"),  Localization::Get("Ring"),
                                         Localization::Get("Helmet"), Localization::Get("Gloves"),
                                         Localization::Get("Gems")};
  // Seven headers, each with a red dot in its corner: captions small enough for the longest word.
  panel->filterMenu = kit::TabBar("Tabs", screen, kTabsBox, tabs, style::kTabCaptionNarrow);
  for (size_t i = 0; i < panel->mapFilterIndexToGearType.size(); ++i) {
    panel->tabNotices.emplace_back(kit::RedDot(panel->filterMenu->tabHeaders[i]->transform()));
  }
  auto* gears = Grid<mechanic::GridGearsForCombine>("GridGears", screen);
  gears->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameForCombineAddress);
  panel->gridGearsForCombine = gears;
  auto* gems = Grid<mechanic::GridResourcesForCombine>("GridGems", screen);
  gems->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameForCombineAddress);
  panel->gridResourcesForCombine = gems;
}

GameObject* BuildMechanicSuccess(Transform* parent) {
  // The frame's title is the gear's name; the banner stands above the frame.
  kit::PopupFrame frame = kit::Frame("MechanicSuccess", parent, kSuccessSize, "");
  kit::Label("Banner", frame.root->transform(), Localization::Get("Combination succeeded"), style::kBanner, kBannerBox);
  auto* success = frame.root->AddComponent<mechanic::MechanicSuccess>();
  success->GearDetail = gear_parts::GearBlock(frame.root, frame.title);
  return frame.root;
}

GameObject* BuildMechanicFail(Transform* parent) {
  kit::PopupFrame frame = kit::Frame("MechanicFail", parent, kFailSize, Localization::Get("Combination failed"));
  frame.root->AddComponent<mechanic::MechanicFail>();
  kit::Label("Text", frame.root->transform(), Localization::Get("The gears did not hold together this time."),
             style::kBody, kResultTextBox);
  return frame.root;
}

GameObject* BuildCombineEffect(Transform* parent) {
  GameObject* effect = GameObject::Create("CombineGearEffect", parent);
  ParticleMainModule& burst = effect->AddComponent<ParticleSystem>()->main();
  burst.duration = mechanic::MechanicPanel::kEffectSeconds;
  burst.loop = false;
  return effect;
}

}  // namespace

void RegisterMechanicContent() {
  AssetCatalog::RegisterPrefab(mechanic::kMechanicSuccessAddress, Prefab("GUI_MechanicSuccess", BuildMechanicSuccess));
  AssetCatalog::RegisterPrefab(mechanic::kMechanicFailAddress, Prefab("GUI_MechanicFail", BuildMechanicFail));
  AssetCatalog::RegisterPrefab(mechanic::kCombineEffectAddress, Prefab("CombineGearEffect", BuildCombineEffect));
}

void BuildMechanicScene() {
  Canvas* canvas = kit::Screen("Mechanic");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<mechanic::MechanicPanel>();
  panel->gojTitlePanel = kit::TitlePanel(screen, Localization::Get("Combine"));
  panel->btnBack = kit::BackButton(screen);
  panel->btnBack->gameObject()->AddComponent<gui::ButtonClickBackToHome>();
  panel->btnHome = kit::HomeButton(screen);
  panel->statsAllUI = kit::ResourceBar(screen);
  LeftPanel(panel, screen);
  Tabs(panel, screen);
  panel->refCombineEffect = mechanic::kCombineEffectAddress;
  panel->refMechanicSuccess = mechanic::kMechanicSuccessAddress;
  panel->refMechanicFail = mechanic::kMechanicFailAddress;
  panel->PanelOverlay = kit::Panel("PanelOverlay", screen, kit::kFill, style::kClear)->gameObject();
}

}  // namespace content
