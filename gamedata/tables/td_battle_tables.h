// Tables of the tower-defence battle manager: campaigns, acts, chapters with their rewards,
// monsters and plays (maps and waves), monsters, map backgrounds and monster attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/core/goods.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// Loading does not check that `CampaignId` matches a campaign row, nor that `Id` is unique,
// because the act table is kept as a plain array.
struct DF_Act {
  int32_t Id = 0;
  std::string Name;
  std::string Title;
  std::string Desc;
  // Address of the template the campaign screen instantiates for the act.
  std::string Prefab;
  int32_t CampaignId = 0;
  // Every field is named a second time in this list, which is what the JSON reading and writing
  // work from; a new field must be added here as well.
  PALVEX_JSON_FIELDS(DF_Act, Id, Name, Title, Desc, Prefab, CampaignId)
};
// The record the whole file is parsed into. The loader moves the rows out of its one vector, so
// the wrapper itself does not outlive the parsing.
struct DF_ActWrap {
  std::vector<DF_Act> Acts;
  PALVEX_JSON_FIELDS(DF_ActWrap, Acts)
};

struct DF_Chapter {
  int32_t Id = 0;
  int32_t ActId = 0;
  std::string Name;
  std::string Title;
  std::string Desc;
  PALVEX_JSON_FIELDS(DF_Chapter, Id, ActId, Name, Title, Desc)
};
struct DF_ChapterWrap {
  std::vector<DF_Chapter> Chapters;
  PALVEX_JSON_FIELDS(DF_ChapterWrap, Chapters)
};

// The map and the waves of a chapter. Spawn points, goal points and routes are named.
struct DF_ChapterPlay {
  // The nesting follows the release: a wave holds one generator per spawn point entry, and each
  // generator holds the monster groups that come out there.
  struct WaveMonster {
    struct WaveMapSource {
      // A group of monsters released one after another; times in milliseconds.
      struct Monster {
        int32_t MonsterId = 0;
        int32_t MonsterLevel = 0;
        int32_t MonsterCount = 0;
        int32_t StartTimeOffset = 0;
        int32_t ReleaseTimeGap = 0;
        std::string MapRoute;
        PALVEX_JSON_FIELDS(Monster, MonsterId, MonsterLevel, MonsterCount, StartTimeOffset, ReleaseTimeGap, MapRoute)
      };
      // A name rather than an index into `MapSources`. Loading does not compare the two, so a
      // misspelt name still parses.
      std::string MapSource;
      std::vector<Monster> Monsters;
      PALVEX_JSON_FIELDS(WaveMapSource, MapSource, Monsters)
    };
    // The loader keeps the waves in file order and does not sort by this number, so the position
    // in `MonsterWaves` and the number agree only if the file makes them agree.
    int32_t WaveNumber = 0;
    std::vector<WaveMapSource> MonsterGenerators;
    PALVEX_JSON_FIELDS(WaveMonster, WaveNumber, MonsterGenerators)
  };
  // A play has no id of its own; the chapter identifies it. The table is an array, so two rows for
  // one chapter would both be kept.
  int32_t ChapterId = 0;
  // A DF_MapBackground.Name.
  std::string MapBackground;
  std::vector<std::string> MapSources;
  std::vector<std::string> MapSinks;
  std::vector<std::string> MapRoutes;
  std::vector<WaveMonster> MonsterWaves;
  PALVEX_JSON_FIELDS(DF_ChapterPlay, ChapterId, MapBackground, MapSources, MapSinks, MapRoutes, MonsterWaves)
};
struct DF_ChapterPlayWrap {
  std::vector<DF_ChapterPlay> ChapterPlays;
  PALVEX_JSON_FIELDS(DF_ChapterPlayWrap, ChapterPlays)
};

struct DF_Monster {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  std::string Prefab;
  PALVEX_JSON_FIELDS(DF_Monster, Id, Name, Desc, Image, Prefab)
};
struct DF_MonsterWrap {
  std::vector<DF_Monster> Monsters;
  PALVEX_JSON_FIELDS(DF_MonsterWrap, Monsters)
};

