// The squad lobbies' scenes and popups.
//
//  - The loot-fight scene (build index 12, BuildLootFightScene): a kit screen with the
//    LootFightSquad screen on it and the parts of squad_lobby_parts.h: the squad panel, the opponent's
//    three holders and power, the title, the resource bar (top right), the home button "BtnHome"
//    beside the back button (it loads the home scene by itself, ButtonClickBackToHome) and the
//    battle button "BtnBattle" (bottom right) with the fight's cost on it.
//  - The loading popup a lobby opens while the server starts a battle
//    ("Assets/Prefabs/GUI/TDBattle/BattleLoading.prefab": the battle loading screen's panel), registered
//    by RegisterSquadLobbyContent.
#pragma once

namespace content {

void BuildLootFightScene();

}  // namespace content
