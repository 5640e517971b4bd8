// The shop scene (build index 5): one screen canvas with the ShopPanel on it, and the three section
// contents it creates under "Content".
//
//   top          the title, "BtnBack" and "BtnHome" (both go home), the resource bar (top right)
//   below        the tab bar "Tabs" ("Tab1" exchange, "Tab2" market, "Tab3" store)
//   the rest     "Content", where the shown tab's section stands
//
// The sections: the exchange ("ShopContentLayout1": a row of pack tiles "ShopItemLayout1", each
// with its title, picture, line, price and three decorations), the store ("ShopContentLayout2": a
// grid of offer tiles "ShopItemLayout2", each a button over its item frame, price and check mark)
// and the market ("ShopContentLayout2ForMarket": the same grid under a bar with the time left
// "TextTime" and "BtnRefresh", which carries the price of a forced refresh).
#include <string>
#include <vector>

#include "content/gamedata/kit.h"
#include "content/screens/meta/shop/shop_content.h"
#include "engine/content/locale.h"
#include "engine/ui/canvas.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "screens/meta/shop/addresses.h"
#include "screens/meta/shop/shop_market_section.h"
#include "screens/meta/shop/shop_panel.h"

namespace content {

namespace {

using namespace engine;
namespace shop = Palvex::GUI::Shop;
namespace gui = Palvex::GUI::Common;
namespace addr = Palvex::GUI::Common::Widgets;

constexpr kit::Box kTabsBox{anchor::kTop, {0, -190}, {1200, 90}};
constexpr kit::Box kContentBox{anchor::kBottom, {0, 420}, {1800, 800}};

// The exchange: pack tiles side by side.
constexpr Vector2 kPackSize{400, 640};
constexpr kit::Box kPacksBox{anchor::kCentre, {}, {1760, 680}};
constexpr kit::Box kPackTitleBox{anchor::kTop, {0, -50}, {360, 60}};
constexpr kit::Box kPackPictureBox{anchor::kCentre, {0, 40}, {260, 260}};
constexpr kit::Box kPackInfoBox{anchor::kBottom, {0, 170}, {360, 50}};
constexpr kit::Box kPackPriceBox{anchor::kBottom, {0, 80}, {300, 90}};
constexpr kit::Box kPackEffectBox{anchor::kCentre, {0, 40}, {320, 320}};

// The store and market grids: offer tiles, six to a row.
constexpr style::GridStyle kOfferGrid{{260, 320}, {24, 24}, 6};
constexpr kit::Box kStoreGridBox{anchor::kCentre, {}, {1760, 760}};
constexpr kit::Box kMarketGridBox{anchor::kBottom, {0, 320}, {1760, 640}};
constexpr kit::Box kOfferFrameBox{anchor::kTop, {0, -120}, style::kItemGrid.cell};
constexpr kit::Box kOfferPriceBox{anchor::kBottom, {0, 50}, {220, 50}};
constexpr kit::Box kOfferCheckBox{anchor::kTopRight, {-30, -30}, {48, 48}};

// The market's bar.
constexpr kit::Box kTimeCaptionBox{anchor::kTopLeft, {260, -60}, {480, 60}};
constexpr kit::Box kTimeBox{anchor::kTopLeft, {660, -60}, {300, 60}};
constexpr kit::At kRefreshAt{anchor::kTopRight, {-220, -60}};

GameObject* BuildPackTile(Transform* parent) {
  Image* panel = kit::Panel("ShopItemLayout1", parent, {anchor::kCentre, {}, kPackSize}, style::kTile);
  Transform* at = panel->transform();
  auto* tile = panel->gameObject()->AddComponent<shop::ShopItemLayout1>();
  tile->Panel = panel->gameObject();
  tile->Effect1 = kit::Picture("Effect1", at, kPackEffectBox, style::kFocus)->gameObject();
  tile->Effect2 = kit::Picture("Effect2", at, kPackEffectBox, style::kGuide)->gameObject();
  tile->Effect3 = kit::Picture("Effect3", at, kPackEffectBox, style::kSubMark)->gameObject();
  tile->textTitle = kit::Label("TextTitle", at, "", style::kBody, kPackTitleBox);
  tile->imageItem = kit::Picture("ImageItem", at, kPackPictureBox);
  tile->textInfo = kit::Label("TextInfo", at, "", style::kLabel, kPackInfoBox);
  Image* price = kit::Panel("Price", at, kPackPriceBox, style::kGold);
  tile->textPrice = kit::Label("TextPrice", price->transform(), "", style::kCaption, kit::kFill);
  return panel->gameObject();
}

GameObject* BuildExchange(Transform* parent) {
  GameObject* root = kit::Object("ShopContentLayout1", parent, kit::kFill);
  auto* section = root->AddComponent<shop::ShopContentLayout1>();
  section->gojViewportContent = kit::ScrollRow("Packs", root->transform(), kPacksBox).content;
  section->prfShopItemLayout1 = Prefab("ShopItemLayout1", BuildPackTile);
  return root;
}

GameObject* BuildOfferTile(Transform* parent) {
  GameObject* root = kit::Object("ShopItemLayout2", parent, {anchor::kCentre, {}, kOfferGrid.cell});
  auto* tile = root->AddComponent<shop::ShopItemLayout2>();
  Image* panel = kit::Panel("Panel", root->transform(), kit::kFill, style::kTile);
  panel->gameObject()->AddComponent<CanvasGroup>();
  tile->Panel = panel->gameObject();
  tile->button = panel->gameObject()->AddComponent<gui::PalvexButton>();
  Transform* at = panel->transform();
  // The frame shows the offer; the tile's button takes its taps.
  GameObject* wrap = kit::Object("ItemWrp", at, kOfferFrameBox);
  wrap->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  tile->gojItemWrp = wrap;
  tile->textPrice = kit::Label("TextPrice", at, "", style::kCaption, kOfferPriceBox);
  tile->imgCheck = kit::Picture("Check", at, kOfferCheckBox, style::kTick);
  tile->prfGearFrame = AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  tile->prfResourceFrame = AssetCatalog::FindPrefab(addr::kResourceFrameAddress);
  return root;
}

shop::ShopContentLayout2* OfferGrid(GameObject* root, const kit::Box& box) {
  auto* grid = root->AddComponent<shop::ShopContentLayout2>();
  grid->gojViewportContent = kit::ScrollGrid("Offers", root->transform(), box, kOfferGrid).content;
  grid->prfShopItemLayout2 = Prefab("ShopItemLayout2", BuildOfferTile);
  return grid;
}

GameObject* BuildStore(Transform* parent) {
  GameObject* root = kit::Object("ShopContentLayout2", parent, kit::kFill);
  OfferGrid(root, kStoreGridBox);
  return root;
}

GameObject* BuildMarket(Transform* parent) {
  GameObject* root = kit::Object("ShopContentLayout2ForMarket", parent, kit::kFill);
  OfferGrid(root, kMarketGridBox);
  auto* market = root->AddComponent<shop::ShopContentLayout2ForMarket>();
  Transform* at = root->transform();
  kit::Label("TimeCaption", at, Localization::Get("Refreshes in"), style::kBody, kTimeCaptionBox);
  market->textTime = kit::Label("TextTime", at, "", style::kBody, kTimeBox);
  Button* refresh = kit::CaptionButton("BtnRefresh", at, Localization::Get("Refresh"), style::kButton, kRefreshAt);
  market->buttonRefresh = refresh;
  market->textPriceDiamond = kit::CostPart(refresh);
  return root;
}

}  // namespace

void RegisterShopContent() {
  AssetCatalog::RegisterPrefab(shop::kShopContentLayout1Address, Prefab("ShopContentLayout1", BuildExchange));
  AssetCatalog::RegisterPrefab(shop::kShopContentLayout2Address, Prefab("ShopContentLayout2", BuildStore));
  AssetCatalog::RegisterPrefab(shop::kShopContentLayout2ForMarketAddress,
                               Prefab("ShopContentLayout2ForMarket", BuildMarket));
}

void BuildShopScene() {
  Canvas* canvas = kit::Screen("Shop");
  Transform* screen = canvas->transform();
  auto* panel = canvas->gameObject()->AddComponent<shop::ShopPanel>();

  panel->gojPanelTitle = kit::TitlePanel(screen, Localization::Get("Shop"));
  panel->btnBack = kit::BackButton(screen);
  panel->btnBack->gameObject()->AddComponent<gui::ButtonClickBackToHome>();
  panel->btnHome = kit::HomeButton(screen);
  panel->statsAllUI = kit::ResourceBar(screen);
  panel->menu = kit::TabBar("Tabs", screen, kTabsBox,
                            {Localization::Get("Exchange"), Localization::Get("Market"), Localization::Get("Store")});
  panel->gojContent = kit::Object("Content", screen, kContentBox);
}

}  // namespace content
