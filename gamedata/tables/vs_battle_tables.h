// Tables of the squad battle manager: arena rank tiers and rank rewards, challenges and boss
// castles with their monsters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/core/goods.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// A tier covers the ranks `From` to `To`, both included.
struct DF_ArenaRankTier {
  int32_t Id = 0;
  std::string Name;
  int32_t From = 0;
  int32_t To = 0;
  PALVEX_JSON_FIELDS(DF_ArenaRankTier, Id, Name, From, To)
};
struct DF_ArenaRankTierWrap {
  std::vector<DF_ArenaRankTier> ArenaRankTiers;
  PALVEX_JSON_FIELDS(DF_ArenaRankTierWrap, ArenaRankTiers)
};

// The goods of a rank tier. As goods to show: the resources as they are, each gear with its
// quality and the type of its gear row (a gear id without a row raises KeyNotFoundException; the
// gear conversions are defined in managers/vs_battle_manager.cpp), in table order.
struct DF_ArenaRankReward {
  struct Resource {
    int32_t ResourceId = 0;
    int32_t ResourceSubtypeId = 0;
    int32_t Amount = 0;
    explicit operator Data::Resource() const { return {ResourceId, ResourceSubtypeId, Amount}; }
    PALVEX_JSON_FIELDS(Resource, ResourceId, ResourceSubtypeId, Amount)
  };
  struct Gear {
    int32_t GearId = 0;
    int32_t Level = 0;
    int32_t GearQualityId = 0;
    explicit operator Data::Gear() const;
    PALVEX_JSON_FIELDS(Gear, GearId, Level, GearQualityId)
  };
  struct Reward {
    std::vector<Resource> Resources;
    std::vector<Gear> Gears;
    explicit operator Data::Reward() const;
    PALVEX_JSON_FIELDS(Reward, Resources, Gears)
  };
  int32_t ArenaRankTierId = 0;
  Reward Goods;
  PALVEX_JSON_FIELDS(DF_ArenaRankReward, ArenaRankTierId, Goods)
};
// The arena reward file is read into a wrapper not named after it.
struct DF_ArenaRankRewardWrap {
  std::vector<DF_ArenaRankReward> ArenaRankRewards;
  PALVEX_JSON_FIELDS(DF_ArenaRankRewardWrap, ArenaRankRewards)
};

struct DF_Challenge {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  PALVEX_JSON_FIELDS(DF_Challenge, Id, Name, Desc)
};
struct DF_ChallengeWrap {
  std::vector<DF_Challenge> Challenges;
  PALVEX_JSON_FIELDS(DF_ChallengeWrap, Challenges)
};

struct DF_ChallengeMonster {
  // `ReleaseTimeGap` is in milliseconds between two monsters.
  struct Monster {
    int32_t MonsterId = 0;
    int32_t Level = 0;
    int32_t Count = 0;
    int32_t ReleaseTimeGap = 0;
    PALVEX_JSON_FIELDS(Monster, MonsterId, Level, Count, ReleaseTimeGap)
  };
  int32_t ChallengeId = 0;
  std::vector<Monster> Monsters;
  PALVEX_JSON_FIELDS(DF_ChallengeMonster, ChallengeId, Monsters)
};
struct DF_ChallengeMonsterWrap {
  std::vector<DF_ChallengeMonster> ChallengeMonsters;
  PALVEX_JSON_FIELDS(DF_ChallengeMonsterWrap, ChallengeMonsters)
};

// `Tickets` is the boss-castle tickets a fight costs.
struct DF_BossCastle {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  int32_t Tickets = 0;
  PALVEX_JSON_FIELDS(DF_BossCastle, Id, Name, Desc, Tickets)
};
struct DF_BossCastleWrap {
  std::vector<DF_BossCastle> BossCastles;
  PALVEX_JSON_FIELDS(DF_BossCastleWrap, BossCastles)
};

struct DF_BossCastleMonster {
  struct Monster {
    int32_t MonsterId = 0;
    int32_t Level = 0;
    PALVEX_JSON_FIELDS(Monster, MonsterId, Level)
  };
  int32_t BossCastleId = 0;
  std::vector<Monster> Monsters;
  PALVEX_JSON_FIELDS(DF_BossCastleMonster, BossCastleId, Monsters)
};
struct DF_BossCastleMonsterWrap {
  std::vector<DF_BossCastleMonster> BossCastleMonsters;
  PALVEX_JSON_FIELDS(DF_BossCastleMonsterWrap, BossCastleMonsters)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_DICTIONARY(VSBattle, "ArenaRankTier", DF_ArenaRankTier, DF_ArenaRankTierWrap, ArenaRankTiers, Id)
PALVEX_TABLE_DICTIONARY(VSBattle, "ArenaRewardResource", DF_ArenaRankReward, DF_ArenaRankRewardWrap, ArenaRankRewards,
                        ArenaRankTierId)
PALVEX_TABLE_DICTIONARY(VSBattle, "Challenge", DF_Challenge, DF_ChallengeWrap, Challenges, Id)
PALVEX_TABLE_DICTIONARY(VSBattle, "ChallengeMonster", DF_ChallengeMonster, DF_ChallengeMonsterWrap, ChallengeMonsters,
                        ChallengeId)
PALVEX_TABLE_DICTIONARY(VSBattle, "BossCastle", DF_BossCastle, DF_BossCastleWrap, BossCastles, Id)
PALVEX_TABLE_DICTIONARY(VSBattle, "BossCastleMonster", DF_BossCastleMonster, DF_BossCastleMonsterWrap,
                        BossCastleMonsters, BossCastleId)

using VSBattleTables = TableList<Data::DF_ArenaRankTier, Data::DF_ArenaRankReward, Data::DF_Challenge,
                                 Data::DF_ChallengeMonster, Data::DF_BossCastle, Data::DF_BossCastleMonster>;

}  // namespace Palvex::GameData::Tables
