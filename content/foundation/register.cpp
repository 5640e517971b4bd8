#include "content/foundation/foundation_content.h"
#include "content/foundation/popups.h"
#include "content/foundation/services.h"
#include "engine/content/assets.h"

namespace content {

void RegisterFoundationContent() {
  RegisterPopupContent();
  RegisterServiceContent();
}

void InstantiateFoundationServices() {
  for (const char* address : {kAudioManagerAddress, kPreventClickOverlayAddress, kWaitingConnOverlayAddress}) {
    engine::Instantiate(engine::AssetCatalog::FindPrefab(address));
  }
}

}  // namespace content
