// The addresses the squad battle and its lobbies load.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

// The squad battle's result popups and the map-source prop of its challenges.
inline constexpr const char* kArenaBattleVictoryAddress = "Assets/Prefabs/GUI/Arena/ArenaBattleVictory.prefab";
inline constexpr const char* kArenaBattleDefeatAddress = "Assets/Prefabs/GUI/Arena/ArenaBattleDefeat.prefab";
inline constexpr const char* kLootFightBattleVictoryAddress =
    "Assets/Prefabs/GUI/LootFight/LootFightBattleVictory.prefab";
inline constexpr const char* kMapSourceAddress = "Assets/Prefabs/Props/MapSource.prefab";
// The challenge and boss-castle lobbies' pickers, and the popup that tells where boss-castle
// tickets come from.
inline constexpr const char* kChallengeSelectAddress = "Assets/Prefabs/GUI/Challenge/ChallengeSelect.prefab";
inline constexpr const char* kBossCastleSelectAddress = "Assets/Prefabs/GUI/BossCastle/BossCastleSelect.prefab";
inline constexpr const char* kFindBossCastleTicketAddress = "Assets/Prefabs/GUI/BossCastle/FindBossCastleTicket.prefab";

}  // namespace content
