// The login flow's decisions on the platform sign-in's answer: the calls that follow the external
// login or the device login, by their answers and by whether the device held a token.
#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "engine/sdk/sign_in.h"
#include "gamedata/managers/auth_manager.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

// In the table below this name is sent with code 108, and kAlreadyBound with code 112.
const char* kNotBound = "NotBoundAccount";
const char* kAlreadyBound = "AlreadyBoundUser";

// One sign-in scenario: the state before boot, the server's answers, and the account calls that
// must follow in order.
struct Binding {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  bool signedIn;
  bool heldToken;
  Answer first;  // external login, or device login
  // Replies for bind_account, one for each expected bind call; empty where the flow must not reach
  // binding, in which case no answer is set up.
  std::vector<Answer> bind;
  // The account calls after the token renewal (if any), up to the data loading.
  std::vector<std::string> calls;
  // True when the boot must reach home, false when it must end in the Stopped stage with the
  // reload alert.
  bool loads;
};

Answer Refused(int code, const char* type) {
  return Answer::Json(400, nlohmann::json{{"type", type}, {"code", code}, {"message", "refused"}}.dump());
}
// Used both as a login reply and as a bind reply. It has to stay above kBindings, which copies it
// while the file's globals are initialised in order of definition.
const Answer kToken = Answer::Json(200, R"({"token":"bound-user-token"})");

// After a 108 refusal the held token decides: without one, register_user comes before
// bind_account; with one, binding is tried at once. A 112 refusal of that bind leads to
// register_user and a second bind, while 107 ends the flow.
const Binding kBindings[] = {
    {"bound_account_logs_in", true, true, kToken, {}, {"POST account/external_login"}, true},
    {"unbound_account_without_token_registers_and_binds", true, false, Refused(108, kNotBound), {kToken},
     {"POST account/external_login", "POST account/register_user", "POST account/bind_account"}, true},
    {"unbound_account_binds_to_the_guest", true, true, Refused(108, kNotBound), {kToken},
     {"POST account/external_login", "POST account/bind_account"}, true},
    {"guest_already_bound_gets_a_new_user", true, true, Refused(108, kNotBound), {Refused(112, kAlreadyBound), kToken},
     {"POST account/external_login", "POST account/bind_account", "POST account/register_user",
      "POST account/bind_account"},
     true},
    {"a_failed_binding_stops", true, true, Refused(108, kNotBound), {Refused(107, "InvalidExternalToken")},
     {"POST account/external_login", "POST account/bind_account"}, false},
    {"a_failed_external_login_stops", true, true, Refused(113, "InvalidGuestToken"), {},
     {"POST account/external_login"}, false},
    {"linked_device_logs_in", false, false, kToken, {}, {"POST account/device_login"}, true},
    {"device_without_user_registers_one", false, true, Refused(111, "NoSuchLinkedUser"), {},
     {"POST account/device_login", "POST account/register_user"}, true},
    {"a_failed_device_login_stops", false, true, Refused(107, "InvalidDeviceInfo"), {}, {"POST account/device_login"},
     false},
};

class LoginBindingTest : public StartupFixture, public ::testing::WithParamInterface<Binding> {};

TEST_P(LoginBindingTest, TheAnswersDecideTheNextCalls) {
  const Binding& b = GetParam();
  // The guest's state has to be in place before Boot(), since the startup under test branches on
  // it.
  if (b.heldToken) {
    Data().CheckNCreateFolders();
    Data().AuthMng.Auth.IsDeviceRegister = true;
    Data().AuthMng.Auth.Token = "guest-token";
    Data().AuthMng.SaveToDisk();
    engine::Preferences::SetString(AppLoadingCtrl::cacheAppVersionKey, engine::Device::appVersion());
  }
  engine::sdk::SignInScript script;
  if (b.signedIn) {
    script.kind = engine::sdk::SignInScript::Kind::Accept;
    script.accountId = "g-123";
  }
  engine::sdk::LocalSignIn::Get().SetScript(script);
  Answers("POST", b.signedIn ? "account/external_login" : "account/device_login", {b.first});
  if (!b.bind.empty()) Answers("POST", "account/bind_account", b.bind);

  Boot();
  if (b.loads) {
    ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  } else {
    ASSERT_TRUE(RunUntilStage(AppLoadingCtrl::Stage::Stopped)) << scenario.Dump();
    // Gives the alert time to come up after the stage has changed.
    harness.Advance(1);
    // The way on: the reload alert.
    EXPECT_TRUE(scenario.Shows("Something went wrong. App will be reloaded.")) << scenario.Dump();
  }
  std::vector<std::string> account;
  for (const std::string& call : GameCalls()) {
    // Token renewal, device registration and account reads are dropped, so the table lists just
    // the calls that the answers decide.
    if (call.find("account/") == std::string::npos || call.find("renew_token") != std::string::npos ||
        call.find("register_device") != std::string::npos || call.find("get_account") != std::string::npos) {
      continue;
    }
    account.push_back(call);
  }
  // Order and repeats count: guest_already_bound_gets_a_new_user needs bind_account both before
  // and after register_user.
  EXPECT_EQ(account, b.calls);
  if (b.signedIn) {
    // The platform account travels to the server with its meta data.
    const auto first = server->Requests("POST", "account/external_login");
    ASSERT_EQ(first.size(), 1u);
    const auto body = nlohmann::json::parse(first[0].body);
    EXPECT_EQ(body["provider"], "google");
    EXPECT_EQ(body["meta_data"].size(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Bindings, LoginBindingTest, ::testing::ValuesIn(kBindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace startup_test
