#include "net/client/network_popups.h"

#include "engine/content/scene.h"

namespace Palvex::RestClient {

void PleaseCheckInternet::Start() {
  OKBtn->onClick.AddListener([] { engine::SceneManager::LoadScene(0); }, this);
}

void Unauthorized::Start() {
  OKBtn->onClick.AddListener([] { (void)engine::SceneManager::LoadSceneAsync(0); }, this);
}

}  // namespace Palvex::RestClient
