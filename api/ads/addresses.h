// The addresses of the advert surfaces.
// In `content::`, the namespace of every content address (docs/architecture.md, Content addresses).
#pragma once

namespace content {

inline constexpr const char* kYouGotRewardAddress = "YouGotReward.prefab";
inline constexpr const char* kPopupAdsViewChainAddress = "PopupAdsViewChainReward.prefab";
inline constexpr const char* kPopupBuyOrWatchAdsToGetResourceAddress = "GUI_PopupBuyOrWatchAdsToGetResource.prefab";

}  // namespace content
