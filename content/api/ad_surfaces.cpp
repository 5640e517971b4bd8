// The advert surfaces' content: the watch-an-advert widget, the buy-or-watch popup, the advert
// chain popup with its row, and the reward popup. The goods are the item widgets' own templates
// (the reward strip, the resource and gear frames) with the surfaces' adapters beside them.
#include <string>

#include "api/ads/common_ads_ui.h"
#include "api/ads/goods_views.h"
#include "api/ads/popup_ads_view_chain.h"
#include "api/ads/popup_buy_or_watch_ads.h"
#include "content/api/api_content.h"
#include "content/foundation/ui_build.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/scene_components.h"
#include "gamedata/gui/addresses.h"

namespace content {

namespace {

using namespace engine;
using build::kCentre;
using Palvex::GUI::Common::AnimatedScaleButton;
using Palvex::GUI::Common::ButtonEnableDisable;

const Color kPanel = Color::FromBytes(36, 44, 66);
const Color kRow = Color::FromBytes(52, 62, 88);
const Color kGreen = Color::FromBytes(46, 160, 67);
const Color kGrey = Color::FromBytes(110, 110, 110);
const Color kGold = Color::FromBytes(214, 170, 52);

GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                Color colour) {
  GameObject* g = CreateUIObject(name, parent);
  build::Place(g, anchor, position, size);
  g->AddComponent<Image>()->SetColor(colour);
  return g;
}

Image* Icon(const std::string& name, Transform* parent, Vector2 position) {
  auto* image = CreateUIObjectWith<Image>(name, parent);
  build::Place(image->gameObject(), kCentre, position, {96, 96});
  image->SetRaycastTarget(false);
  return image;
}

// A button whose enabled and disabled looks are two child images, under a caption (shown as given).
ButtonEnableDisable* EnableDisableButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                         const std::string& caption) {
  GameObject* g = CreateUIObject(name, parent);
  build::Place(g, kCentre, position, size);
  g->AddComponent<AnimatedScaleButton>();
  auto* looks = g->AddComponent<ButtonEnableDisable>();
  looks->imageEnable = build::Stretched("ImageEnable", g->transform())->AddComponent<Image>();
  looks->imageEnable->SetColor(kGreen);
  looks->imageDisable = build::Stretched("ImageDisable", g->transform())->AddComponent<Image>();
  looks->imageDisable->SetColor(kGrey);
  build::Label("Caption", g->transform(), caption, 36, kCentre, {0, 0}, size);
  return looks;
}

// An item widget's template with the surfaces' adapter of it beside it on its root.
template <class TWidget, class TAdapter>
GameObject* WidgetWithAdapter(const char* address, Transform* parent) {
  GameObject* root = Instantiate(AssetCatalog::FindPrefab(address), parent);
  root->AddComponent<TAdapter>()->frame = root->GetComponent<TWidget>();
  return root;
}

// A chain row's goods: the resource and gear frames of the item widgets.
const Prefab& ResourceFramePrefab() {
  static const Prefab prefab("ResourceFrame", [](Transform* parent) {
    return WidgetWithAdapter<Palvex::GUI::Common::ResourceFrame, Palvex::Ads::ResourceFrameAdapter>(
        kResourceFrameAddress, parent);
  });
  return prefab;
}

const Prefab& GearFramePrefab() {
  static const Prefab prefab("GearFrame", [](Transform* parent) {
    return WidgetWithAdapter<Palvex::GUI::Common::GearFrame, Palvex::Ads::GearFrameAdapter>(kGearFrameAddress, parent);
  });
  return prefab;
}

GameObject* BuildCommonAdsUI(Transform* parent) {
  GameObject* root = Box("CommonAdsUI", parent, kCentre, {0, 0}, {640, 240}, kRow);
  auto* ui = root->AddComponent<Palvex::Ads::CommonAdsUI>();
  ui->imageReward = Icon("ImageReward", root->transform(), {-230, 30});
  ui->textAmountReward = build::Label("TextAmountReward", root->transform(), "", 40, kCentre, {-90, 30}, {180, 80});
  ui->textRemainedViewQuota =
      build::Label("TextRemainedViewQuota", root->transform(), "", 30, kCentre, {-120, -70}, {360, 60});
  ui->buttonClickAds =
      EnableDisableButton("ButtonClickAds", root->transform(), {180, 0}, {220, 110}, Localization::Get("Watch"));
  return root;
}

GameObject* BuildPopupBuyOrWatch(Transform* parent) {
  GameObject* root = Box("PopupBuyOrWatchAdsToGetResource", parent, kCentre, {0, 0}, {1200, 720}, kPanel);
  auto* popup = root->AddComponent<Palvex::Ads::PopupBuyOrWatchAdsToGetResource>();
  popup->textTitle = build::Label("TextTitle", root->transform(), "", 56, {0.5f, 1}, {0, -70}, {1100, 90});

  // The store side.
  popup->imgResources.emplace_back(Icon("ImageResourceBuy", root->transform(), {-300, 110}));
  popup->textAmountPerBuy = build::Label("TextAmountPerBuy", root->transform(), "", 40, kCentre, {-300, 10}, {300, 70});
  GameObject* buy = Box("BtnBuy", root->transform(), kCentre, {-300, -140}, {320, 120}, kGold);
  popup->btnBuy = buy->AddComponent<AnimatedScaleButton>();
  auto* price = buy->AddComponent<Palvex::GUI::Common::ButtonWithResource>();
  price->gojResource = Icon("ImageDiamond", buy->transform(), {-90, 0})->gameObject();
  price->textResourceAmount = build::Label("TextPrice", buy->transform(), "", 40, kCentre, {40, 0}, {200, 100});

  // The advert side.
  popup->imgResources.emplace_back(Icon("ImageResourceAds", root->transform(), {300, 110}));
  popup->textAmountPerAdsView =
      build::Label("TextAmountPerAdsView", root->transform(), "", 40, kCentre, {300, 10}, {300, 70});
  popup->textRemainedView = build::Label("TextRemainedView", root->transform(), "", 30, kCentre, {300, -50}, {400, 60});
  popup->btnWatchAds =
      EnableDisableButton("BtnWatchAds", root->transform(), {300, -140}, {320, 120}, Localization::Get("Watch"))
          ->GetComponent<Button>();
  return root;
}

