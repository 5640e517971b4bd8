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
#include "content/foundation/ui_build.h"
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

constexpr Color kSeeThrough{1, 1, 1, 0};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kBottomLeft{0, 0};

CanvasGroup* Group(const std::string& name, Transform* parent) {
  return build::Stretched(name, parent)->AddComponent<CanvasGroup>();
}

// --- Templates ---

GameObject* FakeRectPedestal(Transform* parent) {
  Image* image = Picture("FakeRectPedestalUI", parent, build::kCentre, {}, {200, 200}, true);
  image->SetColor(kSeeThrough);
  image->gameObject()->AddComponent<FakeRectPedestalUI>();
  return image->gameObject();
}

GameObject* SpellMarker(Transform* parent) {
  GameObject* g = GameObject::Create("SpellIndicator", parent);
  g->AddComponent<SpellIndicator>();
  GameObject* projector = GameObject::Create("Projector", g->transform());
  projector->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
  projector->AddComponent<Projector>()->SetOrthographic(true);
  return g;
}

// --- Parts of the scene ---

TDBattleUI* ControlBar(Transform* parent) {
  GameObject* root = build::Stretched("TDBattleUI", parent);
  auto* bar = root->AddComponent<TDBattleUI>();
  CanvasGroup* before = Group("BeforeFight", root->transform());
  bar->befFightCg = before;
  bar->btnBack = PlainButton("BtnBack", before->transform(), {0, 1}, {90, -70}, {140, 100}, "Back");
  CanvasGroup* fight = Group("Fight", root->transform());
  bar->fightCg = fight;
  ControlButtons(bar, fight->transform());
  return bar;
}

TDSelectHeroScrollView* HeroList(Transform* parent) {
  GameObject* root = CreateUIObject("TDSelectHeroScrollView", parent);
  RectTransform* rt = build::Place(root, kBottom, {0, 130}, {1600, 260});
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetSizeDelta({0, 260});
  root->AddComponent<Image>()->SetColor(Color{0, 0, 0, 0.35f});
  auto* scroll = root->AddComponent<ScrollRect>();
  scroll->SetVertical(false);
  GameObject* viewport = build::Stretched("Viewport", root->transform());
  viewport->AddComponent<RectMask2D>();
  GameObject* content = CreateUIObject("Content", viewport->transform());
  RectTransform* crt = RectOf(content);
  crt->SetAnchors({0, 0}, {0, 1});
  crt->SetPivot({0, 0.5f});
  crt->SetSizeDelta({0, 0});
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(20);
  row->SetChildAlignment(TextAnchor::MiddleLeft);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(crt);
  scroll->SetViewport(RectOf(viewport));
  auto* list = root->AddComponent<TDSelectHeroScrollView>();
  list->gojScrollViewContent = content;
  list->prfHeroFrame = AssetCatalog::FindPrefab(addr::kHeroFrameSmallForTDSelectAddress);
  return list;
}

