// The loading scene.
#include <string>

#include "api/startup/app_loading_ctrl.h"
#include "api/startup/background_afk_resource.h"
#include "api/startup/background_time_check.h"
#include "api/startup/scene_overlays.h"
#include "content/api/api_content.h"
#include "content/foundation/foundation_content.h"
#include "content/kit/kit.h"
#include "content/startup/startup_content.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"

namespace content {

namespace {

using namespace engine;

// The services that stand from the loading scene on; copies made by a later load remove themselves.
void BuildServices() {
  InstantiateFoundationServices();
  InstantiateApiServices();

  GameObject::Create("BackgroundAFKResource")->AddComponent<Palvex::Common::BackgroundAFKResource>();

  // The restart overlay is a child of this object, so it lives and goes with the component that
  // shows it.
  GameObject* timeCheck = GameObject::Create("BackgroundTimeCheck");
  Canvas* overlay = kit::ScreenCanvas("CanvasOverlay", sorting::kRestartOverlay, timeCheck->transform());
  kit::Panel("Dim", overlay->transform(), kit::kFill, style::kRestartDim);
  kit::Label("Message", overlay->transform(), Localization::Get("Restarting..."), style::kNotice,
             {anchor::kCentre, {0, 0}, {1200, 120}});
  // Hidden before the component receives it, so the dimming and the message stay out of sight
  // until the overlay is switched on.
  overlay->gameObject()->SetActive(false);
  timeCheck->AddComponent<Palvex::Common::BackgroundTimeCheck>()->CanvasOverlay = overlay->gameObject();

  Canvas* bars = kit::ScreenCanvas("OverlayAspectRatio", sorting::kSideBars);
  auto* aspect = bars->gameObject()->AddComponent<Palvex::GUI::OverlayAspectRatio>();
  // The first letter of the name decides both the edge and the field that is set, so a renamed bar
  // must keep its "L" or the test must change.
  for (const char* side : {"Left", "Right"}) {
    const float x = side[0] == 'L' ? 0.0f : 1.0f;
    // Both anchors share one x, 0 for the left edge and 1 for the right, and run from bottom to
    // top. With a size of zero the bar is as high as the screen but has no width until its
    // rectangle is widened.
    GameObject* bar = kit::Panel(side, bars->transform(), {{x, 0}, {x, 1}, {}, {}}, style::kBlack)->gameObject();
    RectTransform* rect = RectOf(bar);
    bar->SetActive(false);
    (side[0] == 'L' ? aspect->Left : aspect->Right) = rect;
  }
  aspect->canvasWrp = bars;

  GameObject* monitor = GameObject::Create("DevelopmentMonitor");
  auto* tools = monitor->AddComponent<Palvex::GUI::DevelopmentMonitor>();
  // Again told apart by first letter: "Reporter" goes to reporter, any other name to statsMonitor.
  // Both tools start switched off.
  for (const char* name : {"Reporter", "StatsMonitor"}) {
    GameObject* tool = GameObject::Create(name, monitor->transform());
    tool->SetActive(false);
    (name[0] == 'R' ? tools->reporter : tools->statsMonitor) = tool;
  }
}

// A full-screen image over the scene that fades out after its first frame; taps go through it.
void BuildSceneFade() {
  // The fade has a canvas of its own, so its sorting value and not the order of creation puts it
  // over the screen.
  Canvas* canvas = kit::ScreenCanvas("OverlayAfterChangeScene", sorting::kSceneFade);
  kit::Picture("Fade", canvas->transform(), kit::kFill, style::kBlack)
      ->gameObject()
      ->AddComponent<Palvex::GUI::OverlayAfterChangeScene>();
}

// Nests the fill in an area inside the slider's background, then gives the slider and the percent
// text to the bar component.
Palvex::GUI::Common::ProgressBar1* BuildLoadingBar(Transform* parent) {
  GameObject* g = kit::Object("LoadingBar", parent, {anchor::kBottom, {0, 170}, {1200, 44}});
  auto* bar = g->AddComponent<Palvex::GUI::Common::ProgressBar1>();

  GameObject* sliderObject = kit::Panel("Slider", g->transform(), kit::kFill, style::kBarBack)->gameObject();
  GameObject* area = kit::Object("FillArea", sliderObject->transform(), kit::kFill);
  GameObject* fill = CreateUIObject("Fill", area->transform());
  // With no extra size the fill is exactly as wide as its anchors, which the slider moves. A
  // leftover width would show some fill even at 0%.
  RectOf(fill)->SetSizeDelta({0, 0});
  fill->AddComponent<Image>()->SetColor(style::kBarFill);
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->SetFillRect(RectOf(fill));
  // The bar reports progress, so the player must not be able to drag it.
  slider->SetInteractable(false);
  bar->slider = slider;
  bar->textPercent = kit::Label("Percent", g->transform(), "0%", style::kLabel, {anchor::kCentre, {0, 0}, {300, 44}});
  // Comes after the slider and the text are set, so that the call finds both in place.
  bar->OnValidate();
  return bar;
}

}  // namespace

// Sets up the services first, then the input and the screen that reports progress. The controller
// gets its bar and text through fields, and the text stays empty until a loading step is named.
void BuildLoadingScene() {
  BuildServices();
  // Without an event system in the scene, UI elements would receive no taps.
  kit::AddEventSystem();

  Canvas* canvas = kit::ScreenCanvas("AppLoading", sorting::kScreen);
  kit::Panel("Background", canvas->transform(), kit::kFill, style::kLoadingBackground);
  kit::Label("Title", canvas->transform(), "Palvex", style::kDisplay, {anchor::kCentre, {0, 160}, {1200, 180}});
  auto* ctrl = canvas->gameObject()->AddComponent<Palvex::GUI::AppLoadingCtrl>();
  ctrl->loadingbar = BuildLoadingBar(canvas->transform());
  ctrl->textLoading =
      kit::Label("TextLoading", canvas->transform(), "", style::kBody, {anchor::kBottom, {0, 240}, {1200, 60}});
  BuildSceneFade();
}

}  // namespace content
