// TutorialManager: the tutorial and step tables and the persisted completion state of every
// tutorial and step ("Cache/Tutorial.json.bytes").
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/tutorial.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/tutorial_tables.h"

namespace Palvex::GameData {

class TutorialManager : public BaseDataManager {
 public:
  static constexpr std::string_view TutorialFile = Tables::Table<Data::DF_Tutorial>::Address;
  static constexpr std::string_view TutorialStepsFile = Tables::Table<Data::DF_TutorialStep>::Address;

  explicit TutorialManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  void RemoveDiskCache() override;
  // The file's tutorials by id, as they are (not merged with the tables); without a file one
  // record per tutorial row, nothing completed, with one step per step row of the tutorial in
  // step-table order, not saved until the first change. Needs the tables loaded first.
  engine::Task<void> LoadCacheFromDisk() override;
  engine::Task<void> LoadDatabaseData() override;
  // Writes the records of TutorialData in map order as TutorialDataWrap.
  void SaveTutorialDataToDisk();

  // Tutorial id to row, step id to row; both enumerate in file order.
  const ReadOnlyDictionary<int32_t, Data::DF_Tutorial>& DF_Tutorials() const { return tutorials_; }
  const ReadOnlyDictionary<int32_t, Data::DF_TutorialStep>& DF_TutorialSteps() const { return tutorialSteps_; }

  // Tutorial id to its persisted state, changed in place.
  Dictionary<int32_t, Data::TutorialData> TutorialData;

  static constexpr std::string_view TutorialDataFile = "Cache/Tutorial.json.bytes";

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Tutorial> t) { tutorials_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_TutorialStep> t) { tutorialSteps_ = std::move(t); }
  void BuildDefaultTutorialData();

  ReadOnlyDictionary<int32_t, Data::DF_Tutorial> tutorials_;
  ReadOnlyDictionary<int32_t, Data::DF_TutorialStep> tutorialSteps_;
};

}  // namespace Palvex::GameData
