// A small authored world for the game rules: heroes, attributes, skills, gear, costs, the
// configuration and the player levels, loaded through the managers' own loaders into the one
// LocalDataManager (the records reach the managers through it), which each test drops again.
//
// Heroes (id name quality): 1 Ember 1, 2 ash 3, 3 Brine 2, 4 Cinder 1, 5 Ash 3; unlocking hero 2
// costs 30 of hero shard 12, 1000 Gold and 5 Diamonds, hero 3 50 of shard 3, hero 4 nothing,
// hero 5 999999 Gold. Their attribute rows (attribute table: 1 HP, 2 "ATK Speed", 3 ATK, 4 DEF,
// 5 "CRIT Rate", 6 "CRIT DMG" compound, 7 Burst compound):
//   hero 1  CRIT DMG = ATK*1.5 + Burst (listed first, so it sees the plain values; Burst reads 0
//           in the base pass), HP = 100 + 12.5 level + 40 star, ATK Speed = 0.7 + 0.1 star,
//           ATK = 20 + 3 level + 2 star, DEF = 5 + level/3, CRIT Rate = 5, Burst = CRIT_DMG + HP/100
//   hero 2  HP = 50 level, ATK = 10 level, CRIT DMG = 2 ATK + DEF (DEF is not listed: it reads 0)
//   hero 3  HP = 1000, ATK = 1
// Hero level-ups: levels 1-10 Gold 100 level and potions (sub-kind 2) 2 level + 0.7; 11-20 Gold
// 200 level, potions 3 level - 0.4, Gold 99.7 and potions (sub-kind 0) -0.4. Hero 1's star-ups:
// stars 1-3 shards 10 (star - 1) and Gold 1000 (star - 1) + 0.9; 4-5 shards 20 star, Gold 3000 star.
// Stars 2, 3, 4 and 5 need player levels 1, 5, 10 and 20. Qualities (max star, max level): 1 (5,
// 40), 2 (6, 50), 3 (7, 60).
// Skill level-ups: 1-10 books 1 level + 0.99 and Gold 500 level, 5-20 (overlapping) Gold 1.
// Skills (skill id: hero, kind, attributes):
//   1: hero 1 proactive, unlocked at hero level 1   2: hero 1 proactive, unlocked at 3
//   3: hero 1 passive (BonusATK 10 + 2 level)       27: hero 1 passive (BonusATK 5 level)
//   6: hero 1 passive (BonusDEF 4 level, a flat attribute here)
//   10: hero 2 proactive                            12: hero 2 passive (BonusATK 20)
//   40: hero 4 proactive, no attributes; heroes 3 and 5 have no skills
// Skill upgrades need the hero's level at 2 level - 3 (skill 1) or level (the others), "level"
// the skill level reached; skills 1, 2, 3, 27 and 6 stop at level 10, skills 10, 12 and 40 at 5.
// Gear (gear id: type, attributes in unlocking order):
//   1 sword (Weapon): ATK flat 10 + 2 level from quality 1, CRIT Rate flat 1.5 from 3,
//     ATK percent 2 + level/10 from 4 (the file lists them 4, 1, 3)
//   2 plate (Armor): HP flat 30 level; 3 boots (Boots): DEF flat 3 (a change row with no hero
//   attribute); 4 ring (Ring): ATK percent 5; 5 helm, 6 gloves, 11 great sword (Weapon): no
//   attributes; 7 belt: a gear type (7, slot 9) outside the six
// Hero shards: row 1 of hero 1, row 12 of hero 2. Resource kinds: 1 Diamond, 2 Gold, 3 XPotion,
// 7 Key, 9 Hero Shard, 10 Scroll, 11 Book, 13 Gem. Chests: 2 Silver (2 keys), 3 Golden (3 keys).
// Configuration: "MaxPlayerLevel" 30 (a later row says 99), the power formula HP/10 + 2 ATK + DEF
// + CRIT_DMG/2 + 10 ATK_Speed + 10 Skill_Level; Arena (3) opens at level 10, Market (4) at 5.
// Player levels: 2-10 EXP 100 level - 0.1, 5-20 EXP 7, 21-25 EXP -0.5, 26-30 16777217 + level - 26.
// Qualities 1-5 multiply by 1, 1.25, 1.6, 2, 2.5. Gear level-ups: levels 1-9 Gold 40 level and
// Scrolls 1 + level/10, 10-20 Gold 90 level + 0.99 and Scrolls 2 + level/8, 21-30 Gold 16777217.5;
// combines into quality 2 Gold 500 + 50 level, 3 Gold 299.99, 4 Gold 16777217.5 and Scrolls -0.5.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata_fixture.h"

namespace gamedata_test {

// The tables of the small world above, served through asset overrides.
void ProvideHeroTables();
void ProvideResourceTables();
void ProvideConfigTables();

class RulesTest : public GameDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static Palvex::GameData::LocalDataManager& Root() { return *Palvex::GameData::LocalDataManager::Instance(); }
  Palvex::GameData::HeroManager& Heroes() { return Root().HeroMng; }
  Palvex::GameData::ResourceManager& Resources() { return Root().ResourceMng; }

  // The tables of the hero, resource, configuration and player managers, through their loaders.
  void LoadTables();

  // A gear or a skill built from the tables (their constructors compute their values).
  static std::shared_ptr<Palvex::GameData::Data::OwnedGear> NewGear(int32_t ownedId, int32_t gearId, int32_t level,
                                                                    int32_t quality, int32_t worn = 0) {
    return std::make_shared<Palvex::GameData::Data::OwnedGear>(ownedId, gearId, level, quality, worn);
  }
  static std::shared_ptr<Palvex::GameData::Data::UnlockedSkill> NewSkill(int32_t id, int32_t skillId,
                                                                         int32_t level = 1) {
    return std::make_shared<Palvex::GameData::Data::UnlockedSkill>(id, skillId, level);
  }
};

// The same with the tables loaded before each test.
class LoadedRulesTest : public RulesTest {
 protected:
  void SetUp() override;
};

}  // namespace gamedata_test
