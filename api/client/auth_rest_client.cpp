/*
 * Obtains and stores the login token, registers the device and keeps the account information
 * current, all in the shared AuthManager. Calls that return a token mostly run through
 * PostForToken, which awaits the reply and lets StoreToken update memory and disk before the
 * caller resumes. The device login takes its own path because a refusal must also clear the token
 * in memory. GetAccInfomation compares the account code with the cached one and reloads the user's
 * data before recording a different account.
 */
#include "api/client/auth_rest_client.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/json.h"
#include "foundation/common/helper.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"

namespace Palvex::RestClient {

namespace {

using Define::ErrorCode;
using GameData::LocalDataManager;

template <class T>
using Result = Kordan::RestClient::Response<T>;

// Keeps the order and any duplicate keys of the source; an empty list gives an empty list.
std::vector<Request::MetaData> ToRequestMetaData(const std::vector<GameData::Data::MetaData>& metaData) {
  std::vector<Request::MetaData> out;
  out.reserve(metaData.size());
  for (const GameData::Data::MetaData& entry : metaData) out.emplace_back(entry.Key, entry.Value);
  return out;
}

// The device login was refused by the server (not lost on the way or failed on its side).
bool IsRefusal(int32_t status) { return status == 400 || status == 401; }

}  // namespace

// This list and the next share the three "already bound" codes and differ in one each:
// NoSuchLinkedUser stands only here, NotBoundAccount only in the second. They are separate so that
// a code can be exempt from one treatment and not the other.
const std::vector<int32_t> AuthRestClient::ErrorCodeIgnoreToAlertOnUI = {
    static_cast<int32_t>(ErrorCode::NoSuchLinkedUser), static_cast<int32_t>(ErrorCode::AlreadyBoundAccount),
    static_cast<int32_t>(ErrorCode::AlreadyBoundSuccessfully), static_cast<int32_t>(ErrorCode::AlreadyBoundUser)};
const std::vector<int32_t> AuthRestClient::ErrorCodeIgnoreToReportServerBug = {
    static_cast<int32_t>(ErrorCode::NotBoundAccount), static_cast<int32_t>(ErrorCode::AlreadyBoundAccount),
    static_cast<int32_t>(ErrorCode::AlreadyBoundSuccessfully), static_cast<int32_t>(ErrorCode::AlreadyBoundUser)};

std::string AuthRestClient::FormatUtcOffset(engine::TimeSpan offset) {
  // Integer division drops seconds towards zero, so an offset of -30 seconds becomes 0 and is
  // printed as "UTC+00:00".
  const int64_t minutes = offset.ticks / engine::TimeSpan::TicksPerMinute;
  // The sign is split off first because both quotient and remainder of a negative number are
  // negative. For -210 minutes the magnitude 210 gives 3 and 30, hence "UTC-03:30"; +420 gives
  // "UTC+07:00".
  const int64_t magnitude = std::llabs(minutes);
  char text[32];
  std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld", minutes >= 0 ? '+' : '-', static_cast<long long>(magnitude / 60),
                static_cast<long long>(magnitude % 60));
  return text;
}

void AuthRestClient::StoreToken(const Result<Response::TokenResponse>& response) {
  if (response.HttpStatusCode != 200) return;
  // The response still reaches the caller with status 200, so that status alone does not prove a
  // new token was stored.
  if (response.Data.token.empty()) {
    engine::Log::Warning("The server answered a token call without a token; the stored token is kept.");
    return;
  }
  GameData::AuthManager& auth = LocalDataManager::Instance()->AuthMng;
  // Memory is updated before the save, which writes out the manager's current state.
  auth.Auth.Token = response.Data.token;
  auth.SaveToDisk();
}

// Both strings are taken by value: a coroutine's parameters live in its frame, so they remain
// valid while the request is under way, after the caller's request record is gone.
engine::Task<Result<Response::TokenResponse>> AuthRestClient::PostForToken(std::string relativeUrl, std::string body) {
  auto keep = KeepAlive();
  Result<Response::TokenResponse> response = co_await HttpPost<Response::TokenResponse>(relativeUrl, std::move(body));
  StoreToken(response);
  co_return response;
}

