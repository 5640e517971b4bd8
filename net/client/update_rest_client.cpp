#include "net/client/update_rest_client.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/json_document.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"

namespace Palvex::RestClient {

namespace {

template <class T>
using Result = Kordan::RestClient::Response<T>;
using engine::json::Json;
using Palvex::Common::Helper;

// The drawn salt indices and their salts joined with ",".
struct SaltPick {
  std::vector<int32_t> indices;
  std::string joined;
};

SaltPick PickSalts() {
  const std::vector<std::string>& list = GameData::TDBattleManager::ListSalt();
  SaltPick pick;
  pick.indices = Helper::GetSaltIndicies(list);
  for (const std::string& salt : Helper::GetSalts(list, pick.indices)) {
    if (!pick.joined.empty()) pick.joined += ',';
    pick.joined += salt;
  }
  return pick;
}

// Replaces secrets in place; true when something was replaced.
bool Redact(Json& j) {
  bool changed = false;
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (key == "token" && !value.is_null()) {
        value = UpdateRestClient::kRedactedMark;
        changed = true;
      } else if (key == "meta_data" && value.is_array()) {
        for (Json& entry : value) {
          if (entry.is_object()) {
            for (auto& [entryKey, entryValue] : entry.items()) {
              if (entryKey == "value" && !entryValue.is_null()) {
                entryValue = UpdateRestClient::kRedactedMark;
                changed = true;
              }
            }
          } else if (!entry.is_null()) {
            entry = UpdateRestClient::kRedactedMark;
            changed = true;
          }
        }
      } else {
        changed = Redact(value) || changed;
      }
    }
  } else if (j.is_array()) {
    for (Json& element : j) changed = Redact(element) || changed;
  }
  return changed;
}

// A report that fails with an exception is noted as a warning: never as an error, so that the
// error forwarding does not report the failure of a report.
template <class T>
void WatchReport(const engine::Task<T>& report) {
  report.ContinueWith([state = report.State()] {
    if (!state->error()) return;
    try {
      std::rethrow_exception(state->error());
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("A bug report could not be sent: ") + e.what());
    } catch (...) {
      engine::Log::Warning("A bug report could not be sent.");
    }
  });
}

}  // namespace

const std::vector<std::string> UpdateRestClient::URLIgnoreToPreventClick = {URLReportClientBug, URLReportServerBug};
const std::vector<int32_t> UpdateRestClient::ErrorCodeIgnoreToReportServerBug = {
    static_cast<int32_t>(Define::ErrorCode::UpdateException_InvalidRequestParams)};

engine::Task<Result<Response::AppUpdate>> UpdateRestClient::CheckUpdate() {
  auto keep = KeepAlive();
  Request::CheckUpdate request;
  request.app_version = engine::Device::appVersion();
  Result<Response::AppUpdate> response =
      co_await HttpPost<Response::AppUpdate>(URLCheckUpdate, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    GameData::LocalDataManager::Instance()->SettingMng.ServerVersion = response.Data.server_version;
  }
  co_return response;
}

engine::Task<Result<Response::ServerStatus>> UpdateRestClient::GetServerStatus() {
  return HttpGet<Response::ServerStatus>(URLGetServerStatus);
}

engine::Task<Result<Response::VoidResponse>> UpdateRestClient::ReportClientBug(std::string logType,
                                                                               std::string condition,
                                                                               std::string stackTrace) {
  auto keep = KeepAlive();
  SaltPick salts = PickSalts();
  GameData::LocalDataManager* data = GameData::LocalDataManager::Instance();
  Request::ReportClientBug record;
  record.app_version = engine::Device::appVersion();
  record.salt_indices = std::move(salts.indices);
  record.log_type = std::move(logType);
  record.condition = std::move(condition);
  record.stack_trace = std::move(stackTrace);
  record.device_uuid = Helper::GetDeviceUUID();
  record.player_id = data->PlayerManager.PlayerInfo.Id;
  record.magic_hash = Helper::CreateMD5(salts.joined + ":" + std::to_string(record.player_id) + ":" +
                                        record.app_version + ":" + record.device_uuid + ":" + record.log_type + ":" +
                                        record.condition + ":" + record.stack_trace);
  co_return co_await HttpPost<Response::VoidResponse>(URLReportClientBug, engine::json::ToJson(record));
}

engine::Task<Result<Response::VoidResponse>> UpdateRestClient::ReportServerBug(std::string url,
                                                                               std::string requestBody,
                                                                               std::string responseBody,
                                                                               int32_t statsCode,
                                                                               int32_t errorCode) {
  auto keep = KeepAlive();
  SaltPick salts = PickSalts();
  GameData::LocalDataManager* data = GameData::LocalDataManager::Instance();
  Request::ReportServerBug record;
  record.salt_indices = std::move(salts.indices);
  record.player_id = data->PlayerManager.PlayerInfo.Id;
  record.app_version = engine::Device::appVersion();
  record.server_version = data->SettingMng.ServerVersion;
  record.device_uuid = Helper::GetDeviceUUID();
  record.url = std::move(url);
  record.request_body = RedactSecrets(requestBody);
  record.response_body = RedactSecrets(responseBody);
  record.status_code = statsCode;
  record.error_code = errorCode;
  record.magic_hash = Helper::CreateMD5(salts.joined + ":" + std::to_string(record.player_id) + ":" +
                                        record.app_version + ":" + record.server_version + ":" + record.device_uuid +
                                        ":" + record.url + ":" + record.request_body + ":" + record.response_body +
                                        ":" + std::to_string(record.status_code) + ":" +
                                        std::to_string(record.error_code));
  co_return co_await HttpPost<Response::VoidResponse>(URLReportServerBug, engine::json::ToJson(record));
}

void UpdateRestClient::BeginClientBugReport(std::string logType, std::string condition, std::string stackTrace) {
  auto client = std::make_shared<UpdateRestClient>();
  auto report = client->ReportClientBug(std::move(logType), std::move(condition), std::move(stackTrace));
  client->Dispose();
  WatchReport(report);
}

void UpdateRestClient::BeginServerBugReport(std::string url, std::string requestBody, std::string responseBody,
                                            int32_t statsCode, int32_t errorCode) {
  auto client = std::make_shared<UpdateRestClient>();
  auto report = client->ReportServerBug(std::move(url), std::move(requestBody), std::move(responseBody), statsCode,
                                        errorCode);
  client->Dispose();
  WatchReport(report);
}

std::string UpdateRestClient::RedactSecrets(std::string_view body) {
  if (body.empty()) return std::string();
  Json document;
  try {
    document = engine::json::Parse(body);
  } catch (const engine::json::JsonException&) {
    return std::string(body);
  }
  if (!Redact(document)) return std::string(body);
  return engine::json::Dump(document);
}

}  // namespace Palvex::RestClient
