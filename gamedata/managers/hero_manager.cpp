/*
 * Serves the hero and skill tables together with the player's unlocked heroes and skills, and
 * answers questions that join the two. LoadDatabaseData fills the tables through Store overloads
 * chosen by table type, and has to complete before lookups, sorts or costs are used. Unlocked
 * heroes and skills come in through the setters, which keep each one under its unlocked id and
 * also map its hero or skill id to that unlocked id. Those dictionaries must change together, so
 * the setters either check for duplicates first or build replacements aside and move them in at
 * the end.
 */
#include "gamedata/managers/hero_manager.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/core/sort_keys.h"
#include "gamedata/managers/holdings.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

// These tables are static: every HeroManager reads the same set, and a load through one instance
// replaces it for the others.
ReadOnlyDictionary<int32_t, Data::DF_Hero> HeroManager::heroes_;
std::vector<Data::DF_HeroLevelUpResource> HeroManager::heroLevelUpResources_;
ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> HeroManager::heroStarUpResources_;
ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> HeroManager::heroStarUpPlayerLevels_;
ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> HeroManager::heroAttributeValues_;
ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> HeroManager::heroCategories_;
ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> HeroManager::heroQualities_;
ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> HeroManager::heroUnlockResources_;
ReadOnlyDictionary<int32_t, Data::DF_Skill> HeroManager::skills_;
// The skill rows grouped by hero id. They are separate copies of the rows in skills_, so the two
// must be replaced together.
ReadOnlyDictionary<int32_t, std::vector<Data::DF_Skill>> HeroManager::heroSkills_;
ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> HeroManager::skillEffects_;
ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> HeroManager::skillAttributes_;
ReadOnlyDictionary<int32_t, HeroManager::SkillAttributeValues> HeroManager::skillAttributeValues_;
ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange>
    HeroManager::skillAttributeHeroAttributeChanges_;
std::vector<Data::DF_SkillLevelUpResource> HeroManager::skillLevelUpResources_;

// This getter and those below return a reference into the table, so they have no way to report an
// absent id as an empty result. Do not keep such a reference across another load.
const Data::DF_Hero& HeroManager::GetDF_Hero(int32_t heroId) { return heroes_.at(heroId); }
const Data::DF_HeroCategory& HeroManager::GetDF_HeroCategory(int32_t id) { return heroCategories_.at(id); }
const Data::DF_HeroQuality& HeroManager::GetDF_HeroQuality(int32_t id) { return heroQualities_.at(id); }
const Data::DF_Skill& HeroManager::GetDF_Skill(int32_t id) { return skills_.at(id); }
const Data::DF_SkillEffect& HeroManager::GetDF_SkillEffect(int32_t id) { return skillEffects_.at(id); }
const Data::DF_SkillAttribute& HeroManager::GetDF_SkillAttribute(int32_t id) { return skillAttributes_.at(id); }
const std::vector<Data::DF_Skill>& HeroManager::GetDF_Skills(int32_t heroId) { return heroSkills_.at(heroId); }
const HeroManager::SkillAttributeValues& HeroManager::GetDF_SkillAttributeValues(int32_t skillId) {
  return skillAttributeValues_.at(skillId);
}
const Data::DF_HeroAttributeValue& HeroManager::GetDF_HeroAttributeValue(int32_t heroId) {
  return heroAttributeValues_.at(heroId);
}
const Data::DF_HeroUnlockResource& HeroManager::GetDF_HeroUnlockResource(int32_t heroId) {
  return heroUnlockResources_.at(heroId);
}

const std::string_view HeroManager::heroesJson = Tables::Table<Data::DF_Hero>::Address;
const std::string_view HeroManager::heroLevelUpResourcesJson = Tables::Table<Data::DF_HeroLevelUpResource>::Address;
const std::string_view HeroManager::heroStarUpResourcesJson = Tables::Table<Data::DF_HeroStarUpResource>::Address;
const std::string_view HeroManager::heroStarUpPlayerLevelJson = Tables::Table<Data::DF_HeroStarUpPlayerLevel>::Address;
const std::string_view HeroManager::heroAttributesJson = Tables::Table<Data::DF_HeroAttribute>::Address;
const std::string_view HeroManager::heroAttributeValuesJson = Tables::Table<Data::DF_HeroAttributeValue>::Address;
const std::string_view HeroManager::heroCategoriesJson = Tables::Table<Data::DF_HeroCategory>::Address;
const std::string_view HeroManager::heroQualitiesJson = Tables::Table<Data::DF_HeroQuality>::Address;
const std::string_view HeroManager::heroUnlockResourceJson = Tables::Table<Data::DF_HeroUnlockResource>::Address;
const std::string_view HeroManager::skillsJson = Tables::Table<Data::DF_Skill>::Address;
const std::string_view HeroManager::skillEffectsJson = Tables::Table<Data::DF_SkillEffect>::Address;
const std::string_view HeroManager::skillAttributesJson = Tables::Table<Data::DF_SkillAttribute>::Address;
const std::string_view HeroManager::skillAttributeValuesJson = Tables::Table<Data::DF_SkillAttributeValue>::Address;
const std::string_view HeroManager::skillAttributeHeroAttributeChangesJson =
    Tables::Table<Data::DF_SkillAttributeHeroAttributeChange>::Address;
