// The settings popup on the screen test bed: rename (the gate, the limits, the trimmed name, a
// name with markup, a refusal), the language chooser relabelling the popup, the switches saved
// when the popup closes, and the account link's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/login/game_services_login.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/sign_in.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "screens/home_fixture.h"
#include "screens/meta/home/player_info_ui.h"
#include "screens/meta/home/setting_panel.h"
#include "support/scenes.h"
#include "testbed/screen_test.h"

namespace {

using home_test::CompleteEveryTutorial;
using Palvex::GameData::LocalDataManager;
using Palvex::GUI::Home::PlayerInfoUI;
using Palvex::GUI::Setting::SettingPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

// Looked up afresh on each call, so no pointer is kept from a popup that has since closed.
SettingPanel* Settings() { return engine::FindObjectOfType<SettingPanel>(); }
PlayerInfoUI* Header() { return engine::FindObjectOfType<PlayerInfoUI>(); }

class HomeSettingsTest : public testbed::ScreenTest {
 protected:
  // The default level 12 is well above the rename level of 3; a test of the gate passes a lower
  // one. The player details are registered before Home is entered, so the header and the popup
  // start from "Fixture Player".
  void OpenSettings(int level = 12) {
    bed.Answers("GET", "asset/get_player_details",
                {ScreenTestBed::Json({{"player_id", 40321}, {"level", level}, {"name", "Fixture Player"}})});
    bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
    bed.scenario.Tap("BtnSetting");
    bed.Settle();
    ASSERT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"SettingPanel"});
  }
};

// --- Rename

struct RenameCase {
  const char* typed;
  // When set, this is also the name expected in the player data and on both labels.
  const char* sent;  // null: refused before sending
};

// Length is counted after trimming. " \t Ab \t " leaves 2 units and is refused, 16 letters pass
// and 17 do not. The two emoji are 2 code points but 4 UTF-16 units, so they pass the minimum of
// 3; a count by code point would refuse them.
TEST_F(HomeSettingsTest, ANameIsTrimmedCheckedInUtf16UnitsAndShownAsPlainText) {
  // "MinPlayerNameLength" 3 and "MaxPlayerNameLength" 16 (data/tables/SystemConfig.json).
  const RenameCase cases[] = {
      {"", nullptr},
      {"Ab", nullptr},
      {"Abc", "Abc"},
      {"Abcdefghijklmnop", "Abcdefghijklmnop"},
      {"Abcdefghijklmnopq", nullptr},
      {"  Ann  ", "Ann"},
      {" \t Ab \t ", nullptr},
      // Two characters beyond the Basic Multilingual Plane: four UTF-16 units.
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"<b>Zed</b>", "<b>Zed</b>"},
  };
  // One empty object answers all five accepted names. It carries no name, so what the screen shows
  // afterwards has to come from the name that was sent.
  bed.Answers("POST", "asset/update_name", {ScreenTestBed::Json(nlohmann::json::object())});
  OpenSettings();
  const std::string hint = "Please enter a name between 3 and 16 characters";
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // The popup stays open across the cases; clearing the log makes the request count below belong
    // to this case alone.
    bed.ForgetRequests();
    bed.scenario.Tap("BtnEditPlayerName");
    bed.Settle();
    bed.scenario.Tap("InputFieldUserName");
    // The empty case types nothing and accepts the field as it opened.
    if (*c.typed) bed.scenario.Type(c.typed);
    bed.scenario.Tap("BtnAccept");
    bed.Settle();
    const auto sent = bed.Requests("POST", "asset/update_name");
    if (!c.sent) {
      EXPECT_TRUE(sent.empty());
      // The refusal is local: the rename panel stays open under the hint, and nothing was sent.
      EXPECT_EQ(ScreenTestBed::Popups(),
                (std::vector<std::string>{"SettingPanel", "ChangePlayerNamePanel", "Toast:" + hint}));
      bed.harness.Advance(2.5);  // the toast closes itself
      // A tap outside closes the rename panel, so the next case starts from the settings popup
      // alone.
      bed.scenario.Tap("10,10");
      bed.Settle();
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body["new_name"], c.sent);
    EXPECT_EQ(ScreenTestBed::Data().PlayerManager.PlayerInfo.Name, c.sent);
    // On success the rename panel has closed itself, leaving the settings popup and the toast.
    EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"SettingPanel", "Toast:You have updated your name"}));
    // The name stands in two places, the Home header behind the popup and the popup itself, and
    // both must follow the change without being reopened.
    for (engine::Text* label : {Header()->textUserName.get(), Settings()->playerName.get()}) {
      EXPECT_EQ(label->text(), c.sent);
      EXPECT_EQ(label->parsedText(), c.sent);  // markup shown as typed, not rendered
    }
    // Waits for the success toast to go, or it would show up in the exact popup list of the next
    // case.
    bed.harness.Advance(2.5);
  }
}

