// The tower-defence battle scene (build index 7): the main camera looking down on the map, the
// event system, and the battle controller with the controls it owns: the start and
// instant-deployment buttons and the battle information canvas with the group of its counters.
// The loading screen, the notices, the ready banner, the counters themselves, the control bar, the
// HP bars, the damage numbers, the effect icons, the skill bar and the pedestal deployment are the
// battle screen's components; the scene gives the controller each of them once they exist.
#include "battle/core/addresses.h"
#include "battle/td/game_td_manager.h"
#include "content/battle/battle_content.h"
#include "content/kit/kit.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace content {

namespace {

engine::Button* SceneButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 position, const std::string& caption) {
  constexpr style::ButtonStyle kSceneButton{{260, 90}, style::kWhite, style::kLabel, {}, "Text"};
  return kit::CaptionButton<engine::Button>(name, parent, caption, kSceneButton, {anchor, position});
}

}  // namespace

void BuildTowerDefenseSceneWithoutScreen() {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 18, -14});
  cameraObject->transform()->LookAt(engine::Vector3{0, 0, 0});
  cameraObject->AddComponent<engine::Camera>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  engine::Canvas* canvas = engine::CreateCanvas("BattleCanvas");
  engine::Button* start = SceneButton("BtnStartBattle", canvas->transform(), anchor::kBottomRight, {-170, 80}, "Start");
  engine::Button* instant =
      SceneButton("BtnInstantDeploy", canvas->transform(), anchor::kBottomRight, {-450, 80}, "Auto deploy");

  engine::Canvas* info = engine::CreateCanvas("GameInfoCanvas");
  engine::GameObject* stats = kit::Object("GameInfoStats", info->transform(), kit::kFill);
  auto* statsGroup = stats->AddComponent<engine::CanvasGroup>();

  auto* manager = engine::GameObject::Create("GameTDManager")->AddComponent<Palvex::TDBattle::GameTDManager>();
  manager->btnStartBattle = start;
  manager->btnInstantDeploy = instant;
  manager->gameInfoCanvas = info;
  manager->gameInfoStatsCg = statsGroup;
  manager->refVictory = kTDBattleResultAddress;
}

}  // namespace content
