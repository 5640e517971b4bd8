// The analytics service, as the game uses it: an asynchronous dependency check that yields a
// status, the default application instance, the collection switch, the user id, the session
// time-out, and named events with or without parameters (integer or text values), with the
// service's own names for the login event, the level-up event and the level parameter.
//
// This build has no analytics service: Analytics() is the local double LocalAnalytics, scripted
// as available (the default) or unavailable. The dependency check completes on a later frame;
// while unavailable there is no default instance. Events are kept in a list for tests and noted
// in the log by name; nothing leaves the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/sdk/local_double.h"

namespace engine::sdk {

enum class AnalyticsDependencyStatus : int32_t { Available = 0, Unavailable = 1 };
const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

struct AnalyticsApp {
  std::string name;
};

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, std::string> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  bool operator==(const AnalyticsEvent&) const = default;
};

class IAnalytics {
 public:
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kParameterLevel = "level";

  virtual ~IAnalytics() = default;
  virtual Task<AnalyticsDependencyStatus> CheckAndFixDependencies() = 0;
  // None while the dependencies are not available.
  virtual std::optional<AnalyticsApp> DefaultInstance() const = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetSessionTimeout(TimeSpan timeout) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// "available" or "unavailable"; none, with `error` set, for anything else.
std::optional<bool> ParseAnalyticsScript(std::string_view text, std::string& error);

class LocalAnalytics : public LocalDouble, public IAnalytics {
 public:
  static constexpr const char* kAppName = "local";

  // Starts with the process-wide script (SetLocalScripts).
  LocalAnalytics();
  static LocalAnalytics& Get();

  void SetAvailable(bool available) { available_ = available; }
  bool Available() const { return available_; }
  bool CollectionEnabled() const { return collectionEnabled_; }
  const std::string& UserId() const { return userId_; }
  TimeSpan SessionTimeout() const { return sessionTimeout_; }
  const std::vector<AnalyticsEvent>& Events() const { return events_; }

  Task<AnalyticsDependencyStatus> CheckAndFixDependencies() override;
  std::optional<AnalyticsApp> DefaultInstance() const override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserId(const std::string& userId) override;
  void SetSessionTimeout(TimeSpan timeout) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  bool available_ = true;
  bool collectionEnabled_ = false;
  std::string userId_;
  TimeSpan sessionTimeout_{};
  std::vector<AnalyticsEvent> events_;
};

// The analytics of the current engine state.
IAnalytics& Analytics();

}  // namespace engine::sdk
