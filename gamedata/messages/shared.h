// Server message records that several areas share.
//
// Every record is one JSON object whose members are its snake_case fields, in declared order
// (the order a request body writes them). A missing member leaves its field at the default;
// unknown members are ignored. `std::optional` arrays are those whose absence differs from empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/resource.h"
#include "gamedata/core/define.h"

namespace Palvex::RestClient::Response {

// `resource_id` is a Palvex::Define::Resource value; `amount` is positive also in consumed lists.
struct Resource {
  int32_t resource_id = 0;
  int32_t resource_subtype_id = 0;
  int32_t amount = 0;
  // The game record: the three values as they are (the amount keeps its sign).
  explicit operator GameData::Data::Resource() const { return {resource_id, resource_subtype_id, amount}; }
  PALVEX_JSON_FIELDS(Resource, resource_id, resource_subtype_id, amount)
};

// A gear offered or previewed, not owned yet.
struct Gear {
  int32_t gear_id = 0;
  int32_t level = 0;
  int32_t gear_quality_id = 0;
  PALVEX_JSON_FIELDS(Gear, gear_id, level, gear_quality_id)
};

// `worn_unlocked_hero_id` is 0 when nobody wears the gear.
struct OwnedGear {
  int32_t owned_gear_id = 0;
  int32_t gear_id = 0;
  int32_t level = 0;
  int32_t gear_quality_id = 0;
  int32_t worn_unlocked_hero_id = 0;
  PALVEX_JSON_FIELDS(OwnedGear, owned_gear_id, gear_id, level, gear_quality_id, worn_unlocked_hero_id)
};

struct OwnedChest {
  int32_t owned_chest_id = 0;
  int32_t chest_id = 0;
  int32_t seconds_until_expired = 0;
  // A granted chest as it travels in a reward's resources: one of kind Chest with the chest id as
  // sub-kind, whatever its owned id and time left.
  explicit operator GameData::Data::Resource() const {
    return {Palvex::Define::Id(Palvex::Define::Resource::Chest), chest_id, 1};
  }
  PALVEX_JSON_FIELDS(OwnedChest, owned_chest_id, chest_id, seconds_until_expired)
};

struct UnlockedSkill {
  int32_t unlocked_skill_id = 0;
  int32_t skill_id = 0;
  int32_t level = 0;
  PALVEX_JSON_FIELDS(UnlockedSkill, unlocked_skill_id, skill_id, level)
};

struct UnlockedHero {
  int32_t unlocked_hero_id = 0;
  int32_t hero_id = 0;
  int32_t level = 0;
  int32_t star = 0;
  std::vector<UnlockedSkill> unlocked_skills;
  PALVEX_JSON_FIELDS(UnlockedHero, unlocked_hero_id, hero_id, level, star, unlocked_skills)
};

// The goods granted by a claim. Gears arrive owned, with their new server ids; `claimed_chests`
// may be missing.
struct ClaimedGood {
  std::vector<Resource> claimed_resources;
  std::vector<OwnedGear> claimed_gears;
  std::optional<std::vector<OwnedChest>> claimed_chests;
  PALVEX_JSON_FIELDS(ClaimedGood, claimed_resources, claimed_gears, claimed_chests)
};

// Goods shown before they are claimed. `reviewed_gears` is missing in a preview made by
// CreateReviewGood.
struct ReviewedGood {
  std::vector<Resource> reviewed_resources;
  std::optional<std::vector<Gear>> reviewed_gears;

  // A preview of one resource, for showing a single amount through the reward widgets.
  static ReviewedGood CreateReviewGood(int32_t resourceId, int32_t resourceSubtpeId, int32_t amount);

  PALVEX_JSON_FIELDS(ReviewedGood, reviewed_resources, reviewed_gears)
};

struct ShopQuoteGoods {
  std::vector<Resource> quoted_resources;
  std::vector<Gear> quoted_gears;
  PALVEX_JSON_FIELDS(ShopQuoteGoods, quoted_resources, quoted_gears)
};

// Gears bought arrive owned, with their new server ids.
struct ShopPurchasedGoods {
  std::vector<Resource> purchased_resources;
  std::vector<OwnedGear> purchased_gears;
  PALVEX_JSON_FIELDS(ShopPurchasedGoods, purchased_resources, purchased_gears)
};

// The proof material the server issues when a battle starts: indices (0 to 15) into the shared
// salt list, and the battle token.
struct MagicMeta {
  std::vector<int32_t> salt_indices;
  std::string magic_token;
  PALVEX_JSON_FIELDS(MagicMeta, salt_indices, magic_token)
};

struct SquadPosition {
  int32_t unlocked_hero_id = 0;
  int32_t position = 0;
  PALVEX_JSON_FIELDS(SquadPosition, unlocked_hero_id, position)
};

struct ArenaPlayerInfo {
  int32_t player_id = 0;
  int32_t level = 0;
  std::string name;
  PALVEX_JSON_FIELDS(ArenaPlayerInfo, player_id, level, name)
};

struct ArenaRankInfo {
  int32_t rank = 0;
  int32_t score = 0;
  PALVEX_JSON_FIELDS(ArenaRankInfo, rank, score)
};

// A hero of another player's squad in short form (star before level).
struct HeroSquadElement {
  int32_t hero_id = 0;
  int32_t star = 0;
  int32_t level = 0;
  int32_t position = 0;
  PALVEX_JSON_FIELDS(HeroSquadElement, hero_id, star, level, position)
};

// A hero of an opponent's squad with everything a fight needs.
struct OpponentSquadFullDetail {
  // Level before star, the reverse of HeroSquadElement.
  struct Hero {
    int32_t hero_id = 0;
    int32_t level = 0;
    int32_t star = 0;
    int32_t position = 0;
    PALVEX_JSON_FIELDS(Hero, hero_id, level, star, position)
  };
  struct Gear {
    int32_t gear_id = 0;
    int32_t level = 0;
    int32_t gear_quality_id = 0;
    PALVEX_JSON_FIELDS(Gear, gear_id, level, gear_quality_id)
  };
  struct Skill {
    int32_t skill_id = 0;
    int32_t level = 0;
    PALVEX_JSON_FIELDS(Skill, skill_id, level)
  };
  Hero hero;
  std::vector<Gear> gears;
  std::vector<Skill> skills;
  PALVEX_JSON_FIELDS(OpponentSquadFullDetail, hero, gears, skills)
};

struct QuestClaim {
  int32_t quest_task_id = 0;
  bool is_claimed = false;
  PALVEX_JSON_FIELDS(QuestClaim, quest_task_id, is_claimed)
};

struct QuestMilestoneClaim {
  int32_t quest_milestone_id = 0;
  bool is_claimed = false;
  PALVEX_JSON_FIELDS(QuestMilestoneClaim, quest_milestone_id, is_claimed)
};

// The response of calls whose reply body is not read.
struct VoidResponse {
  PALVEX_JSON_EMPTY(VoidResponse)
};

}  // namespace Palvex::RestClient::Response

namespace Palvex::RestClient::Request {

// A name and value reported by the platform sign-in. Creation with a missing key or value fails
// with an argument-null error naming it, the key tested first.
struct MetaData {
  std::string key;
  std::string value;

  MetaData() = default;
  MetaData(std::optional<std::string> key, std::optional<std::string> value);

  PALVEX_JSON_FIELDS(MetaData, key, value)
};

}  // namespace Palvex::RestClient::Request
