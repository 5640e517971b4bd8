/*
 * Builds the application's settings from JSON files laid one over another and holds the result in
 * one process-wide slot. Load reads the defaults file over a default-made BuildSettings, then an
 * optional second file over that result; Parse handles each layer by copying the base and
 * replacing the members the document names. Current loads when the slot is empty, Set fills it
 * directly and Reset empties it. A malformed file or a wrong value raises SettingsException with
 * the file's origin, while an unknown member only logs a warning. Development settings are parsed
 * anew on each request and do not enter the slot.
 */
#include "engine/platform/settings.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json_document.h"

#ifndef PALVEX_BUILD_ASSETS_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define PALVEX_BUILD_ASSETS_DIR "assets"
#endif
#ifndef PALVEX_DEVELOPMENT_SETTINGS_FILE
#define PALVEX_DEVELOPMENT_SETTINGS_FILE ""
#endif

namespace engine {

namespace {

// The error texts in Parse spell out 32 and 16, so change them together with these constants.
constexpr size_t kKeyLength = 32;
constexpr size_t kSaltCount = 16;

// Ties a JSON name to the field it fills through a pointer to member, so Parse handles a further
// text setting once it has a row in the table below.
struct TextMember {
  const char* name;
  std::string BuildSettings::*field;
};

constexpr TextMember kTextMembers[] = {
    {"server_base_url", &BuildSettings::server_base_url},
    {"aes_key", &BuildSettings::aes_key},
    {"store_url", &BuildSettings::store_url},
    {"support_url", &BuildSettings::support_url},
    {"app_version", &BuildSettings::app_version},
    {"ads_app_key", &BuildSettings::ads_app_key},
    {"asset_host", &BuildSettings::asset_host},
    {"signin_client_id", &BuildSettings::signin_client_id},
};

struct CountMember {
  const char* name;
  int64_t BuildSettings::*field;
};

// Whole numbers of at least 1.
constexpr CountMember kCountMembers[] = {
    {"http_max_reply_bytes", &BuildSettings::http_max_reply_bytes},
};

// Members that belong to the development settings only.
constexpr const char* kDevelopmentMembers[] = {"s2s_signing_key"};

// Empty means nothing is loaded. The references that Load and Current return point into this slot:
// a later Load or Set changes what they show, and Reset leaves them dangling.
std::optional<BuildSettings>& CurrentSlot() {
  static std::optional<BuildSettings> current;
  return current;
}

// Marked noreturn because callers such as ReadText have no return statement after it.
[[noreturn]] void Fail(const std::string& origin, const std::string& what) {
  throw SettingsException("The settings file '" + origin + "' " + what);
}

std::string ReadText(const std::string& path) {
  try {
    return FileIO::ReadText(path);
  } catch (const std::exception& e) {
    Fail(path, std::string("cannot be read: ") + e.what());
  }
}

// The document of a settings file: one JSON object.
json::Json ParseObject(std::string_view text, const std::string& origin) {
  json::Json doc;
  try {
    doc = json::Parse(text);
  } catch (const json::JsonException& e) {
    Fail(origin, std::string("is not valid JSON: ") + e.what());
  }
  // Valid JSON is not enough: a bare array or number is refused here, before callers walk the
  // members by name.
  if (!doc.is_object()) Fail(origin, "must hold one JSON object");
  return doc;
}

BuildSettings ReadFile(const std::string& path, const BuildSettings& base) {
  return Settings::Parse(ReadText(path), base, path);
}

}  // namespace

// Works on a copy, so a failure halfway leaves base as it was. Members the document does not name
// keep the values from base.
BuildSettings Settings::Parse(std::string_view text, const BuildSettings& base, const std::string& origin) {
  const json::Json doc = ParseObject(text, origin);
  BuildSettings out = base;
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const auto& m : kTextMembers) {
      if (key != m.name) continue;
      known = true;
      if (!value.is_string()) Fail(origin, "has \"" + key + "\" as " + value.type_name() + "; it must be text");
      out.*m.field = value.get<std::string>();
    }
    for (const auto& m : kCountMembers) {
      if (key != m.name) continue;
      known = true;
      // A value written as 1.0 is refused because the parser holds it as a float;
      // 9223372036854775808 is refused as one above the int64_t range.
      if (!value.is_number_integer() || value.get<int64_t>() < 1 || (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)) {
        Fail(origin, "has \"" + key + "\" that is not a whole number of at least 1");
      }
      out.*m.field = value.get<int64_t>();
    }
    if (key == "salts") {
      known = true;
      if (!value.is_array()) Fail(origin, "has \"salts\" as " + std::string(value.type_name()) + "; it must be an array of texts");
      // The list replaces the one from base. Appending 16 salts to an inherited 16 would give 32
      // and fail the count below.
      out.salts.clear();
      for (const auto& s : value) {
        if (!s.is_string() || s.get<std::string>().empty()) Fail(origin, "has a salt that is not a non-empty text");
        out.salts.push_back(s.get<std::string>());
      }
    }
    // Marking the name as known gives it this specific warning instead of the one for unknown
    // members; its value is not copied into the result.
    for (const char* secret : kDevelopmentMembers) {
      if (key != secret) continue;
      known = true;
      Log::Warning("The settings file '" + origin + "' has \"" + key +
                   "\", which is a development setting and never shipped; it is ignored.");
    }
    if (!known) Log::Warning("The settings file '" + origin + "' has the unknown member \"" + key + "\"; it is ignored.");
  }
  // The key and the salts are shared with the data files and the server: a wrong count is fatal.
  if (doc.contains("aes_key")) {
    // Checked only when this document names the key, so a layer may leave it out. The size counts
    // bytes, and the range 0x20 to 0x7E shuts out control characters and the bytes of multi-byte
    // UTF-8 characters.
    bool ascii = true;
    for (unsigned char c : out.aes_key) ascii = ascii && c >= 0x20 && c < 0x7F;
    if (out.aes_key.size() != kKeyLength || !ascii) Fail(origin, "has an \"aes_key\" that is not 32 ASCII characters");
  }
  // An empty array is refused here as well, with a count of 0.
  if (doc.contains("salts") && out.salts.size() != kSaltCount) {
    Fail(origin, "has " + std::to_string(out.salts.size()) + " salts; it must have 16");
  }
  return out;
}

