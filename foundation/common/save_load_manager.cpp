/*
 * Carries the record store's text operations down to whole-file reads and writes, along a plain
 * path that passes text through and an encrypted path that encrypts before writing and decrypts
 * after reading. The strict reads raise an error on an empty file, while the Try reads turn a
 * missing or empty one into an empty optional.
 */
#include "foundation/common/save_load_manager.h"

#include "engine/platform/files.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/core/read_write_file.h"

namespace Palvex::GameData::SaveLoadDisk {

using Kordan::Common::ReadWriteFile;

namespace {

[[noreturn]] void ThrowEmpty(const std::string& fileName) {
  throw engine::Exception("json from file is empty. " + fileName);
}

}  // namespace

void SaveLoadManager::WriteJsonText(std::string_view fileName, std::string_view json) {
  ReadWriteFile::WriteToFile(fileName, json);
}

void SaveLoadManager::WriteAESText(std::string_view fileName, std::string_view json) {
  // Encryption finishes in memory before the write begins, so an error there leaves the existing
  // file untouched.
  ReadWriteFile::WriteBytesToFile(fileName, ::Palvex::Common::AESEncrypt::EncryptToByte(json));
}

// The name is held by value because it is needed again after the wait, for the error text.
engine::Task<std::string> SaveLoadManager::ReadJsonText(std::string fileName) {
  std::string text = co_await ReadWriteFile::ReadFromFile(fileName);
  if (text.empty()) ThrowEmpty(fileName);
  co_return text;
}

engine::Task<std::string> SaveLoadManager::ReadAESText(std::string fileName) {
  std::vector<uint8_t> bytes = co_await ReadWriteFile::ReadBytesFromFile(fileName);
  // Emptiness is tested on the raw bytes, before decryption, so a zero-length file gets this
  // message and not a decryption error.
  if (bytes.empty()) ThrowEmpty(fileName);
  co_return ::Palvex::Common::AESEncrypt::DecryptFromByte(bytes);
}

engine::Task<std::optional<std::string>> SaveLoadManager::TryReadJsonText(std::string fileName) {
  auto [exists, text] = co_await ReadWriteFile::TryReadFromFile(fileName);
  if (!exists || text.empty()) co_return std::nullopt;
  co_return std::optional<std::string>(std::move(text));
}

engine::Task<std::optional<std::string>> SaveLoadManager::TryReadAESText(std::string fileName) {
  auto [exists, bytes] = co_await ReadWriteFile::TryReadBytesFromFile(fileName);
  // Only a missing or empty file counts as no record; a decryption error passes through, so
  // damaged data is not mistaken for a first start.
  if (!exists || bytes.empty()) co_return std::nullopt;
  co_return std::optional<std::string>(::Palvex::Common::AESEncrypt::DecryptFromByte(bytes));
}

engine::Task<void> SaveLoadManager::CopyDefaultFile(std::string fileName) {
  try {
    co_await ReadWriteFile::CopyDefault(fileName, fileName);
  } catch (const engine::FileNotFoundException&) {
    // No packaged default of that name: nothing to copy.
  }
}

void SaveLoadManager::RemoveFile(std::string_view fileName) { ReadWriteFile::Remove(fileName); }

}  // namespace Palvex::GameData::SaveLoadDisk
