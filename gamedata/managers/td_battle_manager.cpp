#include "gamedata/managers/td_battle_manager.h"

#include <string>
#include <utility>

#include "engine/platform/settings.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

const std::vector<std::string>& TDBattleManager::ListSalt() {
  const std::vector<std::string>& salts = engine::Settings::Current().salts;
  if (salts.size() != kSaltCount) {
    throw engine::SettingsException("The build settings hold " + std::to_string(salts.size()) +
                                    " salts; the server shares 16.");
  }
  for (size_t i = 0; i < salts.size(); ++i) {
    const std::string& salt = salts[i];
    bool word = salt.size() >= kMinSaltLength && salt.size() <= kMaxSaltLength;
    for (char c : salt) word = word && c >= 'a' && c <= 'z';
    if (!word) {
      throw engine::SettingsException("Salt " + std::to_string(i) +
                                      " of the build settings is not a word of 6 to 10 lower-case letters.");
    }
  }
  return salts;
}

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
