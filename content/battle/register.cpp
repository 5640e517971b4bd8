/*
 * Registers the battle content by calling the folder's builders one after another.
 */
#include "content/battle/battle_content.h"
#include "content/battle/builders.h"

namespace content {

void RegisterBattleContent() {
  RegisterMaps();
  RegisterMonsters();
  RegisterHeroes();
  RegisterTDSkills();
  RegisterBattleScreenContent();
}

}  // namespace content
