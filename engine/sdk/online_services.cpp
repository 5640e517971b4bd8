/*
 * Answers a start request with a task that posted work completes after the call has returned.
 */
#include "engine/sdk/online_services.h"

#include <memory>

namespace engine::sdk {

LocalOnlineServices& LocalOnlineServices::Get() { return Engine::Get().Service<LocalOnlineServices>(); }

IOnlineServices& OnlineServices() { return LocalOnlineServices::Get(); }

Task<void> LocalOnlineServices::Initialize(const std::string& environmentName) {
  environments_.push_back(environmentName);
  Record("Initialize " + environmentName);
  auto source = std::make_shared<TaskCompletionSource<void>>();
  // The task source is shared and the name copied, because both are needed after this call ends.
  Later([this, source, environmentName] {
    Note("started for the environment '" + environmentName + "'");
    source->TrySetResult();
  });
  return source->GetTask();
}

}  // namespace engine::sdk