// Since plays refer to `Name` and not to `Id`, renaming a row means changing those plays too.
// Loading does not check that names are unique.
struct DF_MapBackground {
  int32_t Id = 0;
  // The key chapter plays name the background by.
  std::string Name;
  std::string Desc;
  std::string Image;
  std::string Prefab;
  PALVEX_JSON_FIELDS(DF_MapBackground, Id, Name, Desc, Image, Prefab)
};
struct DF_MapBackgroundWrap {
  std::vector<DF_MapBackground> MapBackgrounds;
  PALVEX_JSON_FIELDS(DF_MapBackgroundWrap, MapBackgrounds)
};

struct DF_MonsterAttribute {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  PALVEX_JSON_FIELDS(DF_MonsterAttribute, Id, Name, Desc, Image)
};
struct DF_MonsterAttributeWrap {
  std::vector<DF_MonsterAttribute> MonsterAttributes;
  PALVEX_JSON_FIELDS(DF_MonsterAttributeWrap, MonsterAttributes)
};

// The attribute formulas (over "level") of one monster.
struct DF_MonsterAttributeValue {
  // The formula stays text here. Loading does not evaluate it, so a malformed formula does not
  // fail the table load and can only show up where it is used.
  struct Attribute {
    int32_t AttributeId = 0;
    std::string AttributeValueFormula;
    PALVEX_JSON_FIELDS(Attribute, AttributeId, AttributeValueFormula)
  };
  int32_t MonsterId = 0;
  std::vector<Attribute> Attributes;
  PALVEX_JSON_FIELDS(DF_MonsterAttributeValue, MonsterId, Attributes)
};
struct DF_MonsterAttributeValueWrap {
  std::vector<DF_MonsterAttributeValue> MonsterAttributeValues;
  PALVEX_JSON_FIELDS(DF_MonsterAttributeValueWrap, MonsterAttributeValues)
};

// What a chapter may give; resources carry no amount.
struct DF_ChapterReward {
  struct Resource {
    int32_t ResourceId = 0;
    int32_t ResourceSubtypeId = 0;
    PALVEX_JSON_FIELDS(Resource, ResourceId, ResourceSubtypeId)
  };
  struct Gear {
    int32_t GearId = 0;
    int32_t Level = 0;
    int32_t GearQualityId = 0;
    PALVEX_JSON_FIELDS(Gear, GearId, Level, GearQualityId)
  };
  // The conversion is explicit, so a caller has to cast, as in
  // static_cast<Data::Reward>(row.BaseGoods). The row itself is left unchanged.
  struct Reward {
    std::vector<Resource> Resources;
    std::vector<Gear> Gears;
    // As goods to show, in table order: resources with no amount given (-1), gears with their
    // quality and no gear type (-1).
    explicit operator Data::Reward() const {
      // The `Data::` prefix is needed: inside this struct plain `Reward` means the table's own
      // type, not the goods type being built.
      Data::Reward goods;
      goods.Resources.reserve(Resources.size());
      // The braces fill the goods resource by position: id, subtype, amount. A row {5, 2} becomes
      // {5, 2, kAmountNotGiven}, which keeps "not given" apart from a real amount of 0.
      for (const auto& r : Resources) goods.Resources.push_back({r.ResourceId, r.ResourceSubtypeId, kAmountNotGiven});
      goods.Gears.reserve(Gears.size());
      // Also filled by position, and all four values are integers, so reordering the fields of the
      // goods gear could swap them without a compile error. A row {12, 3, 2} becomes {12, 3, 2,
      // -1}. No gear table is consulted, unlike the arena reward conversion, which takes the type
      // from the gear row.
      for (const auto& g : Gears) goods.Gears.push_back({g.GearId, g.Level, g.GearQualityId, -1});
      return goods;
    }
    PALVEX_JSON_FIELDS(Reward, Resources, Gears)
  };
  int32_t ChapterId = 0;
  // Bonus and base goods share one type but are converted separately; nothing here merges them, so
  // the same resource may appear in both.
  Reward BonusGoods;
  Reward BaseGoods;
  PALVEX_JSON_FIELDS(DF_ChapterReward, ChapterId, BonusGoods, BaseGoods)
};
struct DF_ChapterRewardWrap {
  std::vector<DF_ChapterReward> ChapterRewards;
  PALVEX_JSON_FIELDS(DF_ChapterRewardWrap, ChapterRewards)
};

