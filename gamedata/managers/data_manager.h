// The frame every data manager of LocalDataManager shares, and the catalogue of the cache files.
//
// IDataManager has four operations, in this order: remove the manager's cache files, load them
// (building the defaults of missing files), load the manager's static tables, save the caches.
// BaseDataManager gives each a default that does nothing (the loads complete at once); a manager
// overrides the ones it needs and takes the one file store as its only constructor argument.
//
// Cache files live under the persistent data folder at "Cache/" + name + ".json.bytes", each one
// root record as encrypted JSON. A missing or empty file is no error: the manager builds its
// default. A file that exists but cannot be used (it does not decrypt or parse, is larger than a
// read takes, or cannot be read) is logged as an error with its name and the kind of fault (never
// its content), removed and then treated as missing; a folder in a cache file's place is moved
// aside the same way. So one damaged file cannot stop the group load or any later start-up: the
// manager rebuilds its default and the server data fill it again.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/crypto.h"
#include "engine/platform/json.h"
#include "engine/core/task.h"
#include "foundation/common/save_load_manager.h"

namespace Palvex::GameData {

namespace Caches {

inline constexpr std::string_view kFolder = "Cache";

// The fourteen cache files by name, in catalogue order.
inline constexpr std::array<std::string_view, 14> kNames = {
    "Auth",      "Mails",      "Setting",      "DailyReward",        "TDBattle",   "TDCampaign",  "VSBattle",
    "ShopStore", "ShopMarket", "ShopExchange", "AdsViewChainReward", "DailyQuest", "Achievement", "Tutorial",
};

// "Cache/" + name + ".json.bytes".
inline std::string FileName(std::string_view name) {
  std::string s;
  s.reserve(name.size() + 17);
  s.append(kFolder).append("/").append(name).append(".json.bytes");
  return s;
}

}  // namespace Caches

class IDataManager {
 public:
  virtual ~IDataManager() = default;
  // 1. Deletes this manager's cache files (memory stays as it is until the next load).
  virtual void RemoveDiskCache() = 0;
  // 2. Reads this manager's cache files into memory, building defaults for missing files.
  virtual engine::Task<void> LoadCacheFromDisk() = 0;
  // 3. Reads this manager's static tables.
  virtual engine::Task<void> LoadDatabaseData() = 0;
  // 4. Writes this manager's cache files.
  virtual void SaveToDisk() = 0;
};

// Moves what stands at `name` (relative to the data folder) to the first free
// "<name>.unreadable", "<name>.unreadable-2", ..., logging `what` as an error with where it went
// (or why it could not be moved: then it stays).
void SetAside(std::string_view name, const std::string& what);

class BaseDataManager : public IDataManager {
 public:
  explicit BaseDataManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : SaveLoadManager(saveLoadManager) {}
  BaseDataManager(const BaseDataManager&) = delete;
  BaseDataManager& operator=(const BaseDataManager&) = delete;

  void RemoveDiskCache() override {}
  engine::Task<void> LoadCacheFromDisk() override { return engine::CompletedTask(); }
  engine::Task<void> LoadDatabaseData() override { return engine::CompletedTask(); }
  void SaveToDisk() override {}

 protected:
  SaveLoadDisk::ISaveLoad& SaveLoadManager;

  // (true, the record) of a cache file, or (false, a fresh record) when it is missing or empty,
  // and also when it cannot be used: then the file is logged and set aside.
  template <class T>
  engine::Task<std::pair<bool, T>> TryLoadCacheFromDisk(std::string fileName) {
    if (SetAsideFolderInPlaceOf(fileName)) co_return std::pair<bool, T>(false, T{});
    const char* fault = nullptr;
    try {
      co_return co_await SaveLoadManager.TryLoadAESFromDisk<T>(fileName);
    } catch (...) {
      fault = CacheFault(std::current_exception());
    }
    DiscardUnreadableCache(fileName, fault);
    co_return std::pair<bool, T>(false, T{});
  }

  // What is wrong with a cache file whose load raised `error` ("it does not decrypt", ...); raises
  // the error again when it is no fault of the file.
  static const char* CacheFault(const std::exception_ptr& error);
  // Logs a cache file whose content cannot be used as an error and removes it.
  void DiscardUnreadableCache(std::string_view fileName, const char* fault);
  // Moves a folder that stands where the cache file belongs out of the way; true when there was one.
  static bool SetAsideFolderInPlaceOf(std::string_view fileName);
};

}  // namespace Palvex::GameData
