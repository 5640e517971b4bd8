// The start-up sequence and the login flow of the loading scene (the player-data loading is in
// player_data_loading.cpp).
#include "api/startup/app_loading_ctrl.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "api/login/game_services_login.h"
#include "api/startup/addresses.h"
#include "api/startup/background_time_check.h"
#include "api/startup/prompts.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/online_services.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/common/time_countdown.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/text_format.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "net/client/http_exception.h"
#include "net/client/log_router.h"
#include "net/client/network_popups.h"

namespace Palvex::GUI {

namespace {

using RestClient::Define::ErrorCode;
using GameData::LocalDataManager;
using Kordan::Popup::PopupUICtrl;

// `current_status` of a server under maintenance (a running one answers 1).
constexpr int32_t kServerUnderMaintenance = 0;

// Every line carries the same prefix, so one start-up can be followed in the log by filtering on
// it.
void Trace(const std::string& line) { engine::Log::Info("Start-up: " + line); }

// The asset that keeps the asset system loaded; its handle is kept for the whole process.
engine::AssetHandle<engine::Prefab>& DummyHandle() {
  // A function-local static is built on the first call and belongs to no controller, so destroying
  // the controller when scene 0 is loaded again leaves the handle alone.
  static engine::AssetHandle<engine::Prefab> handle;
  return handle;
}

constexpr int32_t kAppLoadingScene = Define::Id(Define::SceneEnum::AppLoading);
constexpr int32_t kHomeScene = Define::Id(Define::SceneEnum::Home);

// A free function that captures nothing, so an alert's OK event can keep it without depending on
// the controller that opened the alert.
void ReloadAppLoading() { engine::SceneManager::LoadScene(kAppLoadingScene); }

// What the player is shown where the sequence stops after a failed call.
void ShowWayOn(int32_t status) {
  // Status 0 stands for a call that got no answer. A 500 or 503 adds nothing here, because a
  // second alert would land on top of the policy's own reaction; a 404, for example, falls to the
  // default and gets the reload alert.
  switch (status) {
    case 0:
    case 408:
      RestClient::ShowPleaseCheckInternet();
      break;
    case 500:  // the response policy has shown its reload alert
    case 503:  // the response policy reloads the loading scene
      break;
    default:
      RestClient::ShowReloadAlert();
      break;
  }
}

// The order of the tests matters: Error is dereferenced only once it is known to be set. A 400
// without an error body, or with another code, is no refusal; callers then fall through to their
// status test and stop.
template <class T>
bool IsRefusal(const Kordan::RestClient::Response<T>& response, ErrorCode code) {
  return response.HttpStatusCode == 400 && response.Error && response.Error->code == Define::Id(code);
}

// Used for the log only: 0 becomes "no answer", 404 becomes "404".
std::string StatusText(int32_t status) { return status == 0 ? std::string("no answer") : std::to_string(status); }

}  // namespace

// The names are string literals, so the returned pointer stays valid for the whole process. A new
// Stage needs its own case here, or it is traced as "?".
const char* AppLoadingCtrl::StageName(Stage stage) {
  switch (stage) {
    case Stage::Preparing: return "preparing";
    case Stage::ServerStatus: return "server status";
    case Stage::Maintenance: return "maintenance";
    case Stage::TablesAndCaches: return "tables and caches";
    case Stage::VersionCheck: return "version check";
    case Stage::UpdatePanel: return "update panel";
    case Stage::Login: return "login";
    case Stage::SignIn: return "sign-in";
    case Stage::DataLoading: return "data loading";
    case Stage::HomeScene: return "home scene";
    case Stage::Stopped: return "stopped";
  }
  return "?";
}

// ---- engine callbacks ----

void AppLoadingCtrl::Awake() {
  Palvex::Common::LogRouter::Instance()->Init();
  // Being offline is only logged at this point; whether the player sees the connection popup is
  // decided by the server status call in StartUp.
  if (engine::Device::reachability() == engine::Reachability::NotReachable) {
    engine::Log::Warning("internet not reachable");
  }
  engine::Application::SetTargetFrameRate(60);
  engine::QualitySettings::SetVSyncCount(0);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  HideBar();
}

// This callback returns void and cannot await, so the sequence goes to Guard, which also deals
// with the way it ends.
void AppLoadingCtrl::Start() { Guard(StartUp()); }

void AppLoadingCtrl::OnDestroy() {
  // The flag is cleared when the controller goes, not where HandleLoginFlow reads it, so it holds
  // for the whole run. It is left alone while the application quits or when no BackgroundTimeCheck
  // exists.
  if (!GameData::SettingManager::IsApplicationQuitting() && Palvex::Common::BackgroundTimeCheck::HasInstance()) {
    Palvex::Common::BackgroundTimeCheck::Instance()->IsLoadAppLoading = false;
  }
  // A client is null when the start-up stopped before making it: the update client exists from the
  // server status step on, the other three only after Initializing.
  if (mailRestClient) mailRestClient->Dispose();
  if (updateRestClient) updateRestClient->Dispose();
  if (assetRestClient) assetRestClient->Dispose();
  if (rewardRestClient) rewardRestClient->Dispose();
}

// ---- the sequence ----

engine::Async AppLoadingCtrl::Guard(engine::Task<void> sequence) {
  try {
    co_await sequence;
  } catch (const Abandoned&) {
    // The controller was destroyed while the sequence was suspended. That is an expected ending,
    // so nothing is shown and nothing is rethrown.
    co_return;
  } catch (...) {
    // A destroyed controller must not open an alert over the scene that replaced it, but its error
    // is still rethrown below.
    if (IsAlive()) {
      Enter(Stage::Stopped);
      // Minus one means that the error carries no HTTP status. Zero cannot serve for that, since
      // it is a real value here (no answer), hence the tests for >= 0 below.
      int32_t status = -1;
      try {
        // Rethrowing inside a nested try sorts the current exception by type. Once the inner
        // handlers have ended, the outer exception is current again, so the last throw of this
        // function still raises the original one.
        throw;
      } catch (const Extension::HttpException& e) {
        status = e.Error.httpStatusCode;
      } catch (...) {
      }
      Trace(status >= 0 ? "stopped: a required call answered " + StatusText(status) : "stopped by an error");
      // The first error is the one that leaves (and reaches the log); a way on that cannot be
      // shown is logged beside it.
      try {
        if (status >= 0) {
          ShowWayOn(status);
        } else {
          RestClient::ShowReloadAlert();
        }
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Start-up: the way on could not be shown: ") + e.what());
      }
    }
    throw;
  }
}

// Runs from the first frame to one of three ends: the login flow awaited to its end, the update
// panel left open for its button to go on, or a popup already shown and a plain co_return. Each
// co_await on a step that can suspend is followed by Check(), because the scene may have been
// replaced meanwhile; a new step needs the same before it touches a member.
engine::Task<void> AppLoadingCtrl::StartUp() {
  Enter(Stage::Preparing);
  // The alerts below take their texts from Localization::Get, so this has to be finished before
  // any of them can be shown.
  co_await engine::Localization::Initialize();
  Check();
  localDataManager = LocalDataManager::Instance();
  // The popup shell first: whatever stops the start-up from here on can be shown.
  Kordan::Popup::PopupManager* popups = Kordan::Popup::PopupManager::Instance();
  if (!popups->IsInitialize()) {
    engine::AssetHandle<engine::Prefab> shell = engine::Assets::LoadPrefab(content::kPopupShellAddress);
    engine::Prefab template_ = co_await shell;
    Check();
    popups->Initialize(template_);
  }
  try {
    localDataManager->CheckNCreateFolders();
  } catch (const engine::IOException& e) {
    // The failure is handled here with its own alert, and the co_return keeps it from Guard, which
    // would show the general reload alert as well. Exceptions of other types do go to Guard.
    ShowUnusableDataFolder(e);
    co_return;
  }
  if (!localDataManager->IsLoadDummyForKeepAssets) {
    // The flag lives in the data manager rather than in this controller, so later runs of the
    // scene skip the request. The load is started but not awaited, as nothing below uses the
    // prefab.
    localDataManager->IsLoadDummyForKeepAssets = true;
    DummyHandle() = engine::Assets::LoadPrefab(content::kDummyAddress);
  }

  Enter(Stage::ServerStatus);
  updateRestClient = std::make_shared<RestClient::UpdateRestClient>();
  auto status = co_await updateRestClient->GetServerStatus();
  Check();
  // Tested before the general failure below, so that a lost connection is not reported to the
  // player as maintenance.
  if (status.HttpStatusCode == 0 || status.HttpStatusCode == 408) {
    Enter(Stage::Stopped);
    Trace("the server cannot be reached");
    RestClient::ShowPleaseCheckInternet();
    co_return;
  }
  // The body is read only after a 200, so any other answer leads to the maintenance alert without
  // an estimate.
  if (status.HttpStatusCode != 200) {
    ShowMaintenance(std::nullopt);
    co_return;
  }
  if (status.Data.current_status == kServerUnderMaintenance) {
    ShowMaintenance(status.Data.seconds_until_completion);
    co_return;
  }

  Enter(Stage::TablesAndCaches);
  co_await Initializing();
  Check();

  authRestClient = std::make_shared<RestClient::AuthRestClient>();
  mailRestClient = std::make_shared<RestClient::MailRestClient>();
  assetRestClient = std::make_shared<RestClient::AssetRestClient>();
  rewardRestClient = std::make_shared<RestClient::RewardRestClient>();
  Audio::AudioManager* audio = Audio::AudioManager::Instance();
  // The switches are read only now because Initializing has just loaded the caches from disk.
  audio->SetMusic(localDataManager->SettingMng.Setting.Music);
  audio->SetSoundFx(localDataManager->SettingMng.Setting.SoundFx);

  Enter(Stage::VersionCheck);
  auto update = co_await updateRestClient->CheckUpdate();
  Check();
  if (update.HttpStatusCode != 200) {
    StopAt("the version check", update.HttpStatusCode);
    co_return;
  }
  // The login flow is awaited here, so its exceptions reach the Guard that runs StartUp. When the
  // panel is shown instead, StartUp ends and OnMaybeLater needs a Guard of its own.
  if (update.Data.is_latest) {
    co_await HandleLoginFlow();
    co_return;
  }
  ShowUpdatePanel(update.Data.is_compatible);
}

// The shares of the bar add up to a full one: 0.8 for the tables, then 0.1, 0.05 and 0.05 for the
// steps after the caches. A new step that moves the bar has to take its share from these.
engine::Task<void> AppLoadingCtrl::Initializing() {
  ShowCaption("Loading game assets");
  SetProgress(0);
  co_await engine::sdk::OnlineServices().Initialize(kOnlineServicesEnvironment);
  Check();

  LocalDataManager& data = *localDataManager;
  std::vector<engine::Task<void>> loads;
  loads.push_back(data.SystemConfigMng.LoadDatabaseData());
  loads.push_back(data.TutorialManager.LoadDatabaseData());
  loads.push_back(data.PlayerManager.LoadDatabaseData());
  loads.push_back(data.TDBattleManager.LoadDatabaseData());
  loads.push_back(data.QuestManager.LoadDatabaseData());
  loads.push_back(data.VSBattleManager.LoadDatabaseData());
  loads.push_back(data.HeroMng.LoadDatabaseData());
  loads.push_back(data.ResourceMng.LoadDatabaseData());
  loads.push_back(data.AdsManager.LoadDatabaseData());
  // Computed before the vector is moved from on the next line. With nine loads each is worth 0.8 /
  // 9, about 0.089; adding a tenth makes it 0.08 without any other change.
  const float step = 0.8f / static_cast<float>(loads.size());
  co_await AwaitEachAsItEnds(std::move(loads), step);
  Trace("game tables loaded");

  co_await data.LoadCacheFromDisk();
  Check();
  Trace("caches loaded");
  data.TutorialManager.Reset();
  AddProgress(0.1f);
  engine::Assets::UnloadUnusedAssets();
  AddProgress(0.05f);
  Kordan::Popup::PopupManager::Instance()->ForceDestroyAll();
  AddProgress(0.05f);
  // The bar has just reached its end; the pause lets the player see it full before it disappears.
  co_await engine::Delay(kHideBarDelayMilliseconds);
  Check();
  HideBar();
}

// Waiting for whichever task ends next, rather than in list order, keeps the bar moving when an
// early entry is slow. The vector is taken by value, so the coroutine owns the tasks while it is
// suspended.
engine::Task<void> AppLoadingCtrl::AwaitEachAsItEnds(std::vector<engine::Task<void>> tasks, float step) {
  while (!tasks.empty()) {
    engine::Task<void> first = co_await engine::WhenAny(tasks);
    // The task has already ended, so this await does not wait for work; it is what raises the
    // task's exception, and one failed load therefore ends the whole loop.
    co_await first;
    Check();
    // The finished task is recognised by the state it shares with its entry in the list. The entry
    // has to leave the list, or WhenAny would return the same finished task again; an empty list
    // ends the loop.
    tasks.erase(std::find_if(tasks.begin(), tasks.end(),
                             [&first](const engine::Task<void>& t) { return t.State() == first.State(); }));
    AddProgress(step);
  }
}

void AppLoadingCtrl::ShowMaintenance(const std::optional<int32_t>& secondsUntilCompletion) {
  Enter(Stage::Maintenance);
  std::string info;
  // The test is for the presence of a value, not for its size, so an estimate of 0 seconds still
  // gets the longer text. 9000 seconds are 2 hours and 30 minutes.
  if (secondsUntilCompletion) {
    const GameData::Data::TimeCountdown left(*secondsUntilCompletion);
    // The text is looked up with {0} still in it, since the whole English sentence is the key; the
    // time is filled in after translation.
    info = GameData::FormatText(
        engine::Localization::Get("The server is under maintenance, please visit later! Estimated remaining time: {0}"),
        {left.TimeStrCountdownUntilZero2()});
  } else {
    info = engine::Localization::Get("The server is under maintenance, please visit later!");
  }
  Trace("the server is under maintenance");
  PopupUICtrl* popup = Common::Popup::AlertPopupBuilder()
                           .SetTitle(engine::Localization::Get("Oops!"))
                           .SetInfo(std::move(info))
                           .HideBtnCancel()
                           .Show();
  // OK asks again, from the start.
  popup->ContentGO()->GetComponent<Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(ReloadAppLoading);
}

void AppLoadingCtrl::ShowUnusableDataFolder(const std::exception& error) {
  Enter(Stage::Stopped);
  const std::string& folder = engine::Files::DataPath();
  // The reason for the failure goes to the log only; the alert tells the player just the folder.
  engine::Log::Error("Start-up: the data folder " + folder + " cannot be used (" + error.what() + ")");
  PopupUICtrl* popup =
      Common::Popup::AlertPopupBuilder()
          .SetTitle(engine::Localization::Get("Oops!"))
          .SetInfo(GameData::FormatText(
              engine::Localization::Get("The game cannot keep its data in {0}. App will be reloaded."), {folder}))
          .HideBtnCancel()
          .Show();
  popup->ContentGO()->GetComponent<Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(ReloadAppLoading);
}

void AppLoadingCtrl::ShowUpdatePanel(bool isCompatible) {
  Enter(Stage::UpdatePanel);
  Trace(isCompatible ? "a newer version is available" : "this version is too old to play");
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(content::kUpdatePanelAddress).Show();
  auto* panel = popup->ContentGO()->GetComponent<UpdatePanel>();
  panel->SetIsCompatible(isCompatible);
  // The handler holds a Ref, which tests as empty once the popup is gone, so OnMaybeLater can
  // check it before closing the popup.
  engine::Ref<PopupUICtrl> shown = popup;
  panel->OnMaybeLaterClickEvent.Add([this, shown] { OnMaybeLater(shown); }, this);
}

void AppLoadingCtrl::OnMaybeLater(engine::Ref<PopupUICtrl> popup) {
  // One login flow: a second tap while the panel fades out starts nothing.
  if (stage != Stage::UpdatePanel) return;
  if (popup) popup->DestroyPopup();
  // HandleLoginFlow enters the Login stage as its first step, and that change is what makes the
  // stage test above turn a second tap away.
  Guard(HandleLoginFlow());
}

// For failures that arrive as a response and not as an exception. It only records the stop and
// shows the way on; the caller has to co_return right after it, or the sequence would continue.
void AppLoadingCtrl::StopAt(const std::string& what, int32_t status) {
  Enter(Stage::Stopped);
  Trace("stopped: " + what + " answered " + StatusText(status));
  ShowWayOn(status);
}

// ---- login flow ----

engine::Task<void> AppLoadingCtrl::HandleLoginFlow() {
  Enter(Stage::Login);
  EnableProgressbar();
  // A reference, not a copy: the token tests further down must see what the calls in between have
  // changed.
  GameData::Data::Auth& auth = localDataManager->AuthMng.Auth;

  if (!auth.IsDeviceRegister) {
    (void)co_await authRestClient->RegisterDevice();
    Check();
  }

  if (auth.Token.empty()) {
    co_await localDataManager->ReloadCacheWhenLogout();
    Check();
  } else {
    auto renewed = co_await authRestClient->RenewToken();
    Check();
    // A refused token is not a failure of the start-up: the player continues as logged out. It has
    // to be tested before the general non-200 branch, which would stop the sequence.
    if (renewed.HttpStatusCode == 401) {
      Trace("the stored token was refused; starting as logged out");
      co_await localDataManager->ReloadCacheWhenLogout();
      Check();
      // The empty token steers what follows: the forced renewal below is skipped, and SignedIn
      // registers a user before it binds an account.
      auth.Token.clear();
      auth.AccountInformation.reset();
    } else if (renewed.HttpStatusCode != 200) {
      StopAt("the token renewal", renewed.HttpStatusCode);
      co_return;
    }
  }

  const std::string& running = engine::Device::appVersion();
  const std::string stored = engine::Preferences::GetString(cacheAppVersionKey);
  // With "1.0" stored, "1.1" running and a token held, the renewal is forced. With nothing stored,
  // or no token, the running version is simply stored.
  if (stored != running) {
    // The running version is stored once its forced renewal has passed, so a failed one is sent
    // again by the next start.
    if (!stored.empty() && !auth.Token.empty()) {
      auto forced = co_await authRestClient->ForceRenewToken();
      Check();
      if (forced.HttpStatusCode != 200) {
        StopAt("the forced token renewal", forced.HttpStatusCode);
        co_return;
      }
    }
    engine::Preferences::SetString(cacheAppVersionKey, running);
  }

  Login::GameServicesLogin* signIn = Login::GameServicesLogin::Instance();
  if (Palvex::Common::BackgroundTimeCheck::Instance()->IsLoadAppLoading) {
    Trace("back from a long background stay: no platform sign-in");
    co_await LoadingData();
    Check();
    co_await LoadHomeScene();
    co_return;
  }
  Enter(Stage::SignIn);
  signIn->Init();
  // The platform may answer after this scene has been replaced. The callback therefore holds a Ref
  // and drops the answer when the controller is gone. This coroutine ends after the call, and
  // SignedIn carries the sequence on.
  engine::Ref<AppLoadingCtrl> self = this;
  signIn->Login(Login::SDKLoginInteractivity::CanPromptOnce,
                [self](std::optional<GameData::Data::SDKLoginAccount> account) {
                  if (self) self->Guard(self->SignedIn(std::move(account)));
                });
}

// An empty account means that the platform sign-in gave none. The account is taken by value
// because the coroutine outlives the callback that passed it. Every branch that does not stop
// meets again at LoadingData.
engine::Task<void> AppLoadingCtrl::SignedIn(std::optional<GameData::Data::SDKLoginAccount> account) {
  Enter(Stage::Login);
  const GameData::Data::Auth& auth = localDataManager->AuthMng.Auth;
  if (account) {
    Trace("signed in on the platform");
    auto external = co_await authRestClient->ExternalLogin(*account);
    Check();
    // The expected refusal is itself a 400, so it has to be picked out before the general test for
    // anything but 200.
    if (IsRefusal(external, ErrorCode::NotBoundAccount)) {
      if (auth.Token.empty()) {
        (void)co_await authRestClient->RegisterUser();
        Check();
        (void)co_await authRestClient->BindAccount(*account);
        Check();
      } else {
        auto bound = co_await authRestClient->BindAccount(*account);
        Check();
        // The user behind the held token already has an account bound, so a new user is registered
        // and the bind is sent a second time, now for that user.
        if (IsRefusal(bound, ErrorCode::AlreadyBoundUser)) {
          (void)co_await authRestClient->RegisterUser();
          Check();
          (void)co_await authRestClient->BindAccount(*account);
          Check();
        } else if (bound.HttpStatusCode != 200) {
          StopAt("the account binding", bound.HttpStatusCode);
          co_return;
        }
      }
    } else if (external.HttpStatusCode != 200) {
      StopAt("the external login", external.HttpStatusCode);
      co_return;
    }
  } else {
    Trace("not signed in on the platform: logging in with the device");
    auto device = co_await authRestClient->LoginViaDeviceUUID();
    Check();
    // As with the external login, this refusal is the normal answer for a new device and must be
    // tested before the general failure.
    if (IsRefusal(device, ErrorCode::NoSuchLinkedUser)) {
      Trace("no user is linked to this device: registering one");
      (void)co_await authRestClient->RegisterUser();
      Check();
    } else if (device.HttpStatusCode != 200) {
      StopAt("the device login", device.HttpStatusCode);
      co_return;
    }
  }
  co_await LoadingData();
  Check();
  co_await LoadHomeScene();
}

// ---- home scene ----

engine::Task<void> AppLoadingCtrl::LoadHomeScene() {
  Enter(Stage::HomeScene);
  Audio::AudioManager::Instance()->PlayMainMusic();
  // The gap is measured once, before the loop. From 0.7 it is 0.3, so each frame adds 0.1 and the
  // bar is full after three; measured anew on each frame, the steps would shrink and never fill
  // it. The loop's end depends on isDone alone, not on the bar.
  const float gap = 1.0f - Progress();
  std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(kHomeScene);
  while (!load->isDone()) {
    AddProgress(gap / 3.0f);
    // Hands the frame back to the engine; without it the loop would hold the main thread.
    co_await engine::Yield();
  }
}

// ---- bar, caption and stages ----

void AppLoadingCtrl::EnableProgressbar() {
  // Initializing left the bar full and hidden; this shows it again with a new caption and starts
  // it from 0.
  ShowCaption("Loading user data");
  SetProgress(0);
}

void AppLoadingCtrl::Check() const {
  // The exception unwinds through every awaiting coroutine up to Guard, so no step in between has
  // to pass an "abandoned" result along.
  if (!IsAlive()) throw Abandoned{};
}

void AppLoadingCtrl::Enter(Stage next) {
  // Entering the current stage again is not traced twice. Preparing is exempt because it is also
  // the initial value, and without the exception the first stage would never appear in the log.
  if (next == stage && next != Stage::Preparing) return;
  stage = next;
  Trace(StageName(next));
}

void AppLoadingCtrl::ShowCaption(const std::string& key) {
  // The widgets are set by the scene and each is tested on its own, so the start-up also runs when
  // one of them is missing.
  if (textLoading) {
    textLoading->SetText(engine::Localization::Get(key));
    textLoading->gameObject()->SetActive(true);
  }
  if (loadingbar) loadingbar->gameObject()->SetActive(true);
}

void AppLoadingCtrl::HideBar() {
  if (textLoading) textLoading->gameObject()->SetActive(false);
  if (loadingbar) loadingbar->gameObject()->SetActive(false);
}

void AppLoadingCtrl::SetProgress(float value) {
  if (loadingbar) loadingbar->SetPercent(value);
}

void AppLoadingCtrl::AddProgress(float value) {
  // Adds to what the bar shows now, so the shares only add up if SetProgress(0) came first.
  if (loadingbar) loadingbar->SetPercent(loadingbar->Percent() + value);
}

// Without a bar this gives 0, so LoadHomeScene computes a gap of 1 and its AddProgress calls do
// nothing.
float AppLoadingCtrl::Progress() const { return loadingbar ? loadingbar->Percent() : 0.0f; }

}  // namespace Palvex::GUI
