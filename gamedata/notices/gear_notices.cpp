/*
 * Decides whether a gear can be upgraded, equipped or combined right now, reading the live game
 * data on each check. The single-action notices test their conditions in order and leave any costs
 * to TestCosts. The per-hero composites walk the slots and build a single-action notice for each,
 * returning the first that passes. The mechanic check first gathers sets of three from the sorted
 * gears, then runs the combine notice on them.
 */
#include "gamedata/notices/gear_notices.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "foundation/common/helper.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common::Notice {

namespace {

using Keys = Define::LocaleStringKey;
using OtherKinds = GameData::Costs::OtherKinds;
using OwnedGearPtr = std::shared_ptr<GameData::Data::OwnedGear>;

// Fetched anew for each check, so the notices hold only ids and never stale game data. The manager
// must exist by then.
GameData::LocalDataManager& Root() { return *GameData::LocalDataManager::Instance(); }

}  // namespace

int32_t GearTypeIdOfSlot(int32_t slot) {
  // ResourceManager::GetDF_GearTypeBySlot(slot).Id without copying the row.
  for (const auto& [id, row] : Root().ResourceMng.DF_GearTypes()) {
    if (row.Slot == slot) return id;
  }
  return 0;
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged; the composites keep theirs in a local for the whole loop.
const OwnedGearPtr* FirstGearOfType(const std::vector<OwnedGearPtr>& gears, int32_t gearTypeId) {
  auto it = std::find_if(gears.begin(), gears.end(), [&](const OwnedGearPtr& g) { return g->GearTypeId == gearTypeId; });
  return it == gears.end() ? nullptr : &*it;
}

NoticeResult GearUpgradeNotice::CheckHaveNotice() const {
  auto& root = Root();
  const auto& resources = root.ResourceMng;
  const auto gear = resources.GetOwnedGearById(ownedGearId);
  const int32_t maxLevel = resources.GetDF_GearQuality(gear->Quality).MaxLevel;
  // Equality already blocks: with the player at level 10, a level 9 gear goes on to the costs and
  // a level 10 gear stops here. When both limits are reached, the player-level message wins.
  if (gear->Level >= root.PlayerManager.PlayerInfo.Level || gear->Level >= maxLevel) {
    const std::string name = engine::Localization::Get(resources.GetDF_Gear(gear->GearId).Name);
    const char* key = gear->Level >= root.PlayerManager.PlayerInfo.Level ? Keys::LevelOfCannotExceedPlayerLevel
                                                                          : Keys::HasReachedTheMaximumLevel;
    return NoticeResult(false, LocalisedText(key, {name}));
  }
  return TestCosts(resources.GetAmountForGearLevelUp(gear->GearId, gear->Level), Define::Resource::Scroll,
                   OtherKinds::Raise);
}

NoticeResult GearEquipNotice::CheckHaveNotice() const {
  // Whether ResourceManager::GetOwnedGearsNotWornByType(type) would list a gear.
  const auto& gears = Root().ResourceMng.OwnedGears();
  if (std::any_of(gears.begin(), gears.end(),
                  [&](const OwnedGearPtr& g) { return g->GearTypeId == type && g->WornUnlockedHeroId == 0; })) {
    return NoticeResult(true);
  }
  return NoticeResult(false, LocalisedText(Keys::YouDontHaveGearForEquip));
}

NoticeResult AnyGearEquipNotice::CheckHaveNotice() const {
  const auto& resources = Root().ResourceMng;
  const auto worn = resources.GetOwnedGearWornByUnlockedHeroId(unlockedHeroId);
  for (int32_t slot = 1; slot <= kGearSlots; ++slot) {
    const int32_t type = GearTypeIdOfSlot(slot);
    if (FirstGearOfType(worn, type)) continue;
    // Only a passing result leaves the loop; the failed ones are dropped, so the caller gets the
    // general message below.
    if (NoticeResult equip = GearEquipNotice(type).CheckHaveNotice(); equip.Pass) return equip;
  }
  return NoticeResult(false, LocalisedText(Keys::YouDontHaveGearForEquip));
}

NoticeResult AnyGearUpgradeNotice::CheckHaveNotice() const {
  const auto& resources = Root().ResourceMng;
  const auto worn = resources.GetOwnedGearWornByUnlockedHeroId(unlockedHeroId);
  for (int32_t slot = 1; slot <= kGearSlots; ++slot) {
    const auto* gear = FirstGearOfType(worn, GearTypeIdOfSlot(slot));
    if (!gear) continue;
    if (NoticeResult upgrade = GearUpgradeNotice((*gear)->OwnedGearId).CheckHaveNotice(); upgrade.Pass) return upgrade;
  }
  return NoticeResult(false, LocalisedText(Keys::YouDontHaveGearForUpgrade));
}

NoticeResult GearCombineNotice::CheckHaveNotice() const {
  if (!ownedGearIds) throw engine::ArgumentNullException("ownedGearIds");
  // One 0 in any place is enough to fail, as in {41, 57, 0}. Testing this first also keeps an
  // empty place 0 from being looked up as a gear.
  if (std::find(ownedGearIds->begin(), ownedGearIds->end(), 0) != ownedGearIds->end()) {
    return NoticeResult(false, LocalisedText(Keys::ThreeGearNeedForCombination));
  }
  const auto& resources = Root().ResourceMng;
  const auto main = resources.GetOwnedGearById((*ownedGearIds)[0]);
  // The cost is that of the target quality: a main gear of quality 2 at level 15 asks for the
  // amount of quality 3 at level 15.
  return TestCosts(resources.GetAmountForCombineGear(main->Quality + 1, main->Level), Define::Resource::Gold,
                   OtherKinds::Skip);
}

std::vector<GearCombineNotice::OwnedGearIds> MechanicNotice::CombineCandidates(int32_t gearType) const {
  auto gears = Root().ResourceMng.GetOwnedGearsByGearType(gearType);
  ::Palvex::Common::Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(gears);
  std::vector<GearCombineNotice::OwnedGearIds> candidates;
  const int32_t legendary = Define::Id(Define::GearQuality::Legendary);
  for (std::size_t i = 0; i < gears.size(); ++i) {
    const auto& main = *gears[i];
    GearCombineNotice::OwnedGearIds ids{main.OwnedGearId, 0, 0};
    // Counts the filled places and is also the index of the next one; the main gear has taken
    // place 0.
    std::size_t pieces = 1;
    // Sets may overlap, since each gear gets its turn as main. Free matching gears 7, 8, 9 and 10
    // give {7, 8, 9} and {8, 9, 10}; gear 9 finds only one partner and is left out.
    for (std::size_t k = i + 1; k < gears.size() && pieces < ids.size(); ++k) {
      const auto& other = *gears[k];
      // Stopping at the first mismatch relies on the sort above. The Legendary test covers the
      // main gear too, because a partner must share its quality.
      if (other.Quality == legendary || other.GearId != main.GearId || other.Quality != main.Quality) break;
      if (other.WornUnlockedHeroId != 0) continue;
      ids[pieces++] = other.OwnedGearId;
    }
    if (pieces == ids.size()) candidates.push_back(ids);
  }
  return candidates;
}

bool MechanicNotice::CheckHaveNotice(int32_t gearType) const {
  GearCombineNotice combine;
  for (const auto& ids : CombineCandidates(gearType)) {
    combine.SetOwnedGearIds(ids);
    // A failed set does not end the search, as another main gear may have a different quality or
    // level and so a different Gold cost.
    if (combine.CheckHaveNotice().Pass) return true;
  }
  return false;
}

// The loop stops at Gloves, so a gear type declared after it is not looked at until the bound
// moves.
NoticeResult MechanicNotice::CheckHaveNotice() const {
  // GearType in declared order, None (0) included.
  for (int32_t gearType = 0; gearType <= Define::Id(Define::GearType::Gloves); ++gearType) {
    if (CheckHaveNotice(gearType)) return NoticeResult(true);
  }
  return NoticeResult(false);
}

}  // namespace Palvex::GUI::Common::Notice
