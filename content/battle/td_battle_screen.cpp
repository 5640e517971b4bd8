// The tower-defence battle screen: the parts GameTDManager drives, laid out on the battle's overlay
// canvases, and the two popups the battle opens ("Assets/Prefabs/GUI/TDBattle/BattlePause.prefab",
// and the result popup at kTDBattleResultAddress).
//
// Bottom to top on the screen canvas: the deployment layer (MapPedestalManager over the whole map,
// its pedestal rectangles 200 x 200 and the dragged avatar), the HP bars, the effect icons, the
// damage numbers (criticals above the others), the hero list (bottom, 260 high), the skill bar
// (bottom left), the control bar (top right: pause, Auto, speed; the back button before the
// fight), the notice and the ready banner. The loading screen has a canvas of its own in front.
// The counters (goal hits left, wave of total) stand in the battle information group.
#include <string>

#include "battle/core/addresses.h"
#include "battle/core/hud/battle_loading.h"
#include "battle/core/hud/battle_ui.h"
#include "battle/core/hud/damage_numbers.h"
#include "battle/core/hud/effect_ui_manager.h"
#include "battle/core/hud/hp_bar_manager.h"
#include "battle/core/hud/td_battle_result.h"
#include "battle/td/deploy/map_pedestal_manager.h"
#include "battle/td/deploy/td_select_hero_scroll_view.h"
#include "battle/td/game_td_manager.h"
#include "battle/td/hud/skill_bar.h"
#include "battle/td/hud/td_battle_ui.h"
#include "content/battle/battle_content.h"
#include "content/battle/builders.h"
#include "content/battle_core/battle_screen_parts.h"
#include "content/kit/kit.h"
#include "engine/content/assets.h"
#include "engine/media/projector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content {

