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

namespace content {

inline constexpr int kMapCount = 6;
inline constexpr int kMonsterCount = 30;
inline constexpr const char* kTDBattleResultAddress = "Assets/Prefabs/GUI/TDBattle/TDBattleResult.prefab";

// "Assets/Prefabs/Maps/Map_nn.prefab".
std::string MapAddress(int mapId);
// "Assets/Prefabs/Monsters/Monster_nn.prefab".
std::string MonsterAddress(int monsterId);

// Registers the maps and the monster templates (again harmlessly).
void RegisterBattleContent();

// Builds the tower-defence battle scene: its camera, event system, the battle controller and the
// controls it owns.
void BuildTowerDefenseScene();

}  // namespace content
