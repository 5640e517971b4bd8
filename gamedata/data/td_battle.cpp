/*
 * Turns an act row into a locked act and keeps at most one pedestal history per chapter when
 * histories are added through ChangePickedHistory, with one shared search behind every access.
 */
#include "gamedata/data/td_battle.h"

#include <algorithm>
#include <utility>

#include "engine/base/exceptions.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::GameData::Data {

namespace {

// List is deduced as const or non-const, so the same search serves the const readers and the
// method that edits the found entry.
template <class List>
auto FindHistory(List& histories, int32_t chapterId) {
  return std::find_if(histories.begin(), histories.end(),
                      [chapterId](const TDPickHeroHistory& h) { return h.ChapterId == chapterId; });
}

}  // namespace

Act::Act(const DF_Act& row) : Act(row.Id, false, row.CampaignId) {}

void TDBattleData::ChangePickedHistory(int32_t chapterId, std::vector<TDPickHeroHistory::Pedestal> pedestals) {
  auto it = FindHistory(TDPickHeroHistories, chapterId);
  if (it != TDPickHeroHistories.end()) {
    it->Pedestals = std::move(pedestals);
    return;
  }
  TDPickHeroHistories.push_back(TDPickHeroHistory{chapterId, std::move(pedestals)});
}

bool TDBattleData::HavePickHeroHistory(int32_t chapterId) const {
  return FindHistory(TDPickHeroHistories, chapterId) != TDPickHeroHistories.end();
}

const TDPickHeroHistory& TDBattleData::GetPickHeroHistory(int32_t chapterId) const {
  auto it = FindHistory(TDPickHeroHistories, chapterId);
  if (it == TDPickHeroHistories.end()) throw engine::IndexOutOfRangeException();
  // The reference points into the vector: a later ChangePickedHistory for this chapter alters it,
  // and one that appends another chapter may invalidate it.
  return *it;
}

}  // namespace Palvex::GameData::Data
