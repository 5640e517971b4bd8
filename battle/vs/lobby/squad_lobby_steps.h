// Steps the squad lobbies share beside their battle button (squad_lobby_start.h):
//  - the resource bar: one counter per given resource (kind, sub-kind 0) with the owned amount, in
//    the given order, following the lobby's observers, with its entrance;
//  - the tutorial steps the lobbies queue: the instruction mask ("TutorialUIMask2.prefab"), and the
//    focus on a button, with an action once the step's popup is shown.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/gui/common/stats_ui.h"

namespace Palvex::VSBattle::Lobby {

// The advert placement of combat energy, and of boss-castle tickets.
inline constexpr const char* kCombatEnergyPlacement = "Battle";
inline constexpr const char* kBossCastleTicketPlacement = "BossCastle";

// The owned amount of a resource (sub-kind 0).
int32_t Owned(int32_t resourceId);
void ShowResourceBar(GUI::Common::StatsAllUI* bar, GUI::Common::Observer::ObserverManager& observers,
                     std::initializer_list<int32_t> resourceIds);
void QueueInstructionStep(int32_t step);
void QueueButtonFocusStep(int32_t step, const engine::Ref<engine::Button>& button,
                          std::function<void(Kordan::Popup::PopupUICtrl*)> shown = {});

}  // namespace Palvex::VSBattle::Lobby
