// The response policy: one reaction and at most one server-bug report per failed call, by status,
// with the clients' lists; the two popups and the reload alert; the bounds on repeated popups
// and reloads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/test/ui_input.h"
#include "support/scenes.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

struct PolicyCase {
  const char* name;
  const char* method;
  const char* url;
  std::vector<Answer> answers;
  std::vector<int32_t> alertList;
  std::vector<int32_t> reportList;
  int scene;  // the active scene during the call
  // What must follow.
  int32_t status;
  size_t requests;
  bool reported;
  int32_t reportedCode;
  std::vector<std::string> shown;
  int reloads;  // loads of scene 0 caused by the call
};

const std::vector<int32_t> kAuthAlerts = {111, 107, 113, 112};
const std::vector<int32_t> kAuthReports = {108, 107, 113, 112};
const std::string kOutOfStock = R"({"type":"ShopException","code":225,"message":"This offer is sold out."})";
const char* kReloadAlert = "Alert:Oops!|Something went wrong. App will be reloaded.";

std::string ErrorBody(int code) { return "{\"type\":\"X\",\"code\":" + std::to_string(code) + ",\"message\":\"m\"}"; }

const std::vector<PolicyCase> kPolicyCases = {
    {"ok", "GET", "asset/get_player", {Answer::Json(200, R"({"id":1})")}, {}, {}, 1, 200, 1, false, 0, {}, 0},
    {"no_connection", "GET", "asset/get_player", {Answer::Dropped()}, {}, {}, 1, 0, 3, true, 0,
     {"PleaseCheckInternet"}, 0},
    {"time_out", "POST", "shop/purchase_a_quote_by_diamond", {Answer::Json(200, "{}").After(120)}, {}, {}, 1, 408, 3,
     true, 0, {"PleaseCheckInternet"}, 0},
    {"bad_request_shown", "POST", "shop/purchase_a_quote_by_diamond", {Answer::Json(400, kOutOfStock)}, {}, {}, 1, 400,
     1, true, 225, {"Toast:This offer is sold out."}, 0},
    {"bad_request_neither_reported_nor_shown", "POST", "account/external_login", {Answer::Json(400, ErrorBody(108))},
     kAuthAlerts, kAuthReports, 1, 400, 1, false, 0, {}, 0},
    {"bad_request_never_alerted", "POST", "account/external_login", {Answer::Json(400, ErrorBody(100))}, kAuthAlerts,
     kAuthReports, 1, 400, 1, true, 100, {}, 0},
    {"bad_request_client_alert_list", "POST", "arena/start_new_battle", {Answer::Json(400, ErrorBody(272))}, {272},
     {269}, 1, 400, 1, true, 272, {}, 0},
    {"bad_request_client_report_list", "POST", "arena/start_new_battle", {Answer::Json(400, ErrorBody(269))}, {272},
     {269}, 1, 400, 1, false, 0, {}, 0},
    {"bad_request_not_json", "POST", "shop/purchase_a_quote_by_diamond", {Answer::Text(400, "Bad Request")}, {}, {}, 1,
     400, 1, true, 0, {"Toast:"}, 0},
    {"unauthorized_in_loading_scene", "POST", "account/renew_token", {Answer::Json(401, ErrorBody(104))}, {}, {}, 0,
     401, 1, true, 104, {}, 0},
    {"unauthorized_elsewhere", "GET", "asset/get_player", {Answer::Json(401, ErrorBody(104))}, {}, {}, 1, 401, 1, true,
     104, {"Unauthorized"}, 0},
    {"server_error", "GET", "asset/get_player", {Answer::Json(500, "{}")}, {}, {}, 1, 500, 1, true, 0, {kReloadAlert},
     0},
    {"unavailable", "GET", "asset/get_player", {Answer::Json(503, "")}, {}, {}, 1, 503, 1, false, 0, {}, 1},
    {"server_status_unavailable", "GET", "system/get_server_status", {Answer::Json(503, "")}, {}, {}, 1, 503, 1, false,
     0, {}, 0},
    {"server_status_error", "GET", "system/get_server_status", {Answer::Json(500, "{}")}, {}, {}, 1, 500, 1, false, 0,
     {}, 0},
    {"server_status_no_connection", "GET", "system/get_server_status", {Answer::Dropped()}, {}, {}, 1, 0, 3, false, 0,
     {}, 0},
    {"not_found", "GET", "asset/get_player", {Answer::Json(404, R"({"code":0})")}, {}, {}, 1, 404, 1, true, 0, {}, 0},
    {"created_is_a_failure", "POST", "asset/unlock_hero", {Answer::Json(201, R"({"unlocked_hero_id":4})")}, {}, {}, 1,
     201, 1, true, 0, {}, 0},
    {"a_failing_report", "POST", "system/report_client_bug", {Answer::Dropped()}, {}, {}, 1, 0, 3, false, 0,
     {"PleaseCheckInternet"}, 0},
};

