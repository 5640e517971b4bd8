// The player's gears: OwnedGear (gear, level, quality, wearer and the attribute values at that
// level and quality) with its value record GearAttributeValue.
//
// An owned gear is a shared object: ResourceManager holds it (std::shared_ptr) and screens keep
// references, so a gear changed in place is seen by all. `GearId` and `Quality` change only by
// replacing the whole record (ResourceManager::ChangeOwnedGear).
//
// The constructor takes the gear type from the gear's row and computes the attribute values, and
// ChangeLevel recomputes them, through the rules of the one ResourceManager
// (LocalDataManager::Instance()->ResourceMng: GetDF_GearTypeByGear, GetGearAttributeValues).
// ChangeLevel computes the new values first and then assigns the level and the values together,
// so a recomputation that raises leaves the gear as it was. Those members are defined with the
// rules they use, in managers/gear_rules.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace Palvex::GameData::Data {

// One attribute of a gear (`GearAttributeId` a Palvex::Define::GearAttribute value). Every
// attribute of the gear's row is listed, locked or not: `IsUnlock` tells whether the gear's
// quality reaches `QualityToUnlock`.
struct GearAttributeValue {
  int32_t GearAttributeId = 0;
  float Value = 0;
  bool IsUnlock = false;
  int32_t QualityToUnlock = 0;
  bool operator==(const GearAttributeValue&) const = default;
};

class OwnedGear {
 public:
  OwnedGear(int32_t ownedGearId, int32_t gearId, int32_t level, int32_t quality, int32_t wornUnlockedHeroId);

  // Sets the level and recomputes the attribute values from GearId, the level and Quality.
  void ChangeLevel(int32_t level);

  // The server's id of this owned gear.
  int32_t OwnedGearId = 0;
  // Gear table id.
  int32_t GearId = 0;
  int32_t Level = 0;
  // Gear-quality id (Palvex::Define::GearQuality).
  int32_t Quality = 0;
  // Gear-type id of the gear row (Palvex::Define::GearType).
  int32_t GearTypeId = 0;
  // UnlockedHeroId of the hero wearing it; 0 when nobody wears it.
  int32_t WornUnlockedHeroId = 0;
  // At Level and Quality.
  std::vector<GearAttributeValue> GearAttributeValues;
};

}  // namespace Palvex::GameData::Data
