/*
 * Assembles the interface parts of a battle screen: each builder creates objects under a given
 * transform, adds the component that runs them, fills in its references and hands back what the
 * caller needs to bind. Parts that appear in varying numbers are given to their managers as
 * prefabs; the small builders at the top make a damage number, an effect strip or an icon each
 * time one is instantiated. HP bars use a prefab from the asset catalog instead. No state is kept
 * here between calls.
 */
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

GameObject* DamageNumber(Transform* parent) {
  Text* text = kit::Label("ShowDamageHitMeUI", parent, "", style::kDamage, {anchor::kCentre, {}, {80, 24}});
  text->gameObject()->AddComponent<ShowDamageHitMeUI>()->textDamage = text;
  return text->gameObject();
}

GameObject* EffectIcon(Transform* parent) {
  return kit::Picture("EffectItemUI", parent, {anchor::kCentre, {}, {40, 40}})->gameObject();
}

// A centred row of effect icons. At 40 wide with gaps of 4, four icons take 172 of the 200 units
// and a fifth would bring the row to 216, past its edges.
GameObject* EffectStrip(Transform* parent) {
  GameObject* g = kit::Object("EffectsOnCharacterUI", parent, {anchor::kCentre, {}, {200, 44}});
  auto* row = g->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(4);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  // Keeps the icons packed around the centre; forced expansion would spread them over the whole
  // strip.
  row->SetChildForceExpandWidth(false);
  g->AddComponent<EffectsOnCharacterUI>()->prfEffectItemUI = Prefab("EffectItemUI", EffectIcon);
  return g;
}

}  // namespace

BattleLoading* LoadingScreen() {
  Canvas* canvas = CreateCanvas("LoadingCanvas");
  canvas->SetSortingOrder(sorting::kBattleLoading);
  return LoadingPanel("Loading", canvas->transform());
}

// The canvas group and the background share the outer object, so one alpha value fades the panel
// together with its bar and label.
BattleLoading* LoadingPanel(const std::string& name, Transform* parent) {
  GameObject* wrp = kit::Object(name, parent, kit::kFill);
  wrp->AddComponent<CanvasGroup>();
  wrp->AddComponent<Image>()->SetColor(style::kBattleLoadingBackground);
  auto* bar = kit::Object("ProgressBar1", wrp->transform(), {anchor::kBottom, {0, 160}, {900, 40}})
                  ->AddComponent<Palvex::GUI::Common::ProgressBar1>();
  bar->slider = bar->gameObject()->AddComponent<Slider>();
  // With a range of 0 to 1 the slider takes progress as a fraction: 0.25 fills a quarter of the
  // bar.
  bar->slider->SetMinValue(0);
  bar->slider->SetMaxValue(1);
  bar->textPercent =
      kit::Label("Percent", bar->transform(), "0%", style::kSmall, {anchor::kCentre, {0, 50}, {200, 40}});
  auto* loading = wrp->AddComponent<BattleLoading>();
  loading->progressBar1 = bar;
  return loading;
}

HPBarManager* HPBars(Transform* screen) {
  auto* bars = kit::Object("HPBarManager", screen, kit::kFill)->AddComponent<HPBarManager>();
  // One lookup serves the three size fields; to give a size its own look, change only that field's
  // assignment.
  const Prefab hpBar = AssetCatalog::FindPrefab(addr::kHPBarUIAddress);
  bars->prfHPBarUISmall = hpBar;
  bars->prfHPBarUILarge = hpBar;
  bars->prfHPBarUIBoss = hpBar;
  return bars;
}

EffectUIManager* EffectIcons(Transform* screen) {
  auto* icons = kit::Object("EffectUIManager", screen, kit::kFill)->AddComponent<EffectUIManager>();
  icons->prfEffectsOnCharacterUI = Prefab("EffectsOnCharacterUI", EffectStrip);
  return icons;
}

