/*
 * Loads, saves and removes the cached login record, and compares its bound account with the
 * platform sign-in of the current run.
 */
#include "gamedata/managers/auth_manager.h"

#include <string>
#include <utility>

namespace Palvex::GameData {

void AuthManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(CacheFileName); }

engine::Task<void> AuthManager::LoadCacheFromDisk() {
  auto [found, auth] = co_await TryLoadCacheFromDisk<Data::Auth>(std::string(CacheFileName));
  Auth = found ? std::move(auth) : Data::Auth{};
}

void AuthManager::SaveToDisk() { SaveLoadManager.SaveAESToFile(Auth, CacheFileName); }

bool AuthManager::HaveConnectedToSDKAccount(RestClient::Define::ExternalLoginProvider externalLoginProvider) const {
  // The order of the checks matters: the account information is tested before it is dereferenced,
  // and both sides must hold the provider before their ids are fetched.
  if (!Auth.AccountInformation) return false;
  if (!Auth.AccountInformation->HaveBoundAccount(externalLoginProvider)) return false;
  if (!ListSDKLoginAccount.HaveAccount(externalLoginProvider)) return false;
  return Auth.AccountInformation->GetBoundAcc(externalLoginProvider).ExternalUserId ==
         ListSDKLoginAccount.GetAccount(externalLoginProvider)->ExternalUserId;
}

}  // namespace Palvex::GameData
