/*
 * Fetches parts of the player's server data, at loading time or when a new level opens a feature.
 * LoadShop and LoadDailyReward convert the replies and store them in the local managers
 * themselves; the arena, quest and battle loads only wait for their calls and leave the replies
 * unread. CheckToCallUpgradePlayerLevel leads into CheckLevelUpCrossFeature, which picks the loads
 * for the features just opened. Each load makes its own OneUseClient, which lives as long as the
 * coroutine.
 */
#include "api/startup/api_call_helper.h"

#include <utility>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "api/client/asset_rest_client.h"
#include "api/client/battle_rest_client.h"
#include "api/client/quest_rest_client.h"
#include "api/client/reward_rest_client.h"
#include "api/client/shop_rest_client.h"
#include "api/startup/one_use_client.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/system_config_manager.h"

namespace Palvex::Common {

namespace {

using Define::FeatureUnlock;
namespace ConvertData = Extension::ConvertData;
using GameData::LocalDataManager;

LocalDataManager& Data() { return *LocalDataManager::Instance(); }

// A call whose reply is not read here, as a task of nothing, so that calls of different replies
// are awaited as one group.
template <class T>
engine::Task<void> Discard(engine::Task<Kordan::RestClient::Response<T>> call) {
  (void)co_await call;
}

}  // namespace

// Loads exchange, store and market strictly one after the other. The first reply other than 200
// ends the load: sections already stored stay, later ones keep their old content. The caller gets
// no sign of it, as the task carries no result.
engine::Task<void> APICallHelper::LoadShop() {
  OneUseClient<RestClient::ShopRestClient> client;
  GameData::ShopManager& shop = Data().ShopManager;

  auto exchange = co_await client->ListAllExchangeQuote();
  if (exchange.HttpStatusCode != 200) co_return;
  shop.Exchange.Quotes = ConvertData::ConvertToExchangeQuote(exchange.Data.quotes);
  shop.SaveExchangeToDisk();

  auto store = co_await client->ListAllStoreQuote();
  if (store.HttpStatusCode != 200) co_return;
  shop.StoreQuotes = ConvertData::ConvertToStoreQuote(store.Data.quotes);
  shop.SaveStoreToDisk();

  auto cycle = co_await client->GetMarketRefreshCycle();
  if (cycle.HttpStatusCode != 200) co_return;
  // Only set in memory at this point; the market is written to disk further down, together with
  // the quotes of this cycle.
  shop.Market.MarketRefreshCycle = ConvertData::ConvertToMarketRefreshCycle(cycle.Data);

  // Asks with the cycle number just received, so the quotes belong to the cycle stored above.
  auto quotes = co_await client->ListMarketQuotesInCycle(cycle.Data.cycle_number);
  if (quotes.HttpStatusCode != 200) co_return;
  shop.Market.MarketQuotes = ConvertData::ConvertToMarketQuote(quotes.Data.quotes);
  shop.SaveMarketToDisk();
}

// False means that a request failed, and then the stored data is unchanged. True means the data is
// current, whether or not something had to be updated.
engine::Task<bool> APICallHelper::LoadDailyReward() {
  OneUseClient<RestClient::RewardRestClient> client;
  GameData::DailyRewardManager& daily = Data().DailyRewardMng;
  auto cycle = co_await client->GetDailyRewardCycleInfo();
  if (cycle.HttpStatusCode != 200) co_return false;
  // The cycle number decides whether the reward list is fetched again. With cycle 4, day 2 stored,
  // a reply of cycle 4, day 3 changes only the day; cycle 5 costs a second request and replaces
  // both cycle and rewards.
  if (cycle.Data.cycle_number != daily.CycleInfo.CycleNumber) {
    auto rewards = co_await client->ListDailyRewardInCycle(cycle.Data.cycle_number);
    if (rewards.HttpStatusCode != 200) co_return false;
    // Converted into a local first, so a conversion that throws leaves the old cycle and its
    // rewards together. If the new cycle number were stored without its rewards, the next load
    // would find the numbers equal and not fetch them.
    std::vector<GameData::Data::DailyReward> days = ConvertData::ConvertToDailyReward(rewards.Data.daily_rewards);
    daily.CycleInfo = ConvertData::ConvertToDailyRewardCycleInfo(cycle.Data);
    daily.DailyRewards = std::move(days);
    daily.SaveToDisk();
  } else if (cycle.Data.day_in_cycle != daily.CycleInfo.DayInCycle) {
    daily.CycleInfo.DayInCycle = cycle.Data.day_in_cycle;
    daily.SaveToDisk();
  }
  co_return true;
}

// The five reads do not depend on each other and are awaited as one group. The client is declared
// before them and stays alive until the group has finished, since the coroutine waits here.
engine::Task<void> APICallHelper::LoadArenaData() {
  OneUseClient<RestClient::ArenaRestClient> client;
  std::vector<engine::Task<void>> reads;
  reads.push_back(Discard(client->GetBattleWaitTime()));
  reads.push_back(Discard(client->GetSquad()));
  reads.push_back(Discard(client->GetRewardClaimStatus()));
  reads.push_back(Discard(client->GetArenaStats()));
  reads.push_back(Discard(client->GetArenaProgress()));
  co_await engine::WhenAll(std::move(reads));
}

// Same pattern as LoadArenaData, with two reads; a status other than 200 is not looked at here.
engine::Task<void> APICallHelper::LoadQuest() {
  OneUseClient<RestClient::QuestRestClient> client;
  std::vector<engine::Task<void>> reads;
  reads.push_back(Discard(client->GetDailyQuestCycleStatus()));
  reads.push_back(Discard(client->GetAchievementClaimInfo()));
  co_await engine::WhenAll(std::move(reads));
}

// Asks the server for a level-up only when the local data says one is due. With level 9 and 500
// EXP needed for level 10, owning 499 sends nothing and owning 500 sends the request. At
// MaxPlayerLevel it stops before looking up the EXP for a level beyond it.
engine::Task<void> APICallHelper::CheckToCallUpgradePlayerLevel() {
  LocalDataManager& data = Data();
  const int32_t level = data.PlayerManager.PlayerInfo.Level;
  if (level >= data.SystemConfigMng.GetSystemConfigValueByKey<int32_t>("MaxPlayerLevel")) co_return;
  // A copy taken before the request, so the feature check below compares with the old level even
  // if the stored player changes in the meantime.
  const int32_t prevLevel = level;
  const int32_t need = data.PlayerManager.GetEXPNeedToLevelUp(level + 1);
  const int32_t owned = data.ResourceMng.GetOwnedResource(Define::Id(Define::Resource::EXP), 0).Amount;
  if (owned < need) co_return;

  OneUseClient<RestClient::AssetRestClient> client;
  auto upgraded = co_await client->UpgradePlayerLevel();
  if (upgraded.HttpStatusCode != 200) co_return;
  // Uses the level from the reply, not level + 1, so the features follow what the server granted.
  co_await CheckLevelUpCrossFeature(prevLevel, upgraded.Data.level);
}

// The tests are independent, so one level-up that crosses several features loads each of them, one
// after the other in this order.
engine::Task<void> APICallHelper::CheckLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel) {
  const GameData::SystemConfigManager& config = Data().SystemConfigMng;
  if (config.IsLevelUpCrossFeature(prevLevel, currentLevel, FeatureUnlock::Market)) co_await LoadShop();
  if (config.IsLevelUpCrossFeature(prevLevel, currentLevel, FeatureUnlock::LootFight)) co_await LoadLootFight();
  if (config.IsLevelUpCrossFeature(prevLevel, currentLevel, FeatureUnlock::Challenge)) co_await LoadChallenge();
  if (config.IsLevelUpCrossFeature(prevLevel, currentLevel, FeatureUnlock::BossCastle)) co_await LoadBossCastle();
}

