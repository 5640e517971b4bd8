// MailManager: the player's mail list, newest first, in "Cache/Mails.json.bytes".
#pragma once

#include <string_view>
#include <vector>

#include "gamedata/data/setting_mail_daily_reward.h"
#include "gamedata/managers/data_manager.h"

namespace Palvex::GameData {

class MailManager : public BaseDataManager {
 public:
  static constexpr std::string_view CacheFileName = "Cache/Mails.json.bytes";

  explicit MailManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  void RemoveDiskCache() override;
  // The file's list, or an empty list; nothing is saved.
  engine::Task<void> LoadCacheFromDisk() override;
  // Writes Mails wrapped in MailListWrap.
  void SaveToDisk() override;

  std::vector<Data::Mail> Mails;
};

}  // namespace Palvex::GameData
