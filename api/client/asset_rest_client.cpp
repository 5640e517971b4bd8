/*
 * Sends requests to the server and folds each successful reply into the process-wide
 * LocalDataManager. A changing call fills a request record, serialises it and hands the pending
 * POST to Send together with a lambda; Send awaits the reply and runs the lambda on it. The
 * methods are plain functions that return before the reply exists, so the lambdas capture by value
 * and look the managers up again when they run. Inside a lambda the order matters: conversions,
 * then manager changes, then quest counting and achievement refreshes, which depend on the new
 * state.
 */
#include "api/client/asset_rest_client.h"

#include <memory>
#include <utility>

#include "api/client/quest_ids.h"
#include "engine/platform/json.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace {

namespace Convert = Extension::ConvertData;
namespace Quest = QuestIds;
using GameData::LocalDataManager;
using OwnedGearPtr = std::shared_ptr<GameData::Data::OwnedGear>;

// Repeats the class's alias at namespace level, because a return type written before
// `AssetRestClient::` is not looked up in the class. Send, a free function, needs it too. Both
// aliases name the same type, so the definitions match their declarations.
template <class T>
using Result = Kordan::RestClient::Response<T>;

// These accessors fetch the singleton on every use, so a lambda that runs after the await works on
// the managers as they are then, not as they were when the request went out.
GameData::HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }
GameData::ResourceManager& Resources() { return LocalDataManager::Instance()->ResourceMng; }
GameData::Data::Player& PlayerInfo() { return LocalDataManager::Instance()->PlayerManager.PlayerInfo; }

// One action of a daily quest, up to its count (the cycle is saved when it counted).
void CountQuestAction(int32_t questId) {
  // Adds one action per call, so a lambda that calls it once counts one action however many levels
  // or gears the reply covers.
  LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(questId);
}
// The achievement category's completed value from the state as it is now.
void RefreshAchievement(int32_t achievementCategoryId) {
  // Has to come after the manager changes in a lambda; called earlier, it would measure the state
  // before the upgrade or unlock.
  LocalDataManager::Instance()->QuestManager.Achievement.RefreshMilestoneCompleted(achievementCategoryId);
}

// Replaces one gear at a time. An empty list changes nothing, and an error on the third gear
// leaves the first two replaced. The list is fully converted before the loop begins, since it is
// the argument, so a conversion error replaces none.
void ReplaceGears(const std::vector<OwnedGearPtr>& gears) {
  for (const OwnedGearPtr& gear : gears) Resources().ChangeOwnedGear(gear);
}

// The road of one call: the request, then on 200 `apply` with the reply, before the caller
// resumes. `apply` converts what it needs first and changes the managers after.
template <class R, class Apply>
engine::Task<Result<R>> Send(std::shared_ptr<PalvexBaseRestClient> keep,
                             engine::Task<Result<R>> call, Apply apply) {
  // `keep` is a by-value parameter and so lives in the coroutine frame: the client stays alive
  // across this await even if the caller has dropped its own pointer. An error thrown by the await
  // skips `apply`.
  Result<R> response = co_await call;
  // Only 200 exactly counts as success; even another 2xx status would leave the managers alone. If
  // `apply` throws, the co_return below is not reached and the caller gets the error instead of
  // the response, although the server has already carried out the request.
  if (response.HttpStatusCode == 200) apply(response.Data);
  co_return response;
}

}  // namespace

// Handed to the base class through the virtual getter. The URL is a constexpr constant, so the
// list does not depend on the order in which static objects of different files are initialised.
const std::vector<std::string> AssetRestClient::URLIgnoreToPreventClickUntilResponseConn = {URLHarvestCombatEnergy};

// ---- heroes, skills and the player ----

engine::Task<Result<Response::UnlockedHeroes>> AssetRestClient::GetUnlockedHeroes() {
  // There is nothing to apply, so the base client's task is returned directly without going
  // through Send.
  return HttpGet<Response::UnlockedHeroes>(URLGetUnlockedHero);
}

engine::Task<Result<Response::UnlockedHeroSuccess>> AssetRestClient::UnlockHero(int32_t heroId) {
  Request::UnlockHero request;
  request.hero_id = heroId;
  // The record is turned into JSON before this function returns, so the local `request` need not
  // outlive the call.
  return Send(KeepAlive(), HttpPost<Response::UnlockedHeroSuccess>(URLUnlockHero, engine::json::ToJson(request)),
              [](const Response::UnlockedHeroSuccess& reply) {
                // One reply record yields two results: the hero entry and, separately, its skills,
                // which the hero manager takes through different calls.
                auto hero = Convert::ConvertToUnlockedHero(reply.unlocked_hero);
                auto skills = Convert::ConvertToUnlockedSkill(reply.unlocked_hero);
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                Heroes().AddUnlockedHero(hero);
                Heroes().AddUnlockedSkill(skills);
                // Costs arrive here already negative, so spending and granting share one call: a
                // cost of 50 becomes -50 and turns 200 held into 150.
                Resources().ChangeOwnedResouces(consumed);
                RefreshAchievement(Quest::kAchievementHeroUnlock);
              });
}

