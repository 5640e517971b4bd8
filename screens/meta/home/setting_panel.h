// The settings popup and the two popups it opens.
//
// SettingPanel ("SettingPanel.prefab", opened by the home hub, which hands it its home registry):
//  - First frame: the player's name (plain text); the music and sound switches set from the saved
//    settings without animation or event; the account-link part by platform: Android shows the
//    Google Play logos and the link state of a google account, iPhone the Game Center logos and
//    that of an apple account, other platforms hide both link groups; the selected language's
//    native name.
//  - The switches set the audio mixer (0 dB on, -80 dB off) and the saved settings' Music or
//    SoundFx, which are written at once (SettingManager::SetMusic, SetSoundFx). Support and e-mail
//    open the publisher's page (the build setting "support_url").
//  - Account link: the platform sign-in (may prompt); no account: nothing. Otherwise the account
//    is bound (AuthRestClient::BindAccount): 200, or 400 with code 113, shows it linked; 400 with
//    code 107 ("User data associated with {0} account will be loaded") or 112 ("A new user will be
//    created for {0} account") shows the alert "Warning" with only OK, which restarts at the
//    loading scene (0) at once; any other answer changes nothing.
//  - Rename: below the Rename feature's unlock level the warning toast "Updating name will be
//    enabled once Player level reaches {0}"; otherwise the rename popup, whose success tells the
//    home registry the new name, shows it here and toasts "You have updated your name".
//  - Language: the chooser; when the selection changed, the new language's native name and the
//    link texts in it.
//  - Destroyed: the settings cache, then the auth cache, written.
//
// ChangePlayerNamePanel ("GUI/ChangePlayerNamePanel.prefab"): the hint "Please enter a name between
// {0} and {1} characters" ("MinPlayerNameLength", "MaxPlayerNameLength"); Accept trims the typed
// name (player_name.h), refuses one outside the limits (counted in UTF-16 units) with the hint as
// an error toast, and sends it otherwise (AssetRestClient::UpdateName): on 200 it raises
// OnChangePlayerNameSuccessEvent and closes; on another answer it stays open.
//
// PopupChooseLang ("PopupChooseLang.prefab"): button i under its scroll view selects available
// locale i, stores its code under the preference "selected-locale" and tells OnChangeLang when the
// selection changes; the popup then closes, changed or not (a button without a locale only closes
// it).
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/data/auth.h"
#include "screens/meta/home/home_observer.h"

namespace Palvex::GameData {
class AuthManager;
class PlayerManager;
class SettingManager;
}  // namespace Palvex::GameData

namespace Palvex::GUI::Setting {

class SettingPanel : public engine::Component {
 public:
  static constexpr const char* kPlatformGooglePlay = "Google Play";
  static constexpr const char* kPlatformGameCenter = "Game Center";
  static constexpr const char* kTextConnected = "You're connected with {0}";
  static constexpr const char* kTextPleaseConnect = "Connect with your {0} account to persist your progress";
  static constexpr const char* kTextWarning = "Warning";
  static constexpr const char* kTextAccountDataLoaded = "User data associated with {0} account will be loaded";
  static constexpr const char* kTextNewUserCreated = "A new user will be created for {0} account";
  static constexpr const char* kTextRenameLocked = "Updating name will be enabled once Player level reaches {0}";
  static constexpr const char* kTextRenamed = "You have updated your name";

  // Set in the content.
  engine::Ref<engine::Button> supportBtn;
  engine::Ref<engine::Button> emailBtn;
  engine::Ref<engine::Text> playerName;
  engine::Ref<GUI::Common::ToggleSwitchUI> music;
  engine::Ref<GUI::Common::ToggleSwitchUI> soundFx;
  engine::Ref<engine::Button> btnEditPlayerName;
  std::vector<engine::Ref<engine::Image>> imgGameCenter;
  std::vector<engine::Ref<engine::Image>> imgGGPlay;
  engine::Ref<engine::Text> textPleaseConnect;
  engine::Ref<engine::Text> textConnected;
  engine::Ref<engine::Button> buttonConnectSDK;
  engine::Ref<engine::GameObject> gojSDKLoginConnected;
  engine::Ref<engine::GameObject> gojSDKLoginNotConnect;
  engine::Ref<engine::Button> btnLanguage;
  engine::Ref<engine::Text> textLang;

  // Set by the home screen before the first frame.
  Home::Observer::ObserverManager* homeObsMng = nullptr;
  void SetHomeObsMng(Home::Observer::ObserverManager* value) { homeObsMng = value; }

  bool IsSDKAccountConnected() const { return isSDKAccountConnected; }
  void SetIsSDKAccountConnected(bool value);
  void SetTextConnect();

  void OnClickButtonConnectExternal();
  void OnClickChangePlayername();
  void Music_valueChanged(bool value);
  void SoundFx_valueChanged(bool value);
  void ChangeLocale(const std::string& /*language*/) {}

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Async BindAccount(GameData::Data::SDKLoginAccount account);
  void ShowBindAlert(const char* text);
  void OpenLanguageChooser();
  // "Google Play" on Android, "Game Center" on iPhone, empty elsewhere.
  static std::string PlatformName();

  GameData::SettingManager* settingDataManager = nullptr;
  GameData::AuthManager* authDataManager = nullptr;
  GameData::PlayerManager* playerDataManager = nullptr;
  bool isSDKAccountConnected = false;
};

class ChangePlayerNamePanel : public engine::Component {
 public:
  static constexpr const char* kMinPlayerNameLength = "MinPlayerNameLength";
  static constexpr const char* kMaxPlayerNameLength = "MaxPlayerNameLength";
  static constexpr const char* kTextNameHint = "Please enter a name between {0} and {1} characters";

  // Set in the content.
  engine::Ref<engine::Button> btnAccept;
  engine::Ref<engine::InputField> inputFieldUserName;
  engine::Ref<engine::Text> textWarning;

  engine::Event<> OnChangePlayerNameSuccessEvent;

  void Awake() override;
  void Start() override;

 private:
  engine::Async OnClickAccept();
  static std::string HintText();
};

class PopupChooseLang : public engine::Component {
 public:
  // Set in the content: its content holds one button per available locale, in their order.
  engine::Ref<engine::ScrollRect> scrollRect;

  engine::Event<const engine::Locale&> OnChangeLang;

  void OnClickLang(int index);

  void Start() override;
  void OnDestroy() override;

 private:
  void ClosePopup();
};

}  // namespace Palvex::GUI::Setting