void BuildScreen(GameTDManager* manager) {
  // Behind the scene's own controls (the start and instant-deployment buttons).
  Canvas* canvas = CreateCanvas("BattleScreenCanvas");
  canvas->SetSortingOrder(-10);
  Transform* screen = canvas->transform();

  GameObject* deployLayer = build::Stretched("MapPedestalManager", screen);
  deployLayer->AddComponent<Image>()->SetColor(kSeeThrough);
  auto* pedestals = deployLayer->AddComponent<MapPedestalManager>();
  pedestals->prfFakeRectPedestalUI = Prefab("FakeRectPedestalUI", FakeRectPedestal);
  pedestals->prfHeroFrameDragDrop = AssetCatalog::FindPrefab(addr::kHeroFrameCircleUIAddress);

  HPBarManager* bars = HPBars(screen);
  EffectUIManager* icons = EffectIcons(screen);
  ShowDamageHitMeManager* numbers = DamageNumbers(screen);

  TDSelectHeroScrollView* list = HeroList(screen);
  pedestals->TDSelectHeroScrollView = list;

  GameObject* skillBarRoot = CreateUIObject("UseSkillTDBattleUIManager", screen);
  build::Place(skillBarRoot, kBottomLeft, {500, 110}, {900, 170});
  auto* skills = skillBarRoot->AddComponent<UseSkillTDBattleUIManager>();
  auto* skillRow = skillBarRoot->AddComponent<HorizontalLayoutGroup>();
  skillRow->SetSpacing(20);
  skillRow->SetChildForceExpandWidth(false);
  skillRow->SetChildForceExpandHeight(false);
  skills->gojWrp = skillBarRoot;
  skills->prfSkillFramePointArea = Prefab("SkillFramePointArea", [](Transform* p) { return SkillButton<SkillFramePointArea>("SkillFramePointArea", p); });
  skills->prfSkillFrameInstantActivation =
      Prefab("SkillFrameInstantActivation", [](Transform* p) { return SkillButton<SkillFrameInstantActivation>("SkillFrameInstantActivation", p); });
  skills->prfSpellIndicator = Prefab("SpellIndicator", SpellMarker);

  TDBattleUI* controls = ControlBar(screen);

  GameObject* noticeRoot = CreateUIObject("BattleNoticeUI", screen);
  build::Place(noticeRoot, build::kCentre, {0, 200}, {1200, 120});
  auto* notice = noticeRoot->AddComponent<BattleNoticeUI>();
  notice->cg = noticeRoot->AddComponent<CanvasGroup>();
  notice->textMessage = build::Label("Text", noticeRoot->transform(), "", 56, build::kCentre, {}, {1200, 120});

  GameReadyUI* ready = ReadyBanner(screen);

  Transform* stats = manager->gameInfoStatsCg->transform();
  auto* hitsLeft = CreateUIObjectWith<StatsUI2>("MapSinkRemaining", stats);
  build::Place(hitsLeft->gameObject(), {0, 1}, {140, -60}, {220, 70});
  hitsLeft->TextAmount = build::Label("Text", hitsLeft->transform(), "", 40, build::kCentre, {}, {220, 70});
  auto* waves = CreateUIObjectWith<StatsUI3>("MonsterWaveRemaining", stats);
  build::Place(waves->gameObject(), {0, 1}, {400, -60}, {260, 70});
  waves->TextInfo = build::Label("Text", waves->transform(), "", 40, build::kCentre, {}, {260, 70});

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

Palvex::GUI::Common::ToggleSwitchUI* Switch(const std::string& name, Transform* parent, Vector2 position) {
  Image* bg = Picture(name, parent, build::kCentre, position, {160, 70}, true);
  auto* toggle = bg->gameObject()->AddComponent<Palvex::GUI::Common::ToggleSwitchUI>();
  toggle->backgroundImage = bg;
  Image* knob = Picture("Indicator", bg->transform(), build::kCentre, {-40, 0}, {60, 60});
  toggle->toggleIndicator = RectOf(knob->gameObject());
  toggle->offX = -40;
  toggle->onX = 40;
  return toggle;
}

GameObject* BattlePausePopup(Transform* parent) {
  Image* panel = Picture("BattlePause", parent, build::kCentre, {}, {800, 640}, true);
  auto* pause = panel->gameObject()->AddComponent<BattlePause>();
  build::Label("Title", panel->transform(), "Pause", 56, build::kCentre, {0, 240}, {600, 80});
  build::Label("MusicLabel", panel->transform(), "Music", 36, build::kCentre, {-160, 100}, {240, 60});
  pause->music = Switch("Music", panel->transform(), {160, 100});
  build::Label("SoundLabel", panel->transform(), "Sound", 36, build::kCentre, {-160, 0}, {240, 60});
  pause->soundFx = Switch("SoundFx", panel->transform(), {160, 0});
  pause->buttonGiveUp = PlainButton("ButtonGiveUp", panel->transform(), build::kCentre, {-170, -200}, {280, 100}, "Give up");
  pause->buttonContinue = PlainButton("ButtonContinue", panel->transform(), build::kCentre, {170, -200}, {280, 100}, "Continue");
  return panel->gameObject();
}

GameObject* ResultPopup(Transform* parent) {
  Image* panel = Picture("TDBattleResult", parent, build::kCentre, {}, {1100, 900}, true);
  auto* result = panel->gameObject()->AddComponent<TDBattleResult>();
  result->imageVictory = Picture("ImageVictory", panel->transform(), build::kCentre, {0, 300}, {700, 220});
  result->textVictory = build::Label("TextVictory", panel->transform(), "", 40, build::kCentre, {0, 200}, {700, 60});
  result->txtWinLose = build::Label("TxtWinLose", result->imageVictory->transform(), "", 80, build::kCentre, {}, {700, 200});
  GameObject* stars = Instantiate(AssetCatalog::FindPrefab(addr::kStarsUIAddress), panel->transform());
  build::Place(stars, build::kCentre, {0, 100}, {400, 80});
  result->starsUI = stars->GetComponent<Palvex::GUI::Common::StarsUI>();
  GameObject* strip = Instantiate(AssetCatalog::FindPrefab(addr::kRewardHorizontalScrollViewAddress), panel->transform());
  build::Place(strip, build::kCentre, {0, -100}, {900, 180});
  result->rewardHorizontalScrollView = strip->GetComponent<Palvex::GUI::Common::RewardHorizontalScrollView>();
  result->btnClose = PlainButton("BtnClose", panel->transform(), build::kCentre, {0, -340}, {300, 100}, "Close");
  return panel->gameObject();
}

}  // namespace

void BuildTowerDefenseScene() {
  BuildTowerDefenseSceneWithoutScreen();
  BuildScreen(engine::FindObjectOfType<GameTDManager>());
}

void RegisterBattleScreenContent() {
  AssetCatalog::RegisterPrefab(BattleUI::kBattlePauseAddress, Prefab("BattlePause", BattlePausePopup));
  AssetCatalog::RegisterPrefab(kTDBattleResultAddress, Prefab("TDBattleResult", ResultPopup));
}

}  // namespace content