namespace {

using namespace engine;
using namespace battle_screen;
using namespace Palvex::Battle::Hud;
using namespace Palvex::TDBattle;
namespace addr = Palvex::GUI::Common::Widgets;

using namespace anchor;

// The pause popup's two buttons share this size: at 280 wide, with centres at -170 and 170, they
// stand 60 apart.
constexpr style::ButtonStyle kPauseButton = style::kBattleButton.Sized({280, 100});

// Makes a child that fills its parent and carries a CanvasGroup, so a whole set of controls can be
// faded or blocked through one component instead of button by button.
CanvasGroup* Group(const std::string& name, Transform* parent) {
  return kit::Object(name, parent, kit::kFill)->AddComponent<CanvasGroup>();
}

// --- Templates ---

GameObject* FakeRectPedestal(Transform* parent) {
  Image* image = kit::Panel("FakeRectPedestalUI", parent, {kCentre, {}, {200, 200}}, style::kSeeThrough);
  image->gameObject()->AddComponent<FakeRectPedestalUI>();
  return image->gameObject();
}

// The marker's root keeps its own rotation free: the projector sits on a child, so turning it
// downwards does not tilt the SpellIndicator object.
GameObject* SpellMarker(Transform* parent) {
  GameObject* g = GameObject::Create("SpellIndicator", parent);
  g->AddComponent<SpellIndicator>();
  GameObject* projector = GameObject::Create("Projector", g->transform());
  // A quarter turn about X points the projector's forward axis straight down at the ground. With
  // the orthographic setting below, the mark keeps its size whatever the projector's height.
  projector->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
  projector->AddComponent<Projector>()->SetOrthographic(true);
  return g;
}

// --- Parts of the scene ---

TDBattleUI* ControlBar(Transform* parent) {
  // The bar holds two groups that both fill it, one for before the fight and one for during it.
  // Both are built here and neither is hidden, so their visibility is left to whoever uses
  // befFightCg and fightCg.
  GameObject* root = kit::Object("TDBattleUI", parent, kit::kFill);
  auto* bar = root->AddComponent<TDBattleUI>();
  CanvasGroup* before = Group("BeforeFight", root->transform());
  bar->befFightCg = before;
  bar->btnBack = kit::CaptionButton<engine::Button>("BtnBack", before->transform(), "Back",
                                                    style::kBattleButton.Sized({140, 100}), {kTopLeft, {90, -70}});
  CanvasGroup* fight = Group("Fight", root->transform());
  bar->fightCg = fight;
  // The fight buttons are parented to the fight group, not to the root, so they follow that
  // group's alpha; the bar is passed along as the component they belong to.
  ControlButtons(bar, fight->transform());
  return bar;
}

// Builds a strip that scrolls sideways: the root carries the ScrollRect and the list component,
// the viewport clips, and the content inside it grows with its frames. The panel is anchored to
// both bottom corners, so its width follows the screen; its centre at 130 is half its height,
// which puts its lower edge on the screen's edge.
TDSelectHeroScrollView* HeroList(Transform* parent) {
  // Along the bottom of the screen, 260 high.
  GameObject* root = kit::Panel("TDSelectHeroScrollView", parent, {kBottomLeft, kBottomRight, {0, 130}, {0, 260}},
                                style::kHeroListBack)
                         ->gameObject();
  auto* scroll = root->AddComponent<ScrollRect>();
  scroll->SetVertical(false);
  GameObject* viewport = kit::Object("Viewport", root->transform(), kit::kFill);
  viewport->AddComponent<RectMask2D>();
  GameObject* content = CreateUIObject("Content", viewport->transform());
  RectTransform* crt = RectOf(content);
  // The content is pinned to the viewport's left edge and stretched over its full height. With the
  // pivot at x 0 it grows to the right only, so the first frame stays at the left as more are
  // added.
  crt->SetAnchors({0, 0}, {0, 1});
  crt->SetPivot({0, 0.5f});
  crt->SetSizeDelta({0, 0});
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20);
  row->SetChildAlignment(TextAnchor::MiddleLeft);
  // Without these two settings the layout group would share out spare room among the frames,
  // spreading a short list over the strip.
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  // The fitter sets the content's width from its children, which gives the ScrollRect its
  // scrolling range. Three frames preferring 200 each, with the spacing of 20, make it 640 wide.
  content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(crt);
  scroll->SetViewport(RectOf(viewport));
  auto* list = root->AddComponent<TDSelectHeroScrollView>();
  // The list gets the same object the ScrollRect moves, so frames parented to it are laid out,
  // measured and scrolled together.
  list->gojScrollViewContent = content;
  // The template is looked up while the scene is being built, so the widget templates have to be
  // registered before that.
  list->prfHeroFrame = AssetCatalog::FindPrefab(addr::kHeroFrameSmallForTDSelectAddress);
  return list;
}

