/*
 * Runs guided steps one overlay at a time and keeps their completion flags in a saved file. A
 * caller asks CheckStepIsValid, which consults the start rule only while nothing is running, then
 * AddStepToQueue builds a presenter and shows it or leaves it waiting. ShowStep ties the
 * presenter's close event to OnTutorialUIMaskDestroy, which records the step, may end the tutorial
 * and takes the next queue entry, so one close drives the next show. TutorialInProgress is the run
 * in memory and TutorialData the persisted record; they are updated separately. The tables have to
 * be loaded before the cache, because default records are built from their rows.
 */
#include "gamedata/managers/tutorial_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/table_loader.h"
#include "gamedata/tables/tutorial_tables.h"
#include "gamedata/tutorial/tutorial_start_checks.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"

namespace Palvex::GameData {

// The reference points into tutorialSteps_, so do not hold it across a table load, which replaces
// that dictionary.
const Data::DF_TutorialStep& TutorialManager::GetDF_TutorialStep(int32_t stepId) const {
  return tutorialSteps_.at(stepId);
}

// Defined here and not in the header, because the table traits come with the row types that the
// header only forward-declares.
const std::string_view TutorialManager::TutorialFile = Tables::Table<Data::DF_Tutorial>::Address;
const std::string_view TutorialManager::TutorialStepsFile = Tables::Table<Data::DF_TutorialStep>::Address;

TutorialManager::TutorialManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// Defaulted here, where the row types are complete: destroying the table members can need the full
// types.
TutorialManager::~TutorialManager() = default;

// The two overloads differ only in row type, which is how the generic lambda in LoadDatabaseData
// sends each loaded table to its own member.
void TutorialManager::Store(ReadOnlyDictionary<int32_t, Data::DF_Tutorial> t) { tutorials_ = std::move(t); }
void TutorialManager::Store(ReadOnlyDictionary<int32_t, Data::DF_TutorialStep> t) { tutorialSteps_ = std::move(t); }

using GUI::TutorialMask::BaseTutorialUIMask;

// --- Tables and cache ---

void TutorialManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(TutorialDataFile); }

engine::Task<void> TutorialManager::LoadCacheFromDisk() {
  auto [found, wrap] = co_await TryLoadCacheFromDisk<Data::TutorialDataWrap>(std::string(TutorialDataFile));
  // Add rejects an id that is already present, so loading a second time over a filled dictionary
  // would fail without this.
  TutorialData.Clear();
  if (found) {
    try {
      for (auto& tutorial : wrap.Tutorials) TutorialData.Add(tutorial.Id, std::move(tutorial));
      // A file that was read is taken whole: even one with an empty tutorial list ends here and
      // leaves TutorialData empty, with no defaults built.
      co_return;
    } catch (const engine::ArgumentException&) {
      // A tutorial listed twice: the file is as unusable as one that does not parse.
      DiscardUnreadableCache(TutorialDataFile, "it lists a tutorial twice");
      // Drops what was added before the duplicate turned up. With ids 1, 2, 1 the first two are
      // already in, and BuildDefaultTutorialData would collide with them.
      TutorialData.Clear();
    }
  }
  BuildDefaultTutorialData();
}

// Scans the whole step table once per tutorial, so the order of a tutorial's steps is their order
// in that table. The order matters: CheckStepIsValid starts a tutorial only by the front step, and
// SetStepCompleted ends it at the back one. If tutorial 3 owns rows 7 and 9, its record starts as
// 7 and 9, both not completed. A tutorial without step rows still gets a record, with an empty
// list.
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

// The lambda captures this, so the manager must outlive the returned task.
engine::Task<void> TutorialManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::TutorialTables{}, [this](auto table) { Store(std::move(table)); });
}

// Writes every record, not just the changed one. The records are copied into the wrap, so
// TutorialData stays untouched.
void TutorialManager::SaveTutorialDataToDisk() {
  Data::TutorialDataWrap wrap;
  wrap.Tutorials.reserve(static_cast<std::size_t>(TutorialData.Count()));
  for (const auto& [id, data] : TutorialData) wrap.Tutorials.push_back(data);
  SaveLoadManager.SaveAESToFile(wrap, TutorialDataFile);
}

// --- Queries ---

