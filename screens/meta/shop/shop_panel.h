// The shop: the screen of scene Shop (5). A title, the resource bar with the owned diamonds and a
// tab bar of three tabs, of which one is shown at a time as a section content created under
// gojContent (shop_sections.h, shop_market_section.h):
//
//   tab           content                          built from
//   0 exchange    refShopContentLayout1            the shop state's exchange quotes (diamond packs)
//   1 market      refShopContentLayout2ForMarket   the server's current cycle: its stored quotes when
//                                                  the cycle is the stored one, else its quote list,
//                                                  stored and saved first
//   2 store       refShopContentLayout2            the shop state's store quotes
//
//  - First frame: the entrance animations (title, back, home, resource bar, tab bar), the exchange
//    tab, the tab bar's handler, the resource bar with one counter, the owned diamonds. The
//    resource bar is the one observer of the screen's resource-change list.
//  - A tab switch releases the shown section and begins the new tab's load, unawaited. Loads do not
//    overlap: each load is numbered, and a load that a later one has replaced (a tab switch, the
//    market's reload) stops at its next step without touching the screen or the shop state, so the
//    screen ends with the section of the tab shown and no other, however fast the tabs change.
//  - The market section's countdown reaching zero (or the app regaining focus past the refresh
//    time) reloads the market. Its refresh button: too few diamonds for the configuration value
//    "MarketForcedRefreshDiamonds" shows the error toast; otherwise the alert "Refresh Market"
//    ("Refresh" and Cancel), whose OK closes it and asks the server; on 200 the diamonds charged
//    reach the resource bar and the market reloads; a refusal changes nothing on the screen.
//  - A purchase (OnPurchaseStore: behind the input blocker for 0.6 s; OnPurchaseMarket) asks the
//    server, whose client has applied the price and the goods to the game state when the answer
//    comes. On 200: the resource bar is told the price and the purchased resources, the reward
//    popup "YouGotReward" shows the goods and closes the detail popup once it has shown, and the
//    daily quest BuyShop (8) counts one; a market quote is marked bought, the market cache saved
//    and its tile disabled. On 400 with code 225 (OutOfStockQuote): the alert "Out of stock" (OK
//    only; OK closes it and the detail popup), and the quote's tile and every quote of that id are
//    taken out of the tab's section and list, whose cache is saved. Any other refusal changes
//    nothing: the server's message is the transport's, the detail popup stays open, nothing is
//    told, counted or saved.
//  - Leaving releases the shown section. The back and home buttons' actions are the content's.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/data/shop.h"
#include "gamedata/gui/common/stats_ui.h"
#include "screens/meta/shop/addresses.h"
#include "screens/meta/shop/shop_sections.h"

namespace Palvex::RestClient::Response {
struct PurchaseAQuoteByDiamond;
}

namespace Palvex::GUI::Shop {

class ShopPanel : public engine::Component {
 public:
  enum class Tab : int32_t { Exchange = 0, Market = 1, Store = 2 };
  // The daily quest a purchase counts (BuyShop).
  static constexpr int32_t kQuestBuyShop = 8;

  // Set in the content.
  engine::Ref<engine::GameObject> gojPanelTitle;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;
  engine::Ref<GUI::Common::FilterMenu1> menu;
  engine::Ref<engine::GameObject> gojContent;
  std::string refShopContentLayout1 = kShopContentLayout1Address;
  std::string refShopContentLayout2 = kShopContentLayout2Address;
  std::string refShopContentLayout2ForMarket = kShopContentLayout2ForMarketAddress;

  // The section content shown; invalid before the first one.
  engine::AssetHandle<engine::GameObject*> oloadContent;
  GUI::Common::Observer::ObserverManager commonObsMng;

  engine::Async LoadExchange();
  engine::Async LoadStore();
  engine::Async LoadMarket();

  void OnTabChange(int32_t index);
  engine::Async OnPurchaseStore(int32_t shopQuoteId, engine::Ref<ShopItemLayout2> shopitem,
                                engine::Ref<PopupUICtrl> popupConfirm);
  engine::Async OnPurchaseMarket(int32_t shopQuoteId, engine::Ref<ShopItemLayout2> shopitem,
                                 engine::Ref<PopupUICtrl> popupConfirm);

  // The shown section's content; null while none stands.
  engine::GameObject* Content() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AnimationShowUI();
  void ReleaseContent();
  // A new load's number; the loads begun before it are replaced.
  uint64_t BeginLoad() { return ++loadsBegun; }
  bool IsCurrentLoad(uint64_t load) const { return load == loadsBegun; }
  // The grid section a tile stands in, or null.
  static ShopContentLayout2* SectionOf(const engine::Ref<ShopItemLayout2>& tile);

  // Creates `address` under gojContent as the shown section: its root once it stands; null when
  // a later load replaced this one or the content did not come.
  engine::Task<engine::GameObject*> CreateSection(uint64_t load, std::string address);
  using Purchase = engine::Async (ShopPanel::*)(int32_t, engine::Ref<ShopItemLayout2>, engine::Ref<PopupUICtrl>);
  // Fills the section's grid with `items` and hands its purchase requests to `purchase`.
  ShopContentLayout2* FillGrid(engine::GameObject* content, std::vector<GameData::Data::ShopItemForLayout2> items,
                               Purchase purchase);
  void ReloadMarket();
  void OnClickForceRefresh(uint64_t load);
  engine::Async ForceRefresh(uint64_t load);
  // Tells the resource bar, shows the goods and counts the daily quest.
  void OnPurchased(const RestClient::Response::PurchaseAQuoteByDiamond& reply, engine::Ref<PopupUICtrl> popupConfirm);
  // The out-of-stock answer on `quotes` (the store's or the market's list) and `grid`, the section
  // the tile stood in; true when the quote was held, so that the caller saves its cache.
  template <class TQuote>
  bool OnOutOfStock(int32_t shopQuoteId, std::vector<TQuote>& quotes, engine::Ref<ShopContentLayout2> grid,
                    engine::Ref<PopupUICtrl> popupConfirm);

  uint64_t loadsBegun = 0;
};

}  // namespace Palvex::GUI::Shop
