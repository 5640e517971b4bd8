// The response policy: the last step of every call on the base client's road, after the
// overlays are down and the answer is parsed. In this order:
//
//   - 200, and any answer of "system/get_server_status": nothing (the start-up shows its own
//     maintenance alert);
//   - 503: back to the loading scene (scene 0), nothing else. A reload that repeats, a 503
//     arriving within kReloadRepeatWindowSeconds of the previous reload, waits first: 1 s, then
//     twice as long each time up to 60 s; while a reload waits, further 503s add nothing. While
//     it waits, the alert "Oops!" / "The server is busy right now. App will be reloaded." says
//     why: OK reloads at once, Cancel (offered outside scene 0) drops the reload and stays;
//   - a server-bug report, except for the answers of the two report URLs and for a 400 whose code
//     is in the client's GetErrorCodeIgnoreToReportServerBug() list; 0 and 408 are reported;
//   - the reaction by status:
//       0, 408: the "PleaseCheckInternet.prefab" popup (screen overlay; clicks outside blocked),
//               at most one open at a time;
//       400:    the server's message in the error toast, as sent, unless the code is in
//               ErrorCodesIgnoreToAlertOnUI or the client's GetErrorCodeIgnoreToAlertOnUI();
//       401:    the "Unauthorized.prefab" popup, unless the loading scene is active (the start-up
//               handles 401 itself);
//       500:    the alert "Oops!" / "Something went wrong. App will be reloaded." (localised),
//               without Cancel; OK loads scene 0 at once;
//   the alerts that lead back to scene 0 (the two above) open one at a time; one opened in
//   scene 0 that the start-up's load of another scene (home) removes before it was answered
//   opens again there;
//       others: nothing.
// A reaction needed before the popup shell is set up waits for it (logged as a warning) and shows
// once it is. ShowsReaction tells callers which answers get one of these reactions. Popups and toasts are not
// awaited. The two report URLs raise no input blocker, and a failing report is never reported
// again, but it gets the reaction of its status.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "net/client/network_popups.h"
#include "net/client/palvex_base_rest_client.h"
#include "net/client/update_rest_client.h"

