/*
 * Loads the list of languages and a text table for each, keeps the selected one, and answers
 * lookups of texts and asset addresses. The state sits in a LocaleData held by an engine service.
 * The first Initialize starts RunInitialization, which reads the index, then the tables, and
 * stores the results together at the end. From then on the selected index picks the same position
 * in the locales and in the tables, and a change of it raises the event through which WatchAsset
 * hands out new addresses.
 */
#include "engine/content/locale.h"

#include <cctype>
#include <memory>
#include <unordered_map>

#include "engine/content/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/stacktrace.h"
#include "engine/platform/device.h"
#include "engine/platform/json_document.h"
#include "engine/platform/prefs.h"

namespace engine {

namespace {

using Table = std::unordered_map<std::string, std::string>;

// A static, so SelectedLocale can return a reference to it before anything is loaded. It also
// stands in for an index that yields no locale.
const Locale& English() {
  static const Locale english{"en", "English", "English", {}};
  return english;
}

// The index selected is -1 while both vectors are empty; after loading it is valid in both. Code
// that changes one vector must change the other.
struct LocaleData {
  bool started = false;
  bool initialized = false;
  Task<void> init;
  std::vector<Locale> locales;
  std::vector<Table> tables;  // one per locale, in the same order
  int selected = -1;
  Event<const Locale&> changed;
};

class LocaleService : public EngineService {
 public:
  std::shared_ptr<LocaleData> data = std::make_shared<LocaleData>();
};

LocaleData& L() { return *Engine::Get().Service<LocaleService>().data; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char, which a byte of a non-ASCII letter
  // can be.
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Codes name asset files, so they hold letters, digits and dashes only.
bool IsCode(const std::string& code) {
  // "zh-Hans" passes; "pt_BR" fails for its underscore, as does any code over 16 characters.
  if (code.empty() || code.size() > 16) return false;
  for (char c : code) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

int FindCode(const std::vector<Locale>& locales, std::string_view code) {
  for (size_t i = 0; i < locales.size(); ++i) {
    if (EqualsIgnoreCase(locales[i].code, code)) return static_cast<int>(i);
  }
  return -1;
}

// An exact code first, then the language without its region ("vi-VN" → "vi").
int Match(const std::vector<Locale>& locales, std::string_view code) {
  // An empty code matches nothing, so ChooseStartLocale goes on to its next source.
  if (code.empty()) return -1;
  int i = FindCode(locales, code);
  if (i >= 0) return i;
  // Cuts at the first separator: "zh-Hans-CN" is tried as "zh", "en_US" as "en". It does not work
  // the other way: "vi" never finds a listed "vi-VN".
  auto dash = code.find_first_of("-_");
  return dash == std::string_view::npos ? -1 : FindCode(locales, code.substr(0, dash));
}

int ChooseStartLocale(const std::vector<Locale>& locales) {
  int i = Match(locales, Preferences::GetString(Localization::kSelectedLocaleKey));
  if (i < 0) i = Match(locales, Device::language());
  // Only a plain "en" counts here. A list of "fr" and "en-GB" with no earlier match gives index 0,
  // "fr". The list must not be empty, since 0 is returned without a check.
  if (i < 0) i = FindCode(locales, "en");
  return i < 0 ? 0 : i;
}

std::string Describe(const std::exception_ptr& e) {
  // A load can end with no asset and no exception; that case gets its own words.
  if (!e) return "not found";
  return DescribeException(e).message;
}

std::vector<Locale> ParseIndex(const std::string& text) {
  std::vector<Locale> out;
  json::Json doc = json::TryParse(text);
  // The tests run left to right, so "locales" is looked up only once the document is known to be
  // an object. On failure the empty result makes the caller fall back to English.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("locales") || !doc["locales"].is_array()) {
    Log::Error(std::string("Localisation: ") + Localization::kIndexAddress + " must be an object with a \"locales\" array.");
    return out;
  }
  for (const auto& entry : doc["locales"]) {
    Locale l;
    // A missing key and a value that is not a string both give an empty string, so the checks
    // below treat them alike.
    auto text = [&](const char* key) {
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!entry.is_object() || !IsCode(l.code = text("code"))) {
      Log::Error(std::string("Localisation: a locale of ") + Localization::kIndexAddress + " has no usable \"code\"; it is left out.");
      continue;
    }
    // Case is ignored, so "EN" after "en" is a duplicate. Keeping codes unique means FindCode has
    // one possible answer.
    if (FindCode(out, l.code) >= 0) {
      Log::Error("Localisation: the locale \"" + l.code + "\" is listed twice; the second is left out.");
      continue;
    }
    l.name = text("name");
    l.nativeName = text("native_name");
    // The native name is filled first, then the name from it. With only the name "Vietnamese" both
    // become that; with only the code "vi" both become "vi".
    if (l.nativeName.empty()) l.nativeName = l.name.empty() ? l.code : l.name;
    if (l.name.empty()) l.name = l.nativeName;
    if (auto it = entry.find("assets"); it != entry.end() && it->is_object()) {
      for (const auto& [name, address] : it->items()) {
        if (address.is_string()) l.assets[name] = address.get<std::string>();
      }
    }
    out.push_back(std::move(l));
  }
  return out;
}

// Bad text gives an empty table and a value that is not text is skipped, so the affected lookups
// fall back to the key.
Table ParseTable(const std::string& address, const std::string& text) {
  Table table;
  json::Json doc = json::TryParse(text);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Localisation: " + address + " must be one JSON object of key to text.");
    return table;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      table[key] = value.get<std::string>();
    } else {
      Log::Error("Localisation: " + address + " has a non-text value for \"" + key + "\".");
    }
  }
  return table;
}

std::string AssetOf(const Locale& locale, std::string_view name) {
  auto it = locale.assets.find(std::string(name));
  return it == locale.assets.end() ? std::string() : it->second;
}

// Holds the data, not the service: an engine reset during loading leaves nothing dangling.
Task<void> RunInitialization(std::shared_ptr<LocaleData> d) {
  auto indexHandle = Assets::LoadText(Localization::kIndexAddress);
  std::shared_ptr<const TextAsset> index = co_await indexHandle;
  // The error is taken from the handle before the handle is released.
  std::exception_ptr indexError = indexHandle.OperationException();
  indexHandle.Release();
  std::vector<Locale> locales;
  if (index) {
    locales = ParseIndex(index->bytes);
  } else {
    Log::Error(std::string("Localisation: the locale list ") + Localization::kIndexAddress + " cannot be loaded: " + Describe(indexError));
  }
  // From here on there is at least one locale, which ChooseStartLocale and the indexing below rely
  // on.
  if (locales.empty()) locales.push_back(English());

  std::vector<AssetHandle<std::shared_ptr<const TextAsset>>> handles;
  // Every table is requested before the first is awaited, so one load need not finish for the next
  // to be asked for.
  for (const auto& l : locales) handles.push_back(Assets::LoadText("Locales/" + l.code + ".json"));
  std::vector<Table> tables;
  for (auto& h : handles) {
    std::shared_ptr<const TextAsset> text = co_await h;
    if (text) {
      tables.push_back(ParseTable(h.Address(), text->bytes));
    } else {
      Log::Error("Localisation: the table " + h.Address() + " cannot be loaded: " + Describe(h.OperationException()));
      // An empty table holds the place, so later tables keep the index of their locale.
      tables.emplace_back();
    }
    h.Release();
  }

  // The choice reads the local list, so it must come before the move. Nothing below awaits, so
  // callers do not find the locales stored without their tables.
  d->selected = ChooseStartLocale(locales);
  d->locales = std::move(locales);
  d->tables = std::move(tables);
  d->initialized = true;
  // Handlers get a reference to this copy, not into the shared list. The flag is already set, so
  // they can look up texts or select another locale.
  Locale chosen = d->locales[static_cast<size_t>(d->selected)];
  d->changed.Invoke(chosen);
}

}  // namespace

