// The game's sign-in over the local platform double: its set-up calls, the account it builds, and
// the four scripts of the double (decline, accept, fail, never) with the time-out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/login/game_services_login.h"
#include "engine/sdk/sign_in.h"
#include "gamedata/managers/auth_manager.h"
#include "tests/api/api_fixture.h"

namespace api_test {
namespace {

using engine::sdk::LocalSignIn;
using engine::sdk::SignInScript;
using Palvex::GameData::Data::SDKLoginAccount;
using Palvex::Login::GameServicesLogin;
using Palvex::Login::SDKLoginInteractivity;

// The sign-in service is one shared instance, so it is reset on both sides of each test: before,
// so that a test starts without Init, and after, so that no set-up or waiting sign-in reaches the
// next one.
class GameServicesLoginTest : public ApiFixture {
 protected:
  GameServicesLoginTest() { GameServicesLogin::ResetInstanceForTesting(); }
  // The body runs before the members are destroyed, so the answers list still exists while the
  // service is reset.
  ~GameServicesLoginTest() override { GameServicesLogin::ResetInstanceForTesting(); }

  static GameServicesLogin* Service() { return GameServicesLogin::Instance(); }
  // Returns the live list and not a copy, so each call shows what is stored at that moment.
  static const std::vector<SDKLoginAccount>& Stored() {
    return Data()->AuthMng.ListSDKLoginAccount.SDKLoginAccounts;
  }

  // Starts one sign-in; every answer it gets is kept.
  void Login(SDKLoginInteractivity interactivity = SDKLoginInteractivity::CanPromptOnce) {
    // The callback writes into this fixture, so the fixture has to outlive the sign-in.
    Service()->Login(interactivity, [this](std::optional<SDKLoginAccount> account) { answers.push_back(account); });
  }

