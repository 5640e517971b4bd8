#include "gamedata/managers/td_battle_manager.h"

#include <string>
#include <utility>

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

void TDBattleManager::RemoveDiskCache() {
  SaveLoadManager.RemoveFile(tdBattleDataFile);
  SaveLoadManager.RemoveFile(campaignFile);
}

engine::Task<void> TDBattleManager::LoadCacheFromDisk() {
  auto battleRead = TryLoadCacheFromDisk<Data::TDBattleData>(std::string(tdBattleDataFile));
  auto campaignRead = TryLoadCacheFromDisk<Data::TDCampaignWrap>(std::string(campaignFile));

  auto [battleFound, battle] = co_await battleRead;
  if (battleFound) {
    TDBattleData = std::move(battle);
  } else {
    TDBattleData = Data::TDBattleData(1.0f, false);
    SaveTDBattleDataToDisk();
  }

  auto [campaignFound, wrap] = co_await campaignRead;
  if (campaignFound) {
    Campaign = std::move(wrap.Campaign);
  } else {
    Campaign.clear();
    SaveCampaignToDisk();
  }
}

engine::Task<void> TDBattleManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::TDBattleTables{}, [this](auto table) { Store(std::move(table)); });
}

void TDBattleManager::SaveToDisk() {
  SaveTDBattleDataToDisk();
  SaveCampaignToDisk();
}

void TDBattleManager::SaveTDBattleDataToDisk() { SaveLoadManager.SaveAESToFile(TDBattleData, tdBattleDataFile); }

void TDBattleManager::SaveCampaignToDisk() {
  SaveLoadManager.SaveAESToFile(Data::TDCampaignWrap{Campaign}, campaignFile);
}

}  // namespace Palvex::GameData
