/*
 * Drives the settings popup and the rename and language popups opened from it. SettingPanel fills
 * its widgets from the local data managers, then reacts to clicks and switches by changing those
 * managers, the audio or the linked account. The two child popups know nothing of the panel: they
 * raise an event, and the panel's listener updates its own labels. Sign-in, binding and renaming
 * end later, so their continuations check that the component still exists before touching it.
 */
#include "screens/meta/home/setting_panel.h"

#include <memory>
#include <utility>

#include "api/client/asset_rest_client.h"
#include "api/client/auth_rest_client.h"
#include "api/login/game_services_login.h"
#include "api/startup/one_use_client.h"
#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/system_config_tables.h"
#include "screens/meta/home/addresses.h"
#include "screens/meta/home/player_name.h"

namespace Palvex::GUI::Setting {

namespace {

using GameData::LocalDataManager;
using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;
using RestClient::Define::ErrorCode;
using RestClient::Define::ExternalLoginProvider;

// The key is looked up in the selected language first and the argument filled in afterwards, so a
// text made here has to be made again when the language changes.
std::string Localized(const char* key, std::string_view arg) {
  return GameData::FormatText(engine::Localization::Get(key), {arg});
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void ShowImages(const std::vector<engine::Ref<engine::Image>>& images, bool shown) {
  for (const auto& image : images) {
    if (image) image->gameObject()->SetActive(shown);
  }
}

void OpenPublisherPage() { engine::Application::OpenURL(engine::Settings::Current().support_url); }

// Searches upwards from the content, and does nothing when no popup encloses it. Callers make this
// their last step, so that they use nothing of the content once its popup has been told to go.
void ClosePopupAround(engine::Component* content) {
  if (auto* popup = content->GetComponentInParent<PopupUICtrl>()) popup->DestroyPopup();
}

}  // namespace

// ---- SettingPanel ----

std::string SettingPanel::PlatformName() {
  switch (engine::Device::platform()) {
    case engine::Platform::Android:
      return kPlatformGooglePlay;
    case engine::Platform::IPhone:
      return kPlatformGameCenter;
    default:
      return {};
  }
}

void SettingPanel::Start() {
  LocalDataManager& data = *LocalDataManager::Instance();
  settingDataManager = &data.SettingMng;
  authDataManager = &data.AuthMng;
  playerDataManager = &data.PlayerManager;
  Home::ShowPlayerName(playerName.get(), playerDataManager->PlayerInfo.Name);
  // The switches get their saved state before the listeners are added further down, so setting
  // them up does not run Music_valueChanged or SoundFx_valueChanged and write the settings back.
  if (music) music->Init(settingDataManager->Setting.Music);
  if (soundFx) soundFx->Init(settingDataManager->Setting.SoundFx);

  switch (engine::Device::platform()) {
    case engine::Platform::Android:
      ShowImages(imgGameCenter, false);
      ShowImages(imgGGPlay, true);
      SetIsSDKAccountConnected(authDataManager->HaveConnectedToSDKAccount(ExternalLoginProvider::google));
      break;
    case engine::Platform::IPhone:
      ShowImages(imgGameCenter, true);
      ShowImages(imgGGPlay, false);
      SetIsSDKAccountConnected(authDataManager->HaveConnectedToSDKAccount(ExternalLoginProvider::apple));
      break;
    // No sign-in platform here: both link groups are hidden, the logos stay as the content has
    // them and isSDKAccountConnected keeps its initial false.
    default:
      SetActive(gojSDKLoginConnected, false);
      SetActive(gojSDKLoginNotConnect, false);
      break;
  }

  if (btnEditPlayerName) btnEditPlayerName->onClick.AddListener([this] { OnClickChangePlayername(); }, this);
  if (music) music->OnValueChangedEvent.Add([this](bool value) { Music_valueChanged(value); }, this);
  if (soundFx) soundFx->OnValueChangedEvent.Add([this](bool value) { SoundFx_valueChanged(value); }, this);
  if (supportBtn) supportBtn->onClick.AddListener(OpenPublisherPage, this);
  if (emailBtn) emailBtn->onClick.AddListener(OpenPublisherPage, this);
  if (buttonConnectSDK) buttonConnectSDK->onClick.AddListener([this] { OnClickButtonConnectExternal(); }, this);
  if (textLang) textLang->SetText(engine::Localization::SelectedLocale().nativeName);
  if (btnLanguage) btnLanguage->onClick.AddListener([this] { OpenLanguageChooser(); }, this);
}

// The managers are fetched again rather than read from the members, so this also works when Start,
// which sets those members, never ran.
void SettingPanel::OnDestroy() {
  LocalDataManager& data = *LocalDataManager::Instance();
  data.SettingMng.SaveToDisk();
  data.AuthMng.SaveToDisk();
}

// The two groups exclude each other: exactly one is switched on. The connect button is touched
// only in the unlinked state, where Android shows it and iPhone hides it; on other platforms it is
// left alone.
void SettingPanel::SetIsSDKAccountConnected(bool value) {
  isSDKAccountConnected = value;
  SetActive(gojSDKLoginConnected, value);
  SetActive(gojSDKLoginNotConnect, !value);
  SetTextConnect();
  if (value || !buttonConnectSDK) return;
  if (engine::Device::platform() == engine::Platform::Android) buttonConnectSDK->gameObject()->SetActive(true);
  if (engine::Device::platform() == engine::Platform::IPhone) buttonConnectSDK->gameObject()->SetActive(false);
}

// Called for each new link state and again after a language change, since the texts hold an
// already translated sentence. On Android the first becomes "You're connected with Google Play" in
// English. Without a platform name nothing is written.
void SettingPanel::SetTextConnect() {
  const std::string platform = PlatformName();
  if (platform.empty()) return;
  if (textConnected) textConnected->SetText(Localized(kTextConnected, platform));
  if (textPleaseConnect) textPleaseConnect->SetText(Localized(kTextPleaseConnect, platform));
}

// Two places have to agree: the audio manager decides what is heard now, the setting manager what
// Start puts on the switch the next time the panel opens. SoundFx_valueChanged keeps the same
// pair.
void SettingPanel::Music_valueChanged(bool value) {
  Audio::AudioManager::Instance()->SetMusic(value);
  LocalDataManager::Instance()->SettingMng.SetMusic(value);
}

void SettingPanel::SoundFx_valueChanged(bool value) {
  Audio::AudioManager::Instance()->SetSoundFx(value);
  LocalDataManager::Instance()->SettingMng.SetSoundFx(value);
}

void SettingPanel::OnClickButtonConnectExternal() {
  // The sign-in can end after the panel has been closed, so the callback holds a Ref and tests it
  // instead of capturing a bare this.
  Login::GameServicesLogin::Instance()->Login(Login::SDKLoginInteractivity::CanPromptAlways,
                                              [self = engine::Ref<SettingPanel>(this)](
                                                  std::optional<GameData::Data::SDKLoginAccount> account) {
                                                if (!account || !self) return;
                                                self->BindAccount(std::move(*account));
                                              });
}

// The account is taken by value and the client is a local, so both live in the coroutine until the
// answer is in, whatever the caller does meanwhile.
engine::Async SettingPanel::BindAccount(GameData::Data::SDKLoginAccount account) {
  Palvex::Common::OneUseClient<RestClient::AuthRestClient> client;
  auto bound = co_await client->BindAccount(std::move(account));
  // The panel may have been destroyed during the request; from here on its widgets are used.
  if (!IsAlive()) co_return;
  if (bound.HttpStatusCode == 200) {
    SetIsSDKAccountConnected(true);
    co_return;
  }
  // Only a 400 that carries an error body has a code to tell the cases apart. Everything else
  // leaves the link state as it was.
  if (bound.HttpStatusCode != 400 || !bound.Error) co_return;
  switch (static_cast<ErrorCode>(bound.Error->code)) {
    case ErrorCode::AlreadyBoundAccount:
      ShowBindAlert(kTextAccountDataLoaded);
      break;
    case ErrorCode::AlreadyBoundUser:
      ShowBindAlert(kTextNewUserCreated);
      break;
    case ErrorCode::AlreadyBoundSuccessfully:
      SetIsSDKAccountConnected(true);
      break;
    default:
      break;
  }
}

// The text is a localization key with a {0} for the platform name. Neither alert case marks the
// account as linked; the state is read again after the restart.
void SettingPanel::ShowBindAlert(const char* text) {
  PopupUICtrl* alert = GUI::Common::Popup::AlertPopupBuilder()
                           .SetTitle(engine::Localization::Get(kTextWarning))
                           .SetInfo(Localized(text, PlatformName()))
                           .HideBtnCancel()
                           .Show();
  // The handler captures nothing, so OK still restarts the game if the settings panel has gone by
  // then.
  alert->ContentGO()->GetComponent<GUI::Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(
      [] { engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::AppLoading)); });
}

