// LocalDataManager: the one root of all game state in memory, a process-wide singleton created on
// first use of Instance() and never replaced. It makes the one encrypted file store and the
// fourteen data managers, in a fixed order, each with that store:
//
//   LocalDataManager::Instance()->HeroMng ...
//
// It groups the cache operations: the start-up load of every cache, and the reloads when another
// account signs in and after a logout. Main thread only.
//
// The managers are declared here only: a unit that uses one includes its header
// (gamedata/managers/<name>_manager.h), so that changing one manager or its tables rebuilds only
// the units that use it.
#pragma once

#include <memory>

#include "engine/core/task.h"
#include "foundation/common/save_load_manager.h"
#include "foundation/core/singleton.h"

namespace Palvex::GameData {

class AdsManager;
class AuthManager;
class DailyRewardManager;
class HeroManager;
class MailManager;
class PlayerManager;
class QuestManager;
class ResourceManager;
class SettingManager;
class ShopManager;
class SystemConfigManager;
class TDBattleManager;
class TutorialManager;
class VSBattleManager;

class LocalDataManager : public Kordan::Common::Singleton<LocalDataManager> {
 public:
  // Makes the file store, then the managers in the order of the fields below.
  LocalDataManager();
  ~LocalDataManager();

  // Creates the folder "Cache" under the persistent data folder when it does not exist; what
  // stands there that is no folder (a file, a dangling link) is set aside first, as a damaged
  // cache file is. An IOException reaches the caller when the folder cannot be made (the data
  // folder is a file, say).
  void CheckNCreateFolders();

  // The group load of the caches: the loads of the auth, mail, setting, daily-reward,
  // tower-defence, squad-battle, shop, ads, quest and tutorial managers begin in this order and
  // are awaited together; the group fails with the first failure in that order. Runs after the
  // static tables, since the quest and tutorial defaults are built from them.
  engine::Task<void> LoadCacheFromDisk();
  // Another account signed in: removes every cache but Auth (daily reward, mail, tower defence,
  // squad battle, shop, setting, ads, quest, tutorial) and drops the achievement categories, then
  // the group load.
  engine::Task<void> ReloadCacheDataAssociatedWithUser();
  // Logged out: removes Auth, then the same as ReloadCacheDataAssociatedWithUser.
  engine::Task<void> ReloadCacheWhenLogout();

  // Set by the start-up the first time it loads the asset that keeps the asset system loaded.
  bool IsLoadDummyForKeepAssets = false;
  const std::unique_ptr<SaveLoadDisk::ISaveLoad> SaveLoadManager;

 private:
  // The managers themselves, made in the order of the fields below and destroyed in the reverse.
  struct Managers;
  const std::unique_ptr<Managers> managers_;

 public:
  AuthManager& AuthMng;
  HeroManager& HeroMng;
  MailManager& MailMng;
  ResourceManager& ResourceMng;
  SettingManager& SettingMng;
  SystemConfigManager& SystemConfigMng;
  GameData::PlayerManager& PlayerManager;
  DailyRewardManager& DailyRewardMng;
  GameData::TDBattleManager& TDBattleManager;
  GameData::ShopManager& ShopManager;
  GameData::VSBattleManager& VSBattleManager;
  GameData::TutorialManager& TutorialManager;
  GameData::AdsManager& AdsManager;
  GameData::QuestManager& QuestManager;

 private:
  void RemoveCachesAssociatedWithUser();
};

}  // namespace Palvex::GameData
