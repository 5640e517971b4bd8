// Tables of the hero manager: heroes, their level-up, star-up and unlock costs, attributes,
// categories and qualities, and the skills with their effects, attributes and level-up costs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/cost_rows.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// A colour of four bytes, red, green, blue and alpha.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
  bool operator==(const Color32&) const = default;
  PALVEX_JSON_FIELDS(Color32, r, g, b, a)
};

// `Quality` is a hero-quality id, `Category` a hero-category id.
struct DF_Hero {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  std::string Prefab;
  int32_t Quality = 0;
  int32_t Category = 0;
  PALVEX_JSON_FIELDS(DF_Hero, Id, Name, Desc, Image, Prefab, Quality, Category)
};
struct DF_HeroWrap {
  std::vector<DF_Hero> Heroes;
  PALVEX_JSON_FIELDS(DF_HeroWrap, Heroes)
};

// Level-up costs for a range of levels, both ends inclusive.
struct DF_HeroLevelUpResource {
  using Resource = LevelResourceFormula;
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  std::vector<Resource> Resources;
  PALVEX_JSON_FIELDS(DF_HeroLevelUpResource, MinLevel, MaxLevel, Resources)
};
struct DF_HeroLevelUpResourceWrap {
  std::vector<DF_HeroLevelUpResource> HeroLevelUpResources;
  PALVEX_JSON_FIELDS(DF_HeroLevelUpResourceWrap, HeroLevelUpResources)
};

// Star-up costs of one hero, per range of stars (both ends inclusive), as formulas over "star".
struct DF_HeroStarUpResource {
  struct RangeResource {
    using Resource = StarResourceFormula;
    int32_t MinStar = 0;
    int32_t MaxStar = 0;
    std::vector<Resource> Resources;
    PALVEX_JSON_FIELDS(RangeResource, MinStar, MaxStar, Resources)
  };
  int32_t HeroId = 0;
  std::vector<RangeResource> RangeResources;
  PALVEX_JSON_FIELDS(DF_HeroStarUpResource, HeroId, RangeResources)
};
struct DF_HeroStarUpResourceWrap {
  std::vector<DF_HeroStarUpResource> HeroStarUpResources;
  PALVEX_JSON_FIELDS(DF_HeroStarUpResourceWrap, HeroStarUpResources)
};

// The player level needed to raise a hero to `Star`.
struct DF_HeroStarUpPlayerLevel {
  int32_t Star = 0;
  int32_t MinPlayerLevel = 0;
  PALVEX_JSON_FIELDS(DF_HeroStarUpPlayerLevel, Star, MinPlayerLevel)
};
struct DF_HeroStarUpPlayerLevelWrap {
  std::vector<DF_HeroStarUpPlayerLevel> HeroStarUpPlayerLevels;
  PALVEX_JSON_FIELDS(DF_HeroStarUpPlayerLevelWrap, HeroStarUpPlayerLevels)
};

// `Name` is also the attribute's variable name in formulas (blanks read as "_"); a compound
// attribute is computed from the others.
struct DF_HeroAttribute {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  bool IsCompound = false;
  bool IsVisible = false;
  std::string Image;
  PALVEX_JSON_FIELDS(DF_HeroAttribute, Id, Name, Desc, IsCompound, IsVisible, Image)
};
struct DF_HeroAttributeWrap {
  std::vector<DF_HeroAttribute> HeroAttributes;
  PALVEX_JSON_FIELDS(DF_HeroAttributeWrap, HeroAttributes)
};

// The attribute formulas of one hero, in the order its attribute lists follow.
struct DF_HeroAttributeValue {
  struct Attribute {
    int32_t AttributeId = 0;
    std::string AttributeValueFormula;
    PALVEX_JSON_FIELDS(Attribute, AttributeId, AttributeValueFormula)
  };
  int32_t HeroId = 0;
  std::vector<Attribute> Attributes;
  PALVEX_JSON_FIELDS(DF_HeroAttributeValue, HeroId, Attributes)
};
struct DF_HeroAttributeValueWrap {
  std::vector<DF_HeroAttributeValue> HeroAttributeValues;
  PALVEX_JSON_FIELDS(DF_HeroAttributeValueWrap, HeroAttributeValues)
};

struct DF_HeroCategory {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  Color32 Color;
  PALVEX_JSON_FIELDS(DF_HeroCategory, Id, Name, Desc, Image, Color)
};
struct DF_HeroCategoryWrap {
  std::vector<DF_HeroCategory> HeroCategories;
  PALVEX_JSON_FIELDS(DF_HeroCategoryWrap, HeroCategories)
};

