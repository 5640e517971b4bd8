// The game's sign-in service over the phone platform's game-services sign-in (engine::sdk::SignIn).
//
//  - Init configures the platform sign-in for the game server's web client (the build setting
//    "signin_client_id"): e-mail, id token and server auth code, without forcing a refresh token;
//    its debug logging stays off, then it is activated. The login flow calls Init before every
//    Login; the settings screen calls Login alone, after the start-up initialised the service.
//  - Login starts the platform sign-in with the interactivity and returns at once. The callback
//    runs exactly once per Login: with the account on success, with nothing on any other answer,
//    and with nothing after kSignInTimeoutSeconds of wall time without an answer (an answer that
//    comes later is dropped). A successful account is stored in AuthMng.ListSDKLoginAccount
//    (replacing the stored google account) before the callback runs; a failed sign-in leaves the
//    list as it was.
//  - The account: provider google, the local user's e-mail, user name and id, and the meta data
//    "id_token", "auth_code" and "external_user_id" in that order, which travel to the server
//    unchanged. Nothing here logs them.
//
// A process-wide singleton, never destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/core/singleton.h"
#include "gamedata/data/auth.h"

namespace Palvex::Login {

// Handed to the platform sign-in unchanged, as its own setting of the same numbering.
enum class SDKLoginInteractivity : int32_t { NoPrompt = 0, CanPromptAlways = 1, CanPromptOnce = 2 };

using SDKLoginCallback = std::function<void(std::optional<GameData::Data::SDKLoginAccount>)>;

class ISDKLogin {
 public:
  virtual ~ISDKLogin() = default;
  // Whether the platform reports a signed-in user.
  virtual bool IsAuthenticated() = 0;
  virtual void Init() = 0;
  virtual void Login(SDKLoginInteractivity interactivity, SDKLoginCallback callback) = 0;
};

class GameServicesLogin : public ISDKLogin, public Kordan::Common::Singleton<GameServicesLogin> {
 public:
  static constexpr double kSignInTimeoutSeconds = 30;

  GameServicesLogin() = default;

  bool Initialized() const { return initialized; }

  bool IsAuthenticated() override;
  void Init() override;
  void Login(SDKLoginInteractivity interactivity, SDKLoginCallback callback) override;

 private:
  bool initialized = false;
};

}  // namespace Palvex::Login
