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
using namespace Palvex::Battle::Hud;
using namespace Palvex::TDBattle;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Color kSeeThrough{1, 1, 1, 0};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kBottomLeft{0, 0};

Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, bool raycast = false) {
  auto* image = CreateUIObjectWith<Image>(name, parent);
  build::Place(image->gameObject(), anchor, position, size);
  image->SetRaycastTarget(raycast);
  return image;
}

Button* PlainButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                    const std::string& caption) {
  Image* image = Picture(name, parent, anchor, position, size, true);
  if (!caption.empty()) build::Label("Text", image->transform(), caption, 30, build::kCentre, {}, size);
  return image->gameObject()->AddComponent<Button>();
}

CanvasGroup* Group(const std::string& name, Transform* parent) {
  return build::Stretched(name, parent)->AddComponent<CanvasGroup>();
}

GameObject* Stretch(GameObject* g) {
  RectOf(g)->StretchToParent();
  return g;
}

// --- Templates ---

GameObject* FakeRectPedestal(Transform* parent) {
  Image* image = Picture("FakeRectPedestalUI", parent, build::kCentre, {}, {200, 200}, true);
  image->SetColor(kSeeThrough);
  image->gameObject()->AddComponent<FakeRectPedestalUI>();
  return image->gameObject();
}

GameObject* DamageNumber(Transform* parent) {
  Text* text = build::Label("ShowDamageHitMeUI", parent, "", 12, build::kCentre, {}, {80, 24});
  text->gameObject()->AddComponent<ShowDamageHitMeUI>()->textDamage = text;
  return text->gameObject();
}

GameObject* EffectIcon(Transform* parent) { return Picture("EffectItemUI", parent, build::kCentre, {}, {40, 40})->gameObject(); }

GameObject* EffectStrip(Transform* parent) {
  GameObject* g = CreateUIObject("EffectsOnCharacterUI", parent);
  build::Place(g, build::kCentre, {}, {200, 44});
  auto* row = g->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(4);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  row->SetChildForceExpandWidth(false);
  g->AddComponent<EffectsOnCharacterUI>()->prfEffectItemUI = Prefab("EffectItemUI", EffectIcon);
  return g;
}

// A skill button: its picture takes the presses, the round avatar of its hero and the cooldown
// overlay above it.
template <class TFrame>
GameObject* SkillButton(const std::string& name, Transform* parent) {
  Image* root = Picture(name, parent, build::kCentre, {}, {150, 150}, true);
  root->gameObject()->AddComponent<Button>();
  auto* avatar = root->gameObject()->AddComponent<Palvex::GUI::Common::HeroFrameCircleUI>();
  avatar->imageFrameBg = Stretch(Picture("QualityFrame", root->transform(), build::kCentre, {}, {150, 150})->gameObject())
                             ->GetComponent<Image>();
  avatar->imageHero = Picture("Portrait", root->transform(), build::kCentre, {}, {120, 120});
  Image* overlay = Picture("CountdownOverlay", root->transform(), build::kCentre, {}, {150, 150});
  overlay->SetType(Image::Type::Filled);
  overlay->SetFillMethod(Image::FillMethod::Radial360);
  overlay->SetColor(Color{0, 0, 0, 0.6f});
  overlay->gameObject()->SetActive(false);
  root->gameObject()->AddComponent<TFrame>()->imageCountdownOverlay = overlay;
  return root->gameObject();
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

BattleLoading* LoadingScreen() {
  Canvas* canvas = CreateCanvas("LoadingCanvas");
  canvas->SetSortingOrder(50);
  GameObject* wrp = build::Stretched("Loading", canvas->transform());
  wrp->AddComponent<CanvasGroup>();
  wrp->AddComponent<Image>()->SetColor(Color{0.05f, 0.05f, 0.08f, 1});
  auto* bar = CreateUIObjectWith<Palvex::GUI::Common::ProgressBar1>("ProgressBar1", wrp->transform());
  build::Place(bar->gameObject(), kBottom, {0, 160}, {900, 40});
  bar->slider = bar->gameObject()->AddComponent<Slider>();
  bar->slider->SetMinValue(0);
  bar->slider->SetMaxValue(1);
  bar->textPercent = build::Label("Percent", bar->transform(), "0%", 30, build::kCentre, {0, 50}, {200, 40});
  auto* loading = wrp->AddComponent<BattleLoading>();
  loading->progressBar1 = bar;
  return loading;
}

TDBattleUI* ControlBar(Transform* parent) {
  GameObject* root = build::Stretched("TDBattleUI", parent);
  auto* bar = root->AddComponent<TDBattleUI>();
  CanvasGroup* before = Group("BeforeFight", root->transform());
  bar->befFightCg = before;
  bar->btnBack = PlainButton("BtnBack", before->transform(), {0, 1}, {90, -70}, {140, 100}, "Back");
  CanvasGroup* fight = Group("Fight", root->transform());
  bar->fightCg = fight;
  bar->btnPause = PlainButton("BtnPause", fight->transform(), kTopRight, {-80, -70}, {110, 110}, "");
  bar->imagePause = Picture("ImagePause", bar->btnPause->transform(), build::kCentre, {}, {80, 80});
  bar->imagePauseActive = Picture("ImagePauseActive", bar->btnPause->transform(), build::kCentre, {}, {80, 80});
  bar->btnAuto = PlainButton("BtnAuto", fight->transform(), kTopRight, {-210, -70}, {110, 110}, "");
  bar->imageAuto = Picture("ImageAuto", bar->btnAuto->transform(), build::kCentre, {}, {80, 80});
  bar->imageAutoActive = Picture("ImageAutoActive", bar->btnAuto->transform(), build::kCentre, {}, {80, 80});
  bar->btnSpeed = PlainButton("BtnSpeed", fight->transform(), kTopRight, {-340, -70}, {110, 110}, "");
  bar->textSpeed = build::Label("TextSpeed", bar->btnSpeed->transform(), "1", 40, build::kCentre, {}, {100, 100});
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

  auto* bars = build::Stretched("HPBarManager", screen)->AddComponent<HPBarManager>();
  const Prefab hpBar = AssetCatalog::FindPrefab(addr::kHPBarUIAddress);
  bars->prfHPBarUISmall = hpBar;
  bars->prfHPBarUILarge = hpBar;
  bars->prfHPBarUIBoss = hpBar;
  auto* icons = build::Stretched("EffectUIManager", screen)->AddComponent<EffectUIManager>();
  icons->prfEffectsOnCharacterUI = Prefab("EffectsOnCharacterUI", EffectStrip);
  GameObject* numbersRoot = build::Stretched("ShowDamageHitMeManager", screen);
  auto* numbers = numbersRoot->AddComponent<ShowDamageHitMeManager>();
  numbers->wrpOrder1 = build::Stretched("Order1", numbersRoot->transform())->transform();
  numbers->wrpOrder2 = build::Stretched("Order2", numbersRoot->transform())->transform();
  numbers->prfShowDamageHitMeUI = Prefab("ShowDamageHitMeUI", DamageNumber);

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

  GameObject* banner = build::Stretched("GameReady", screen);
  banner->SetActive(false);
  GameObject* readyRoot = CreateUIObject("GameReadyUI", banner->transform());
  build::Place(readyRoot, build::kCentre, {}, {800, 200});
  readyRoot->AddComponent<CanvasGroup>();
  auto* ready = readyRoot->AddComponent<GameReadyUI>();
  ready->textMessage = build::Label("Text", readyRoot->transform(), "", 120, build::kCentre, {}, {800, 200});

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
