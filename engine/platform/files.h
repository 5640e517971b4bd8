// Files. `Files` works on names relative to the persistent data folder
// (Application::persistentDataPath(), e.g. "Cache/Setting.json.bytes"); `FileIO` does the same
// work on any path and is what `Files` is built on.
//
// Writes are crash-safe: the content goes to a temporary file in the same folder, is flushed to
// disk, and is then renamed over the target, so the target always holds either its old content
// or the whole new content. Writes do not create folders: a missing folder is an error.
//
// Reads of a whole file run on a worker thread and complete on the main thread (ReadTextAsync,
// ReadBytesAsync), or run at once (ReadText, ReadBytes). Text is UTF-8; a leading byte-order mark
// is skipped when text is read and never written. A whole-file read takes at most kMaxReadBytes
// (the data files, caches and tables, are far smaller): a larger file raises
// FileTooLargeException before it is read. A folder where a file is expected raises IOException.
//
// A crash between the temporary write and the rename leaves the temporary file behind; the client
// calls Files::RemoveStaleTemporaryFiles at start to clear those of earlier runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/task.h"

namespace engine {

class FileNotFoundException : public IOException {
 public:
  using IOException::IOException;
  const char* TypeName() const override { return "FileNotFoundException"; }
};

class DirectoryNotFoundException : public IOException {
 public:
  using IOException::IOException;
  const char* TypeName() const override { return "DirectoryNotFoundException"; }
};

class FileTooLargeException : public IOException {
 public:
  using IOException::IOException;
  const char* TypeName() const override { return "FileTooLargeException"; }
};

// The most a whole-file read takes in: 16 MB.
inline constexpr size_t kMaxReadBytes = 16u * 1024u * 1024u;

// Any path on disk. Errors raise FileNotFoundException, DirectoryNotFoundException or IOException.
class FileIO {
 public:
  static std::vector<uint8_t> ReadBytes(const std::string& path, size_t maxBytes = kMaxReadBytes);
  static std::string ReadText(const std::string& path, size_t maxBytes = kMaxReadBytes);
  // The bytes of the file in a string, as they are (no byte-order mark is skipped).
  static std::string ReadRaw(const std::string& path, size_t maxBytes = kMaxReadBytes);
  // Creates or replaces the file, crash-safe.
  static void WriteBytes(const std::string& path, std::span<const uint8_t> bytes);
  static void WriteText(const std::string& path, std::string_view text);
  static bool Exists(const std::string& path);
  // Whether the path names a folder.
  static bool IsFolder(const std::string& path);
  // Removes a file; a missing file is no error. True when a file was removed.
  static bool Delete(const std::string& path);
  // Creates the folder and any missing parents.
  static void CreateFolder(const std::string& path);

  // Test hook: called at each stage of a write; throwing from it makes the write fail there.
  enum class WriteStage { TemporaryWritten, TemporarySynced, Renamed };
  static void SetWriteHook(std::function<void(WriteStage, const std::string& path)> hook);
};

// Names relative to the persistent data folder. A name that is empty, absolute or holds a ".."
// component raises ArgumentException; an unset data folder raises InvalidOperationException.
class Files {
 public:
  static const std::string& DataPath();
  // The data folder + "/" + the name.
  static std::string FullPath(std::string_view name);

  static void WriteText(std::string_view name, std::string_view text);
  static void WriteBytes(std::string_view name, std::span<const uint8_t> bytes);
  static std::string ReadText(std::string_view name);
  static std::vector<uint8_t> ReadBytes(std::string_view name);
  // The whole file, read on a worker thread; completes on the main thread (faults with the read's error).
  static Task<std::string> ReadTextAsync(std::string_view name);
  static Task<std::vector<uint8_t>> ReadBytesAsync(std::string_view name);
  static bool Exists(std::string_view name);
  // A missing file is no error. True when a file was removed.
  static bool Delete(std::string_view name);
  // Creates the folder (and missing parents) under the data folder.
  static void CreateFolder(std::string_view name);
  static bool IsFolder(std::string_view name);
  // Renames a file or folder within the data folder, replacing a file at `to`.
  static void Move(std::string_view from, std::string_view to);

  // Removes the temporary files that writes of earlier runs left behind (a crash between the
  // write and the rename), anywhere under the data folder: those of processes that have ended, or
  // older than an hour. Returns how many were removed; errors are logged, never raised.
  static int RemoveStaleTemporaryFiles();
};

}  // namespace engine
