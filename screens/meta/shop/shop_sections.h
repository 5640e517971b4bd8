// The shop's section contents and their tiles. The shop screen (shop_panel.h) creates one section
// for the tab it shows, fills its ShopItems and calls InitUI.
//
//   section              tab                        tile
//   ShopContentLayout1   0, exchange (diamond packs) ShopItemLayout1
//   ShopContentLayout2   1, market and 2, store      ShopItemLayout2
//
// The exchange listing makes every tile at once: title "Diamonds {0}" with "x" and the pack's
// diamonds, the line "+{0} Diamonds", the price text of the pack's product as written, the pack's
// picture; the first seven tiles carry the decorations of kExchangeEffects. Destroying the listing
// (a tab switch, leaving the shop) stops the tweens bound to the shop screen's own tree and
// nothing else of the app (popups elsewhere and the audio service's fades run on).
//
// The grid makes one tile a frame, at the end of each frame, in the order of ShopItems. A tile
// shows its offer's resource frame, or else its gear frame (an offer with both shows the
// resource), and its price; a disabled tile (bought in this market cycle) is dimmed to half, shows
// its check mark and ignores taps. A tap on an enabled tile opens the detail popup of what it
// offers ("GearDetailPopup2 (For Shop)" or "ResourceDetailPopup (For Shop)", closing on a tap
// outside); each press of that popup's buy button compares the owned diamonds with the price:
// enough raises the tile's OnBuyItemEvent, which the grid forwards as OnShopItemBuyEvent (quote
// id, tile, popup); too few shows the error toast "You don't have enough {0}" with the diamond's
// name and leaves the popup open. The popup is closed by the screen's purchase, not by the tile.
//
// ReleaseAt(i) takes tile i out of the grid (the tiles behind it move one place down) and destroys
// it; ShopItems stays as it was. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/data/shop.h"
#include "gamedata/gui/common/gear_resource_frames.h"

namespace Palvex::GUI::Shop {

using Kordan::Popup::PopupUICtrl;

class ShopItemLayout1 : public engine::Component {
 public:
  enum class Effect : int32_t { None = 0, Effect1 = 1, Effect2 = 2, Effect3 = 3 };

  // Set in the content.
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textInfo;
  engine::Ref<engine::Image> imageItem;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::GameObject> Effect1;
  engine::Ref<engine::GameObject> Effect2;
  engine::Ref<engine::GameObject> Effect3;

  Palvex::Common::Helper::SpriteHandle loadImage;

  int32_t ShopQuoteId() const { return shopQuoteId; }

  void InitUI(int32_t shopQuoteId, const std::string& price, int32_t numDiamond, const std::string& image);
  // Shows one decoration, moved by `offset` in world units; None shows nothing.
  void SetEffect(Effect effect, engine::Vector3 offset);

  // Hides the decorations.
  void Awake() override;
  // Releases the picture.
  void OnDestroy() override;

 private:
  int32_t shopQuoteId = 0;
};

// The decorations of the exchange tiles by position; positions from kExchangeEffects.size() on
// get none.
struct ExchangeEffect {
  ShopItemLayout1::Effect effect;
  float offsetY;
  // A second decoration, shown in place.
  ShopItemLayout1::Effect extra;
};
inline constexpr std::array<ExchangeEffect, 7> kExchangeEffects = {{
    {ShopItemLayout1::Effect::Effect2, -0.1f, ShopItemLayout1::Effect::None},
    {ShopItemLayout1::Effect::Effect2, -0.1f, ShopItemLayout1::Effect::None},
    {ShopItemLayout1::Effect::Effect2, 0.5f, ShopItemLayout1::Effect::Effect1},
    {ShopItemLayout1::Effect::Effect2, 0.5f, ShopItemLayout1::Effect::None},
    {ShopItemLayout1::Effect::Effect3, 0, ShopItemLayout1::Effect::None},
    {ShopItemLayout1::Effect::Effect3, 0, ShopItemLayout1::Effect::Effect1},
    {ShopItemLayout1::Effect::Effect3, 0, ShopItemLayout1::Effect::Effect1},
}};

class ShopContentLayout1 : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::GameObject> gojViewportContent;
  engine::Prefab prfShopItemLayout1;

  // Set by the screen before InitUI.
  std::vector<GameData::Data::ShopItemForLayout1> ShopItems;
  // The tiles, in the order and number of ShopItems.
  std::vector<engine::Ref<ShopItemLayout1>> shopItemLayout1s;

  void InitUI();

  void OnDestroy() override;
};

class ShopItemLayout2 : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::GameObject> gojItemWrp;
  engine::Ref<engine::Text> textPrice;
  // Carries a canvas group.
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::Image> imgCheck;
  engine::Ref<engine::Button> button;
  engine::Prefab prfGearFrame;
  engine::Prefab prfResourceFrame;

  // The frame made by InstantiateFrame, at most one of the two.
  engine::Ref<GUI::Common::GearFrame> gearFrame;
  engine::Ref<GUI::Common::ResourceFrame> resourceFrame;

  // A purchase request: (quote id, this tile, the detail popup it came from).
  engine::Event<int32_t, ShopItemLayout2*, PopupUICtrl*> OnBuyItemEvent;

  int32_t ShopQuoteId = 0;
  std::optional<GameData::Data::Resource> Resource;
  std::optional<GameData::Data::Gear> Gear;

  bool IsDisable() const { return isDisable; }
  // Dims the panel to half and shows the check mark when disabled; full and no mark otherwise.
  void SetIsDisable(bool value);
  int32_t Diamond() const { return diamond; }
  // Writes the price in plain digits.
  void SetDiamond(int32_t value);

  // The resource frame for an offered resource, else the gear frame for an offered gear, else none.
  void InstantiateFrame();
  // The tile's tap: the detail popup of the offer unless the tile is disabled.
  void OnClick();
  // A press of the detail popup's buy button.
  void BuyCheck(PopupUICtrl* popup);

  void Awake() override;
  void Start() override;

 private:
  bool isDisable = false;
  int32_t diamond = 0;
};

class ShopContentLayout2 : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::GameObject> gojViewportContent;
  engine::Prefab prfShopItemLayout2;

  // Set by the screen before InitUI.
  std::vector<GameData::Data::ShopItemForLayout2> ShopItems;
  // One place per entry of ShopItems; empty until that tile is made.
  std::vector<engine::Ref<ShopItemLayout2>> shopItemLayout2s;

  engine::Event<int32_t, ShopItemLayout2*, PopupUICtrl*> OnShopItemBuyEvent;

  // Starts the tile-building routine.
  void InitUI();
  // Takes tile i out (order kept) and destroys it; nothing for a position the grid does not hold.
  void ReleaseAt(int32_t i);
  // While the routine still has tiles to make.
  bool IsBuilding() const { return building; }

 private:
  engine::Routine InitUIRt();

  engine::Coroutine initUIRt;
  bool building = false;
};

}  // namespace Palvex::GUI::Shop