int32_t TutorialManager::GetLastTutorialStepIdIsKey(int32_t tutorialId) const {
  // Walks backwards, so the first key step met is the last one in order: with steps 1 (key), 2
  // (key) and 3 (not key) the answer is 2. An unknown tutorial id, or a persisted step without a
  // table row, throws on lookup.
  const auto& steps = TutorialData.at(tutorialId).Steps;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (GetDF_TutorialStep(it->Id).IsKey) return it->Id;
  }
  throw engine::Exception("Tutorial has not have step key");
}

bool TutorialManager::CheckTutIsInProgress(int32_t tutorialId) const {
  return TutorialInProgress && TutorialInProgress->TutorialId() == tutorialId;
}

bool TutorialManager::CheckTutorialProgress_StepIsCurrent(int32_t stepId) const {
  // CurrentStep() is tested on its own because a tutorial can be in progress between two steps,
  // with nothing on screen.
  return TutorialInProgress && TutorialInProgress->CurrentStep() && TutorialInProgress->CurrentStepId() == stepId;
}

bool TutorialManager::CheckTutorialProgress_StepsIsCompleted(int32_t stepId) const {
  if (!TutorialInProgress) return false;
  // Reads the list of the current run, not the persisted flags. After ResetStepCompletedToStep a
  // step can therefore count as not completed here while its saved flag is still set.
  const auto& done = TutorialInProgress->StepsCompleted();
  return std::find(done.begin(), done.end(), stepId) != done.end();
}

// Not const, although it reads like a query: the Force branch below changes and saves the
// tutorial's record.
bool TutorialManager::CheckStepIsValid(int32_t stepId) {
  const Data::DF_TutorialStep& row = GetDF_TutorialStep(stepId);
  if (TutorialInProgress) {
    // Inside a running tutorial neither the start rule nor the order of steps is checked, only
    // that the step belongs to it and is not yet done in this run.
    return row.TutorialId == TutorialInProgress->TutorialId() && !CheckTutorialProgress_StepsIsCompleted(stepId);
  }
  const Data::TutorialData& data = TutorialData.at(row.TutorialId);
  if (data.IsCompleted) return false;
  // A tutorial starts only by its first step; one without persisted steps never starts.
  if (data.Steps.empty() || data.Steps.front().Id != stepId) return false;
  switch (CheckStartRule(data.Id)) {
    case StartRule::Valid:
      return true;
    case StartRule::Force:
      // Nothing is in progress on this path, so the call only completes and saves the record. The
      // next check of this step then stops at IsCompleted and does not evaluate the rule again.
      ForceSetTutorialCompleted(data.Id);
      return false;
    case StartRule::NotValid:
      return false;
  }
  return false;
}

