/*
 * Moves the mail list between memory and its cache file; loading replaces whatever was held, with
 * an empty list when the read finds nothing.
 */
#include "gamedata/managers/mail_manager.h"

#include <string>
#include <utility>

namespace Palvex::GameData {

void MailManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(CacheFileName); }

engine::Task<void> MailManager::LoadCacheFromDisk() {
  auto [found, wrap] = co_await TryLoadCacheFromDisk<Data::MailListWrap>(std::string(CacheFileName));
  Mails = found ? std::move(wrap.Mails) : std::vector<Data::Mail>{};
}

void MailManager::SaveToDisk() { SaveLoadManager.SaveAESToFile(Data::MailListWrap{Mails}, CacheFileName); }

}  // namespace Palvex::GameData
