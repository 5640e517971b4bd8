// The advert surfaces' content: the watch-an-advert widget, the buy-or-watch popup, the advert
// chain popup with its row, and the reward popup. The goods are the item widgets' own templates
// (the reward strip, the resource and gear frames) with the surfaces' adapters beside them.
#include <string>

#include "api/ads/common_ads_ui.h"
#include "api/ads/goods_views.h"
#include "api/ads/popup_ads_view_chain.h"
#include "api/ads/popup_buy_or_watch_ads.h"
#include "content/api/api_content.h"
#include "content/gamedata/gamedata_content.h"
#include "content/kit/kit.h"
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
using namespace anchor;
using Palvex::GUI::Common::AnimatedScaleButton;
using Palvex::GUI::Common::ButtonEnableDisable;

constexpr Vector2 kIconSize{96, 96};
constexpr style::ButtonStyle kBuyButton = style::kPopupButton.Sized({320, 120}).Coloured(style::kGold);

// The position is an offset from the parent's centre; the size is fixed, so pictures of goods
// match across the surfaces.
Image* Icon(const std::string& name, Transform* parent, Vector2 position) {
  return kit::Picture(name, parent, {kCentre, position, kIconSize});
}

// An item widget's template with the surfaces' adapter of it beside it on its root.
template <class TWidget, class TAdapter>
GameObject* WidgetWithAdapter(const char* address, Transform* parent) {
  // The template must already be registered under the address and carry TWidget on its root,
  // because the adapter's reference is looked up there and not among the children.
  GameObject* root = Instantiate(AssetCatalog::FindPrefab(address), parent);
  root->AddComponent<TAdapter>()->frame = root->GetComponent<TWidget>();
  return root;
}

