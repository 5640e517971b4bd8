// Campaigns and squad battles: acts and chapters, each chapter's map, waves, shown monsters and
// rewards, the monsters with their attribute formulas at every level they fight at, challenges,
// boss castles and the arena's rank tiers and rewards.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

namespace {

constexpr std::string_view kPlay = "ChapterPlay";

// Monster attributes the stats read by id: HP, Speed, DEF, ATK, ATK Speed, Arena ATK Radius.
constexpr int32_t kMonsterAttributes = 6;

// Records every (monster, level) that fights somewhere, to evaluate the monster's formulas there.
using Fights = std::map<int32_t, std::set<int32_t>>;

// Returns before recording when the reference is bad, so CheckMonsters meets only known monsters
// at levels of 1 or more. Monster 7 at level 0 is reported, for instance, but never evaluated. The
// same pair met twice is stored once.
void CheckMonsterRef(Context& c, std::string_view table, const std::string& where, int32_t monster, int32_t level,
                     Fights& fights) {
  if (!c.monsters.count(monster)) {
    c.Error(table, where + ": monster " + std::to_string(monster) + " has no row in Monster");
    return;
  }
  if (level < 1) {
    c.Error(table, where + ": monster level " + std::to_string(level) + " is below 1");
    return;
  }
  fights[monster].insert(level);
}

// Runs after everything that fills `fights`, since the formulas are evaluated only at the levels
// recorded there. Repeats are looked for in the raw rows, because a map keyed by id can't show
// them.
void CheckMonsters(Context& c, const Fights& fights) {
  std::set<int32_t> seen;
  for (const auto& m : c.tables.Rows<Data::DF_Monster>()) {
    // Lookups take the first row of an id, so a repeated id hides a row.
    if (!seen.insert(m.Id).second) c.Error("Monster", At("monster", m.Id) + " is repeated");
    if (m.Prefab.empty() || m.Image.empty()) c.Error("Monster", At("monster", m.Id) + ": Prefab and Image are needed");
  }
  // The squad battle sizes monsters 23 to 29 as big ones.
  for (int32_t id = 23; id <= 29; ++id) {
    if (!c.monsters.count(id)) c.Error("Monster", "no row for monster " + std::to_string(id) + " (one of the big monsters)");
  }
  std::set<int32_t> attrIds;
  for (const auto& a : c.tables.Rows<Data::DF_MonsterAttribute>()) {
    if (!attrIds.insert(a.Id).second) c.Error("MonsterAttribute", At("attribute", a.Id) + " is repeated");
  }
  for (int32_t a = 1; a <= kMonsterAttributes; ++a) {
    if (!attrIds.count(a)) c.Error("MonsterAttribute", "no row for monster attribute " + std::to_string(a));
  }
  // Holds pointers into the loaded rows, so the tables must stay unchanged while it is used.
  // emplace keeps the first row of a monster, and that is the one whose formulas are checked
  // below.
  std::map<int32_t, const Data::DF_MonsterAttributeValue*> rows;
  for (const auto& r : c.tables.Rows<Data::DF_MonsterAttributeValue>()) {
    if (!rows.emplace(r.MonsterId, &r).second) c.Error("MonsterAttributeValue", At("monster", r.MonsterId) + " is repeated");
    if (!c.monsters.count(r.MonsterId)) c.Error("MonsterAttributeValue", At("row of monster", r.MonsterId) + ": no such monster");
  }
  for (const auto& [id, m] : c.monsters) {
    auto it = rows.find(id);
    if (it == rows.end()) {
      c.Error("MonsterAttributeValue", At("monster", id) + " has no attribute row");
      continue;
    }
    // A monster that fights nowhere is still evaluated at level 1, so a broken formula in its row
    // does not go unnoticed.
    const auto levels = fights.count(id) ? fights.at(id) : std::set<int32_t>{1};
    std::set<int32_t> listed;
    for (const auto& a : it->second->Attributes) {
      const std::string where = At("monster", id) + ", attribute " + std::to_string(a.AttributeId);
      if (!attrIds.count(a.AttributeId)) c.Error("MonsterAttributeValue", where + ": no such monster attribute");
      listed.insert(a.AttributeId);
      // The site gives the place for error messages and the one variable, level, that the formula
      // gets a value for.
      const FormulaSite site{"MonsterAttributeValue", where, {"level"}};
      auto f = Formula::Parse(c.report, site, a.AttributeValueFormula);
      // The set is ordered, so levels are tried from the lowest up. Each of the breaks ends this
      // attribute only: a formula that fails at levels 3, 4 and 5 is reported once, at 3, and the
      // next attribute is still checked.
      for (int32_t level : levels) {
        if (!f) break;
        auto v = f->Value(c.report, site, {{"level", static_cast<double>(level)}});
        if (!v) break;
        // Values are rounded as the battle rounds them: speeds to two decimals, the rest to whole numbers.
        const bool decimals = a.AttributeId == 2 || a.AttributeId == 5;
        // Digits are cut off, not rounded to nearest. The small addition makes up for float error:
        // 1.15 is stored as about 1.14999998 and would be cut to 1.14 without it. A speed of 0.009
        // becomes 0 and is refused, and so is an HP of 0.9.
        const double shown = decimals ? std::trunc((static_cast<float>(*v) + 0.000001) * 100) / 100
                                      : std::trunc(static_cast<float>(*v));
        const bool positive = a.AttributeId != 3 && a.AttributeId != 4;  // DEF and ATK may be 0
        if (shown < 0 || (positive && shown <= 0)) {
          c.Error("MonsterAttributeValue", where + " is " + std::to_string(shown) + " at level " + std::to_string(level) +
                                               (positive ? " (must be positive)" : " (must not be negative)"));
          break;
        }
      }
    }
    // `listed` holds the ids whose formulas failed as well, so a bad formula is not also reported
    // as a missing attribute.
    for (int32_t a = 1; a <= kMonsterAttributes; ++a) {
      if (!listed.count(a)) c.Error("MonsterAttributeValue", At("monster", id) + " does not list attribute " + std::to_string(a));
    }
  }
}

// Goes through the waves first and keeps the play rows, because the monsters shown in the popup
// are then compared with them. Both parts add to `fights`.
void CheckChapterPlays(Context& c, Fights& fights) {
  std::set<std::string> backgrounds;
  for (const auto& b : c.tables.Rows<Data::DF_MapBackground>()) {
    if (!backgrounds.insert(b.Name).second) c.Error("MapBackground", "name \"" + b.Name + "\" is repeated");
    if (b.Prefab.empty()) c.Error("MapBackground", "\"" + b.Name + "\": the map asset (Prefab) is needed");
  }
  std::map<int32_t, const Data::DF_ChapterPlay*> plays;
  for (const auto& p : c.tables.Rows<Data::DF_ChapterPlay>()) {
    const std::string who = At("chapter", p.ChapterId);
    // A repeated chapter row is still checked in full below, but only the first one is kept for
    // the comparison with the shown monsters.
    if (!plays.emplace(p.ChapterId, &p).second) c.Error(kPlay, who + " is repeated");
    if (!c.chapters.count(p.ChapterId)) c.Error(kPlay, who + ": no such chapter");
    if (!backgrounds.count(p.MapBackground)) c.Error(kPlay, who + ": map background \"" + p.MapBackground + "\" has no row");
    if (p.MapSources.empty()) c.Error(kPlay, who + ": no spawn point is enabled");
    if (p.MapSinks.empty()) c.Error(kPlay, who + ": no goal point is enabled");
    if (p.MonsterWaves.empty()) c.Error(kPlay, who + ": the chapter has no wave");
    // Spawn points are compared exactly, case included, unlike the routes below.
    const std::set<std::string> sources(p.MapSources.begin(), p.MapSources.end());
    std::set<std::string> routes;
    // Routes are matched without regard to case: both these names and each group's route are
    // lowered, so "North" in a group finds "north" here. The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    for (const auto& r : p.MapRoutes) routes.insert([&] {
        std::string s = r;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return s;
      }());
    for (std::size_t w = 0; w < p.MonsterWaves.size(); ++w) {
      const auto& wave = p.MonsterWaves[w];
      // Messages count waves from 1 but groups from 0, so the first group of the first wave reads
      // as wave 1, group 0.
      const std::string at = who + ", wave " + std::to_string(w + 1);
      if (wave.MonsterGenerators.empty()) c.Error(kPlay, at + ": releases nothing");
      // Fresh for each wave: a spawn point may be used again in a later wave, but only once within
      // the same one.
      std::set<std::string> used;
      for (const auto& g : wave.MonsterGenerators) {
        // A generator of a spawn point that is not enabled never completes, and the wave waits.
        if (!sources.count(g.MapSource)) c.Error(kPlay, at + ": spawn point \"" + g.MapSource + "\" is not enabled in MapSources");
        if (!used.insert(g.MapSource).second) c.Error(kPlay, at + ": spawn point \"" + g.MapSource + "\" is named twice");
        if (g.Monsters.empty()) c.Error(kPlay, at + ", \"" + g.MapSource + "\": no monster group");
        for (std::size_t m = 0; m < g.Monsters.size(); ++m) {
          const auto& group = g.Monsters[m];
          const std::string gat = at + ", \"" + g.MapSource + "\" group " + std::to_string(m);
          // A bad monster reference does not end the group's checks, so its count, times and route
          // are reported in the same run.
          CheckMonsterRef(c, kPlay, gat, group.MonsterId, group.MonsterLevel, fights);
          if (group.MonsterCount < 1) c.Error(kPlay, gat + ": MonsterCount must be positive");
          // Zero is allowed for both: a group may start with its wave and release its monsters
          // without a gap.
          if (group.StartTimeOffset < 0 || group.ReleaseTimeGap < 0) c.Error(kPlay, gat + ": times must not be negative");
          std::string route = group.MapRoute;
          std::transform(route.begin(), route.end(), route.begin(), [](unsigned char ch) { return std::tolower(ch); });
          if (!routes.count(route)) c.Error(kPlay, gat + ": route \"" + group.MapRoute + "\" is not among MapRoutes");
        }
      }
    }
  }
  for (const auto& [id, ch] : c.chapters) {
    if (!plays.count(id)) c.Error(kPlay, At("chapter", id) + " has no map and waves");
  }

  // The monsters the chapter popup shows are those that fight in the chapter.
  std::set<int32_t> shown;
  for (const auto& row : c.tables.Rows<Data::DF_ChapterMonster>()) {
    const std::string who = At("chapter", row.ChapterId);
    if (!shown.insert(row.ChapterId).second) c.Error("ChapterMonster", who + " is repeated");
    if (!c.chapters.count(row.ChapterId)) c.Error("ChapterMonster", who + ": no such chapter");
    auto play = plays.find(row.ChapterId);
    for (const auto& m : row.Monsters) {
      // Shown monsters are recorded too, so their formulas are evaluated at the displayed level
      // even if no wave uses it.
      CheckMonsterRef(c, "ChapterMonster", who, m.MonsterId, m.Level, fights);
      // Without a play row there is nothing to compare with, and that gap or the unknown chapter
      // has already been reported.
      if (play == plays.end()) continue;
      bool fights_there = false;
      for (const auto& wave : play->second->MonsterWaves) {
        for (const auto& g : wave.MonsterGenerators) {
          for (const auto& group : g.Monsters) {
            // Monster and level have to match in the same group. Showing monster 5 at level 3 is
            // an error if the waves release it only at level 4.
            fights_there = fights_there || (group.MonsterId == m.MonsterId && group.MonsterLevel == m.Level);
          }
        }
      }
      if (!fights_there) {
        c.Error("ChapterMonster", who + ": shows monster " + std::to_string(m.MonsterId) + " at level " +
                                      std::to_string(m.Level) + ", which does not fight in the chapter");
      }
    }
    if (row.Monsters.empty()) c.Error("ChapterMonster", who + ": shows no monster");
  }
  for (const auto& [id, ch] : c.chapters) {
    if (!shown.count(id)) c.Error("ChapterMonster", At("chapter", id) + " has no monster row");
  }
}

