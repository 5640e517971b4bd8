// AuthRestClient: the client of the server's "account/" area: device and user registration, the
// device login, the platform-account login and binding, the token renewals and the account
// information. On 200 each operation writes its result into AuthMng.Auth and saves the account
// cache ("Cache/Auth.json.bytes"); a failed call changes nothing, except as the device login says.
//
// Token rules:
//  - a token call answered 200 stores the reply's token; a 200 whose token is empty (an empty
//    body, say) stores nothing, so the device never holds an empty token it did not ask for;
//  - the device login clears the held token only when the server refused the login: 400
//    (whatever its code) or 401. No connection (0), a time-out (408) and 5xx keep the token, so a
//    bad network does not cost the device its user. The cleared token is not saved: the account
//    cache keeps the old one until the next token is stored, so a crash before the user
//    registration answers does not start the next run as logged out (which removes the player's
//    settings and caches).
//
// Bodies are the records of gamedata/messages/account_asset_system.h: `provider` travels as the
// provider's member name ("google"), `meta_data` in the account's order, `utc_offset` as
// "UTC+hh:mm" of the local zone's base offset (daylight saving left out). A renewal is a POST
// with an empty body. Every call raises the input blocker.
//
// Policy: a 400 with 111, 107, 113 or 112 shows no toast (108 never does); a 400 with 108, 107,
// 113 or 112 is not reported as a server bug (111 is).
//
// Stateless; made per use (held by a std::shared_ptr when a call may outlive its maker). Two
// clients may run calls at once: the last token to arrive is the stored one. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/time.h"
#include "gamedata/data/auth.h"
#include "gamedata/messages/account_asset_system.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class AuthRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* UrlRegisterDevice = "account/register_device";
  static constexpr const char* UrlRenewToken = "account/renew_token";
  static constexpr const char* UrlRegisterUser = "account/register_user";
  static constexpr const char* UrlLoginViaDeviceUUID = "account/device_login";
  static constexpr const char* UrlExternalLogin = "account/external_login";
  static constexpr const char* UrlBindAccount = "account/bind_account";
  static constexpr const char* UrlGetAccountInfo = "account/get_account";
  static constexpr const char* UrlForceRenewToken = "account/force_renew_token";

  static const std::vector<int32_t> ErrorCodeIgnoreToAlertOnUI;
  static const std::vector<int32_t> ErrorCodeIgnoreToReportServerBug;

  template <class T>
  using Result = Kordan::RestClient::Response<T>;

  AuthRestClient() = default;

  const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const override { return ErrorCodeIgnoreToAlertOnUI; }
  const std::vector<int32_t>& GetErrorCodeIgnoreToReportServerBug() const override {
    return ErrorCodeIgnoreToReportServerBug;
  }

  // On 200: Auth.IsDeviceRegister = true.
  engine::Task<Result<Response::VoidResponse>> RegisterDevice();
  engine::Task<Result<Response::TokenResponse>> RenewToken();
  engine::Task<Result<Response::TokenResponse>> RegisterUser();
  engine::Task<Result<Response::TokenResponse>> LoginViaDeviceUUID();
  engine::Task<Result<Response::TokenResponse>> ExternalLogin(GameData::Data::SDKLoginAccount account);
  engine::Task<Result<Response::TokenResponse>> BindAccount(GameData::Data::SDKLoginAccount account);
  // On 200: when cached account information names another account code, the caches bound to the
  // user are reloaded first; then the account information is replaced and saved. The reply is
  // converted before anything changes, so one that fails to convert changes nothing.
  engine::Task<Result<Response::AccInfo>> GetAccInfomation();
  engine::Task<Result<Response::TokenResponse>> ForceRenewToken();

  // "UTC" with the sign ("+" for zero), two-digit hours, ":" and two-digit minutes of `offset`.
  static std::string FormatUtcOffset(engine::TimeSpan offset);

 private:
  // Stores a 200 reply's token (not an empty one) and saves.
  static void StoreToken(const Result<Response::TokenResponse>& response);
  engine::Task<Result<Response::TokenResponse>> PostForToken(std::string relativeUrl, std::string body);
};

}  // namespace Palvex::RestClient
