/*
 * Loads the section of the chosen tab and carries out purchases and the forced market refresh. A
 * load takes a number, gathers its quotes, creates the section and fills it; after a wait it goes
 * on only if the panel still exists and the number is still the latest. Purchases come back from
 * the grid's tiles through the member function given to FillGrid, then update the shop state, its
 * saved cache and the resource observers. The shown section has one shared handle, oloadContent,
 * which must be released before CreateSection overwrites it.
 */
#include "screens/meta/shop/shop_panel.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/shop_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/messages/define.h"
#include "screens/meta/shop/shop_market_section.h"

namespace Palvex::GUI::Shop {

namespace {

namespace ConvertData = Palvex::Extension::ConvertData;
using GameData::Data::Resource;
using GameData::Data::ShopItemForLayout1;
using Palvex::Common::OneUseClient;
using RestClient::ShopRestClient;

constexpr int32_t kDiamond = Define::Id(Define::Resource::Diamond);
constexpr const char* kForcedRefreshPriceKey = "MarketForcedRefreshDiamonds";

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }
GameData::ShopManager& Shop() { return Data().ShopManager; }

// Flattens the stored exchange quotes into tile data. An unset quote list gives an empty result,
// so the section is still created, without tiles.
std::vector<ShopItemForLayout1> ExchangeItems() {
  std::vector<ShopItemForLayout1> items;
  for (const GameData::Data::ExchangeQuote& quote :
       Shop().Exchange.Quotes.value_or(std::vector<GameData::Data::ExchangeQuote>{})) {
    ShopItemForLayout1 item;
    item.ShopQuoteId = quote.ShopQuotedId;
    const auto& resources = quote.QuotedGoods.QuotedResources;
    const auto diamond =
        std::find_if(resources.begin(), resources.end(), [](const Resource& r) { return r.ResourceId == kDiamond; });
    // The first diamond entry counts; a quote without one shows 0.
    item.NumDiamond = diamond == resources.end() ? 0 : diamond->Amount;
    item.ImageAddress = quote.Image;
    item.IAPProductData = quote.IAPProductData;
    items.push_back(std::move(item));
  }
  return items;
}

// The error body is optional, so its presence is tested before its code is read. A 400 with
// another code, or without a body, is not treated as out of stock.
template <class T>
bool IsOutOfStock(const Kordan::RestClient::Response<T>& reply) {
  return reply.HttpStatusCode == 400 && reply.Error &&
         reply.Error->code == static_cast<int32_t>(RestClient::Define::ErrorCode::OutOfStockQuote);
}

// The popup may have been closed while a request ran; the Ref is then null and nothing happens.
void ClosePopup(const engine::Ref<PopupUICtrl>& popup) {
  if (popup) popup->DestroyPopup();
}

}  // namespace

// Registered before Start begins the first load, so the bar is listening before any price or goods
// are announced.
void ShopPanel::Awake() { commonObsMng.AddResourcesChangeObserver(statsAllUI.get()); }

void ShopPanel::Start() {
  AnimationShowUI();
  // The first tab is loaded directly, not through OnTabChange, whose handler is added just after.
  LoadExchange();
  menu->OnActiveItemChangeEvent.Add([self = engine::Ref<ShopPanel>(this)](int32_t index) {
    if (self) self->OnTabChange(index);
  });
  statsAllUI->Instantiate({Data().ResourceMng.GetOwnedResource(kDiamond, 0)});
}

void ShopPanel::AnimationShowUI() {
  using namespace GUI::Common::AnimShowUI;
  AnimTitlePanelShowUI(gojPanelTitle.get()).Show();
  AnimButtonBackShowUI(btnBack.get()).Show();
  AnimButtonHomeShowUI(btnHome.get()).Show();
  AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
  AnimFilterShowUI(menu->gameObject()).Show();
}

void ShopPanel::OnDestroy() { ReleaseContent(); }

// Also called before the first section exists, hence the validity test.
void ShopPanel::ReleaseContent() {
  if (oloadContent.IsValid()) oloadContent.Release();
}

// A section still loading, or one whose load failed, counts as none.
engine::GameObject* ShopPanel::Content() const {
  if (!oloadContent.IsValid() || oloadContent.Status() != engine::AsyncOperationStatus::Succeeded) return nullptr;
  return oloadContent.Result();
}

ShopContentLayout2* ShopPanel::SectionOf(const engine::Ref<ShopItemLayout2>& tile) {
  return tile ? tile->GetComponentInParent<ShopContentLayout2>() : nullptr;
}

