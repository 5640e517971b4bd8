// CombatEnergyHarvest: the combat-energy harvest as the game state's widgets see it. The harvest
// itself (the timed server call) belongs to the game API's background service; this is the low
// end it reports to, so that the resource bars can follow it without knowing that layer:
//  - OnCombatEnergyChangeEvent() is raised with the amount of combat energy just harvested (the
//    reply's harvest amount, a gain to add to the shown amount) each time a harvest call is
//    answered with status 200; the harvest service raises it through RaiseCombatEnergyChange;
//  - NextHarvest() is the countdown to the next harvest, as the harvest road stamped it in
//    ResourceManager::HarvestCombatEnergy (all zero, so elapsed, until the first harvest).
//
// The event lives with the engine state (a rebuilt engine starts without listeners). Listeners
// are added and removed by their owners; a listener added with an owner is removed with it.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "foundation/common/time_countdown.h"

namespace Palvex::GameData {

class CombatEnergyHarvest {
 public:
  CombatEnergyHarvest() = delete;

  static engine::Event<int32_t>& OnCombatEnergyChangeEvent();
  // Raises OnCombatEnergyChangeEvent with the harvested amount.
  static void RaiseCombatEnergyChange(int32_t harvestAmount);
  // The countdown to the next harvest.
  static const Data::TimeCountdown& NextHarvest();
};

}  // namespace Palvex::GameData
