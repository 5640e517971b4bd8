/*
 * Signs the player in through the platform and turns its callback into one answer for the caller.
 * Login shares one PendingLogin between the platform's callback and a timer, and whichever comes
 * first answers. On success the account is built from the platform's local user and stored in
 * AuthMng before the caller hears of it. The platform must be configured and activated by Init
 * before Login can be expected to succeed.
 */
#include "api/login/game_services_login.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/platform/settings.h"
#include "engine/sdk/sign_in.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"

namespace Palvex::Login {

namespace {

using GameData::Data::SDKLoginAccount;

// One Login: its callback, and whether it has run.
struct PendingLogin {
  SDKLoginCallback callback;
  bool answered = false;

  // The flag is set before the callback runs, so a callback that leads back here finds the login
  // answered and is not run twice.
  void Answer(std::optional<SDKLoginAccount> account) {
    if (answered) return;
    answered = true;
    callback(std::move(account));
  }
};

// Meant for use after a successful sign-in, when the local user is filled. The user id goes both
// into ExternalUserId and into the meta data.
SDKLoginAccount AccountOfLocalUser(const engine::sdk::ISignIn& signIn) {
  const engine::sdk::SignInUser user = signIn.LocalUser();
  SDKLoginAccount account;
  account.Provider = RestClient::Define::ExternalLoginProvider::google;
  account.Email = user.email;
  account.Name = user.userName;
  account.ExternalUserId = user.id;
  account.MetaData = {
      GameData::Data::MetaData(std::string("id_token"), user.idToken),
      GameData::Data::MetaData(std::string("auth_code"), signIn.ServerAuthCode()),
      GameData::Data::MetaData(std::string("external_user_id"), user.id),
  };
  return account;
}

// Takes the shared pointer by value, which keeps the pending login alive through the 30 * 1000 =
// 30000 ms wait, even if the platform has dropped its callback.
engine::Task<void> AnswerNothingAfterTimeout(std::shared_ptr<PendingLogin> pending) {
  co_await engine::Delay(GameServicesLogin::kSignInTimeoutSeconds * 1000.0);
  // Answer would ignore a second call anyway; leaving here also keeps the warning out of the log
  // for a login that was answered in time.
  if (pending->answered) co_return;
  engine::Log::Warning("The platform sign-in did not answer in time; going on without it.");
  pending->Answer(std::nullopt);
}

}  // namespace

bool GameServicesLogin::IsAuthenticated() { return engine::sdk::SignIn().IsAuthenticated(); }

void GameServicesLogin::Init() {
  engine::sdk::SignInConfiguration configuration;
  configuration.requestEmail = true;
  configuration.requestIdToken = true;
  configuration.requestServerAuthCode = true;
  configuration.forceRefreshToken = false;
  configuration.webClientId = engine::Settings::Current().signin_client_id;
  engine::sdk::ISignIn& signIn = engine::sdk::SignIn();
  signIn.Initialize(configuration);
  signIn.SetDebugLogging(false);
  signIn.Activate();
  // Set last, so it stays false if one of the calls above throws.
  initialized = true;
}

void GameServicesLogin::Login(SDKLoginInteractivity interactivity, SDKLoginCallback callback) {
  auto pending = std::make_shared<PendingLogin>(PendingLogin{std::move(callback)});
  engine::sdk::SignIn().Authenticate(static_cast<engine::sdk::SignInInteractivity>(interactivity),
                                     [pending](engine::sdk::SignInStatus status) {
                                       // Checked before the account is built, so a late success
                                       // does not change the stored account list either.
                                       if (pending->answered) return;
                                       if (status != engine::sdk::SignInStatus::Success) {
                                         pending->Answer(std::nullopt);
                                         return;
                                       }
                                       SDKLoginAccount account = AccountOfLocalUser(engine::sdk::SignIn());
                                       // Stored before the move below, which gives the account's
                                       // contents away. A callback that looks into the list
                                       // already finds the new account.
                                       GameData::LocalDataManager::Instance()->AuthMng.ListSDKLoginAccount.Add(account);
                                       pending->Answer(std::move(account));
                                     });
  engine::Forget(AnswerNothingAfterTimeout(pending));
}

}  // namespace Palvex::Login