void ShopPanel::OnTabChange(int32_t index) {
  // Covers just the switch itself. The loads below are not awaited, so the flag is cleared before
  // their content arrives, and a further tab change can then overtake them; the load numbers
  // handle that.
  menu->DisableChangeTab = true;
  ReleaseContent();
  // Replaces the running load even when the index matches no tab. The chosen loader then takes a
  // number of its own, so a switch from load 4 uses 5 here and 6 in the loader.
  BeginLoad();
  switch (static_cast<Tab>(index)) {
    case Tab::Store:
      LoadStore();
      break;
    case Tab::Market:
      LoadMarket();
      break;
    case Tab::Exchange:
      LoadExchange();
      break;
  }
  menu->DisableChangeTab = false;
}

// --- the loads ---

engine::Task<engine::GameObject*> ShopPanel::CreateSection(uint64_t load, std::string address) {
  engine::Ref<ShopPanel> self(this);
  // Overwrites the shared handle without checking the load number, so a caller that has waited on
  // the server must check it first. Otherwise a replaced load would take the handle away from the
  // newer section.
  oloadContent = engine::Assets::InstantiateAsync(address, gojContent->transform());
  // Waits on its own copy, because a later load may put another handle in oloadContent meanwhile.
  const engine::AssetHandle<engine::GameObject*> handle = oloadContent;
  engine::GameObject* content = co_await handle;
  co_return self && self->IsCurrentLoad(load) ? content : nullptr;
}

ShopContentLayout2* ShopPanel::FillGrid(engine::GameObject* content,
                                        std::vector<GameData::Data::ShopItemForLayout2> items, Purchase purchase) {
  auto* grid = content->GetComponent<ShopContentLayout2>();
  grid->ShopItems = std::move(items);
  // The items must be in place before InitUI, which starts the build. The handler can be added
  // afterwards because the build waits for the end of a frame before it makes its first tile.
  grid->InitUI();
  grid->OnShopItemBuyEvent.Add([self = engine::Ref<ShopPanel>(this),
                                purchase](int32_t shopQuoteId, ShopItemLayout2* shopItem, PopupUICtrl* popupConfirm) {
    // The event's raw pointers become Refs in the coroutine's parameters, so the purchase can test
    // after its wait whether the tile and the popup still exist.
    if (self) ((*self).*purchase)(shopQuoteId, shopItem, popupConfirm);
  });
  return grid;
}

engine::Async ShopPanel::LoadExchange() {
  engine::Ref<ShopPanel> self(this);
  const uint64_t load = BeginLoad();
  // Built before the wait, so the section shows the quotes as they stood when the load began.
  std::vector<ShopItemForLayout1> items = ExchangeItems();
  engine::GameObject* content = co_await CreateSection(load, refShopContentLayout1);
  if (!self || !content) co_return;
  auto* section = content->GetComponent<ShopContentLayout1>();
  section->ShopItems = std::move(items);
  section->InitUI();
}

engine::Async ShopPanel::LoadStore() {
  engine::Ref<ShopPanel> self(this);
  const uint64_t load = BeginLoad();
  // Taken from the stored quotes without asking the server.
  std::vector<GameData::Data::ShopItemForLayout2> items = ConvertData::ConvertToShopItem(Shop().StoreQuotes);
  engine::GameObject* content = co_await CreateSection(load, refShopContentLayout2);
  if (!self || !content) co_return;
  self->FillGrid(content, std::move(items), &ShopPanel::OnPurchaseStore);
}