// The start rule of each tutorial, its conditions in the order the rule reads them.
TutorialManager::StartRule TutorialManager::CheckStartRule(int32_t tutorialId) const {
  using Define::FeatureUnlock;
  using Define::Tutorial;
  // These helpers read the other managers when called, so each check sees the current level, stars
  // and unlocks.
  const auto level = [] { return Root::PlayerMng().PlayerInfo.Level; };
  const auto stars = [](int32_t chapterId) { return Root::TDBattleMng().GetChapterData(chapterId).Star; };
  // Throws when the tutorial asked about has no persisted record, so a rule that names a
  // predecessor needs that record to exist.
  const auto done = [this](Tutorial t) { return CheckTutorialIsCompleted(Define::Id(t)); };
  const auto unlocked = [](FeatureUnlock f) { return Root::SystemConfigMng().IsUnlockFeature(f); };
  // Valid wins when both flags are true; force counts only once the tutorial cannot start.
  const auto rule = [](bool valid, bool force) {
    return valid ? StartRule::Valid : (force ? StartRule::Force : StartRule::NotValid);
  };
  const auto validOnly = [](bool valid) { return valid ? StartRule::Valid : StartRule::NotValid; };
  // A chapter fight: valid after the tutorial before it while the chapter is unplayed (with the
  // chapter before won, when `previousChapter` is given); over once the chapter has a star.
  const auto chapterFight = [&](bool previousDone, int32_t chapter, int32_t previousChapter) {
    // Zero means no earlier chapter is required, and the short circuit keeps chapter 0 from being
    // looked up.
    const bool previousWon = previousChapter == 0 || stars(previousChapter) >= 1;
    // For chapter 3 after chapter 2, with the previous tutorial done: stars 1 and 0 give Valid,
    // stars 0 and 0 give NotValid, and any star in chapter 3 gives Force.
    return rule(previousDone && previousWon && stars(chapter) == 0, stars(chapter) >= 1);
  };

  switch (static_cast<Tutorial>(tutorialId)) {
    case Tutorial::FightChapter1:
      // A player at level 2 without a star in chapter 1 gets NotValid, not Force, so the tutorial
      // stays open but cannot start.
      return rule(level() == 1 && stars(1) == 0, stars(1) >= 1);
    case Tutorial::UpgradeHeroLevel:
      // This tutorial and FightChapter2 are bound to the same chapter, so one star in chapter 2
      // ends both. The pairs that follow work the same way.
      return chapterFight(done(Tutorial::FightChapter1), 2, 1);
    case Tutorial::FightChapter2:
      return chapterFight(done(Tutorial::UpgradeHeroLevel), 2, 0);
    case Tutorial::WearAllGear:
      return chapterFight(done(Tutorial::FightChapter2), 3, 2);
    case Tutorial::FightChapter3:
      return chapterFight(done(Tutorial::WearAllGear), 3, 0);
    case Tutorial::UnlockNewHero:
      return chapterFight(done(Tutorial::FightChapter3), 4, 3);
    case Tutorial::FightChapter4:
      return chapterFight(done(Tutorial::UnlockNewHero), 4, 0);
    case Tutorial::UpgradeHeroStar:
      return chapterFight(done(Tutorial::FightChapter4), 5, 4);
    case Tutorial::FightChapter5:
      return chapterFight(done(Tutorial::UpgradeHeroStar), 5, 0);
    case Tutorial::UpgradeSkill:
      // The level is tested first, so at 31 the tutorial is over whatever the stars. At level 30 a
      // single star in chapter 5 makes it valid.
      if (level() >= 31) return StartRule::Force;
      return validOnly(stars(5) > 0);
    case Tutorial::FightArenaBatle:
      // Has no condition: the first time its opening step is checked with nothing in progress, the
      // tutorial is completed and saved without being shown.
      return StartRule::Force;
    case Tutorial::UseMemorySphere:
      return rule(stars(8) >= 1 && stars(9) == 0, stars(9) >= 1);
    case Tutorial::ClaimDailyReward: {
      if (level() >= 36) return StartRule::Force;
      // Before the daily rewards are known there is no first day: nothing to claim yet.
      const auto& days = Root::DailyRewardMng().DailyRewards;
      if (days.empty()) return StartRule::NotValid;
      // The unlock is needed only to start. A first day already claimed ends the tutorial even
      // while the feature is locked.
      return rule(unlocked(FeatureUnlock::DailyReward) && !days.front().IsClaimed, days.front().IsClaimed);
    }
    case Tutorial::CombineGear:
      if (level() >= 36) return StartRule::Force;
      return validOnly(unlocked(FeatureUnlock::Mechanic) && Root::ResourceMng().CheckHaveGem() &&
                       GameData::Tutorial::CheckMechanicNotice());
    case Tutorial::LootFight:
      if (level() >= 36) return StartRule::Force;
      return validOnly(unlocked(FeatureUnlock::LootFight));
    case Tutorial::OpenChest:
      if (level() >= 36) return StartRule::Force;
      // The chest data is dereferenced only after the LootFight tutorial is known to be done.
      return validOnly(done(Tutorial::LootFight) && !Root::ResourceMng().OwnedChestData->ReadOnlyOwnedChests().empty());
    case Tutorial::Challenge:
      if (Root::VSBattleMng().Challenge.LastChallengeId > 1 || level() >= 36) return StartRule::Force;
      return validOnly(unlocked(FeatureUnlock::Challenge));
    case Tutorial::BossCastle: {
      const Data::BossCastleProgress& progress = Root::VSBattleMng().BossCastle.Progress;
      if (progress.LastBossCastleId > 1 || level() >= 36) return StartRule::Force;
      // With castle 1 as the last one, 99 percent HP or less ends the tutorial, while 100 leaves
      // it open to start once unlocked.
      if (progress.LastBossCastleId == 1 && progress.CurrentPercentHP <= 99) return StartRule::Force;
      return validOnly(unlocked(FeatureUnlock::BossCastle));
    }
    case Tutorial::Challenge2:
      if (stars(20) > 0 || level() >= 31) return StartRule::Force;
      return validOnly(unlocked(FeatureUnlock::Challenge));
    case Tutorial::UpgradeHeroWhenLoseChapter:
      if (stars(10) > 0 || level() >= 31) return StartRule::Force;
      // The rule as written holds for every star count.
      return validOnly(stars(5) >= 0);
  }
  // Reached by ids that have no case above: such a tutorial never starts and is never
  // force-completed by a check.
  return StartRule::NotValid;
}

