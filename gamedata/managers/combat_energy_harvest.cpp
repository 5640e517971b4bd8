/*
 * Passes harvested amounts to listeners through one event held as an engine service, and exposes
 * the harvest countdown.
 */
#include "gamedata/managers/combat_energy_harvest.h"

#include "engine/core/engine.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::GameData {

namespace {

struct HarvestEvents : engine::EngineService {
  engine::Event<int32_t> changed;
};

}  // namespace

engine::Event<int32_t>& CombatEnergyHarvest::OnCombatEnergyChangeEvent() {
  return engine::Engine::Get().Service<HarvestEvents>().changed;
}

void CombatEnergyHarvest::RaiseCombatEnergyChange(int32_t harvestAmount) {
  OnCombatEnergyChangeEvent().Invoke(harvestAmount);
}

// This is a reference into the resource manager's own record, so a later stamp shows through it
// without another call.
const Data::TimeCountdown& CombatEnergyHarvest::NextHarvest() { return Root::ResourceMng().HarvestCombatEnergy.TimeCountdown; }

}  // namespace Palvex::GameData