engine::Task<Result<Response::UpgradeSkillLevel>> AssetRestClient::UpgradeSkillLevel(int32_t unlockedSkillId) {
  Request::UpgradeSkillLevel request;
  request.unlocked_skill_id = unlockedSkillId;
  return Send(KeepAlive(),
              HttpPost<Response::UpgradeSkillLevel>(URLUpgradeSkillLevel, engine::json::ToJson(request)),
              [unlockedSkillId](const Response::UpgradeSkillLevel& reply) {
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // The level is the reply's absolute value, not an increment, so applying it does
                // not depend on the level held before. The lookup comes before the spending: an id
                // that is not held ends the call with the cost still unapplied.
                Heroes().GetUnlockedSkill(unlockedSkillId)->SetLevel(reply.upgraded_skill.level);
                Resources().ChangeOwnedResouces(consumed);
              });
}

engine::Task<Result<Response::UpgradeHero>> AssetRestClient::UpgradeHeroLevel(int32_t unlockedHeroId, int32_t level) {
  Request::UpgradeHeroLevel request;
  request.unlocked_hero_id = unlockedHeroId;
  // `max_level` carries the level to reach, not the number of levels gained.
  request.max_level = level;
  return Send(KeepAlive(), HttpPost<Response::UpgradeHero>(URLUpgradeHeroLevel, engine::json::ToJson(request)),
              [](const Response::UpgradeHero& reply) {
                // Only the skills are taken from the reply. Applying its level or cost here as
                // well would repeat what the caller has already done, and the cost would be spent
                // twice.
                auto skills = Convert::ConvertToUnlockedSkill(reply.upgraded_hero);
                Heroes().AddUnlockedSkill(skills);
                // One request is one action: going from level 5 to 12 in a single call counts
                // once, not seven times.
                CountQuestAction(Quest::kQuestUpgradeHeroLevel);
                RefreshAchievement(Quest::kAchievementHeroLevel);
              });
}

engine::Task<Result<Response::UpgradeHero>> AssetRestClient::UpgradeHeroStar(int32_t unlockedHeroId, int32_t star) {
  Request::UpgradeHeroStar request;
  request.unlocked_hero_id = unlockedHeroId;
  request.max_star = star;
  return Send(KeepAlive(), HttpPost<Response::UpgradeHero>(URLUpgradeHeroStar, engine::json::ToJson(request)),
              [unlockedHeroId](const Response::UpgradeHero& reply) {
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // Only the star is copied from the reply's hero; the held hero object and its
                // other fields stay. Unlike the level upgrade, this one applies the cost itself
                // and counts no quest action.
                Heroes().GetUnlockedHero(unlockedHeroId)->SetStar(reply.upgraded_hero.star);
                Resources().ChangeOwnedResouces(consumed);
                RefreshAchievement(Quest::kAchievementHeroStar);
              });
}

engine::Task<Result<Response::Player>> AssetRestClient::GetPlayerDetails() {
  return Send(KeepAlive(), HttpGet<Response::Player>(URLGetPlayerDetails), [](const Response::Player& reply) {
    // A reference to the live record, so the three assignments take effect in place and the
    // player's other fields keep their values.
    GameData::Data::Player& player = PlayerInfo();
    player.Id = reply.player_id;
    player.Name = reply.name;
    player.Level = reply.level;
  });
}

engine::Task<Result<Response::UpgradePlayerLevel>> AssetRestClient::UpgradePlayerLevel() {
  return Send(KeepAlive(), HttpPost<Response::UpgradePlayerLevel>(URLUpgradePlayerLevel, std::string()),
              [](const Response::UpgradePlayerLevel& reply) {
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // Set before the achievement refresh below, which would otherwise work from the
                // old level.
                PlayerInfo().Level = reply.level;
                Resources().ChangeOwnedResouces(consumed);
                RefreshAchievement(Quest::kAchievementPlayerLevel);
              });
}

