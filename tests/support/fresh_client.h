// The client's process-wide state as at a cold start, for tests that run the real start-up or the
// screens: the quitting flag down, the singletons the start-up fills made anew, a known phone.
#pragma once

#include <string>

#include "api/ads/video_ads_manager.h"
#include "api/login/game_services_login.h"
#include "engine/platform/device.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "net/client/log_router.h"

namespace test_support {

inline void ResetClientProcess(const std::string& deviceId) {
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  Kordan::Popup::PopupManager::ResetInstanceForTesting();
  Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
  Palvex::Common::LogRouter::ResetInstanceForTesting();
  Palvex::Login::GameServicesLogin::ResetInstanceForTesting();
  Palvex::Ads::VideoAdsManager::ResetInitializeForTesting();
  engine::Device::SetUniqueId(deviceId);
  engine::Device::SetModel("Pixel 7");
  engine::Device::SetName("Test phone");
  engine::Device::SetOperatingSystem("Android OS 14 / API-34");
}

}  // namespace test_support
