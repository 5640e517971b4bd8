// The authored content of the battles, as builders registered under the addresses the static
// tables name: the six tower-defence maps "Assets/Prefabs/Maps/Map_01.prefab" to "Map_06.prefab"
// and a monster template "Assets/Prefabs/Monsters/Monster_nn.prefab" for every monster row; and
// the tower-defence battle scene (build index 7).
//
// A map holds, under its root (MapBackground): a Ground box collider on the Ground layer (9); the
// spawn points under their manager; the routes, polylines from a spawn point whose last point lies
// inside a goal point's trigger; the goal points with their crystals under their manager; and the
// pedestals "Pedestal1" to "Pedestal5" under "Pedestals", on the TDHeroPedestal layer (10).
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

inline constexpr int kMapCount = 6;
inline constexpr int kMonsterCount = 30;
inline constexpr int kHeroCount = 25;

// "Assets/Prefabs/Maps/Map_nn.prefab".
std::string MapAddress(int mapId);
// "Assets/Prefabs/Monsters/Monster_nn.prefab".
std::string MonsterAddress(int monsterId);
// "Assets/Prefabs/Heroes/Hero_nn.prefab".
std::string HeroAddress(int heroId);
// "Assets/Prefabs/Skills/Skill_nn.prefab".
std::string TDSkillAddress(int skillId);

// What a tower-defence map is made of (as above): named spawn and goal points, the routes'
// polylines, the pedestals in name order ("Pedestal1"... or as named) and the size of the ground box.
struct TDMapLayout {
  struct Point {
    std::string name;
    engine::Vector3 position;
  };
  struct Route {
    std::string name;
    std::vector<engine::Vector3> points;
  };
  std::string name;
  std::vector<Point> sources;
  std::vector<Point> sinks;
  std::vector<Route> routes;
  std::vector<Point> pedestals;
  engine::Vector3 groundSize{30, 1, 20};
};

// Builds a map of that layout under `parent` (the authored maps are built by it).
engine::GameObject* BuildTDMap(const TDMapLayout& layout, engine::Transform* parent);

// Registers the maps, the hero and monster models' tower-defence parts, the skills' objects and
// the battle screen's popups and templates (again harmlessly).
void RegisterBattleContent();

// Builds the tower-defence battle scene: its camera, event system, the battle controller, the
// controls it owns and the battle screen (BuildTowerDefenseScreen).
void BuildTowerDefenseScene();
// The scene without its battle screen: the controller's screen parts are left unset.
void BuildTowerDefenseSceneWithoutScreen();

}  // namespace content