// --- Queue and overlays ---

void TutorialManager::AddStepToQueue(int32_t stepId,
                                     GUI::Common::Tutorials::StepShowingFactory factoryCreateStepShowing,
                                     Tutorial::StepPopupAction actionShowed, Tutorial::StepPopupAction actionDestroy) {
  const Data::DF_TutorialStep& row = GetDF_TutorialStep(stepId);
  Tutorial::TutorialStepInQueue entry;
  entry.TutorialId = row.TutorialId;
  entry.StepId = row.Id;
  // Runs before anything is queued, so a factory that throws leaves the queue as it was.
  entry.TutorialStepShowing = factoryCreateStepShowing(row.TutorialId, row.Id);
  entry.ActionShowed = std::move(actionShowed);
  entry.ActionDestroy = std::move(actionDestroy);
  StepInQueues.push_back(std::move(entry));

  // The new entry waits only while a step is on screen. A tutorial that is between steps goes on
  // to show the oldest entry.
  if (TutorialInProgress && TutorialInProgress->CurrentStep()) return;
  // The head need not be the entry just added: with A already waiting, adding B shows A and leaves
  // B in the queue.
  Tutorial::TutorialStepInQueue head = std::move(StepInQueues.front());
  StepInQueues.pop_front();
  if (!TutorialInProgress) {
    TutorialInProgress = std::make_unique<Tutorial::TutorialInProgress>(head.TutorialId);
  } else if (TutorialInProgress->TutorialId() != head.TutorialId) {
    throw engine::Exception("tutorial in progress diffirent tutorial in dequeue");
  }
  // Made current before it is shown, because a close is matched against the current step. The head
  // is not moved, since ShowStep still reads it.
  TutorialInProgress->SetCurrentStep(head);
  ShowStep(head);
}

void TutorialManager::ShowStep(const Tutorial::TutorialStepInQueue& step) {
  auto& presenter = *step.TutorialStepShowing;
  // Listeners go on before Show(), so a close raised during it is not missed. Passing this as
  // owner lets OnTutorialUIMaskDestroy remove exactly this listener later.
  presenter.OnTutorialUIMaskDestroy.Add(
      [this](int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl* popup) {
        OnTutorialUIMaskDestroy(tutorialId, stepId, popup);
      },
      this);
  if (step.ActionDestroy) {
    // The action is copied into the listener, so it does not depend on the queue entry staying
    // alive. It is added without an owner, so RemoveByOwner(this) leaves it in place.
    presenter.OnTutorialUIMaskDestroy.Add(
        [action = step.ActionDestroy](int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl* popup) {
          action(tutorialId, stepId, popup);
        });
  }
  Kordan::Popup::PopupUICtrl* popup = presenter.Show();
  if (step.ActionShowed) step.ActionShowed(step.TutorialId, step.StepId, popup);
}

void TutorialManager::OnTutorialUIMaskDestroy(int32_t tutorialId, int32_t stepId, Kordan::Popup::PopupUICtrl*) {
  if (!TutorialInProgress) {
    engine::Log::Warning("Tutorial overlay of step " + std::to_string(stepId) +
                         " closed with no tutorial in progress: ignored");
    return;
  }
  // A close of another step than the one on screen is refused before the current step's
  // presenter loses its listener, so that its own close still reaches the engine.
  const int32_t currentStepId = TutorialInProgress->CurrentStepId();
  if (currentStepId == stepId) {
    // Once its close has been accepted, this presenter can no longer report to the manager and
    // record the step a second time.
    TutorialInProgress->CurrentStep()->TutorialStepShowing->OnTutorialUIMaskDestroy.RemoveByOwner(this);
  }
  // Must come before SetStepCompleted, which resets TutorialInProgress when the tutorial's last
  // step is recorded.
  TutorialInProgress->SetCurrentStepCompleted(stepId);
  SetStepCompleted(tutorialId, stepId);
  if (StepInQueues.empty()) return;

  Tutorial::TutorialStepInQueue head = std::move(StepInQueues.front());
  StepInQueues.pop_front();
  ShowStep(head);
  // Null here when the step just recorded was the last of its tutorial; the queued step then
  // begins a new run for its own tutorial.
  if (!TutorialInProgress) TutorialInProgress = std::make_unique<Tutorial::TutorialInProgress>(head.TutorialId);
  if (TutorialInProgress->TutorialId() != head.TutorialId) {
    throw engine::Exception("tutorial in progress diffirent tutorial in dequeue. tutorial in dequeue = " +
                            Define::TutorialStepName(stepId));
  }
  // Moved only now, after ShowStep and the id checks have read it.
  TutorialInProgress->SetCurrentStep(std::move(head));
}

