/*
 * Both buttons lead to the AppLoading scene; the first handler loads it synchronously, the second
 * starts the load and discards the result, so nothing there waits for it.
 */
#include "net/client/network_popups.h"

#include "engine/content/scene.h"
#include "gamedata/core/define.h"

namespace Palvex::RestClient {

void PleaseCheckInternet::Start() {
  OKBtn->onClick.AddListener(
      [] { engine::SceneManager::LoadScene(Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading)); }, this);
}

void Unauthorized::Start() {
  OKBtn->onClick.AddListener(
      [] { (void)engine::SceneManager::LoadSceneAsync(Palvex::Define::Id(Palvex::Define::SceneEnum::AppLoading)); },
      this);
}

}  // namespace Palvex::RestClient
