// The battle vocabulary of both battle kinds (Palvex::Define): integer enumerations whose values
// are the ids of the static tables (skills, skill attributes, skill effects, hero and monster
// attributes), of the player's unlocked skills and of every battle module. The values are fixed:
// never renumber them. SkillType, HeroAttribute and SkillAttribute are the game state's own
// (gamedata/core/define.h); this header adds the others.
//
// Code compares them with the tables' integer columns through Define::Id(...).
#pragma once

#include <cstdint>

#include "gamedata/core/define.h"

namespace Palvex::Define {

// In which battle kind a skill is used.
enum class SkillUsage : int32_t { None = 0, TD = 1, Arena = 2, Both = 3 };

// How the player aims a proactive skill.
enum class SkillHowTo : int32_t {
  None = 0,
  NotAvailable = 1,
  InstantActivation = 2,
  PointArea = 3,
  LineMissile = 4,
  ConeArea = 5,
};

// Column OverlapType of the skill-effect table: Override replaces the values of an active effect
// of the same id; None and Stack add another copy.
enum class SkillEffectOverlapType : int32_t { None = 0, Stack = 1, Override = 2 };

// The kind of a hit or heal (the spelling of the critical hit is the tables' and the server's).
enum class DamageType : int32_t { None = 0, Attack_Normal = 1, Attaci_Critical = 2, Spell = 3, Heal = 4 };

enum class MonsterAttribute : int32_t { None = 0, HP = 1, Speed = 2, DEF = 3, ATK = 4, ATKSpeed = 5, ArenaATKRadius = 6 };

// Ids of the skill-effect table.
enum class SkillEffect : int32_t {
  None = 0,
  HealHP = 1,
  DecreaseHP = 2,
  BonusHP = 3,
  ReduceHP = 4,
  BonusATKSpeed = 5,
  ReduceATKSpeed = 6,
  BonusATK = 7,
  ReduceATK = 8,
  BonusDEF = 9,
  ReduceDEF = 10,
  BonusCRITRate = 11,
  ReduceCRITRate = 12,
  BonusSpeed = 13,
  ReduceSpeed = 14,
  ThunderStun = 15,
  IceSlow = 16,
  ImmuneToDamage = 17,
};

// Ids of the skill table (0 to 75).
enum class Skill : int32_t {
  None = 0,
  LavaCircle = 1,
  DeadlySlash = 2,
  SpiritOfLava = 3,
  Frostbite = 4,
  FrostAbsorption = 5,
  SpiritOfFrost = 6,
  HexOfLightning = 7,
  LightningOfLuck = 8,
  SuddenLightning = 9,
  BlastOfHeat = 10,
  HeatAbsorption = 11,
  WildfireHeart = 12,
  DemonicFrenzy = 13,
  QuickGunner = 14,
  GreenForestGunner = 15,
  ThunderBlast = 16,
  LightningBridge = 17,
  LightningStrike = 18,
  WindOrb = 19,
  ConnectionWithNature = 20,
  NatureFanatic = 21,
  StormDivineFury = 22,
  EnergyWave = 23,
  ShieldAndSword = 24,
  ElectricStrike = 25,
  LightningAndSword = 26,
  KnightFaith = 27,
  JudgementSurge = 28,
  CurseOfTreeRoots = 29,
  MagicFromTheRoots = 30,
  IceBow = 31,
  FrozenArrow = 32,
  SnowWind = 33,
  MagicFrozen = 34,
  ChaosArrows = 35,
  ArmorPiercingFrostArrows = 36,
  ThunderRay = 37,
  LightBullets = 38,
  BraveDwarf = 39,
  MeteorFalls = 40,
  LifeSummoning = 41,
  LifePower = 42,
  MysticBomb = 43,
  DefensePosture = 44,
  ArmorForging = 45,
  SpiritualEncouragement = 46,
  SacrificeForRecovery = 47,
  MagicalNature = 48,
  BlackHole = 49,
  BlackShield = 50,
  BlackMagic = 51,
  StrongLight = 52,
  HardAsSteel = 53,
  ThickSkinFattyMeat = 54,
  LightningBolt = 55,
  StormSlash = 56,
  PossibilityOfStorms = 57,
  LightningAccumulation = 58,
  JumpingScratch = 59,
  SharpClaws = 60,
  BallOfLight = 61,
  SwordTransparent = 62,
  PioneerAngel = 63,
  UnleashThePower = 64,
  EarthquakeShaking = 65,
  KnightMark = 66,
  IceCrystal = 67,
  Iceland = 68,
  AttackFreezing = 69,
  DeadlyBlueBall = 70,
  RotatingSlash = 71,
  GaintSword = 72,
  ChainsOfHell = 73,
  BlackFireball = 74,
  PracticeInTheHell = 75,
};

// The collision layers of the battle scenes: the engine layer numbers triggers, overlap queries
// and ray casts use. A layer mask of one layer is 1 << the number.
enum class PhysicsLayer : int32_t { Hero = 7, Monster = 8, Ground = 9, TDHeroPedestal = 10, Top_FX = 11 };

constexpr int32_t LayerMask(PhysicsLayer layer) { return 1 << static_cast<int32_t>(layer); }

}  // namespace Palvex::Define
