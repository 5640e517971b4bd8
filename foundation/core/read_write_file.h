// ReadWriteFile: the studio library's file access. Every file name is relative to the persistent
// data folder (the full path is that folder + "/" + the name); the store creates no folders.
//
// Writes go through the engine's crash-safe write: the content goes to a temporary file in the
// same folder and is renamed over the target, so a failed write (no space, no access) raises to
// the caller and leaves the previous file whole; a missing folder raises DirectoryNotFoundException.
// Reads run on the file worker and complete on the main thread. Texts are UTF-8 without byte-order
// mark when written; reading skips a leading byte-order mark and reads byte sequences that are
// not UTF-8 as U+FFFD.
//
// Errors: a missing file on a plain read is engine::FileNotFoundException (or
// DirectoryNotFoundException when its folder is missing too); a name that is empty, absolute or
// leaves the data folder is engine::ArgumentException. The try-reads check that the file exists
// first and do not catch read errors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/task.h"

namespace Kordan::Common {

class ReadWriteFile {
 public:
  ReadWriteFile() = delete;

  // Creates or replaces the file with the text.
  static void WriteToFile(std::string_view fileName, std::string_view json);
  // The whole text of an existing file.
  static engine::Task<std::string> ReadFromFile(std::string fileName);
  // (false, "") when the file does not exist, else (true, its whole text).
  static engine::Task<std::pair<bool, std::string>> TryReadFromFile(std::string fileName);

  // Creates or replaces the file with the bytes.
  static void WriteBytesToFile(std::string_view fileName, std::span<const uint8_t> byteArray);
  // The whole content of an existing file.
  static engine::Task<std::vector<uint8_t>> ReadBytesFromFile(std::string fileName);
  // (false, no bytes) when the file does not exist, else (true, its content).
  static engine::Task<std::pair<bool, std::vector<uint8_t>>> TryReadBytesFromFile(std::string fileName);

  // Replaces `destFile` with the file packaged inside the app at `sourceFile` (a name under the
  // engine's asset root, engine::AssetCatalog::Root()). The destination is replaced only once the
  // packaged file has been read whole; when it cannot be read the task fails and the destination
  // stays as it was: engine::FileNotFoundException when there is no packaged file of that name,
  // the asset loader's error otherwise. A source name that is empty, absolute or leaves the asset
  // root raises engine::ArgumentException.
  static engine::Task<void> CopyDefault(std::string sourceFile, std::string destFile);

  // Deletes the file; a file that does not exist is no error.
  static void Remove(std::string_view file);

 private:
  // The data folder + "/" + the name.
  static std::string GetFilepath(std::string_view fileName);
};

}  // namespace Kordan::Common
