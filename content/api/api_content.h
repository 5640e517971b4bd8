// The authored content of the game API layer, as builders registered under their addresses:
//  - the guest-login panel "LoginPanel.prefab" (a LoginPanel with its sign-in and guest buttons);
//  - the advert surfaces: the buy-or-watch popup "GUI_PopupBuyOrWatchAdsToGetResource.prefab", the
//    advert chain popup "PopupAdsViewChainReward.prefab" (its row template inside), and the reward
//    popup "YouGotReward.prefab" (the item widgets' reward strip; the chain row's goods are their
//    resource and gear frames, so registering this content registers the item widgets' templates);
//  - the watch-an-advert widget CommonAdsUI, a template without an address for the screens that
//    place one inside a popup.
// The addresses are in api/ads/addresses.h. The advert and analytics services are scene objects
// placed by InstantiateApiServices.
#pragma once

namespace engine {
class Prefab;
}

namespace content {

// Registers the builders (again harmlessly).
void RegisterApiContent();

// The template of the watch-an-advert widget.
const engine::Prefab& CommonAdsUIPrefab();

// Places the services that stand in the loading scene: VideoAdsManager and AnalyticsManager (each
// a scene object that survives scene loads; a second call makes copies that remove themselves).
void InstantiateApiServices();

// Internal to the API content.
void RegisterAdSurfaceContent();

}  // namespace content
