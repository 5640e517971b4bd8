/*
 * Sets up the foundation content in two stages: first the builders, clips and dump marks are
 * registered, then the three service objects are instantiated by address, which works only once
 * their prefabs are registered.
 */
#include "content/foundation/foundation_content.h"
#include "content/foundation/popups.h"
#include "content/foundation/services.h"
#include "engine/content/assets.h"
#include "foundation/audio/addresses.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/ui_dump_marks.h"

namespace content {

void RegisterFoundationContent() {
  RegisterPopupContent();
  RegisterServiceContent();
  Palvex::Common::Popup::RegisterUiDumpMarks();
}

void InstantiateFoundationServices() {
  for (const char* address : {kAudioManagerAddress, kPreventClickOverlayAddress, kWaitingConnOverlayAddress}) {
    engine::Instantiate(engine::AssetCatalog::FindPrefab(address));
  }
}

}  // namespace content