void TutorialManager::ForceCompleteTutorialUIMask(int32_t stepId) {
  // Searches the live overlays themselves, not the manager's state, so it does not depend on which
  // step is current.
  for (BaseTutorialUIMask* mask : engine::FindObjectsOfType<BaseTutorialUIMask>()) {
    // An overlay whose close was already raised is passed over, so the step is not closed twice.
    if (mask->StepId() == stepId && !mask->IsCloseRaised()) {
      mask->RaiseCloseEvent();
      // Stops at the first match, since raising the close runs handlers that can open another
      // overlay.
      return;
    }
  }
}

// --- Recording and completing ---

void TutorialManager::SetStepCompleted(int32_t tutorialId, int32_t stepId) {
  auto& steps = TutorialData.at(tutorialId).Steps;
  auto step = std::find_if(steps.begin(), steps.end(), [stepId](const auto& s) { return s.Id == stepId; });
  // An unknown step throws before any flag is changed or saved.
  if (step == steps.end()) throw engine::InvalidOperationException("Sequence contains no matching element");
  step->IsCompleted = true;
  // Saved before the completion checks, so the step's flag is already on disk if one of them
  // throws.
  SaveTutorialDataToDisk();
  // Decided by position alone. For steps 4, 5 and 6, recording 6 ends the tutorial even if 5 has
  // no flag yet.
  const bool isLast = step + 1 == steps.end();

  // The completions below belong to the tutorial in progress; a step recorded while none is in
  // progress completes its own tutorial.
  const int32_t inProgressId = TutorialInProgress ? TutorialInProgress->TutorialId() : tutorialId;
  // IsKey is tested first because the lookup of the last key step throws for a tutorial that has
  // none. If 5 is the last key step of 4, 5 and 6, recording it completes the tutorial for good
  // while 6 can still be shown.
  if (GetDF_TutorialStep(stepId).IsKey && stepId == GetLastTutorialStepIdIsKey(inProgressId)) {
    SetTutorialCompleted(inProgressId);
  }
  if (isLast) {
    // Needed for a tutorial whose last step is not a key step; after a final key step it only
    // repeats the mark.
    SetTutorialCompleted(inProgressId);
    TutorialInProgress.reset();
    // Raised after the reset, so listeners find no tutorial in progress and can start another. The
    // id was copied earlier because the object that held it is gone.
    OnTutorialCompleted.Invoke(inProgressId);
  }
}

void TutorialManager::SetTutorialCompleted(int32_t tutorialId) {
  // Step flags are left as they are, so a completed tutorial can still hold steps marked not
  // completed.
  TutorialData.at(tutorialId).IsCompleted = true;
  SaveTutorialDataToDisk();
}

void TutorialManager::ForceSetTutorialCompleted(int32_t tutorialId) {
  TutorialInProgress.reset();
  SetTutorialCompleted(tutorialId);
}

void TutorialManager::ResetStepCompletedToStep(int32_t stepId) {
  const int32_t tutorialId = GetDF_TutorialStep(stepId).TutorialId;
  if (!CheckTutIsInProgress(tutorialId)) {
    throw engine::Exception("Not have tut " + std::to_string(tutorialId) + " in progress");
  }
  // The check above also proves that TutorialInProgress is not null.
  TutorialInProgress->ResetStepCompletedToStepId(stepId);
}

void TutorialManager::Reset() {
  TutorialInProgress.reset();
  StepInQueues.clear();
}

}  // namespace Palvex::GameData
