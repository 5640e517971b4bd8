/*
 * Builds the tiles of the shop's two grids and turns a click on a store or market tile into a
 * purchase request. The exchange grid makes its tiles in one pass, the other grid one per frame in
 * a coroutine. A clicked tile opens a detail popup, whose buy button leads to a check of the owned
 * diamonds and then to OnBuyItemEvent, which the grid passes on as OnShopItemBuyEvent. The tile's
 * resource or gear must be set before InstantiateFrame, because the frame made there decides which
 * popup a click opens.
 */
#include "screens/meta/shop/shop_sections.h"

#include <utility>

#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "foundation/popup/alerts.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "screens/hero/gear/addresses.h"
#include "screens/hero/gear/gear_popups.h"
#include "screens/hero/gear/resource_detail.h"

namespace Palvex::GUI::Shop {

namespace {

using GUI::Common::WholeText;

constexpr int32_t kDiamond = Define::Id(Define::Resource::Diamond);

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

// None gives null, which SetEffect takes as nothing to show.
engine::GameObject* EffectObject(const ShopItemLayout1& tile, ShopItemLayout1::Effect effect) {
  switch (effect) {
    case ShopItemLayout1::Effect::Effect1:
      return tile.Effect1.get();
    case ShopItemLayout1::Effect::Effect2:
      return tile.Effect2.get();
    case ShopItemLayout1::Effect::Effect3:
      return tile.Effect3.get();
    case ShopItemLayout1::Effect::None:
      break;
  }
  return nullptr;
}

}  // namespace

// --- ShopItemLayout1 ---

void ShopItemLayout1::Awake() {
  // Effects start hidden, and SetEffect turns on those a tile is given. An effect missing from the
  // content is skipped.
  for (const auto* effect : {&Effect1, &Effect2, &Effect3}) {
    if (*effect) (*effect)->SetActive(false);
  }
}

void ShopItemLayout1::InitUI(int32_t quoteId, const std::string& price, int32_t numDiamond, const std::string& image) {
  shopQuoteId = quoteId;
  // For 80 diamonds in English the title reads "Diamonds x80" and the info line "+80 Diamonds".
  textTitle->SetText(GameData::FormatText(engine::Localization::Get("Diamonds {0}"), {"x" + WholeText(numDiamond)}));
  textPrice->SetText(price);
  textInfo->SetText(GameData::FormatText(engine::Localization::Get("+{0} Diamonds"), {WholeText(numDiamond)}));
  // The previous picture's handle is released before it is overwritten, so filling a tile again
  // does not lose it.
  loadImage.Release();
  loadImage = Palvex::Common::Helper::LoadImage(imageItem.get(), image);
}

void ShopItemLayout1::SetEffect(Effect effect, engine::Vector3 offset) {
  engine::GameObject* shown = EffectObject(*this, effect);
  if (!shown) return;
  shown->SetActive(true);
  engine::Transform* t = shown->transform();
  // The offset is added to the current position, so showing the same effect twice would move it
  // twice.
  t->SetPosition(t->position() + offset);
}

void ShopItemLayout1::OnDestroy() { loadImage.Release(); }

// --- ShopContentLayout1 ---

void ShopContentLayout1::InitUI() {
  // Sized before the loop so that tile i always stands for item i.
  shopItemLayout1s.assign(ShopItems.size(), engine::Ref<ShopItemLayout1>());
  for (size_t i = 0; i < ShopItems.size(); ++i) {
    const GameData::Data::ShopItemForLayout1& item = ShopItems[i];
    auto* tile = engine::Instantiate<ShopItemLayout1>(prfShopItemLayout1, gojViewportContent->transform());
    shopItemLayout1s[i] = tile;
    // Without store product data the price label is left empty.
    tile->InitUI(item.ShopQuoteId, item.IAPProductData ? item.IAPProductData->LocalizedPriceString : std::string(),
                 item.NumDiamond, item.ImageAddress);
    // Decorations go by position in the list; tiles past the end of the table get none.
    if (i >= kExchangeEffects.size()) continue;
    const ExchangeEffect& decoration = kExchangeEffects[i];
    tile->SetEffect(decoration.effect, {0, decoration.offsetY, 0});
    // The second effect keeps its own place, having a zero offset.
    tile->SetEffect(decoration.extra, {});
  }
}

// The screen's tree is the listing's root's: its holder's screen. Popups and the services' fades
// stand in other trees and run on.
void ShopContentLayout1::OnDestroy() { engine::tween::KillUnder(transform()->root()); }

// --- ShopItemLayout2 ---

void ShopItemLayout2::Awake() { SetIsDisable(false); }

void ShopItemLayout2::Start() {
  button->onClick.AddListener(
      [self = engine::Ref<ShopItemLayout2>(this)] {
        if (self) self->OnClick();
      },
      this);
}

// Sets the look and the flag together; OnClick reads the flag. The dimming needs a CanvasGroup on
// the panel and is skipped without one, while the check mark is switched either way.
void ShopItemLayout2::SetIsDisable(bool value) {
  isDisable = value;
  if (auto* group = Panel->GetComponent<engine::CanvasGroup>()) group->SetAlpha(value ? 0.5f : 1.0f);
  imgCheck->gameObject()->SetActive(value);
}

void ShopItemLayout2::SetDiamond(int32_t value) {
  // Kept as a number as well, since BuyCheck compares it with the owned amount.
  diamond = value;
  textPrice->SetText(WholeText(value));
}

// A resource takes precedence over gear. With neither set no frame is made, and a click then opens
// nothing.
void ShopItemLayout2::InstantiateFrame() {
  if (Resource) {
    auto* frame = engine::Instantiate<GUI::Common::ResourceFrame>(prfResourceFrame, gojItemWrp->transform());
    resourceFrame = frame;
    frame->InitUI(Resource->ResourceId, Resource->ResourceSubtypeId, Resource->Amount);
  } else if (Gear) {
    auto* frame = engine::Instantiate<GUI::Common::GearFrame>(prfGearFrame, gojItemWrp->transform());
    gearFrame = frame;
    frame->InitUI(Gear->GearId, Gear->Level, Gear->Quality, 0);
  }
}

void ShopItemLayout2::OnClick() {
  if (isDisable) return;
  // The popup stands apart from the tile and may outlive it, for example when the section is
  // released. Its buy button then does nothing.
  engine::Ref<ShopItemLayout2> self(this);
  if (gearFrame) {
    PopupUICtrl* popup =
        Kordan::Popup::PopupUIBuilder(GUI::Gear::kGearDetailPopup2ForShopAddress).SetCloseOnClickOutside().Show();
    engine::GameObject* content = popup->ContentGO();
    // The popup is filled from the frame's values, so it shows what the tile shows.
    content->GetComponent<GUI::Gear::GearDetailPopup2>()->InitUI(gearFrame->GearId, gearFrame->Level(),
                                                                 gearFrame->Quality, 0);
    content->GetComponent<GUI::Gear::GearDetailPopup2ForShop>()->OnBtnBuyClickEvent.Add(
        [self, shell = engine::Ref<PopupUICtrl>(popup)] {
          if (self) self->BuyCheck(shell.get());
        });
  } else if (resourceFrame) {
    PopupUICtrl* popup =
        Kordan::Popup::PopupUIBuilder(GUI::Bag::kResourceDetailPopupForShopAddress).SetCloseOnClickOutside().Show();
    engine::GameObject* content = popup->ContentGO();
    content->GetComponent<GUI::Bag::ResourceDetailPopup>()->InitUI(resourceFrame->ResourceId,
                                                                   resourceFrame->ResourceSubtypeId,
                                                                   resourceFrame->Amount());
    content->GetComponent<GUI::Bag::ResourceDetailPopupForShop>()->OnBtnBuyClickEvent.Add(
        [self, shell = engine::Ref<PopupUICtrl>(popup)] {
          if (self) self->BuyCheck(shell.get());
        });
  }
}

void ShopItemLayout2::BuyCheck(PopupUICtrl* popup) {
  // Owning exactly the price is enough: at a price of 100, 100 diamonds raise the event and 99
  // bring the message. The detail popup stays open in both cases and is handed to the listener,
  // which decides when to close it.
  if (Resources().GetOwnedResource(kDiamond, 0).Amount >= diamond) {
    OnBuyItemEvent.Invoke(ShopQuoteId, this, popup);
    return;
  }
  GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(Resources().GetMsgDontHaveEnoughResource(kDiamond)).Show();
}

// --- ShopContentLayout2 ---

void ShopContentLayout2::InitUI() {
  // A build still running is stopped first, or two routines would add tiles to the same grid.
  if (initUIRt.IsValid()) StopCoroutine(initUIRt);
  initUIRt = StartCoroutine(InitUIRt());
}

engine::Routine ShopContentLayout2::InitUIRt() {
  building = true;
  shopItemLayout2s.assign(ShopItems.size(), engine::Ref<ShopItemLayout2>());
  engine::Ref<ShopContentLayout2> self(this);
  for (size_t i = 0; i < ShopItems.size(); ++i) {
    // One tile is made at the end of each frame, so 12 items take 12 frames to appear.
    co_await engine::WaitForEndOfFrame{};
    const GameData::Data::ShopItemForLayout2 item = ShopItems[i];
    auto* tile = engine::Instantiate<ShopItemLayout2>(prfShopItemLayout2, gojViewportContent->transform());
    if (i < shopItemLayout2s.size()) shopItemLayout2s[i] = tile;
    tile->ShopQuoteId = item.ShopQuoteId;
    tile->SetDiamond(item.Diamond);
    tile->Resource = item.Resource;
    tile->Gear = item.Gear;
    tile->SetIsDisable(item.IsDisable);
    // Comes after Resource and Gear are set, because it reads them to choose the frame.
    tile->InstantiateFrame();
    tile->OnBuyItemEvent.Add([self](int32_t shopQuoteId, ShopItemLayout2* shopItem, PopupUICtrl* popup) {
      // The tile's own event is passed on unchanged, so the panel listens to the grid alone.
      if (self) self->OnShopItemBuyEvent.Invoke(shopQuoteId, shopItem, popup);
    });
  }
  building = false;
}

// A position outside the list is ignored. Later tiles move down by one, which matches the caller's
// shortened quote list: releasing 1 from A, B, C leaves A, C.
void ShopContentLayout2::ReleaseAt(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= shopItemLayout2s.size()) return;
  // Copied before the erase, since the tile is still needed to destroy its object. An empty slot
  // just leaves the list.
  engine::Ref<ShopItemLayout2> tile = shopItemLayout2s[static_cast<size_t>(i)];
  shopItemLayout2s.erase(shopItemLayout2s.begin() + i);
  if (tile) engine::Destroy(tile->gameObject());
}

}  // namespace Palvex::GUI::Shop