const std::string_view HeroManager::skillLevelUpResourceJson = Tables::Table<Data::DF_SkillLevelUpResource>::Address;

HeroManager::HeroManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
HeroManager::~HeroManager() = default;

void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_Hero> t) { heroes_ = std::move(t); }
void HeroManager::Store(std::vector<Data::DF_HeroLevelUpResource> t) { heroLevelUpResources_ = std::move(t); }
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpResource> t) {
  heroStarUpResources_ = std::move(t);
}
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroStarUpPlayerLevel> t) {
  heroStarUpPlayerLevels_ = std::move(t);
}
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroAttributeValue> t) {
  heroAttributeValues_ = std::move(t);
}
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroQuality> t) { heroQualities_ = std::move(t); }
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroUnlockResource> t) {
  heroUnlockResources_ = std::move(t);
}
// One loaded table fills both views, which keeps the rows by skill id and the lists by hero in
// agreement.
void HeroManager::Store(Tables::IndexedTable<Data::DF_Skill, std::vector<Data::DF_Skill>> t) {
  skills_ = std::move(t.Rows);
  heroSkills_ = std::move(t.BySecondKey);
}
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillEffect> t) { skillEffects_ = std::move(t); }
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttribute> t) { skillAttributes_ = std::move(t); }
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeHeroAttributeChange> t) {
  skillAttributeHeroAttributeChanges_ = std::move(t);
}
void HeroManager::Store(std::vector<Data::DF_SkillLevelUpResource> t) { skillLevelUpResources_ = std::move(t); }

using Define::Id;

engine::Task<void> HeroManager::LoadDatabaseData() {
  // Overload resolution on the table's type routes it to its Store, so two tables of the same type
  // could not be told apart here.
  return Tables::LoadTables(Tables::HeroTables{}, [this](auto table) { Store(std::move(table)); });
}

// Besides the rows, this prepares a name for each attribute with spaces turned into underscores,
// so "Max Speed" becomes "Max_Speed".
void HeroManager::Store(std::vector<Data::DF_HeroAttribute> t) {
  std::vector<std::string> names;
  std::optional<std::string> repeated;
  std::set<std::string> seen;
  names.reserve(t.size());
  for (const auto& row : t) {
    std::string name = row.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    // Repeats are judged after the replacement, so "Max Speed" and "Max_Speed" collide. Only the
    // first repeated name is remembered, and the repeat is still added to keep names and rows in
    // parallel.
    if (!seen.insert(name).second && !repeated) repeated = name;
    names.push_back(std::move(name));
  }
  // The members change only after the loop, so an exception while names are being built leaves the
  // previous rows and names in place.
  heroAttributes_ = std::move(t);
  heroAttributeNames_ = std::move(names);
  repeatedHeroAttributeName_ = std::move(repeated);
}

// Keeps only the value list of each row, under the same skill id.
void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_SkillAttributeValue> t) {
  Dictionary<int32_t, SkillAttributeValues> bySkill;
  bySkill.Reserve(static_cast<std::size_t>(t.Count()));
  for (const auto& [skillId, row] : t) bySkill.Add(skillId, row.AttributeValues);
  skillAttributeValues_ = ReadOnlyDictionary<int32_t, SkillAttributeValues>(std::move(bySkill));
}

