// Shared set-up of the server-connection tests: the UI kit and the network popups standing, the
// loading scene (0) and a home scene (1, active), the fixture server as the game server (every
// request recorded; both report URLs answer 200), known settings and device, and a client whose
// policy lists a test sets.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/net/net_content.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/http.h"
#include "engine/platform/settings.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"
#include "net/client/log_router.h"
#include "net/client/network_popups.h"
#include "net/client/palvex_base_rest_client.h"
#include "support/scenes.h"
#include "support/settle.h"
#include "support/simulated_delays.h"
#include "support/temp_folder.h"
#include "tests/foundation/ui_kit_fixture.h"
#include "tools/testserver/fixture_server.h"

namespace net_test {

using Palvex::GameData::LocalDataManager;
using Palvex::RestClient::PalvexBaseRestClient;
using testserver::Answer;
template <class T>
using Result = Kordan::RestClient::Response<T>;

inline const std::vector<std::string> kSalts = {"harbor",  "lantern", "meadow",  "crystal", "thunder", "velvet",
                                                "orchard", "falcon",  "granite", "whisper", "saffron", "kingdom",
                                                "emerald", "horizon", "juniper", "nebula"};
inline constexpr const char* kAppVersion = "1.4.2";
inline constexpr const char* kDeviceId = "7c0a5e1e-2f7d-4d6b-9a51-4f2d8e0b9c11";

// A client of the game whose three policy lists a test fills; its road is public here.
class TestClient : public PalvexBaseRestClient {
 public:
  std::vector<int32_t> alertList;
  std::vector<std::string> noBlockerList;
  std::vector<int32_t> reportList;

  const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const override { return alertList; }
  const std::vector<std::string>& GetURLIgnoreToPreventClickUntilResponseConn() const override {
    return noBlockerList;
  }
  const std::vector<int32_t>& GetErrorCodeIgnoreToReportServerBug() const override { return reportList; }

  using PalvexBaseRestClient::HttpGet;
  using PalvexBaseRestClient::HttpPost;
  using PalvexBaseRestClient::ParseRes;
};

// A record of the tests' own with one field of each kind the parse reads.
struct Payload {
  int32_t id = 0;
  std::string name;
  std::vector<int32_t> items;
  PALVEX_JSON_FIELDS(Payload, id, name, items)
};

class NetFixture : public uikit_test::UiKitFixture {
 protected:
  NetFixture();
  ~NetFixture() override;

  // Runs frames until the call completes, then lets the reports it started finish.
  template <class T>
  T Finish(const engine::Task<T>& task, double limitSeconds = 60) {
    T result = harness.Await(task, limitSeconds);
    Settle();
    return result;
  }
  // Runs frames until no exchange has been in flight for longer than a pause between attempts,
  // so every report started has ended, failing ones with their three attempts included.
  void Settle();

  static LocalDataManager* Data() { return LocalDataManager::Instance(); }

  // The server-bug reports received, as JSON.
  std::vector<nlohmann::json> ServerBugReports() const;
  std::vector<nlohmann::json> ClientBugReports() const;
  std::vector<nlohmann::json> Bodies(const std::string& target) const;

  // What the open popups show, in opening order: "PleaseCheckInternet", "Unauthorized",
  // "Alert:<title>|<info>" or "Toast:<message>".
  static std::vector<std::string> Shown();

  // Both overlay counts are back to zero.
  static void ExpectOverlaysDown();

  test_support::TempFolder folder{"net", "data"};
  testserver::FixtureServer server{"/api/v1.0/"};
  int scene0Loads = 0;
};

}  // namespace net_test
