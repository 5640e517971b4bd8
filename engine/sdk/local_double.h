// What the local doubles of the phone platform's services share: they live as engine services
// (one per engine state, gone at Engine::Reset), answer on a later frame through the main-thread
// queue, write what they do to the log at Info, and keep the list of calls made to them for tests.
//
// Rules every double keeps:
//  - an answer never comes inside the call that asks for it: it is posted and runs when the queue
//    next drains, or after a given time of the wall clock (simulated under the harness);
//  - an answer still queued when its engine state is reset is dropped;
//  - nothing secret reaches the log or the call list: tokens, codes and keys are named by what
//    they are, not shown;
//  - a double never grants anything: it reports outcomes, goods come from the game server only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine::sdk {

class LocalDouble : public EngineService {
 public:
  ~LocalDouble() override { *alive_ = false; }

  // Every call made to the double, one line each ("Authenticate CanPromptOnce"), in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 protected:
  explicit LocalDouble(std::string logName) : logName_(std::move(logName)) {}

  // Notes a call in the list (not in the log).
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  // "<log name>: <what>" at Info.
  void Note(std::string_view what) const;
  // Runs `work` when the main-thread queue next drains, or once `seconds` of wall time have
  // passed, unless this engine state is gone by then.
  void Later(std::function<void()> work, double seconds = 0) const;

 private:
  std::string logName_;
  std::vector<std::string> calls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::sdk
