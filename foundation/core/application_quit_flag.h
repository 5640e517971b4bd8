// The process-wide "application is quitting" flag.
//
// It turns true once the platform reports that the application is quitting and never returns to
// false. The flag lives here, in the foundation layer, because the scene-object singleton and the
// popup framework read it while the settings manager that publishes it sits in the game-state
// layer above. The settings manager exposes it unchanged as its own static member by deriving
// from this class:
//
//   class SettingManager : public BaseDataManager, public Palvex::Common::ApplicationQuitFlag { ... };
//   ...
//   if (SettingManager::IsApplicationQuitting()) return;
//
// How the flag is set: the platform's quit report (engine::Application::RunQuit) first marks the
// engine application as quitting, then raises engine::Application::quitting(), then runs the quit
// and destruction hooks of every object. Reading the flag latches the engine's state, so the flag is
// already true inside every one of those hooks, whoever asks first, and no subscription can be
// missed or lost when the engine state is rebuilt. Bind() subscribes to the quitting event as well,
// which latches the flag at the moment of the report; the settings manager calls it when it is
// constructed (calling it more than once is harmless).
#pragma once

#include <atomic>

namespace Palvex::Common {

class ApplicationQuitFlag {
 public:
  // True once the application has been reported quitting; never false again afterwards.
  static bool IsApplicationQuitting();

  // Subscribes the flag to the engine's quitting event (idempotent per engine state).
  static void Bind();

  // Test support only: the engine test harness rebuilds the engine between tests while this
  // process-wide flag would stay latched. Never called by the game.
  static void ResetForTesting();

 protected:
  ApplicationQuitFlag() = default;
  ~ApplicationQuitFlag() = default;

 private:
  static std::atomic<bool> quitting_;
};

}  // namespace Palvex::Common
