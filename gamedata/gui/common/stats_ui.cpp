/*
 * Fills a bar with resource counters and keeps their numbers current. StatsAllUI::Instantiate
 * sizes two parallel lists, counters and asset handles, and a coroutine then starts one
 * asynchronous instantiation per frame. Each completion puts its counter into its slot, hands it
 * the ids, then loads the icon and writes the amount. Later amounts come in through ReloadAmount,
 * UpdateAmount and OnResourcesChange, which pass over slots still empty. ReleaseCounters empties
 * both lists together, before a refill and on destruction.
 */
#include "gamedata/gui/common/stats_ui.h"

#include <utility>

#include "engine/core/game_object.h"
#include "foundation/define/color.h"
#include "gamedata/core/define.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/combat_energy_harvest.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common {

using GameData::Data::Resource;

void StatsUI::Awake() {
  // LoadImage goes through this pointer without a check, so Awake has to run before it.
  resourceDataMng = &GameData::LocalDataManager::Instance()->ResourceMng;
  ImageStats->SetColor(Palvex::Define::Color::WhiteTransparent);
}

void StatsUI::SetAmount(int32_t value) {
  // OnResourcesChange adds to this stored number, so it has to stay in step with the text.
  amount = value;
  TextAmount->SetText(WholeText(value));
}

void StatsUI::LoadImage() {
  // Both handles are dropped first because the test below reads the sub-kind handle: one left from
  // an earlier resource would keep the kind's picture from loading.
  Palvex::Common::ReleaseLoad(oloadSubtypeSprite);
  Palvex::Common::ReleaseLoad(oloadSprite);
  if (ResourceSubtypeId != 0 && ResourceId == Define::Id(Define::Resource::HeroShard)) {
    oloadSubtypeSprite = Palvex::Common::Helper::LoadImage(ImageStats.get(), resourceDataMng->GetDF_HeroShard(ResourceSubtypeId).Image);
  }
  // Tests the handle rather than the condition above, so a shard load that gives no valid handle
  // also falls back to the picture of the kind.
  if (!oloadSubtypeSprite.IsValid()) {
    oloadSprite = Palvex::Common::Helper::LoadImage(ImageStats.get(), resourceDataMng->GetDF_Resource(ResourceId).Image);
  }
}

void StatsUI::OnDestroy() {
  Palvex::Common::ReleaseLoad(oloadSprite);
  Palvex::Common::ReleaseLoad(oloadSubtypeSprite);
}

void StatsAllUI::Start() {
  GameData::CombatEnergyHarvest::OnCombatEnergyChangeEvent().Add(
      [bar = engine::Ref<StatsAllUI>(this)](int32_t amount) {
        if (bar) bar->OnBackgroundAFKResourceChangeCombatEnergy(amount);
      },
      this);
  // A bar destroyed before its first frame has not subscribed, and this flag lets OnDestroy skip
  // the removal then.
  listening = true;
}

void StatsAllUI::OnDestroy() {
  ReleaseCounters();
  if (listening && !GameData::LocalDataManager::Instance()->SettingMng.IsApplicationQuitting()) {
    GameData::CombatEnergyHarvest::OnCombatEnergyChangeEvent().RemoveAllByOwner(this);
  }
}

void StatsAllUI::Instantiate(const std::vector<Resource>& ownedResources) {
  // The old coroutine has to stop before the lists are refilled, or it would go on putting
  // resources of the previous call into the new slots.
  if (instantiateRt.IsRunning()) StopCoroutine(instantiateRt);
  ReleaseCounters();
  // Every slot exists from here on, though empty, so StartCounter can write by index and
  // CounterSlots reports the full count at once.
  statsUIs.assign(ownedResources.size(), engine::Ref<StatsUI>());
  oloadStatsUIs.assign(ownedResources.size(), engine::AssetHandle<engine::GameObject*>());
  instantiateRt = StartCoroutine(InstantiateRt(ownedResources));
}

