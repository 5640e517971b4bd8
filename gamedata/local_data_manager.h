// LocalDataManager: the one root of all game state in memory, a process-wide singleton created on
// first use of Instance() and never replaced. It makes the one encrypted file store and the
// fourteen data managers, in a fixed order, each with that store:
//
//   LocalDataManager::Instance()->HeroMng ...
//
// It groups the cache operations: the start-up load of every cache, and the reloads when another
// account signs in and after a logout. Main thread only.
#pragma once

#include <memory>

#include "engine/core/task.h"
#include "foundation/common/save_load_manager.h"
#include "foundation/core/singleton.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::GameData {

class LocalDataManager : public Kordan::Common::Singleton<LocalDataManager> {
 public:
  // Makes the file store, then the managers in the order of the fields below.
  LocalDataManager();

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
  AuthManager AuthMng;
  HeroManager HeroMng;
  MailManager MailMng;
  ResourceManager ResourceMng;
  SettingManager SettingMng;
  SystemConfigManager SystemConfigMng;
  GameData::PlayerManager PlayerManager;
  DailyRewardManager DailyRewardMng;
  GameData::TDBattleManager TDBattleManager;
  GameData::ShopManager ShopManager;
  GameData::VSBattleManager VSBattleManager;
  GameData::TutorialManager TutorialManager;
  GameData::AdsManager AdsManager;
  GameData::QuestManager QuestManager;

 private:
  void RemoveCachesAssociatedWithUser();
};

}  // namespace Palvex::GameData
