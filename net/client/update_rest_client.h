// UpdateRestClient: the client of the four "system/" endpoints: the server status, the version
// check and the two signed bug reports.
//
// Signatures: each report draws 2 to 15 distinct salt indices (Helper::GetSaltIndicies over
// TDBattleManager::ListSalt(); the last salt is never drawn), joins the drawn salts with ","
// into S, and sends `magic_hash` = Helper::CreateMD5 (ASCII, "?" for every other character,
// 32 lower-case hex digits) of
//   client bug: S:<player id>:<app version>:<device id>:<log type>:<condition>:<stack trace>
//   server bug: S:<player id>:<app version>:<server version>:<device id>:<url>:<request body>:
//               <response body>:<status>:<error code>
// with nothing escaped; the record's fields carry the same values unchanged. The player id is 0
// until the player's details are loaded; the server version is "N/A" until a version check
// answered 200.
//
// Secrets never leave in a report, nor whole bodies: a server-bug report carries of each body
// what ReportBody keeps (report_body.h: the first 16 KB, marked when cut, its secrets replaced),
// so the signature covers exactly what is sent.
//
// The reports raise no input blocker and are never reported in turn; a failed report still gets
// the reaction of its status. BeginClientBugReport and BeginServerBugReport start a report that
// nobody awaits; a report that fails with an exception is written to the log as a warning, which
// the error forwarding does not send. Server-bug reports go one at a time: one begun while another
// is in flight waits for it (at most kMaxWaitingServerBugReports wait; a further one is left out
// with a warning).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/messages/account_asset_system.h"
#include "gamedata/messages/shared.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class UpdateRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* URLCheckUpdate = "system/check_update";
  static constexpr const char* URLReportClientBug = "system/report_client_bug";
  static constexpr const char* URLReportServerBug = "system/report_server_bug";
  static constexpr const char* URLGetServerStatus = "system/get_server_status";
  static constexpr size_t kMaxWaitingServerBugReports = 8;

  static const std::vector<std::string> URLIgnoreToPreventClick;
  static const std::vector<int32_t> ErrorCodeIgnoreToReportServerBug;

  UpdateRestClient() = default;

  const std::vector<std::string>& GetURLIgnoreToPreventClickUntilResponseConn() const override {
    return URLIgnoreToPreventClick;
  }
  const std::vector<int32_t>& GetErrorCodeIgnoreToReportServerBug() const override {
    return ErrorCodeIgnoreToReportServerBug;
  }

  // POST "system/check_update" with the running app version; on 200 the answer's server version
  // is stored in SettingMng.ServerVersion.
  engine::Task<Kordan::RestClient::Response<Response::AppUpdate>> CheckUpdate();
  // GET "system/get_server_status"; the response policy never reacts to it.
  engine::Task<Kordan::RestClient::Response<Response::ServerStatus>> GetServerStatus();
  engine::Task<Kordan::RestClient::Response<Response::VoidResponse>> ReportClientBug(std::string logType,
                                                                                     std::string condition,
                                                                                     std::string stackTrace);
  engine::Task<Kordan::RestClient::Response<Response::VoidResponse>> ReportServerBug(std::string url,
                                                                                     std::string requestBody,
                                                                                     std::string responseBody,
                                                                                     int32_t statsCode,
                                                                                     int32_t errorCode);

  // Fire-and-forget reports on a client of their own (see above).
  static void BeginClientBugReport(std::string logType, std::string condition, std::string stackTrace);
  static void BeginServerBugReport(std::string url, std::string_view requestBody, std::string_view responseBody,
                                   int32_t statsCode, int32_t errorCode);

  // A server-bug report with its bodies as they are sent.
  struct ServerBug {
    std::string url;
    std::string requestBody;
    std::string responseBody;
    int32_t status = 0;
    int32_t errorCode = 0;
  };

 private:
  engine::Task<Kordan::RestClient::Response<Response::VoidResponse>> SendServerBug(ServerBug bug);
  static void SendQueued(ServerBug bug);
};

}  // namespace Palvex::RestClient
