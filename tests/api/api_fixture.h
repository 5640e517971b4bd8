// Shared set-up of the game API tests: the server-connection fixture (the fixture server as the
// game server, the UI kit, the loading and home scenes) with the cache folder made and a known
// device; the asset fixture adds the small authored world of the rules tests (heroes, skills,
// gears, resources, configuration) and two daily quests, loaded through the managers' loaders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/platform/device.h"
#include "engine/test/harness.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "tests/gamedata/rules_fixture.h"
#include "tests/net/net_fixture.h"

namespace api_test {

using net_test::Answer;
using net_test::kAppVersion;
using net_test::kDeviceId;
using Palvex::GameData::LocalDataManager;
template <class T>
using Result = Kordan::RestClient::Response<T>;

// The status of a call, for tables of calls of different reply types.
template <class T>
engine::Task<int32_t> StatusOf(engine::Task<Result<T>> call) {
  co_return (co_await call).HttpStatusCode;
}

inline std::string ErrorBody(int32_t code, const std::string& message = "refused") {
  return R"({"type":"AccountException","code":)" + std::to_string(code) + R"(,"message":")" + message + R"("})";
}

class ApiFixture : public net_test::NetFixture {
 protected:
  ApiFixture();

  // The account record as the cache file holds it.
  Palvex::GameData::Data::Auth SavedAuth();
  // Stores a token as a previous login would have.
  void HoldToken(const std::string& token);

  // The requests to one method and target (exact, query included).
  std::vector<testserver::RecordedRequest> Sent(const std::string& method, const std::string& target) const {
    return server.Requests(method, target);
  }

  // Closes every popup at once, between the cases of a table.
  void ClosePopups();
};

// The rules tests' world loaded into the managers, and a daily cycle holding quests 3 (gear
// level-ups, 2 actions) and 4 (hero level-ups, 3 actions).
class AssetFixture : public ApiFixture {
 protected:
  AssetFixture();
};

}  // namespace api_test
