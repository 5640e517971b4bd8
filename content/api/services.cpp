// The advert and analytics services' scene objects.
#include "api/ads/video_ads_manager.h"
#include "api/analytics/analytics_manager.h"
#include "content/api/api_content.h"
#include "engine/core/game_object.h"

namespace content {

void InstantiateApiServices() {
  engine::GameObject::Create("VideoAdsManager")->AddComponent<Palvex::Ads::VideoAdsManager>();
  engine::GameObject::Create("AnalyticsManager")->AddComponent<Palvex::Analytics::AnalyticsManager>();
}

}  // namespace content