GameObject* BuildChainRow(Transform* parent) {
  GameObject* root = Box("PopupAdsViewChainRow", parent, kCentre, {0, 0}, {1000, 190}, kRow);
  auto* row = root->AddComponent<Palvex::Ads::PopupAdsViewChainRow>();
  // Room for three frames of 160 × 160.
  GameObject* goods = CreateUIObject("ResourceWrp", root->transform());
  build::Place(goods, {0, 0.5f}, {330, 0}, {620, 170});
  auto* layout = goods->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(10);
  layout->SetChildAlignment(TextAnchor::MiddleLeft);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  row->resourceWrp = goods->transform();
  row->prfResourceFrame = ResourceFramePrefab();
  row->prfGearFrame = GearFramePrefab();
  row->txtClaimed =
      build::Label("TxtClaimed", root->transform(), Localization::Get("Claimed"), 40, kCentre, {-120, 0}, {400, 100})
          ->gameObject();
  row->btnAds = EnableDisableButton("BtnAds", root->transform(), {360, 0}, {220, 110}, Localization::Get("Watch"));
  GameObject* arrow = Box("ArrowDown", root->transform(), {0.5f, 0}, {0, -10}, {40, 20}, kGold);
  arrow->GetComponent<Image>()->SetRaycastTarget(false);
  row->gojArrowDown = arrow;
  return root;
}

GameObject* BuildPopupAdsViewChain(Transform* parent) {
  GameObject* root = Box("PopupAdsViewChainReward", parent, kCentre, {0, 0}, {1160, 900}, kPanel);
  build::Label("Title", root->transform(), Localization::Get("Watch ads to get rewards"), 52, {0.5f, 1}, {0, -60},
               {1100, 90});
  GameObject* view = CreateUIObject("ScrollView", root->transform());
  build::Place(view, kCentre, {0, -50}, {1080, 740});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  GameObject* content = CreateUIObject("Content", view->transform());
  RectTransform* contentRect = build::Place(content, {0.5f, 1}, {0, 0}, {1080, 0});
  contentRect->SetPivot({0.5f, 1});
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(30);
  layout->SetPadding(RectOffset{40, 40, 10, 10});
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(contentRect);

  auto* popup = root->AddComponent<Palvex::Ads::PopupAdsViewChain>();
  popup->scrollRect = scroll;
  popup->prfAdsViewChainRow = Prefab("PopupAdsViewChainRow", BuildChainRow);
  return root;
}

GameObject* BuildYouGotReward(Transform* parent) {
  GameObject* root = Box("YouGotReward", parent, kCentre, {0, 0}, {1100, 560}, kPanel);
  root->AddComponent<Palvex::Common::YouGotReward>();
  build::Label("Title", root->transform(), Localization::Get("You got"), 56, {0.5f, 1}, {0, -70}, {1000, 90});
  GameObject* strip = Instantiate(AssetCatalog::FindPrefab(kRewardHorizontalScrollViewAddress), root->transform());
  strip->SetName("RewardStrip");
  build::Place(strip, kCentre, {0, 20}, {1000, 180});
  strip->AddComponent<Palvex::Ads::RewardStripAdapter>()->strip =
      strip->GetComponent<Palvex::GUI::Common::RewardHorizontalScrollView>();
  GameObject* ok = Box("BtnOK", root->transform(), {0.5f, 0}, {0, 100}, {300, 110}, kGreen);
  ok->AddComponent<AnimatedScaleButton>();
  ok->AddComponent<Palvex::GUI::Common::ButtonClosePopup>();
  build::Label("Caption", ok->transform(), Localization::Get("OK"), 40, kCentre, {0, 0}, {280, 100});
  return root;
}

}  // namespace

const Prefab& CommonAdsUIPrefab() {
  static const Prefab prefab("CommonAdsUI", BuildCommonAdsUI);
  return prefab;
}

void RegisterAdSurfaceContent() {
  // The goods are the item widgets' templates.
  RegisterItemWidgetContent();
  AssetCatalog::RegisterPrefab(Palvex::Ads::kPopupBuyOrWatchAdsToGetResourceAddress,
                               Prefab("GUI_PopupBuyOrWatchAdsToGetResource", BuildPopupBuyOrWatch));
  AssetCatalog::RegisterPrefab(Palvex::Ads::kPopupAdsViewChainAddress,
                               Prefab("PopupAdsViewChainReward", BuildPopupAdsViewChain));
  AssetCatalog::RegisterPrefab(Palvex::Ads::kYouGotRewardAddress, Prefab("YouGotReward", BuildYouGotReward));
}

}  // namespace content
