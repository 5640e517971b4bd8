/*
 * Connects the guest button to user registration and passes a success on as an event. Start must
 * run before a click can be handled, since it sets the client and the account manager that
 * OnGuestLogin uses.
 */
#include "api/login/login_panel.h"

#include "engine/core/time.h"
#include "foundation/popup/overlays.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"

namespace Palvex::Login {

void LoginPanel::Start() {
  authResClient = std::make_shared<RestClient::AuthRestClient>();
  authDataManager = &GameData::LocalDataManager::Instance()->AuthMng;
  guestBtn->onClick.AddListener([this] { OnGuestLogin(); }, this);
}

void LoginPanel::OnGameVisibilityChanged(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

engine::Async LoginPanel::OnGuestLogin() {
  Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide();
  if (!authDataManager->Auth.Token.empty()) co_return;
  // A second reference, so the client outlives the request even if the member is replaced
  // meanwhile.
  auto client = authResClient;
  auto response = co_await client->RegisterUser();
  if (response.HttpStatusCode == 200) OnLoginCompletedEvent.Invoke(true);
}

}  // namespace Palvex::Login