struct DF_HeroQuality {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  int32_t MaxStar = 0;
  int32_t MaxLevel = 0;
  PALVEX_JSON_FIELDS(DF_HeroQuality, Id, Name, Desc, Image, MaxStar, MaxLevel)
};
struct DF_HeroQualityWrap {
  std::vector<DF_HeroQuality> HeroQualities;
  PALVEX_JSON_FIELDS(DF_HeroQualityWrap, HeroQualities)
};

// The fixed cost of unlocking one hero.
struct DF_HeroUnlockResource {
  struct Resource {
    int32_t ResourceId = 0;
    int32_t ResourceSubtypeId = 0;
    int32_t Amount = 0;
    PALVEX_JSON_FIELDS(Resource, ResourceId, ResourceSubtypeId, Amount)
  };
  int32_t HeroId = 0;
  std::vector<Resource> Resources;
  PALVEX_JSON_FIELDS(DF_HeroUnlockResource, HeroId, Resources)
};
struct DF_HeroUnlockResourceWrap {
  std::vector<DF_HeroUnlockResource> HeroUnlockResources;
  PALVEX_JSON_FIELDS(DF_HeroUnlockResourceWrap, HeroUnlockResources)
};

// `SkillType`, `SkillUsage` and `SkillHowTo` are Palvex::Define values; `HeroId` owns the skill.
struct DF_Skill {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  int32_t SkillType = 0;
  int32_t SkillUsage = 0;
  int32_t SkillHowTo = 0;
  std::string Image;
  std::string Prefab;
  int32_t HeroId = 0;
  int32_t HeroLevelToUnlock = 0;
  std::string HeroLevelToUpgradeFormula;
  int32_t MaxLevel = 0;
  PALVEX_JSON_FIELDS(DF_Skill, Id, Name, Desc, SkillType, SkillUsage, SkillHowTo, Image, Prefab, HeroId,
                     HeroLevelToUnlock, HeroLevelToUpgradeFormula, MaxLevel)
};
struct DF_SkillWrap {
  std::vector<DF_Skill> Skills;
  PALVEX_JSON_FIELDS(DF_SkillWrap, Skills)
};

// `OverlapType` is a SkillEffectOverlapType value.
struct DF_SkillEffect {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::string Image;
  std::string Prefab;
  int32_t OverlapType = 0;
  PALVEX_JSON_FIELDS(DF_SkillEffect, Id, Name, Desc, Image, Prefab, OverlapType)
};
struct DF_SkillEffectWrap {
  std::vector<DF_SkillEffect> SkillEffects;
  PALVEX_JSON_FIELDS(DF_SkillEffectWrap, SkillEffects)
};

struct DF_SkillAttribute {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  bool IsPercent = false;
  PALVEX_JSON_FIELDS(DF_SkillAttribute, Id, Name, Desc, IsPercent)
};
struct DF_SkillAttributeWrap {
  std::vector<DF_SkillAttribute> SkillAttributes;
  PALVEX_JSON_FIELDS(DF_SkillAttributeWrap, SkillAttributes)
};

// The attribute formulas (over "level") of one skill (tables/cost_rows.h).
struct DF_SkillAttributeValue {
  using AttributeValue = SkillAttributeValueFormula;
  int32_t SkillId = 0;
  std::vector<AttributeValue> AttributeValues;
  PALVEX_JSON_FIELDS(DF_SkillAttributeValue, SkillId, AttributeValues)
};
struct DF_SkillAttributeValueWrap {
  std::vector<DF_SkillAttributeValue> SkillAttributeValues;
  PALVEX_JSON_FIELDS(DF_SkillAttributeValueWrap, SkillAttributeValues)
};

// How a skill attribute changes a hero attribute.
struct DF_SkillAttributeHeroAttributeChange {
  int32_t SkillAttributeId = 0;
  int32_t HeroAttributeId = 0;
  std::string HeroAttributeValueChangeFormula;
  PALVEX_JSON_FIELDS(DF_SkillAttributeHeroAttributeChange, SkillAttributeId, HeroAttributeId,
                     HeroAttributeValueChangeFormula)
};
struct DF_SkillAttributeHeroAttributeChangeWrap {
  std::vector<DF_SkillAttributeHeroAttributeChange> SkillAttributeHeroAttributeChanges;
  PALVEX_JSON_FIELDS(DF_SkillAttributeHeroAttributeChangeWrap, SkillAttributeHeroAttributeChanges)
};

