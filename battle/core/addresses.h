// The addresses the battles load: the shared battle screen's popups and the tables' form of the
// map, model and skill addresses.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

// The battle screen's result and pause popups.
inline constexpr const char* kTDBattleResultAddress = "Assets/Prefabs/GUI/TDBattle/TDBattleResult.prefab";
inline constexpr const char* kBattlePauseAddress = "Assets/Prefabs/GUI/TDBattle/BattlePause.prefab";
// The loading popup a screen opens while the server starts a battle.
inline constexpr const char* kBattleLoadingAddress = "Assets/Prefabs/GUI/TDBattle/BattleLoading.prefab";
// The maps, hero and monster models and skill objects, as the tables' "Prefab" columns name them:
// prefix + two-digit id + kPrefabExtension ("Assets/Prefabs/Maps/Map_03.prefab").
inline constexpr const char* kMapPrefabPrefix = "Assets/Prefabs/Maps/Map_";
inline constexpr const char* kMonsterPrefabPrefix = "Assets/Prefabs/Monsters/Monster_";
inline constexpr const char* kHeroPrefabPrefix = "Assets/Prefabs/Heroes/Hero_";
inline constexpr const char* kSkillPrefabPrefix = "Assets/Prefabs/Skills/Skill_";
inline constexpr const char* kPrefabExtension = ".prefab";

}  // namespace content