engine::Task<void> APICallHelper::LoadLootFight() {
  OneUseClient<RestClient::BattleRestClient> client;
  (void)co_await client->GetLootFightOpponent();
}

// The second request starts only after the first has been answered, and it is sent whatever status
// that answer had.
engine::Task<void> APICallHelper::LoadChallenge() {
  OneUseClient<RestClient::BattleRestClient> client;
  (void)co_await client->GetBattleVSFightSquad();
  (void)co_await client->GetChallengeInfo();
}

engine::Task<void> APICallHelper::LoadBossCastle() {
  OneUseClient<RestClient::BattleRestClient> client;
  (void)co_await client->GetBossCastleProgress();
}

engine::Task<void> APICallHelper::LoadAdsChainReward() {
  // Read before the request, so the comparison uses the cycle known before this reply. If 3 is
  // stored and the server says 3, the rows are not asked for; if it says 4, the rows of cycle 4
  // are.
  const int32_t storedCycle = Data().AdsManager.AdsViewChainReward.CycleNumber;
  OneUseClient<RestClient::RewardRestClient> client;
  auto cycle = co_await client->GetAdsViewChainCycleInfo();
  if (cycle.HttpStatusCode != 200 || cycle.Data.cycle_number == storedCycle) co_return;
  (void)co_await client->ListAdsViewChainRowInCycle(cycle.Data.cycle_number);
}

#if PALVEX_DEVELOPMENT_BUILD
engine::Task<void> APICallHelper::Fake_s2s_GrantReward(
    std::string placementName, int32_t adsHistoryId,
    std::function<void(const std::string&)> OnRewardedVideoAdRewardedEvent) {
  OneUseClient<RestClient::RewardRestClient> client;
  // The placement name is passed on without a move because the callback needs it afterwards.
  auto granted = co_await client->FakeS2SGrantReward(Data().PlayerManager.PlayerInfo.Id, placementName, adsHistoryId);
  // An empty callback is allowed and skipped. The callback runs only after a 200, so a refused
  // grant is not reported to it.
  if (granted.HttpStatusCode == 200 && OnRewardedVideoAdRewardedEvent) OnRewardedVideoAdRewardedEvent(placementName);
}

// Differs from the overload above only in sending a reviewed good along, which can be moved
// because nothing reads it later.
engine::Task<void> APICallHelper::Fake_s2s_GrantReward(
    std::string placementName, int32_t adsHistoryId, RestClient::Response::ReviewedGood reviewedGood,
    std::function<void(const std::string&)> OnRewardedVideoAdRewardedEvent) {
  OneUseClient<RestClient::RewardRestClient> client;
  auto granted = co_await client->FakeS2SGrantReward(Data().PlayerManager.PlayerInfo.Id, placementName, adsHistoryId,
                                                     std::move(reviewedGood));
  if (granted.HttpStatusCode == 200 && OnRewardedVideoAdRewardedEvent) OnRewardedVideoAdRewardedEvent(placementName);
}
#endif

}  // namespace Palvex::Common
