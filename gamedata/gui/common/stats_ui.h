// The resource bar at the top of the screens (StatsAllUI) and its counters (StatsUI), each with a
// resource's icon and amount.
//
// Instantiate makes one counter per given resource, in order, one per rendered frame: each is
// instantiated from the counter template (`refStats`, kStatsUIAddress unless the content sets
// another) under the bar and shows the amount given to Instantiate until a change or an update
// reaches it. A counter whose instantiation fails stays absent; changes and updates skip counters
// that have not arrived. Instantiating again first releases the counters of the last time.
//
// Counters follow changes by resource kind only (the sub-kind is not compared): the bar is an
// IResourceChangeObserver of its screen's resource-change list, and from its first frame it
// listens to the combat-energy harvest (CombatEnergyHarvest), each harvest adding to its
// CombatEnergy counter. When destroyed it releases every counter instantiation (which removes the
// counters) and, unless the application is quitting, stops listening to the harvest.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "foundation/common/helper.h"
#include "foundation/common/resource.h"
#include "foundation/events/observers.h"
#include "gamedata/gui/common/widget_addresses.h"

namespace Palvex::GameData {
class ResourceManager;
}

namespace Palvex::GUI::Common {

class StatsUI : public engine::Component {
 public:
  engine::Ref<engine::Image> ImageStats;
  engine::Ref<engine::Text> TextAmount;
  int32_t ResourceId = 0;
  int32_t ResourceSubtypeId = 0;

  int32_t Amount() const { return amount; }
  // Stores the amount and writes it in plain digits.
  void SetAmount(int32_t value);
  // Loads the icon: a hero shard of a sub-kind gets its shard row's picture, every other resource
  // its kind's. Loads held before are released first.
  void LoadImage();

  // Takes the resource manager and makes the icon invisible.
  void Awake() override;
  // Releases both icon loads it holds.
  void OnDestroy() override;

 private:
  int32_t amount = 0;
  GameData::ResourceManager* resourceDataMng = nullptr;
  Palvex::Common::Helper::SpriteHandle oloadSprite;
  Palvex::Common::Helper::SpriteHandle oloadSubtypeSprite;
};

class StatsAllUI : public engine::Component, public Observer::IResourceChangeObserver {
 public:
  // The address of the counter template.
  std::string refStats = Widgets::kStatsUIAddress;

  // One counter per resource, in order, one per rendered frame, each showing the amount given here.
  void Instantiate(const std::vector<GameData::Data::Resource>& ownedResources);
  // Each counter shows the owned amount of its kind and sub-kind.
  void ReloadAmount();
  // Each counter takes the amount of the first entry of its kind; counters without one stay.
  void UpdateAmount(const std::vector<GameData::Data::Resource>& ownedResource);
  // Each counter adds the amount of the first change of its kind (costs arrive negative).
  void OnResourcesChange(const std::vector<GameData::Data::Resource>& resource) override;
  // A harvest of combat energy: a change of kind CombatEnergy, sub-kind 0, of that amount.
  void OnBackgroundAFKResourceChangeCombatEnergy(int32_t amount);

  // The counter at a position; null until it has arrived (or when its instantiation failed).
  StatsUI* Counter(size_t position) const;
  size_t CounterSlots() const { return statsUIs.size(); }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine InstantiateRt(std::vector<GameData::Data::Resource> resources);
  void StartCounter(size_t position, GameData::Data::Resource resource);
  void ReleaseCounters();

  std::vector<engine::Ref<StatsUI>> statsUIs;
  std::vector<engine::AssetHandle<engine::GameObject*>> oloadStatsUIs;
  engine::Coroutine instantiateRt;
  bool listening = false;
};

}  // namespace Palvex::GUI::Common
