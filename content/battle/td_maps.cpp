// The six tower-defence maps. Every map lies on the plane y = 0 between x = -12 (spawn points) and
// x = 12 (goal points); a route runs from its spawn point through a few turns to the centre of its
// goal point, whose trigger (radius 1.5 around a point 1 unit up) a walking monster enters before
// it reaches the route's last point.
#include <string>
#include <utility>
#include <vector>

#include "battle/core/addresses.h"
#include "battle/core/battle_define.h"
#include "battle/td/deploy/map_pedestal_manager.h"
#include "battle/td/map/map_route.h"
#include "battle/td/map/map_sink.h"
#include "battle/td/map/map_source.h"
#include "content/battle/battle_content.h"
#include "content/battle/builders.h"
#include "engine/content/assets.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"

namespace content {

namespace {

using engine::Vector3;
using Palvex::Define::PhysicsLayer;

using MapLayout = TDMapLayout;
using Point = TDMapLayout::Point;
using Route = TDMapLayout::Route;

// The trigger's centre sits 1 unit above the goal, so on the ground the sphere reaches sqrt(1.5² -
// 1²), about 1.12 units, from the goal point. A radius of 1 or less would leave no such margin at
// ground level.
constexpr float kSinkRadius = 1.5f;

// The five pedestals every map has.
const std::vector<Point> kPedestals = {{"Pedestal1", {-6, 0, 1}},
                                       {"Pedestal2", {-2, 0, 4}},
                                       {"Pedestal3", {2, 0, -4}},
                                       {"Pedestal4", {6, 0, 0}},
                                       {"Pedestal5", {0, 0, 0.5f}}};

// Maps 1 (one road), 2 (two roads to one goal), 3 (two goals, three roads) and 4 to 6 (three
// spawn points, two goals, four roads); the middle turns shift a little from map to map.
MapLayout Roads(int mapId) {
  // Grows by 0.5 per map: 0.5 on map 2, 1.5 on map 4 and 2.5 on map 6. Maps 1 and 3 have fixed
  // turns and ignore it.
  const float bend = 0.5f * static_cast<float>(mapId - 1);
  switch (mapId) {
    case 1:
      return {"Map_01",
              {{"Source1", {-12, 0, 0}}},
              {{"Sink1", {12, 0, 0}}},
              {{"Route1", {{-12, 0, 0}, {-6, 0, 4}, {0, 0, -2}, {6, 0, 3}, {12, 0, 0}}}}};
    case 2:
      return {"Map_02",
              {{"Source1", {-12, 0, 4}}, {"Source2", {-12, 0, -4}}},
              {{"Sink1", {12, 0, 0}}},
              {{"Route1", {{-12, 0, 4}, {-4, 0, 5 + bend}, {4, 0, 2}, {12, 0, 0}}},
               {"Route2", {{-12, 0, -4}, {-4, 0, -5 - bend}, {4, 0, -2}, {12, 0, 0}}}}};
    // Two roads leave Source1 here: Route1 stays on its own side, while Route3 crosses z = 0 and
    // joins Route2 at Sink2. Source2 feeds Route2 alone.
    case 3:
      return {"Map_03",
              {{"Source1", {-12, 0, 4}}, {"Source2", {-12, 0, -4}}},
              {{"Sink1", {12, 0, 4}}, {"Sink2", {12, 0, -4}}},
              {{"Route1", {{-12, 0, 4}, {0, 0, 6}, {12, 0, 4}}},
               {"Route2", {{-12, 0, -4}, {0, 0, -6}, {12, 0, -4}}},
               {"Route3", {{-12, 0, 4}, {-2, 0, 2}, {4, 0, -2}, {12, 0, -4}}}}};
    // Any id other than 1 to 3 lands here. The bend pushes only the two outer roads outwards, so
    // Route1 turns at z = 8.5 on map 4 and at z = 9.5 on map 6, while the two roads from Source2
    // stay put. The single "0" in the name gives two digits only for ids below 10.
    default: {
      const std::string name = "Map_0" + std::to_string(mapId);
      return {name,
              {{"Source1", {-12, 0, 6}}, {"Source2", {-12, 0, 0}}, {"Source3", {-12, 0, -6}}},
              {{"Sink1", {12, 0, 4}}, {"Sink2", {12, 0, -4}}},
              {{"Route1", {{-12, 0, 6}, {0, 0, 7 + bend}, {12, 0, 4}}},
               {"Route2", {{-12, 0, 0}, {0, 0, 2}, {12, 0, 4}}},
               {"Route3", {{-12, 0, 0}, {0, 0, -2}, {12, 0, -4}}},
               {"Route4", {{-12, 0, -6}, {0, 0, -7 - bend}, {12, 0, -4}}}}};
    }
  }
}

// Completes the roads with the shared pedestals. The ground size is not set here, so it keeps the
// value TDMapLayout gives it.
MapLayout Layout(int mapId) {
  MapLayout layout = Roads(mapId);
  layout.pedestals = kPedestals;
  return layout;
}

// Without `local` the child sits at its parent's origin. The group objects of a map rely on this:
// their children's local positions are then the layout's coordinates unchanged.
engine::GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 local = {}) {
  engine::GameObject* g = engine::GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(local);
  return g;
}

}  // namespace

