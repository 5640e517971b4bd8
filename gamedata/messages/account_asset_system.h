// Message records of the "account/", "asset/" and "system/" areas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/messages/define.h"
#include "gamedata/messages/shared.h"

namespace Palvex::RestClient::Request {

// ---- account ----

// POST "account/register_device".
struct RegisterDevice {
  std::string model;
  std::string name;
  std::string uuid;
  std::string os;
  PALVEX_JSON_FIELDS(RegisterDevice, model, name, uuid, os)
};

// POST "account/register_user". `utc_offset` is "UTC", a sign ("+" for zero), two-digit hours,
// ":" and two-digit minutes.
struct RegisterUser {
  std::string device_uuid;
  std::string app_version;
  std::string utc_offset;
  PALVEX_JSON_FIELDS(RegisterUser, device_uuid, app_version, utc_offset)
};

// POST "account/device_login".
struct DeviceLogin {
  std::string device_uuid;
  std::string app_version;
  PALVEX_JSON_FIELDS(DeviceLogin, device_uuid, app_version)
};

// POST "account/external_login".
struct ExternalLogin {
  Define::ExternalLoginProvider provider = Define::ExternalLoginProvider::None;
  std::string device_uuid;
  std::string app_version;
  std::vector<MetaData> meta_data;
  PALVEX_JSON_FIELDS(ExternalLogin, provider, device_uuid, app_version, meta_data)
};

// POST "account/bind_account".
struct BindAccount {
  Define::ExternalLoginProvider provider = Define::ExternalLoginProvider::None;
  std::vector<MetaData> meta_data;
  PALVEX_JSON_FIELDS(BindAccount, provider, meta_data)
};

// POST "account/force_renew_token".
struct ForceRenewToken {
  std::string app_version;
  PALVEX_JSON_FIELDS(ForceRenewToken, app_version)
};

// ---- asset ----

// POST "asset/update_name".
struct UpdateName {
  std::string new_name;
  PALVEX_JSON_FIELDS(UpdateName, new_name)
};

// POST "asset/unlock_hero".
struct UnlockHero {
  int32_t hero_id = 0;
  PALVEX_JSON_FIELDS(UnlockHero, hero_id)
};

// POST "asset/upgrade_hero_level": `max_level` is the final level the local level-ups reached.
struct UpgradeHeroLevel {
  int32_t unlocked_hero_id = 0;
  int32_t max_level = 0;
  PALVEX_JSON_FIELDS(UpgradeHeroLevel, unlocked_hero_id, max_level)
};

// POST "asset/upgrade_hero_star": `max_star` is one above the current grade.
struct UpgradeHeroStar {
  int32_t unlocked_hero_id = 0;
  int32_t max_star = 0;
  PALVEX_JSON_FIELDS(UpgradeHeroStar, unlocked_hero_id, max_star)
};

// POST "asset/upgrade_skill".
struct UpgradeSkillLevel {
  int32_t unlocked_skill_id = 0;
  PALVEX_JSON_FIELDS(UpgradeSkillLevel, unlocked_skill_id)
};

// POST "asset/wear_gear" and "asset/strip_off_gear".
struct WearGear {
  int32_t unlocked_hero_id = 0;
  int32_t owned_gear_id = 0;
  PALVEX_JSON_FIELDS(WearGear, unlocked_hero_id, owned_gear_id)
};

// POST "asset/wear_all_gears" and "asset/strip_off_all_gears".
struct WearGears {
  int32_t unlocked_hero_id = 0;
  PALVEX_JSON_FIELDS(WearGears, unlocked_hero_id)
};

// POST "asset/upgrade_gear": `max_level` is the final level the local level-ups reached.
struct UpgradeGearLevel {
  int32_t owned_gear_id = 0;
  int32_t max_level = 0;
  PALVEX_JSON_FIELDS(UpgradeGearLevel, owned_gear_id, max_level)
};

// POST "asset/upgrade_all_gears".
struct UpgradeGearLevels {
  int32_t unlocked_hero_id = 0;
  PALVEX_JSON_FIELDS(UpgradeGearLevels, unlocked_hero_id)
};

// POST "asset/combine_gears".
struct CombineGear {
  int32_t main_owned_gear_id = 0;
  std::vector<int32_t> sub_owned_gear_ids;
  int32_t gem_id = 0;
  PALVEX_JSON_FIELDS(CombineGear, main_owned_gear_id, sub_owned_gear_ids, gem_id)
};

// POST "asset/open_chest".
struct OpenChest {
  int32_t owned_chest_id = 0;
  PALVEX_JSON_FIELDS(OpenChest, owned_chest_id)
};

// ---- system ----

// POST "system/check_update".
struct CheckUpdate {
  std::string app_version;
  PALVEX_JSON_FIELDS(CheckUpdate, app_version)
};

// POST "system/report_client_bug"; `salt_indices` are chosen by the client.
struct ReportClientBug {
  std::string app_version;
  std::vector<int32_t> salt_indices;
  std::string magic_hash;
  std::string log_type;
  std::string condition;
  std::string stack_trace;
  std::string device_uuid;
  int32_t player_id = 0;
  PALVEX_JSON_FIELDS(ReportClientBug, app_version, salt_indices, magic_hash, log_type, condition, stack_trace,
                     device_uuid, player_id)
};

// POST "system/report_server_bug"; `salt_indices` are chosen by the client.
struct ReportServerBug {
  std::vector<int32_t> salt_indices;
  std::string magic_hash;
  int32_t player_id = 0;
  std::string app_version;
  std::string server_version;
  std::string device_uuid;
  std::string url;
  std::string request_body;
  std::string response_body;
  int32_t status_code = 0;
  int32_t error_code = 0;
  PALVEX_JSON_FIELDS(ReportServerBug, salt_indices, magic_hash, player_id, app_version, server_version, device_uuid,
                     url, request_body, response_body, status_code, error_code)
};

}  // namespace Palvex::RestClient::Request

