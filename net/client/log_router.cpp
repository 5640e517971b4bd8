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
  switch (entry.type) {
    case engine::LogType::Exception:
      LogException(entry.message, entry.stackTrace.Text());
      break;
    case engine::LogType::Error:
      LogError(entry.message, entry.stackTrace.Text());
      break;
    case engine::LogType::Assert:
      LogAssertion(entry.message, entry.stackTrace.Text());
      break;
    case engine::LogType::Warning:
    case engine::LogType::Log:
      break;
  }
}

void LogRouter::LogError(const std::string& condition, const std::string& stackTrace) {
  Forward("Error", condition, stackTrace);
}

void LogRouter::LogException(const std::string& condition, const std::string& stackTrace) {
  Forward("Exception", condition, stackTrace);
}

void LogRouter::Forward(const char* logType, const std::string& condition, const std::string& stackTrace) {
  if (starting) return;
  std::string key = std::string(logType) + '\n' + condition + '\n' + stackTrace;
  if (!forwarded.insert(std::hash<std::string>{}(key)).second) return;
  if (reportsStarted >= kMaxReportsPerRun) {
    if (!capNoted) {
      capNoted = true;
      engine::Log::Warning("Client bug reports are capped for this run; further errors are not sent.");
    }
    return;
  }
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