// A chain row's goods: the resource and gear frames of the item widgets.
const Prefab& ResourceFramePrefab() {
  // Made on the first call and kept for the rest of the process, so the returned reference stays
  // valid.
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

// The amount and quota labels start empty and are reached through the component's fields, while
// the button's caption is looked up as the builder runs, in the language current at that moment.
// The icon ends at x = -182 and the amount label starts at -180, so widening either one makes them
// overlap.
GameObject* BuildCommonAdsUI(Transform* parent) {
  GameObject* root = kit::Panel("CommonAdsUI", parent, {kCentre, {0, 0}, {640, 240}}, style::kRow)->gameObject();
  auto* ui = root->AddComponent<Palvex::Ads::CommonAdsUI>();
  ui->imageReward = Icon("ImageReward", root->transform(), {-230, 30});
  ui->textAmountReward =
      kit::Label("TextAmountReward", root->transform(), "", style::kBody, {kCentre, {-90, 30}, {180, 80}});
  ui->textRemainedViewQuota =
      kit::Label("TextRemainedViewQuota", root->transform(), "", style::kSmall, {kCentre, {-120, -70}, {360, 60}});
  ui->buttonClickAds = kit::EnableDisableButton("ButtonClickAds", root->transform(), Localization::Get("Watch"),
                                                style::kWatchButton, {kCentre, {180, 0}});
  return root;
}

// Two mirrored halves, the store at x = -300 and the advert at x = 300. Both buttons are 320 wide,
// so they cover -460 to -140 and 140 to 460 inside a panel that reaches 600 either way.
GameObject* BuildPopupBuyOrWatch(Transform* parent) {
  GameObject* root =
      kit::Panel("PopupBuyOrWatchAdsToGetResource", parent, {kCentre, {0, 0}, {1200, 720}}, style::kPanel)
          ->gameObject();
  auto* popup = root->AddComponent<Palvex::Ads::PopupBuyOrWatchAdsToGetResource>();
  popup->textTitle = kit::Label("TextTitle", root->transform(), "", style::kTitle, {kTop, {0, -70}, {1100, 90}});

  // The store side.
  popup->imgResources.emplace_back(Icon("ImageResourceBuy", root->transform(), {-300, 110}));
  popup->textAmountPerBuy =
      kit::Label("TextAmountPerBuy", root->transform(), "", style::kBody, {kCentre, {-300, 10}, {300, 70}});
  // The caption stays empty because the diamond and the price label placed inside the button take
  // its place.
  popup->btnBuy =
      kit::CaptionButton<AnimatedScaleButton>("BtnBuy", root->transform(), "", kBuyButton, {kCentre, {-300, -140}});
  GameObject* buy = popup->btnBuy->gameObject();
  auto* price = buy->AddComponent<Palvex::GUI::Common::ButtonWithResource>();
  price->gojResource = Icon("ImageDiamond", buy->transform(), {-90, 0})->gameObject();
  price->textResourceAmount =
      kit::Label("TextPrice", buy->transform(), "", style::kBody, {kCentre, {40, 0}, {200, 100}});

  // The advert side.
  popup->imgResources.emplace_back(Icon("ImageResourceAds", root->transform(), {300, 110}));
  popup->textAmountPerAdsView =
      kit::Label("TextAmountPerAdsView", root->transform(), "", style::kBody, {kCentre, {300, 10}, {300, 70}});
  popup->textRemainedView =
      kit::Label("TextRemainedView", root->transform(), "", style::kSmall, {kCentre, {300, -50}, {400, 60}});
  // This popup's field takes the plain Button, so it is fetched from the object that the helper
  // made.
  popup->btnWatchAds = kit::EnableDisableButton("BtnWatchAds", root->transform(), Localization::Get("Watch"),
                                                style::kWatchButton.Sized({320, 120}), {kCentre, {300, -140}})
                           ->GetComponent<Button>();
  return root;
}

GameObject* BuildChainRow(Transform* parent) {
  GameObject* root =
      kit::Panel("PopupAdsViewChainRow", parent, {kCentre, {0, 0}, {1000, 190}}, style::kRow)->gameObject();
  auto* row = root->AddComponent<Palvex::Ads::PopupAdsViewChainRow>();
  // Room for three frames of 160 × 160.
  GameObject* goods = kit::Object("ResourceWrp", root->transform(), {kLeft, {330, 0}, {620, 170}});
  // Three frames with two gaps take 3 * 160 + 2 * 10 = 500 of the 620 available. A fourth would
  // need 670 and run over.
  auto* layout = goods->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(10);
  layout->SetChildAlignment(TextAnchor::MiddleLeft);
  // Without this the spare width would be shared out among the frames, and a row of one or two
  // goods would no longer sit packed at the left.
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  // The wrapper starts empty: the row is given the place for its goods and the two frame prefabs,
  // and no frame is created here.
  row->resourceWrp = goods->transform();
  row->prfResourceFrame = ResourceFramePrefab();
  row->prfGearFrame = GearFramePrefab();
  // The claimed text and the advert button are both present in a newly built row; this builder
  // does not choose between them.
  row->txtClaimed = kit::Label("TxtClaimed", root->transform(), Localization::Get("Claimed"), style::kBody,
                               {kCentre, {-120, 0}, {400, 100}})
                        ->gameObject();
  row->btnAds = kit::EnableDisableButton("BtnAds", root->transform(), Localization::Get("Watch"), style::kWatchButton,
                                         {kCentre, {360, 0}});
  // Set 10 below the row's bottom edge, outside the row itself. The list's spacing of 30 leaves
  // room for it, so a smaller spacing would push the arrow into the next row.
  row->gojArrowDown =
      kit::Picture("ArrowDown", root->transform(), {kBottom, {0, -10}, {40, 20}}, style::kGold)->gameObject();
  return root;
}

// Builds an empty list and hands the popup the row prefab to fill it with. The view covers y from
// -420 to 320 and the title starts at 345, so the two stay clear of each other.
GameObject* BuildPopupAdsViewChain(Transform* parent) {
  GameObject* root =
      kit::Panel("PopupAdsViewChainReward", parent, {kCentre, {0, 0}, {1160, 900}}, style::kPanel)->gameObject();
  kit::Label("Title", root->transform(), Localization::Get("Watch ads to get rewards"), style::kListTitle,
             {kTop, {0, -60}, {1100, 90}});
  GameObject* view = kit::Object("ScrollView", root->transform(), {kCentre, {0, -50}, {1080, 740}});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  GameObject* content = CreateUIObject("Content", view->transform());
  // The height starts at 0 and the fitter below sets it from the rows. The pivot on the top edge
  // makes the content grow downwards, so the first row stays at the top of the view however many
  // follow.
  RectTransform* contentRect = kit::Place(content, {kTop, {}, {1080, 0}});
  contentRect->SetPivot({0.5f, 1});
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(30);
  // Side padding of 40 + 40 leaves 1000 of the 1080 width, which is the width of a chain row. With
  // rows 190 high, three need 570 + 60 + 20 = 650 and fit the view of 740; four need 870 and
  // scroll.
  layout->SetPadding(RectOffset{40, 40, 10, 10});
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->SetContent(contentRect);

  auto* popup = root->AddComponent<Palvex::Ads::PopupAdsViewChain>();
  popup->scrollRect = scroll;
  popup->prfAdsViewChainRow = Prefab("PopupAdsViewChainRow", BuildChainRow);
  return root;
}

GameObject* BuildYouGotReward(Transform* parent) {
  GameObject* root = kit::Frame("YouGotReward", parent, {1100, 560}, Localization::Get("You got")).root;
  root->AddComponent<Palvex::Common::YouGotReward>();
  GameObject* strip = Instantiate(AssetCatalog::FindPrefab(kRewardHorizontalScrollViewAddress), root->transform());
  // Gives the copy a fixed name in this popup in place of the one it got from the template.
  strip->SetName("RewardStrip");
  kit::Place(strip, {kCentre, {0, 20}, {1000, 180}});
  // The adapter sits on the strip's own object, so the strip component is found on the same root
  // that was just instantiated.
  strip->AddComponent<Palvex::Ads::RewardStripAdapter>()->strip =
      strip->GetComponent<Palvex::GUI::Common::RewardHorizontalScrollView>();
  // No click handler is wired here: closing is left to the ButtonClosePopup component on the
  // button's object.
  kit::CaptionButton<AnimatedScaleButton>("BtnOK", root->transform(), Localization::Get("OK"),
                                          style::kPopupButton.Sized({300, 110}), {kBottom, {0, 100}})
      ->gameObject()
      ->AddComponent<Palvex::GUI::Common::ButtonClosePopup>();
  return root;
}

}  // namespace

// This widget has no registered address, unlike the three popups below; other code gets it by
// calling this function and places it in its own layout.
const Prefab& CommonAdsUIPrefab() {
  static const Prefab prefab("CommonAdsUI", BuildCommonAdsUI);
  return prefab;
}

// Must run before any of these surfaces is instantiated, since they are found by address.
void RegisterAdSurfaceContent() {
  // The goods are the item widgets' templates.
  RegisterItemWidgetContent();
  // Registering the item widgets comes first because the builders look up the reward strip and the
  // frames by address, and a lookup before that would find no template.
  AssetCatalog::RegisterPrefab(Palvex::Ads::kPopupBuyOrWatchAdsToGetResourceAddress,
                               Prefab("GUI_PopupBuyOrWatchAdsToGetResource", BuildPopupBuyOrWatch));
  AssetCatalog::RegisterPrefab(Palvex::Ads::kPopupAdsViewChainAddress,
                               Prefab("PopupAdsViewChainReward", BuildPopupAdsViewChain));
  AssetCatalog::RegisterPrefab(Palvex::Ads::kYouGotRewardAddress, Prefab("YouGotReward", BuildYouGotReward));
}

}  // namespace content
