// The builders' registration, one per file of this folder.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

void RegisterMaps();
void RegisterMonsters();
void RegisterHeroes();
void RegisterTDSkills();
void RegisterBattleScreenContent();

// The tower-defence parts of the shared hero and monster models (registered once).
void RegisterTowerDefenceModelParts();
void AddMonsterModelPart(engine::GameObject* model, int monsterId);
void AddHeroModelPart(engine::GameObject* model, int heroId);

}  // namespace content