// Creates the parts as children of one canvas and then hands them to the manager. Siblings created
// later draw in front, so the order of these blocks is the stacking order, and moving one changes
// what covers what. The manager must already have its gameInfoStatsCg, because the counters are
// parented to it.
void BuildScreen(GameTDManager* manager) {
  // Behind the scene's own controls (the start and instant-deployment buttons).
  Canvas* canvas = CreateCanvas("BattleScreenCanvas");
  canvas->SetSortingOrder(sorting::kBattleControls);
  Transform* screen = canvas->transform();

  // The deployment layer comes first so that everything else on this canvas draws over it.
  GameObject* deployLayer = kit::Panel("MapPedestalManager", screen, kit::kFill, style::kSeeThrough)->gameObject();
  auto* pedestals = deployLayer->AddComponent<MapPedestalManager>();
  pedestals->prfFakeRectPedestalUI = Prefab("FakeRectPedestalUI", FakeRectPedestal);
  pedestals->prfHeroFrameDragDrop = AssetCatalog::FindPrefab(addr::kHeroFrameCircleUIAddress);

  HPBarManager* bars = HPBars(screen);
  EffectUIManager* icons = EffectIcons(screen);
  ShowDamageHitMeManager* numbers = DamageNumbers(screen);

  TDSelectHeroScrollView* list = HeroList(screen);
  // The pedestal manager is created before the list to lie behind it, so this link can only be set
  // once the list exists.
  pedestals->TDSelectHeroScrollView = list;

  // Centred at 500 and 900 wide, the bar runs from x 50 to 950, and from 25 to 195 in height. That
  // lies within the hero list's strip of 0 to 260, and being created later the bar draws over it.
  GameObject* skillBarRoot = kit::Object("UseSkillTDBattleUIManager", screen, {kBottomLeft, {500, 110}, {900, 170}});
  auto* skills = skillBarRoot->AddComponent<UseSkillTDBattleUIManager>();
  auto* skillRow = skillBarRoot->AddComponent<HorizontalLayoutGroup>();
  skillRow->SetSpacing(20);
  skillRow->SetChildForceExpandWidth(false);
  skillRow->SetChildForceExpandHeight(false);
  // The wrapper is the bar's own root, which also carries the row layout, so skill frames parented
  // to it are lined up without further placing.
  skills->gojWrp = skillBarRoot;
  // The two skill templates differ only in the component put on the button and in their name;
  // SkillButton builds the rest for both.
  skills->prfSkillFramePointArea = Prefab("SkillFramePointArea", [](Transform* p) {
    return SkillButton<SkillFramePointArea>("SkillFramePointArea", p);
  });
  skills->prfSkillFrameInstantActivation = Prefab("SkillFrameInstantActivation", [](Transform* p) {
    return SkillButton<SkillFrameInstantActivation>("SkillFrameInstantActivation", p);
  });
  skills->prfSpellIndicator = Prefab("SpellIndicator", SpellMarker);

  TDBattleUI* controls = ControlBar(screen);

  GameObject* noticeRoot = kit::Object("BattleNoticeUI", screen, {kCentre, {0, 200}, {1200, 120}});
  auto* notice = noticeRoot->AddComponent<BattleNoticeUI>();
  // The group sits on the notice's root, so fading it takes the text along.
  notice->cg = noticeRoot->AddComponent<CanvasGroup>();
  notice->textMessage = kit::Label("Text", noticeRoot->transform(), "", style::kTitle, {kCentre, {}, {1200, 120}});

  GameReadyUI* ready = ReadyBanner(screen);

  // The counters hang under the group on the information canvas, not under this screen's canvas,
  // so they show and fade with that group. The first spans x 30 to 250 and the second 270 to 530,
  // which leaves 20 between them; widening one means moving the other.
  Transform* stats = manager->gameInfoStatsCg->transform();
  auto* hitsLeft = kit::Object("MapSinkRemaining", stats, {kTopLeft, {140, -60}, {220, 70}})->AddComponent<StatsUI2>();
  hitsLeft->TextAmount = kit::Label("Text", hitsLeft->transform(), "", style::kBody, {kCentre, {}, {220, 70}});
  auto* waves = kit::Object("MonsterWaveRemaining", stats, {kTopLeft, {400, -60}, {260, 70}})->AddComponent<StatsUI3>();
  waves->TextInfo = kit::Label("Text", waves->transform(), "", style::kBody, {kCentre, {}, {260, 70}});

  // LoadingScreen takes no parent because it does not belong to the canvas built above. From here
  // on each part is handed to the manager, so a new part needs its own assignment here as well as
  // its block above.
  manager->battleLoading = LoadingScreen();
  manager->mapPedestalManager = pedestals;
  manager->mapSinkRemainingStats = hitsLeft;
  manager->monsterWaveRemainingStats = waves;
  manager->showDamageHitMeManager = numbers;
  manager->UseSkillUIManager = skills;
  manager->effectUIManager = icons;
  manager->tDBattleUI = controls;
  manager->gameReadyUI = ready;
  manager->battleNoticeUI = notice;
  manager->hPBarManager = bars;
}

// --- Popups ---