engine::Async ShopPanel::LoadMarket() {
  engine::Ref<ShopPanel> self(this);
  const uint64_t load = BeginLoad();
  OneUseClient<ShopRestClient> client;
  auto cycle = co_await client->GetMarketRefreshCycle();
  // Checked before the shared market state is read or written; a refused request ends the load
  // here.
  if (!self || !self->IsCurrentLoad(load) || cycle.HttpStatusCode != 200) co_return;
  // The countdown uses the server's fresh value even when the stored quotes are reused, because
  // the stored cycle is not updated in that case.
  const int32_t secondsUntilNextRefresh = cycle.Data.seconds_until_next_refresh;
  GameData::Data::Market& market = Shop().Market;
  // With cycle 12 stored and its quotes held, an answer of 12 skips the second request, while 13
  // fetches the list. A missing list is fetched even when the numbers match.
  if (cycle.Data.cycle_number != market.MarketRefreshCycle.MarketCycleNumber || !market.MarketQuotes) {
    auto quotes = co_await client->ListMarketQuotesInCycle(cycle.Data.cycle_number);
    if (!self || !self->IsCurrentLoad(load) || quotes.HttpStatusCode != 200) co_return;
    // The cycle and its quotes are replaced together, after the second check, so a failed or
    // replaced request leaves the old pair matching.
    market.MarketRefreshCycle = ConvertData::ConvertToMarketRefreshCycle(cycle.Data);
    market.MarketQuotes = ConvertData::ConvertToMarketQuote(quotes.Data.quotes);
    Shop().SaveMarketToDisk();
  }
  // The list is set here: it was either held already or stored just above.
  std::vector<GameData::Data::ShopItemForLayout2> items = ConvertData::ConvertToShopItem(*market.MarketQuotes);
  engine::GameObject* content = co_await self->CreateSection(load, self->refShopContentLayout2ForMarket);
  if (!self || !content) co_return;
  self->FillGrid(content, std::move(items), &ShopPanel::OnPurchaseMarket);
  auto* countdown = content->GetComponent<ShopContentLayout2ForMarket>();
  countdown->SetTimeUntilNextRefresh(engine::TimeSpan::FromSeconds(secondsUntilNextRefresh));
  countdown->OnCountdownZeroEvent.Add([self, load] {
    // The captured number ties the handler to this section. ReloadMarket takes a new number, so
    // later events from the old section are ignored.
    if (self && self->IsCurrentLoad(load)) self->ReloadMarket();
  });
  countdown->OnClickForceRefreshEvent.Add([self, load] {
    if (self && self->IsCurrentLoad(load)) self->OnClickForceRefresh(load);
  });
}

// The old section is released at once, before the server is asked for the cycle.
void ShopPanel::ReloadMarket() {
  ReleaseContent();
  LoadMarket();
}

// --- the forced refresh ---

void ShopPanel::OnClickForceRefresh(uint64_t load) {
  const int32_t price = Data().SystemConfigMng.GetSystemConfigValueByKey<int32_t>(kForcedRefreshPriceKey);
  // Owning exactly the price is enough: at a price of 50, 49 diamonds bring the error message and
  // 50 the alert.
  if (Data().ResourceMng.GetOwnedResource(kDiamond, 0).Amount < price) {
    GUI::Common::Popup::MessageErrorPopupBuilder()
        .SetMessage(Data().ResourceMng.GetMsgDontHaveEnoughResource(kDiamond))
        .Show();
    return;
  }
  PopupUICtrl* alert =
      GUI::Common::Popup::AlertPopupBuilder()
          .SetTitle(engine::Localization::Get("Refresh Market"))
          .SetInfo(engine::Localization::Get("This section of the market refreshes when the timer ends, or you can "
                                             "refresh it right now for diamond."))
          .SetOkText(engine::Localization::Get("Refresh"))
          .Show();
  alert->ContentGO()->GetComponent<GUI::Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(
      [self = engine::Ref<ShopPanel>(this), shell = engine::Ref<PopupUICtrl>(alert), load] {
        // The alert closes even if the panel is gone by then; the refresh itself needs the panel.
        ClosePopup(shell);
        if (self) self->ForceRefresh(load);
      });
}

engine::Async ShopPanel::ForceRefresh(uint64_t load) {
  engine::Ref<ShopPanel> self(this);
  OneUseClient<ShopRestClient> client;
  auto reply = co_await client->ForceRefreshMarketCycle();
  if (!self || reply.HttpStatusCode != 200) co_return;
  // Uses the price in the server's answer, not the configured one, as a negative change: a price
  // of 50 is announced as -50.
  self->commonObsMng.NotifyResourcesChangeObservers({Resource{kDiamond, 0, -reply.Data.price}});
  // The diamonds are spent whichever tab is shown now, so the bar is told first. The reload
  // happens only if the market load that offered the refresh is still the current one.
  if (self->IsCurrentLoad(load)) self->ReloadMarket();
}

// --- purchases ---

engine::Async ShopPanel::OnPurchaseStore(int32_t shopQuoteId, engine::Ref<ShopItemLayout2> shopitem,
                                         engine::Ref<PopupUICtrl> popupConfirm) {
  engine::Ref<ShopPanel> self(this);
  // Found before the wait, while the tile still stands in its section. After a tab change the Ref
  // is null and the stored list can still be corrected.
  const engine::Ref<ShopContentLayout2> grid = SectionOf(shopitem);
  Palvex::Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide();
  OneUseClient<ShopRestClient> client;
  auto reply = co_await client->PurchaseAStoreQuote(shopQuoteId);
  if (!self) co_return;
  if (reply.HttpStatusCode == 200) {
    self->OnPurchased(reply.Data, popupConfirm);
  } else if (IsOutOfStock(reply) && self->OnOutOfStock(shopQuoteId, Shop().StoreQuotes, grid, popupConfirm)) {
    // Saved only when the quote was found and removed.
    Shop().SaveStoreToDisk();
  }
}

