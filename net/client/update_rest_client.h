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
// Secrets never leave in a report: before a server-bug report is signed, every value of a
// "meta_data" list (the sign-in's id tokens and auth codes) and every "token" member in the
// request and response bodies is replaced by kRedactedMark, so the signature covers exactly what
// is sent. A body that is not JSON is sent as it is.
//
// The reports raise no input blocker and are never reported in turn; a failed report still gets
// the reaction of its status. BeginClientBugReport and BeginServerBugReport start a report that
// nobody awaits; a report that fails with an exception is written to the log as a warning, which
// the error forwarding does not send.
#pragma once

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
  static constexpr const char* kRedactedMark = "[redacted]";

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
  static void BeginServerBugReport(std::string url, std::string requestBody, std::string responseBody,
                                   int32_t statsCode, int32_t errorCode);

  // `body` with the values of "meta_data" lists and of "token" members replaced by the mark; the
  // text unchanged when it holds none or is not JSON.
  static std::string RedactSecrets(std::string_view body);
};

}  // namespace Palvex::RestClient
