/*
 * Collects a map's routes once on waking, then looks them up by name for the spawn points, with
 * the first match winning.
 */
#include "battle/td/map/map_route.h"

#include <algorithm>
#include <cctype>

#include "engine/base/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/media/particles.h"

namespace Palvex::TDBattle {

namespace {
std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

engine::LineRenderer* MapRoute::Line() const { return GetComponent<engine::LineRenderer>(); }

void MapRouteManager::Awake() {
  mapRoutes.clear();
  for (MapRoute* r : GetComponentsInChildren<MapRoute>()) mapRoutes.emplace_back(r);
}

MapRoute* MapRouteManager::GetMapRouteByName(const std::string& mapRouteName) const {
  const std::string wanted = Lower(mapRouteName);
  for (const auto& r : mapRoutes) {
    if (r && Lower(r->MapRouteName()) == wanted) return r.get();
  }
  // MapSource catches this and counts the group as released.
  throw engine::Exception("Not have maproutename " + mapRouteName);
}

}  // namespace Palvex::TDBattle