engine::Task<Result<Response::VoidResponse>> AssetRestClient::UpdateName(std::string newName) {
  Request::UpdateName request;
  // Copied, not moved, because the lambda below needs the name too. The order in which the
  // arguments of Send are evaluated is unspecified, so the JSON must not depend on `newName`,
  // which the capture may already have emptied.
  request.new_name = newName;
  // The reply carries no name, so the lambda keeps the one that was sent until the server accepts
  // it.
  return Send(KeepAlive(), HttpPost<Response::VoidResponse>(UrlUpdateName, engine::json::ToJson(request)),
              [newName = std::move(newName)](const Response::VoidResponse&) { PlayerInfo().Name = newName; });
}

// ---- resources, gears, chests and combat energy ----

engine::Task<Result<Response::OwnedResources>> AssetRestClient::GetOwnedResources() {
  return HttpGet<Response::OwnedResources>(URLGetOwnedResources);
}

engine::Task<Result<Response::OwnedGears>> AssetRestClient::GetOwnedGears(std::optional<int32_t> ownedgearId) {
  // Only an absent id asks for the whole list; an id of 0 is still a value and goes into the
  // query.
  if (!ownedgearId) return HttpGet<Response::OwnedGears>(URLGetOwnedGears);
  std::string url = URLGetOwnedGears2;
  // Replaces the three characters of "{0}": id 42 gives "asset/get_owned_gears?owned_gear_id=42".
  // The constant must keep its placeholder, since without it `find` returns npos and `replace`
  // throws std::out_of_range.
  url.replace(url.find("{0}"), 3, std::to_string(*ownedgearId));
  return HttpGet<Response::OwnedGears>(std::move(url));
}

engine::Task<Result<Response::WornGear>> AssetRestClient::WearGear(int32_t ownedGearId, int32_t unlockedHeroId) {
  Request::WearGear request;
  request.unlocked_hero_id = unlockedHeroId;
  request.owned_gear_id = ownedGearId;
  return Send(KeepAlive(), HttpPost<Response::WornGear>(URLWearGear, engine::json::ToJson(request)),
              [](const Response::WornGear& reply) { ReplaceGears({Convert::ConvertToOwnedGear(reply.worn_gear)}); });
}

engine::Task<Result<Response::WornGears>> AssetRestClient::WearAllGear(int32_t unlockedHeroId) {
  Request::WearGears request;
  request.unlocked_hero_id = unlockedHeroId;
  return Send(KeepAlive(), HttpPost<Response::WornGears>(UrlWearAllGear, engine::json::ToJson(request)),
              [](const Response::WornGears& reply) { ReplaceGears(Convert::ConvertToOwnedGear(reply.worn_gears)); });
}

engine::Task<Result<Response::StripOffGear>> AssetRestClient::StripOffGear(int32_t ownedGearId, int32_t unlockedHeroId) {
  // Taking a gear off needs the same two ids as putting it on, so the record type is shared and
  // only the URL tells the server which is meant. StripOffAllGear shares WearAllGear's record in
  // the same way.
  Request::WearGear request;
  request.unlocked_hero_id = unlockedHeroId;
  request.owned_gear_id = ownedGearId;
  return Send(KeepAlive(), HttpPost<Response::StripOffGear>(URLStripOffGear, engine::json::ToJson(request)),
              [](const Response::StripOffGear& reply) {
                ReplaceGears({Convert::ConvertToOwnedGear(reply.stripped_off_gear)});
              });
}

engine::Task<Result<Response::StripOffGears>> AssetRestClient::StripOffAllGear(int32_t unlockedHeroId) {
  Request::WearGears request;
  request.unlocked_hero_id = unlockedHeroId;
  return Send(KeepAlive(), HttpPost<Response::StripOffGears>(UrlStripOffAllGear, engine::json::ToJson(request)),
              [](const Response::StripOffGears& reply) {
                ReplaceGears(Convert::ConvertToOwnedGear(reply.stripped_off_gears));
              });
}

engine::Task<Result<Response::UpgradeGear>> AssetRestClient::UpgradeGearLevel(int32_t ownedGearId, int32_t levelReach) {
  Request::UpgradeGearLevel request;
  request.owned_gear_id = ownedGearId;
  request.max_level = levelReach;
  return Send(KeepAlive(), HttpPost<Response::UpgradeGear>(URLUpgradeGearLevel, engine::json::ToJson(request)),
              [](const Response::UpgradeGear&) {
                // The reply is not read at all; its arrival with status 200 is the confirmation
                // that lets the action count.
                CountQuestAction(Quest::kQuestUpgradeGearLevel);
                RefreshAchievement(Quest::kAchievementGearLevel);
              });
}

