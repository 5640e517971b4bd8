/*
 * Carries the calls for rewarded adverts, the daily login reward and the advert chain. Plain
 * queries just hand on the base client's task, while claims wait for the reply and add its goods
 * to the shared resource records. Both advert claims go through one retry loop, which waits for
 * the server to learn that the advert was watched. Only the chain calls also touch AdsManager: the
 * cycle query sets its number and countdown, the list replaces its rows, and a claim marks one of
 * them.
 */
#include "api/client/reward_rest_client.h"

#include <algorithm>
#include <utility>

#include "api/client/granted_goods.h"
#include "api/client/relative_url.h"
#include "engine/platform/json.h"
#include "foundation/popup/alerts.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace {

template <class T>
using Result = Kordan::RestClient::Response<T>;
namespace ConvertData = Palvex::Extension::ConvertData;

// Used twice: it keeps the policy's toast back in the list below and tells ClaimWithRetry to try
// again. The two belong together, since without the list entry each early refusal would show an
// error while the retry is still running.
constexpr int32_t kNotYetCallback = static_cast<int32_t>(Define::ErrorCode::AdsViewNotYetS2sCallback);

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }

}  // namespace

const std::vector<int32_t> RewardRestClient::ErrorCodeIgnoreToAlertOnUI = {
    static_cast<int32_t>(Define::ErrorCode::DailyRewardExpired), kNotYetCallback};

// Both strings are taken by value so that the coroutine frame owns them across the pauses and
// every attempt posts the same text.
template <class T>
engine::Task<Result<T>> RewardRestClient::ClaimWithRetry(std::string url, std::string body) {
  Result<T> response;
  // At least one attempt is needed, because the code after the loop reads the Error that a refusal
  // left in the response.
  for (int32_t attempt = 0; attempt < kClaimAttempts; ++attempt) {
    response = co_await HttpPost<T>(url, body);
    // Success, a failure without an error record and any code other than 201 all leave here.
    // Running out of the loop therefore means that Error is set and holds 201, which the toast
    // below relies on when it reads the message.
    if (response.HttpStatusCode == 200 || !response.Error || response.Error->code != kNotYetCallback) {
      co_return response;
    }
    // Also runs after the last refusal, so three refusals take 3 x 1000 ms of pauses, plus the
    // requests themselves, before the toast appears.
    co_await engine::Delay(kClaimRetryPauseMilliseconds);
  }
  // Refused every time: the toast the response policy keeps back for 201.
  Palvex::GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(response.Error->message).Show();
  co_return response;
}

// ---- rewarded adverts ----

engine::Task<Result<Response::StartAdsView>> RewardRestClient::StartViewAds() {
  // Returns the base client's task directly: nothing local depends on the reply, so no coroutine
  // frame or KeepAlive is needed here.
  return HttpPost<Response::StartAdsView>(URLStartViewAds, std::string());
}

engine::Task<Result<Response::ClaimAdsReward>> RewardRestClient::ClaimAdsNormalOrWheelReward(int32_t adsViewHistoryId) {
  auto keep = KeepAlive();
  Request::ClaimAdsReward request;
  request.ads_view_history_id = adsViewHistoryId;
  Result<Response::ClaimAdsReward> response =
      co_await ClaimWithRetry<Response::ClaimAdsReward>(URLClaimAdsNormalOrWheelReward, engine::json::ToJson(request));
  // Claimed converts the whole reply before ApplyTo runs, so a throw leaves the resources as they
  // were.
  if (response.HttpStatusCode == 200) GrantedGoods::Claimed(response.Data.claimed_goods).ApplyTo(Data().ResourceMng);
  co_return response;
}

engine::Task<Result<Response::GetAdsQuota>> RewardRestClient::GetAdsQuota(std::string placementName) {
  // "LuckyWheel" gives "reward/get_ads_normal_or_wheel_quota?placement_name=LuckyWheel". The name
  // is not escaped, so it must already be fit for a query string.
  return HttpGet<Response::GetAdsQuota>(FillPlaceholder(URLGetAdsQuota, "{placement_name}", placementName));
}

engine::Task<Result<Response::ListAdsWheelReward>> RewardRestClient::GetListAdsWheelReward() {
  return HttpGet<Response::ListAdsWheelReward>(URLGetListAdsWheelReward);
}

engine::Task<Result<Response::AdsNormalReward>> RewardRestClient::GetAdsNormalReward(std::string placementName) {
  return HttpGet<Response::AdsNormalReward>(FillPlaceholder(URLGetAdsNormalReward, "{placement_name}", placementName));
}

// ---- daily reward ----

