/*
 * Tries the tables in the code that reads them in play. The files go into the asset catalogue as
 * overrides, the managers' loads are all started, and a frame driver is stepped until they finish,
 * after which the outcome of each goes to the report. The key text and the overrides must be in
 * place before the first load begins. This state belongs to the engine and not to the function, so
 * the engine is reset on the way in and on the way out.
 */
#include "tools/tables/check_loaders.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/engine.h"
#include "engine/core/frame_driver.h"
#include "engine/core/stacktrace.h"
#include "engine/core/time.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/catalogue.h"

namespace Palvex::TablesTool {

namespace fs = std::filesystem;

void CheckWithManagerLoaders(const fs::path& folder, std::string_view keyText, Report& report) {
  using namespace engine;
  Clock::SetManual(true);
  Engine::Reset();
  Common::AESEncrypt::SetKeyText(keyText);
  for (const auto& entry : GameData::Tables::kCatalogue) {
    const fs::path file = folder / (std::string(entry.file) + ".json.bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;  // the loader reports it missing
    std::ostringstream bytes;
    bytes << in.rdbuf();
    AssetCatalog::OverrideText(std::string(entry.address), bytes.str());
  }

  auto& root = *GameData::LocalDataManager::Instance();
  // The managers that own tables, in the order the start-up begins their loads.
  std::vector<std::pair<const char*, GameData::IDataManager*>> owners = {
      {"SystemConfigManager", &root.SystemConfigMng}, {"TutorialManager", &root.TutorialManager},
      {"PlayerManager", &root.PlayerManager},         {"TDBattleManager", &root.TDBattleManager},
      {"QuestManager", &root.QuestManager},           {"VSBattleManager", &root.VSBattleManager},
      {"HeroManager", &root.HeroMng},                 {"ResourceManager", &root.ResourceMng},
      {"AdsManager", &root.AdsManager}};
  std::vector<std::pair<const char*, Task<void>>> loads;
  for (auto& [name, manager] : owners) loads.emplace_back(name, manager->LoadDatabaseData());

  FrameDriver driver;
  // Six hundred frames of 1/60 second give the loads ten simulated seconds. The limit turns a load
  // that hangs into a report instead of an endless loop.
  for (int frame = 0; frame < 600; ++frame) {
    bool done = true;
    for (auto& [name, task] : loads) done = done && task.IsCompleted();
    if (done) break;
    driver.RunFrame(1.0 / 60);
  }
  for (auto& [name, task] : loads) {
    // Completion is tested first, since a fault can only be read from a task that has ended.
    if (!task.IsCompleted()) {
      report.Error(name, "the table load did not complete");
    } else if (task.IsFaulted()) {
      ExceptionText e = DescribeException(task.Exception());
      report.Error(name, "the manager's table load failed: " + e.typeName + ": " + e.message);
    }
  }
  // The count covers all the loads together, so it cannot be laid to one manager.
  if (AssetCatalog::OutstandingHandles() != 0) {
    report.Error("(loaders)", std::to_string(AssetCatalog::OutstandingHandles()) + " table handle(s) were not released");
  }
  Engine::Reset();
}

}  // namespace Palvex::TablesTool
