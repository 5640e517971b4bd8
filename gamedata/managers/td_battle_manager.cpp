/*
 * Serves the static battle tables and tracks the player's progress through them. The tables arrive
 * through LoadDatabaseData and are then searched by id, name or position, with an exception for a
 * missing row. Progress lives in the separate lists acts and chapters, which SetChapterResult
 * advances after a win. Only the battle preferences and the last act per campaign go to disk;
 * stars and unlock flags are not written here. The names are close: acts_ and chapters_ are table
 * rows, acts and chapters are progress records.
 */
#include "gamedata/managers/td_battle_manager.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "engine/base/exceptions.h"
#include "engine/platform/settings.h"
#include "foundation/common/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/tables/table_loader.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::GameData {

int32_t TDBattleManager::CountAllCampaigns() const { return static_cast<int32_t>(campaigns_.size()); }
int32_t TDBattleManager::CountAllChapters() const { return static_cast<int32_t>(chapters_.size()); }
int32_t TDBattleManager::CountAllAct() const { return static_cast<int32_t>(acts_.size()); }

// The addresses come from the table descriptions, so the names here cannot drift from what the
// loader uses.
const std::string_view TDBattleManager::DF_campaignFile = Tables::Table<Data::DF_Campaign>::Address;
const std::string_view TDBattleManager::DF_chapterFile = Tables::Table<Data::DF_Chapter>::Address;
const std::string_view TDBattleManager::DF_chapterRewardsFile = Tables::Table<Data::DF_ChapterReward>::Address;
const std::string_view TDBattleManager::DF_chapterMonstersFile = Tables::Table<Data::DF_ChapterMonster>::Address;
const std::string_view TDBattleManager::DF_chapterPlayFile = Tables::Table<Data::DF_ChapterPlay>::Address;
const std::string_view TDBattleManager::DF_actFile = Tables::Table<Data::DF_Act>::Address;
const std::string_view TDBattleManager::DF_monsterFile = Tables::Table<Data::DF_Monster>::Address;
const std::string_view TDBattleManager::DF_mapBackgroundFile = Tables::Table<Data::DF_MapBackground>::Address;
const std::string_view TDBattleManager::DF_monsterAttributeFile = Tables::Table<Data::DF_MonsterAttribute>::Address;
const std::string_view TDBattleManager::DF_monsterAttributeValueFile =
    Tables::Table<Data::DF_MonsterAttributeValue>::Address;

TDBattleManager::TDBattleManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// The row types are complete in this file but only forward-declared in the header, and the vectors
// need complete types to be destroyed.
TDBattleManager::~TDBattleManager() = default;

// One overload for each row type lets the loader callback hand over any table by the same call.
// Each replaces its whole table, which invalidates references handed out earlier by the GetDF_
// methods.
void TDBattleManager::Store(std::vector<Data::DF_Act> t) { acts_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_Chapter> t) { chapters_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_ChapterPlay> t) { chapterPlays_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_Monster> t) { monsters_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_MapBackground> t) { mapBackgrounds_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_MonsterAttribute> t) { monsterAttributes_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_MonsterAttributeValue> t) { monsterAttributeValues_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_ChapterReward> t) { chapterRewards_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_ChapterMonster> t) { chapterMonsters_ = std::move(t); }
void TDBattleManager::Store(std::vector<Data::DF_Campaign> t) { campaigns_ = std::move(t); }

const std::vector<std::string>& TDBattleManager::ListSalt() {
  const std::vector<std::string>& salts = engine::Settings::Current().salts;
  // The count is checked first because users pick salts by index, and a short list would put some
  // indexes out of range. The numbers in both error texts are written out, so a change to the
  // constants has to be repeated there.
  if (salts.size() != kSaltCount) {
    throw engine::SettingsException("The build settings hold " + std::to_string(salts.size()) +
                                    " salts; the server shares 16.");
  }
  for (size_t i = 0; i < salts.size(); ++i) {
    const std::string& salt = salts[i];
    // The length test already rejects an empty salt, which the character loop alone would let
    // through. Once word is false, no later character can make it true again.
    bool word = salt.size() >= kMinSaltLength && salt.size() <= kMaxSaltLength;
    for (char c : salt) word = word && c >= 'a' && c <= 'z';
    if (!word) {
      // The error names the salt by its position, counted from 0, and leaves the word itself out
      // of the text.
      throw engine::SettingsException("Salt " + std::to_string(i) +
                                      " of the build settings is not a word of 6 to 10 lower-case letters.");
    }
  }
  return salts;
}

