// The markers of a tower-defence map (one map background asset): the root's MapBackground, and
// the routes with their manager. A route is a polyline (the line renderer on the route's object)
// named on the map; monsters walk its points from a spawn point into a goal point's trigger.
// Routes are always active; the manager collects the active ones among its descendants when it
// wakes and finds one by name ignoring case.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class LineRenderer;
}

namespace Palvex::TDBattle {

// Marks the root of a map background asset.
class MapBackground : public engine::Component {};

class MapRoute : public engine::Component {
 public:
  // Set in the map.
  std::string mapRouteName;

  const std::string& MapRouteName() const { return mapRouteName; }
  // The polyline on the route's object.
  engine::LineRenderer* Line() const;
};

class MapRouteManager : public engine::Component {
 public:
  // The first route whose name in lower case equals `mapRouteName` in lower case; an error
  // "Not have maproutename <name>" when there is none.
  MapRoute* GetMapRouteByName(const std::string& mapRouteName) const;
  const std::vector<engine::Ref<MapRoute>>& MapRoutes() const { return mapRoutes; }

  void Awake() override;

 private:
  std::vector<engine::Ref<MapRoute>> mapRoutes;
};

}  // namespace Palvex::TDBattle