void SettingPanel::OnClickChangePlayername() {
  const LocalDataManager& data = *LocalDataManager::Instance();
  const int32_t levelToUnlock =
      data.SystemConfigMng.GetDF_FeatureUnlock(Define::Id(Define::FeatureUnlock::Rename)).LevelToUnlock;
  // The unlock level itself is enough: with LevelToUnlock 5, level 4 gets the warning and level 5
  // the rename popup.
  if (data.PlayerManager.PlayerInfo.Level < levelToUnlock) {
    GUI::Common::Popup::MessageWarningPopupBuilder()
        .SetMessage(Localized(kTextRenameLocked, std::to_string(levelToUnlock)))
        .Show();
    return;
  }
  PopupUICtrl* popup =
      PopupUIBuilder().SetContentPrefab(Home::kChangePlayerNamePanelAddress).SetCloseOnClickOutside().Show();
  auto* rename = popup->ContentGO()->GetComponent<ChangePlayerNamePanel>();
  if (!rename) return;
  // The event carries no name, so the listener reads it back from the player data. The home
  // registry is optional, and without it only this panel's label changes.
  rename->OnChangePlayerNameSuccessEvent.Add(
      [self = engine::Ref<SettingPanel>(this)] {
        if (!self) return;
        const std::string& name = LocalDataManager::Instance()->PlayerManager.PlayerInfo.Name;
        if (self->homeObsMng) self->homeObsMng->NotifyChangePlayerNameObservers(name);
        Home::ShowPlayerName(self->playerName.get(), name);
        GUI::Common::Popup::MessageSuccessPopupBuilder().SetMessage(engine::Localization::Get(kTextRenamed)).Show();
      },
      this);
}

