// TutorialManager: the tutorial engine. It holds the tutorial and step tables, the persisted
// completion state of every tutorial and step ("Cache/Tutorial.json.bytes"), the tutorial in
// progress and a first-in-first-out queue of steps waiting to be shown.
//
// The screens drive it: a screen asks CheckStepIsValid for the step it could start (or continue),
// then queues it with AddStepToQueue and a factory of its presenter. One step overlay is shown at a
// time, oldest first; when the overlay closes, the step is recorded (saved at once), the tutorial
// completes at its last key step (for good) or at its last step (then it stops being in progress
// and OnTutorialCompleted is raised), and the next queued step is shown. A screen that sees the
// guided action done by another road closes the overlay with ForceCompleteTutorialUIMask.
//
//   if (tutorials.CheckStepIsValid(1))
//     tutorials.AddStepToQueue(1, [button](int32_t t, int32_t s) {
//       return std::make_shared<TutorialStepFocusRectByButtonShowing>(t, s, button); });
//
// Rules it keeps:
//  - at most one tutorial is in progress, at most one of its steps is on screen, the others wait
//    in the queue; the steps completed since it began belong to it alone;
//  - the persisted state is the file as it was written: tutorials or steps added to the tables
//    later do not appear until the file is removed; a tutorial whose persisted step list is empty
//    can never start;
//  - checking the first step of a tutorial whose start rule says it is over completes and saves
//    it (the answer is then false);
//  - an overlay closing while no tutorial is in progress (it was force-completed or reset while
//    the overlay was open) changes nothing and is logged as a warning.
// Errors (missing rows, a close for another step, a queued step of another tutorial, no key
// step) are exceptions raised to the calling screen; the engine shows nothing to the player.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "engine/core/event.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/tutorial.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/tutorial_tables.h.
namespace Palvex::GameData::Data {
struct DF_Tutorial;
struct DF_TutorialStep;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class TutorialManager : public BaseDataManager {
 public:
  static const std::string_view TutorialFile;
  static const std::string_view TutorialStepsFile;
  static constexpr std::string_view TutorialDataFile = "Cache/Tutorial.json.bytes";

  explicit TutorialManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~TutorialManager() override;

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
  // Raised with the tutorial id when a tutorial's last step is recorded.
  engine::Event<int32_t> OnTutorialCompleted;

  // --- Queries ---

  // KeyNotFoundException for an id the table does not hold.
  const Data::DF_TutorialStep& GetDF_TutorialStep(int32_t stepId) const;
  // The last of the tutorial's persisted steps whose row is a key step; "Tutorial has not have
  // step key" when none is.
  int32_t GetLastTutorialStepIdIsKey(int32_t tutorialId) const;
  // May this step be queued now: with a tutorial in progress, any step of it not yet completed;
  // otherwise only the first step of a tutorial not completed, when its start rule allows (the
  // rule may complete the tutorial instead, see above).
  bool CheckStepIsValid(int32_t stepId);
  bool CheckTutorialIsCompleted(int32_t tutorialId) const { return TutorialData.at(tutorialId).IsCompleted; }
  bool IsInProgress() const { return TutorialInProgress != nullptr; }
  bool CheckHaveTutInProgress() const { return IsInProgress(); }
  bool CheckTutIsInProgress(int32_t tutorialId) const;
  bool CheckTutorialProgress_StepIsCurrent(int32_t stepId) const;
  bool CheckTutorialProgress_StepsIsCompleted(int32_t stepId) const;

  // --- Commands ---

  // Builds the step's presenter now and queues it; shows the oldest waiting step unless a step
  // of the tutorial in progress is on screen. A head of another tutorial than the one in progress
  // raises "tutorial in progress diffirent tutorial in dequeue" and is dropped.
  void AddStepToQueue(int32_t stepId, GUI::Common::Tutorials::StepShowingFactory factoryCreateStepShowing,
                      Tutorial::StepPopupAction actionShowed = {}, Tutorial::StepPopupAction actionDestroy = {});
  // Closes the open overlay of that step as if the player had used it; nothing without one.
  void ForceCompleteTutorialUIMask(int32_t stepId);
  // Records a step (saved); may complete the tutorial (see above).
  void SetStepCompleted(int32_t tutorialId, int32_t stepId);
  // Marks the tutorial completed and saves; the queue and the tutorial in progress stay.
  void SetTutorialCompleted(int32_t tutorialId);
  // Clears the tutorial in progress, then as SetTutorialCompleted.
  void ForceSetTutorialCompleted(int32_t tutorialId);
  // Trims the completed steps of the tutorial in progress back to `stepId` (persisted flags stay);
  // "Not have tut {0} in progress" when the step's tutorial is not the one in progress.
  void ResetStepCompletedToStep(int32_t stepId);
  // No tutorial in progress and an empty queue; the persisted state stays.
  void Reset();

  // The engine's state in memory.
  std::unique_ptr<Tutorial::TutorialInProgress> TutorialInProgress;
  std::deque<Tutorial::TutorialStepInQueue> StepInQueues;

 private:
  enum class StartRule { NotValid, Valid, Force };

  void Store(ReadOnlyDictionary<int32_t, Data::DF_Tutorial> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_TutorialStep> t);
  void BuildDefaultTutorialData();
  StartRule CheckStartRule(int32_t tutorialId) const;
  void ShowStep(const Tutorial::TutorialStepInQueue& step);
  void OnTutorialUIMaskDestroy(int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl* popupUICtrl);

  ReadOnlyDictionary<int32_t, Data::DF_Tutorial> tutorials_;
  ReadOnlyDictionary<int32_t, Data::DF_TutorialStep> tutorialSteps_;
};

}  // namespace Palvex::GameData
