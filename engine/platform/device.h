// The device and the app as the platform reports them. Every field can be set (tests, the
// command line); settings last until the engine state is reset.
//
// The frame rate, vertical sync, screen sleep and screen size live in application.h
// (Application::targetFrameRate, QualitySettings::vSyncCount, Screen::sleepTimeout, Screen::width
// and height); the time zone's base offset is Clock::LocalUtcOffset in time.h.
#pragma once

#include <string>

namespace engine {

enum class Platform { Android = 0, IPhone = 1, Desktop = 2 };

enum class Reachability { NotReachable = 0, ViaCarrierNetwork = 1, ViaLocalAreaNetwork = 2 };

class Device {
 public:
  static constexpr const char* kUniqueIdFile = "DeviceUniqueId.txt";

  // Android unless set.
  static Platform platform();
  static void SetPlatform(Platform platform);

  // The running app's version: the settings' app_version unless set.
  static const std::string& appVersion();
  static void SetAppVersion(std::string version);

  // A GUID-like text made once per installation and kept in its own file under the data folder
  // (in memory only when no data folder is set).
  static const std::string& uniqueId();
  static void SetUniqueId(std::string id);

  static const std::string& model();
  static void SetModel(std::string model);
  static const std::string& name();
  static void SetName(std::string name);
  static const std::string& operatingSystem();
  static void SetOperatingSystem(std::string text);

  // The device's language as a code ("en", "vi-VN"), from the environment's locale unless set.
  static const std::string& language();
  static void SetLanguage(std::string code);

  // Local area network unless set.
  static Reachability reachability();
  static void SetReachability(Reachability reachability);
};

}  // namespace engine
