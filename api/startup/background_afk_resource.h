// BackgroundAFKResource: the app-wide combat-energy harvest, a scene object that survives scene
// loads (MonoSingleton; the loading scene places it). It harvests at the pace the server sets for
// as long as the player owns less than the cap ("InitCombatEnergy"), and tells the top resource
// bar how much each timed harvest added (OnCombatEnergyChangeEvent, the game state's harvest event
// that the bars follow).
//
// Init (the last step of the player-data loading, on every start-up) sends one harvest; on 200 it
// starts the timed harvest routine, or, when the routine exists, restarts it from its current
// step. A failed Init starts nothing and leaves a routine of an earlier start-up running.
//
// The routine is an explicit step machine, so it can be stopped and started again from the step
// it had reached, the wait in progress cut short:
//
//   CountdownWait       waits the harvest countdown (scaled game time; one frame when it has run
//                       out)                                               -> CapCheck
//   CapCheck            below the cap                                       -> PauseBeforeHarvest
//                       at or above it: the countdown restarts at
//                       "CombatEnergyHarvestCycleLength" seconds            -> CountdownWait
//   PauseBeforeHarvest  waits PauseBeforeHarvestSeconds (scaled)            -> Harvest
//   Harvest             begins one harvest (see below)                      -> HarvestInFlight
//   HarvestInFlight     waits until that harvest has ended                  -> CountdownWait
//
// A restart (Init's, or the return from the background) moves a routine standing in one of the
// three waits to the step after it: after the countdown the cap check runs at once, during the
// pause the harvest is sent, while a harvest is in flight a new countdown wait begins (the harvest
// ends on its own).
//
// Failed harvests: a failed timed harvest raises no event and does not restamp the countdown. The
// pause before the next one starts at 5 s and doubles after each failure in a row, up to 300 s; a
// successful harvest (timed or Init's) sets it back to 5 s. A harvest is never begun while another
// of the routine's is in flight, nor while a popup that the last failed harvest opened (the
// response policy's reaction) is still open, so failures do not stack popups or reports. A harvest
// that ends with an exception counts as a failure; the exception is logged.
//
// The harvest raises no input blocker (the asset client exempts it). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "foundation/core/mono_singleton.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::Common {

class BackgroundAFKResource : public Kordan::Common::MonoSingleton<BackgroundAFKResource> {
 public:
  static constexpr float kPauseBeforeHarvestSeconds = 5.0f;
  static constexpr float kLongestPauseBeforeHarvestSeconds = 300.0f;

  enum class Step { CountdownWait, CapCheck, PauseBeforeHarvest, Harvest, HarvestInFlight };

  // Raised after each successful timed harvest with the amount harvested: the game state's
  // harvest event (GameData::CombatEnergyHarvest), which the resource bars follow.
  static engine::Event<int32_t>& OnCombatEnergyChangeEvent();

  engine::Task<void> Init();
  // One harvest; on 200 raises OnCombatEnergyChangeEvent with the amount; then `complete` with
  // whether it was harvested (whatever the status).
  engine::Task<void> HarvestCombatEnergyAsync(std::function<void(bool harvested)> complete);

  // Whether a successful Init has made the routine.
  bool HasRoutine() const { return hasRoutine; }
  Step CurrentStep() const { return step; }
  int32_t FailedHarvestsInARow() const { return failedInARow; }
  // 5 s, doubled after each failed harvest in a row, at most 300 s.
  float PauseBeforeHarvestSeconds() const;

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine HarvestCombatEnergyRt();
  void StartRoutine();
  void RestartRoutine();
  bool ReadyToHarvest() const;
  engine::Task<void> TimedHarvest(std::shared_ptr<bool> done);

  bool hasRoutine = false;
  engine::Coroutine harvestCombatEnergyRt;
  Step step = Step::CountdownWait;
  int32_t failedInARow = 0;
  int32_t harvestsInFlight = 0;
  // Raised when the harvest the routine waits for has ended.
  std::shared_ptr<bool> harvestEnded;
  // The popups the last failed harvest opened.
  std::vector<engine::Ref<Kordan::Popup::PopupUICtrl>> failurePopups;
};

}  // namespace Palvex::Common
