// The key-value preference store: texts, 32-bit integers and floats by key, kept in one file
// ("Preferences.json") under the persistent data folder.
//
// Values live in memory; Save writes the file (crash-safe, through Files), and so do the
// application's pause and quit. The file is read on first use in each engine state. A value read
// as another kind than it was stored as gives the fallback. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  static constexpr const char* kFileName = "Preferences.json";

  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file when something changed since it was read or written. Without a data folder
  // the values stay in memory only.
  static void Save();
};

}  // namespace engine
