#include "content/battle_core/battle_screen_parts.h"

#include "engine/content/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "foundation/gui/widgets.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace content::battle_screen {

namespace {

using namespace engine;
using namespace Palvex::Battle::Hud;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr Vector2 kBottom{0.5f, 0};

GameObject* DamageNumber(Transform* parent) {
  Text* text = build::Label("ShowDamageHitMeUI", parent, "", 12, build::kCentre, {}, {80, 24});
  text->gameObject()->AddComponent<ShowDamageHitMeUI>()->textDamage = text;
  return text->gameObject();
}

GameObject* EffectIcon(Transform* parent) {
  return Picture("EffectItemUI", parent, build::kCentre, {}, {40, 40})->gameObject();
}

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

}  // namespace

Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
               bool raycast) {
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

BattleLoading* LoadingScreen() {
  Canvas* canvas = CreateCanvas("LoadingCanvas");
  canvas->SetSortingOrder(50);
  return LoadingPanel("Loading", canvas->transform());
}

BattleLoading* LoadingPanel(const std::string& name, Transform* parent) {
  GameObject* wrp = build::Stretched(name, parent);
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

HPBarManager* HPBars(Transform* screen) {
  auto* bars = build::Stretched("HPBarManager", screen)->AddComponent<HPBarManager>();
  const Prefab hpBar = AssetCatalog::FindPrefab(addr::kHPBarUIAddress);
  bars->prfHPBarUISmall = hpBar;
  bars->prfHPBarUILarge = hpBar;
  bars->prfHPBarUIBoss = hpBar;
  return bars;
}

EffectUIManager* EffectIcons(Transform* screen) {
  auto* icons = build::Stretched("EffectUIManager", screen)->AddComponent<EffectUIManager>();
  icons->prfEffectsOnCharacterUI = Prefab("EffectsOnCharacterUI", EffectStrip);
  return icons;
}

ShowDamageHitMeManager* DamageNumbers(Transform* screen) {
  GameObject* root = build::Stretched("ShowDamageHitMeManager", screen);
  auto* numbers = root->AddComponent<ShowDamageHitMeManager>();
  numbers->wrpOrder1 = build::Stretched("Order1", root->transform())->transform();
  numbers->wrpOrder2 = build::Stretched("Order2", root->transform())->transform();
  numbers->prfShowDamageHitMeUI = Prefab("ShowDamageHitMeUI", DamageNumber);
  return numbers;
}

GameReadyUI* ReadyBanner(Transform* screen) {
  GameObject* banner = build::Stretched("GameReady", screen);
  banner->SetActive(false);
  GameObject* readyRoot = CreateUIObject("GameReadyUI", banner->transform());
  build::Place(readyRoot, build::kCentre, {}, {800, 200});
  readyRoot->AddComponent<CanvasGroup>();
  auto* ready = readyRoot->AddComponent<GameReadyUI>();
  ready->textMessage = build::Label("Text", readyRoot->transform(), "", 120, build::kCentre, {}, {800, 200});
  return ready;
}

void ControlButtons(BattleUI* bar, Transform* parent) {
  constexpr Vector2 kTopRight{1, 1};
  bar->btnPause = PlainButton("BtnPause", parent, kTopRight, {-80, -70}, {110, 110}, "");
  bar->imagePause = Picture("ImagePause", bar->btnPause->transform(), build::kCentre, {}, {80, 80});
  bar->imagePauseActive = Picture("ImagePauseActive", bar->btnPause->transform(), build::kCentre, {}, {80, 80});
  bar->btnAuto = PlainButton("BtnAuto", parent, kTopRight, {-210, -70}, {110, 110}, "");
  bar->imageAuto = Picture("ImageAuto", bar->btnAuto->transform(), build::kCentre, {}, {80, 80});
  bar->imageAutoActive = Picture("ImageAutoActive", bar->btnAuto->transform(), build::kCentre, {}, {80, 80});
  bar->btnSpeed = PlainButton("BtnSpeed", parent, kTopRight, {-340, -70}, {110, 110}, "");
  bar->textSpeed = build::Label("TextSpeed", bar->btnSpeed->transform(), "1", 40, build::kCentre, {}, {100, 100});
}

Image* SkillButtonFace(Image* root) {
  auto* avatar = root->gameObject()->AddComponent<Palvex::GUI::Common::HeroFrameCircleUI>();
  Image* frame = Picture("QualityFrame", root->transform(), build::kCentre, {}, {150, 150});
  RectOf(frame->gameObject())->StretchToParent();
  avatar->imageFrameBg = frame;
  avatar->imageHero = Picture("Portrait", root->transform(), build::kCentre, {}, {120, 120});
  Image* overlay = Picture("CountdownOverlay", root->transform(), build::kCentre, {}, {150, 150});
  overlay->SetType(Image::Type::Filled);
  overlay->SetFillMethod(Image::FillMethod::Radial360);
  overlay->SetColor(Color{0, 0, 0, 0.6f});
  overlay->gameObject()->SetActive(false);
  return overlay;
}

}  // namespace content::battle_screen