// Skill level-up costs for a range of levels, both ends inclusive.
struct DF_SkillLevelUpResource {
  using Resource = LevelResourceFormula;
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  std::vector<Resource> Resources;
  PALVEX_JSON_FIELDS(DF_SkillLevelUpResource, MinLevel, MaxLevel, Resources)
};
struct DF_SkillLevelUpResourceWrap {
  std::vector<DF_SkillLevelUpResource> SkillLevelUpResources;
  PALVEX_JSON_FIELDS(DF_SkillLevelUpResourceWrap, SkillLevelUpResources)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_DICTIONARY(Hero, "Hero", DF_Hero, DF_HeroWrap, Heroes, Id)
PALVEX_TABLE_ARRAY(Hero, "HeroLevelUpResource", DF_HeroLevelUpResource, DF_HeroLevelUpResourceWrap,
                   HeroLevelUpResources, "")
PALVEX_TABLE_DICTIONARY(Hero, "HeroStarUpResource", DF_HeroStarUpResource, DF_HeroStarUpResourceWrap,
                        HeroStarUpResources, HeroId)
PALVEX_TABLE_DICTIONARY(Hero, "HeroStarUpPlayerLevel", DF_HeroStarUpPlayerLevel, DF_HeroStarUpPlayerLevelWrap,
                        HeroStarUpPlayerLevels, Star)
// Attribute id n is row n - 1.
PALVEX_TABLE_ARRAY(Hero, "HeroAttribute", DF_HeroAttribute, DF_HeroAttributeWrap, HeroAttributes, "")
PALVEX_TABLE_DICTIONARY(Hero, "HeroAttributeValue", DF_HeroAttributeValue, DF_HeroAttributeValueWrap,
                        HeroAttributeValues, HeroId)
PALVEX_TABLE_DICTIONARY(Hero, "HeroCategory", DF_HeroCategory, DF_HeroCategoryWrap, HeroCategories, Id)
PALVEX_TABLE_DICTIONARY(Hero, "HeroQuality", DF_HeroQuality, DF_HeroQualityWrap, HeroQualities, Id)
PALVEX_TABLE_DICTIONARY(Hero, "HeroUnlockResource", DF_HeroUnlockResource, DF_HeroUnlockResourceWrap,
                        HeroUnlockResources, HeroId)
// Also every skill of a hero, in file order.
PALVEX_TABLE_DICTIONARY2(Hero, "Skill", DF_Skill, DF_SkillWrap, Skills, Id, Grouped, HeroId)
PALVEX_TABLE_DICTIONARY(Hero, "SkillEffect", DF_SkillEffect, DF_SkillEffectWrap, SkillEffects, Id)
PALVEX_TABLE_DICTIONARY(Hero, "SkillAttribute", DF_SkillAttribute, DF_SkillAttributeWrap, SkillAttributes, Id)
// Kept as the row's AttributeValues by skill id.
PALVEX_TABLE_DICTIONARY(Hero, "SkillAttributeValue", DF_SkillAttributeValue, DF_SkillAttributeValueWrap,
                        SkillAttributeValues, SkillId)
PALVEX_TABLE_DICTIONARY(Hero, "SkillAttributeHeroAttributeChange", DF_SkillAttributeHeroAttributeChange,
                        DF_SkillAttributeHeroAttributeChangeWrap, SkillAttributeHeroAttributeChanges,
                        SkillAttributeId)
PALVEX_TABLE_ARRAY(Hero, "SkillLevelUpResource", DF_SkillLevelUpResource, DF_SkillLevelUpResourceWrap,
                   SkillLevelUpResources, "")

using HeroTables =
    TableList<Data::DF_Hero, Data::DF_HeroLevelUpResource, Data::DF_HeroStarUpResource,
              Data::DF_HeroStarUpPlayerLevel, Data::DF_HeroAttribute, Data::DF_HeroAttributeValue,
              Data::DF_HeroCategory, Data::DF_HeroQuality, Data::DF_HeroUnlockResource, Data::DF_Skill,
              Data::DF_SkillEffect, Data::DF_SkillAttribute, Data::DF_SkillAttributeValue,
              Data::DF_SkillAttributeHeroAttributeChange, Data::DF_SkillLevelUpResource>;

}  // namespace Palvex::GameData::Tables
