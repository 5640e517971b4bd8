// The development build's forged advert grant (see reward_rest_client.h). A shipped build
// compiles none of this: it has neither the call nor the key.
#include "api/client/reward_rest_client.h"

#if PALVEX_DEVELOPMENT_BUILD

#include <cstdio>
#include <utility>

#include "api/client/quest_ids.h"
#include "engine/core/time.h"
#include "engine/platform/json.h"
#include "engine/platform/settings.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"

namespace Palvex::RestClient {

namespace {

// Upper limit for an event id, in characters. A longer id is cut to it, a shorter one stays as it
// is, without padding.
constexpr std::size_t kEventIdLength = 22;

// Filters first and cuts afterwards, so the limit counts kept characters only. The id goes into
// the query string unescaped, where a '+' is commonly read as a space.
std::string NewEventId() {
  std::string id;
  for (char c : Palvex::Common::Helper::GetUid()) {
    if (c != '-' && c != '+') id += c;
  }
  if (id.size() > kEventIdLength) id.resize(kEventIdLength);
  return id;
}

// "yyyyMMddHHmm" of the current UTC time.
std::string UtcStamp() {
  const engine::DateTime now = engine::DateTime::UtcNow();
  // Twelve digits and the closing zero take 13 of the 16 bytes for a four-digit year. Zero padding
  // keeps the width fixed: hour 9, minute 5 ends the text with "0905".
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute());
  return text;
}

}  // namespace

std::string RewardRestClient::S2SGrantSignature(const std::string& timestamp, const std::string& eventId,
                                                int32_t appUserId, const std::string& signingKey) {
  // The parts are joined without separators, in this order, with the key last. Changing the order
  // or the text form of one part changes the digest.
  return Palvex::Common::Helper::CreateMD5(timestamp + eventId + std::to_string(appUserId) + kS2SRewardCount +
                                           signingKey);
}

engine::Task<Kordan::RestClient::Response<Response::VoidResponse>> RewardRestClient::FakeS2SGrantReward(
    int32_t appUserId, std::string placementName, int32_t adsHistoryId,
    std::optional<Response::ReviewedGood> reviewedGood) {
  // Runs as soon as the method is called, before the request is built, so the quest action counts
  // whatever the server answers.
  GameData::LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(
      QuestIds::kQuestWatchAds);
  // The id and the stamp are each made once and used for both the signature and the URL. A second
  // UtcStamp call could fall into the next minute and no longer match what was signed.
  const std::string eventId = NewEventId();
  const std::string timestamp = UtcStamp();
  const std::string signature =
      S2SGrantSignature(timestamp, eventId, appUserId, engine::Settings::Development().s2s_signing_key);
  std::string url = std::string(URLS2SGrantReward) + "?appUserId=" + std::to_string(appUserId) +
                    "&rewards=" + kS2SRewardCount + "&eventId=" + eventId + "&itemName=Unknown" +
                    "&placementName=" + placementName + "&publisherSubId=0" + "&timestamp=" + timestamp +
                    "&signature=" + signature + "&country=" + kS2SCountry +
                    "&custom_ads_view_history_id=" + std::to_string(adsHistoryId);
  if (reviewedGood) url += "&custom_resources=" + engine::json::ToJson(*reviewedGood);
  return HttpGet<Response::VoidResponse>(std::move(url));
}

}  // namespace Palvex::RestClient

#endif
