// The phone platform's game-services sign-in, as the game uses it: configure it (e-mail, id token
// and server auth code for the game server's web client), switch its debug logging, activate it,
// authenticate with an interactivity and a callback that receives the status, then read the local
// user (id, user name, e-mail, id token) and the server auth code.
//
// This build has no platform sign-in: SignIn() is the local double LocalSignIn, scripted to
// decline (the default), accept with a given account, fail, or never answer. Its answer comes on
// a later frame through the main thread, once per Authenticate (none for "never"). An accepted
// sign-in hands out tokens that read as local: id token "local-id-token-N" and auth code
// "local-auth-code-N", N counting the accepted sign-ins of the engine state. Asked to authenticate
// before it was initialised and activated, it answers Failed. The log and the call list never
// show a token, a code or an e-mail address.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/local_double.h"

namespace engine::sdk {

// What the sign-in may show; numbered as the game's own setting.
enum class SignInInteractivity : int32_t { NoPrompt = 0, CanPromptAlways = 1, CanPromptOnce = 2 };
const char* SignInInteractivityName(SignInInteractivity interactivity);

enum class SignInStatus : int32_t { Success = 0, Canceled = 1, Failed = 2 };
const char* SignInStatusName(SignInStatus status);

struct SignInConfiguration {
  bool requestEmail = false;
  bool requestIdToken = false;
  bool requestServerAuthCode = false;
  // Whether the server auth code request forces a new refresh token.
  bool forceRefreshToken = false;
  // The game server's client for which the id token and the auth code are issued.
  std::string webClientId;
};

// The signed-in user; empty fields while nobody is signed in.
struct SignInUser {
  std::string id;
  std::string userName;
  std::string email;
  std::string idToken;
};

class ISignIn {
 public:
  virtual ~ISignIn() = default;
  virtual void Initialize(const SignInConfiguration& configuration) = 0;
  virtual void SetDebugLogging(bool on) = 0;
  // Makes it the app's sign-in.
  virtual void Activate() = 0;
  // Returns at once; `callback` receives the status on a later frame.
  virtual void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual SignInUser LocalUser() const = 0;
  virtual std::string ServerAuthCode() const = 0;
};

struct SignInScript {
  enum class Kind { Decline, Accept, Fail, Never };
  Kind kind = Kind::Decline;
  // The account an accepting script signs in.
  std::string accountId;
  std::string userName;
  std::string email;
};

// "decline", "accept:ID[:NAME[:EMAIL]]" (the name defaults to the id, the e-mail to
// ID@local.invalid), "fail" or "never"; none, with `error` set, for anything else.
std::optional<SignInScript> ParseSignInScript(std::string_view text, std::string& error);

class LocalSignIn : public LocalDouble, public ISignIn {
 public:
  static constexpr const char* kIdTokenPrefix = "local-id-token-";
  static constexpr const char* kAuthCodePrefix = "local-auth-code-";

  // Starts with the process-wide script (SetLocalScripts).
  LocalSignIn();
  // The double of the current engine state.
  static LocalSignIn& Get();

  void SetScript(SignInScript script) { script_ = std::move(script); }
  const SignInScript& Script() const { return script_; }
  // What Initialize was given, and whether debug logging is on.
  const std::optional<SignInConfiguration>& Configuration() const { return configuration_; }
  bool DebugLogging() const { return debugLogging_; }

  void Initialize(const SignInConfiguration& configuration) override;
  void SetDebugLogging(bool on) override;
  void Activate() override;
  void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback) override;
  bool IsAuthenticated() const override { return authenticated_; }
  SignInUser LocalUser() const override { return user_; }
  std::string ServerAuthCode() const override { return authCode_; }

 private:
  SignInScript script_;
  std::optional<SignInConfiguration> configuration_;
  bool debugLogging_ = false;
  bool active_ = false;
  bool authenticated_ = false;
  int32_t accepted_ = 0;
  SignInUser user_;
  std::string authCode_;
};

// The sign-in of the current engine state.
ISignIn& SignIn();

}  // namespace engine::sdk