TEST_F(HomeSettingsTest, ARefusedNameKeepsThePopupOpenAndTheOldName) {
  bed.Answers("POST", "asset/update_name", {ScreenTestBed::Refusal(400, 199, "That name is taken.")});
  OpenSettings();
  bed.scenario.Tap("BtnEditPlayerName");
  bed.Settle();
  bed.scenario.Tap("InputFieldUserName");
  bed.scenario.Type("Taken");
  bed.scenario.Tap("BtnAccept");
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "asset/update_name").size(), 1u);
  const std::vector<std::string> popups = ScreenTestBed::Popups();
  // Looks for the rename panel alone, whatever message the refusal puts up beside it.
  EXPECT_NE(std::find(popups.begin(), popups.end(), "ChangePlayerNamePanel"), popups.end());
  EXPECT_EQ(ScreenTestBed::Data().PlayerManager.PlayerInfo.Name, "Fixture Player");
  EXPECT_EQ(Header()->textUserName->text(), "Fixture Player");
}

TEST_F(HomeSettingsTest, BelowTheRenameLevelTheWarningNamesTheLevel) {
  OpenSettings(2);  // Rename opens at level 3
  bed.scenario.Tap("BtnEditPlayerName");
  bed.Settle();
  // The exact list also shows that no rename panel opened: at level 2 the tap ends in the toast.
  EXPECT_EQ(ScreenTestBed::Popups(),
            (std::vector<std::string>{"SettingPanel",
                                      "Toast:Updating name will be enabled once Player level reaches 3"}));
}

// --- Language

TEST_F(HomeSettingsTest, ChoosingALanguageRelabelsThePopupAndIsRemembered) {
  OpenSettings();
  // Clears the stored choice, so the "vi" read back later can only come from the tap in this test.
  engine::Preferences::DeleteKey(engine::Localization::kSelectedLocaleKey);
  ASSERT_EQ(Settings()->textLang->text(), "English");
  bed.scenario.Tap("BtnLanguage");
  bed.Settle();
  bed.scenario.Tap("Lang_vi");
  bed.Settle();
  // Choosing a language closes the chooser by itself and leaves the settings popup open, already
  // relabelled.
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"SettingPanel"});
  EXPECT_EQ(Settings()->textLang->text(), "Tiếng Việt");
  EXPECT_EQ(Settings()->textPleaseConnect->text(), "Kết nối với tài khoản Google Play của bạn để lưu tiến trình");
  EXPECT_EQ(engine::Preferences::GetString(engine::Localization::kSelectedLocaleKey), "vi");

  // The language already chosen closes the chooser and stores nothing.
  engine::Preferences::DeleteKey(engine::Localization::kSelectedLocaleKey);
  bed.scenario.Tap("BtnLanguage");
  bed.Settle();
  bed.scenario.Tap("Lang_vi");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"SettingPanel"});
  // The key was deleted just before, so finding it again would mean that the unchanged choice had
  // been stored.
  EXPECT_FALSE(engine::Preferences::HasKey(engine::Localization::kSelectedLocaleKey));
  // The locale is shared by the whole process; without this, later tests that expect English text
  // would run in Vietnamese.
  engine::Localization::SelectLocale("en");
}

// --- Switches

