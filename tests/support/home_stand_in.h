// The home scene's stand-in for the suites and benchmarks below the screens (the start-up road's):
// an event system and one canvas naming the player and level ("Fixture Player, level 12"), so a
// run shows the road reached the home scene with the player's data loaded. The client's home scene
// is the hub (content/screens/meta/home).
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "gamedata/local_data_manager.h"

namespace test_support {

inline void BuildHomeStandIn() {
  engine::CreateUIObject("EventSystem")->AddComponent<engine::EventSystem>();
  engine::Canvas* canvas = engine::CreateCanvas("HomeRoot");
  const auto& player = Palvex::GameData::LocalDataManager::Instance()->PlayerManager.PlayerInfo;
  auto* label = engine::CreateUIObjectWith<engine::Text>("Player", canvas->transform());
  engine::RectOf(label->gameObject())->SetSizeDelta({1200, 70});
  label->SetText(player.Name + ", level " + std::to_string(player.Level));
  label->SetRaycastTarget(false);
}

}  // namespace test_support