void CheckChapterRewards(Context& c) {
  std::set<int32_t> seen;
  for (const auto& row : c.tables.Rows<Data::DF_ChapterReward>()) {
    const std::string who = At("chapter", row.ChapterId);
    if (!seen.insert(row.ChapterId).second) c.Error("ChapterReward", who + " is repeated");
    if (!c.chapters.count(row.ChapterId)) c.Error("ChapterReward", who + ": no such chapter");
    // Both lists go through the same checks; comparing the pointer with the address of BaseGoods
    // tells which one a message is about.
    for (const auto* goods : {&row.BaseGoods, &row.BonusGoods}) {
      const std::string part = who + (goods == &row.BaseGoods ? ", base goods" : ", bonus goods");
      for (const auto& r : goods->Resources) c.CheckResource("ChapterReward", part, r.ResourceId, r.ResourceSubtypeId, true);
      for (const auto& g : goods->Gears) c.CheckGear("ChapterReward", part, g.GearId, g.Level, g.GearQualityId);
    }
    // Only the base goods must hold something; a chapter without bonus goods is accepted.
    if (row.BaseGoods.Resources.empty() && row.BaseGoods.Gears.empty()) c.Error("ChapterReward", who + ": gives nothing");
  }
  for (const auto& [id, ch] : c.chapters) {
    if (!seen.count(id)) c.Error("ChapterReward", At("chapter", id) + " has no reward row");
  }
}

}  // namespace

