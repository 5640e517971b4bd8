// TDBattleManager: the ten campaign, chapter and monster tables, the campaign progress (acts and
// chapters with their stars and unlock flags, in memory only), the tower-defence battle
// preferences ("Cache/TDBattle.json.bytes"), the last act viewed per campaign
// ("Cache/TDCampaign.json.bytes") and the proof material of the chapter battle being fought.
//
// Table searches scan in file order and take the first match; texts compare exactly. A missing
// row raises the not-found error of its kind (without message), the campaign lookup an
// IndexOutOfRangeException "Not have campaign". Progress lookups by id never fail: they answer the
// all-zero record.
//
// ListSalt() is the list of 16 salt words shared with the server, from which battle-result proofs
// and bug-report signatures pick their salts by index (0 to 15). The words are a build setting
// ("salts"), never a constant in code; the list is checked each time it is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/data/battle_proof.h"
#include "gamedata/data/td_battle.h"
#include "gamedata/managers/data_manager.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/td_battle_tables.h.
namespace Palvex::GameData::Data {
struct DF_Act;
struct DF_Campaign;
struct DF_Chapter;
struct DF_ChapterMonster;
struct DF_ChapterPlay;
struct DF_ChapterReward;
struct DF_MapBackground;
struct DF_Monster;
struct DF_MonsterAttribute;
struct DF_MonsterAttributeValue;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class TDBattleManager : public BaseDataManager {
 public:
  static const std::string_view DF_campaignFile;
  static const std::string_view DF_chapterFile;
  static const std::string_view DF_chapterRewardsFile;
  static const std::string_view DF_chapterMonstersFile;
  static const std::string_view DF_chapterPlayFile;
  static const std::string_view DF_actFile;
  static const std::string_view DF_monsterFile;
  static const std::string_view DF_mapBackgroundFile;
  static const std::string_view DF_monsterAttributeFile;
  static const std::string_view DF_monsterAttributeValueFile;
  static constexpr std::string_view campaignFile = "Cache/TDCampaign.json.bytes";
  static constexpr std::string_view tdBattleDataFile = "Cache/TDBattle.json.bytes";

  static constexpr size_t kSaltCount = 16;
  static constexpr size_t kMinSaltLength = 6;
  static constexpr size_t kMaxSaltLength = 10;

  explicit TDBattleManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~TDBattleManager() override;

  // The 16 salts of the build settings, in order. Raises engine::SettingsException unless they
  // are exactly 16 words of 6 to 10 lower-case letters (a-z).
  static const std::vector<std::string>& ListSalt();

  // "Cache/TDBattle.json.bytes", then "Cache/TDCampaign.json.bytes".
  void RemoveDiskCache() override;
  // Both files at once. Without the battle file: {1.0, auto off, no history}, saved at once;
  // without the campaign file: an empty list, saved at once.
  engine::Task<void> LoadCacheFromDisk() override;
  engine::Task<void> LoadDatabaseData() override;
  // SaveTDBattleDataToDisk(), then SaveCampaignToDisk().
  void SaveToDisk() override;
  void SaveTDBattleDataToDisk();
  // Writes Campaign as TDCampaignWrap.
  void SaveCampaignToDisk();

  // The tables, in file order.
  const std::vector<Data::DF_MapBackground>& DF_MapBackgrounds() const { return mapBackgrounds_; }
  const std::vector<Data::DF_Campaign>& DF_Campaigns() const { return campaigns_; }
  const std::vector<Data::DF_Act>& DF_Acts() const { return acts_; }
  const std::vector<Data::DF_Chapter>& DF_Chapters() const { return chapters_; }
  const std::vector<Data::DF_ChapterReward>& DF_ChapterRewards() const { return chapterRewards_; }
  const std::vector<Data::DF_ChapterMonster>& DF_ChapterMonsters() const { return chapterMonsters_; }
  const std::vector<Data::DF_ChapterPlay>& DF_ChapterPlays() const { return chapterPlays_; }
  const std::vector<Data::DF_Monster>& DF_Monsters() const { return monsters_; }
  const std::vector<Data::DF_MonsterAttribute>& DF_MonsterAttributes() const { return monsterAttributes_; }
  const std::vector<Data::DF_MonsterAttributeValue>& DF_MonsterAttributeValues() const {
    return monsterAttributeValues_;
  }