ShowDamageHitMeManager* DamageNumbers(Transform* screen) {
  GameObject* root = kit::Object("ShowDamageHitMeManager", screen, kit::kFill);
  auto* numbers = root->AddComponent<ShowDamageHitMeManager>();
  // Both layers fill the same area, and later siblings draw over earlier ones, so Order2 must be
  // created after Order1 for its numbers to appear on top.
  numbers->wrpOrder1 = kit::Object("Order1", root->transform(), kit::kFill)->transform();
  numbers->wrpOrder2 = kit::Object("Order2", root->transform(), kit::kFill)->transform();
  numbers->prfShowDamageHitMeUI = Prefab("ShowDamageHitMeUI", DamageNumber);
  return numbers;
}

GameReadyUI* ReadyBanner(Transform* screen) {
  GameObject* banner = kit::Object("GameReady", screen, kit::kFill);
  // Switched off before GameReadyUI is added, so that component does not wake while the screen is
  // being built. The returned component sits on the inner object: showing it means activating its
  // parent, the holder.
  banner->SetActive(false);
  GameObject* readyRoot = kit::Object("GameReadyUI", banner->transform(), {anchor::kCentre, {}, {800, 200}});
  readyRoot->AddComponent<CanvasGroup>();
  auto* ready = readyRoot->AddComponent<GameReadyUI>();
  ready->textMessage =
      kit::Label("Text", readyRoot->transform(), "", style::kDisplay, {anchor::kCentre, {}, {800, 200}});
  return ready;
}

// The buttons are 110 wide and 130 apart (x = -80, -210, -340), which leaves gaps of 20. Each of
// the first two stacks two pictures in the same 80 x 80 square, and neither picture is hidden
// here.
void ControlButtons(BattleUI* bar, Transform* parent) {
  constexpr style::ButtonStyle kControl = style::kBattleButton.Sized({110, 110});
  bar->btnPause = kit::CaptionButton<engine::Button>("BtnPause", parent, "", kControl, {anchor::kTopRight, {-80, -70}});
  bar->imagePause = kit::Picture("ImagePause", bar->btnPause->transform(), {anchor::kCentre, {}, {80, 80}});
  bar->imagePauseActive = kit::Picture("ImagePauseActive", bar->btnPause->transform(), {anchor::kCentre, {}, {80, 80}});
  bar->btnAuto = kit::CaptionButton<engine::Button>("BtnAuto", parent, "", kControl, {anchor::kTopRight, {-210, -70}});
  bar->imageAuto = kit::Picture("ImageAuto", bar->btnAuto->transform(), {anchor::kCentre, {}, {80, 80}});
  bar->imageAutoActive = kit::Picture("ImageAutoActive", bar->btnAuto->transform(), {anchor::kCentre, {}, {80, 80}});
  bar->btnSpeed =
      kit::CaptionButton<engine::Button>("BtnSpeed", parent, "", kControl, {anchor::kTopRight, {-340, -70}});
  bar->textSpeed =
      kit::Label("TextSpeed", bar->btnSpeed->transform(), "1", style::kBody, {anchor::kCentre, {}, {100, 100}});
}

// Creation order is drawing order: frame, portrait, then overlay. The portrait is 120 wide on a
// 150 button, so 15 units of frame show on each side, while the overlay shades the full 150.
Image* SkillButtonFace(Image* root) {
  auto* avatar = root->gameObject()->AddComponent<Palvex::GUI::Common::HeroFrameCircleUI>();
  Image* frame = kit::Picture("QualityFrame", root->transform(), kit::kFill);
  avatar->imageFrameBg = frame;
  avatar->imageHero = kit::Picture("Portrait", root->transform(), {anchor::kCentre, {}, {120, 120}});
  Image* overlay = kit::Picture("CountdownOverlay", root->transform(), {anchor::kCentre, {}, {150, 150}});
  overlay->SetType(Image::Type::Filled);
  overlay->SetFillMethod(Image::FillMethod::Radial360);
  overlay->SetColor(style::kShade);
  // Hidden until a cool-down runs, so a ready skill is not shaded.
  overlay->gameObject()->SetActive(false);
  return overlay;
}

}  // namespace content::battle_screen
