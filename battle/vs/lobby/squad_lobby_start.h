// The start of a squad fight from a lobby, once the lobby's own checks have passed and the squad
// is saved:
//   1. the loading popup (content "Assets/Prefabs/GUI/TDBattle/BattleLoading.prefab", default
//      settings) opens over the lobby;
//   2. the mode's start call is awaited on a new battle client (disposed after it);
//   3. on status 200: ModeFight is set to the lobby's mode, then the squad battle (scene 10) loads
//      asynchronously; the popup goes with the lobby scene;
//   4. on any other status ModeFight stays and nothing loads; the loading popup closes at once, so
//      a refused start never leaves it over the lobby; and when the server connection showed the
//      player nothing for that answer (a status it passes over, a 400 whose message it keeps
//      back), an error toast says "The fight could not be started. Please try again later!".
// The task completes with the start's status. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "api/client/battle_rest_client.h"
#include "content/addresses.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"

namespace Palvex::VSBattle::Lobby {

inline constexpr const char* kBattleLoadingAddress = content::kBattleLoadingAddress;
inline constexpr int32_t kSquadBattleScene = 10;
inline constexpr const char* kTextStartRefused = "The fight could not be started. Please try again later!";

// Opens the loading popup.
Kordan::Popup::PopupUICtrl* OpenBattleLoading();
// Steps 3 and 4 for a start answered with `status` (and the error's code, 0 without one).
void FinishStart(Define::ModeFight mode, const RestClient::BattleRestClient& client,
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