// Works from the top down, campaigns, acts, chapters and then what each chapter holds, and reports
// problems without stopping. The monster formulas come last, once every source of levels has been
// read.
void CheckCampaigns(Context& c) {
  for (int32_t id = 1; id <= 2; ++id) {
    if (!c.campaigns.count(id)) c.Error("Campaign", "no row for campaign " + std::to_string(id));
  }
  std::set<int32_t> seen;
  for (const auto& row : c.tables.Rows<Data::DF_Campaign>()) {
    if (!seen.insert(row.Id).second) c.Error("Campaign", At("campaign", row.Id) + " is repeated");
  }
  // The set is reused for the next table and has to be emptied, since an act and a campaign may
  // share an id.
  seen.clear();
  for (const auto& a : c.tables.Rows<Data::DF_Act>()) {
    if (!seen.insert(a.Id).second) c.Error("Act", At("act", a.Id) + " is repeated");
    if (!c.campaigns.count(a.CampaignId)) c.Error("Act", At("act", a.Id) + ": campaign " + std::to_string(a.CampaignId) + " has no row");
    if (a.Prefab.empty()) c.Error("Act", At("act", a.Id) + ": the act page (Prefab) is needed");
  }
  for (const auto& entry : c.campaigns) {
    // Copied to a plain variable because, before C++20, a lambda can't capture a structured
    // binding.
    const int32_t id = entry.first;
    if (std::none_of(c.acts.begin(), c.acts.end(), [&](const auto& a) { return a.second->CampaignId == id; })) {
      c.Error("Act", At("campaign", id) + " has no act");
    }
  }
  seen.clear();
  std::map<int32_t, std::vector<int32_t>> byAct;
  for (const auto& ch : c.tables.Rows<Data::DF_Chapter>()) {
    if (!seen.insert(ch.Id).second) c.Error("Chapter", At("chapter", ch.Id) + " is repeated");
    auto act = c.acts.find(ch.ActId);
    if (act == c.acts.end()) {
      c.Error("Chapter", At("chapter", ch.Id) + ": act " + std::to_string(ch.ActId) + " has no row");
      continue;
    }
    // Chapters are listed in the order of their rows, which the position check further down
    // depends on. Chapters with an unknown act are left out.
    byAct[ch.ActId].push_back(ch.Id);
  }
  // The tutorial rules read the stars of chapters 1 to 20, all in the first campaign.
  for (int32_t id = 1; id <= 20; ++id) {
    auto ch = c.chapters.find(id);
    if (ch == c.chapters.end()) {
      // A chapter whose act has no row is passed over here, as the loop above has reported it.
      c.Error("Chapter", "no row for chapter " + std::to_string(id) + ", which the tutorial rules read");
    } else if (auto act = c.acts.find(ch->second->ActId); act != c.acts.end() && act->second->CampaignId != 1) {
      c.Error("Chapter", At("chapter", id) + " should be in campaign 1");
    }
  }
  // The campaign tutorials point at chapter buttons 1 to 5 and 8 of the first act page, by position.
  if (auto ch = c.chapters.find(1); ch != c.chapters.end()) {
    // This is the act chapter 1 belongs to, whatever its id. If that act has no row, the lookup
    // makes an empty list and all six positions are reported.
    const auto& order = byAct[ch->second->ActId];
    for (int32_t id : {1, 2, 3, 4, 5, 8}) {
      // Chapter ids count from 1 and positions from 0, so chapter 8 has to be at index 7. The size
      // is tested first: in an act of 6 chapters, index 7 would lie outside the list.
      if (static_cast<int32_t>(order.size()) < id || order[static_cast<std::size_t>(id - 1)] != id) {
        c.Error("Chapter", "chapter " + std::to_string(id) + " should be at position " + std::to_string(id - 1) +
                               " of the first act (the tutorials point at that button)");
      }
    }
  }
  Fights fights;
  CheckChapterPlays(c, fights);
  CheckChapterRewards(c);

  // Squad battles fight monsters too; their levels join the evaluation.
  for (const auto& row : c.tables.Rows<Data::DF_ChallengeMonster>()) {
    for (const auto& m : row.Monsters) CheckMonsterRef(c, "ChallengeMonster", At("challenge", row.ChallengeId), m.MonsterId, m.Level, fights);
  }
  for (const auto& row : c.tables.Rows<Data::DF_BossCastleMonster>()) {
    for (const auto& m : row.Monsters) CheckMonsterRef(c, "BossCastleMonster", At("boss castle", row.BossCastleId), m.MonsterId, m.Level, fights);
  }
  // Has to stay after the loops above. If monster 12 fights at level 5 in a wave and at level 40
  // in a boss castle, its formulas are evaluated at both; an earlier call would miss the second.
  CheckMonsters(c, fights);
}