engine::Task<Result<Response::DailyRewardCycleInfo>> RewardRestClient::GetDailyRewardCycleInfo() {
  return HttpGet<Response::DailyRewardCycleInfo>(URLGetDailyRewardCycleInfo);
}

engine::Task<Result<Response::DailyRewardClaim>> RewardRestClient::ClaimDailyReward(int32_t cycleNumber,
                                                                                    int32_t dayInCycle) {
  auto keep = KeepAlive();
  Request::ClaimDailyReward request;
  request.cycle_number = cycleNumber;
  request.day_in_cycle = dayInCycle;
  Result<Response::DailyRewardClaim> response =
      co_await HttpPost<Response::DailyRewardClaim>(URLClaimDailyReward, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) GrantedGoods::Claimed(response.Data.claimed_goods).ApplyTo(Data().ResourceMng);
  co_return response;
}

engine::Task<Result<Response::ListDailyRewardInCycle>> RewardRestClient::ListDailyRewardInCycle(int32_t cycleId) {
  // The placeholder is cycle_id but the query key is cycle_number: 12 ends the path with
  // "cycle_number=12".
  return HttpGet<Response::ListDailyRewardInCycle>(FillPlaceholder(URLListDailyRewardInCycle, "{cycle_id}", cycleId));
}

// ---- advert chain ----

engine::Task<Result<Response::AdsViewChainCycleInfo>> RewardRestClient::GetAdsViewChainCycleInfo() {
  auto keep = KeepAlive();
  Result<Response::AdsViewChainCycleInfo> response =
      co_await HttpGet<Response::AdsViewChainCycleInfo>(URLGetAdsViewChainCycleInfo);
  if (response.HttpStatusCode == 200) {
    GameData::Data::AdsViewChainReward& chain = Data().AdsManager.AdsViewChainReward;
    // Only the number and the countdown change. Rows stored for an earlier cycle stay until
    // ListAdsViewChainRowInCycle replaces them, so a caller that sees a new number has to ask for
    // the list as well.
    chain.CycleNumber = response.Data.cycle_number;
    chain.timeCountdown = GameData::Data::TimeCountdown(response.Data.seconds_until_next_refresh);
  }
  co_return response;
}

engine::Task<Result<Response::AdsViewChainRowInCycle>> RewardRestClient::ListAdsViewChainRowInCycle(int32_t cycleId) {
  auto keep = KeepAlive();
  Result<Response::AdsViewChainRowInCycle> response = co_await HttpGet<Response::AdsViewChainRowInCycle>(
      FillPlaceholder(URLListAdsViewChainRowInCycle, "{cycle_id}", cycleId));
  if (response.HttpStatusCode == 200) {
    // Converted into a local first, so a reply that fails to convert leaves both the stored rows
    // and the saved chain intact.
    std::vector<GameData::Data::AdsViewChainRewardRow> rows =
        ConvertData::ConvertToAdsViewChainRewardRows(response.Data);
    GameData::AdsManager& ads = Data().AdsManager;
    ads.AdsViewChainReward.Rows = std::move(rows);
    ads.SaveAdsViewChainToDisk();
  }
  co_return response;
}

engine::Task<Result<Response::AdsViewChainClaim>> RewardRestClient::ClaimAdsViewChainReward(
    int32_t cycleNumber, int32_t row, int32_t ads_view_history_id) {
  auto keep = KeepAlive();
  Request::ClaimAdsViewChainReward request;
  request.ads_view_history_id = ads_view_history_id;
  request.cycle_number = cycleNumber;
  request.row_in_cycle = row;
  Result<Response::AdsViewChainClaim> response =
      co_await ClaimWithRetry<Response::AdsViewChainClaim>(URLClaimAdsViewChainReward, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // The goods come first and do not depend on the row lookup, so they are kept even when the row
    // is not stored.
    GrantedGoods::Claimed(response.Data.claimed_goods).ApplyTo(Data().ResourceMng);
    GameData::AdsManager& ads = Data().AdsManager;
    auto& rows = ads.AdsViewChainReward.Rows;
    const int32_t claimed = response.Data.row_in_cycle;
    // Matched by the Row value the reply names, not by position, so the order of the stored rows
    // does not matter.
    auto stored = std::find_if(rows.begin(), rows.end(), [claimed](const auto& r) { return r.Row == claimed; });
    if (stored != rows.end()) {
      stored->IsClaimed = true;
      // Saved only when a row was marked; without a match there is nothing new to write.
      ads.SaveAdsViewChainToDisk();
    }
  }
  co_return response;
}

}  // namespace Palvex::RestClient
