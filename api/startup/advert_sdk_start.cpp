#include "api/startup/advert_sdk_start.h"

#include <string>

#include "engine/platform/settings.h"
#include "engine/sdk/adverts.h"

namespace Palvex::Common {

void StartAdvertSdk(int32_t playerId) {
  static bool isInitialize = false;
  engine::sdk::IRewardedAdverts& adverts = engine::sdk::Adverts();
  const std::string userId = std::to_string(playerId);
  if (!isInitialize) {
    isInitialize = true;
    adverts.SetUserId(userId);
    adverts.Initialize(engine::Settings::Current().ads_app_key, {engine::sdk::IRewardedAdverts::kRewardedVideoUnit});
  }
  adverts.SetUserId(userId);
}

}  // namespace Palvex::Common
