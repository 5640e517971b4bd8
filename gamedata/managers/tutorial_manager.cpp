#include "gamedata/managers/tutorial_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/exceptions.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

void TutorialManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(TutorialDataFile); }

engine::Task<void> TutorialManager::LoadCacheFromDisk() {
  auto [found, wrap] = co_await TryLoadCacheFromDisk<Data::TutorialDataWrap>(std::string(TutorialDataFile));
  TutorialData.Clear();
  if (found) {
    try {
      for (auto& tutorial : wrap.Tutorials) TutorialData.Add(tutorial.Id, std::move(tutorial));
      co_return;
    } catch (const engine::ArgumentException&) {
      // A tutorial listed twice: the file is as unusable as one that does not parse.
      DiscardUnreadableCache(TutorialDataFile, "it lists a tutorial twice");
      TutorialData.Clear();
    }
  }
  BuildDefaultTutorialData();
}

void TutorialManager::BuildDefaultTutorialData() {
  for (const auto& [tutorialId, tutorial] : tutorials_) {
    Data::TutorialData data;
    data.Id = tutorial.Id;
    for (const auto& [stepId, step] : tutorialSteps_) {
      if (step.TutorialId == tutorial.Id) data.Steps.push_back(Data::TutorialData::Step{step.Id, false});
    }
    TutorialData.Add(tutorial.Id, std::move(data));
  }
}

engine::Task<void> TutorialManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::TutorialTables{}, [this](auto table) { Store(std::move(table)); });
}

void TutorialManager::SaveTutorialDataToDisk() {
  Data::TutorialDataWrap wrap;
  wrap.Tutorials.reserve(static_cast<std::size_t>(TutorialData.Count()));
  for (const auto& [id, data] : TutorialData) wrap.Tutorials.push_back(data);
  SaveLoadManager.SaveAESToFile(wrap, TutorialDataFile);
}

}  // namespace Palvex::GameData
