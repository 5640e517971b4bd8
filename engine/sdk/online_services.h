// The engine's online services, started once per run with an environment name ("production").
//
// This build has no online services: OnlineServices() is the local double LocalOnlineServices,
// whose start completes on a later frame and keeps the environment it was given.
#pragma once

#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/sdk/local_double.h"

namespace engine::sdk {

class IOnlineServices {
 public:
  virtual ~IOnlineServices() = default;
  virtual Task<void> Initialize(const std::string& environmentName) = 0;
};

class LocalOnlineServices : public LocalDouble, public IOnlineServices {
 public:
  LocalOnlineServices() : LocalDouble("Local online services") {}
  static LocalOnlineServices& Get();

  // The environments of every start so far, in order.
  const std::vector<std::string>& Environments() const { return environments_; }

  Task<void> Initialize(const std::string& environmentName) override;

 private:
  std::vector<std::string> environments_;
};

// The online services of the current engine state.
IOnlineServices& OnlineServices();

}  // namespace engine::sdk