void TDBattleManager::RemoveDiskCache() {
  SaveLoadManager.RemoveFile(tdBattleDataFile);
  SaveLoadManager.RemoveFile(campaignFile);
}

engine::Task<void> TDBattleManager::LoadCacheFromDisk() {
  // Both reads are requested before either is awaited, so that they can overlap. Each result is
  // then handled by itself: one missing file resets and saves its own data and leaves the other
  // alone.
  auto battleRead = TryLoadCacheFromDisk<Data::TDBattleData>(std::string(tdBattleDataFile));
  auto campaignRead = TryLoadCacheFromDisk<Data::TDCampaignWrap>(std::string(campaignFile));

  auto [battleFound, battle] = co_await battleRead;
  if (battleFound) {
    TDBattleData = std::move(battle);
  } else {
    TDBattleData = Data::TDBattleData(1.0f, false);
    SaveTDBattleDataToDisk();
  }

  auto [campaignFound, wrap] = co_await campaignRead;
  if (campaignFound) {
    Campaign = std::move(wrap.Campaign);
  } else {
    // Entries from an earlier load must not survive, or they would be written into the new file.
    Campaign.clear();
    SaveCampaignToDisk();
  }
}

engine::Task<void> TDBattleManager::LoadDatabaseData() {
  // The callback keeps a pointer to this manager, so the manager must stay alive until the
  // returned task is done.
  return Tables::LoadTables(Tables::TDBattleTables{}, [this](auto table) { Store(std::move(table)); });
}

void TDBattleManager::SaveToDisk() {
  SaveTDBattleDataToDisk();
  SaveCampaignToDisk();
}

void TDBattleManager::SaveTDBattleDataToDisk() { SaveLoadManager.SaveAESToFile(TDBattleData, tdBattleDataFile); }

void TDBattleManager::SaveCampaignToDisk() {
  // The list is wrapped in the record type that LoadCacheFromDisk unwraps; both sides have to use
  // the same type.
  SaveLoadManager.SaveAESToFile(Data::TDCampaignWrap{Campaign}, campaignFile);
}

namespace {

using namespace Palvex::GUI::Common::Exceptions;

// The first row of `rows` that `match` accepts; otherwise raises a NotFound.
template <class NotFound, class Row, class Match>
const Row& FirstRow(const std::vector<Row>& rows, Match match) {
  // The result refers to an element of the caller's vector, so it lives no longer than that
  // table's current contents. Where several rows match, the earliest wins.
  auto it = std::find_if(rows.begin(), rows.end(), match);
  if (it == rows.end()) throw NotFound();
  return *it;
}

template <class Row>
const Row& RowAt(const std::vector<Row>& rows, int32_t index) {
  // The sign is tested before the cast, so the comparison with the size sees only non-negative
  // values. An index equal to the size is already outside.
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) throw engine::IndexOutOfRangeException();
  return rows[static_cast<std::size_t>(index)];
}

// The predicates take any row type with the right field, so this one serves both table rows and
// progress records. The id is captured by value because the predicate outlives this call.
auto WithId(int32_t id) {
  return [id](const auto& row) { return row.Id == id; };
}
auto WithChapterId(int32_t chapterId) {
  return [chapterId](const auto& row) { return row.ChapterId == chapterId; };
}
// Only a view of the name is captured, so the text must stay alive while the predicate is in use.
// The callers here use it within a single search.
auto WithName(std::string_view name) {
  return [name](const auto& row) { return row.Name == name; };
}

}  // namespace

const Data::DF_Campaign& TDBattleManager::GetDF_CampaignAtIndex(int32_t index) const { return RowAt(campaigns_, index); }
const Data::DF_Chapter& TDBattleManager::GetDF_ChapterAtIndex(int32_t index) const { return RowAt(chapters_, index); }
const Data::DF_Act& TDBattleManager::GetDF_ActAtIndex(int32_t index) const { return RowAt(acts_, index); }