namespace Palvex::RestClient {

namespace {

constexpr double kReloadRepeatWindowSeconds = 60;
constexpr double kReloadBackoffFirstSeconds = 1;
constexpr double kReloadBackoffMaxSeconds = 60;

// An alert that leads back to scene 0, asked until the player answers it or scene 0 loads.
struct ReloadAsk {
  const char* infoKey = nullptr;
  // The server answered 503 again and a reload waits: Cancel (outside scene 0) stays instead.
  bool busy = false;
  // Asked in scene 0 (the start-up): a load of another scene (home) opens it again there.
  bool fromLoadingScene = false;
};

// What the policy remembers within one engine state: the open connection popup, the reload
// alert asked, and the reloads.
struct PolicyState : engine::EngineService {
  engine::Ref<Kordan::Popup::PopupUICtrl> checkInternetPopup;
  engine::Ref<Kordan::Popup::PopupUICtrl> reloadAlert;
  std::optional<ReloadAsk> asked;
  bool watchingScenes = false;
  double lastReloadAt = -std::numeric_limits<double>::infinity();
  int32_t repeatedReloads = 0;
  bool reloadWaiting = false;
  int32_t waitId = 0;  // the waiting reload's; a cancelled one finds another
  // Reactions needed before the popup shell was set up, shown once it is.
  std::vector<std::function<void()>> waitingForShell;
  bool checkInternetWaiting = false;
  // False once this state is gone: a waiting reload of an old engine state does nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  ~PolicyState() override { *alive = false; }
};

PolicyState& State() { return engine::Engine::Get().Service<PolicyState>(); }

constexpr int32_t kAppLoadingScene = Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading);
constexpr const char* kReloadInfoKey = "Something went wrong. App will be reloaded.";
constexpr const char* kBusyInfoKey = "The server is busy right now. App will be reloaded.";

void ReloadAppLoading() { engine::SceneManager::LoadScene(kAppLoadingScene); }
bool InLoadingScene() { return engine::SceneManager::GetActiveScene().buildIndex == kAppLoadingScene; }

// Drops the reload that waits, if any.
void CancelWaitingReload(PolicyState& state) {
  state.reloadWaiting = false;
  ++state.waitId;
}

engine::Task<void> ReloadAfter(double seconds, int32_t waitId, std::shared_ptr<bool> alive) {
  co_await engine::Delay(seconds * 1000.0);
  if (!*alive) co_return;
  PolicyState& state = State();
  if (!state.reloadWaiting || state.waitId != waitId) co_return;
  state.reloadWaiting = false;
  state.lastReloadAt = engine::Clock::WallSeconds();
  ReloadAppLoading();
}

bool ShellReady() { return Kordan::Popup::PopupManager::Instance()->IsInitialize(); }

// Shows a reaction now, or once the popup shell is set up (the start-up loads it first thing,
// but a call can fail before: a bug report of the start-up's first errors).
void ShowWhenReady(std::function<void()> show) {
  if (ShellReady()) {
    show();
    return;
  }
  PolicyState& state = State();
  state.waitingForShell.push_back(std::move(show));
  if (state.waitingForShell.size() > 1) return;
  engine::Log::Warning("A reaction of the response policy waits for the popup shell");
  Kordan::Popup::PopupManager::Instance()->OnInitializeEvent.Add([alive = state.alive] {
    if (!*alive) return;
    std::vector<std::function<void()>> waiting = std::move(State().waitingForShell);
    State().waitingForShell.clear();
    for (auto& show : waiting) show();
  });
}

void ShowAsked();

// A scene load removes the alert asked; scene 0 answers it (the start-up runs again), and the
// start-up's road on from scene 0 (to home) shows it again there. An alert asked elsewhere is
// modal: only code leaves its scene, and the alert goes with it.
void WatchScenes(PolicyState& state) {
  if (state.watchingScenes) return;
  state.watchingScenes = true;
  engine::SceneManager::sceneLoaded().Add([alive = state.alive](engine::Scene scene) {
    if (!*alive) return;
    PolicyState& s = State();
    if (!s.asked) return;
    if (scene.buildIndex == kAppLoadingScene || !s.asked->fromLoadingScene) {
      s.asked.reset();
    } else if (!s.reloadAlert || s.reloadAlert->IsDestroying()) {
      s.asked->fromLoadingScene = false;
      ShowAsked();
    }
  });
}

void ShowAsked() {
  using namespace Palvex::GUI::Common::Popup;
  PolicyState& state = State();
  WatchScenes(state);
  const ReloadAsk ask = *state.asked;
  AlertPopupBuilder builder;
  builder.SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
      .SetTitle(engine::Localization::Get("Oops!"))
      .SetInfo(engine::Localization::Get(ask.infoKey));
  if (!ask.busy || InLoadingScene()) builder.HideBtnCancel();
  PopupUICtrl* popup = builder.Show();
  state.reloadAlert = popup;
  auto* alert = popup->ContentGO()->GetComponent<AlertUI>();
  alert->OnButtonOKClickEvent.Add([alive = state.alive, busy = ask.busy] {
    if (!*alive) return;
    PolicyState& s = State();
    s.asked.reset();
    if (busy) {
      CancelWaitingReload(s);
      s.lastReloadAt = engine::Clock::WallSeconds();
    }
    ReloadAppLoading();
  });
  if (alert->buttonCancel) {
    // Stays where the player is: the reload that waits is dropped.
    alert->buttonCancel->onClick.AddListener([alive = state.alive] {
      if (!*alive) return;
      PolicyState& s = State();
      s.asked.reset();
      CancelWaitingReload(s);
    });
  }
}

// One alert that leads back at a time.
void Ask(ReloadAsk ask) {
  PolicyState& state = State();
  if (state.asked && (!ShellReady() || (state.reloadAlert && !state.reloadAlert->IsDestroying()))) return;
  ask.fromLoadingScene = InLoadingScene();
  state.asked = ask;
  ShowWhenReady([] {
    if (State().asked) ShowAsked();
  });
}

void ReloadAfterUnavailable() {
  PolicyState& state = State();
  if (state.reloadWaiting) return;
  const double now = engine::Clock::WallSeconds();
  if (now - state.lastReloadAt > kReloadRepeatWindowSeconds) {
    state.repeatedReloads = 0;
    state.lastReloadAt = now;
    ReloadAppLoading();
    return;
  }
  const double wait = std::min(kReloadBackoffFirstSeconds * std::exp2(state.repeatedReloads), kReloadBackoffMaxSeconds);
  ++state.repeatedReloads;
  state.reloadWaiting = true;
  engine::Forget(ReloadAfter(wait, ++state.waitId, state.alive));
  // Why the app goes back, and (outside scene 0) a way to stay.
  Ask({kBusyInfoKey, true});
}

template <class List>
bool Holds(const List& list, int32_t code) {
  return std::any_of(list.begin(), list.end(), [code](auto c) { return static_cast<int32_t>(c) == code; });
}

}  // namespace