Task<void> Localization::Initialize() {
  LocaleService& s = Engine::Get().Service<LocaleService>();
  if (!s.data->started) {
    // Set before the load begins, so a further call made while it runs starts no second one.
    s.data->started = true;
    s.data->init = RunInitialization(s.data);
  }
  return s.data->init;
}

bool Localization::IsInitialized() { return L().initialized; }

const std::vector<Locale>& Localization::AvailableLocales() { return L().locales; }

const Locale& Localization::SelectedLocale() {
  LocaleData& d = L();
  return d.selected < 0 ? English() : d.locales[static_cast<size_t>(d.selected)];
}

int Localization::SelectedLocaleIndex() { return L().selected; }

bool Localization::SelectLocale(int index) {
  LocaleData& d = L();
  if (!d.initialized || index < 0 || index >= static_cast<int>(d.locales.size())) return false;
  // Selecting the current locale again succeeds without raising the event.
  if (index == d.selected) return true;
  d.selected = index;
  Locale chosen = d.locales[static_cast<size_t>(index)];
  d.changed.Invoke(chosen);
  return true;
}

bool Localization::SelectLocale(std::string_view code) {
  // Uses FindCode, not Match: case is ignored but a region is not dropped, so "vi-VN" does not
  // select "vi". Before loading the list is empty and the result is false.
  int i = FindCode(L().locales, code);
  return i >= 0 && SelectLocale(i);
}

Event<const Locale&>& Localization::SelectedLocaleChanged() { return L().changed; }

std::string Localization::Get(std::string_view key) {
  LocaleData& d = L();
  if (d.selected < 0) return std::string(key);
  const Table& t = d.tables[static_cast<size_t>(d.selected)];
  auto it = t.find(std::string(key));
  // A key present with an empty text gives that empty text, not the key.
  return it == t.end() ? std::string(key) : it->second;
}

std::string Localization::Get(std::string_view key, std::string_view code) {
  LocaleData& d = L();
  int i = FindCode(d.locales, code);
  if (i < 0) return std::string(key);
  const Table& t = d.tables[static_cast<size_t>(i)];
  auto it = t.find(std::string(key));
  return it == t.end() ? std::string(key) : it->second;
}

std::string Localization::AssetAddress(std::string_view name) { return AssetOf(SelectedLocale(), name); }

EventToken Localization::WatchAsset(std::string name, std::function<void(const std::string& address)> handler) {
  LocaleData& d = L();
  EventToken token = d.changed.Add([name, handler](const Locale& l) { handler(AssetOf(l, name)); });
  // Before loading is done there is no call here; the event raised at the end of RunInitialization
  // delivers the first address. The handler gets an empty address when the locale lacks the asset.
  if (d.initialized) handler(AssetAddress(name));
  return token;
}

void Localization::UnwatchAsset(EventToken token) { L().changed.Remove(token); }

}  // namespace engine