engine::Async ShopPanel::OnPurchaseMarket(int32_t shopQuoteId, engine::Ref<ShopItemLayout2> shopitem,
                                          engine::Ref<PopupUICtrl> popupConfirm) {
  engine::Ref<ShopPanel> self(this);
  const engine::Ref<ShopContentLayout2> grid = SectionOf(shopitem);
  OneUseClient<ShopRestClient> client;
  // The cycle number is read when the request is made, since the quote id is sent together with
  // the cycle it belongs to.
  auto reply = co_await client->PurchaseAMarketQuote(Shop().Market.MarketRefreshCycle.MarketCycleNumber, shopQuoteId);
  if (!self) co_return;
  // A reference to the stored list, taken after the wait, so the test below sees a list that a
  // reload brought in and a removal changes the stored one.
  std::optional<std::vector<GameData::Data::MarketQuote>>& quotes = Shop().Market.MarketQuotes;
  if (reply.HttpStatusCode == 200) {
    // The market holds the quote unless a reload brought another cycle while the purchase ran.
    if (quotes && std::any_of(quotes->begin(), quotes->end(), [shopQuoteId](const GameData::Data::MarketQuote& q) {
          return q.ShopQuotedId == shopQuoteId;
        })) {
      Shop().MarkMarketQuotePurchased(shopQuoteId);
      Shop().SaveMarketToDisk();
    }
    // The tile may have gone with its section. A disabled one ignores further clicks.
    if (shopitem) shopitem->SetIsDisable(true);
    self->OnPurchased(reply.Data, popupConfirm);
  } else if (IsOutOfStock(reply) && quotes && self->OnOutOfStock(shopQuoteId, *quotes, grid, popupConfirm)) {
    Shop().SaveMarketToDisk();
  }
}

void ShopPanel::OnPurchased(const RestClient::Response::PurchaseAQuoteByDiamond& reply,
                            engine::Ref<PopupUICtrl> popupConfirm) {
  // Shared by store and market purchases. The price goes out as a negative change and the goods
  // follow as a second notice.
  commonObsMng.NotifyResourcesChangeObservers({Resource{kDiamond, 0, -reply.price}});
  commonObsMng.NotifyResourcesChangeObservers(
      ConvertData::ConvertToResource(reply.purchased_goods.purchased_resources));
  PopupUICtrl* reward = Ads::ShowRewardPopup(ConvertData::ConvertToReward(reply.purchased_goods));
  reward->OnShowedEvent.Add([popupConfirm](PopupUICtrl*) { ClosePopup(popupConfirm); });
  Data().QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(kQuestBuyShop);
}

template <class TQuote>
bool ShopPanel::OnOutOfStock(int32_t shopQuoteId, std::vector<TQuote>& quotes, engine::Ref<ShopContentLayout2> grid,
                             engine::Ref<PopupUICtrl> popupConfirm) {
  // Shown before the list is searched, so the player is told even when the quote has already left
  // the list and the result is false.
  PopupUICtrl* alert = GUI::Common::Popup::AlertPopupBuilder()
                           .SetTitle(engine::Localization::Get("Out of stock"))
                           .SetInfo(engine::Localization::Get("Your ordered product is currently out of stock"))
                           .HideBtnCancel()
                           .Show();
  alert->ContentGO()->GetComponent<GUI::Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(
      [shell = engine::Ref<PopupUICtrl>(alert), popupConfirm] {
        ClosePopup(shell);
        ClosePopup(popupConfirm);
      });
  const auto at = std::find_if(quotes.begin(), quotes.end(),
                               [shopQuoteId](const TQuote& q) { return q.ShopQuotedId == shopQuoteId; });
  if (at == quotes.end()) return false;
  // Tiles are made in list order, so a quote's index is also its tile's. With ids 7, 9 and 11, a
  // refused 9 gives position 1. It must be taken before the list is shortened, or it would point
  // at another quote.
  const auto position = static_cast<int32_t>(at - quotes.begin());
  // Without a section there is no tile to remove, but the list is still updated.
  if (grid) grid->ReleaseAt(position);
  std::vector<TQuote> kept;
  std::copy_if(quotes.begin(), quotes.end(), std::back_inserter(kept),
               [shopQuoteId](const TQuote& q) { return q.ShopQuotedId != shopQuoteId; });
  // In the example, 7 and 11 remain. The assignment changes the caller's stored list, which the
  // caller then saves.
  quotes = std::move(kept);
  return true;
}

}  // namespace Palvex::GUI::Shop