  // The length counts the callbacks, and an entry without a value is a callback that brought no
  // account. This tells a failed sign-in from one that is still waiting.
  std::vector<std::optional<SDKLoginAccount>> answers;
};

SignInScript Accepting(const std::string& id, const std::string& name, const std::string& email) {
  std::string error;
  auto script = engine::sdk::ParseSignInScript("accept:" + id + ":" + name + ":" + email, error);
  EXPECT_TRUE(script) << error;
  return *script;
}

TEST_F(GameServicesLoginTest, InitConfiguresTheSignInForTheServersClientWithDebugLoggingOff) {
  EXPECT_FALSE(Service()->Initialized());
  Service()->Init();
  EXPECT_TRUE(Service()->Initialized());
  const LocalSignIn& signIn = LocalSignIn::Get();
  // Must stop the test when nothing was configured, as the configuration is dereferenced below.
  ASSERT_TRUE(signIn.Configuration());
  EXPECT_TRUE(signIn.Configuration()->requestEmail);
  EXPECT_TRUE(signIn.Configuration()->requestIdToken);
  EXPECT_TRUE(signIn.Configuration()->requestServerAuthCode);
  EXPECT_FALSE(signIn.Configuration()->forceRefreshToken);
  EXPECT_EQ(signIn.Configuration()->webClientId, engine::Settings::Current().signin_client_id);
  EXPECT_FALSE(signIn.DebugLogging());
  Login(SDKLoginInteractivity::CanPromptAlways);
  // The exact list fixes the order: configure, set logging, activate, then authenticate. Only the
  // last entry comes from Login, and it is there before a frame has run. The interactivity asked
  // for must arrive unchanged.
  EXPECT_EQ(signIn.Calls(), (std::vector<std::string>{"Initialize email id-token auth-code", "SetDebugLogging off",
                                                     "Activate", "Authenticate CanPromptAlways"}));
}

TEST_F(GameServicesLoginTest, EachScriptAnswersOnceOnALaterFrame) {
  struct Case {
    const char* name;
    SignInScript script;
    // Simulated seconds until the answer.
    double answerBy;
    // True when the answer carries an account, which must then be stored as well.
    bool account;
  };
  const std::vector<Case> cases = {
      {"decline", SignInScript{}, 0.1, false},
      {"accept", Accepting("g-1001", "Kim", "kim@example.org"), 0.1, true},
      {"fail", SignInScript{SignInScript::Kind::Fail}, 0.1, false},
      {"never", SignInScript{SignInScript::Kind::Never}, GameServicesLogin::kSignInTimeoutSeconds + 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    // Without this the account stored by the accept case would still be counted in the cases after
    // it.
    Data()->AuthMng.ListSDKLoginAccount.SDKLoginAccounts.clear();
    LocalSignIn::Get().SetScript(c.script);
    Service()->Init();
    Login();
    EXPECT_TRUE(answers.empty());  // never inside the call
    // Only the never case waits this long. With a time-out of T seconds it first advances to T -
    // 0.9, where no answer may have come, and then one more second to T + 0.1.
    if (c.answerBy > 1) {
      harness.Advance(c.answerBy - 1);
      EXPECT_TRUE(answers.empty());  // still waiting a second before the time-out
    }
    harness.Advance(c.answerBy > 1 ? 1 : c.answerBy);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].has_value(), c.account);
    EXPECT_EQ(Stored().size(), c.account ? 1u : 0u);
    // Waits out another full time-out, so a timer left running by an answered sign-in would fire
    // and add a second answer.
    harness.Advance(GameServicesLogin::kSignInTimeoutSeconds + 1);
    EXPECT_EQ(answers.size(), 1u);  // the time-out does not answer again
  }
}

// Signs in twice with different accounts. The double numbers its tokens per sign-in, so the
// suffixes 1 and 2 prove that each answer carries its own tokens and not those of the other.
TEST_F(GameServicesLoginTest, AnAcceptedSignInCarriesTheLocalTokensAndReplacesTheStoredAccount) {
  LocalSignIn::Get().SetScript(Accepting("g-1001", "Kim", "kim@example.org"));
  Service()->Init();
  Login();
  // The answer comes on a later frame, so frames must run before the script is changed for the
  // second sign-in.
  harness.RunFrames(2);
  LocalSignIn::Get().SetScript(Accepting("g-2002", "Lee", "lee@example.org"));
  Service()->Init();
  Login();
  harness.RunFrames(2);
  ASSERT_EQ(answers.size(), 2u);
  const SDKLoginAccount& first = *answers[0];
  EXPECT_EQ(first.Provider, Palvex::RestClient::Define::ExternalLoginProvider::google);
  EXPECT_EQ(first.Email, "kim@example.org");
  EXPECT_EQ(first.Name, "Kim");
  EXPECT_EQ(first.ExternalUserId, "g-1001");
  ASSERT_EQ(first.MetaData.size(), 3u);
  EXPECT_EQ(first.MetaData[0].Key, "id_token");
  EXPECT_EQ(first.MetaData[0].Value, "local-id-token-1");
  EXPECT_EQ(first.MetaData[1].Key, "auth_code");
  EXPECT_EQ(first.MetaData[1].Value, "local-auth-code-1");
  EXPECT_EQ(first.MetaData[2].Key, "external_user_id");
  EXPECT_EQ(first.MetaData[2].Value, "g-1001");
  EXPECT_EQ(answers[1]->MetaData[0].Value, "local-id-token-2");
  // One google account, the later one.
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].ExternalUserId, "g-2002");
  EXPECT_TRUE(Service()->IsAuthenticated());
  // Nothing secret in the log.
  for (const engine::LogEntry& entry : harness.logs()) {
    // The searched texts leave out the number and the user name, so they match the tokens and
    // addresses of both sign-ins.
    EXPECT_EQ(entry.message.find("local-id-token"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("local-auth-code"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("@example.org"), std::string::npos) << entry.message;
  }
}

TEST_F(GameServicesLoginTest, ADeclinedSignInLeavesTheStoredAccountAsItWas) {
  LocalSignIn::Get().SetScript(Accepting("g-1001", "Kim", "kim@example.org"));
  Service()->Init();
  Login();
  harness.RunFrames(2);
  // A default script declines. Init is not repeated, as the service stays set up after the first
  // sign-in.
  LocalSignIn::Get().SetScript(SignInScript{});
  Login();
  harness.RunFrames(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1].has_value());
  // The caller is told that there is no account, yet the store keeps the earlier one: a sign-in
  // without an account must not clear it.
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].ExternalUserId, "g-1001");
}

// The script would accept, so the missing Init is the only cause of the failure. The caller still
// gets its one callback, within two frames and not after the time-out.
TEST_F(GameServicesLoginTest, ASignInBeforeInitFailsAndCallsBackWithNothing) {
  LocalSignIn::Get().SetScript(Accepting("g-1001", "Kim", "kim@example.org"));
  Login();
  harness.RunFrames(2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].has_value());
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace api_test
