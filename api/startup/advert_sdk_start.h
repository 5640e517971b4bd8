// The advert SDK's start in the player-data loading: the first call of the run sets the user
// id and initialises the SDK with the application key (the build setting "ads_app_key") and the
// rewarded-video unit; every call then hands the SDK the current player's id in decimal. It stands
// for the rewarded-video manager's Initialize and SetUserId until that manager is part of the
// build, and talks to engine::sdk::Adverts() directly.
#pragma once

#include <cstdint>

namespace Palvex::Common {

void StartAdvertSdk(int32_t playerId);

}  // namespace Palvex::Common
