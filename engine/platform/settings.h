// Settings of the build: the values a build ships with (server address, keys, salts, pages, app
// version), read from one JSON file at start and never written into code paths.
//
// The shipped defaults are "settings.json" of the build's assets (data/settings.json in the
// source tree). An override file, given to Load or named by the environment variable
// PALVEX_SETTINGS, is read over them: members it has replace the defaults, members it lacks keep
// them. A file that is not JSON, or a member of the wrong kind, raises SettingsException; its
// text names the file and the member, never a value.
//
// Secrets shared with the server that a shipped client must not carry are development settings:
// they exist only in a development build (the CMake option PALVEX_DEVELOPMENT_BUILD), are read
// from data/settings.dev.json of the source tree (or the file named by PALVEX_DEV_SETTINGS), and
// are never copied into the assets. A shipped settings file that holds one is warned about and
// the member is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/exceptions.h"

namespace engine {

struct BuildSettings {
  // The HTTPS base of the game server; its path ends in "/api/v1.0/".
  std::string server_base_url;
  // The 32-character text whose UTF-8 bytes are the AES-256 key of the data files.
  std::string aes_key;
  // The 16 salt words shared with the server for result and report proofs.
  std::vector<std::string> salts;
  std::string store_url;
  std::string support_url;
  std::string app_version;
  std::string ads_app_key;
  // The host of the remote asset bundles.
  std::string asset_host;
  // The game server's client id for the platform sign-in's id token and auth code.
  std::string signin_client_id;
  // The largest HTTP reply body the client takes in, in bytes (at least 1).
  int64_t http_max_reply_bytes = 16 * 1024 * 1024;
};

// Development settings (see above).
struct DevelopmentSettings {
  // The key of the advert network's server-to-server reward callbacks.
  std::string s2s_signing_key;
};

class SettingsException : public Exception {
 public:
  using Exception::Exception;
  const char* TypeName() const override { return "SettingsException"; }
};

class Settings {
 public:
  // The settings in force; the first use loads them (Load with no path).
  static const BuildSettings& Current();
  // Reads the defaults, then the override file (`overridePath`, else $PALVEX_SETTINGS when set),
  // and makes the result the settings in force.
  static const BuildSettings& Load(const std::string& overridePath = "");
  // Replaces the settings in force (tests); Reset makes the next use load again.
  static void Set(BuildSettings settings);
  static void Reset();

  // The defaults file: "settings.json" under the asset root when it is there, else the build's.
  static std::string DefaultsPath();
  // Reads settings text over `base`; `origin` names the file in errors.
  static BuildSettings Parse(std::string_view text, const BuildSettings& base, const std::string& origin);

  // Whether this is a development build (CMake option PALVEX_DEVELOPMENT_BUILD).
  static bool IsDevelopmentBuild();
  // The development settings, read from their file on every call; a shipped build raises
  // InvalidOperationException, and so does a development build without the file.
  static DevelopmentSettings Development();
  // Reads development settings text; `origin` names the file in errors.
  static DevelopmentSettings ParseDevelopment(std::string_view text, const std::string& origin);
};

// The build's assets folder, where data files are copied at build time.
const std::string& BuildAssetsFolder();

}  // namespace engine