void ShowPleaseCheckInternet() {
  PolicyState& state = State();
  if (!ShellReady()) {
    if (state.checkInternetWaiting) return;
    state.checkInternetWaiting = true;
    ShowWhenReady([] {
      State().checkInternetWaiting = false;
      ShowPleaseCheckInternet();
    });
    return;
  }
  if (state.checkInternetPopup && !state.checkInternetPopup->IsDestroying()) return;
  state.checkInternetPopup = Kordan::Popup::PopupUIBuilder()
                                 .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                 .SetContentPrefab(kPleaseCheckInternetAddress)
                                 .Show();
}

void ShowReloadAlert() { Ask({kReloadInfoKey, false}); }

namespace {

void ShowUnauthorized() {
  Kordan::Popup::PopupUIBuilder()
      .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
      .SetContentPrefab(kUnauthorizedAddress)
      .Show();
}

}  // namespace

void PalvexBaseRestClient::ApplyPolicy(const std::string& relativeUrl, const std::optional<std::string>& requestBody,
                                       const RawResponse& rawResponse, int32_t status,
                                       const std::optional<ErrorResponse>& error) {
  if (status == 200 || relativeUrl == UpdateRestClient::URLGetServerStatus) return;
  if (status == 503) {
    ReloadAfterUnavailable();
    return;
  }
  const int32_t code = error ? error->code : 0;
  const bool isReport =
      relativeUrl == UpdateRestClient::URLReportServerBug || relativeUrl == UpdateRestClient::URLReportClientBug;
  if (!isReport && (status != 400 || !Holds(GetErrorCodeIgnoreToReportServerBug(), code))) {
    const std::string_view responseBody =
        rawResponse.RawData ? std::string_view(*rawResponse.RawData) : std::string_view();
    UpdateRestClient::BeginServerBugReport(GetFullUrl(relativeUrl),
                                           requestBody ? std::string_view(*requestBody) : std::string_view(),
                                           responseBody, status, code);
  }
  switch (rawResponse.HttpStatusCode) {
    case 0:
    case 408:
      ShowPleaseCheckInternet();
      break;
    case 400:
      if (ShowsReaction(400, code)) {
        ShowWhenReady([message = error ? error->message : std::string()] {
          Palvex::GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(message).Show();
        });
      }
      break;
    case 401:
      if (engine::SceneManager::GetActiveScene().buildIndex !=
          Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading))
        ShowWhenReady(ShowUnauthorized);
      break;
    case 500:
      ShowReloadAlert();
      break;
    default:
      break;
  }
}

bool PalvexBaseRestClient::ShowsReaction(int32_t status, int32_t errorCode) const {
  switch (status) {
    case 0:
    case 401:
    case 408:
    case 500:
    case 503:
      return true;
    case 400:
      return !Holds(ErrorCodesIgnoreToAlertOnUI, errorCode) && !Holds(GetErrorCodeIgnoreToAlertOnUI(), errorCode);
    default:
      return false;
  }
}

}  // namespace Palvex::RestClient