void SettingPanel::OpenLanguageChooser() {
  PopupUICtrl* popup = PopupUIBuilder().SetContentPrefab(Home::kPopupChooseLangAddress).SetCloseOnClickOutside().Show();
  auto* chooser = popup->ContentGO()->GetComponent<PopupChooseLang>();
  if (!chooser) return;
  // The native name comes with the event, but the link texts were formatted in the old language
  // and have to be built again.
  chooser->OnChangeLang.Add(
      [self = engine::Ref<SettingPanel>(this)](const engine::Locale& locale) {
        if (!self) return;
        if (self->textLang) self->textLang->SetText(locale.nativeName);
        self->SetTextConnect();
      },
      this);
}

// ---- ChangePlayerNamePanel ----

std::string ChangePlayerNamePanel::HintText() {
  const auto& config = LocalDataManager::Instance()->SystemConfigMng;
  return GameData::FormatText(engine::Localization::Get(kTextNameHint),
                              {std::to_string(config.GetSystemConfigValueByKey<int32_t>(kMinPlayerNameLength)),
                               std::to_string(config.GetSystemConfigValueByKey<int32_t>(kMaxPlayerNameLength))});
}

void ChangePlayerNamePanel::Awake() {
  if (textWarning) textWarning->SetText(HintText());
}

void ChangePlayerNamePanel::Start() {
  if (btnAccept) btnAccept->onClick.AddListener([this] { OnClickAccept(); }, this);
}

engine::Async ChangePlayerNamePanel::OnClickAccept() {
  const auto& config = LocalDataManager::Instance()->SystemConfigMng;
  const int32_t minLength = config.GetSystemConfigValueByKey<int32_t>(kMinPlayerNameLength);
  const int32_t maxLength = config.GetSystemConfigValueByKey<int32_t>(kMaxPlayerNameLength);
  // A missing input field counts as an empty name, whose length of 0 then goes through the same
  // limit check.
  std::string name = Home::TrimName(inputFieldUserName ? inputFieldUserName->text() : std::string());
  const int32_t length = Home::Utf16Length(name);
  // Both limits are inclusive: with 3 and 12, lengths 3 and 12 are sent while 2 and 13 are
  // refused. The trimmed name is measured, so outer spaces cannot help to reach the minimum.
  if (length > maxLength || length < minLength) {
    GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(HintText()).Show();
    co_return;
  }
  Palvex::Common::OneUseClient<RestClient::AssetRestClient> client;
  auto updated = co_await client->UpdateName(std::move(name));
  if (updated.HttpStatusCode != 200 || !IsAlive()) co_return;
  // Listeners run before the popup closes, while this component and its event still exist.
  OnChangePlayerNameSuccessEvent.Invoke();
  ClosePopupAround(this);
}

// ---- PopupChooseLang ----

void PopupChooseLang::Start() {
  if (!scrollRect || !scrollRect->content()) return;
  int index = 0;
  for (engine::Button* button : scrollRect->content()->GetComponentsInChildren<engine::Button>()) {
    // Each listener needs its own copy of the position, since index goes on counting. The position
    // is all that ties a button to a locale, so reordering the buttons changes what they select.
    const int at = index++;
    button->onClick.AddListener([this, at] { OnClickLang(at); }, this);
  }
}

// The locale event is global and its listener captures this, so the subscription must not outlive
// the popup.
void PopupChooseLang::OnDestroy() { engine::Localization::SelectedLocaleChanged().RemoveAllByOwner(this); }

void PopupChooseLang::OnClickLang(int index) {
  const auto& locales = engine::Localization::AvailableLocales();
  // The range is tested before locales is indexed below. With three locales and number 1 selected,
  // buttons 0 and 2 change the language, while 1 and 3 only close the popup.
  if (index != engine::Localization::SelectedLocaleIndex() && index >= 0 && index < static_cast<int>(locales.size())) {
    // Dropping an earlier subscription first keeps a second click from raising OnChangeLang twice
    // for one change. The new one is added before SelectLocale, so that the change it makes is
    // heard.
    engine::Localization::SelectedLocaleChanged().RemoveAllByOwner(this);
    engine::Localization::SelectedLocaleChanged().Add(
        [this](const engine::Locale& locale) { OnChangeLang.Invoke(locale); }, this);
    engine::Localization::SelectLocale(index);
    engine::Preferences::SetString(engine::Localization::kSelectedLocaleKey, locales[static_cast<size_t>(index)].code);
  }
  ClosePopup();
}

void PopupChooseLang::ClosePopup() { ClosePopupAround(this); }

}  // namespace Palvex::GUI::Setting
