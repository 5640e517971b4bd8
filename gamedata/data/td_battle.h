// Records of the tower-defence campaign: the progress of acts and chapters (in memory only,
// rebuilt from the server at every start), a monster's attribute values, and the two caches: the
// battle preferences with the heroes last placed on each chapter's pedestals, and the last act
// viewed per campaign.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

// Rows of the campaign tables (gamedata/tables/td_battle_tables.h).
struct DF_Act;
struct DF_Chapter;

// The progress of one act.
struct Act {
  // Act table id.
  int32_t Id = 0;
  bool IsUnlock = false;
  int32_t CampaignId = 0;

  Act() = default;
  Act(int32_t id, bool isUnlock, int32_t campaignId) : Id(id), IsUnlock(isUnlock), CampaignId(campaignId) {}
  // A locked act of the row's campaign. Defined in data/td_battle.cpp.
  explicit Act(const DF_Act& row);

  bool operator==(const Act&) const = default;
};

// The progress of one chapter. PrevChapterId and NextChapterId are the chapters before and after
// it in the same campaign, in table order; -1 at either end.
struct Chapter {
  // Chapter table id.
  int32_t Id = 0;
  int32_t ActId = 0;
  // The campaign of its act.
  int32_t CampaignId = 0;
  // Best stars earned; 0 when never won.
  int32_t Star = 0;
  int32_t PrevChapterId = 0;
  int32_t NextChapterId = 0;
  bool IsUnlock = false;

  Chapter() = default;
  Chapter(int32_t id, int32_t actId, int32_t campaignId, int32_t star, int32_t prevChapterId, int32_t nextChapterId,
          bool isUnlock)
      : Id(id),
        ActId(actId),
        CampaignId(campaignId),
        Star(star),
        PrevChapterId(prevChapterId),
        NextChapterId(nextChapterId),
        IsUnlock(isUnlock) {}
  // A locked chapter without stars or links (-1), of the campaign of its act row
  // (TDBattleManager::GetDF_Act, so an act without a row raises NotHaveActException). Defined in
  // managers/td_battle_manager.cpp.
  explicit Chapter(const DF_Chapter& row);

  bool operator==(const Chapter&) const = default;
};

// One attribute of a monster at a level (MonsterAttributeId a monster-attribute table id).
struct MonsterAttribute {
  int32_t MonsterAttributeId = 0;
  float Value = 0;
  bool operator==(const MonsterAttribute&) const = default;
};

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

  // None of these saves: the battle saves through TDBattleManager::SaveTDBattleDataToDisk().
  void ChangeTDBattleData(float tdSpeed, bool isAuto) {
    Speed = tdSpeed;
    IsAuto = isAuto;
  }
  float GetSpeed() const { return Speed; }
  bool GetIsAuto() const { return IsAuto; }
  // Replaces the pedestals of the chapter's history, or appends a history for the chapter.
  void ChangePickedHistory(int32_t chapterId, std::vector<TDPickHeroHistory::Pedestal> pedestals);
  bool HavePickHeroHistory(int32_t chapterId) const;
  // The chapter's history; IndexOutOfRangeException when it has none (ask HavePickHeroHistory).
  const TDPickHeroHistory& GetPickHeroHistory(int32_t chapterId) const;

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