// A switch reaches the disk at once, not only when the popup closes (a change survives the app
// being killed with the popup open).
TEST_F(HomeSettingsTest, TheSwitchesSetTheMixerAndReachTheDiskAtOnce) {
  OpenSettings();
  LocalDataManager& data = ScreenTestBed::Data();
  // The checks compare with the value before the tap, so they hold whichever way the switch
  // starts.
  const bool musicBefore = data.SettingMng.Setting.Music;
  bed.scenario.Tap("SettingPanel(Clone)/Music");
  bed.Settle();
  EXPECT_EQ(data.SettingMng.Setting.Music, !musicBefore);
  EXPECT_EQ(Palvex::Audio::AudioManager::Instance()->Music(), !musicBefore);
  // Reads the settings file through the loader instead of the copy in memory. A failed load gives
  // nullopt, which equals neither true nor false, so a missing file fails the check too.
  const auto onDisk = [&] {
    auto loaded = bed.harness.Await(
        data.SaveLoadManager->TryLoadAESFromDisk<Palvex::GameData::Data::Setting>("Cache/Setting.json.bytes"));
    return loaded.first ? std::optional<bool>(loaded.second.Music) : std::nullopt;
  };
  // The popup is still open here, so this value was written by the switch itself.
  EXPECT_EQ(onDisk(), std::optional<bool>(!musicBefore));
  bed.scenario.Tap("10,10");
  bed.Settle();
  // Closing the popup must leave the same value on disk, not put an older one back.
  EXPECT_EQ(onDisk(), std::optional<bool>(!musicBefore));
}

// --- Account link

struct BindCase {
  testserver::Answer answer;
  // Null means that no alert may be open at all.
  const char* alert;  // the alert's text, or null
  bool connected;
};

// The parameter is an index into the table of cases inside the test body.
class HomeAccountLinkTest : public testbed::ScreenTest, public ::testing::WithParamInterface<int> {};

// A token or refusal 107, 112, 113 or 199 answers the bind. The token and 113 both end linked
// without an alert. 107 and 112 warn and leave the account unlinked, and 199 does neither.
TEST_P(HomeAccountLinkTest, TheBindAnswerDecidesTheLinkState) {
  const BindCase cases[] = {
      {ScreenTestBed::Json({{"token", "bound-token"}}), nullptr, true},
      {ScreenTestBed::Refusal(400, 107), "Alert:Warning|User data associated with Google Play account will be loaded",
       false},
      {ScreenTestBed::Refusal(400, 112), "Alert:Warning|A new user will be created for Google Play account", false},
      {ScreenTestBed::Refusal(400, 113), nullptr, true},
      {ScreenTestBed::Refusal(400, 199), nullptr, false},
  };
  const BindCase& c = cases[GetParam()];
  bed.Answers("POST", "account/bind_account", {c.answer});
  // The login service is initialised in the setup step of entering Home, before the settings popup
  // is opened and asks it for the link state.
  bed.Enter(SceneEnum::Home, [](LocalDataManager& data) {
    CompleteEveryTutorial(data);
    Palvex::Login::GameServicesLogin::Instance()->Init();
  });
  // The sign-in itself is accepted in each case, so the outcomes differ by the server's bind
  // answer alone.
  engine::sdk::LocalSignIn::Get().SetScript(
      {engine::sdk::SignInScript::Kind::Accept, "g-7", "Fixture", "fixture@example.com"});
  bed.scenario.Tap("BtnSetting");
  bed.Settle();
  // Starts unlinked; otherwise the linked cases would pass without the button doing anything.
  ASSERT_FALSE(Settings()->IsSDKAccountConnected());
  bed.scenario.Tap("ButtonConnectSDK");
  bed.Settle();
  ASSERT_EQ(bed.Requests("POST", "account/bind_account").size(), 1u);
  EXPECT_EQ(Settings()->IsSDKAccountConnected(), c.connected);
  EXPECT_EQ(Settings()->gojSDKLoginConnected->activeSelf(), c.connected);
  auto* alert = engine::FindObjectOfType<Palvex::GUI::Common::Popup::AlertUI>();
  if (!c.alert) {
    EXPECT_EQ(alert, nullptr);
    return;
  }
  // Fatal on a mismatch, because the next check dereferences the alert.
  ASSERT_EQ(ScreenTestBed::Popups().back(), c.alert);
  // The alert offers no Cancel, so OK is the button the test goes on with.
  EXPECT_FALSE(alert->buttonCancel->gameObject()->activeInHierarchy());
  // OK restarts at the loading scene (a stand-in here: the start-up road is not under test).
  test_support::OverrideScene(SceneEnum::AppLoading, [] {});
  bed.scenario.Tap("OK");
  bed.harness.Advance(0.5);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::AppLoading);
}

// Range leaves out its end, giving indexes 0 to 4 for the five cases. A case added to the table
// needs this end raised, or it is never run.
INSTANTIATE_TEST_SUITE_P(Answers, HomeAccountLinkTest, ::testing::Range(0, 5));

}  // namespace
