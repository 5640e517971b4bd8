// RewardRestClient: the client of the "reward/" endpoints of the daily login reward, the rewarded
// adverts and the advert chain (the daily quests and achievements under the same prefix have a
// client of their own).
//
// A rewarded advert is granted by the server, never by the client: the server learns that an
// advert was watched to the end from the advert network's own server-to-server callback, which
// carries the per-show server parameters the advert SDK was given, above all the view id. So a
// surface registers a view (StartViewAds), shows the advert with the id, and claims with the same
// id once it closes.
//
//  - One request per call, but the two advert claims: while the server answers code 201
//    (AdsViewNotYetS2sCallback, its callback has not come yet) the claim is posted again with the
//    same body, at most kClaimAttempts requests in all, each refusal followed by a pause of
//    kClaimRetryPauseMilliseconds of wall time (the third too), and the call completes with the
//    last reply. A claim refused every time tells the player: the server's message of the last
//    refusal in the error toast. Any other failure ends the claim at once (a reply without
//    connection has code 0).
//  - Codes 206 (DailyRewardExpired, answered by the daily-reward screen) and 201 (answered by the
//    retry above) show no error toast from the response policy; every call raises the input
//    blocker and every other failure is reported as usual.
//  - On 200 the claims add the claimed resources and gears (not the chests: the owned chests come
//    from the server at the next load), converted whole first (GrantedGoods): a reply that does
//    not convert changes nothing and fails the call with the conversion's exception. The chain
//    claim then marks the stored row the reply names claimed and saves the chain; a row that is not
//    stored leaves the rows and the file as they were (the goods are still added).
//  - The chain's cycle query stores the cycle number and a countdown of the seconds to the next
//    refresh stamped now (not saved); the chain list replaces the stored rows whole and saves.
//    The daily-reward manager is never touched here: the loader and the daily-reward screen store
//    the cycle and the days.
//  - Placement names and cycle numbers go into the paths by plain text substitution; the fixed
//    placements of the game are "AdsChain", "LuckyWheel", "Battle", "ChestList" and "BossCastle".
//  - Bodies are the JSON of the request records; registering a view posts no body at all.
//
// Only a development build (CMake option PALVEX_DEVELOPMENT_BUILD) has FakeS2SGrantReward, which
// forges the advert network's grant callback from the client with the server-to-server key of the
// development settings; nothing in the game calls it, and a shipped build has neither the call nor
// the key.
//
// Stateless; make one per use (one screen action, possibly several calls in a row), await its
// calls, then dispose it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/messages/shop_mail_reward.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class RewardRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* URLStartViewAds = "reward/start_ads_view";
  static constexpr const char* URLClaimAdsNormalOrWheelReward = "reward/claim_ads_normal_or_wheel_reward";
  static constexpr const char* URLGetAdsQuota = "reward/get_ads_normal_or_wheel_quota?placement_name={placement_name}";
  static constexpr const char* URLGetListAdsWheelReward = "reward/list_ads_wheel_rewards";
  static constexpr const char* URLGetAdsNormalReward = "reward/list_ads_normal_reward?placement_name={placement_name}";
  static constexpr const char* URLGetDailyRewardCycleInfo = "reward/get_daily_reward_cycle";
  static constexpr const char* URLClaimDailyReward = "reward/claim_daily_reward";
  static constexpr const char* URLListDailyRewardInCycle = "reward/list_daily_rewards?cycle_number={cycle_id}";
  static constexpr const char* URLGetAdsViewChainCycleInfo = "reward/get_ads_chain_cycle";
  static constexpr const char* URLListAdsViewChainRowInCycle = "reward/list_ads_chain_rewards?cycle_number={cycle_id}";
  static constexpr const char* URLClaimAdsViewChainReward = "reward/claim_ads_chain_reward";

  static constexpr int32_t kClaimAttempts = 3;
  static constexpr double kClaimRetryPauseMilliseconds = 1000;

  // 206 DailyRewardExpired, 201 AdsViewNotYetS2sCallback.
  static const std::vector<int32_t> ErrorCodeIgnoreToAlertOnUI;

  RewardRestClient() = default;

  const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const override { return ErrorCodeIgnoreToAlertOnUI; }

  // ---- rewarded adverts ----

  // Registers a view; its id goes to the advert as a server parameter and into the claim.
  engine::Task<Kordan::RestClient::Response<Response::StartAdsView>> StartViewAds();
  // Claimed with the retry above.
  engine::Task<Kordan::RestClient::Response<Response::ClaimAdsReward>> ClaimAdsNormalOrWheelReward(
      int32_t adsViewHistoryId);
  // Views left today for the placement.
  engine::Task<Kordan::RestClient::Response<Response::GetAdsQuota>> GetAdsQuota(std::string placementName);
  engine::Task<Kordan::RestClient::Response<Response::ListAdsWheelReward>> GetListAdsWheelReward();
  engine::Task<Kordan::RestClient::Response<Response::AdsNormalReward>> GetAdsNormalReward(std::string placementName);

  // ---- daily reward ----

  engine::Task<Kordan::RestClient::Response<Response::DailyRewardCycleInfo>> GetDailyRewardCycleInfo();
  engine::Task<Kordan::RestClient::Response<Response::DailyRewardClaim>> ClaimDailyReward(int32_t cycleNumber,
                                                                                          int32_t dayInCycle);
  engine::Task<Kordan::RestClient::Response<Response::ListDailyRewardInCycle>> ListDailyRewardInCycle(int32_t cycleId);

  // ---- advert chain ----

  engine::Task<Kordan::RestClient::Response<Response::AdsViewChainCycleInfo>> GetAdsViewChainCycleInfo();
  engine::Task<Kordan::RestClient::Response<Response::AdsViewChainRowInCycle>> ListAdsViewChainRowInCycle(
      int32_t cycleId);
  // Claimed with the retry above. The arguments run cycle, row, view id; the body's keys run view
  // id, cycle, row.
  engine::Task<Kordan::RestClient::Response<Response::AdsViewChainClaim>> ClaimAdsViewChainReward(
      int32_t cycleNumber, int32_t row, int32_t ads_view_history_id);