void HeroManager::Store(ReadOnlyDictionary<int32_t, Data::DF_HeroCategory> t) {
  // The colours of the six categories are fixed; other categories keep the file's.
  static constexpr std::array<Data::Color32, 6> kColors = {{
      {255, 73, 73, 255}, {30, 142, 221, 255}, {215, 199, 0, 255},
      {33, 149, 38, 255}, {84, 84, 84, 255},   {0, 168, 136, 255},
  }};
  // The incoming table is read-only, so its rows are copied into a new dictionary where the colour
  // can be set.
  Dictionary<int32_t, Data::DF_HeroCategory> rows;
  rows.Reserve(static_cast<std::size_t>(t.Count()));
  for (const auto& [id, row] : t) {
    Data::DF_HeroCategory copy = row;
    // Category ids start at 1 and the array at 0: id 1 takes entry 0 and id 6 takes entry 5, while
    // id 7 keeps its own colour.
    if (id >= 1 && id <= 6) copy.Color = kColors[static_cast<std::size_t>(id - 1)];
    rows.Add(id, std::move(copy));
  }
  heroCategories_ = ReadOnlyDictionary<int32_t, Data::DF_HeroCategory>(std::move(rows));
}

// An attribute id is a position in the file counted from 1, so id 1 is the first row and the last
// valid id equals the row count. Reordering the file would change what the ids mean.
const Data::DF_HeroAttribute& HeroManager::GetDF_HeroAttribute(int32_t attrId) const {
  if (attrId < 1 || attrId > static_cast<int32_t>(heroAttributes_.size())) throw engine::IndexOutOfRangeException();
  return heroAttributes_[static_cast<std::size_t>(attrId - 1)];
}

// Returns copies in the table's iteration order, and an empty list when no hero has the category.
std::vector<Data::DF_Hero> HeroManager::GetDF_HerosByCategory(int32_t category) {
  std::vector<Data::DF_Hero> out;
  for (const auto& [id, row] : heroes_) {
    if (row.Category == category) out.push_back(row);
  }
  return out;
}

bool HeroManager::HoldsHeroUnlockResources(int32_t heroId) {
  // A null answer means that no cost was found lacking. Only hero shards are asked about and other
  // kinds are skipped, so true says nothing about them.
  return Costs::FirstCostNotHeld(GetDF_HeroUnlockResource(heroId).Resources, Define::Resource::HeroShard,
                                 Costs::OtherKinds::Skip) == nullptr;
}

std::vector<Data::DF_Hero> HeroManager::GetDF_HeroesByDefaultSort() const {
  std::vector<Data::DF_Hero> rows;
  rows.reserve(static_cast<std::size_t>(heroes_.Count()));
  for (const auto& [id, row] : heroes_) rows.push_back(row);
  // The key is a group letter, 10 minus the quality, then the name. "A" is unlocked, "B" is locked
  // with enough shards, and "C" is the rest. A locked hero of quality 3 with its shards gets "B7"
  // before its name, and quality 4 gets "B6", which sorts ahead. Qualities 1 to 10 give a single
  // digit, which comparing the numbers as text relies on.
  StableSortByTextKey(rows, [this](const Data::DF_Hero& row) {
    std::string group = "A";
    // For a locked hero the quality row is also looked up and its result dropped, so the quality
    // must exist in the table.
    if (!CheckHeroIsUnlocked(row.Id)) {
      (void)GetDF_HeroQuality(row.Quality);
      group = HoldsHeroUnlockResources(row.Id) ? "B" : "C";
    }
    return group + std::to_string(10 - int64_t{row.Quality}) + row.Name;
  });
  return rows;
}

// --- Unlocked heroes ---

HeroManager::UnlockedHeroPtr HeroManager::GetUnlockedHeroByHeroId(int32_t heroId) const {
  // Two steps: the hero id leads to the unlocked id, and that leads to the hero. Both dictionaries
  // must hold the hero for this to succeed.
  return GetUnlockedHero(mapHeroIdToUnlockedHeroId_.at(heroId));
}