const Data::DF_Campaign& TDBattleManager::GetDF_Campaign(int32_t id) const {
  // Searched by hand because this error carries a message, while FirstRow creates its exception
  // without arguments.
  auto it = std::find_if(campaigns_.begin(), campaigns_.end(), WithId(id));
  if (it == campaigns_.end()) throw engine::IndexOutOfRangeException("Not have campaign");
  return *it;
}
const Data::DF_Chapter& TDBattleManager::GetDF_Chapter(int32_t chapterId) const {
  return FirstRow<NotHaveChapterException>(chapters_, WithId(chapterId));
}
const Data::DF_Act& TDBattleManager::GetDF_Act(int32_t actId) const {
  return FirstRow<NotHaveActException>(acts_, WithId(actId));
}
const Data::DF_Monster& TDBattleManager::GetDF_Monster(int32_t monsterId) const {
  return FirstRow<NotHaveMonsterException>(monsters_, WithId(monsterId));
}
// Looks up by the ChapterId column, as the monster and reward lookups below do. All three raise
// the same exception as GetDF_Chapter, so a caller cannot tell from its type which table lacked
// the row.
const Data::DF_ChapterPlay& TDBattleManager::GetDF_ChapterPlay(int32_t chapterId) const {
  return FirstRow<NotHaveChapterException>(chapterPlays_, WithChapterId(chapterId));
}
const Data::DF_MapBackground& TDBattleManager::GetDF_MapBackgroundByName(std::string_view mapBackgroundName) const {
  return FirstRow<NotHaveMapBackgroundException>(mapBackgrounds_, WithName(mapBackgroundName));
}
const Data::DF_MonsterAttribute& TDBattleManager::GetDF_MonsterAttributeByName(std::string_view attributeName) const {
  return FirstRow<NotHaveMonsterAttributeException>(monsterAttributes_, WithName(attributeName));
}
const Data::DF_MonsterAttribute& TDBattleManager::GetDF_MonsterAttribute(int32_t attributeId) const {
  return FirstRow<NotHaveMonsterAttributeException>(monsterAttributes_, WithId(attributeId));
}
const Data::DF_MonsterAttributeValue& TDBattleManager::GetDF_MonsterAttributeValue(int32_t monsterId) const {
  return FirstRow<NotHaveMonsterAttributeValueException>(
      monsterAttributeValues_, [monsterId](const Data::DF_MonsterAttributeValue& row) { return row.MonsterId == monsterId; });
}
const Data::DF_ChapterMonster& TDBattleManager::GetDF_ChapterMonsterForChapter(int32_t chapterId) const {
  return FirstRow<NotHaveChapterException>(chapterMonsters_, WithChapterId(chapterId));
}
const Data::DF_ChapterReward& TDBattleManager::GetDF_ChapterRewardForChapter(int32_t chapterId) const {
  return FirstRow<NotHaveChapterException>(chapterRewards_, WithChapterId(chapterId));
}

std::vector<Data::MonsterAttribute> TDBattleManager::GetMonsterAttributesValue(int32_t monsterId, int32_t level) const {
  // A monster without a formula row raises its exception here, before anything is evaluated.
  const auto& row = GetDF_MonsterAttributeValue(monsterId);
  std::vector<Data::MonsterAttribute> attributes;
  attributes.reserve(row.Attributes.size());
  const double lv = level;
  for (const auto& a : row.Attributes) {
    attributes.push_back(
        {a.AttributeId, Common::NarrowToFloat(Common::Helper::EvaluationString(a.AttributeValueFormula, {{"level", lv}}))});
  }
  // Rounding runs once over the finished list, after every value has been narrowed to float, so
  // the results are the rounded floats and not the raw formula values.
  Common::Helper::RoundMonsterAttribute(attributes);
  return attributes;
}

// Returns a copy, so editing it does not change the progress. An unknown id and a real record can
// be told apart by the id in the result, as long as the id asked for is not zero.
Data::Act TDBattleManager::GetActData(int32_t id) const {
  auto it = std::find_if(acts.begin(), acts.end(), WithId(id));
  return it == acts.end() ? Data::Act() : *it;
}

Data::Chapter TDBattleManager::GetChapterData(int32_t id) const {
  auto it = std::find_if(chapters.begin(), chapters.end(), WithId(id));
  return it == chapters.end() ? Data::Chapter() : *it;
}

// The result is a list of copies, and it is empty when the campaign has no acts.
std::vector<Data::Act> TDBattleManager::GetActsByCampaign(int32_t campaignId) const {
  std::vector<Data::Act> out;
  std::copy_if(acts.begin(), acts.end(), std::back_inserter(out),
               [campaignId](const Data::Act& a) { return a.CampaignId == campaignId; });
  return out;
}