// Checks how challenges, boss castles and arena tiers fit together. Whether the monsters and
// levels they name are valid is checked in CheckCampaigns, so the two functions are needed
// together for full cover.
void CheckSquadBattles(Context& c) {
  // Challenges: the challenge layout has two map sources, so at most two groups.
  std::map<int32_t, const Data::DF_ChallengeMonster*> challengeMonsters;
  // With several rows for one challenge, emplace keeps the first and only that one is checked
  // below.
  for (const auto& r : c.tables.Rows<Data::DF_ChallengeMonster>()) challengeMonsters.emplace(r.ChallengeId, &r);
  std::set<int32_t> challenges;
  for (const auto& ch : c.tables.Rows<Data::DF_Challenge>()) challenges.insert(ch.Id);
  // Counts distinct ids, so a repeated row does not help to reach two.
  if (challenges.size() < 2) c.Error("Challenge", "the game needs at least two challenges");
  for (int32_t id : challenges) {
    auto it = challengeMonsters.find(id);
    if (it == challengeMonsters.end()) {
      c.Error("ChallengeMonster", At("challenge", id) + " has no monsters");
      continue;
    }
    const auto& groups = it->second->Monsters;
    if (groups.empty() || groups.size() > 2) {
      c.Error("ChallengeMonster", At("challenge", id) + ": needs one or two groups (one per map source), has " +
                                      std::to_string(groups.size()));
    }
    for (const auto& g : groups) {
      // One message covers both conditions. A gap of 0 is accepted, and a count of 0 is not.
      if (g.Count < 1 || g.ReleaseTimeGap < 0) c.Error("ChallengeMonster", At("challenge", id) + ": Count must be positive and the gap not negative");
    }
  }
  // The reverse direction: the loop above finds challenges without monsters, this one finds
  // monsters without a challenge.
  for (const auto& [id, r] : challengeMonsters) {
    if (!challenges.count(id)) c.Error("ChallengeMonster", At("row of challenge", id) + ": no such challenge");
  }
  // Boss castles: one boss each.
  std::map<int32_t, const Data::DF_BossCastleMonster*> bossMonsters;
  for (const auto& r : c.tables.Rows<Data::DF_BossCastleMonster>()) bossMonsters.emplace(r.BossCastleId, &r);
  std::set<int32_t> castles;
  for (const auto& b : c.tables.Rows<Data::DF_BossCastle>()) {
    castles.insert(b.Id);
    if (b.Tickets < 1) c.Error("BossCastle", At("boss castle", b.Id) + ": a fight should cost tickets");
  }
  if (castles.size() < 2) c.Error("BossCastle", "the game needs at least two boss castles");
  for (int32_t id : castles) {
    auto it = bossMonsters.find(id);
    if (it == bossMonsters.end()) {
      // A castle without a row gets only this message, as there is no list whose size could be
      // tested.
      c.Error("BossCastleMonster", At("boss castle", id) + " has no boss");
    } else if (it->second->Monsters.size() != 1) {
      c.Error("BossCastleMonster", At("boss castle", id) + ": holds one boss, has " + std::to_string(it->second->Monsters.size()));
    }
  }
  for (const auto& [id, r] : bossMonsters) {
    if (!castles.count(id)) c.Error("BossCastleMonster", At("row of boss castle", id) + ": no such boss castle");
  }

  // Arena tiers: from rank 1 upwards without gaps or overlaps, each with its reward.
  std::vector<const Data::DF_ArenaRankTier*> tiers;
  for (const auto& t : c.tables.Rows<Data::DF_ArenaRankTier>()) tiers.push_back(&t);
  // Sorts pointers, so the rows keep their order in the table and tiers may be listed in any order
  // there.
  std::sort(tiers.begin(), tiers.end(), [](auto* a, auto* b) { return a->From < b->From; });
  // The rank the next tier has to start at. Tiers 1-1, 2-10 and 12-20 fail at the third, where 11
  // is expected; 1-10 and 8-20 fail at the second, also for 11, so one comparison finds both gaps
  // and overlaps.
  int32_t next = 1;
  for (const auto* t : tiers) {
    if (t->From > t->To) c.Error("ArenaRankTier", At("tier", t->Id) + ": From is above To");
    if (t->From != next) {
      c.Error("ArenaRankTier", At("tier", t->Id) + " starts at rank " + std::to_string(t->From) + "; the ranks after " +
                                   std::to_string(next - 1) + " continue at " + std::to_string(next));
    }
    // The maximum keeps the expected rank from moving back. After 1-10, a tier 3-5 inside it is
    // reported, but the next one is still expected at 11, not at 6.
    next = std::max(next, t->To + 1);
  }
  if (tiers.empty()) c.Error("ArenaRankTier", "there are no rank tiers");
  std::set<int32_t> rewarded;
  for (const auto& r : c.tables.Rows<Data::DF_ArenaRankReward>()) {
    // Collected as a set, so several reward rows for one tier are accepted; the loop at the end
    // only asks that each tier has at least one.
    rewarded.insert(r.ArenaRankTierId);
    const std::string who = At("reward of tier", r.ArenaRankTierId);
    // Looked up by tier id, not by rank. An unknown tier is reported, and the goods of the row are
    // still checked.
    if (std::none_of(tiers.begin(), tiers.end(), [&](auto* t) { return t->Id == r.ArenaRankTierId; })) {
      c.Error("ArenaRewardResource", who + ": no such tier");
    }
    for (const auto& x : r.Goods.Resources) {
      c.CheckResource("ArenaRewardResource", who, x.ResourceId, x.ResourceSubtypeId, true);
      if (x.Amount < 1) c.Error("ArenaRewardResource", who + ": amounts must be positive");
    }
    for (const auto& g : r.Goods.Gears) c.CheckGear("ArenaRewardResource", who, g.GearId, g.Level, g.GearQualityId);
  }
  for (const auto* t : tiers) {
    if (!rewarded.count(t->Id)) c.Error("ArenaRewardResource", At("tier", t->Id) + " has no reward");
  }
}

}  // namespace Palvex::TablesTool