namespace {

// Stores what `get` finds in `out` and answers true, or answers false on any error of `get`.
template <class T, class Get>
bool TryLookUp(T& out, Get&& get) {
  try {
    // The assignment happens only after the lookup has returned, so a failed lookup leaves the
    // caller's variable with its old value.
    out = get();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool HeroManager::TryGetUnlockedHeroByHeroId(int32_t heroId, UnlockedHeroPtr& unlockedHero) const {
  return TryLookUp(unlockedHero, [&] { return GetUnlockedHeroByHeroId(heroId); });
}

std::vector<int32_t> HeroManager::GetUnlockedHeroIds() const {
  std::vector<int32_t> out;
  out.reserve(static_cast<std::size_t>(unlockedHeroes_.Count()));
  for (const auto& [id, hero] : unlockedHeroes_) out.push_back(id);
  return out;
}

std::vector<int32_t> HeroManager::GetUnlockedHeroIdsByDefaultSort() const {
  std::vector<std::pair<UnlockedHeroPtr, const Data::DF_Hero*>> heroes;
  // Walking the table instead of the unlocked heroes gives equal keys a fixed starting order,
  // which the stable sort keeps. An unlocked hero without a table row is left out.
  for (const auto& [id, row] : heroes_) {
    if (const int32_t* unlockedId = mapHeroIdToUnlockedHeroId_.Find(id)) {
      heroes.emplace_back(GetUnlockedHero(*unlockedId), &row);
    }
  }
  StableSortByTextKey(heroes, [](const auto& h) {
    const auto& [hero, row] = h;
    // Subtracting turns ascending text order into highest first, by level, then stars, then
    // quality, with the name last. Level 30 with 5 stars and quality 3 gives 969, 94 and 7; level
    // 29 gives 970 and comes later.
    return PadLeft(999 - int64_t{hero->Level()}, 2) + PadLeft(99 - int64_t{hero->Star()}, 1) +
           PadLeft(10 - int64_t{row->Quality}, 1) + row->Name;
  });
  std::vector<int32_t> out;
  out.reserve(heroes.size());
  for (const auto& h : heroes) out.push_back(h.first->UnlockedHeroId());
  return out;
}

int32_t HeroManager::GetMaxUnlockedHeroLevel() const {
  // Zero is the answer when no hero is unlocked.
  int32_t best = 0;
  for (const auto& [id, hero] : unlockedHeroes_) best = std::max(best, hero->Level());
  return best;
}

int32_t HeroManager::GetMaxUnlockedHeroStar() const {
  // As with the level, zero stands for having no unlocked hero.
  int32_t best = 0;
  for (const auto& [id, hero] : unlockedHeroes_) best = std::max(best, hero->Star());
  return best;
}

// --- Unlocked skills ---

HeroManager::UnlockedSkillPtr HeroManager::GetUnlockedSkillBySkillId(int32_t skillId) const {
  return GetUnlockedSkill(mapSkillIdToUnlockedSkillIds_.at(skillId));
}

bool HeroManager::TryGetUnlockedSkillBySkillId(int32_t skillId, UnlockedSkillPtr& unlockedSkill) const {
  return TryLookUp(unlockedSkill, [&] { return GetUnlockedSkillBySkillId(skillId); });
}

bool HeroManager::CheckSkillIsUnlocked(int32_t skillId) const {
  // Scans the unlocked skills themselves instead of the index, so an unknown skill id is simply
  // false, and the cost grows with the number of skills.
  return std::any_of(unlockedSkills_.begin(), unlockedSkills_.end(),
                     [&](const auto& entry) { return entry.second->SkillId() == skillId; });
}

std::vector<HeroManager::UnlockedSkillPtr> HeroManager::UnlockedSkillsOfHero(int32_t unlockedHeroId,
                                                                             bool passiveOnly) const {
  std::vector<UnlockedSkillPtr> out;
  // Follows the order of the hero's skill table, not the order of unlocking. Skills not yet
  // unlocked are left out, so a position in the result is not a position in the table.
  for (const auto& row : GetDF_Skills(GetUnlockedHero(unlockedHeroId)->HeroId())) {
    if (passiveOnly && row.SkillType != Id(Define::SkillType::Passive)) continue;
    if (const int32_t* unlockedId = mapSkillIdToUnlockedSkillIds_.Find(row.Id)) {
      out.push_back(GetUnlockedSkill(*unlockedId));
    }
  }
  return out;
}

std::vector<HeroManager::UnlockedSkillPtr> HeroManager::GetUnlockedSkillByUnlockedHeroId(int32_t unlockedHeroId) const {
  return UnlockedSkillsOfHero(unlockedHeroId, false);
}

std::vector<HeroManager::UnlockedSkillPtr> HeroManager::GetPassiveUnlockedSkillByUnlockedHeroId(
    int32_t unlockedHeroId) const {
  return UnlockedSkillsOfHero(unlockedHeroId, true);
}

bool HeroManager::IsSkillUnlockedAtHeroLevel(int32_t heroId, int32_t heroLevel, std::vector<int32_t>& skillIds) {
  // Cleared first, so ids from an earlier call never remain, even when the answer is false.
  skillIds.clear();
  for (const auto& row : GetDF_Skills(heroId)) {
    // Only an exact match counts. With skills unlocking at levels 1, 10 and 20, level 10 finds one
    // and level 11 finds none, so a jump over several levels has to be asked about level by level.
    if (row.HeroLevelToUnlock == heroLevel) skillIds.push_back(row.Id);
  }
  return !skillIds.empty();
}

// --- Setters ---

void HeroManager::SetUnlockedHeroes(const std::vector<UnlockedHeroPtr>& unlockedHeroes) {
  // The replacements are built aside and moved in together at the end, so an error while reading
  // the list leaves the current heroes and their indexes untouched.
  Dictionary<int32_t, UnlockedHeroPtr> heroes;
  Dictionary<int32_t, int32_t> byHeroId;
  Dictionary<int32_t, std::shared_ptr<engine::RandomGenerator>> generators;
  for (const auto& hero : unlockedHeroes) {
    heroes.Add(hero->UnlockedHeroId(), hero);
    byHeroId.Add(hero->HeroId(), hero->UnlockedHeroId());
    // Each hero has a generator of its own, so one hero's draws do not advance another's. Setting
    // the list again makes new generators for every hero in it.
    generators.Add(hero->UnlockedHeroId(), std::make_shared<engine::RandomGenerator>(Common::Helper::GetRandom()));
  }
  unlockedHeroes_ = std::move(heroes);
  mapHeroIdToUnlockedHeroId_ = std::move(byHeroId);
  heroCritRateRandomDic_ = std::move(generators);
}

void HeroManager::AddUnlockedHero(const UnlockedHeroPtr& unlockedHero) {
  const int32_t id = unlockedHero->UnlockedHeroId();
  // The ids are checked against the three dictionaries before the first Add. Otherwise a duplicate
  // found halfway would leave a hero in one dictionary but not in the others.
  if (heroCritRateRandomDic_.ContainsKey(id) || unlockedHeroes_.ContainsKey(id)) ThrowDuplicateKey(id);
  if (mapHeroIdToUnlockedHeroId_.ContainsKey(unlockedHero->HeroId())) ThrowDuplicateKey(unlockedHero->HeroId());
  heroCritRateRandomDic_.Add(id, std::make_shared<engine::RandomGenerator>(Common::Helper::GetRandom()));
  unlockedHeroes_.Add(id, unlockedHero);
  mapHeroIdToUnlockedHeroId_.Add(unlockedHero->HeroId(), id);
}

// Works on the dictionaries it is given, so the same checks serve both the live pair and copies
// under construction. A skill id already held under another unlocked id is refused too, since the
// index can name only one.
void HeroManager::AddSkillTo(Dictionary<int32_t, UnlockedSkillPtr>& skills, Dictionary<int32_t, int32_t>& bySkillId,
                             const UnlockedSkillPtr& unlockedSkill) {
  const int32_t id = unlockedSkill->UnlockedSkillId();
  if (skills.ContainsKey(id)) ThrowDuplicateKey(id);
  if (bySkillId.ContainsKey(unlockedSkill->SkillId())) ThrowDuplicateKey(unlockedSkill->SkillId());
  skills.Add(id, unlockedSkill);
  bySkillId.Add(unlockedSkill->SkillId(), id);
}

void HeroManager::SetUnlockedSkills(const std::vector<UnlockedSkillPtr>& unlockedSkills) {
  Dictionary<int32_t, UnlockedSkillPtr> skills;
  Dictionary<int32_t, int32_t> bySkillId;
  // A duplicate throws while only the local dictionaries have changed, so the previous skills
  // remain.
  for (const auto& skill : unlockedSkills) AddSkillTo(skills, bySkillId, skill);
  unlockedSkills_ = std::move(skills);
  mapSkillIdToUnlockedSkillIds_ = std::move(bySkillId);
}

void HeroManager::AddUnlockedSkill(const UnlockedSkillPtr& unlockedSkill) {
  AddSkillTo(unlockedSkills_, mapSkillIdToUnlockedSkillIds_, unlockedSkill);
}

void HeroManager::AddUnlockedSkill(const std::vector<UnlockedSkillPtr>& unlockedSkills) {
  // Works on copies so that the batch is taken whole or not at all: an exception on the third
  // skill also discards the first two.
  auto skills = unlockedSkills_;
  auto bySkillId = mapSkillIdToUnlockedSkillIds_;
  for (const auto& skill : unlockedSkills) {
    // An unlocked id already present is skipped and its existing entry kept, whereas adding a
    // single skill throws. This also covers an id repeated within the batch. A new unlocked id for
    // a skill already held still throws.
    if (!skills.ContainsKey(skill->UnlockedSkillId())) AddSkillTo(skills, bySkillId, skill);
  }
  unlockedSkills_ = std::move(skills);
  mapSkillIdToUnlockedSkillIds_ = std::move(bySkillId);
}

}  // namespace Palvex::GameData
