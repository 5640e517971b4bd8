#include "tests/net/net_fixture.h"

#include "engine/test/ui_input.h"
#include "foundation/popup/popup_ui.h"
#include "support/settle.h"

namespace net_test {

NetFixture::NetFixture() : UiKitFixture(0.05) {
  // A frame waits for an answer in flight up to 50 ms of real time (it goes on as soon as one
  // arrives), so engine time does not run ahead of a busy machine's loopback. Tests whose
  // answers never come set a short wait.
  harness.SetRealWaitPerFrame(0.05);
  content::RegisterNetContent();
  test_support::OverrideScene(test_support::SceneEnum::AppLoading, [this] {
    ++scene0Loads;
    engine::GameObject::Create("AppLoadingRoot");
  });
  test_support::OverrideScene(test_support::SceneEnum::Home, [] { engine::GameObject::Create("HomeRoot"); });
  test_support::LoadScene(test_support::SceneEnum::Home);
  engine::test::UiInput::EnsureEventSystem();

  server.Route("POST", "system/report_server_bug", Answer::Json(200, "{}"));
  server.Route("POST", "system/report_client_bug", Answer::Json(200, "{}"));
  // Fresh connections: a dropped answer is then seen by the road, not retried by the HTTP client.
  server.SetConnectionReuse(false);
  server.SetTcpNoDelay(true);
  test_support::DelaysOnEngineClock(server);
  server.Start();
  engine::BuildSettings settings = engine::Settings::Current();
  settings.server_base_url = server.BaseUrl();
  settings.salts = kSalts;
  settings.app_version = kAppVersion;
  engine::Settings::Set(settings);
  engine::Device::SetUniqueId(kDeviceId);
  LocalDataManager::ResetInstanceForTesting();
}

NetFixture::~NetFixture() {
  server.Stop();
  Palvex::Common::LogRouter::ResetInstanceForTesting();
  LocalDataManager::ResetInstanceForTesting();
  engine::Settings::Reset();
}

void NetFixture::Settle() { ASSERT_TRUE(test_support::SettleHttp(harness)); }

std::vector<nlohmann::json> NetFixture::ServerBugReports() const { return Bodies("system/report_server_bug"); }
std::vector<nlohmann::json> NetFixture::ClientBugReports() const { return Bodies("system/report_client_bug"); }
std::vector<nlohmann::json> NetFixture::Bodies(const std::string& target) const {
  std::vector<nlohmann::json> out;
  for (const auto& r : server.Requests("POST", target)) out.push_back(nlohmann::json::parse(r.body));
  return out;
}

std::vector<std::string> NetFixture::Shown() {
  std::vector<std::string> out;
  for (Kordan::Popup::PopupUICtrl* popup : Popups()->Popups()) {
    if (popup->IsDestroying() || !popup->ContentGO()) continue;
    engine::GameObject* content = popup->ContentGO();
    using namespace Palvex::GUI::Common::Popup;
    if (content->GetComponent<Palvex::RestClient::PleaseCheckInternet>()) {
      out.push_back("PleaseCheckInternet");
    } else if (content->GetComponent<Palvex::RestClient::Unauthorized>()) {
      out.push_back("Unauthorized");
    } else if (auto* alert = content->GetComponent<AlertUI>()) {
      out.push_back("Alert:" + alert->Title() + "|" + alert->Info());
    } else if (auto* toast = content->GetComponent<MessageUI>()) {
      out.push_back("Toast:" + toast->Message());
    } else {
      out.push_back("?" + content->name());
    }
  }
  return out;
}

void NetFixture::ExpectOverlaysDown() {
  EXPECT_EQ(Blocker()->RequestShowCount(), 0);
  EXPECT_EQ(Waiting()->RequestShowCount(), 0);
}

}  // namespace net_test