GameObject* BattlePausePopup(Transform* parent) {
  // Each label shares its y with the switch beside it, 100 for music and 0 for sound, so a row has
  // to be moved as a pair.
  Image* panel = kit::Panel("BattlePause", parent, {kCentre, {}, {800, 640}}, style::kWhite);
  auto* pause = panel->gameObject()->AddComponent<BattlePause>();
  kit::Label("Title", panel->transform(), "Pause", style::kTitle, {kCentre, {0, 240}, {600, 80}});
  kit::Label("MusicLabel", panel->transform(), "Music", style::kCaption, {kCentre, {-160, 100}, {240, 60}});
  pause->music = kit::Switch("Music", panel->transform(), {kCentre, {160, 100}});
  kit::Label("SoundLabel", panel->transform(), "Sound", style::kCaption, {kCentre, {-160, 0}, {240, 60}});
  pause->soundFx = kit::Switch("SoundFx", panel->transform(), {kCentre, {160, 0}});
  pause->buttonGiveUp = kit::CaptionButton<engine::Button>("ButtonGiveUp", panel->transform(), "Give up", kPauseButton,
                                                           {kCentre, {-170, -200}});
  pause->buttonContinue = kit::CaptionButton<engine::Button>("ButtonContinue", panel->transform(), "Continue",
                                                             kPauseButton, {kCentre, {170, -200}});
  return panel->gameObject();
}

// Builds the popup with empty texts and keeps a reference to each changing part in TDBattleResult.
// The stars and the reward strip are copies of registered templates, so those must be registered
// before the popup is built.
GameObject* ResultPopup(Transform* parent) {
  Image* panel = kit::Panel("TDBattleResult", parent, {kCentre, {}, {1100, 900}}, style::kWhite);
  auto* result = panel->gameObject()->AddComponent<TDBattleResult>();
  result->imageVictory = kit::Picture("ImageVictory", panel->transform(), {kCentre, {0, 300}, {700, 220}});
  result->textVictory = kit::Label("TextVictory", panel->transform(), "", style::kBody, {kCentre, {0, 200}, {700, 60}});
  // The win or lose text is a child of the picture, so its position is relative to the picture and
  // it moves and hides with it.
  result->txtWinLose =
      kit::Label("TxtWinLose", result->imageVictory->transform(), "", style::kBanner, {kCentre, {}, {700, 200}});
  GameObject* stars = Instantiate(AssetCatalog::FindPrefab(addr::kStarsUIAddress), panel->transform());
  // Placing the copy after Instantiate replaces whatever position and size the template gave it,
  // to suit this popup.
  kit::Place(stars, {kCentre, {0, 100}, {400, 80}});
  result->starsUI = stars->GetComponent<Palvex::GUI::Common::StarsUI>();
  GameObject* strip =
      Instantiate(AssetCatalog::FindPrefab(addr::kRewardHorizontalScrollViewAddress), panel->transform());
  kit::Place(strip, {kCentre, {0, -100}, {900, 180}});
  // GetComponent looks on the strip's root only, so the template has to carry the component there;
  // otherwise this reference is null.
  result->rewardHorizontalScrollView = strip->GetComponent<Palvex::GUI::Common::RewardHorizontalScrollView>();
  result->btnClose = kit::CaptionButton<engine::Button>("BtnClose", panel->transform(), "Close",
                                                        style::kBattleButton.Sized({300, 100}), {kCentre, {0, -340}});
  return panel->gameObject();
}

}  // namespace

// The order matters: the first call creates the GameTDManager and its counters' group, and the
// second finds that manager and fills in its screen parts. The lookup is by type, so it relies on
// the scene holding a single manager.
void BuildTowerDefenseScene() {
  BuildTowerDefenseSceneWithoutScreen();
  BuildScreen(engine::FindObjectOfType<GameTDManager>());
}

// Only the popups are registered, since the screen itself is built straight into the scene. The
// result popup's address is the same constant the scene stores in the manager's refVictory, so the
// two have to change together.
void RegisterBattleScreenContent() {
  AssetCatalog::RegisterPrefab(BattleUI::kBattlePauseAddress, Prefab("BattlePause", BattlePausePopup));
  AssetCatalog::RegisterPrefab(kTDBattleResultAddress, Prefab("TDBattleResult", ResultPopup));
}

}  // namespace content
