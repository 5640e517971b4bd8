// AssetRestClient: the client of the server's "asset/" area: heroes and skills, the player record,
// owned resources, gears and chests, and the combat-energy harvest.
//
// Every operation builds its request record (fields in the record's order; GETs and the two
// empty-bodied POSTs, upgrade_player_level and harvest_combat_energy, send no body), awaits the
// base client's road, and on 200 applies the reply to the managers before the caller resumes,
// with no suspension in between; on any other status it changes nothing. The response is returned
// as received.
//
// A reply is converted whole first (ConvertData: consumed amounts negated, heroes, skills and
// gears computed from the tables) and applied after, so a reply that fails to convert (a gear or
// hero id the tables do not know) changes nothing and ends the call with the conversion's error.
// An error while applying (an owned-gear, unlocked-hero or unlocked-skill id the managers do not
// hold) ends the call with that error; the steps before it stay applied.
//
// What the operations leave alone: the three reads (unlocked heroes, owned resources, owned
// gears) change nothing, since the start-up loader installs them; the hero and gear level
// confirmations neither set the level nor spend, since the screens did that beforehand (the hero
// one adds only the skills the new level unlocked); nothing notifies an observer or shows
// anything. The quest counting and the achievement refreshes run after the change they measure.
// Nothing is saved here but the daily-quest cache (by the quest counting).
//
// Only the harvest raises no input blocker. Stateless; made per use. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/messages/account_asset_system.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class AssetRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* URLGetUnlockedHero = "asset/get_unlocked_heroes";
  static constexpr const char* URLUnlockHero = "asset/unlock_hero";
  static constexpr const char* URLUpgradeSkillLevel = "asset/upgrade_skill";
  static constexpr const char* URLUpgradeHeroLevel = "asset/upgrade_hero_level";
  static constexpr const char* URLUpgradeHeroStar = "asset/upgrade_hero_star";
  static constexpr const char* URLGetPlayerDetails = "asset/get_player_details";
  static constexpr const char* URLUpgradePlayerLevel = "asset/upgrade_player_level";
  static constexpr const char* UrlUpdateName = "asset/update_name";
  static constexpr const char* URLGetOwnedResources = "asset/get_owned_resources";
  static constexpr const char* URLGetOwnedGears = "asset/get_owned_gears";
  // {0}: the owned-gear id in plain decimal digits.
  static constexpr const char* URLGetOwnedGears2 = "asset/get_owned_gears?owned_gear_id={0}";
  static constexpr const char* URLWearGear = "asset/wear_gear";
  static constexpr const char* UrlWearAllGear = "asset/wear_all_gears";
  static constexpr const char* URLStripOffGear = "asset/strip_off_gear";
  static constexpr const char* UrlStripOffAllGear = "asset/strip_off_all_gears";
  static constexpr const char* URLUpgradeGearLevel = "asset/upgrade_gear";
  static constexpr const char* UrlUpgradeAllGear = "asset/upgrade_all_gears";
  static constexpr const char* URLCombineGear = "asset/combine_gears";
  static constexpr const char* URLGetOwnedChests = "asset/get_owned_chests";
  static constexpr const char* UrlOpenChest = "asset/open_chest";
  static constexpr const char* URLHarvestCombatEnergy = "asset/harvest_combat_energy";

  static const std::vector<std::string> URLIgnoreToPreventClickUntilResponseConn;

  template <class T>
  using Result = Kordan::RestClient::Response<T>;

  AssetRestClient() = default;

  const std::vector<std::string>& GetURLIgnoreToPreventClickUntilResponseConn() const override {
    return URLIgnoreToPreventClickUntilResponseConn;
  }

  // ---- heroes, skills and the player ----

  engine::Task<Result<Response::UnlockedHeroes>> GetUnlockedHeroes();
  // The hero and its skills as the reply describes them, then the cost; the HeroUnlock
  // achievement refreshed.
  engine::Task<Result<Response::UnlockedHeroSuccess>> UnlockHero(int32_t heroId);
  // The skill named by the argument takes the reply's level; then the cost.
  engine::Task<Result<Response::UpgradeSkillLevel>> UpgradeSkillLevel(int32_t unlockedSkillId);
  // The skills the reply lists that are not held yet are added; daily quest 4 and the HeroLevel
  // achievement.
  engine::Task<Result<Response::UpgradeHero>> UpgradeHeroLevel(int32_t unlockedHeroId, int32_t level);
  // The hero named by the argument takes the reply's star; then the cost and the HeroStar
  // achievement.
  engine::Task<Result<Response::UpgradeHero>> UpgradeHeroStar(int32_t unlockedHeroId, int32_t star);
  // PlayerInfo's id, name and level, in that order.
  engine::Task<Result<Response::Player>> GetPlayerDetails();
  // The level, then the cost, then the PlayerLevel achievement.
  engine::Task<Result<Response::UpgradePlayerLevel>> UpgradePlayerLevel();
  // PlayerInfo.Name takes the name sent.
  engine::Task<Result<Response::VoidResponse>> UpdateName(std::string newName);

  // ---- resources, gears, chests and combat energy ----

  engine::Task<Result<Response::OwnedResources>> GetOwnedResources();
  // All gears, or the one `ownedgearId` names.
  engine::Task<Result<Response::OwnedGears>> GetOwnedGears(std::optional<int32_t> ownedgearId = std::nullopt);
  // The body carries the hero's id first.
  engine::Task<Result<Response::WornGear>> WearGear(int32_t ownedGearId, int32_t unlockedHeroId);
  engine::Task<Result<Response::WornGears>> WearAllGear(int32_t unlockedHeroId);
  // `unlockedHeroId`: the hero that wears the gear now.
  engine::Task<Result<Response::StripOffGear>> StripOffGear(int32_t ownedGearId, int32_t unlockedHeroId);
  engine::Task<Result<Response::StripOffGears>> StripOffAllGear(int32_t unlockedHeroId);
  // Daily quest 3 and the GearLevel achievement; the gear and the resources are left alone.
  engine::Task<Result<Response::UpgradeGear>> UpgradeGearLevel(int32_t ownedGearId, int32_t levelReach);
  // Each gear replaced, the cost of the batch once, daily quest 3 once, the GearLevel achievement.
  engine::Task<Result<Response::UpgradeGears>> UpgradeAllGearLevel(int32_t unlockedHeroId);
  // The cost, then the consumed gears removed, then (only when it succeeded) the combined gear
  // replaces the held gear with its owned id.
  engine::Task<Result<Response::CombineGear>> CombineGear(int32_t primaryOwnedGearId,
                                                          std::vector<int32_t> secondaryOwnedGearIds, int32_t gemId);
  // The owned chest list replaced by a new one.
  engine::Task<Result<Response::OwnedChests>> GetOwnedChests();
  // The chest removed (if still held), the granted resources, the granted gears, then the cost.
  // Granted chests are not added here.
  engine::Task<Result<Response::OpenChest>> OpenChest(int32_t ownedChestId);
  // The harvest countdown restarted from the reply, and the amount added to combat energy.
  engine::Task<Result<Response::HarvestCombatEnergy>> HarvestCombatEnergy();
};

}  // namespace Palvex::RestClient
