// AppLoadingCtrl: the controller of the loading scene (scene 0). Every load of the scene runs the
// whole start-up afresh, from a cold start to the home scene (scene 1):
//
//   on waking    the error forwarding on (LogRouter::Init, once per process), a warning when the
//                network is unreachable, 60 frames per second without vertical sync, the screen
//                kept awake; caption and bar hidden;
//   first frame  the localisation ready, the popup shell handed to the popup manager, the "Cache"
//                folder made (what is no folder in its place set aside), the dummy asset
//                requested (the shell and the asset once per process);
//   server       GET "system/get_server_status";
//   Initializing caption "Loading game assets": the online services ("production"), the static
//                tables of nine managers loading together (system config, tutorial, player, tower
//                defence, quests, squad battle, heroes, resources, ads; 0.8 / 9 of the bar as each
//                finishes, in finishing order), the ten caches, the tutorial reset (+0.1), unused
//                assets released (+0.05), every popup closed (+0.05); the bar hides 250 ms later;
//   clients      account, mail, asset and reward clients made; the stored sound switches applied;
//   version      POST "system/check_update": the latest version goes on to the login; an older
//                one opens "UpdatePanel.prefab" (compatible: its maybe-later button closes it and
//                goes on; incompatible: only the store page);
//   login        HandleLoginFlow (below);
//   data         LoadingData (player_data_loading.cpp);
//   home         the main music, scene 1 loaded asynchronously, the bar gaining a third of what it
//                lacked at the start on every frame until the scene is there.
//
// Login flow: caption "Loading user data" and the bar at 0; the device registered once (the result
// is not read); no token: the caches reloaded as after a logout; a token: renewed on every start
// (401: the caches reloaded as after a logout and the token and account information cleared; any
// other failure stops); the preference "app_version" set to the running version (a changed version
// with a token forces a renewal first, and is stored only once that renewal answered 200); then, after a background
// restart (BackgroundTimeCheck:: IsLoadAppLoading), straight to the data; otherwise the platform sign-in, whose answer
// continues:
//   signed in:  external login; 200 loads; 400/108 (no user bound): with no token register a user
//               and bind, with a token bind (400/112, already bound: register a user and bind);
//   not signed: device login; 200 loads; 400/111 (no user linked): register a user and load.
//
// Where the start-up stops, the player always has a way on (nothing is left on a bare loading
// screen):
//  - a data folder where the "Cache" folder cannot be made (it is a file, say): the error logged
//    and the alert "Oops!" naming the folder, whose OK loads scene 0 again;
//  - the server status: no connection or a time-out (0, 408) shows the connection popup; any other
//    failure, or a server under maintenance (with "Estimated remaining time: 00d 02h 30m" when the
//    server gives one), shows the "Oops!" maintenance alert, whose OK loads scene 0 again;
//  - a failed call of the sequence (version check, token calls, device or external login, a bind
//    that is not one of the expected refusals, a required loader's HttpException): 0 and 408 show
//    the connection popup, 500 the response policy's reload alert, 503 reloads at once (the
//    policy), anything else (400, 401, 404, ...) the alert "Oops!" / "Something went wrong. App
//    will be reloaded.", whose OK loads scene 0;
//  - any other exception shows that alert too, and still reaches the log (a client bug report).
// A start-up whose controller was destroyed meanwhile (scene 0 loaded again) ends quietly at its
// next step; the new scene's start-up goes on alone.
//
// Each step is traced in the log ("Start-up: ..."); the server calls are traced by the road.
// Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/client/asset_rest_client.h"
#include "api/client/auth_rest_client.h"
#include "api/client/mail_rest_client.h"
#include "api/client/reward_rest_client.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/widgets.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/data/auth.h"
#include "gamedata/local_data_manager.h"
#include "net/client/update_rest_client.h"

namespace Palvex::GUI {

class AppLoadingCtrl : public engine::Component {
 public:
  static constexpr const char* cacheAppVersionKey = "app_version";
  static constexpr const char* kOnlineServicesEnvironment = "production";
  static constexpr double kHideBarDelayMilliseconds = 250;

  // Where the sequence stands; each stage is entered only from the one before it (Stopped and
  // Maintenance end it).
  enum class Stage {
    Preparing,
    ServerStatus,
    Maintenance,
    TablesAndCaches,
    VersionCheck,
    UpdatePanel,
    Login,
    SignIn,
    DataLoading,
    HomeScene,
    Stopped,
  };
  static const char* StageName(Stage stage);

  // Set by the scene.
  engine::Ref<Common::ProgressBar1> loadingbar;
  engine::Ref<engine::Text> textLoading;

  // Filled at run time.
  GameData::LocalDataManager* localDataManager = nullptr;
  std::shared_ptr<RestClient::UpdateRestClient> updateRestClient;
  std::shared_ptr<RestClient::AuthRestClient> authRestClient;
  std::shared_ptr<RestClient::MailRestClient> mailRestClient;
  std::shared_ptr<RestClient::AssetRestClient> assetRestClient;
  std::shared_ptr<RestClient::RewardRestClient> rewardRestClient;

  Stage CurrentStage() const { return stage; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Task<void> Initializing();
  engine::Task<void> HandleLoginFlow();
  engine::Task<void> LoadingData();
  engine::Task<void> LoadHomeScene();
  void EnableProgressbar();

  // The loaders of the player-data loading. Those that say so raise HttpException (net) when their
  // call fails; the others pass a failed call over and keep the state as it was.
  engine::Task<void> LoadAccInfo();      // raises
  engine::Task<void> LoadMailData();     // raises for the mail list
  engine::Task<void> CheckMailRewardClaimed();
  engine::Task<void> LoadUnlockedHero();
  engine::Task<void> LoadAllOwnedItems();
  engine::Task<void> LoadDailyReward();
  engine::Task<void> LoadAdsViewChain();
  engine::Task<void> LoadCampaign();
  engine::Task<void> LoadChest();

 private:
  struct Abandoned {};

  // Runs one part of the sequence that nobody awaits (the start-up, the maybe-later handler, the
  // sign-in continuation) and gives the player a way on when it ends in an exception.
  engine::Async Guard(engine::Task<void> sequence);
  engine::Task<void> StartUp();
  engine::Task<void> SignedIn(std::optional<GameData::Data::SDKLoginAccount> account);
  void OnMaybeLater(engine::Ref<Kordan::Popup::PopupUICtrl> popup);
  void ShowUpdatePanel(bool isCompatible);
  void ShowMaintenance(const std::optional<int32_t>& secondsUntilCompletion);
  // The data folder cannot hold the caches: logged, and an alert naming it whose OK tries again.
  void ShowUnusableDataFolder(const std::exception& error);
  // The sequence stops after a failed call that answered `status`.
  void StopAt(const std::string& what, int32_t status);
  // Awaits every task, each as it ends (raising its failure then), adding `step` to the bar for each.
  engine::Task<void> AwaitEachAsItEnds(std::vector<engine::Task<void>> tasks, float step);
  // Raises Abandoned once this controller has been destroyed.
  void Check() const;
  void Enter(Stage next);
  void ShowCaption(const std::string& key);
  void HideBar();
  void SetProgress(float value);
  void AddProgress(float value);
  float Progress() const;

  Stage stage = Stage::Preparing;
};

}  // namespace Palvex::GUI
