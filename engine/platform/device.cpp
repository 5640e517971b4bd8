/*
 * Answers questions about the machine and the running app from values held in one engine service.
 * The text values start empty and are filled at their first read: by probing the system, from the
 * settings, or, for the unique id, from a file in the data folder. A value stored by a setter
 * beforehand takes the place of that lookup, and a value once present is not looked up again. The
 * data folder must be set before the id is first read, or the id lasts only as long as this state.
 * Platform and reachability are plain values and are not detected.
 */
#include "engine/platform/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace engine {

namespace {

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // Blank text has been emptied by the loop above, so the search finds nothing and the result is
  // an empty string.
  size_t start = s.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : s.substr(start);
}

// A file that cannot be opened leaves the line empty, so callers see a missing file and a blank
// one alike.
std::string FirstLine(const char* path) {
  std::ifstream f(path);
  std::string line;
  if (f) std::getline(f, line);
  return Trim(line);
}

// Accepts 32 hex digits of either case in groups of 8-4-4-4-12, with dashes at indexes 8, 13, 18
// and 23. The version digit is not looked at, so ids of other GUID versions pass too.
bool IsUniqueIdText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold.
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// A random (version 4) GUID in its usual lower-case text form.
std::string NewUniqueId() {
  std::random_device device;
  uint8_t b[16];
  for (size_t i = 0; i < sizeof b; i += 4) {
    uint32_t r = device();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 become binary
  // 10, the variant. For example 0xAB in byte 6 turns into 0x4B, and 0xFF in byte 8 into 0xBF.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < sizeof b; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0x0F];
  }
  return out;
}

std::string DetectModel() {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // With one of the two missing, Trim drops the joining space; with both missing only that space
  // is left, and the empty result leads to the machine type below.
  std::string model = Trim(vendor + " " + product);
  if (!model.empty()) return model;
  utsname u{};
  if (::uname(&u) == 0) return std::string("Generic ") + u.machine;
  return "Generic";
}

std::string DetectName() {
  char host[256] = {};
  // The last byte of the zeroed buffer is kept out of the call, so the name ends in a null even
  // when it is cut short.
  if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "<unknown>";
}

std::string DetectOperatingSystem() {
  utsname u{};
  if (::uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

// "vi_VN.UTF-8" → "vi-VN"; the C locale reads as English.
std::string DetectLanguage() {
  // The first variable that is set and not empty decides, even when it holds the C locale; later
  // ones are then not consulted.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s = v;
    // Cuts the encoding and the modifier, so "C.UTF-8" becomes "C" and reads as English below.
    s = s.substr(0, s.find_first_of(".@"));
    if (s == "C" || s == "POSIX" || s.empty()) return "en";
    for (char& c : s) {
      if (c == '_') c = '-';
    }
    return s;
  }
  return "en";
}

class DeviceState : public EngineService {
 public:
  Platform platform = Platform::Android;
  Reachability reachability = Reachability::ViaLocalAreaNetwork;
  // An empty optional means not looked up yet. An empty string counts as a value, so setting one
  // also prevents the lookup.
  std::optional<std::string> appVersion;
  std::optional<std::string> uniqueId;
  std::optional<std::string> model;
  std::optional<std::string> name;
  std::optional<std::string> os;
  std::optional<std::string> language;

  const std::string& UniqueId() {
    if (!uniqueId) uniqueId = LoadOrMakeUniqueId();
    return *uniqueId;
  }

 private:
  static std::string LoadOrMakeUniqueId() {
    if (Files::DataPath().empty()) return NewUniqueId();
    try {
      if (Files::Exists(Device::kUniqueIdFile)) {
        std::string kept = Trim(Files::ReadText(Device::kUniqueIdFile));
        // Text that is not a whole id, such as an empty or truncated file, is not used; a new id
        // replaces it.
        if (IsUniqueIdText(kept)) return kept;
      }
      std::string id = NewUniqueId();
      // Writes do not create folders, so the data folder itself is made first.
      Files::CreateFolder(".");
      Files::WriteText(Device::kUniqueIdFile, id);
      return id;
    } catch (const std::exception& e) {
      Log::Warning(std::string("Device: the unique id cannot be kept (") + e.what() + "); it lasts for this run only.");
      return NewUniqueId();
    }
  }
};

DeviceState& D() { return Engine::Get().Service<DeviceState>(); }

// Runs the probe only while the slot is empty. The reference points into the slot, so a later
// setter call changes what its holder sees.
const std::string& Lazy(std::optional<std::string>& slot, std::string (*detect)()) {
  if (!slot) slot = detect();
  return *slot;
}

}  // namespace

Platform Device::platform() { return D().platform; }
void Device::SetPlatform(Platform platform) { D().platform = platform; }

const std::string& Device::appVersion() {
  DeviceState& d = D();
  // The settings are copied at the first read; a version changed there afterwards is not picked
  // up.
  if (!d.appVersion) d.appVersion = Settings::Current().app_version;
  return *d.appVersion;
}
void Device::SetAppVersion(std::string version) { D().appVersion = std::move(version); }

const std::string& Device::uniqueId() { return D().UniqueId(); }
void Device::SetUniqueId(std::string id) { D().uniqueId = std::move(id); }

const std::string& Device::model() { return Lazy(D().model, &DetectModel); }
void Device::SetModel(std::string model) { D().model = std::move(model); }
const std::string& Device::name() { return Lazy(D().name, &DetectName); }
void Device::SetName(std::string name) { D().name = std::move(name); }
const std::string& Device::operatingSystem() { return Lazy(D().os, &DetectOperatingSystem); }
void Device::SetOperatingSystem(std::string text) { D().os = std::move(text); }
const std::string& Device::language() { return Lazy(D().language, &DetectLanguage); }
void Device::SetLanguage(std::string code) { D().language = std::move(code); }

Reachability Device::reachability() { return D().reachability; }
void Device::SetReachability(Reachability reachability) { D().reachability = reachability; }

}  // namespace engine
