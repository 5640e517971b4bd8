/*
 * Handles cache files that cannot be loaded, so that a load can end in defaults.
 * TryLoadCacheFromDisk first has a folder moved away, then reads, and on an error has it
 * classified before the file is removed.
 */
#include "gamedata/managers/data_manager.h"

#include <string>

#include "engine/base/exceptions.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace Palvex::GameData {

const char* BaseDataManager::CacheFault(const std::exception_ptr& error) {
  // Rethrowing lets the handlers sort the error by type. A type that matches none of them leaves
  // this function and reaches whoever awaits the load.
  try {
    std::rethrow_exception(error);
  } catch (const engine::CryptographicException&) {
    return "it does not decrypt";
  } catch (const engine::json::JsonException&) {
    return "its text is not the record's JSON";
  } catch (const engine::FileTooLargeException&) {
    return "it is larger than a read takes";
  } catch (const engine::IOException&) {
    return "it cannot be read";
  }
}

void BaseDataManager::DiscardUnreadableCache(std::string_view fileName, const char* fault) {
  engine::Log::Error("The cache file " + std::string(fileName) + " cannot be used (" + fault + "); it is removed and rebuilt");
  try {
    SaveLoadManager.RemoveFile(fileName);
  } catch (const engine::IOException& e) {
    // The next save replaces it; the load goes on as if the file were missing.
    engine::Log::Error("The cache file " + std::string(fileName) + " could not be removed (" + engine::ExceptionTypeName(e) + ")");
  }
}

bool BaseDataManager::SetAsideFolderInPlaceOf(std::string_view fileName) {
  if (!engine::Files::IsFolder(fileName)) return false;
  std::string aside;
  // The first candidate ends in ".unreadable", the second in ".unreadable-2" and the last in
  // ".unreadable-99"; if all 99 are taken, aside stays empty.
  for (int n = 1; n < 100; ++n) {
    std::string candidate = std::string(fileName) + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : "");
    if (!engine::Files::Exists(candidate) && !engine::Files::IsFolder(candidate)) {
      aside = std::move(candidate);
      break;
    }
  }
  try {
    // Thrown inside the try so that having no free name is logged like a failed move.
    if (aside.empty()) throw engine::IOException("no free name");
    engine::Files::Move(fileName, aside);
    engine::Log::Error("The cache file " + std::string(fileName) + " cannot be used (it is a folder); it is moved to " +
                       aside + " and rebuilt");
  } catch (const engine::IOException& e) {
    engine::Log::Error("The cache file " + std::string(fileName) + " cannot be used (it is a folder) and could not be moved (" +
                       engine::ExceptionTypeName(e) + ")");
  }
  // True even after a failed move: the folder still stands there, so the caller must skip the read
  // and take the default.
  return true;
}

}  // namespace Palvex::GameData
