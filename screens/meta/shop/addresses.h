// The content addresses the shop screen loads: the section content of each tab, created under the
// screen's holder when the tab is shown, and the pack pictures the exchange shows. The builders of
// content/screens/meta/shop/ register their prefabs under these constants. Constants only; this
// header includes nothing.
#pragma once

namespace Palvex::GUI::Shop {

// Tab 0, the exchange: a ShopContentLayout1 with its tile template.
inline constexpr const char* kShopContentLayout1Address = "GUI/Shop/ShopContentLayout1.prefab";
// Tab 2, the store: a ShopContentLayout2 with its tile template.
inline constexpr const char* kShopContentLayout2Address = "GUI/Shop/ShopContentLayout2.prefab";
// Tab 1, the market: a ShopContentLayout2 and a ShopContentLayout2ForMarket on one root, with the
// refresh button, the time left and the price of a forced refresh.
inline constexpr const char* kShopContentLayout2ForMarketAddress = "GUI/Shop/ShopContentLayout2ForMarket.prefab";

// The diamond packs' pictures the build carries. The server's exchange quotes name theirs by
// address (a quote's "image"), from among these.
inline constexpr const char* kPackPictureAddresses[] = {
    "Assets/Sprites/Shop/Diamonds_01.png",
    "Assets/Sprites/Shop/Diamonds_02.png",
    "Assets/Sprites/Shop/Diamonds_03.png",
    "Assets/Sprites/Shop/Diamonds_04.png",
};

}  // namespace Palvex::GUI::Shop