engine::Task<Result<Response::VoidResponse>> AuthRestClient::RegisterDevice() {
  auto keep = KeepAlive();
  Request::RegisterDevice request;
  request.model = engine::Device::model();
  request.name = engine::Device::name();
  // The same helper supplies the id in the registration and login calls, so the server receives
  // one identity for this device.
  request.uuid = Common::Helper::GetDeviceUUID();
  request.os = engine::Device::operatingSystem();
  Result<Response::VoidResponse> response =
      co_await HttpPost<Response::VoidResponse>(UrlRegisterDevice, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    GameData::AuthManager& auth = LocalDataManager::Instance()->AuthMng;
    // Set and saved only on 200; after any other status the flag keeps its earlier value.
    auth.Auth.IsDeviceRegister = true;
    auth.SaveToDisk();
  }
  co_return response;
}

engine::Task<Result<Response::TokenResponse>> AuthRestClient::RenewToken() {
  return PostForToken(UrlRenewToken, std::string());
}

engine::Task<Result<Response::TokenResponse>> AuthRestClient::RegisterUser() {
  Request::RegisterUser request;
  request.device_uuid = Common::Helper::GetDeviceUUID();
  request.app_version = engine::Device::appVersion();
  request.utc_offset = FormatUtcOffset(engine::Clock::LocalUtcOffset());
  return PostForToken(UrlRegisterUser, engine::json::ToJson(request));
}

// Three outcomes: 200 stores the token, 400 or 401 empties the one in memory, and any other
// status, such as 500, leaves it as it was, since that says nothing about whether the device is
// known.
engine::Task<Result<Response::TokenResponse>> AuthRestClient::LoginViaDeviceUUID() {
  auto keep = KeepAlive();
  Request::DeviceLogin request;
  request.device_uuid = Common::Helper::GetDeviceUUID();
  request.app_version = engine::Device::appVersion();
  Result<Response::TokenResponse> response =
      co_await HttpPost<Response::TokenResponse>(UrlLoginViaDeviceUUID, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    StoreToken(response);
  } else if (IsRefusal(response.HttpStatusCode)) {
    // Cleared for the calls that follow (the user registration), not on disk: the token there
    // stays until a new one is stored, so a crash before that finds the device as it was.
    LocalDataManager::Instance()->AuthMng.Auth.Token.clear();
  }
  co_return response;
}

engine::Task<Result<Response::TokenResponse>> AuthRestClient::ExternalLogin(GameData::Data::SDKLoginAccount account) {
  Request::ExternalLogin request;
  request.provider = account.Provider;
  request.device_uuid = Common::Helper::GetDeviceUUID();
  request.app_version = engine::Device::appVersion();
  request.meta_data = ToRequestMetaData(account.MetaData);
  return PostForToken(UrlExternalLogin, engine::json::ToJson(request));
}

engine::Task<Result<Response::TokenResponse>> AuthRestClient::BindAccount(GameData::Data::SDKLoginAccount account) {
  // Carries only the provider and its metadata, without the device id and app version that the
  // external login sends. The token in the reply replaces the stored one.
  Request::BindAccount request;
  request.provider = account.Provider;
  request.meta_data = ToRequestMetaData(account.MetaData);
  return PostForToken(UrlBindAccount, engine::json::ToJson(request));
}

engine::Task<Result<Response::AccInfo>> AuthRestClient::GetAccInfomation() {
  auto keep = KeepAlive();
  Result<Response::AccInfo> response = co_await HttpGet<Response::AccInfo>(UrlGetAccountInfo);
  if (response.HttpStatusCode != 200) co_return response;
  GameData::Data::Auth::AccInfo accountInformation =
      Extension::ConvertData::ConvertToAccInfo(response.Data.code, response.Data.bound);
  LocalDataManager* data = LocalDataManager::Instance();
  // A reference into the manager, used only up to the comparison. It must not be relied on after
  // the reload, which may change what it refers to.
  const std::optional<GameData::Data::Auth::AccInfo>& cached = data->AuthMng.Auth.AccountInformation;
  // No reload happens when nothing is cached yet or when the code is the same; only a switch from
  // one known account to another triggers it.
  if (cached && cached->Code != accountInformation.Code) co_await data->ReloadCacheDataAssociatedWithUser();
  // Comes after the reload, so if that throws, the new account is not recorded here and a later
  // call can still see the difference. With an unchanged code this still refreshes the bound
  // state.
  data->AuthMng.Auth.AccountInformation = std::move(accountInformation);
  data->AuthMng.SaveToDisk();
  co_return response;
}

engine::Task<Result<Response::TokenResponse>> AuthRestClient::ForceRenewToken() {
  Request::ForceRenewToken request;
  // The forced renewal sends the app version, whereas RenewToken posts an empty body; both store
  // the resulting token the same way.
  request.app_version = engine::Device::appVersion();
  return PostForToken(UrlForceRenewToken, engine::json::ToJson(request));
}

}  // namespace Palvex::RestClient
