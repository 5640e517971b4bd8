/*
 * Checks how Localization picks a start-up locale, switches between locales, hands out
 * per-language assets and copes with missing or bad data. The fixture overrides the locale list
 * and three text tables in AssetCatalog, while the last test loads the built assets instead. All
 * of these services are shared state, so a test that depends on a preference, the device language
 * or a failing asset arranges it before the initialisation runs.
 */
#include "engine/content/locale.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/content/assets.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

// A catalogue of our own, so that the cases do not depend on the game's texts.
constexpr const char* kIndex = R"({"locales": [
  {"code": "en", "name": "English", "native_name": "English", "assets": {"font": "Fonts/Latin.font"}},
  {"code": "vi", "name": "Vietnamese", "native_name": "Ti\u1EBFng Vi\u1EC7t", "assets": {"font": "Fonts/Viet.font"}},
  {"code": "fr", "name": "French", "native_name": "Fran\u00E7ais"}
]})";

class LocaleTest : public ::testing::Test {
 protected:
  // Tests also call this by hand after Engine::Reset, to put the overrides, the in-memory
  // preferences and the device language back before the next initialisation.
  void SetUp() override {
    oldDataPath_ = Application::persistentDataPath();
    Application::SetPersistentDataPath("");  // preferences in memory only
    AssetCatalog::OverrideText("Locales/locales.json", kIndex);
    AssetCatalog::OverrideText("Locales/en.json", R"({"Loading user data": "Loading user data", "Oops!": "Oops!"})");
    AssetCatalog::OverrideText("Locales/vi.json", R"({"Loading user data": "\u0110ang t\u1EA3i", "Oops!": "R\u1EA5t ti\u1EBFc!"})");
    AssetCatalog::OverrideText("Locales/fr.json", R"({"Oops!": "Oups !"})");
    Device::SetLanguage("en-US");
  }
  void TearDown() override { Application::SetPersistentDataPath(oldDataPath_); }

  void Init() { harness_.Await(Localization::Initialize()); }

  test::Harness harness_;
  std::string oldDataPath_;
};

TEST_F(LocaleTest, InitialisesOnALaterFrameAndListsTheLocales) {
  EXPECT_EQ(Localization::Get("Oops!"), "Oops!");  // keys stand for themselves until then
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
  Task<void> init = Localization::Initialize();
  EXPECT_FALSE(init.IsCompleted());
  EXPECT_FALSE(Localization::IsInitialized());
  EXPECT_EQ(Localization::Initialize().State(), init.State());  // one initialisation
  harness_.Await(init);
  EXPECT_TRUE(Localization::IsInitialized());
  ASSERT_EQ(Localization::AvailableLocales().size(), 3u);
  EXPECT_EQ(Localization::AvailableLocales()[1].code, "vi");
  EXPECT_EQ(Localization::AvailableLocales()[1].nativeName, "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t");
  // The literal is split because a hex escape takes in every hex digit that follows: unbroken, the
  // "a" of "ais" would join A7.
  EXPECT_EQ(Localization::AvailableLocales()[2].nativeName, "Fran\xC3\xA7" "ais");
  EXPECT_EQ(AssetCatalog::OutstandingHandles(), 0);
  EXPECT_EQ(harness_.CountLogs(LogType::Error), 0);
}

