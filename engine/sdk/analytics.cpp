/*
 * Stands in for an analytics service by keeping settings and events in memory. One availability
 * flag, copied from the process-wide script at construction, decides both the dependency check's
 * status and whether a default instance exists. The check answers through a task completed from
 * posted work, while the other calls take effect at once.
 */
#include "engine/sdk/analytics.h"

#include <memory>

#include "engine/sdk/local_scripts.h"

namespace engine::sdk {

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "Available";
    case AnalyticsDependencyStatus::Unavailable: return "Unavailable";
  }
  return "?";
}

std::optional<bool> ParseAnalyticsScript(std::string_view text, std::string& error) {
  if (text == "available") return true;
  if (text == "unavailable") return false;
  error = "analytics is available or unavailable, not '" + std::string(text) + "'";
  return std::nullopt;
}

LocalAnalytics::LocalAnalytics() : LocalDouble("Local analytics"), available_(CurrentLocalScripts().analyticsAvailable) {}

LocalAnalytics& LocalAnalytics::Get() { return Engine::Get().Service<LocalAnalytics>(); }

IAnalytics& Analytics() { return LocalAnalytics::Get(); }

Task<AnalyticsDependencyStatus> LocalAnalytics::CheckAndFixDependencies() {
  Record("CheckAndFixDependencies");
  // Shared with the posted closure, so the source outlives this call until the answer has run.
  auto source = std::make_shared<TaskCompletionSource<AnalyticsDependencyStatus>>();
  // Fixed at the time of the call: a later SetAvailable does not alter a pending check, though
  // DefaultInstance follows it immediately.
  const AnalyticsDependencyStatus status =
      available_ ? AnalyticsDependencyStatus::Available : AnalyticsDependencyStatus::Unavailable;
  Later([this, source, status] {
    Note(std::string("dependency check: ") + AnalyticsDependencyStatusName(status));
    source->TrySetResult(status);
  });
  return source->GetTask();
}

std::optional<AnalyticsApp> LocalAnalytics::DefaultInstance() const {
  if (!available_) return std::nullopt;
  return AnalyticsApp{kAppName};
}

void LocalAnalytics::SetCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  Record(std::string("SetCollectionEnabled ") + (enabled ? "on" : "off"));
}

void LocalAnalytics::SetUserId(const std::string& userId) {
  userId_ = userId;
  Record("SetUserId " + userId);
}

void LocalAnalytics::SetSessionTimeout(TimeSpan timeout) {
  sessionTimeout_ = timeout;
  // The call list shows whole seconds, so 90.7 reads "90s"; the field keeps the full value.
  Record("SetSessionTimeout " + std::to_string(static_cast<int64_t>(timeout.TotalSeconds())) + "s");
}

// Goes through the other overload, so the event is stored with an empty parameter list.
void LocalAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  events_.push_back(AnalyticsEvent{name, parameters});
  // Parameters are kept only in the event list; the call list and the log get the name.
  Record("LogEvent " + name);
  Note("event " + name);
}

}  // namespace engine::sdk
