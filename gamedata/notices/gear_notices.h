// The notices of gear: the single actions (upgrade, equip, combine) with the reason they cannot be
// done, and the composites behind the gear-slot and mechanic dots.
//
// Single actions, in the order of their tests:
//   GearUpgradeNotice   gear level below the player's level ("Level of a {0} cannot exceed Player
//                       level"), below its quality's MaxLevel ("{0} has reached the maximum
//                       level"), {0} the gear row's localised Name; then its level-up costs:
//                       Scrolls and Gold, any other kind raising NotImplementedException
//   GearEquipNotice     some gear of the type that nobody wears ("You don't have gear to equip")
//   GearCombineNotice   three places filled ("Three pieces of gear of the same kind and quality
//                       are needed for a combination"), then the Gold of combining the main gear
//                       (place 0) into the next quality at its level. The pieces are not compared
//                       with each other: the caller fills matching ones.
// Composites with their own message:
//   AnyGearEquipNotice    an empty slot (1 to 6) of the hero whose type has gear to equip
//                         ("You don't have gear to equip")
//   AnyGearUpgradeNotice  a worn gear (the first of each slot's type) that can be upgraded
//                         ("You don't have any possible gear to upgrade")
// MechanicNotice looks, per gear type, for a gear with two unworn pieces of its gear id and
// quality right after it in the mechanic order (Helper::SortGearByTypeThenGearIdThenWornHero-
// ThenQualityThenLevel), none Legendary, whose combine passes; it fails without a message.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gamedata/data/owned_gear.h"
#include "gamedata/notices/notice.h"

namespace Palvex::GUI::Common::Notice {

// The gear slots of a hero.
inline constexpr int32_t kGearSlots = 6;

// The id of the gear-type row of a slot: the first in file order, or 0 when no row has it.
int32_t GearTypeIdOfSlot(int32_t slot);
// The first gear of `gears` with that gear type, or null.
const std::shared_ptr<GameData::Data::OwnedGear>* FirstGearOfType(
    const std::vector<std::shared_ptr<GameData::Data::OwnedGear>>& gears, int32_t gearTypeId);

class GearUpgradeNotice : public INotice {
 public:
  explicit GearUpgradeNotice(int32_t ownedGearId) : ownedGearId(ownedGearId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t ownedGearId;
};

class GearEquipNotice : public INotice {
 public:
  explicit GearEquipNotice(int32_t type) : type(type) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t type;
};

class AnyGearEquipNotice : public INotice {
 public:
  explicit AnyGearEquipNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

class AnyGearUpgradeNotice : public INotice {
 public:
  explicit AnyGearUpgradeNotice(int32_t unlockedHeroId) : unlockedHeroId(unlockedHeroId) {}
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t unlockedHeroId;
};

class GearCombineNotice : public INotice {
 public:
  using OwnedGearIds = std::array<int32_t, 3>;

  // Without pieces: checking raises ArgumentNullException naming "ownedGearIds" until they are set.
  GearCombineNotice() = default;
  explicit GearCombineNotice(const OwnedGearIds& ownedGearIds) : ownedGearIds(ownedGearIds) {}
  void SetOwnedGearIds(const OwnedGearIds& value) { ownedGearIds = value; }
  NoticeResult CheckHaveNotice() const override;

 private:
  // 0 marks an empty place; place 0 holds the main gear.
  std::optional<OwnedGearIds> ownedGearIds;
};

class MechanicNotice : public INotice {
 public:
  // Every gear type in declared order (None 0, then Weapon 1 to Gloves 6); the first that has a
  // combine makes the notice pass.
  NoticeResult CheckHaveNotice() const override;
  // Whether the gears of one type hold a combine that can be done now (the mechanic screen's tab
  // dots and the tutorials).
  bool CheckHaveNotice(int32_t gearType) const;
  // The sets of three it tries for one gear type, in the order it tries them: the gears sorted
  // (type, gear id, worn first, quality and level downward), each in turn the main gear with the
  // next two free pieces of its gear id and quality right after it (a Legendary piece or another
  // gear id or quality ends the run; worn pieces are passed over).
  std::vector<GearCombineNotice::OwnedGearIds> CombineCandidates(int32_t gearType) const;
};

}  // namespace Palvex::GUI::Common::Notice
