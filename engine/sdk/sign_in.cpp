/*
 * Simulates a platform sign-in whose result is chosen by a script. The text form is parsed into a
 * SignInScript, the constructor copies the process-wide one, and Authenticate turns it into a
 * status for the callback. Initialize and Activate must both have been called first, in either
 * order, or the answer is Failed. An accepted sign-in also fills in the user and the codes.
 */
#include "engine/sdk/sign_in.h"

#include <utility>
#include <vector>

#include "engine/sdk/local_scripts.h"

namespace engine::sdk {

const char* SignInInteractivityName(SignInInteractivity interactivity) {
  switch (interactivity) {
    case SignInInteractivity::NoPrompt: return "NoPrompt";
    case SignInInteractivity::CanPromptAlways: return "CanPromptAlways";
    case SignInInteractivity::CanPromptOnce: return "CanPromptOnce";
  }
  return "?";
}

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::Failed: return "Failed";
  }
  return "?";
}

std::optional<SignInScript> ParseSignInScript(std::string_view text, std::string& error) {
  SignInScript script;
  // A default-constructed script is the declining one, so nothing needs setting.
  if (text == "decline") return script;
  if (text == "fail") {
    script.kind = SignInScript::Kind::Fail;
    return script;
  }
  if (text == "never") {
    script.kind = SignInScript::Kind::Never;
    return script;
  }
  constexpr std::string_view kAccept = "accept:";
  if (text.substr(0, kAccept.size()) == kAccept) {
    std::vector<std::string> parts;
    std::string_view rest = text.substr(kAccept.size());
    // Splits at each colon and keeps empty pieces, so there is at least one part and parts[0]
    // exists even for "accept:" alone.
    for (;;) {
      const size_t colon = rest.find(':');
      parts.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest = rest.substr(colon + 1);
    }
    // An empty account id or a fourth part falls through to the error below, so no field can
    // contain a colon.
    if (parts.size() <= 3 && !parts[0].empty()) {
      script.kind = SignInScript::Kind::Accept;
      script.accountId = parts[0];
      script.userName = parts.size() > 1 && !parts[1].empty() ? parts[1] : parts[0];
      script.email = parts.size() > 2 && !parts[2].empty() ? parts[2] : parts[0] + "@local.invalid";
      return script;
    }
  }
  error = "a sign-in script is decline, accept:ID[:NAME[:EMAIL]], fail or never, not '" + std::string(text) + "'";
  return std::nullopt;
}

LocalSignIn::LocalSignIn() : LocalDouble("Local sign-in"), script_(CurrentLocalScripts().signIn) {}

LocalSignIn& LocalSignIn::Get() { return Engine::Get().Service<LocalSignIn>(); }

ISignIn& SignIn() { return LocalSignIn::Get(); }

void LocalSignIn::Initialize(const SignInConfiguration& configuration) {
  configuration_ = configuration;
  // Lists only the options that are on, for example "Initialize email id-token".
  Record(std::string("Initialize") + (configuration.requestEmail ? " email" : "") +
         (configuration.requestIdToken ? " id-token" : "") +
         (configuration.requestServerAuthCode ? " auth-code" : "") +
         (configuration.forceRefreshToken ? " force-refresh" : ""));
  Note("initialised");
}

void LocalSignIn::SetDebugLogging(bool on) {
  debugLogging_ = on;
  Record(std::string("SetDebugLogging ") + (on ? "on" : "off"));
}

void LocalSignIn::Activate() {
  active_ = true;
  Record("Activate");
}

void LocalSignIn::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback) {
  Record(std::string("Authenticate ") + SignInInteractivityName(interactivity));
  if (!configuration_ || !active_) {
    Note("asked to sign in before it was initialised and activated; answering Failed");
    // Even this refusal is posted, so the callback does not run inside Authenticate.
    Later([callback = std::move(callback)] { callback(SignInStatus::Failed); });
    return;
  }
  switch (script_.kind) {
    case SignInScript::Kind::Never:
      // The callback is dropped without being called, which lets a caller's handling of a missing
      // answer be exercised.
      Note("asked to sign in; this script never answers");
      return;
    case SignInScript::Kind::Decline:
    case SignInScript::Kind::Fail: {
      // Both scripts take the same path and differ only in status: Decline answers Canceled, Fail
      // answers Failed.
      const SignInStatus status =
          script_.kind == SignInScript::Kind::Decline ? SignInStatus::Canceled : SignInStatus::Failed;
      Later([this, status, callback = std::move(callback)] {
        Note(std::string("answering ") + SignInStatusName(status));
        callback(status);
      });
      return;
    }
    case SignInScript::Kind::Accept:
      // The script is copied, so changing it while the answer is queued does not affect this
      // sign-in. The signed-in state changes only when the answer runs.
      Later([this, account = script_, callback = std::move(callback)] {
        // The counter goes into both the id token and the auth code, so each accepted sign-in gets
        // a fresh pair.
        ++accepted_;
        authenticated_ = true;
        user_ = SignInUser{account.accountId, account.userName, account.email,
                           kIdTokenPrefix + std::to_string(accepted_)};
        authCode_ = kAuthCodePrefix + std::to_string(accepted_);
        Note("answering Success as '" + account.userName + "'");
        // Called last, so the callback already finds the user, token and auth code in place.
        callback(SignInStatus::Success);
      });
      return;
  }
}

}  // namespace engine::sdk
