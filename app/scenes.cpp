#include "app/scenes.h"

#include <string>

#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "content/startup/startup_content.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"

namespace app {

namespace {

// Scene names by build index, as the game switches between them.
constexpr const char* kSceneNames[] = {"AppLoading", "Home",        "Mail",      "HeroList", "Mechanic",
                                       "Shop",       "Bag",         "TowerDefense", "Campaign", "Arena",
                                       "VSBattle",   "Chest",       "LootFight", "Challenge", "BossCastle"};

}  // namespace

void RegisterScenes() {
  int index = 0;
  for (const char* name : kSceneNames) {
    // Until a scene's content exists, it holds one empty root object named after it.
    engine::SceneRegistry::Register(index++, name, [name] { engine::GameObject::Create(std::string(name) + "Root"); });
  }
  engine::SceneRegistry::Register(0, kSceneNames[0], content::BuildLoadingScene);
  engine::SceneRegistry::Register(1, kSceneNames[1], content::BuildHomeScene);
  engine::SceneRegistry::Register(7, "TowerDefense", content::BuildTowerDefenseScene);
  engine::SceneRegistry::Register(8, "Campaign", content::BuildCampaignScene);
  engine::SceneRegistry::Register(content::kChallengeScene, "Challenge", content::BuildChallengeScene);
  engine::SceneRegistry::Register(content::kBossCastleScene, "BossCastle", content::BuildBossCastleScene);
  engine::SceneRegistry::Register(content::kSquadBattleScene, "VSBattle", content::BuildSquadBattleScene);
  engine::SceneRegistry::Register(content::kLootFightScene, "LootFight", content::BuildLootFightScene);
}

}  // namespace app