TEST_F(LocaleTest, TheStartUpLocaleFollowsThePreferenceThenTheDeviceThenEnglish) {
  struct Case {
    const char* stored;  // nullptr: no preference
    const char* device;
    const char* expected;
  };
  // A device language is matched by its language part and without regard to case: "fr-FR" and "FR"
  // both give fr. "de-DE" matches no listed locale, so it ends at en.
  const Case cases[] = {
      {"vi", "fr-FR", "vi"},
      {"de", "fr-FR", "fr"},  // a stored locale that is not available is passed over
      {nullptr, "vi-VN", "vi"},
      {nullptr, "FR", "fr"},
      {nullptr, "de-DE", "en"},
      {"", "ja", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The initialisation happens once per engine, so each case needs a fresh one, with its
    // preference and device language set before Init reads them.
    Engine::Reset();
    SetUp();
    if (c.stored) Preferences::SetString(Localization::kSelectedLocaleKey, c.stored);
    Device::SetLanguage(c.device);
    std::vector<std::string> raised;
    // Added before Init because choosing the start-up locale raises the event too, once, even when
    // the choice is English.
    Localization::SelectedLocaleChanged().Add([&](const Locale& l) { raised.push_back(l.code); });
    Init();
    EXPECT_EQ(Localization::SelectedLocale().code, c.expected);
    EXPECT_EQ(raised, std::vector<std::string>{c.expected});
  }
}

TEST_F(LocaleTest, SwitchingChangesTheTextsAndRaisesTheEventOnce) {
  Init();
  EXPECT_EQ(Localization::Get("Oops!"), "Oops!");
  std::vector<std::string> raised;
  // Added after Init, so the start-up event is not recorded and only real switches are.
  Localization::SelectedLocaleChanged().Add([&](const Locale& l) { raised.push_back(l.code); });

  EXPECT_TRUE(Localization::SelectLocale("vi"));
  EXPECT_EQ(Localization::SelectedLocaleIndex(), 1);
  EXPECT_EQ(Localization::Get("Oops!"), "R\xE1\xBA\xA5t ti\xE1\xBA\xBF" "c!");
  EXPECT_EQ(Localization::Get("Not in any table"), "Not in any table");
  EXPECT_TRUE(Localization::SelectLocale(1));  // already selected: no event
  EXPECT_TRUE(Localization::SelectLocale(2));
  EXPECT_EQ(Localization::Get("Loading user data"), "Loading user data");  // French lacks it
  EXPECT_FALSE(Localization::SelectLocale(3));
  EXPECT_FALSE(Localization::SelectLocale("de"));
  EXPECT_EQ(raised, (std::vector<std::string>{"vi", "fr"}));
  // The second argument names the locale for this one lookup. The last successful switch was to
  // French, whose text would be "Oups !".
  EXPECT_EQ(Localization::Get("Oops!", "vi"), "R\xE1\xBA\xA5t ti\xE1\xBA\xBF" "c!");
  // Choosing a locale is not storing it: the language chooser does that.
  EXPECT_FALSE(Preferences::HasKey(Localization::kSelectedLocaleKey));
}

TEST_F(LocaleTest, PerLanguageAssetsAreDeliveredOnEveryChange) {
  std::vector<std::string> fonts;
  Localization::WatchAsset("font", [&](const std::string& address) { fonts.push_back(address); });
  Init();
  EXPECT_EQ(Localization::AssetAddress("font"), "Fonts/Latin.font");
  Localization::SelectLocale("vi");
  Localization::SelectLocale("fr");  // French has no font of its own
  // A locale without the asset delivers an empty address, not the English font, so a watcher must
  // cope with an empty string.
  EXPECT_EQ(fonts, (std::vector<std::string>{"Fonts/Latin.font", "Fonts/Viet.font", ""}));

  std::vector<std::string> late;
  EventToken token = Localization::WatchAsset("font", [&](const std::string& address) { late.push_back(address); });
  EXPECT_EQ(late, std::vector<std::string>{""});  // told at once when already initialised
  Localization::UnwatchAsset(token);
  Localization::SelectLocale("en");
  EXPECT_EQ(late.size(), 1u);
}

TEST_F(LocaleTest, MissingTablesAreLoggedAndLeaveKeysUntranslated) {
  AssetCatalog::Fail("Locales/vi.json", "gone");
  Preferences::SetString(Localization::kSelectedLocaleKey, "vi");
  Init();
  EXPECT_TRUE(harness_.HasLog(LogType::Error, "Locales/vi.json"));
  // A table that fails to load does not undo the choice: vi stays selected and lookups return the
  // key.
  EXPECT_EQ(Localization::SelectedLocale().code, "vi");
  EXPECT_EQ(Localization::Get("Oops!"), "Oops!");

  // A second start within the same test: the overrides are put back and the first half's error is
  // cleared from the log before the list itself is made to fail.
  Engine::Reset();
  SetUp();
  harness_.ClearLogs();
  AssetCatalog::Fail("Locales/locales.json");
  Init();
  EXPECT_TRUE(harness_.HasLog(LogType::Error, "Locales/locales.json"));
  ASSERT_EQ(Localization::AvailableLocales().size(), 1u);
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
}

TEST_F(LocaleTest, BadEntriesOfTheListAreLeftOut) {
  // Of the four entries only the first "en" survives. The code that looks like a path, the entry
  // without a code and the repeated code are each dropped with one error, hence the count of 3.
  AssetCatalog::OverrideText("Locales/locales.json", R"({"locales": [
    {"code": "../../etc/passwd"}, {"name": "no code"}, {"code": "en"}, {"code": "en"}]})");
  Init();
  ASSERT_EQ(Localization::AvailableLocales().size(), 1u);
  EXPECT_EQ(Localization::AvailableLocales()[0].nativeName, "en");
  EXPECT_EQ(harness_.CountLogs(LogType::Error), 3);
}

// The shipped tables: every listed locale loads, with its native name, and the texts differ.
TEST(ShippedLocales, LoadFromTheBuildsAssets) {
  test::Harness harness;
  std::string oldRoot = AssetCatalog::Root();
  AssetCatalog::SetRoot(BuildAssetsFolder());
  Device::SetLanguage("en");
  harness.Await(Localization::Initialize());
  // Put back before any assertion can end the test early. The switch to vi below comes after this,
  // so it has to work from what the initialisation loaded.
  AssetCatalog::SetRoot(oldRoot);
  EXPECT_EQ(harness.CountLogs(LogType::Error), 0);
  const auto& locales = Localization::AvailableLocales();
  ASSERT_GE(locales.size(), 2u);
  EXPECT_EQ(locales[0].code, "en");
  for (const auto& l : locales) EXPECT_FALSE(l.nativeName.empty()) << l.code;
  // The English text equals its key, so a different result after the switch to vi shows that a
  // translation was found.
  EXPECT_EQ(Localization::Get("Loading game assets"), "Loading game assets");
  ASSERT_TRUE(Localization::SelectLocale("vi"));
  EXPECT_NE(Localization::Get("Loading game assets"), "Loading game assets");
}

}  // namespace
}  // namespace engine