  // --- Table access ---
  int32_t CountAllCampaigns() const;
  int32_t CountAllChapters() const;
  int32_t CountAllAct() const;
  // The row at that position; IndexOutOfRangeException outside the table.
  const Data::DF_Campaign& GetDF_CampaignAtIndex(int32_t index) const;
  const Data::DF_Chapter& GetDF_ChapterAtIndex(int32_t index) const;
  const Data::DF_Act& GetDF_ActAtIndex(int32_t index) const;
  const Data::DF_Campaign& GetDF_Campaign(int32_t id) const;
  const Data::DF_Chapter& GetDF_Chapter(int32_t chapterId) const;
  const Data::DF_Act& GetDF_Act(int32_t actId) const;
  const Data::DF_Monster& GetDF_Monster(int32_t monsterId) const;
  const Data::DF_ChapterPlay& GetDF_ChapterPlay(int32_t chapterId) const;
  const Data::DF_MapBackground& GetDF_MapBackgroundByName(std::string_view mapBackgroundName) const;
  const Data::DF_MonsterAttribute& GetDF_MonsterAttributeByName(std::string_view attributeName) const;
  const Data::DF_MonsterAttribute& GetDF_MonsterAttribute(int32_t attributeId) const;
  const Data::DF_MonsterAttributeValue& GetDF_MonsterAttributeValue(int32_t monsterId) const;
  const Data::DF_ChapterMonster& GetDF_ChapterMonsterForChapter(int32_t chapterId) const;
  const Data::DF_ChapterReward& GetDF_ChapterRewardForChapter(int32_t chapterId) const;
  // Each attribute of the monster's formula row, in row order, evaluated with "level" (narrowed
  // to float), then rounded by Helper::RoundMonsterAttribute.
  std::vector<Data::MonsterAttribute> GetMonsterAttributesValue(int32_t monsterId, int32_t level) const;

  // --- Campaign progress ---
  // Replace the lists (the campaign loader, after login).
  void SetActs(std::vector<Data::Act> acts) { this->acts = std::move(acts); }
  void SetChapters(std::vector<Data::Chapter> chapters) { this->chapters = std::move(chapters); }
  // The act or chapter with that id, or the all-zero record.
  Data::Act GetActData(int32_t id) const;
  Data::Chapter GetChapterData(int32_t id) const;
  // In list order.
  std::vector<Data::Act> GetActsByCampaign(int32_t campaignId) const;
  Data::Act GetFirstActByCampaign(int32_t campaignId) const;
  std::vector<Data::Chapter> GetChaptersByActId(int32_t actId) const;
  // The chapters of the campaign with at least one star.
  int32_t CountAllChapterCompleted(int32_t campaignId) const;
  // IndexOutOfRangeException when the act is not in the list.
  void SetActUnlock(int32_t actId);
  // A won chapter, after the server accepted it: keeps the better of the stars, unlocks the next
  // chapter of the campaign, and when that opens a locked act, points the campaign at the act,
  // saves the campaign cache and unlocks the act. NotHaveChapterException (nothing changed) when
  // the chapter is not in the list; IndexOutOfRangeException when its next chapter or act is not
  // (the stars are kept then).
  void SetChapterResult(int32_t chapterId, int32_t star);
  // The campaign's record, or false with the all-zero record.
  bool TryGetCampaignData(int32_t campaignId, Data::Campaign& campaignData) const;
  // Sets the campaign's last act, appending the campaign when it has no record. Does not save.
  void SetCampaignData(int32_t campaignId, int32_t actId);

  // The proof material of the chapter battle being fought, replaced whole by each start.
  Data::TDBattleMagicMeta MagicMeta;
  // Battle preferences, cached.
  Data::TDBattleData TDBattleData;
  // The last act viewed per campaign, cached.
  std::vector<Data::Campaign> Campaign;
  // The campaign the campaign screen opens.
  int32_t OpenCampaignId = 0;
  // The chapter the next tower-defence battle plays.
  int32_t PlayChapterId = 0;
  // The progress of every act and chapter, in table order (read by the campaign screens).
  std::vector<Data::Act> acts;
  std::vector<Data::Chapter> chapters;

 private:
  void Store(std::vector<Data::DF_Act> t);
  void Store(std::vector<Data::DF_Chapter> t);
  void Store(std::vector<Data::DF_ChapterPlay> t);
  void Store(std::vector<Data::DF_Monster> t);
  void Store(std::vector<Data::DF_MapBackground> t);
  void Store(std::vector<Data::DF_MonsterAttribute> t);
  void Store(std::vector<Data::DF_MonsterAttributeValue> t);
  void Store(std::vector<Data::DF_ChapterReward> t);
  void Store(std::vector<Data::DF_ChapterMonster> t);
  void Store(std::vector<Data::DF_Campaign> t);

  std::vector<Data::DF_MapBackground> mapBackgrounds_;
  std::vector<Data::DF_Campaign> campaigns_;
  std::vector<Data::DF_Act> acts_;
  std::vector<Data::DF_Chapter> chapters_;
  std::vector<Data::DF_ChapterReward> chapterRewards_;
  std::vector<Data::DF_ChapterMonster> chapterMonsters_;
  std::vector<Data::DF_ChapterPlay> chapterPlays_;
  std::vector<Data::DF_Monster> monsters_;
  std::vector<Data::DF_MonsterAttribute> monsterAttributes_;
  std::vector<Data::DF_MonsterAttributeValue> monsterAttributeValues_;
};

}  // namespace Palvex::GameData