// Builds one group object per kind of part under a root named after the layout, and returns the
// root. Positions are local throughout, so the whole map moves with `parent`.
engine::GameObject* BuildTDMap(const TDMapLayout& layout, engine::Transform* parent) {
  using namespace Palvex::TDBattle;
  engine::GameObject* root = engine::GameObject::Create(layout.name, parent);
  root->AddComponent<MapBackground>();

  engine::GameObject* ground = Child("Ground", root->transform());
  ground->SetLayer(static_cast<int>(PhysicsLayer::Ground));
  auto* groundBox = ground->AddComponent<engine::BoxCollider>();
  groundBox->SetSize(layout.groundSize);
  // Puts the top face of a box 1 unit high at y = 0, the plane the routes run on. A layout with
  // another ground height needs a matching centre, minus half that height.
  groundBox->SetCenter({0, -0.5f, 0});

  engine::GameObject* routes = Child("Routes", root->transform());
  auto* routeManager = routes->AddComponent<MapRouteManager>();
  for (const Route& r : layout.routes) {
    engine::GameObject* g = Child(r.name, routes->transform());
    auto* line = g->AddComponent<engine::LineRenderer>();
    // The points are read relative to the route object, which stays at the map's origin, so the
    // line follows the map wherever its parent places it.
    line->SetUseWorldSpace(false);
    line->SetPositions(r.points);
    g->AddComponent<MapRoute>()->mapRouteName = r.name;
  }

  engine::GameObject* sources = Child("Sources", root->transform());
  auto* sourceManager = sources->AddComponent<MapSourceManager>();
  // The sources need the route manager, which is why the routes group is built before this one.
  sourceManager->mapRouteManager = routeManager;
  for (const Point& p : layout.sources) {
    Child(p.name, sources->transform(), p.position)->AddComponent<MapSource>()->mapSourceName = p.name;
  }

  engine::GameObject* sinks = Child("Sinks", root->transform());
  sinks->AddComponent<MapSinkManager>();
  for (const Point& p : layout.sinks) {
    engine::GameObject* g = Child(p.name, sinks->transform(), p.position);
    auto* trigger = g->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kSinkRadius);
    trigger->SetCenter({0, 1, 0});
    trigger->SetIsTrigger(true);
    auto* sink = g->AddComponent<MapSink>();
    sink->mapSinkName = p.name;
    // The crystal hangs 0.5 above the trigger's centre, so its origin lies inside the trigger
    // sphere.
    sink->gojCrystal = Child("Crystal", g->transform(), {0, 1.5f, 0});
  }

  engine::GameObject* pedestals = Child("Pedestals", root->transform());
  for (const Point& p : layout.pedestals) {
    engine::GameObject* pedestal = Child(p.name, pedestals->transform(), p.position);
    // A layer of their own lets physics queries tell pedestals from the ground beneath them.
    pedestal->SetLayer(static_cast<int>(PhysicsLayer::TDHeroPedestal));
    auto* box = pedestal->AddComponent<engine::BoxCollider>();
    box->SetSize({1.5f, 0.2f, 1.5f});
    auto* mark = pedestal->AddComponent<Palvex::TDBattle::MapPedestal>();
    mark->marker = Child("Marker", pedestal->transform());
    // The marker starts hidden; the selection effect created next is left active here.
    mark->marker->SetActive(false);
    mark->vfxPleaseSelect = Child("VfxPleaseSelect", pedestal->transform());
  }
  return root;
}

std::string MapAddress(int mapId) {
  return kMapPrefabPrefix + std::string(mapId < 10 ? "0" : "") + std::to_string(mapId) + kPrefabExtension;
}

// Registers a builder for each map, not a built map: the objects come into being when the prefab
// is instantiated. The lambda owns its layout, since the local one ends with each pass of the
// loop, and can build the same map repeatedly from it.
void RegisterMaps() {
  for (int id = 1; id <= kMapCount; ++id) {
    MapLayout layout = Layout(id);
    // Copied before the layout is moved into the lambda below. The order in which the arguments of
    // one call are evaluated is unspecified, so reading layout.name there could find it already
    // emptied.
    const std::string name = layout.name;
    engine::AssetCatalog::RegisterPrefab(MapAddress(id),
                                         engine::Prefab(name, [layout = std::move(layout)](engine::Transform* parent) {
                                           return BuildTDMap(layout, parent);
                                         }));
  }
}

}  // namespace content
