// APICallBg: confirms optimistic hero and gear level-ups on the server in the background. The
// screens apply level-ups locally at once and later send one confirmation per hero or gear with
// the final level and their spending list (one entry per kind and subtype, the negative sum spent).
//
// A confirmation compares what the server says it consumed with the spending list
// (DoubleCheckConsumeResource: same length, and every client entry matched by the first server
// entry of the same kind and subtype with exactly the negated amount; order does not matter, two
// empty lists match). When the reply is not 200, or the lists differ, it loads the loading scene at
// once (ForceAppLoading), which fetches the player's real state again; nothing else is shown beyond
// the response policy's own reaction. Neither confirmation changes levels or resources itself.
//
//  - UpgradeHeroLevel completes with the reply's UpgradeHero record (the empty record for a reply
//    other than 200), after the reload was requested, so the awaiting screen still gets it;
//  - UpgradeGearLevel starts the confirmation and returns; nobody awaits it, so an exception inside
//    it reaches the log as an unhandled error.
// An exception inside a confirmation (the transport, applying the 200 reply, the check) releases
// the client and requests no reload.
//
// A process-wide singleton holding nothing; several confirmations may be in flight, each with its
// own client. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/task.h"
#include "foundation/common/resource.h"
#include "foundation/core/singleton.h"
#include "gamedata/messages/account_asset_system.h"

namespace Palvex::Common {

class APICallBg : public Kordan::Common::Singleton<APICallBg> {
 public:
  APICallBg() = default;

  engine::Task<RestClient::Response::UpgradeHero> UpgradeHeroLevel(int32_t unlockedHeroId, int32_t levelReach,
                                                                   std::vector<GameData::Data::Resource> resources);
  void UpgradeGearLevel(int32_t ownedGearId, int32_t levelReach, std::vector<GameData::Data::Resource> resources);

  static bool DoubleCheckConsumeResource(const std::vector<GameData::Data::Resource>& consumeResourcesInClient,
                                         const std::vector<RestClient::Response::Resource>& consumeResourcesInServer);

 private:
  engine::Task<void> ConfirmGearLevel(int32_t ownedGearId, int32_t levelReach,
                                      std::vector<GameData::Data::Resource> resources);
  static void ForceAppLoading();
};

}  // namespace Palvex::Common
