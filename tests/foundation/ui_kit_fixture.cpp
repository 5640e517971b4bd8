/*
 * Builds the world of each test in order, the quit flag, the content, the popup manager and then
 * the services, and clears the quit flag again when the test ends.
 */
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {

UiKitFixture::UiKitFixture(double frameSeconds) : harness(frameSeconds), input(harness) {
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  content::RegisterFoundationContent();
  // A fresh manager per test (the previous engine's popups are gone with it).
  Kordan::Popup::PopupManager::ResetInstanceForTesting();
  // The shell is looked up by its address, so the content has to be registered first.
  Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
  content::InstantiateFoundationServices();
}

UiKitFixture::~UiKitFixture() { Palvex::Common::ApplicationQuitFlag::ResetForTesting(); }

engine::Canvas* UiKitFixture::ScreenCanvas(const std::string& name) {
  engine::Canvas* c = engine::CreateCanvas(name, engine::RenderMode::ScreenSpaceOverlay);
  c->SetSortingOrder(-10);
  return c;
}

}  // namespace uikit_test
