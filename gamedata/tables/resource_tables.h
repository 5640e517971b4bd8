// Tables of the resource manager: resource kinds, gears with their types, qualities, attributes
// and level-up and combine costs, hero shards, books, gems and chests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/cost_rows.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// One resource kind (`Id` is a Palvex::Define::Resource value); `Name` is also the localisation key.
struct DF_Resource {
  // The table's dictionary key (`Table<DF_Resource>::Key`), so two rows with the same `Id` fail
  // the load.
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  // The macro sees only the names passed to it, so a field added to a row has to be declared and
  // also listed here. The same holds for every record below.
  PALVEX_JSON_FIELDS(DF_Resource, Id, Name, Desc, Image)
};
// Holds the whole parsed file. The table entry at the end of this header takes `&Wrap::Resources`
// as its `Rows` pointer and also turns the member's name into text, so renaming the vector means
// changing that entry and the field list too.
struct DF_ResourceWrap {
  std::vector<DF_Resource> Resources;
  PALVEX_JSON_FIELDS(DF_ResourceWrap, Resources)
};

// Rows are keyed by their own `Id`; no field here points to a `DF_Resource`.
struct DF_ResourceAttribute {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  PALVEX_JSON_FIELDS(DF_ResourceAttribute, Id, Name, Desc)
};
struct DF_ResourceAttributeWrap {
  std::vector<DF_ResourceAttribute> ResourceAttributes;
  PALVEX_JSON_FIELDS(DF_ResourceAttributeWrap, ResourceAttributes)
};

// `Type` is the gear-type id, `Class` a Palvex::Define::GearClass value; `Name` is also the
// localisation key.
struct DF_Gear {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  // A gear holds no slot of its own: it is reached through this id, from the gear to its
  // `DF_GearType` row and that row's `Slot`.
  int32_t Type = 0;
  int32_t Class = 0;
  PALVEX_JSON_FIELDS(DF_Gear, Id, Name, Desc, Image, Type, Class)
};
struct DF_GearWrap {
  std::vector<DF_Gear> Gears;
  PALVEX_JSON_FIELDS(DF_GearWrap, Gears)
};

// Gear level-up costs for a range of levels, both ends inclusive.
struct DF_GearLevelUpResource {
  using Resource = LevelResourceFormula;
  // The range is not a key. The table is kept as an array in file order with an empty lookup name,
  // so a lookup scans for the row where MinLevel <= level <= MaxLevel. Since both ends count, rows
  // 1 to 10 and 11 to 20 meet without overlapping, while 1 to 10 and 10 to 20 would both match
  // level 10.
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  // The element type is shared with `DF_GearCombineResource`, so a change to
  // `LevelResourceFormula` reaches both cost tables.
  std::vector<Resource> Resources;
  PALVEX_JSON_FIELDS(DF_GearLevelUpResource, MinLevel, MaxLevel, Resources)
};
struct DF_GearLevelUpResourceWrap {
  std::vector<DF_GearLevelUpResource> GearLevelUpResources;
  PALVEX_JSON_FIELDS(DF_GearLevelUpResourceWrap, GearLevelUpResources)
};

// Indexed twice, by `Id` and by `HeroId`, and both must be unique. Rows {Id 1, HeroId 7} and {Id
// 2, HeroId 7} fail the load although their ids differ.
struct DF_HeroShard {
  int32_t Id = 0;
  int32_t HeroId = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  PALVEX_JSON_FIELDS(DF_HeroShard, Id, HeroId, Name, Desc, Image)
};
struct DF_HeroShardWrap {
  std::vector<DF_HeroShard> HeroShards;
  PALVEX_JSON_FIELDS(DF_HeroShardWrap, HeroShards)
};

// Has the same fields as `DF_Resource` but must stay a separate type: `Table` is specialised by
// row type, so one record can describe only one file.
struct DF_Book {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  PALVEX_JSON_FIELDS(DF_Book, Id, Name, Desc, Image)
};
struct DF_BookWrap {
  std::vector<DF_Book> Books;
  PALVEX_JSON_FIELDS(DF_BookWrap, Books)
};

