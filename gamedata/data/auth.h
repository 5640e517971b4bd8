// Records of the login state: the cached `Auth` (registration, bearer token, the server's account
// information with the bound sign-in accounts) and the platform sign-in accounts of this run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/messages/define.h"

namespace Palvex::GameData::Data {

// A name and value reported by the platform sign-in ("id_token", "auth_code",
// "external_user_id"). Creation with a missing key or value fails with an argument-null error
// naming it, the key tested first.
struct MetaData {
  std::string Key;
  std::string Value;

  MetaData() = default;
  MetaData(std::optional<std::string> key, std::optional<std::string> value);
};

// The root record of "Cache/Auth.json.bytes".
struct Auth {
  struct AccInfo {
    // `Provider` is the member name of an ExternalLoginProvider ("google").
    struct BoundAcc {
      std::string Provider;
      std::string Name;
      std::string Email;
      std::string ExternalUserId;
      PALVEX_JSON_FIELDS(BoundAcc, Provider, Name, Email, ExternalUserId)
    };

    // A different code reported at login means another account is signed in.
    std::string Code;
    std::vector<BoundAcc> Bound;

    // Whether some bound account has the provider's member name.
    bool HaveBoundAccount(RestClient::Define::ExternalLoginProvider provider) const;
    // The first bound account of the provider; IndexOutOfRangeException when there is none.
    const BoundAcc& GetBoundAcc(RestClient::Define::ExternalLoginProvider provider) const;

    PALVEX_JSON_FIELDS(AccInfo, Code, Bound)
  };

  bool IsDeviceRegister = false;
  // Empty when there is no login.
  std::string Token;
  // Absent until the server first reports the account.
  std::optional<AccInfo> AccountInformation;

  PALVEX_JSON_FIELDS(Auth, IsDeviceRegister, Token, AccountInformation)
};

// A platform account signed in on this device during the run; held in memory only.
struct SDKLoginAccount {
  RestClient::Define::ExternalLoginProvider Provider = RestClient::Define::ExternalLoginProvider::None;
  std::string Name;
  std::string Email;
  std::string ExternalUserId;
  std::vector<::Palvex::GameData::Data::MetaData> MetaData;
};

// The platform accounts of this run, at most one per provider, the most recently added last.
struct ListSDKLoginAccount {
  std::vector<SDKLoginAccount> SDKLoginAccounts;

  // Replaces the first held account of the same provider, appending the new one at the end.
  void Add(SDKLoginAccount sDKLogin);
  bool HaveAccount(RestClient::Define::ExternalLoginProvider provider) const;
  // The first held account of the provider, or none.
  std::optional<SDKLoginAccount> GetAccount(RestClient::Define::ExternalLoginProvider provider) const;
};

}  // namespace Palvex::GameData::Data
