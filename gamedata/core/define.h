// The game's fixed ids (Palvex::Define): the values that records store in their int32 id fields
// (`ResourceId`, `Quality`, `GearTypeId`, `HeroAttributeId`, ...) and that rules and tables name.
// Records keep the plain int32 (the tables and the server may hold ids these lists do not name);
// code compares with `Define::Id(Define::Resource::Gold)`.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/define/scene_enum.h"

namespace Palvex::Define {

// Resource kinds. Kinds with sub-kinds: Chest (chest id), HeroShard (hero-shard id, 0 for a
// shard of no particular hero), Scroll (the sub-kind of the cost rows), Book (book id), Gear
// (gear id), Gem (gem id); the others have sub-kind 0.
enum class Resource : int32_t {
  None = 0,
  Diamond = 1,
  Gold = 2,
  XPotion = 3,
  EXP = 4,
  MemorySphere = 5,
  CombatEnergy = 6,
  Key = 7,
  Chest = 8,
  HeroShard = 9,
  Scroll = 10,
  Book = 11,
  Gear = 12,
  Gem = 13,
  BossCastleTicket = 14,
};

enum class GearQuality : int32_t { Normal = 1, Good = 2, Rare = 3, Epic = 4, Legendary = 5 };

enum class GearType : int32_t { Weapon = 1, Armor = 2, Boots = 3, Ring = 4, Helmet = 5, Gloves = 6 };

enum class GearClass : int32_t { Bronze = 1, Silver = 2, Gold = 3 };

enum class GearAttribute : int32_t {
  BonusHP_Flat = 1,
  BonusATKSpeed_Flat = 2,
  BonusATK_Flat = 3,
  BonusDEF_Flat = 4,
  BonusCRITRate_Flat = 5,
  BonusHP_Percent = 6,
  BonusATKSpeed_Percent = 7,
  BonusATK_Percent = 8,
  BonusDEF_Percent = 9,
  BonusCRITRate_Percent = 10,
};

enum class HeroAttribute : int32_t {
  None = 0,
  HP = 1,
  ATKSpeed = 2,
  ATK = 3,
  DEF = 4,
  CRITRate = 5,
  CRITDMG = 6,
  CRITDMGBonus = 7,
  BattleATKRadius = 8,
  ArenaATKRadius = 9,
};

enum class HeroQuality : int32_t { Normal = 1, Excelent = 2, Legendary = 3 };

enum class HeroCategory : int32_t { Figu = 1, Fro = 2, Tund = 3, Pino = 4, Dee = 5, Mied = 6 };

enum class SkillType : int32_t { None = 0, Proactive = 1, Passive = 2 };

enum class SkillAttribute : int32_t {
  None = 0,
  AbilityCountdown = 1,
  HealHP = 2,
  DecreaseHP = 3,
  BonusHP = 4,
  ReduceHP = 5,
  BonusATKSpeed = 6,
  ReduceATKSpeed = 7,
  BonusATK = 8,
  ReduceATK = 9,
  BonusDEF = 10,
  ReduceDEF = 11,
  BonusCRITRate = 12,
  ReduceCRITRate = 13,
  BonusSpeed = 14,
  ReduceSpeed = 15,
  DMG = 16,
  DMGByATK = 17,
  DMGByHP = 18,
  Duration = 19,
  // The battles' name of Duration: the lifetime of a timed skill effect.
  DurationInSeconds = 19,
  AffectedEnemies = 20,
  Chance = 21,
  ImmuneToDamage = 22,
  BonusDMG = 23,
  LowHPThan = 24,
};

enum class Chest : int32_t { WoodenChest = 1, SilverChest = 2, GoldenChest = 3, MyticalChest = 4, EpicChest = 5 };

enum class MailType : int32_t { None = 0, PlainText = 1, TextAndReward = 2 };

// The daily quests by DF_QuestTask id.
enum class Quest : int32_t {
  None = 0,
  Login = 1,
  LightCampaign = 2,
  UpgradeGearLevel = 3,
  UpgradeHeroLevel = 4,
  WatchAds = 5,
  CombineGear = 6,
  OpenChestOnce = 7,
  BuyShop = 8,
  Arena = 9,
  ClaimDailyReward = 10,
  ClaimArenaReward = 11,
};

// The gated features; each opens at the player level of its row in the "FeatureUnlock" table.
enum class FeatureUnlock : int32_t {
  None = 0,
  LightCampaign = 1,
  DarkCampaign = 2,
  Arena = 3,
  Market = 4,
  Mechanic = 5,
  Rename = 6,
  AdsReward = 7,
  LootFight = 8,
  Challenge = 9,
  BossCastle = 10,
  DailyReward = 11,
  QuestReward = 12,
  Chest = 13,
};

// The mode of the next squad fight, set by the lobbies before the squad battle loads.
enum class ModeFight : int32_t { None = 0, ArenaLeaderboard = 1, LootFight = 2, Challenge = 3, BossCastle = 4 };

// The int32 a record stores for an id.
template <class E>
  requires std::is_enum_v<E>
constexpr int32_t Id(E value) {
  return static_cast<int32_t>(value);
}

}  // namespace Palvex::Define