struct DF_GearAttribute {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Title;
  bool IsPercent = false;
  PALVEX_JSON_FIELDS(DF_GearAttribute, Id, Name, Desc, Title, IsPercent)
};
struct DF_GearAttributeWrap {
  std::vector<DF_GearAttribute> GearAttributes;
  PALVEX_JSON_FIELDS(DF_GearAttributeWrap, GearAttributes)
};

// `Slot` is the equipment slot.
struct DF_GearType {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  // Kept on the type and not on the gear, so all gears sharing a `Type` share the slot.
  int32_t Slot = 0;
  PALVEX_JSON_FIELDS(DF_GearType, Id, Name, Desc, Image, Slot)
};
struct DF_GearTypeWrap {
  std::vector<DF_GearType> GearTypes;
  PALVEX_JSON_FIELDS(DF_GearTypeWrap, GearTypes)
};

// `CombineRate` is a percent.
struct DF_GearQuality {
  // The id that `UnlockGearQualityId` and the combine costs' `GearQualityId` refer to; renumbering
  // a quality means updating those tables as well.
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  int32_t MaxLevel = 0;
  // A whole number, so 25 means 25% and a rate such as 12.5% cannot be held; `MultiplyFactor` is a
  // float and can carry fractions.
  int32_t CombineRate = 0;
  float MultiplyFactor = 0;
  PALVEX_JSON_FIELDS(DF_GearQuality, Id, Name, Desc, Image, MaxLevel, CombineRate, MultiplyFactor)
};
struct DF_GearQualityWrap {
  std::vector<DF_GearQuality> GearQualities;
  PALVEX_JSON_FIELDS(DF_GearQualityWrap, GearQualities)
};

// The attribute formulas (over "level") of one gear, each unlocked from a gear quality on.
struct DF_GearAttributeValue {
  // Part of a gear's row and not a table row itself: it has no `Table` entry, and its ids are not
  // keys, so the repeated-key rule does not apply to them.
  struct AttributeValue {
    int32_t UnlockGearQualityId = 0;
    int32_t GearAttributeId = 0;
    std::string ValueByLevelFormula;
    PALVEX_JSON_FIELDS(AttributeValue, UnlockGearQualityId, GearAttributeId, ValueByLevelFormula)
  };
  // The key, so a gear has a single row and all its attributes belong in that row's vector.
  // Splitting them over two rows repeats the `GearId` and fails the load.
  int32_t GearId = 0;
  std::vector<AttributeValue> AttributeValues;
  PALVEX_JSON_FIELDS(DF_GearAttributeValue, GearId, AttributeValues)
};
struct DF_GearAttributeValueWrap {
  std::vector<DF_GearAttributeValue> GearAttributeValues;
  PALVEX_JSON_FIELDS(DF_GearAttributeValueWrap, GearAttributeValues)
};

// How a gear attribute changes a hero attribute.
struct DF_GearAttributeHeroAttributeChange {
  // Being the key, it limits a gear attribute to one row and thus to one hero attribute. The
  // reverse is open: several gear attributes may name the same `HeroAttributeId`.
  int32_t GearAttributeId = 0;
  int32_t HeroAttributeId = 0;
  std::string HeroAttributeValueChangeFormula;
  PALVEX_JSON_FIELDS(DF_GearAttributeHeroAttributeChange, GearAttributeId, HeroAttributeId,
                     HeroAttributeValueChangeFormula)
};
struct DF_GearAttributeHeroAttributeChangeWrap {
  std::vector<DF_GearAttributeHeroAttributeChange> GearAttributeHeroAttributeChanges;
  PALVEX_JSON_FIELDS(DF_GearAttributeHeroAttributeChangeWrap, GearAttributeHeroAttributeChanges)
};

// `SuccessRateChange` is the percent a gem adds to a combine's success rate.
struct DF_Gem {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  int32_t SuccessRateChange = 0;
  PALVEX_JSON_FIELDS(DF_Gem, Id, Name, Desc, Image, SuccessRateChange)
};
struct DF_GemWrap {
  std::vector<DF_Gem> Gems;
  PALVEX_JSON_FIELDS(DF_GemWrap, Gems)
};

