// Records of the tower-defence caches: the battle preferences with the heroes last placed on each
// chapter's pedestals, and the last act viewed per campaign.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

// The heroes placed on a chapter's pedestals when its fight last started.
struct TDPickHeroHistory {
  struct Pedestal {
    // Index of the pedestal on the chapter's map.
    int32_t IndexOfPedestal = 0;
    int32_t UnlockedHeroId = 0;
    bool operator==(const Pedestal&) const = default;
    PALVEX_JSON_FIELDS(Pedestal, IndexOfPedestal, UnlockedHeroId)
  };
  int32_t ChapterId = 0;
  std::vector<Pedestal> Pedestals;
  bool operator==(const TDPickHeroHistory&) const = default;
  PALVEX_JSON_FIELDS(TDPickHeroHistory, ChapterId, Pedestals)
};

// The root record of "Cache/TDBattle.json.bytes".
struct TDBattleData {
  // Battle speed factor.
  float Speed = 1.0f;
  bool IsAuto = false;
  std::vector<TDPickHeroHistory> TDPickHeroHistories;

  TDBattleData() = default;
  // Both values and an empty history.
  TDBattleData(float speed, bool isAuto) : Speed(speed), IsAuto(isAuto) {}

  bool operator==(const TDBattleData&) const = default;
  PALVEX_JSON_FIELDS(TDBattleData, Speed, IsAuto, TDPickHeroHistories)
};

// The act last shown for a campaign (the game-state record, not the campaign screen).
struct Campaign {
  int32_t Id = 0;
  int32_t LastActSelectionId = 0;
  bool operator==(const Campaign&) const = default;
  PALVEX_JSON_FIELDS(Campaign, Id, LastActSelectionId)
};

// The root record of "Cache/TDCampaign.json.bytes".
struct TDCampaignWrap {
  std::vector<Data::Campaign> Campaign;
  PALVEX_JSON_FIELDS(TDCampaignWrap, Campaign)
};

}  // namespace Palvex::GameData::Data
