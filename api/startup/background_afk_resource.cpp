/*
 * Harvests combat energy on a repeating routine whose position is kept in the member `step` rather
 * than in the coroutine, so the routine can be stopped at a wait and begun anew without losing its
 * place. Each timed harvest runs as a task of its own that outlives such a stop. It reports back
 * through a shared end flag, the in-flight count, the failure count and the popups it leaves.
 * These gate the next harvest and set the length of the pause before it.
 */
#include "api/startup/background_afk_resource.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "api/client/asset_rest_client.h"
#include "api/startup/one_use_client.h"
#include "foundation/core/application_quit_flag.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/combat_energy_harvest.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"

namespace Palvex::Common {

namespace {

using GameData::LocalDataManager;

std::vector<Kordan::Popup::PopupUICtrl*> OpenPopups() { return Kordan::Popup::PopupManager::Instance()->Popups(); }

}  // namespace

float BackgroundAFKResource::PauseBeforeHarvestSeconds() const {
  // Three failures in a row give 5 * 2^3 = 40 s; six give 320 s, which the limit cuts to 300. The
  // cap of 16 on the exponent therefore never shows in the result.
  const double pause = kPauseBeforeHarvestSeconds * std::exp2(std::min(failedInARow, 16));
  return static_cast<float>(std::min<double>(pause, kLongestPauseBeforeHarvestSeconds));
}

engine::Task<void> BackgroundAFKResource::Init() {
  OneUseClient<RestClient::AssetRestClient> client;
  auto reply = co_await client->HarvestCombatEnergy();
  if (reply.HttpStatusCode != 200) co_return;
  failedInARow = 0;
  if (hasRoutine) {
    RestartRoutine();
  } else {
    hasRoutine = true;
    step = Step::CountdownWait;
    StartRoutine();
  }
}

engine::Task<void> BackgroundAFKResource::HarvestCombatEnergyAsync(std::function<void(bool harvested)> complete) {
  OneUseClient<RestClient::AssetRestClient> client;
  // An exception from the call skips both the event and `complete`, so a caller's own result flag
  // keeps its starting value.
  auto reply = co_await client->HarvestCombatEnergy();
  const bool harvested = reply.HttpStatusCode == 200;
  if (harvested) GameData::CombatEnergyHarvest::RaiseCombatEnergyChange(reply.Data.harvest_amount);
  if (complete) complete(harvested);
}

engine::Routine BackgroundAFKResource::HarvestCombatEnergyRt() {
  LocalDataManager& data = *LocalDataManager::Instance();
  while (true) {
    switch (step) {
      case Step::CountdownWait: {
        const int32_t seconds = data.ResourceMng.HarvestCombatEnergy.TimeCountdown.SecondsUntilZero();
        if (seconds > 0) {
          co_await engine::WaitForSeconds(static_cast<float>(seconds));
        } else {
          // The one-frame wait keeps the loop from spinning: at the cap with a cycle length of
          // zero, no other step would suspend.
          co_await engine::NextFrame{};
        }
        step = Step::CapCheck;
        break;
      }
      case Step::CapCheck: {
        const int32_t owned =
            data.ResourceMng.GetOwnedResource(Define::Id(Define::Resource::CombatEnergy), 0).Amount;
        // Owning exactly the cap counts as full.
        if (owned < data.SystemConfigMng.GetSystemConfigValueByKey<int32_t>("InitCombatEnergy")) {
          step = Step::PauseBeforeHarvest;
        } else {
          data.ResourceMng.HarvestCombatEnergy.TimeCountdown = GameData::Data::TimeCountdown(
              data.SystemConfigMng.GetSystemConfigValueByKey<int32_t>("CombatEnergyHarvestCycleLength"));
          step = Step::CountdownWait;
        }
        break;
      }
      case Step::PauseBeforeHarvest:
        co_await engine::WaitForSeconds(PauseBeforeHarvestSeconds());
        step = Step::Harvest;
        break;
      case Step::Harvest: {
        if (!ReadyToHarvest()) co_await engine::WaitUntil([this] { return ReadyToHarvest(); });
        auto ended = std::make_shared<bool>(false);
        // Flag and count are set before the task starts, so it finds both in place however soon it
        // ends.
        harvestEnded = ended;
        ++harvestsInFlight;
        engine::Forget(TimedHarvest(ended));
        step = Step::HarvestInFlight;
        break;
      }
      case Step::HarvestInFlight: {
        std::shared_ptr<bool> ended = harvestEnded;
        if (ended && !*ended) co_await engine::WaitUntil([ended] { return *ended; });
        step = Step::CountdownWait;
        break;
      }
    }
  }
}

engine::Task<void> BackgroundAFKResource::TimedHarvest(std::shared_ptr<bool> done) {
  // Checked handles: a popup closed meanwhile reads null, so a new one that takes its memory is
  // not taken for it.
  std::vector<engine::Ref<Kordan::Popup::PopupUICtrl>> before;
  for (Kordan::Popup::PopupUICtrl* popup : OpenPopups()) before.emplace_back(popup);
  bool harvested = false;
  std::exception_ptr error;
  try {
    co_await HarvestCombatEnergyAsync([&harvested](bool ok) { harvested = ok; });
  } catch (...) {
    // Held back so that the bookkeeping below still runs; a count left above zero would keep
    // ReadyToHarvest false for good.
    error = std::current_exception();
  }
  --harvestsInFlight;
  failurePopups.clear();
  if (harvested) {
    failedInARow = 0;
  } else {
    ++failedInARow;
    // With A and B open before the call and A, B and C after it, only C is kept and holds up the
    // next harvest.
    for (Kordan::Popup::PopupUICtrl* popup : OpenPopups()) {
      const bool openBefore =
          std::any_of(before.begin(), before.end(),
                      [popup](const engine::Ref<Kordan::Popup::PopupUICtrl>& p) { return p.get() == popup; });
      if (!openBefore) failurePopups.emplace_back(popup);
    }
  }
  *done = true;
  if (error) std::rethrow_exception(error);
}

bool BackgroundAFKResource::ReadyToHarvest() const {
  if (harvestsInFlight > 0) return false;
  // An empty list passes, as after a success.
  return std::all_of(failurePopups.begin(), failurePopups.end(),
                     [](const engine::Ref<Kordan::Popup::PopupUICtrl>& p) { return !p || p->IsDestroying(); });
}

void BackgroundAFKResource::StartRoutine() { harvestCombatEnergyRt = StartCoroutine(HarvestCombatEnergyRt()); }

void BackgroundAFKResource::RestartRoutine() {
  StopCoroutine(harvestCombatEnergyRt);
  switch (step) {
    case Step::CountdownWait:
      step = Step::CapCheck;
      break;
    case Step::PauseBeforeHarvest:
      step = Step::Harvest;
      break;
    // The harvest left behind still counts in harvestsInFlight, so the next one waits for it even
    // though the routine has moved on.
    case Step::HarvestInFlight:
      step = Step::CountdownWait;
      break;
    // Harvest stays put so that its conditions are tested again before anything is sent.
    case Step::CapCheck:
    case Step::Harvest:
      break;
  }
  StartRoutine();
}

void BackgroundAFKResource::OnApplicationPause(bool paused) {
  if (!paused && hasRoutine) RestartRoutine();
}

void BackgroundAFKResource::OnDestroy() {
  if (ApplicationQuitFlag::IsApplicationQuitting()) OnCombatEnergyChangeEvent().RemoveAll();
}

engine::Event<int32_t>& BackgroundAFKResource::OnCombatEnergyChangeEvent() {
  return GameData::CombatEnergyHarvest::OnCombatEnergyChangeEvent();
}

}  // namespace Palvex::Common
