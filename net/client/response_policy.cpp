// The response policy: the last step of every call on the base client's road, after the
// overlays are down and the answer is parsed. In this order:
//
//   - 200, and any answer of "system/get_server_status": nothing (the start-up shows its own
//     maintenance alert);
//   - 503: back to the loading scene (scene 0), nothing else. A reload that repeats, a 503
//     arriving within kReloadRepeatWindowSeconds of the previous reload, waits first: 1 s, then
//     twice as long each time up to 60 s; while a reload waits, further 503s add nothing;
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
//       others: nothing.
// ShowsReaction tells callers which answers get one of these reactions. Popups and toasts are not
// awaited. The two report URLs raise no input blocker, and a failing report is never reported
// again, but it gets the reaction of its status.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/engine.h"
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

// What the policy remembers within one engine state: the open connection popup and the reloads.
struct PolicyState : engine::EngineService {
  engine::Ref<Kordan::Popup::PopupUICtrl> checkInternetPopup;
  double lastReloadAt = -std::numeric_limits<double>::infinity();
  int32_t repeatedReloads = 0;
  bool reloadWaiting = false;
  // False once this state is gone: a waiting reload of an old engine state does nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  ~PolicyState() override { *alive = false; }
};

PolicyState& State() { return engine::Engine::Get().Service<PolicyState>(); }

void ReloadAppLoading() { engine::SceneManager::LoadScene(Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading)); }

engine::Task<void> ReloadAfter(double seconds, std::shared_ptr<bool> alive) {
  co_await engine::Delay(seconds * 1000.0);
  if (!*alive) co_return;
  PolicyState& state = State();
  state.reloadWaiting = false;
  state.lastReloadAt = engine::Clock::WallSeconds();
  ReloadAppLoading();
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
  engine::Forget(ReloadAfter(wait, state.alive));
}

template <class List>
bool Holds(const List& list, int32_t code) {
  return std::any_of(list.begin(), list.end(), [code](auto c) { return static_cast<int32_t>(c) == code; });
}

}  // namespace

void ShowPleaseCheckInternet() {
  PolicyState& state = State();
  if (state.checkInternetPopup && !state.checkInternetPopup->IsDestroying()) return;
  state.checkInternetPopup = Kordan::Popup::PopupUIBuilder()
                                 .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                 .SetContentPrefab(kPleaseCheckInternetAddress)
                                 .Show();
}

void ShowReloadAlert() {
  using namespace Palvex::GUI::Common::Popup;
  PopupUICtrl* popup = AlertPopupBuilder()
                           .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                           .SetTitle(engine::Localization::Get("Oops!"))
                           .SetInfo(engine::Localization::Get("Something went wrong. App will be reloaded."))
                           .HideBtnCancel()
                           .Show();
  popup->ContentGO()->GetComponent<AlertUI>()->OnButtonOKClickEvent.Add(ReloadAppLoading);
}

namespace {

void ShowUnauthorized() {
  Kordan::Popup::PopupUIBuilder()
      .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
      .SetContentPrefab(kUnauthorizedAddress)
      .Show();
}

}  // namespace

void PalvexBaseRestClient::ApplyPolicy(const std::string& relativeUrl, const std::string& fullUrl,
                                       const std::string& requestBody, const RawResponse& rawResponse, int32_t status,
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
    UpdateRestClient::BeginServerBugReport(fullUrl, requestBody, rawResponse.RawData.value_or(std::string()), status,
                                           code);
  }
  switch (rawResponse.HttpStatusCode) {
    case 0:
    case 408:
      ShowPleaseCheckInternet();
      break;
    case 400:
      if (ShowsReaction(400, code)) {
        Palvex::GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(error ? error->message : "").Show();
      }
      break;
    case 401:
      if (engine::SceneManager::GetActiveScene().buildIndex !=
          Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading))
        ShowUnauthorized();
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
