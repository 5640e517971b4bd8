/*
 * Keeps the music and sound switches and the rest of one preference record in step with its cache
 * file. Loading either takes the stored record or creates and saves a default one, and a switch
 * that changes value writes the whole record back.
 */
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
  // With the defaults written now, the next load has a file to find.
  SaveToDisk();
}

void SettingManager::SaveToDisk() { SaveLoadManager.SaveAESToFile(Setting, CacheFileName); }

void SettingManager::SetMusic(bool on) {
  if (Setting.Music == on) return;
  Setting.Music = on;
  SaveToDisk();
}

void SettingManager::SetSoundFx(bool on) {
  if (Setting.SoundFx == on) return;
  Setting.SoundFx = on;
  SaveToDisk();
}

}  // namespace Palvex::GameData