engine::Task<Result<Response::UpgradeGears>> AssetRestClient::UpgradeAllGearLevel(int32_t unlockedHeroId) {
  Request::UpgradeGearLevels request;
  request.unlocked_hero_id = unlockedHeroId;
  return Send(KeepAlive(), HttpPost<Response::UpgradeGears>(UrlUpgradeAllGear, engine::json::ToJson(request)),
              [](const Response::UpgradeGears& reply) {
                auto gears = Convert::ConvertToOwnedGear(reply.upgraded_gears);
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // Unlike the single-gear upgrade, the batch installs the gears and the cost from
                // the reply. Six upgraded gears mean six replacements but one cost list and one
                // quest action.
                ReplaceGears(gears);
                Resources().ChangeOwnedResouces(consumed);
                CountQuestAction(Quest::kQuestUpgradeGearLevel);
                RefreshAchievement(Quest::kAchievementGearLevel);
              });
}

engine::Task<Result<Response::CombineGear>> AssetRestClient::CombineGear(int32_t primaryOwnedGearId,
                                                                        std::vector<int32_t> secondaryOwnedGearIds,
                                                                        int32_t gemId) {
  Request::CombineGear request;
  request.main_owned_gear_id = primaryOwnedGearId;
  request.sub_owned_gear_ids = std::move(secondaryOwnedGearIds);
  request.gem_id = gemId;
  return Send(KeepAlive(), HttpPost<Response::CombineGear>(URLCombineGear, engine::json::ToJson(request)),
              [](const Response::CombineGear& reply) {
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // A failed combination's gear record is not read.
                OwnedGearPtr combined = reply.is_succeeded ? Convert::ConvertToOwnedGear(reply.combined_gear) : nullptr;
                // Applied whether or not the combination succeeded, as is the removal below: a
                // failed attempt still uses up what the reply lists as consumed.
                Resources().ChangeOwnedResouces(consumed);
                // The ids come from the reply, not from the request, so the server decides which
                // gears are gone. If it lists 11 and 12, those two leave the list, and on success
                // the gear returned is then written over its held entry.
                Resources().RemoveOwnedGears(reply.consumed_gear_ids);
                if (combined) Resources().ChangeOwnedGear(combined);
              });
}

engine::Task<Result<Response::OwnedChests>> AssetRestClient::GetOwnedChests() {
  return Send(KeepAlive(), HttpGet<Response::OwnedChests>(URLGetOwnedChests), [](const Response::OwnedChests& reply) {
    // The new list is built completely before the pointer is swapped. Code that kept the earlier
    // shared pointer goes on seeing the old list, so it has to be fetched again from the manager
    // after this call.
    auto chests = std::make_shared<GameData::Data::OwnedChestData>(Convert::ConvertToOwnedChest(reply.owned_chests));
    Resources().OwnedChestData = std::move(chests);
  });
}

engine::Task<Result<Response::OpenChest>> AssetRestClient::OpenChest(int32_t ownedChestId) {
  Request::OpenChest request;
  request.owned_chest_id = ownedChestId;
  return Send(KeepAlive(), HttpPost<Response::OpenChest>(UrlOpenChest, engine::json::ToJson(request)),
              [](const Response::OpenChest& reply) {
                auto resources = Convert::ConvertToResource(reply.claimed_goods.claimed_resources);
                auto gears = Convert::ConvertToOwnedGear(reply.claimed_goods.claimed_gears);
                auto consumed = Convert::ConvertConsumedResource(reply.consumed_resources);
                // Needs a chest list to be installed already, since the pointer is dereferenced.
                // The chest to remove is the one the reply names, not the argument.
                Resources().OwnedChestData->CheckNRemoveOwnedChest(reply.consumed_chest_id);
                // Grants go in before the cost, so a resource found in both does not dip on the
                // way: 10 held, 30 granted and 20 spent runs 40, then 20, rather than starting
                // with -10.
                Resources().ChangeOwnedResouces(resources);
                Resources().AddOwnedGears(gears);
                Resources().ChangeOwnedResouces(consumed);
              });
}

engine::Task<Result<Response::HarvestCombatEnergy>> AssetRestClient::HarvestCombatEnergy() {
  return Send(KeepAlive(), HttpPost<Response::HarvestCombatEnergy>(URLHarvestCombatEnergy, std::string()),
              [](const Response::HarvestCombatEnergy& reply) {
                GameData::Data::TimeCountdown countdown(reply.seconds_until_next_harvest);
                Resources().HarvestCombatEnergy.TimeCountdown = countdown;
                // `harvest_amount` is a difference, not a new total: 5 held and 3 harvested make
                // 8.
                Resources().ChangeOwnedResouce(GameData::Data::Resource{
                    ::Palvex::Define::Id(::Palvex::Define::Resource::CombatEnergy), 0, reply.harvest_amount});
              });
}

}  // namespace Palvex::RestClient
