/*
 * Entries arrive either from the engine log through HandleLog or by direct calls to LogError and
 * LogException, and all of them end in Forward, which starts the report. Both routes share the
 * report counter, the set of forwarded hashes and the starting flag, so a repeat is recognised
 * only if its stack trace text is the same too. Init must run before log entries are heard; the
 * direct calls work without it.
 */
#include "net/client/log_router.h"

#include <functional>

#include "net/client/update_rest_client.h"

namespace Palvex::Common {

LogRouter::~LogRouter() {
  if (initialize) engine::Log::MessageReceived().Remove(subscription);
}

void LogRouter::Init() {
  if (initialize) return;
  initialize = true;
  subscription = engine::Log::MessageReceived().Add([this](const engine::LogEntry& entry) { HandleLog(entry); });
}

void LogRouter::HandleLog(const engine::LogEntry& entry) {
  // Asserts, warnings and plain messages are dropped.
  const char* logType = entry.type == engine::LogType::Exception ? "Exception"
                        : entry.type == engine::LogType::Error   ? "Error"
                                                                 : nullptr;
  if (!logType || starting) return;
  // Checked here as well as in Forward, so that past the cap no address text is built for an entry
  // that would be dropped.
  if (reportsStarted >= kMaxReportsPerRun) {
    NoteCap();
    return;
  }
  // The report names frames by module and offset: symbolising would read the binary's whole debug
  // information at the first error (tens of megabytes); the developer symbolises the report.
  Forward(logType, entry.message, entry.stackTrace.AddressText());
}

void LogRouter::LogError(const std::string& condition, const std::string& stackTrace) {
  Forward("Error", condition, stackTrace);
}

void LogRouter::LogException(const std::string& condition, const std::string& stackTrace) {
  Forward("Exception", condition, stackTrace);
}

void LogRouter::NoteCap() {
  if (capNoted) return;
  capNoted = true;
  engine::Log::Warning("Client bug reports are capped for this run; further errors are not sent.");
}

void LogRouter::Forward(const char* logType, const std::string& condition, const std::string& stackTrace) {
  if (starting) return;
  if (reportsStarted >= kMaxReportsPerRun) {
    NoteCap();
    return;
  }
  std::string key = std::string(logType) + '\n' + condition + '\n' + stackTrace;
  // The hash is stored before the report starts, so a report that fails to start is not tried
  // again for the same entry and still uses one of the 30.
  if (!forwarded.insert(std::hash<std::string>{}(key)).second) return;
  ++reportsStarted;
  starting = true;
  try {
    RestClient::UpdateRestClient::BeginClientBugReport(logType, condition, stackTrace);
  } catch (const std::exception& e) {
    starting = false;
    engine::Log::Warning(std::string("A bug report could not be started: ") + e.what());
    return;
  }
  starting = false;
}

}  // namespace Palvex::Common
