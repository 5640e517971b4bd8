// The content addresses the shop screen loads: the section content of each tab, created under the
// screen's holder when the tab is shown. The builders of content/screens/meta/shop/ register their
// prefabs under these constants. Constants only; this header includes nothing.
#pragma once

namespace Palvex::GUI::Shop {

// Tab 0, the exchange: a ShopContentLayout1 with its tile template.
inline constexpr const char* kShopContentLayout1Address = "GUI/Shop/ShopContentLayout1.prefab";
// Tab 2, the store: a ShopContentLayout2 with its tile template.
inline constexpr const char* kShopContentLayout2Address = "GUI/Shop/ShopContentLayout2.prefab";
// Tab 1, the market: a ShopContentLayout2 and a ShopContentLayout2ForMarket on one root, with the
// refresh button, the time left and the price of a forced refresh.
inline constexpr const char* kShopContentLayout2ForMarketAddress = "GUI/Shop/ShopContentLayout2ForMarket.prefab";

}  // namespace Palvex::GUI::Shop
