#include "gamedata/managers/setting_manager.h"

#include <utility>

namespace Palvex::GameData {

SettingManager::SettingManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {
  Bind();
}

void SettingManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(CacheFileName); }

engine::Task<void> SettingManager::LoadCacheFromDisk() {
  auto [found, setting] = co_await TryLoadCacheFromDisk<Data::Setting>(std::string(CacheFileName));
  if (found) {
    Setting = setting;
    co_return;
  }
  Setting = Data::Setting{true, true, 0, false};
  SaveToDisk();
}

void SettingManager::SaveToDisk() { SaveLoadManager.SaveAESToFile(Setting, CacheFileName); }

}  // namespace Palvex::GameData
