// The loading scene and the placeholder home scene.
#include <string>

#include "api/startup/app_loading_ctrl.h"
#include "api/startup/background_afk_resource.h"
#include "api/startup/background_time_check.h"
#include "api/startup/scene_overlays.h"
#include "content/api/api_content.h"
#include "content/foundation/foundation_content.h"
#include "content/foundation/ui_build.h"
#include "content/startup/startup_content.h"
#include "content/startup/startup_ui.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/local_data_manager.h"

namespace content {

namespace {

using namespace engine;

// Above the popups and overlays: the time check's restart overlay; below every popup: the screens.
constexpr int kRestartOverlaySortingOrder = 32500;
constexpr int kSideBarsSortingOrder = 32600;
constexpr int kSceneFadeSortingOrder = 30000;

void BuildEventSystem() { CreateUIObject("EventSystem")->AddComponent<EventSystem>(); }

// The services that stand from the loading scene on; copies made by a later load remove themselves.
void BuildServices() {
  InstantiateFoundationServices();
  InstantiateApiServices();

  GameObject::Create("BackgroundAFKResource")->AddComponent<Palvex::Common::BackgroundAFKResource>();

  GameObject* timeCheck = GameObject::Create("BackgroundTimeCheck");
  Canvas* overlay = startup::ScreenCanvas("CanvasOverlay", kRestartOverlaySortingOrder, timeCheck->transform());
  build::Stretched("Dim", overlay->transform())->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.85f));
  build::Label("Message", overlay->transform(), Localization::Get("Restarting..."), 48, build::kCentre, {0, 0},
               {1200, 120});
  overlay->gameObject()->SetActive(false);
  timeCheck->AddComponent<Palvex::Common::BackgroundTimeCheck>()->CanvasOverlay = overlay->gameObject();

  Canvas* bars = startup::ScreenCanvas("OverlayAspectRatio", kSideBarsSortingOrder);
  auto* aspect = bars->gameObject()->AddComponent<Palvex::GUI::OverlayAspectRatio>();
  for (const char* side : {"Left", "Right"}) {
    GameObject* bar = CreateUIObject(side, bars->transform());
    RectTransform* rect = RectOf(bar);
    const float x = side[0] == 'L' ? 0.0f : 1.0f;
    rect->SetAnchors({x, 0}, {x, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    auto* image = bar->AddComponent<Image>();
    image->SetColor(Color(0, 0, 0, 1));
    bar->SetActive(false);
    (side[0] == 'L' ? aspect->Left : aspect->Right) = rect;
  }
  aspect->canvasWrp = bars;

  GameObject* monitor = GameObject::Create("DevelopmentMonitor");
  auto* tools = monitor->AddComponent<Palvex::GUI::DevelopmentMonitor>();
  for (const char* name : {"Reporter", "StatsMonitor"}) {
    GameObject* tool = GameObject::Create(name, monitor->transform());
    tool->SetActive(false);
    (name[0] == 'R' ? tools->reporter : tools->statsMonitor) = tool;
  }
}

// A full-screen image over the scene that fades out after its first frame; taps go through it.
void BuildSceneFade() {
  Canvas* canvas = startup::ScreenCanvas("OverlayAfterChangeScene", kSceneFadeSortingOrder);
  auto* image = build::Stretched("Fade", canvas->transform())->AddComponent<Image>();
  image->SetColor(Color(0, 0, 0, 1));
  image->SetRaycastTarget(false);
  image->gameObject()->AddComponent<Palvex::GUI::OverlayAfterChangeScene>();
}

Palvex::GUI::Common::ProgressBar1* BuildLoadingBar(Transform* parent) {
  GameObject* g = CreateUIObject("LoadingBar", parent);
  build::Place(g, {0.5f, 0}, {0, 170}, {1200, 44});
  auto* bar = g->AddComponent<Palvex::GUI::Common::ProgressBar1>();

  GameObject* sliderObject = build::Stretched("Slider", g->transform());
  sliderObject->AddComponent<Image>()->SetColor(Color::FromBytes(24, 28, 40));
  GameObject* area = build::Stretched("FillArea", sliderObject->transform());
  GameObject* fill = CreateUIObject("Fill", area->transform());
  RectOf(fill)->SetSizeDelta({0, 0});
  fill->AddComponent<Image>()->SetColor(Color::FromBytes(240, 180, 40));
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->SetFillRect(RectOf(fill));
  slider->SetInteractable(false);
  bar->slider = slider;
  bar->textPercent = build::Label("Percent", g->transform(), "0%", 32, build::kCentre, {0, 0}, {300, 44});
  bar->OnValidate();
  return bar;
}

}  // namespace

void BuildLoadingScene() {
  BuildServices();
  BuildEventSystem();

  Canvas* canvas = startup::ScreenCanvas("AppLoading", 0);
  build::Stretched("Background", canvas->transform())->AddComponent<Image>()->SetColor(Color::FromBytes(18, 22, 36));
  build::Label("Title", canvas->transform(), "Palvex", 120, build::kCentre, {0, 160}, {1200, 180});
  auto* ctrl = canvas->gameObject()->AddComponent<Palvex::GUI::AppLoadingCtrl>();
  ctrl->loadingbar = BuildLoadingBar(canvas->transform());
  ctrl->textLoading = build::Label("TextLoading", canvas->transform(), "", 40, {0.5f, 0}, {0, 240}, {1200, 60});
  BuildSceneFade();
}

void BuildHomeScene() {
  BuildEventSystem();
  Canvas* canvas = startup::ScreenCanvas("HomeRoot", 0);
  build::Stretched("Background", canvas->transform())->AddComponent<Image>()->SetColor(Color::FromBytes(22, 40, 36));
  build::Label("Title", canvas->transform(), "Home", 96, build::kCentre, {0, 80}, {1200, 140});
  const Palvex::GameData::Data::Player& player = Palvex::GameData::LocalDataManager::Instance()->PlayerManager.PlayerInfo;
  build::Label("Player", canvas->transform(), player.Name + ", level " + std::to_string(player.Level), 44,
               build::kCentre, {0, -40}, {1200, 70});
  BuildSceneFade();
}

}  // namespace content