void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class PolicyTableTest : public NetFixture, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTableTest, OneReactionAndAtMostOneReport) {
  const PolicyCase& c = GetParam();
  if (c.status == 408) harness.SetRealWaitPerFrame(0.0002);  // the answers never come
  server.Route(c.method, c.url, c.answers);
  if (c.scene == 0) test_support::LoadScene(test_support::SceneEnum::AppLoading);
  const int loadsBefore = scene0Loads;
  auto client = std::make_shared<TestClient>();
  client->alertList = c.alertList;
  client->reportList = c.reportList;
  const bool post = std::string(c.method) == "POST";
  const std::string body = post ? R"({"shop_quote_id":4})" : "";

  auto task = post ? client->HttpPost<Payload>(c.url, body) : client->HttpGet<Payload>(c.url);
  Result<Payload> result = harness.Await(task, 60);
  const std::vector<std::string> shown = Shown();  // before the toast closes itself
  Settle();

  EXPECT_EQ(result.HttpStatusCode, c.status);
  EXPECT_EQ(result.Error.has_value(), c.status != 200);
  EXPECT_EQ(server.Requests(c.method, c.url).size(), c.requests);
  ExpectOverlaysDown();
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(scene0Loads - loadsBefore, c.reloads);
  if (c.scene != 0 && std::string(c.url) != "system/get_server_status" && c.status != 200) {
    EXPECT_EQ(client->ShowsReaction(result.HttpStatusCode, result.Error ? result.Error->code : 0),
              !c.shown.empty() || c.reloads > 0);
  }

  auto reports = ServerBugReports();
  ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
  if (c.reported) {
    const nlohmann::json& r = reports[0];
    EXPECT_EQ(r["url"], server.BaseUrl() + c.url);
    EXPECT_EQ(r["request_body"], body);
    const Answer& last = c.answers.back();
    const bool answered = !last.drop && last.delaySeconds == 0;
    EXPECT_EQ(r["response_body"], answered ? last.body : "");
    EXPECT_EQ(r["status_code"], c.status);
    EXPECT_EQ(r["error_code"], c.reportedCode);
    EXPECT_EQ(server.Requests("POST", "system/report_server_bug")[0].Header("Authorization"), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, PolicyTableTest, ::testing::ValuesIn(kPolicyCases),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

class PolicyTest : public NetFixture {
 protected:
  std::shared_ptr<TestClient> client = std::make_shared<TestClient>();

  // Clicks the OK button of the topmost popup's content and runs a few frames.
  void ClickOk(engine::Button* ok) {
    input.Click(ok);
    harness.RunFrames(10);
  }
};

TEST_F(PolicyTest, EveryPopupOfThePolicyLeadsBackToTheLoadingScene) {
  server.Route("GET", "asset/get_player",
               {Answer::Dropped(), Answer::Dropped(), Answer::Dropped(), Answer::Json(401, "{}"), Answer::Json(500, "{}")});
  struct Case {
    const char* shown;
    std::function<engine::Button*(engine::GameObject*)> ok;
  };
  const Case cases[] = {
      {"PleaseCheckInternet",
       [](engine::GameObject* g) { return g->GetComponent<Palvex::RestClient::PleaseCheckInternet>()->OKBtn.get(); }},
      {"Unauthorized",
       [](engine::GameObject* g) { return g->GetComponent<Palvex::RestClient::Unauthorized>()->OKBtn.get(); }},
      {kReloadAlert,
       [](engine::GameObject* g) {
         return g->GetComponent<Palvex::GUI::Common::Popup::AlertUI>()->buttonOK.get();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test_support::LoadScene(test_support::SceneEnum::Home);
    engine::test::UiInput::EnsureEventSystem();
    Finish(client->HttpGet<Payload>("asset/get_player"));
    ASSERT_EQ(Shown(), std::vector<std::string>{c.shown});
    const int before = scene0Loads;
    ClickOk(c.ok(Popups()->Popups().back()->ContentGO()));
    EXPECT_EQ(scene0Loads, before + 1);
    EXPECT_TRUE(Shown().empty());  // the popup went with the old scene
  }
}

TEST_F(PolicyTest, OneConnectionPopupAtATime) {
  server.Route("GET", "asset/get_owned_gears", Answer::Dropped());
  server.Route("GET", "asset/get_owned_resources", Answer::Dropped());
  auto first = client->HttpGet<Payload>("asset/get_owned_gears");
  auto second = client->HttpGet<Payload>("asset/get_owned_resources");
  harness.Await(first);
  harness.Await(second);
  Settle();
  EXPECT_EQ(Shown(), std::vector<std::string>{"PleaseCheckInternet"});
  EXPECT_EQ(ServerBugReports().size(), 2u);
  ExpectOverlaysDown();

  // Once it is closed, the next failure opens it again.
  Popups()->Popups().front()->DestroyPopup();
  harness.Advance(0.5);
  EXPECT_TRUE(Shown().empty());
  Finish(client->HttpGet<Payload>("asset/get_owned_gears"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"PleaseCheckInternet"});
}

TEST_F(PolicyTest, RepeatedUnavailableAnswersReloadLessAndLessOften) {
  server.Route("GET", "asset/get_player", Answer::Json(503, ""));
  // The wait before each reload, when each 503 follows the previous reload at once.
  const double expected[] = {0, 1, 2, 4, 8, 16, 32, 60, 60};
  for (double wait : expected) {
    SCOPED_TRACE(wait);
    const int before = scene0Loads;
    const double start = engine::Clock::WallSeconds();
    Result<Payload> r = harness.Await(client->HttpGet<Payload>("asset/get_player"));
    EXPECT_EQ(r.HttpStatusCode, 503);
    ASSERT_TRUE(harness.RunUntil([&] { return scene0Loads > before; }, 70));
    EXPECT_NEAR(engine::Clock::WallSeconds() - start, wait, 0.2);
    EXPECT_EQ(scene0Loads, before + 1);
  }
  // While a reload waits, further 503s add none.
  const int before = scene0Loads;
  for (int i = 0; i < 3; ++i) harness.Await(client->HttpGet<Payload>("asset/get_player"));
  harness.Advance(61);
  EXPECT_EQ(scene0Loads, before + 1);
  // After a quiet minute the next 503 reloads at once again.
  harness.Advance(61);
  harness.Await(client->HttpGet<Payload>("asset/get_player"));
  harness.RunFrames(2);
  EXPECT_EQ(scene0Loads, before + 2);
  EXPECT_TRUE(ServerBugReports().empty());
}

// A call that fails before the start-up has set the popup shell up loses no reaction: each waits
// for the shell and shows once it is there (one connection popup and one reload alert still).
TEST_F(PolicyTest, AReactionBeforeThePopupShellIsSetUpWaitsForIt) {
  Kordan::Popup::PopupManager::ResetInstanceForTesting();
  server.Route("GET", "asset/get_owned_gears", Answer::Dropped());
  server.Route("GET", "asset/get_player", Answer::Json(500, "{}"));
  server.Route("GET", "asset/get_owned_chests", Answer::Json(400, R"({"type":"T","code":3,"message":"No chests"})"));
  for (const char* url : {"asset/get_owned_gears", "asset/get_player", "asset/get_owned_gears", "asset/get_player",
                          "asset/get_owned_chests"}) {
    Finish(client->HttpGet<Payload>(url));
  }
  EXPECT_TRUE(Popups()->Popups().empty());
  Popups()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
  harness.RunFrames(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"PleaseCheckInternet", kReloadAlert, "Toast:No chests"}));
}

// The alerts that lead back to scene 0: one at a time, and one that the start-up's road from
// scene 0 to home removed before the player answered it opens again at home, until OK or a load
// of scene 0 answers it. One opened elsewhere goes with its scene.
TEST_F(PolicyTest, OneReloadAlertAtATimeAskedAgainAtHomeWhenOpenedInSceneZero) {
  server.Route("GET", "asset/get_player", Answer::Json(500, "{}"));
  auto toHome = [] {
    test_support::LoadScene(test_support::SceneEnum::Home);
    engine::test::UiInput::EnsureEventSystem();
  };
  // Opened at home, and home loaded again by code: gone with its scene.
  Finish(client->HttpGet<Payload>("asset/get_player"));
  ASSERT_EQ(Shown(), std::vector<std::string>{kReloadAlert});
  toHome();
  harness.RunFrames(2);
  EXPECT_TRUE(Shown().empty());

  test_support::LoadScene(test_support::SceneEnum::AppLoading);
  engine::test::UiInput::EnsureEventSystem();
  Finish(client->HttpGet<Payload>("asset/get_player"));
  Finish(client->HttpGet<Payload>("asset/get_player"));
  EXPECT_EQ(Shown(), std::vector<std::string>{kReloadAlert});
  toHome();
  harness.RunFrames(2);
  ASSERT_EQ(Shown(), std::vector<std::string>{kReloadAlert});
  const int before = scene0Loads;
  ClickOk(Popups()->Popups().back()->ContentGO()->GetComponent<Palvex::GUI::Common::Popup::AlertUI>()->buttonOK.get());
  EXPECT_EQ(scene0Loads, before + 1);
  toHome();
  harness.RunFrames(2);
  EXPECT_TRUE(Shown().empty());
}

// A 503 again soon after the reload it caused says why while its reload waits; OK reloads at
// once, Cancel (outside scene 0) stays where the player is and no reload comes.
TEST_F(PolicyTest, ARepeatedUnavailableAnswerSaysWhyAndCancelStays) {
  using Palvex::GUI::Common::Popup::AlertUI;
  const std::string busy = "Alert:Oops!|The server is busy right now. App will be reloaded.";
  server.Route("GET", "asset/get_player", Answer::Json(503, ""));
  auto alert = [] { return Popups()->Popups().back()->ContentGO()->GetComponent<AlertUI>(); };
  auto backHome = [&] {
    test_support::LoadScene(test_support::SceneEnum::Home);
    engine::test::UiInput::EnsureEventSystem();
  };
  harness.Await(client->HttpGet<Payload>("asset/get_player"));
  harness.RunFrames(2);
  EXPECT_EQ(scene0Loads, 1);
  EXPECT_TRUE(Shown().empty());  // the first reload says nothing

  struct Case {
    const char* name;
    bool home;    // the 503 comes in the home scene (else in scene 0)
    bool cancel;  // taps Cancel (else OK, or nothing in scene 0)
    int reloads;  // scene 0 loads within the next 30 s (each wait is shorter)
  };
  const Case cases[] = {
      {"in scene 0: no Cancel, the reload comes after its wait", false, false, 1},
      {"at home, OK: at once, and once", true, false, 1},
      {"at home, Cancel: no reload", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.home) backHome();
    const int before = scene0Loads;
    harness.Await(client->HttpGet<Payload>("asset/get_player"));
    harness.RunFrames(2);
    ASSERT_EQ(Shown(), std::vector<std::string>{busy});
    EXPECT_EQ(alert()->buttonCancel->gameObject()->activeSelf(), c.home);
    if (c.home) {
      harness.Advance(0.5);  // the alert's show fade
      if (c.cancel) {
        input.Click(alert()->buttonCancel.get());
      } else {
        input.Click(alert()->buttonOK.get());
      }
      harness.RunFrames(10);
      EXPECT_EQ(scene0Loads, before + c.reloads);
    }
    harness.Advance(30);
    EXPECT_EQ(scene0Loads, before + c.reloads);
    EXPECT_TRUE(Shown().empty());
    if (c.cancel) EXPECT_FALSE(test_support::IsActiveScene(test_support::SceneEnum::AppLoading));
  }
}

}  // namespace
}  // namespace net_test
