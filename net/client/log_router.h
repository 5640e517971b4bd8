// LogRouter: forwards the errors and exceptions of the engine log to the game server as client
// bug reports ("system/report_client_bug"), so that failures on players' devices reach the
// studio. The start-up turns it on each time the loading scene wakes; Init subscribes once per
// process and the subscription stays.
//
// Forwarded: entries of kind Error (log type "Error") and Exception ("Exception"), with the
// entry's text and stack trace unchanged. Asserts, warnings and plain messages are dropped.
// Each report runs on its own client, is not awaited and raises no input blocker; its answer gets
// the response policy (an offline report shows the connection popup).
//
// Bounds, so that a failing device cannot flood the server or loop:
//  - an entry identical to one already forwarded (same kind, text and stack trace) is forwarded
//    once per run;
//  - at most kMaxReportsPerRun reports per run; later entries are dropped (one warning says so);
//  - entries logged while a report is being started, and the failure of a report itself (noted
//    as a warning), are never forwarded.
//
// Main thread only (the engine delivers its entries there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "foundation/core/singleton.h"

namespace Palvex::Common {

class LogRouter : public Kordan::Common::Singleton<LogRouter> {
 public:
  static constexpr int32_t kMaxReportsPerRun = 30;

  LogRouter() = default;
  ~LogRouter();

  void Init();

  void LogError(const std::string& condition, const std::string& stackTrace);
  void LogException(const std::string& condition, const std::string& stackTrace);
  // Never forwarded.
  void LogAssertion(const std::string&, const std::string&) {}
  void LogWarning(const std::string&, const std::string&) {}
  void LogMessage(const std::string&, const std::string&) {}

  // Reports started in this run.
  int32_t ReportsStarted() const { return reportsStarted; }

 private:
  void HandleLog(const engine::LogEntry& entry);
  void Forward(const char* logType, const std::string& condition, const std::string& stackTrace);
  void NoteCap();

  bool initialize = false;
  engine::EventToken subscription = 0;
  bool starting = false;
  bool capNoted = false;
  int32_t reportsStarted = 0;
  std::unordered_set<size_t> forwarded;
};

}  // namespace Palvex::Common
