// AuthManager: the login state of the device (registration, bearer token, the server's account
// information), cached in "Cache/Auth.json.bytes", and the platform sign-in accounts of this run.
#pragma once

#include <string_view>

#include "gamedata/data/auth.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/messages/define.h"

namespace Palvex::GameData {

class AuthManager : public BaseDataManager {
 public:
  static constexpr std::string_view CacheFileName = "Cache/Auth.json.bytes";

  explicit AuthManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  // Deletes the file; memory stays as it is until the next load.
  void RemoveDiskCache() override;
  // The file's record, or a new empty Auth (not registered, no token, no account information)
  // when the file is missing, empty or unreadable; nothing is saved.
  engine::Task<void> LoadCacheFromDisk() override;
  void SaveToDisk() override;

  // Whether the platform account signed in on this device for the provider is the one bound to
  // the game account (same external user id, exact text). False without account information.
  bool HaveConnectedToSDKAccount(RestClient::Define::ExternalLoginProvider externalLoginProvider) const;

  Data::Auth Auth;
  // Lives for the whole process: never saved, cleared or reloaded.
  Data::ListSDKLoginAccount ListSDKLoginAccount;
};

}  // namespace Palvex::GameData
