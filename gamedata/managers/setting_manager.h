// SettingManager: the local preferences in "Cache/Setting.json.bytes", the server version of this
// run and the process-wide application-quitting flag.
#pragma once

#include <string>
#include <string_view>

#include "foundation/core/application_quit_flag.h"
#include "gamedata/data/setting_mail_daily_reward.h"
#include "gamedata/managers/data_manager.h"

namespace Palvex::GameData {

// SettingManager::IsApplicationQuitting() is the flag of Palvex::Common::ApplicationQuitFlag: true
// once the platform has announced that the application is quitting, never false again.
class SettingManager : public BaseDataManager, public Palvex::Common::ApplicationQuitFlag {
 public:
  static constexpr std::string_view CacheFileName = "Cache/Setting.json.bytes";

  // Subscribes the quitting flag to the platform's notification; ServerVersion is "N/A".
  explicit SettingManager(SaveLoadDisk::ISaveLoad& saveLoadManager);

  void RemoveDiskCache() override;
  // The file's record; when the file is missing (or unreadable): music and sound on, no prompt
  // answers, saved at once.
  engine::Task<void> LoadCacheFromDisk() override;
  void SaveToDisk() override;

  // A switch of the settings screens: the value stored in Setting and the file saved at once, so a
  // change survives the app being killed before its screen closes. The value already held writes
  // nothing.
  void SetMusic(bool on);
  void SetSoundFx(bool on);

  Data::Setting Setting;
  // The version the server's version check reports; bug reports send it.
  std::string ServerVersion = "N/A";
};

}  // namespace Palvex::GameData
