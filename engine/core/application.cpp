/*
 * Holds the application's state in one static and passes the platform's reports on to the engine
 * and to event handlers. Pause, focus and quitting first record the new state and then notify, so
 * listeners that ask see the new value. The remaining settings are plain stored values. A reset
 * hook puts all but the two folders back to their defaults.
 */
#include "engine/core/application.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct AppState {
  bool quitting = false;
  // Quit only sets this wish; quitting above is set when RunQuit carries it out.
  bool quitRequested = false;
  bool paused = false;
  bool focused = true;
  int targetFrameRate = -1;
  int vsync = 1;
  // A landscape phone screen of 16:9, as the game's layouts are made for.
  int width = 1920;
  int height = 1080;
  int sleepTimeout = SleepTimeout::SystemSetting;
  std::vector<std::string> urls;
  std::string dataPath;
  std::string assetsPath = "assets";
  Event<bool> pause;
  Event<bool> focus;
  Event<> quit;
};

// Built on first use, so it is ready whatever the order in which other files' statics are set up.
AppState& A() {
  static AppState s;
  return s;
}

// A reset engine state starts a fresh application, in the same data and assets folders.
void ResetApplicationState() {
  // Both paths are moved out before the whole state is replaced. Event handlers, opened addresses
  // and screen size are dropped with the old state.
  std::string dataPath = std::move(A().dataPath);
  std::string assetsPath = std::move(A().assetsPath);
  A() = AppState{};
  A().dataPath = std::move(dataPath);
  A().assetsPath = std::move(assetsPath);
}

const ResetHook kResetApplication(&ResetApplicationState);

}  // namespace

bool Application::isQuitting() { return A().quitting; }
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }

void Application::RunQuit() {
  if (A().quitting) return;
  // Set before the handlers run, so a RunQuit called from one of them returns at once. The event
  // comes before Shutdown, so handlers run while the engine is still up.
  A().quitting = true;
  A().quit.Invoke();
  Engine::Get().Shutdown();
}

bool Application::isPaused() { return A().paused; }
bool Application::isFocused() { return A().focused; }

void Application::SetPaused(bool paused) {
  // A repeated report does nothing, so components and handlers hear of changes only. Components
  // are told before the event's handlers; SetFocused keeps the same order.
  if (A().paused == paused) return;
  A().paused = paused;
  Engine::Get().SendApplicationPause(paused);
  A().pause.Invoke(paused);
}

void Application::SetFocused(bool focused) {
  if (A().focused == focused) return;
  A().focused = focused;
  Engine::Get().SendApplicationFocus(focused);
  A().focus.Invoke(focused);
}

Event<bool>& Application::pauseChanged() { return A().pause; }
Event<bool>& Application::focusChanged() { return A().focus; }
Event<>& Application::quitting() { return A().quit; }

void Application::OpenURL(const std::string& url) {
  A().urls.push_back(url);
  Log::Info("Open URL: " + url);
}
const std::vector<std::string>& Application::openedUrls() { return A().urls; }

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }

const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(std::string path) { A().dataPath = std::move(path); }
const std::string& Application::assetsPath() { return A().assetsPath; }
void Application::SetAssetsPath(std::string path) { A().assetsPath = std::move(path); }

int QualitySettings::vSyncCount() { return A().vsync; }
void QualitySettings::SetVSyncCount(int count) { A().vsync = count; }

int Screen::width() { return A().width; }
int Screen::height() { return A().height; }
// Only stores the size: no event is raised, so code that needs the new size must read it again.
void Screen::SetSize(int width, int height) {
  A().width = width;
  A().height = height;
}
// Fixed, whatever size SetSize has stored.
float Screen::dpi() { return 420.0f; }
int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { A().sleepTimeout = value; }

}  // namespace engine
