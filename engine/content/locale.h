// Localisation: texts by key per locale, the keys being the English sentences.
//
// The tables are assets under the asset root: "Locales/locales.json" lists the available locales
// in order (code, English name, native name, and the per-language assets such as the font), and
// "Locales/<code>.json" holds one flat JSON object of key → text per locale.
//
// Initialize() loads them (on later frames) and selects the start-up locale: the one stored under
// the preference "selected-locale" when it is available, else the device's language, else
// English. Lookups before that, and of keys a table lacks, give the key itself.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace engine {

struct Locale {
  std::string code;        // "en", "vi"
  std::string name;        // in English: "Vietnamese"
  std::string nativeName;  // in the language itself: "Tiếng Việt"
  // Assets that differ per language, by name ("font", "font_material") → address.
  std::map<std::string, std::string> assets;
};

class Localization {
 public:
  static constexpr const char* kSelectedLocaleKey = "selected-locale";
  static constexpr const char* kIndexAddress = "Locales/locales.json";

  // Starts loading on the first call; every call returns the same task. Missing or unreadable
  // tables are logged as errors and leave their keys untranslated; the task still completes.
  static Task<void> Initialize();
  static bool IsInitialized();

  static const std::vector<Locale>& AvailableLocales();
  // English (with no table) until initialised.
  static const Locale& SelectedLocale();
  static int SelectedLocaleIndex();
  // Selects an available locale; raises SelectedLocaleChanged when the selection changes.
  // False when there is no such locale. Stores nothing in the preferences.
  static bool SelectLocale(int index);
  static bool SelectLocale(std::string_view code);
  // Raised with the newly selected locale; also once when initialisation has selected the first.
  static Event<const Locale&>& SelectedLocaleChanged();

  // The text of `key` in the selected locale; the key itself when missing.
  static std::string Get(std::string_view key);
  // The text of `key` in the locale `code`; the key itself when missing.
  static std::string Get(std::string_view key, std::string_view code);

  // The address of the per-language asset `name` of the selected locale; empty when it has none.
  static std::string AssetAddress(std::string_view name);
  // Calls `handler` with that address now (when initialised) and after every change of the
  // selection: the delivery of localised assets (fonts, font materials) to components.
  static EventToken WatchAsset(std::string name, std::function<void(const std::string& address)> handler);
  static void UnwatchAsset(EventToken token);
};

}  // namespace engine
