// The application as the platform sees it: quitting, pause and focus, the frame rate, opening
// web pages, and the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class Application {
 public:
  // True once the platform has reported that the application is quitting.
  static bool isQuitting();
  // Asks the application to quit; the frame loop ends after the current frame.
  static void Quit();
  static bool quitRequested();
  // Reports quitting: OnApplicationQuit on every component, then every object is destroyed.
  static void RunQuit();

  static bool isPaused();
  static bool isFocused();
  // The platform's pause and focus reports, passed to every live component.
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static Event<bool>& pauseChanged();
  static Event<bool>& focusChanged();
  static Event<>& quitting();

  // Opening a page is recorded and logged; showing it is the platform's business.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The folder of the build's file assets (tables, locales, the sprites list, the settings file):
  // the asset catalogue's root (AssetCatalog::SetRoot sets it), "assets" until set.
  static const std::string& assetsPath();
  static void SetAssetsPath(std::string path);
};

class QualitySettings {
 public:
  static int vSyncCount();
  static void SetVSyncCount(int count);
};

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static float dpi();
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace engine
