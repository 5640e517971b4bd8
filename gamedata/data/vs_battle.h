// The record of the squad-battle cache: the auto-mode preference.
#pragma once

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

// The root record of "Cache/VSBattle.json.bytes".
struct VSBattleData {
  bool IsAuto = false;

  VSBattleData() = default;
  explicit VSBattleData(bool isAuto) : IsAuto(isAuto) {}

  bool operator==(const VSBattleData&) const = default;
  PALVEX_JSON_FIELDS(VSBattleData, IsAuto)
};

}  // namespace Palvex::GameData::Data