// The monsters shown for a chapter.
struct DF_ChapterMonster {
  // Separate from the `Monster` nested in the chapter play: it has no count, route or timing, and
  // nothing here derives it from the waves or compares it with them.
  struct Monster {
    int32_t MonsterId = 0;
    int32_t Level = 0;
    PALVEX_JSON_FIELDS(Monster, MonsterId, Level)
  };
  int32_t ChapterId = 0;
  std::vector<Monster> Monsters;
  PALVEX_JSON_FIELDS(DF_ChapterMonster, ChapterId, Monsters)
};
struct DF_ChapterMonsterWrap {
  std::vector<DF_ChapterMonster> ChapterMonsters;
  PALVEX_JSON_FIELDS(DF_ChapterMonsterWrap, ChapterMonsters)
};

struct DF_Campaign {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  PALVEX_JSON_FIELDS(DF_Campaign, Id, Name, Desc)
};
struct DF_CampaignWrap {
  std::vector<DF_Campaign> Campaigns;
  PALVEX_JSON_FIELDS(DF_CampaignWrap, Campaigns)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

// Array entries reach the manager as a vector in file order, with no index and no check for
// repeated ids; a dictionary entry would fail on a repeated key. The row type, the wrapper and the
// wrapper's vector must belong together. A table must also be in `TDBattleTables` below, because
// that list decides what is loaded, in which order, and which readers are compiled.
PALVEX_TABLE_ARRAY(TDBattle, "Act", DF_Act, DF_ActWrap, Acts, "")
PALVEX_TABLE_ARRAY(TDBattle, "Chapter", DF_Chapter, DF_ChapterWrap, Chapters, "")
PALVEX_TABLE_ARRAY(TDBattle, "ChapterPlay", DF_ChapterPlay, DF_ChapterPlayWrap, ChapterPlays, "")
PALVEX_TABLE_ARRAY(TDBattle, "Monster", DF_Monster, DF_MonsterWrap, Monsters, "")
PALVEX_TABLE_ARRAY(TDBattle, "MapBackground", DF_MapBackground, DF_MapBackgroundWrap, MapBackgrounds, "")
PALVEX_TABLE_ARRAY(TDBattle, "MonsterAttribute", DF_MonsterAttribute, DF_MonsterAttributeWrap, MonsterAttributes, "")
PALVEX_TABLE_ARRAY(TDBattle, "MonsterAttributeValue", DF_MonsterAttributeValue, DF_MonsterAttributeValueWrap,
                   MonsterAttributeValues, "")
PALVEX_TABLE_ARRAY(TDBattle, "ChapterReward", DF_ChapterReward, DF_ChapterRewardWrap, ChapterRewards, "")
PALVEX_TABLE_ARRAY(TDBattle, "ChapterMonster", DF_ChapterMonster, DF_ChapterMonsterWrap, ChapterMonsters, "")
PALVEX_TABLE_ARRAY(TDBattle, "Campaign", DF_Campaign, DF_CampaignWrap, Campaigns, "")

using TDBattleTables =
    TableList<Data::DF_Act, Data::DF_Chapter, Data::DF_ChapterPlay, Data::DF_Monster, Data::DF_MapBackground,
              Data::DF_MonsterAttribute, Data::DF_MonsterAttributeValue, Data::DF_ChapterReward,
              Data::DF_ChapterMonster, Data::DF_Campaign>;

}  // namespace Palvex::GameData::Tables