// The file under the application's assets path wins. The build folder's path is returned without
// checking that a file exists there.
std::string Settings::DefaultsPath() {
  std::string underRoot = Application::assetsPath() + "/settings.json";
  if (FileIO::Exists(underRoot)) return underRoot;
  return BuildAssetsFolder() + "/settings.json";
}

// The override path beats PALVEX_SETTINGS, and an empty variable counts as unset. The second file
// may be partial: one holding only app_version changes that member and keeps the other defaults.
const BuildSettings& Settings::Load(const std::string& overridePath) {
  BuildSettings settings = ReadFile(DefaultsPath(), BuildSettings{});
  std::string extra = overridePath;
  if (extra.empty()) {
    if (const char* env = std::getenv("PALVEX_SETTINGS"); env && *env) extra = env;
  }
  if (!extra.empty()) settings = ReadFile(extra, settings);
  // Assigned only after both layers have parsed, so a failed reload keeps the previous settings.
  CurrentSlot() = std::move(settings);
  return *CurrentSlot();
}

// If this load throws, the slot stays empty and the next call tries again.
const BuildSettings& Settings::Current() {
  if (!CurrentSlot()) return Load();
  return *CurrentSlot();
}

// Takes the values as given; the checks on key, salts and counts run only in Parse.
void Settings::Set(BuildSettings settings) { CurrentSlot() = std::move(settings); }

void Settings::Reset() { CurrentSlot().reset(); }

bool Settings::IsDevelopmentBuild() {
#ifdef PALVEX_DEVELOPMENT_BUILD
  return true;
#else
  return false;
#endif
}

// Without the member, the result keeps its default-made value.
DevelopmentSettings Settings::ParseDevelopment(std::string_view text, const std::string& origin) {
  const json::Json doc = ParseObject(text, origin);
  DevelopmentSettings out;
  for (const auto& [key, value] : doc.items()) {
    if (key == "s2s_signing_key") {
      if (!value.is_string()) Fail(origin, "has \"" + key + "\" as " + value.type_name() + "; it must be text");
      out.s2s_signing_key = value.get<std::string>();
    } else {
      Log::Warning("The settings file '" + origin + "' has the unknown member \"" + key + "\"; it is ignored.");
    }
  }
  return out;
}

// The wrong kind of build or an absent file raises InvalidOperationException, whereas a file that
// cannot be read or parsed raises SettingsException.
DevelopmentSettings Settings::Development() {
  if (!IsDevelopmentBuild()) throw InvalidOperationException("Development settings exist only in a development build.");
  std::string path = PALVEX_DEVELOPMENT_SETTINGS_FILE;
  // A non-empty variable replaces the path fixed at build time.
  if (const char* env = std::getenv("PALVEX_DEV_SETTINGS"); env && *env) path = env;
  if (path.empty() || !FileIO::Exists(path)) {
    throw InvalidOperationException("The development settings file '" + path + "' is not there.");
  }
  return ParseDevelopment(ReadText(path), path);
}

// The string is a function-local static, so the returned reference stays valid after the call.
const std::string& BuildAssetsFolder() {
  static const std::string folder = PALVEX_BUILD_ASSETS_DIR;
  return folder;
}

}  // namespace engine
