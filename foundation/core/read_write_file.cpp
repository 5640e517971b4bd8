/*
 * Reads, writes, copies and deletes files under the data folder, with no state of its own. The
 * engine::FileIO calls get the full path from GetFilepath, while the asynchronous engine::Files
 * reads take the relative name as it was passed in. Text passes a UTF-8 check in both directions,
 * and bytes go through untouched.
 */
#include "foundation/core/read_write_file.h"

#include <exception>
#include <memory>

#include "engine/content/assets.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"

namespace Kordan::Common {

namespace {

// Valid text goes back without a rewrite; only text that fails the check pays for a sanitised
// copy.
std::string ReadAsUtf8(std::string text) {
  if (!engine::encoding::IsValidUtf8(text)) return engine::encoding::SanitizeUtf8(text);
  return text;
}

// A packaged file's name is confined to the asset root the same way data file names are confined
// to the data folder.
void CheckPackagedName(std::string_view name) {
  // Always throws, so each check below may rely on the ones before it having passed.
  auto refuse = [&](const std::string& why) {
    throw engine::ArgumentException("The packaged file name '" + std::string(name) + "' " + why + ".", "sourceFile");
  };
  if (name.empty()) refuse("is empty");
  if (name.find('\0') != std::string_view::npos) refuse("holds a null character");
  // front() on an empty view is undefined, so the empty check has to come first.
  if (name.front() == '/') refuse("must be relative to the asset root");
  size_t start = 0;
  // Compares whole segments, so "a..b" passes. For "a/.." (size 4) the first pass checks "a", then
  // start is 2, no further slash is found, end becomes 4 and ".." is refused. After the last
  // segment start is size + 1, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") refuse("leaves the asset root");
    start = end + 1;
  }
}

}  // namespace

std::string ReadWriteFile::GetFilepath(std::string_view fileName) { return engine::Files::FullPath(fileName); }

void ReadWriteFile::WriteToFile(std::string_view fileName, std::string_view json) {
  const std::string path = GetFilepath(fileName);
  if (!engine::encoding::IsValidUtf8(json)) {
    engine::FileIO::WriteText(path, engine::encoding::SanitizeUtf8(json));
    return;
  }
  engine::FileIO::WriteText(path, json);
}

engine::Task<std::string> ReadWriteFile::ReadFromFile(std::string fileName) {
  co_return ReadAsUtf8(co_await engine::Files::ReadTextAsync(fileName));
}

engine::Task<std::pair<bool, std::string>> ReadWriteFile::TryReadFromFile(std::string fileName) {
  // A file that vanishes between this check and the read makes the read fail; the result is then
  // an error, not (false, "").
  if (!engine::FileIO::Exists(GetFilepath(fileName))) co_return std::pair<bool, std::string>(false, std::string());
  co_return std::pair<bool, std::string>(true, co_await ReadFromFile(fileName));
}

void ReadWriteFile::WriteBytesToFile(std::string_view fileName, std::span<const uint8_t> byteArray) {
  engine::FileIO::WriteBytes(GetFilepath(fileName), byteArray);
}

engine::Task<std::vector<uint8_t>> ReadWriteFile::ReadBytesFromFile(std::string fileName) {
  // Bytes need no UTF-8 pass, so the engine's task is handed on directly.
  return engine::Files::ReadBytesAsync(fileName);
}

engine::Task<std::pair<bool, std::vector<uint8_t>>> ReadWriteFile::TryReadBytesFromFile(std::string fileName) {
  if (!engine::FileIO::Exists(GetFilepath(fileName))) {
    co_return std::pair<bool, std::vector<uint8_t>>(false, std::vector<uint8_t>());
  }
  co_return std::pair<bool, std::vector<uint8_t>>(true, co_await ReadBytesFromFile(fileName));
}

engine::Task<void> ReadWriteFile::CopyDefault(std::string sourceFile, std::string destFile) {
  CheckPackagedName(sourceFile);
  // Resolved before the load, so a rejected destination name fails before any asset is requested.
  const std::string destPath = GetFilepath(destFile);
  if (!engine::AssetCatalog::Has(sourceFile)) {
    throw engine::FileNotFoundException("Could not find file '" + engine::AssetCatalog::Root() + "/" + sourceFile + "'.");
  }
  auto handle = engine::Assets::LoadText(sourceFile);
  std::shared_ptr<const engine::TextAsset> asset = co_await handle.AsTask();
  // Taken before Release() because the handle is the source of the error; the shared pointer keeps
  // the asset's bytes alive after the release.
  const std::exception_ptr error = handle.OperationException();
  handle.Release();
  if (!asset) {
    // Rethrowing keeps the loader's own exception type; the IOException below covers a load that
    // gave neither an asset nor an error.
    if (error) std::rethrow_exception(error);
    throw engine::IOException("Reading the packaged file '" + sourceFile + "' failed.");
  }
  // Only now that the whole packaged file is in hand is the destination replaced (crash-safe).
  engine::FileIO::WriteBytes(destPath, engine::crypto::AsBytes(asset->bytes));
}

void ReadWriteFile::Remove(std::string_view file) { engine::FileIO::Delete(GetFilepath(file)); }

}  // namespace Kordan::Common
