// What every screen that starts a battle on the server shares around its battle button (the
// campaign's chapter popup and the squad lobbies):
//  - OpenBattleLoading: the loading popup (content
//    "Assets/Prefabs/GUI/TDBattle/BattleLoading.prefab", the battle loading screen's panel, default
//    settings), opened before the start call;
//  - CloseRefusedStart, for a start the server did not accept (any status but 200): the loading
//    popup closes at once, so a refused start never leaves it over the screen, and the player is
//    told why exactly once: by the server connection's own reaction where it has one
//    (PalvexBaseRestClient::ShowsReaction), else by the error toast "The fight could not be
//    started. Please try again later!" (a status the policy passes over, a 400 whose message it
//    keeps back);
//  - OpenBuyOrWatch: the buy-or-watch popup for a resource the player lacks (close on a click
//    outside), filled for the advert placement and reporting what it grants to the screen's
//    observers; the task completes when the popup is filled.
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "battle/core/addresses.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "foundation/popup/popup_ui.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::Battle::Hud {

inline constexpr const char* kBattleLoadingAddress = content::kBattleLoadingAddress;
inline constexpr const char* kTextStartRefused = "The fight could not be started. Please try again later!";

Kordan::Popup::PopupUICtrl* OpenBattleLoading();
void CloseRefusedStart(const RestClient::PalvexBaseRestClient& client,
                       const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode);
engine::Task<void> OpenBuyOrWatch(int32_t resourceId, std::string adsPlacement,
                                  GUI::Common::Observer::ObserverManager* observers);

}  // namespace Palvex::Battle::Hud