// The cost of combining gears into the quality `GearQualityId`.
struct DF_GearCombineResource {
  using Resource = LevelResourceFormula;
  // One row per resulting quality; a combine that costs several resources lists them together in
  // `Resources`, as a second row for the quality would repeat the key.
  int32_t GearQualityId = 0;
  std::vector<Resource> Resources;
  PALVEX_JSON_FIELDS(DF_GearCombineResource, GearQualityId, Resources)
};
struct DF_GearCombineResourceWrap {
  std::vector<DF_GearCombineResource> GearCombineResources;
  PALVEX_JSON_FIELDS(DF_GearCombineResourceWrap, GearCombineResources)
};

// `FxChest` is the chest's effect asset, `OpenImage` the image of the opened chest and
// `KeysToUnlock` the Keys needed to open it.
struct DF_Chest {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string FxChest;
  std::string Image;
  std::string OpenImage;
  int32_t KeysToUnlock = 0;
  PALVEX_JSON_FIELDS(DF_Chest, Id, Name, Desc, FxChest, Image, OpenImage, KeysToUnlock)
};
struct DF_ChestWrap {
  std::vector<DF_Chest> Chests;
  PALVEX_JSON_FIELDS(DF_ChestWrap, Chests)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

// The file name must be a string literal, because the macro joins it to the folder and extension
// literals at compile time; "Resource" gives "Assets/Database/Resource.json.bytes". An entry only
// describes a table: the loaders walk `ResourceTables` below, whose order is the load order, so a
// new table needs a place in that list too.
PALVEX_TABLE_DICTIONARY(Resource, "Resource", DF_Resource, DF_ResourceWrap, Resources, Id)
PALVEX_TABLE_DICTIONARY(Resource, "ResourceAttribute", DF_ResourceAttribute, DF_ResourceAttributeWrap,
                        ResourceAttributes, Id)
PALVEX_TABLE_DICTIONARY(Resource, "Gear", DF_Gear, DF_GearWrap, Gears, Id)
PALVEX_TABLE_ARRAY(Resource, "GearLevelUpResource", DF_GearLevelUpResource, DF_GearLevelUpResourceWrap,
                   GearLevelUpResources, "")
// Also one row per hero id.
PALVEX_TABLE_DICTIONARY2(Resource, "HeroShard", DF_HeroShard, DF_HeroShardWrap, HeroShards, Id, Unique, HeroId)
PALVEX_TABLE_DICTIONARY(Resource, "Book", DF_Book, DF_BookWrap, Books, Id)
PALVEX_TABLE_DICTIONARY(Resource, "GearAttribute", DF_GearAttribute, DF_GearAttributeWrap, GearAttributes, Id)
PALVEX_TABLE_DICTIONARY(Resource, "GearType", DF_GearType, DF_GearTypeWrap, GearTypes, Id)
PALVEX_TABLE_DICTIONARY(Resource, "GearQuality", DF_GearQuality, DF_GearQualityWrap, GearQualities, Id)
PALVEX_TABLE_DICTIONARY(Resource, "GearAttributeValue", DF_GearAttributeValue, DF_GearAttributeValueWrap,
                        GearAttributeValues, GearId)
PALVEX_TABLE_DICTIONARY(Resource, "GearAttributeHeroAttributeChange", DF_GearAttributeHeroAttributeChange,
                        DF_GearAttributeHeroAttributeChangeWrap, GearAttributeHeroAttributeChanges, GearAttributeId)
PALVEX_TABLE_DICTIONARY(Resource, "Gem", DF_Gem, DF_GemWrap, Gems, Id)
PALVEX_TABLE_DICTIONARY(Resource, "GearCombineResource", DF_GearCombineResource, DF_GearCombineResourceWrap,
                        GearCombineResources, GearQualityId)
PALVEX_TABLE_DICTIONARY(Resource, "Chest", DF_Chest, DF_ChestWrap, Chests, Id)

using ResourceTables =
    TableList<Data::DF_Resource, Data::DF_ResourceAttribute, Data::DF_Gear, Data::DF_GearLevelUpResource,
              Data::DF_HeroShard, Data::DF_Book, Data::DF_GearAttribute, Data::DF_GearType, Data::DF_GearQuality,
              Data::DF_GearAttributeValue, Data::DF_GearAttributeHeroAttributeChange, Data::DF_Gem,
              Data::DF_GearCombineResource, Data::DF_Chest>;

}  // namespace Palvex::GameData::Tables
