/*
 * Confirms level-ups that the game has already applied and reloads it when the server disagrees.
 * Both confirmations send one request, compare the consumed resources with the local spending, and
 * call ForceAppLoading on a mismatch. The hero path is awaited by its caller; the gear path runs
 * detached through ConfirmGearLevel.
 */
#include "api/startup/api_call_bg.h"

#include <algorithm>

#include "api/client/asset_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/scene.h"
#include "engine/core/log.h"
#include "gamedata/core/define.h"

namespace Palvex::Common {

engine::Task<RestClient::Response::UpgradeHero> APICallBg::UpgradeHeroLevel(
    int32_t unlockedHeroId, int32_t levelReach, std::vector<GameData::Data::Resource> resources) {
  OneUseClient<RestClient::AssetRestClient> client;
  auto reply = co_await client->UpgradeHeroLevel(unlockedHeroId, levelReach);
  // The status is tested first, so the consumed resources are compared only for a 200 reply.
  if (reply.HttpStatusCode != 200 || !DoubleCheckConsumeResource(resources, reply.Data.consumed_resources)) {
    ForceAppLoading();
  }
  co_return reply.Data;
}

void APICallBg::UpgradeGearLevel(int32_t ownedGearId, int32_t levelReach,
                                 std::vector<GameData::Data::Resource> resources) {
  engine::Forget(ConfirmGearLevel(ownedGearId, levelReach, std::move(resources)));
}

// Owns its copy of the spending list, because UpgradeGearLevel has returned long before the reply
// is compared.
engine::Task<void> APICallBg::ConfirmGearLevel(int32_t ownedGearId, int32_t levelReach,
                                               std::vector<GameData::Data::Resource> resources) {
  OneUseClient<RestClient::AssetRestClient> client;
  auto reply = co_await client->UpgradeGearLevel(ownedGearId, levelReach);
  if (reply.HttpStatusCode != 200 || !DoubleCheckConsumeResource(resources, reply.Data.consumed_resources)) {
    ForceAppLoading();
  }
}

bool APICallBg::DoubleCheckConsumeResource(const std::vector<GameData::Data::Resource>& consumeResourcesInClient,
                                           const std::vector<RestClient::Response::Resource>& consumeResourcesInServer) {
  if (consumeResourcesInClient.size() != consumeResourcesInServer.size()) return false;
  for (const GameData::Data::Resource& c : consumeResourcesInClient) {
    auto s = std::find_if(consumeResourcesInServer.begin(), consumeResourcesInServer.end(),
                          [&c](const RestClient::Response::Resource& r) {
                            return r.resource_id == c.ResourceId && r.resource_subtype_id == c.ResourceSubtypeId;
                          });
    if (s == consumeResourcesInServer.end()) return false;
    // Local spending is negative and the server's amount positive: -120 and 120 add up to 0 and
    // match, -120 and 100 leave -20 and fail. The sum is made in 64 bits so that large amounts
    // cannot wrap around to a false match.
    if (static_cast<int64_t>(c.Amount) + s->amount != 0) return false;
  }
  return true;
}

void APICallBg::ForceAppLoading() {
  engine::Log::Info("An upgrade confirmation failed or differs from the local spending: the app reloads");
  engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::AppLoading));
}

}  // namespace Palvex::Common
