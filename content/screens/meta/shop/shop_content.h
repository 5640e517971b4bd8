// The content of the shop screen: the three section contents (screens/meta/shop/addresses.h) and
// the shop scene (build index 5).
#pragma once

namespace content {

// Registers the section contents under their addresses.
void RegisterShopContent();
// Builds the shop scene: its screen canvas with the ShopPanel.
void BuildShopScene();

}  // namespace content
