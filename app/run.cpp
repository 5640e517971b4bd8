/*
 * Brings the client up and then runs it, in two calls that must come in this order. StartClient
 * sets up process-wide state (log, clock, folders, settings, content, scenes) and loads the start
 * scene without running a frame, which leaves its caller room to add services first. RunClient
 * then drives frames, or hands over to the script, and ends by quitting the application.
 */
#include "app/run.h"

#include <chrono>
#include <cstdio>

#include "app/content.h"
#include "app/scenes.h"
#include "app/script_runner.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/frame_driver.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/sdk/local_scripts.h"
#include "foundation/define/scene_enum.h"

namespace app {

int StartClient(const Options& options, const std::string& program, const std::string& defaultAssetsDir) {
  using namespace engine;
  Log::SetConsoleLevel(options.logLevel);
  Clock::SetManual(!options.realtime);
  if (!options.realtime) {
    // Simulated time starts from the real calendar time.
    Clock::SetUtcNow(DateTime::FromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()));
  }
  Application::SetPersistentDataPath(options.dataDir);
  AssetCatalog::SetRoot(options.assetsDir.empty() ? defaultAssetsDir : options.assetsDir);
  // After the asset root: the settings file under it comes before the build's.
  try {
    Settings::Load(options.settingsPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return 2;
  }
  engine::sdk::SetLocalScripts(options.sdk);
  Log::Info(program + " starting: data folder " + options.dataDir + ", assets " + AssetCatalog::Root());
  Files::RemoveStaleTemporaryFiles();

  // Content and scene table must both be filled before the load below, which finds the start scene
  // by its build index.
  RegisterContent();
  RegisterScenes();
  SceneManager::LoadScene(static_cast<int>(Palvex::Define::SceneEnum::AppLoading));
  return 0;
}

int RunClient(const Options& options, const std::string& program) {
  using namespace engine;
  if (options.script) {
    const int status = RunScriptMode(options);
    Application::RunQuit();
    return status;
  }
  FrameDriver driver(options.realtime ? FrameDriver::Pace::Realtime : FrameDriver::Pace::Simulated);
  double simulated = 0;
  long frames = 0;
  while (!Application::quitRequested()) {
    if (options.frames && frames >= *options.frames) break;
    // Both limits are tested before a frame, so 0 runs none. The small slack absorbs rounding in
    // the sum: sixty steps of 1/60 s may add up to a hair under 1, and "--seconds 1" would then
    // run a 61st frame.
    if (options.seconds && simulated >= *options.seconds - 1e-9) break;
    simulated += driver.RunFrame(FrameDriver::TargetFrameSeconds());
    ++frames;
  }
  // Printed before the quit below, while the screen's objects still stand.
  if (options.uiDump) PrintUiDump();
  Log::Info(program + " stopping after " + std::to_string(frames) + " frames (" + std::to_string(simulated) + " s)");
  Application::RunQuit();
  return 0;
}

}  // namespace app