// Takes the list by value: the coroutine outlives the call to Instantiate, and a reference could
// dangle after the first wait.
engine::Routine StatsAllUI::InstantiateRt(std::vector<Resource> resources) {
  for (size_t i = 0; i < resources.size(); ++i) {
    // The wait comes before each start, so Instantiate itself creates nothing; three resources
    // start at the ends of three successive frames.
    co_await engine::WaitForEndOfFrame{};
    StartCounter(i, resources[i]);
  }
}

void StatsAllUI::StartCounter(size_t position, Resource resource) {
  auto handle = engine::Assets::InstantiateAsync(refStats, transform());
  // Stored before completion so that ReleaseCounters can also release an instantiation still under
  // way.
  oloadStatsUIs[position] = handle;
  handle.OnCompleted([bar = engine::Ref<StatsAllUI>(this), position, resource](const engine::AssetHandle<engine::GameObject*>& h) {
    if (!bar || h.Status() != engine::AsyncOperationStatus::Succeeded || !h.IsValid()) return;
    // The lists may have been cleared or made shorter while the instantiation ran.
    if (position >= bar->statsUIs.size()) return;
    StatsUI* counter = h.Result()->GetComponent<StatsUI>();
    if (!counter) return;
    bar->statsUIs[position] = counter;
    // Both ids go in before LoadImage, which picks the picture from them.
    counter->ResourceId = resource.ResourceId;
    counter->ResourceSubtypeId = resource.ResourceSubtypeId;
    counter->LoadImage();
    counter->SetAmount(resource.Amount);
  });
}

void StatsAllUI::ReleaseCounters() {
  for (auto& handle : oloadStatsUIs) {
    // Slots the coroutine has not reached still hold default handles, which have nothing to
    // release.
    if (handle.IsValid()) handle.Release();
  }
  oloadStatsUIs.clear();
  statsUIs.clear();
}

StatsUI* StatsAllUI::Counter(size_t position) const {
  return position < statsUIs.size() ? statsUIs[position].get() : nullptr;
}

void StatsAllUI::ReloadAmount() {
  const auto& resources = GameData::LocalDataManager::Instance()->ResourceMng;
  for (const auto& ref : statsUIs) {
    if (StatsUI* counter = ref.get()) {
      counter->SetAmount(resources.GetOwnedResource(counter->ResourceId, counter->ResourceSubtypeId).Amount);
    }
  }
}

namespace {

// The first match wins: for amounts 5 and 7 of the same kind the result points at 5. The pointer
// leads into the given list and is good only as long as that list is.
const Resource* FirstOfKind(const std::vector<Resource>& list, int32_t resourceId) {
  for (const Resource& r : list) {
    if (r.ResourceId == resourceId) return &r;
  }
  return nullptr;
}

}  // namespace

void StatsAllUI::UpdateAmount(const std::vector<Resource>& ownedResource) {
  for (const auto& ref : statsUIs) {
    StatsUI* counter = ref.get();
    if (!counter) continue;
    if (const Resource* r = FirstOfKind(ownedResource, counter->ResourceId)) counter->SetAmount(r->Amount);
  }
}

void StatsAllUI::OnResourcesChange(const std::vector<Resource>& resource) {
  for (const auto& ref : statsUIs) {
    StatsUI* counter = ref.get();
    if (!counter) continue;
    // A change is relative, unlike the absolute amounts of UpdateAmount: a counter at 120 that
    // meets a change of -30 shows 90.
    if (const Resource* r = FirstOfKind(resource, counter->ResourceId)) counter->SetAmount(counter->Amount() + r->Amount);
  }
}

void StatsAllUI::OnBackgroundAFKResourceChangeCombatEnergy(int32_t amount) {
  // The temporary list lives until the call returns, which is as long as the pointers into it are
  // used.
  OnResourcesChange({Resource{Define::Id(Define::Resource::CombatEnergy), 0, amount}});
}

}  // namespace Palvex::GUI::Common
