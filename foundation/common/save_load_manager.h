// The record-level file store that LocalDataManager hands to every data manager: records saved
// and loaded as plain JSON or as encrypted JSON files (the format of AESEncrypt), under names
// relative to the persistent data folder ("Cache/Setting.json.bytes"; the store creates no folders).
//
// The JSON is the compact text of the record writer: public fields in declared order, fields of
// types that are not serialisable records (TimeCountdown, dictionaries) left out. Reading keeps
// the initial value of every field the text lacks and ignores members the record lacks.
//
// Records are either value records (TData is the record type) or reference records (TData is a
// std::shared_ptr to the record). Where a load finds no record it gives, for a value record, a
// record with every field at its zero value (numbers 0, flags false, texts and lists empty: not
// the record's initial values), for a reference record an empty pointer. Saving
// an empty reference raises ArgumentNullException naming "data".
//
// ISaveLoad is the interface: its record operations are templates over the record type, built on
// a small text layer of virtual operations that a test double may replace. SaveLoadManager is the
// one implementation; it holds no state. Saves and removals run on the main thread and raise
// synchronously; loads read on the file worker and decrypt and parse on the main thread, and their
// errors fail the task. The store must outlive the loads it starts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/exceptions.h"
#include "engine/core/task.h"
#include "engine/platform/json.h"

namespace Palvex::GameData::SaveLoadDisk {

namespace detail {

template <class T>
struct SharedRecord : std::false_type {};
template <class T>
struct SharedRecord<std::shared_ptr<T>> : std::true_type {
  using Record = std::remove_const_t<T>;
};

template <class TData>
std::string RecordToJson(const TData& data) {
  if constexpr (SharedRecord<TData>::value) {
    if (!data) throw engine::ArgumentNullException("data");
    return engine::json::ToJson(*data);
  } else {
    return engine::json::ToJson(data);
  }
}

template <class TData>
TData RecordFromJson(std::string_view text) {
  if constexpr (SharedRecord<TData>::value) {
    using Record = typename SharedRecord<TData>::Record;
    return std::make_shared<Record>(engine::json::FromJson<Record>(text));
  } else {
    return engine::json::FromJson<TData>(text);
  }
}

// "No record": a value record with every field at its zero value, or an empty reference.
template <class TData>
TData NoRecord() {
  TData out{};
  if constexpr (!SharedRecord<TData>::value) engine::json::ZeroFields(out);
  return out;
}

}  // namespace detail

class ISaveLoad {
 public:
  virtual ~ISaveLoad() = default;

  // 1. Writes the record as plain JSON.
  template <class TData>
  void SaveJsonToFile(const TData& data, std::string_view fileName) {
    WriteJsonText(fileName, detail::RecordToJson(data));
  }

  // 2. Writes the record as an encrypted file (crash-safe: the old file stays whole when the
  //    write fails).
  template <class TData>
  void SaveAESToFile(const TData& data, std::string_view fileName) {
    WriteAESText(fileName, detail::RecordToJson(data));
  }

  // 3. The record of a plain JSON file. A missing file fails with engine::FileNotFoundException,
  //    an empty one with the message "json from file is empty. " + fileName.
  template <class TData>
  engine::Task<TData> LoadJsonFromDisk(std::string fileName) {
    std::string text = co_await ReadJsonText(std::move(fileName));
    co_return detail::RecordFromJson<TData>(text);
  }

  // 4. The record of an encrypted file; failures as LoadJsonFromDisk, and decryption errors.
  template <class TData>
  engine::Task<TData> LoadAESFromDisk(std::string fileName) {
    std::string text = co_await ReadAESText(std::move(fileName));
    co_return detail::RecordFromJson<TData>(text);
  }

  // 5. (false, no record) when the file is missing or its text is empty, else (true, the record).
  template <class TData>
  engine::Task<std::pair<bool, TData>> TryLoadJsonFromDisk(std::string fileName) {
    std::optional<std::string> text = co_await TryReadJsonText(std::move(fileName));
    if (!text) co_return std::pair<bool, TData>(false, detail::NoRecord<TData>());
    co_return std::pair<bool, TData>(true, detail::RecordFromJson<TData>(*text));
  }

  // 6. (false, no record) when the file is missing or has no bytes, else (true, the record). A
  //    file that does not decrypt (shorter than 32 bytes, another key, bad padding) or whose text
  //    does not parse fails the task; the file is left as it is.
  template <class TData>
  engine::Task<std::pair<bool, TData>> TryLoadAESFromDisk(std::string fileName) {
    std::optional<std::string> text = co_await TryReadAESText(std::move(fileName));
    if (!text) co_return std::pair<bool, TData>(false, detail::NoRecord<TData>());
    co_return std::pair<bool, TData>(true, detail::RecordFromJson<TData>(*text));
  }

  // 7. Replaces the file with the app's packaged file of the same name; no packaged file of that
  //    name is no error (the task completes and the file stays as it was); other errors fail it.
  virtual engine::Task<void> CopyDefaultFile(std::string fileName) = 0;

  // 8. Deletes the file; a missing file is no error.
  virtual void RemoveFile(std::string_view fileName) = 0;

 protected:
  // The text layer under the record operations.
  virtual void WriteJsonText(std::string_view fileName, std::string_view json) = 0;
  virtual void WriteAESText(std::string_view fileName, std::string_view json) = 0;
  // The whole text; missing file: FileNotFoundException; empty: "json from file is empty. " + fileName.
  virtual engine::Task<std::string> ReadJsonText(std::string fileName) = 0;
  virtual engine::Task<std::string> ReadAESText(std::string fileName) = 0;
  // None when the file is missing or empty.
  virtual engine::Task<std::optional<std::string>> TryReadJsonText(std::string fileName) = 0;
  virtual engine::Task<std::optional<std::string>> TryReadAESText(std::string fileName) = 0;
};

class SaveLoadManager final : public ISaveLoad {
 public:
  engine::Task<void> CopyDefaultFile(std::string fileName) override;
  void RemoveFile(std::string_view fileName) override;

 protected:
  void WriteJsonText(std::string_view fileName, std::string_view json) override;
  void WriteAESText(std::string_view fileName, std::string_view json) override;
  engine::Task<std::string> ReadJsonText(std::string fileName) override;
  engine::Task<std::string> ReadAESText(std::string fileName) override;
  engine::Task<std::optional<std::string>> TryReadJsonText(std::string fileName) override;
  engine::Task<std::optional<std::string>> TryReadAESText(std::string fileName) override;
};

}  // namespace Palvex::GameData::SaveLoadDisk
