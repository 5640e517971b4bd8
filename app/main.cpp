// The client: builds the scene table, loads the start scene and runs the frame loop headless.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/content.h"
#include "app/options.h"
#include "app/scenes.h"
#include "app/script_runner.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/frame_driver.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/sdk/local_scripts.h"
#include "foundation/define/scene_enum.h"

#ifndef PALVEX_DEFAULT_ASSETS_DIR
#define PALVEX_DEFAULT_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "palvex: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }

  using namespace engine;
  Log::SetConsoleLevel(options->logLevel);
  Clock::SetManual(!options->realtime);
  if (!options->realtime) {
    // Simulated time starts from the real calendar time.
    Clock::SetUtcNow(DateTime::FromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()));
  }
  Application::SetPersistentDataPath(options->dataDir);
  AssetCatalog::SetRoot(options->assetsDir.empty() ? PALVEX_DEFAULT_ASSETS_DIR : options->assetsDir);
  // After the asset root: the settings file under it comes before the build's.
  try {
    Settings::Load(options->settingsPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex: %s\n", e.what());
    return 2;
  }
  engine::sdk::SetLocalScripts(options->sdk);
  Log::Info("palvex starting: data folder " + options->dataDir + ", assets " + AssetCatalog::Root());
  Files::RemoveStaleTemporaryFiles();

  app::RegisterContent();
  app::RegisterScenes();
  SceneManager::LoadScene(static_cast<int>(Palvex::Define::SceneEnum::AppLoading));
  if (options->script) {
    const int status = app::RunScriptMode(*options);
    Application::RunQuit();
    return status;
  }

  FrameDriver driver(options->realtime ? FrameDriver::Pace::Realtime : FrameDriver::Pace::Simulated);
  double simulated = 0;
  long frames = 0;
  while (!Application::quitRequested()) {
    if (options->frames && frames >= *options->frames) break;
    if (options->seconds && simulated >= *options->seconds - 1e-9) break;
    simulated += driver.RunFrame(FrameDriver::TargetFrameSeconds());
    ++frames;
  }
  if (options->uiDump) app::PrintUiDump();
  Log::Info("palvex stopping after " + std::to_string(frames) + " frames (" + std::to_string(simulated) + " s)");
  Application::RunQuit();
  return 0;
}
