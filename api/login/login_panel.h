// LoginPanel: a guest-login panel, a scene component placed wherever a guest login is wanted
// (nothing of the game creates it; its content is "LoginPanel.prefab" of content/api/).
//
// On its first frame it makes its account client, takes the data root's AuthMng and binds
// guestBtn. Each click of guestBtn raises the input blocker for 0.6 s; when the device holds no
// token yet it registers a new guest user (the client stores and saves the token) and, on 200,
// raises OnLoginCompletedEvent with true. With a token already held the click sends nothing and
// raises nothing; a failed registration raises nothing (the response policy has shown its
// reaction). socialBtn is a second sign-in button that nothing is bound to.
//
// OnGameVisibilityChanged sets the global time scale to 1 while the game is shown and to 0 while
// it is hidden; nothing of the game calls it.
#pragma once

#include <memory>

#include "api/client/auth_rest_client.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "gamedata/managers/auth_manager.h"

namespace Palvex::Login {

class LoginPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> socialBtn;
  engine::Ref<engine::Button> guestBtn;
  engine::Event<bool> OnLoginCompletedEvent;

  void Start() override;
  void OnGameVisibilityChanged(bool isGameShown);

 private:
  engine::Async OnGuestLogin();

  std::shared_ptr<RestClient::AuthRestClient> authResClient;
  // The data root's account manager, which lives for the whole process.
  GameData::AuthManager* authDataManager = nullptr;
};

}  // namespace Palvex::Login