namespace Palvex::RestClient::Response {

// ---- account ----

// The answer of every token call ("account/renew_token", "force_renew_token", "device_login",
// "register_user", "external_login", "bind_account").
struct TokenResponse {
  std::string token;
  PALVEX_JSON_FIELDS(TokenResponse, token)
};

// GET "account/get_account". A `code` other than the stored one means another account.
struct AccInfo {
  struct BoundAcc {
    Define::ExternalLoginProvider provider = Define::ExternalLoginProvider::None;
    std::string name;
    std::string email;
    std::string external_user_id;
    PALVEX_JSON_FIELDS(BoundAcc, provider, name, email, external_user_id)
  };
  std::string code;
  std::vector<BoundAcc> bound;
  PALVEX_JSON_FIELDS(AccInfo, code, bound)
};

// ---- asset: player ----

// GET "asset/get_player_details".
struct Player {
  int32_t player_id = 0;
  int32_t level = 0;
  std::string name;
  PALVEX_JSON_FIELDS(Player, player_id, level, name)
};

// POST "asset/upgrade_player_level".
struct UpgradePlayerLevel {
  std::vector<Resource> consumed_resources;
  int32_t level = 0;
  PALVEX_JSON_FIELDS(UpgradePlayerLevel, consumed_resources, level)
};

// ---- asset: resources ----

// GET "asset/get_owned_resources".
struct OwnedResources {
  std::vector<Resource> owned_resources;
  PALVEX_JSON_FIELDS(OwnedResources, owned_resources)
};

// POST "asset/harvest_combat_energy".
struct HarvestCombatEnergy {
  int32_t seconds_until_next_harvest = 0;
  int32_t harvest_amount = 0;
  PALVEX_JSON_FIELDS(HarvestCombatEnergy, seconds_until_next_harvest, harvest_amount)
};

// ---- asset: heroes and skills ----

// GET "asset/get_unlocked_heroes".
struct UnlockedHeroes {
  std::vector<UnlockedHero> unlocked_heroes;
  PALVEX_JSON_FIELDS(UnlockedHeroes, unlocked_heroes)
};

// POST "asset/unlock_hero".
struct UnlockedHeroSuccess {
  UnlockedHero unlocked_hero;
  std::vector<Resource> consumed_resources;
  PALVEX_JSON_FIELDS(UnlockedHeroSuccess, unlocked_hero, consumed_resources)
};

// POST "asset/upgrade_hero_level" and "asset/upgrade_hero_star".
struct UpgradeHero {
  UnlockedHero upgraded_hero;
  std::vector<Resource> consumed_resources;
  PALVEX_JSON_FIELDS(UpgradeHero, upgraded_hero, consumed_resources)
};

// POST "asset/upgrade_skill".
struct UpgradeSkillLevel {
  UnlockedSkill upgraded_skill;
  std::vector<Resource> consumed_resources;
  PALVEX_JSON_FIELDS(UpgradeSkillLevel, upgraded_skill, consumed_resources)
};

// ---- asset: gears ----

// GET "asset/get_owned_gears" (all gears, or the one the query names).
struct OwnedGears {
  std::vector<OwnedGear> owned_gears;
  PALVEX_JSON_FIELDS(OwnedGears, owned_gears)
};

// POST "asset/wear_gear".
struct WornGear {
  OwnedGear worn_gear;
  PALVEX_JSON_FIELDS(WornGear, worn_gear)
};

// POST "asset/wear_all_gears".
struct WornGears {
  std::vector<OwnedGear> worn_gears;
  PALVEX_JSON_FIELDS(WornGears, worn_gears)
};

// POST "asset/strip_off_gear".
struct StripOffGear {
  OwnedGear stripped_off_gear;
  PALVEX_JSON_FIELDS(StripOffGear, stripped_off_gear)
};

// POST "asset/strip_off_all_gears".
struct StripOffGears {
  std::vector<OwnedGear> stripped_off_gears;
  PALVEX_JSON_FIELDS(StripOffGears, stripped_off_gears)
};

// POST "asset/upgrade_gear".
struct UpgradeGear {
  OwnedGear upgraded_gear;
  std::vector<Resource> consumed_resources;
  PALVEX_JSON_FIELDS(UpgradeGear, upgraded_gear, consumed_resources)
};

// POST "asset/upgrade_all_gears".
struct UpgradeGears {
  std::vector<OwnedGear> upgraded_gears;
  std::vector<Resource> consumed_resources;
  PALVEX_JSON_FIELDS(UpgradeGears, upgraded_gears, consumed_resources)
};

// POST "asset/combine_gears".
struct CombineGear {
  OwnedGear combined_gear;
  std::vector<Resource> consumed_resources;
  std::vector<int32_t> consumed_gear_ids;
  bool is_succeeded = false;
  PALVEX_JSON_FIELDS(CombineGear, combined_gear, consumed_resources, consumed_gear_ids, is_succeeded)
};

// ---- asset: chests ----

// GET "asset/get_owned_chests".
struct OwnedChests {
  std::vector<OwnedChest> owned_chests;
  PALVEX_JSON_FIELDS(OwnedChests, owned_chests)
};

// POST "asset/open_chest".
struct OpenChest {
  ClaimedGood claimed_goods;
  std::vector<Resource> consumed_resources;
  int32_t consumed_chest_id = 0;
  PALVEX_JSON_FIELDS(OpenChest, claimed_goods, consumed_resources, consumed_chest_id)
};

// ---- system ----

// POST "system/check_update".
struct AppUpdate {
  std::string app_version;
  std::string server_version;
  bool is_latest = false;
  bool is_compatible = false;
  PALVEX_JSON_FIELDS(AppUpdate, app_version, server_version, is_latest, is_compatible)
};

// GET "system/get_server_status". `current_status` is a Palvex::Define::ServerStatus value
// (UnderMaintenance 0, Normal 1).
struct ServerStatus {
  int32_t current_status = 0;
  int32_t seconds_until_completion = 0;
  PALVEX_JSON_FIELDS(ServerStatus, current_status, seconds_until_completion)
};

}  // namespace Palvex::RestClient::Response
