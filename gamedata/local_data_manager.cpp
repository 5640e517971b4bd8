#include "gamedata/local_data_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/files.h"
#include "gamedata/core/data_root.h"

namespace Palvex::GameData {

LocalDataManager::LocalDataManager()
    : SaveLoadManager(std::make_unique<SaveLoadDisk::SaveLoadManager>()),
      AuthMng(*SaveLoadManager),
      HeroMng(*SaveLoadManager),
      MailMng(*SaveLoadManager),
      ResourceMng(*SaveLoadManager),
      SettingMng(*SaveLoadManager),
      SystemConfigMng(*SaveLoadManager),
      PlayerManager(*SaveLoadManager),
      DailyRewardMng(*SaveLoadManager),
      TDBattleManager(*SaveLoadManager),
      ShopManager(*SaveLoadManager),
      VSBattleManager(*SaveLoadManager),
      TutorialManager(*SaveLoadManager),
      AdsManager(*SaveLoadManager),
      QuestManager(*SaveLoadManager) {}

void LocalDataManager::CheckNCreateFolders() {
  // Relative to the data folder; an existing folder is kept as it is.
  if (engine::Files::IsTaken(Caches::kFolder) && !engine::Files::IsFolder(Caches::kFolder)) {
    SetAside(Caches::kFolder,
             "The cache folder " + std::string(Caches::kFolder) + " cannot be used (it is not a folder)");
  }
  engine::Files::CreateFolder(Caches::kFolder);
}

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

engine::Task<void> LocalDataManager::ReloadCacheDataAssociatedWithUser() {
  RemoveCachesAssociatedWithUser();
  co_await LoadCacheFromDisk();
}

engine::Task<void> LocalDataManager::ReloadCacheWhenLogout() {
  AuthMng.RemoveDiskCache();
  RemoveCachesAssociatedWithUser();
  co_await LoadCacheFromDisk();
}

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
