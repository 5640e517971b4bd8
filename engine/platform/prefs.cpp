/*
 * Keeps preferences in memory as a map from key to text, 32-bit integer or float, and turns that
 * map into a JSON file and back. The static getters and setters reach the map through Store(),
 * whose service reads the file when it is constructed. Setters and deletions change only the map
 * and raise a dirty flag; Save writes the whole map when the flag is up and then lowers it. The
 * application's pause and quit events run the same save, but log its errors instead of letting
 * them out.
 */
#include "engine/platform/prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json_document.h"

namespace engine {

namespace {

using Value = std::variant<std::string, int32_t, float>;

class PreferenceStore : public EngineService {
 public:
  PreferenceStore() {
    Read();
    pauseToken_ = Application::pauseChanged().Add([this](bool paused) {
      if (paused) SaveGuarded();
    });
    quitToken_ = Application::quitting().Add([this] { SaveGuarded(); });
  }
  // Both handlers capture this, so they must be detached before the store goes away.
  ~PreferenceStore() override {
    Application::pauseChanged().Remove(pauseToken_);
    Application::quitting().Remove(quitToken_);
  }

  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values;
  // Read does not raise this, so an entry it skipped stays in the file until some other change
  // causes a save, which rewrites the file from the map.
  bool dirty = false;

  void Save() {
    if (!dirty) return;
    if (Files::DataPath().empty()) {
      Log::Warning("Preferences: no data folder is set; the preferences are kept in memory only.");
      return;
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
      if (const auto* s = std::get_if<std::string>(&value)) {
        doc[key] = *s;
      } else if (const auto* i = std::get_if<int32_t>(&value)) {
        doc[key] = *i;
      } else {
        // A float assigned directly would be widened to double, and 0.1f would come out as
        // 0.10000000149011612.
        doc[key] = json::detail::ShortestFloat(std::get<float>(value));
      }
    }
    Files::CreateFolder(".");  // the data folder itself, on a first run
    Files::WriteText(Preferences::kFileName, doc.dump(2));
    // Lowered last: if a step above throws, the flag stays up and the next save tries again.
    dirty = false;
  }

 private:
  void Read() {
    if (Files::DataPath().empty() || !Files::Exists(Preferences::kFileName)) return;
    std::string text;
    try {
      text = Files::ReadText(Preferences::kFileName);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Preferences: the file cannot be read (") + e.what() + "); starting empty.");
      return;
    }
    const json::Json doc = json::TryParse(text);
    // A text that does not parse gives a discarded document, which is not an object either, so it
    // ends here too.
    if (!doc.is_object()) {
      Log::Warning("Preferences: the file is not a JSON object; starting empty.");
      return;
    }
    // The way a number is written decides its kind: 5 is loaded as an integer and 5.0 as a float.
    // Nulls, booleans, arrays and nested objects are skipped without a message.
    for (const auto& [key, v] : doc.items()) {
      if (v.is_string()) {
        values[key] = v.get<std::string>();
      } else if (v.is_number_integer()) {
        // A number that does not fit is refused, not wrapped: the reader gets the default.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                                 : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        // Each form is compared in its own type: 3000000000 arrives as unsigned and is refused,
        // while -2147483648 arrives as signed and just fits.
        if (fits) {
          values[key] = static_cast<int32_t>(v.get<int64_t>());
        } else {
          Refuse(key, "a 32-bit integer");
        }
      } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // Checked while still a double, because converting a value beyond float's range, such as
        // 1e39, is undefined behaviour.
        if (std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
          values[key] = static_cast<float>(d);
        } else {
          Refuse(key, "a 32-bit float");
        }
      }
    }
  }

  static void Refuse(const std::string& key, const char* kind) {
    Log::Error("Preferences: the value of \"" + key + "\" in the file is out of the range of " + kind +
               "; it is ignored and the default is used.");
  }

  // Used by the event handlers, so that a failed write does not throw into the code raising the
  // event.
  void SaveGuarded() {
    try {
      Save();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }

  EventToken pauseToken_ = 0;
  EventToken quitToken_ = 0;
};

PreferenceStore& Store() { return Engine::Get().Service<PreferenceStore>(); }

// T must be one of the variant's three types, and there is no conversion between them: a value
// stored with SetInt and read with GetFloat gives the fallback.
template <class T>
T Read(std::string_view key, T fallback) {
  auto& values = Store().values;
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

// Setting an equal value causes no later file write. Variants compare their kind first, so
// replacing integer 1 with float 1.0 counts as a change.
void Write(std::string_view key, Value value) {
  PreferenceStore& s = Store();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return;
  s.values.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

}  // namespace

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return Read<std::string>(key, std::string(fallback));
}
int32_t Preferences::GetInt(std::string_view key, int32_t fallback) { return Read<int32_t>(key, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) { return Read<float>(key, fallback); }

void Preferences::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
void Preferences::SetInt(std::string_view key, int32_t value) { Write(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Write(key, value); }

// True for a value of any kind, so a getter of another kind can still return its fallback.
bool Preferences::HasKey(std::string_view key) {
  auto& values = Store().values;
  return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  PreferenceStore& s = Store();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

// The next save then writes an empty object; the file itself is not removed.
void Preferences::DeleteAll() {
  PreferenceStore& s = Store();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

// Unlike the saves on pause and quit, this one lets exceptions reach the caller.
void Preferences::Save() { Store().Save(); }

}  // namespace engine
