/*
 * Fills the request records of the "system/" calls, signs the two bug reports and sends them
 * through the inherited HttpPost. BeginServerBugReport shortens the bodies, then either hands the
 * report to SendQueued or leaves it in the engine state's ServerBugQueue. SendQueued sends through
 * SendServerBug on a fresh client, and the continuation it attaches takes the next waiting report,
 * so the queue empties itself one report at a time. ReportServerBug goes to SendServerBug directly
 * and neither waits in that queue nor holds it up.
 */
#include "net/client/update_rest_client.h"

#include <deque>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/json_document.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "net/client/report_body.h"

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

// The indices and the joined text must come from one draw: the record carries the indices, the
// hash uses the text. Salts "x", "y" and "z" give "x,y,z".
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

// A report that fails with an exception is noted as a warning: never as an error, so that the
// error forwarding does not report the failure of a report.
template <class T>
void WatchReport(const engine::Task<T>& report) {
  // Captures the task's state, not `report`, which refers to a local of the caller that can be
  // gone when the continuation runs.
  report.ContinueWith([state = report.State()] {
    if (!state->error()) return;
    // The stored exception can be read only by throwing it again; the second catch keeps one of
    // another type from leaving the continuation.
    try {
      std::rethrow_exception(state->error());
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("A bug report could not be sent: ") + e.what());
    } catch (...) {
      engine::Log::Warning("A bug report could not be sent.");
    }
  });
}

// The server-bug reports of one engine state: the one in flight and those waiting for it.
struct ServerBugQueue : engine::EngineService {
  // True from SendQueued until that report's continuation runs; while it is true,
  // BeginServerBugReport only queues.
  bool inFlight = false;
  std::deque<UpdateRestClient::ServerBug> waiting;
  // False once this state is gone: the end of a report of an old engine state sends nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  // Continuations hold their own copy of the pointer, so they can still read the flag after this
  // object is destroyed.
  ~ServerBugQueue() override { *alive = false; }
};

ServerBugQueue& Queue() { return engine::Engine::Get().Service<ServerBugQueue>(); }

}  // namespace

const std::vector<std::string> UpdateRestClient::URLIgnoreToPreventClick = {URLReportClientBug, URLReportServerBug};
// The policy looks at this list only for status 400; the same code with a 500 is still reported.
const std::vector<int32_t> UpdateRestClient::ErrorCodeIgnoreToReportServerBug = {
    static_cast<int32_t>(Define::ErrorCode::UpdateException_InvalidRequestParams)};

engine::Task<Result<Response::AppUpdate>> UpdateRestClient::CheckUpdate() {
  // Held in the coroutine's frame until it ends, so the client outlives a caller that lets go of
  // it during the request.
  auto keep = KeepAlive();
  Request::CheckUpdate request;
  request.app_version = engine::Device::appVersion();
  Result<Response::AppUpdate> response =
      co_await HttpPost<Response::AppUpdate>(URLCheckUpdate, engine::json::ToJson(request));
  // Any other status keeps the version stored before, which later server-bug reports send and
  // sign.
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
  // Reads the record, because the parameters were moved into it and no longer hold their text.
  // Order and separators are part of the signature: salts "x,y", player 7, version "1.2", device
  // "d", type "Error", condition "boom" and trace "at f" give "x,y:7:1.2:d:Error:boom:at f".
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
  return SendServerBug(
      ServerBug{std::move(url), ReportBody(requestBody), ReportBody(responseBody), statsCode, errorCode});
}

// Expects bodies that have been through ReportBody and sends them as they are. Salts, player id
// and versions are read here, so a report that waited carries the values of its sending, not of
// the failure.
engine::Task<Result<Response::VoidResponse>> UpdateRestClient::SendServerBug(ServerBug bug) {
  auto keep = KeepAlive();
  SaltPick salts = PickSalts();
  GameData::LocalDataManager* data = GameData::LocalDataManager::Instance();
  Request::ReportServerBug record;
  record.salt_indices = std::move(salts.indices);
  record.player_id = data->PlayerManager.PlayerInfo.Id;
  record.app_version = engine::Device::appVersion();
  record.server_version = data->SettingMng.ServerVersion;
  record.device_uuid = Helper::GetDeviceUUID();
  record.url = std::move(bug.url);
  record.request_body = std::move(bug.requestBody);
  record.response_body = std::move(bug.responseBody);
  record.status_code = bug.status;
  record.error_code = bug.errorCode;
  // Must follow the last assignment to the record, since it signs those fields. Status 500 with
  // error code 0 ends the text with ":500:0".
  record.magic_hash = Helper::CreateMD5(salts.joined + ":" + std::to_string(record.player_id) + ":" +
                                        record.app_version + ":" + record.server_version + ":" + record.device_uuid +
                                        ":" + record.url + ":" + record.request_body + ":" + record.response_body +
                                        ":" + std::to_string(record.status_code) + ":" +
                                        std::to_string(record.error_code));
  co_return co_await HttpPost<Response::VoidResponse>(URLReportServerBug, engine::json::ToJson(record));
}

// The local pointer ends with this function while the report may still be in flight; `keep` in
// ReportClientBug holds the client from then on.
void UpdateRestClient::BeginClientBugReport(std::string logType, std::string condition, std::string stackTrace) {
  auto client = std::make_shared<UpdateRestClient>();
  auto report = client->ReportClientBug(std::move(logType), std::move(condition), std::move(stackTrace));
  client->Dispose();
  WatchReport(report);
}

void UpdateRestClient::BeginServerBugReport(std::string url, std::string_view requestBody,
                                            std::string_view responseBody, int32_t statsCode, int32_t errorCode) {
  // The views are turned into strings of their own before returning, as a queued report can
  // outlive the caller's buffers.
  ServerBug bug{std::move(url), ReportBody(requestBody), ReportBody(responseBody), statsCode, errorCode};
  ServerBugQueue& queue = Queue();
  if (!queue.inFlight) {
    SendQueued(std::move(bug));
    return;
  }
  // The newest report is the one dropped: with one in flight and eight waiting, the tenth is left
  // out and the older ones keep their places.
  if (queue.waiting.size() >= kMaxWaitingServerBugReports) {
    engine::Log::Warning("A server-bug report is left out: " + std::to_string(kMaxWaitingServerBugReports) +
                         " wait to be sent already");
    return;
  }
  queue.waiting.push_back(std::move(bug));
}

// Call it only when nothing is in flight. The flag is set before the send starts, so a report
// begun meanwhile is queued.
void UpdateRestClient::SendQueued(ServerBug bug) {
  ServerBugQueue& queue = Queue();
  queue.inFlight = true;
  auto client = std::make_shared<UpdateRestClient>();
  auto report = client->SendServerBug(std::move(bug));
  client->Dispose();
  WatchReport(report);
  // Runs after a failed report too, so a failure does not block those waiting.
  report.ContinueWith([alive = queue.alive] {
    // Checked before Queue(), which would otherwise return the new engine state's queue and clear
    // its flag.
    if (!*alive) return;
    ServerBugQueue& q = Queue();
    q.inFlight = false;
    if (q.waiting.empty()) return;
    // Moved out before pop_front destroys the element. With A in flight and B and C waiting, A's
    // end sends B, and B's end sends C.
    ServerBug next = std::move(q.waiting.front());
    q.waiting.pop_front();
    SendQueued(std::move(next));
  });
}

}  // namespace Palvex::RestClient
