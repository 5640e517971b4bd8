#include "api/startup/advert_sdk_start.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "engine/sdk/adverts.h"

namespace Palvex::Common {

namespace {

// Whether the SDK was initialised: one engine state is one run of the client.
struct AdvertSdkState : engine::EngineService {
  bool isInitialize = false;
};

}  // namespace

void StartAdvertSdk(int32_t playerId) {
  AdvertSdkState& state = engine::Engine::Get().Service<AdvertSdkState>();
  engine::sdk::IRewardedAdverts& adverts = engine::sdk::Adverts();
  const std::string userId = std::to_string(playerId);
  if (!state.isInitialize) {
    state.isInitialize = true;
    adverts.SetUserId(userId);
    adverts.Initialize(engine::Settings::Current().ads_app_key, {engine::sdk::IRewardedAdverts::kRewardedVideoUnit});
  }
  adverts.SetUserId(userId);
}

}  // namespace Palvex::Common
