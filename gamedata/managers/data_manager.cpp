#include "gamedata/managers/data_manager.h"

#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"

namespace Palvex::GameData {

void BaseDataManager::DiscardUnreadableCache(std::string_view fileName, const std::exception& error) {
  engine::Log::Error("The cache file " + std::string(fileName) + " cannot be read and is removed (" +
                     engine::ExceptionTypeName(error) + ": " + error.what() + ")");
  try {
    SaveLoadManager.RemoveFile(fileName);
  } catch (const engine::IOException& e) {
    // The next save replaces it; the load goes on as if the file were missing.
    engine::Log::Error("The cache file " + std::string(fileName) + " could not be removed (" + e.what() + ")");
  }
}

}  // namespace Palvex::GameData
