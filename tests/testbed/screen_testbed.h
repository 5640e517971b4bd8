// The screen test bed: the client as it runs (its content and scene table, the build's assets,
// a fresh data folder, a new device) on the test harness's clock, against the fixture server
// serving the fixture account (data/fixture/*.routes.json). For the screens' tests
// (tests/screens/, through ScreenTest in screen_test.h) and their benchmark.
//
//   testbed::ScreenTestBed bed;
//   bed.BootToHome();                        // scene 0, the whole start-up road, the home scene
//   bed.scenario.Tap("BtnHeroes");           // through the real ray cast
//   bed.scenario.WaitUntil("Heroes");
//   bed.Answers("POST", "asset/upgrade_hero_level", {ScreenTestBed::Refusal(400, 301)});
//   ...
//   EXPECT_EQ(bed.Requests("POST", "asset/upgrade_hero_level").at(0).body["unlocked_hero_id"], 1001);
//
// Two ways in: BootToHome runs the real start-up road (login included) to the home scene; Enter
// puts any scene up with the same state the road would have loaded (the loading scene's services,
// the tables and caches, and the player-data loaders run against the fixture server) but without
// the road itself, after an optional `seed` that changes the managers first.
//
// Time is simulated: frames of 1/60 s move the clocks, and the fixture server's scripted delays
// follow them, so an answer delayed 0.3 s costs no wall time.
//
// After a scenario, Leftovers() lists what a screen left behind that it should not have: it lets
// the calls and fades end, then checks that the input blocker and the waiting overlay are down and
// that no exception was logged (beyond those a test tolerates), then leaves the scene and checks
// that no asset handle taken since the entry is still outstanding. ScreenTest checks it after
// every test.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/test/harness.h"
#include "engine/test/scenario.h"
#include "foundation/define/scene_enum.h"
#include "gamedata/local_data_manager.h"
#include "support/temp_folder.h"
#include "tools/testserver/fixture_server.h"

namespace testbed {

using Palvex::Define::SceneEnum;
using testserver::Answer;

// One request the fixture server received, with the status it answered.
struct ServedRequest {
  std::string method;
  std::string path;     // below the server's prefix, without the query ("asset/upgrade_hero_level")
  std::string query;    // after '?', empty when none
  nlohmann::json body;  // the body read as JSON; null when empty, a string when not JSON
  int status = 0;       // 0 for a dropped connection
};

// The way from the home screen to one screen and back, for the screens' benchmark: the tap at
// home that opens it, what shows that it stands complete (a text, an object's name or the scene's
// name, as Scenario::WaitUntil finds it: name something that is there only once the screen is
// whole), and the tap on it that goes back home.
struct ScreenRoad {
  std::string name;
  std::string open;
  std::string shown;
  std::string back;
};

// The main thread's CPU time of each leg and its frames: from the tap's press to the end of the
// first frame that ran whole with the screen showing and ended with no server call in flight (the
// screen's first complete frame: its Start, its first Update and the answers to what it asked), and
// from the tap back to the same at home with the screen gone. Reading the screen between frames
// does not count.
struct RoadTimes {
  double openSeconds = 0;
  double backSeconds = 0;
  int openFrames = 0;
  int backFrames = 0;
};

class ScreenTestBed {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // The fixture account's routes files, in the order they are loaded (a later file's route
  // replaces an earlier one's): data/fixture/player.routes.json (the start-up road's answers),
  // then the other data/fixture/*.routes.json by name.
  static std::vector<std::string> FixtureRoutesFiles();

  ScreenTestBed();
  ~ScreenTestBed();
  ScreenTestBed(const ScreenTestBed&) = delete;
  ScreenTestBed& operator=(const ScreenTestBed&) = delete;

  // --- Entering (once per test bed) ---

  // Before entering: leaves the tutorials as a new device has them (the tutorials the account's
  // progress has not ended start again). Otherwise every tutorial is marked completed once the
  // tables and caches are read, as on the device of a player who has seen them all, so that no
  // tutorial covers the screens.
  void KeepTutorials() { completeTutorials_ = false; }

  // Loads scene 0 and runs the start-up road until the home scene stands and has settled; raises
  // engine::TimeoutException naming where the road stood after `limitSeconds` of simulated time.
  // The road's requests are forgotten.
  void BootToHome(double limitSeconds = 60);
  // Puts `scene` up with the fixture account's state, without the start-up road: the loading
  // scene's services, the popup shell, the tables and caches, then the player-data loaders
  // against the fixture server; then `seed` (may change the managers), then the scene, settled.
  // The loaders' requests are forgotten.
  void Enter(SceneEnum scene, const std::function<void(Palvex::GameData::LocalDataManager&)>& seed = {});

  // --- Driving ---

  // Runs frames until the server calls have ended (no exchange for 0.6 s) and a second more, so
  // that fades and the blocker's timed hides end.
  void Settle();
  static SceneEnum ActiveScene();
  static Palvex::GameData::LocalDataManager& Data();
  // What the open popups show, in opening order: "Alert:<title>|<info>", "Toast:<message>", or
  // the content's name without "(Clone)".
  static std::vector<std::string> Popups();

  // Opens the road's screen from home and goes back (both waits bounded by `limitSeconds` of
  // simulated time; raises engine::TimeoutException with the screen when a leg does not end).
  RoadTimes OpenAndBack(const ScreenRoad& road, double limitSeconds = 30);
  // The calling thread's CPU seconds.
  static double ThreadCpuSeconds();

  // --- The fixture server ---

  // Scripts `method` on `path` (relative): these answers in turn, the last repeating, in place of
  // the fixture account's. A path without a query replaces all the fixture's answers on it (for
  // every query and body); one with a query replaces only the answer to that exact target.
  void Answers(const std::string& method, const std::string& path, std::vector<Answer> answers);
  static Answer Json(const nlohmann::json& body, int status = 200);
  // The server's error reply: {"type","code","message"} with `status`.
  static Answer Refusal(int status, int code = 0, const std::string& message = "refused");
  // Every request since the entry (or the last ForgetRequests), in arrival order.
  std::vector<ServedRequest> Requests() const;
  // Those to `method` and `path` (any query).
  std::vector<ServedRequest> Requests(const std::string& method, const std::string& path) const;
  void ForgetRequests();

  // --- After the scenario ---

  // An exception logged with `fragment` in its message is expected (a failure road under test).
  void TolerateException(std::string fragment);
  // What the scenario left that it should not have, one line each; empty when all is well. Leaves
  // the scene (to a blank one) to look at the asset handles, so it is the scenario's last step.
  std::vector<std::string> Leftovers();

  test_support::TempFolder folder{"screens", "data"};
  engine::test::Harness harness;
  engine::test::Scenario scenario;
  std::unique_ptr<testserver::FixtureServer> server;

 private:
  void EnteredAt();
  void CompleteTutorials();
  bool completeTutorials_ = true;
  std::string deviceToken_;
  std::vector<std::string> tolerated_;
  std::map<std::string, int> handlesAtEntry_;
  bool entered_ = false;
  bool left_ = false;
  mutable std::mutex servedMutex_;
  std::vector<ServedRequest> served_;
};

}  // namespace testbed