Data::Act TDBattleManager::GetFirstActByCampaign(int32_t campaignId) const {
  auto it = std::find_if(acts.begin(), acts.end(), [campaignId](const Data::Act& a) { return a.CampaignId == campaignId; });
  return it == acts.end() ? Data::Act() : *it;
}

std::vector<Data::Chapter> TDBattleManager::GetChaptersByActId(int32_t actId) const {
  std::vector<Data::Chapter> out;
  std::copy_if(chapters.begin(), chapters.end(), std::back_inserter(out),
               [actId](const Data::Chapter& c) { return c.ActId == actId; });
  return out;
}

// A chapter counts once however many stars it has: stars of 3, 0 and 1 give 2.
int32_t TDBattleManager::CountAllChapterCompleted(int32_t campaignId) const {
  return static_cast<int32_t>(std::count_if(chapters.begin(), chapters.end(), [campaignId](const Data::Chapter& c) {
    return c.CampaignId == campaignId && c.Star > 0;
  }));
}

// Changes the flag in memory only and leaves the campaign's last act as it is. Unlike GetActData,
// it fails on an unknown id, since there would be nothing to change.
void TDBattleManager::SetActUnlock(int32_t actId) {
  auto it = std::find_if(acts.begin(), acts.end(), WithId(actId));
  if (it == acts.end()) throw engine::IndexOutOfRangeException();
  it->IsUnlock = true;
}

void TDBattleManager::SetChapterResult(int32_t chapterId, int32_t star) {
  auto chapter = std::find_if(chapters.begin(), chapters.end(), WithId(chapterId));
  if (chapter == chapters.end()) throw NotHaveChapterException();
  // A weaker replay cannot lower the record: with 3 stars held, a result of 2 leaves 3.
  chapter->Star = std::max(chapter->Star, star);
  // A negative id means that no chapter follows, so there is nothing left to unlock.
  if (chapter->NextChapterId < 0) return;

  auto next = std::find_if(chapters.begin(), chapters.end(), WithId(chapter->NextChapterId));
  if (next == chapters.end()) throw engine::IndexOutOfRangeException();
  // Set again without harm when the chapter is replayed. It happens before the act is looked up,
  // so it stays set if that lookup fails.
  next->IsUnlock = true;

  // This is the act of the next chapter, not of the one just won. If chapter 5 closes act 1 and
  // chapter 6 belongs to act 2, winning chapter 5 leads to act 2 here.
  auto act = std::find_if(acts.begin(), acts.end(), WithId(next->ActId));
  // An act missing from the list fails here, before the campaign cache records an act that is
  // not there.
  if (act == acts.end()) throw engine::IndexOutOfRangeException();
  // Within an open act the work ends here. Replaying an old chapter therefore does not move the
  // campaign's last act or write the file.
  if (act->IsUnlock) return;
  // SetCampaignData changes only the list in memory, so the save has to follow it.
  SetCampaignData(act->CampaignId, act->Id);
  SaveCampaignToDisk();
  act->IsUnlock = true;
}

bool TDBattleManager::TryGetCampaignData(int32_t campaignId, Data::Campaign& campaignData) const {
  auto it = std::find_if(Campaign.begin(), Campaign.end(), WithId(campaignId));
  // The output is overwritten in both cases, so whatever the caller had in it is lost even when
  // the answer is false.
  campaignData = it == Campaign.end() ? Data::Campaign() : *it;
  return it != Campaign.end();
}

void TDBattleManager::SetCampaignData(int32_t campaignId, int32_t actId) {
  auto it = std::find_if(Campaign.begin(), Campaign.end(), WithId(campaignId));
  if (it == Campaign.end()) {
    Campaign.push_back(Data::Campaign{campaignId, actId});
    // Must return here: the iterator was the end of the list, and push_back has made it invalid.
    return;
  }
  it->LastActSelectionId = actId;
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

// The campaign id is not read from the chapter row but looked up through its act. The act table
// must therefore be loaded in the shared manager before a chapter is built this way, and an
// unknown act raises NotHaveActException.
Chapter::Chapter(const DF_Chapter& row)
    : Chapter(row.Id, row.ActId, Root::TDBattleMng().GetDF_Act(row.ActId).CampaignId, 0, -1, -1, false) {}

}  // namespace Palvex::GameData::Data
