// What every squad lobby shares around its battle button.
//
// The checks before a fight, each ending the click when it fails:
//  - ShowNotEnoughHeroes: the alert "Not enough heroes in squad" / "You will need to arrange a squad
//    of 3 heroes before you can start a fight" with its OK hidden and Cancel captioned "OK" (it
//    closes the alert), for a squad of fewer than kSquadSize heroes;
//  - OpenBuyOrWatch: the buy-or-watch popup for a resource the player lacks
//    (battle/core/hud/battle_start.h).
//
// The start of a squad fight, once the checks have passed and the squad is saved
// (StartSquadFight):
//   1. the loading popup opens over the lobby (battle_start.h);
//   2. the mode's start call is awaited on a new battle client (disposed after it);
//   3. on status 200: ModeFight is set to the lobby's mode, then the squad battle (scene 10) loads
//      asynchronously; the popup goes with the lobby scene;
//   4. on any other status ModeFight stays and nothing loads; the refused start closes the loading
//      popup at once and tells the player why exactly once (Battle::Hud::CloseRefusedStart).
// The task completes with the start's status. Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/client/battle_rest_client.h"
#include "battle/core/hud/battle_start.h"
#include "battle/vs/addresses.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"

namespace Palvex::VSBattle::Lobby {

inline constexpr const char* kBattleLoadingAddress = Battle::Hud::kBattleLoadingAddress;
inline constexpr int32_t kSquadSize = 3;
inline constexpr const char* kTextStartRefused = Battle::Hud::kTextStartRefused;
inline constexpr const char* kTextNotEnoughHeroes = "Not enough heroes in squad";
inline constexpr const char* kTextArrangeSquad =
    "You will need to arrange a squad of 3 heroes before you can start a fight";
inline constexpr const char* kTextOK = "OK";

using Battle::Hud::OpenBattleLoading;
using Battle::Hud::OpenBuyOrWatch;

void ShowNotEnoughHeroes();
// The same alert with another (localised) information text: a squad of another size.
void ShowNotEnoughHeroes(const std::string& arrangeSquadInfo);
// Steps 3 and 4 for a start answered with `status` (and the error's code, 0 without one).
void FinishStart(Define::ModeFight mode, const RestClient::PalvexBaseRestClient& client,
                 const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode);

template <class T>
engine::Task<int32_t> StartSquadFight(
    Define::ModeFight mode,
    std::function<engine::Task<Kordan::RestClient::Response<T>>(RestClient::BattleRestClient&)> start) {
  engine::Ref<Kordan::Popup::PopupUICtrl> loading(OpenBattleLoading());
  auto client = std::make_shared<RestClient::BattleRestClient>();
  const Kordan::RestClient::Response<T> response = co_await start(*client);
  client->Dispose();
  FinishStart(mode, *client, loading, response.HttpStatusCode, response.Error ? response.Error->code : 0);
  co_return response.HttpStatusCode;
}

}  // namespace Palvex::VSBattle::Lobby
