/*
 * Builds the file store and the managers that share it, and runs their disk caches as one group.
 * The constructor makes the store, then the Managers block, then binds the public references into
 * that block. The reloads delete the account's cache files first and load afterwards, so the load
 * cannot bring back the previous account's data. The Root accessors at the end reach the same
 * managers through the singleton.
 */
#include "gamedata/local_data_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/files.h"
#include "gamedata/core/data_root.h"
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

// Holding the managers by value in a type defined only here lets the header get by with forward
// declarations. C++ constructs members in the order of their declaration, whatever the initializer
// list says, so the fields below set the order.
struct LocalDataManager::Managers {
  explicit Managers(SaveLoadDisk::ISaveLoad& store)
      : AuthMng(store),
        HeroMng(store),
        MailMng(store),
        ResourceMng(store),
        SettingMng(store),
        SystemConfigMng(store),
        PlayerManager(store),
        DailyRewardMng(store),
        TDBattleManager(store),
        ShopManager(store),
        VSBattleManager(store),
        TutorialManager(store),
        AdsManager(store),
        QuestManager(store) {}
  AuthManager AuthMng;
  HeroManager HeroMng;
  MailManager MailMng;
  ResourceManager ResourceMng;
  SettingManager SettingMng;
  SystemConfigManager SystemConfigMng;
  // The GameData:: prefix is needed where a field has the same name as its type, since the field's
  // name hides the type inside the struct.
  GameData::PlayerManager PlayerManager;
  DailyRewardManager DailyRewardMng;
  GameData::TDBattleManager TDBattleManager;
  GameData::ShopManager ShopManager;
  GameData::VSBattleManager VSBattleManager;
  GameData::TutorialManager TutorialManager;
  GameData::AdsManager AdsManager;
  GameData::QuestManager QuestManager;
};

// The order of the fields in the header matters: the store must exist before managers_ is built
// from it, and managers_ before the references bind. Destruction runs backwards, so the managers
// go while the store still stands.
LocalDataManager::LocalDataManager()
    : SaveLoadManager(std::make_unique<SaveLoadDisk::SaveLoadManager>()),
      managers_(std::make_unique<Managers>(*SaveLoadManager)),
      AuthMng(managers_->AuthMng),
      HeroMng(managers_->HeroMng),
      MailMng(managers_->MailMng),
      ResourceMng(managers_->ResourceMng),
      SettingMng(managers_->SettingMng),
      SystemConfigMng(managers_->SystemConfigMng),
      PlayerManager(managers_->PlayerManager),
      DailyRewardMng(managers_->DailyRewardMng),
      TDBattleManager(managers_->TDBattleManager),
      ShopManager(managers_->ShopManager),
      VSBattleManager(managers_->VSBattleManager),
      TutorialManager(managers_->TutorialManager),
      AdsManager(managers_->AdsManager),
      QuestManager(managers_->QuestManager) {}

// Defaulted here and not in the header, because the unique_ptr can delete Managers only where that
// type is complete.
LocalDataManager::~LocalDataManager() = default;

// The order matters: a file standing under the folder's name has to be moved away before the
// folder can be created there.
void LocalDataManager::CheckNCreateFolders() {
  // Relative to the data folder; an existing folder is kept as it is.
  if (engine::Files::IsTaken(Caches::kFolder) && !engine::Files::IsFolder(Caches::kFolder)) {
    SetAside(Caches::kFolder,
             "The cache folder " + std::string(Caches::kFolder) + " cannot be used (it is not a folder)");
  }
  engine::Files::CreateFolder(Caches::kFolder);
}

// Ten of the fourteen managers take part; the hero, resource, system-config and player managers
// have no load here. A manager that gains a cache for account data belongs both in this list and
// in RemoveCachesAssociatedWithUser, or the next account would read the file of the last one.
engine::Task<void> LocalDataManager::LoadCacheFromDisk() {
  std::vector<engine::Task<void>> loads;
  loads.reserve(10);
  loads.push_back(AuthMng.LoadCacheFromDisk());
  loads.push_back(MailMng.LoadCacheFromDisk());
  loads.push_back(SettingMng.LoadCacheFromDisk());
  loads.push_back(DailyRewardMng.LoadCacheFromDisk());
  loads.push_back(TDBattleManager.LoadCacheFromDisk());
  loads.push_back(VSBattleManager.LoadCacheFromDisk());
  loads.push_back(ShopManager.LoadCacheFromDisk());
  loads.push_back(AdsManager.LoadCacheFromDisk());
  loads.push_back(QuestManager.LoadCacheFromDisk());
  loads.push_back(TutorialManager.LoadCacheFromDisk());
  return engine::WhenAll(std::move(loads));
}

// Covers the managers of the group load except AuthMng, whose file only ReloadCacheWhenLogout
// removes.
void LocalDataManager::RemoveCachesAssociatedWithUser() {
  DailyRewardMng.RemoveDiskCache();
  MailMng.RemoveDiskCache();
  TDBattleManager.RemoveDiskCache();
  VSBattleManager.RemoveDiskCache();
  ShopManager.RemoveDiskCache();
  SettingMng.RemoveDiskCache();
  AdsManager.RemoveDiskCache();
  QuestManager.RemoveDiskCache();
  TutorialManager.RemoveDiskCache();
  // The achievement categories have no file of their own but belong to the account as well.
  QuestManager.ForgetAchievementCategories();
}

// The removal is finished before the first load begins. A failed load reaches the awaiting caller,
// with the old files already gone.
engine::Task<void> LocalDataManager::ReloadCacheDataAssociatedWithUser() {
  RemoveCachesAssociatedWithUser();
  co_await LoadCacheFromDisk();
}

engine::Task<void> LocalDataManager::ReloadCacheWhenLogout() {
  AuthMng.RemoveDiskCache();
  RemoveCachesAssociatedWithUser();
  co_await LoadCacheFromDisk();
}

// These accessors let code such as LocalUpgradeHelper reach a manager without including this
// class's header. The first call creates the singleton and with it all the managers; the
// references stay valid as long as that instance lives.
HeroManager& Root::HeroMng() { return LocalDataManager::Instance()->HeroMng; }
ResourceManager& Root::ResourceMng() { return LocalDataManager::Instance()->ResourceMng; }
SystemConfigManager& Root::SystemConfigMng() { return LocalDataManager::Instance()->SystemConfigMng; }
GameData::PlayerManager& Root::PlayerMng() { return LocalDataManager::Instance()->PlayerManager; }
GameData::TDBattleManager& Root::TDBattleMng() { return LocalDataManager::Instance()->TDBattleManager; }
GameData::VSBattleManager& Root::VSBattleMng() { return LocalDataManager::Instance()->VSBattleManager; }
GameData::QuestManager& Root::QuestMng() { return LocalDataManager::Instance()->QuestManager; }
DailyRewardManager& Root::DailyRewardMng() { return LocalDataManager::Instance()->DailyRewardMng; }
GameData::TutorialManager& Root::TutorialMng() { return LocalDataManager::Instance()->TutorialManager; }

}  // namespace Palvex::GameData