#if PALVEX_DEVELOPMENT_BUILD
  // ---- development only ----

  // The grant action of the server that the advert network calls back.
  static constexpr const char* URLS2SGrantReward = "reward/ads_s2s_grant_reward";
  // The country the forged callback claims.
  static constexpr const char* kS2SCountry = "US";
  // The reward count the forged callback claims.
  static constexpr const char* kS2SRewardCount = "999999";

  // Forges the advert network's grant callback: one WatchAds action counted, then a GET of the
  // grant action with appUserId, rewards, eventId (a fresh GUID without "-" and "+", its first 22
  // characters), itemName "Unknown", placementName, publisherSubId "0", timestamp (UTC
  // "yyyyMMddHHmm"), signature, country, custom_ads_view_history_id and, when given,
  // custom_resources (the goods' JSON), in that order, as they are; nothing else changes.
  engine::Task<Kordan::RestClient::Response<Response::VoidResponse>> FakeS2SGrantReward(
      int32_t appUserId, std::string placementName, int32_t adsHistoryId,
      std::optional<Response::ReviewedGood> reviewedGood = std::nullopt);
  // The lower-case hex MD5 of timestamp, event id, user id, reward count and key, run together.
  static std::string S2SGrantSignature(const std::string& timestamp, const std::string& eventId, int32_t appUserId,
                                       const std::string& signingKey);
#endif

 private:
  // Posts `body` to `url` until it is not refused with 201, at most kClaimAttempts times.
  template <class T>
  engine::Task<Kordan::RestClient::Response<T>> ClaimWithRetry(std::string url, std::string body);
};

}  // namespace Palvex::RestClient
