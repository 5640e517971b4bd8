// Heroes: qualities and categories, the attribute table the battles and the power formula read,
// each hero's per-hero rows, and the level-up, star-up and unlock costs.
#include <algorithm>
#include <cmath>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

namespace {

// The attribute names, by id, that the battle's critical-damage rule can read; the hero stats
// and the power formula read the same names.
constexpr std::string_view kHeroAttributeNames[] = {"HP",       "ATK_Speed",      "ATK",
                                                    "DEF",      "CRIT_Rate",      "CRIT_DMG",
                                                    "CRIT_DMG_Bonus", "Battle_ATK_Radius", "Arena_ATK_Radius"};
// Attribute ids start at 1, so this attribute's name and table row sit at index 5, hence the
// kCritDmg - 1 in the lookups.
constexpr int32_t kCritDmg = 6;

// Checks names and positions first, because the later checks address attributes by position. A
// wrong row count is reported but does not stop the check, so each access below guards its own
// index.
void CheckAttributeTable(Context& c) {
  const auto& rows = c.tables.Rows<Data::DF_HeroAttribute>();
  constexpr std::string_view table = "HeroAttribute";
  if (rows.size() != std::size(kHeroAttributeNames)) {
    c.Error(table, "there should be " + std::to_string(std::size(kHeroAttributeNames)) + " hero attributes, found " +
                       std::to_string(rows.size()));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& a = rows[i];
    // Attribute id n is looked up as row n - 1.
    if (a.Id != static_cast<int32_t>(i) + 1) {
      c.Error(table, "row " + std::to_string(i) + " has Id " + std::to_string(a.Id) + "; attribute n must be row n - 1");
    }
    // The names compared are those of c.heroAttributeNames, with blanks already turned into
    // underscores, so a row named "CRIT DMG" matches "CRIT_DMG". The index test comes first
    // because the table may hold more rows than there are expected names.
    if (i < std::size(kHeroAttributeNames) && c.heroAttributeNames[i] != kHeroAttributeNames[i]) {
      c.Error(table, At("attribute", a.Id) + " is named \"" + a.Name + "\"; the battle rules read it as \"" +
                         std::string(kHeroAttributeNames[i]) + "\" (blanks read as \"_\")");
    }
    if (a.Image.empty() && a.IsVisible) c.Error(table, At("attribute", a.Id) + " is visible but has no Image");
  }
  // Formulas find attributes by these names, so two equal ones would be ambiguous. The test runs
  // on the converted form: "CRIT DMG" and "CRIT_DMG" look different in the table but collide here.
  std::set<std::string> names;
  for (const auto& n : c.heroAttributeNames) {
    if (!names.insert(n).second) c.Error(table, "two attributes read as \"" + n + "\"");
  }
  if (rows.size() >= kCritDmg && !rows[kCritDmg - 1].IsCompound) {
    c.Error(table, "CRIT DMG (attribute 6) must be compound: it is computed from the other attributes");
  }
}

// One entry of a hero's attribute list, ready to evaluate. The formula is empty when it did not
// parse; the site is kept beside it because each later evaluation reports its failures under the
// same place and variable list.
struct AttributeFormula {
  int32_t id = 0;
  bool compound = false;
  std::optional<Formula> formula;
  FormulaSite site;
};

// The attribute formulas of every hero: each hero lists every attribute once (gear and passive
// changes find their attribute by position), plain formulas read "level" and "star", compound
// ones the attribute names; the values stay sensible over every level and star of the hero's
// quality, and the power formula evaluates on them.
void CheckAttributeValues(Context& c, std::optional<Formula>& power, const FormulaSite& powerSite) {
  constexpr std::string_view table = "HeroAttributeValue";
  const auto& attrTable = c.tables.Rows<Data::DF_HeroAttribute>();
  // emplace leaves an existing key alone, so the first row of a hero is the one checked below.
  std::map<int32_t, const Data::DF_HeroAttributeValue*> rows;
  for (const auto& r : c.tables.Rows<Data::DF_HeroAttributeValue>()) {
    rows.emplace(r.HeroId, &r);
    if (!c.heroes.count(r.HeroId)) c.Error(table, At("row of hero", r.HeroId) + ": no such hero");
  }
  std::vector<std::string> names = c.heroAttributeNames;
  for (const auto& [heroId, hero] : c.heroes) {
    auto it = rows.find(heroId);
    if (it == rows.end()) {
      c.Error(table, At("hero", heroId) + " has no attribute row");
      continue;
    }
    auto quality = c.heroQualities.find(hero->Quality);
    // CheckHeroes has already reported the unknown quality, and without its row there is no
    // MaxLevel or MaxStar to bound the loops below.
    if (quality == c.heroQualities.end()) continue;
    const std::string who = At("hero", heroId);
    std::vector<AttributeFormula> formulas;
    std::set<int32_t> listed;
    for (const auto& a : it->second->Attributes) {
      const std::string where = who + ", attribute " + std::to_string(a.AttributeId);
      // The continue protects the table access below, which uses AttributeId - 1 as an index: with
      // 9 rows, ids 1 to 9 give indexes 0 to 8, and 0 or 10 is reported and dropped.
      if (a.AttributeId < 1 || a.AttributeId > static_cast<int32_t>(attrTable.size())) {
        c.Error(table, where + ": no such hero attribute");
        continue;
      }
      if (!listed.insert(a.AttributeId).second) c.Error(table, where + ": listed twice");
      AttributeFormula f;
      f.id = a.AttributeId;
      f.compound = attrTable[static_cast<std::size_t>(a.AttributeId - 1)].IsCompound;
      // The compound flag comes from the attribute table, not from the hero's row, and decides
      // which variables Parse accepts. A plain formula that reads "ATK", or a compound one that
      // reads "level", is therefore reported.
      f.site = {table, where, f.compound ? names : std::vector<std::string>{"level", "star"}};
      if (a.AttributeId == kCritDmg) {
        // The battle evaluates the critical-damage formula with every attribute but itself.
        std::erase(f.site.variables, std::string(kHeroAttributeNames[kCritDmg - 1]));
      }
      f.formula = Formula::Parse(c.report, f.site, a.AttributeValueFormula);
      formulas.push_back(std::move(f));
    }
    for (const auto& a : attrTable) {
      if (!listed.count(a.Id)) c.Error(table, who + " does not list attribute " + std::to_string(a.Id) + " (" + a.Name + ")");
    }
    // Parse has already reported the broken formula. Going on would dereference an empty optional,
    // and compound values built on a missing attribute would only add misleading errors.
    if (std::any_of(formulas.begin(), formulas.end(), [](const AttributeFormula& f) { return !f.formula; })) continue;
    // The base pass at every level and star, as the hero rules run it: plain attributes first,
    // then the compound ones in row order over what the list holds so far.
    bool failed = false;
    // Tries every pair of star and level, so a quality with MaxStar 5 and MaxLevel 60 takes 300
    // passes per hero. The failed flag ends both loops, which limits a bad formula to the first
    // star and level where it shows instead of repeating the error for each later pair.
    for (int32_t star = 1; star <= quality->second->MaxStar && !failed; ++star) {
      for (int32_t level = 1; level <= quality->second->MaxLevel && !failed; ++level) {
        // Keyed by attribute id and rebuilt for each pair, so no value from an earlier level or
        // star can leak into a compound formula.
        std::map<int32_t, double> value;
        for (auto& f : formulas) {
          if (f.compound) continue;
          auto v = f.formula->Value(c.report, f.site, {{"level", level}, {"star", star}});
          if (!v) {
            failed = true;
            break;
          }
          // Values are narrowed to float before anything reads them, so the compound formulas, the
          // limits and the power formula all work on the rounded number.
          value[f.id] = static_cast<float>(*v);
        }
        if (failed) break;
        for (auto& f : formulas) {
          if (!f.compound) continue;
          std::vector<std::pair<std::string, double>> vars;
          // Every attribute name gets a value, and those not computed yet read as 0. The order of
          // a hero's list therefore matters: a compound formula sees an earlier compound result
          // but gets 0 for a later one. The names and the table rows run in parallel, so index j
          // serves both.
          for (std::size_t j = 0; j < attrTable.size(); ++j) {
            auto found = value.find(attrTable[j].Id);
            vars.emplace_back(names[j], found == value.end() ? 0.0 : found->second);
          }
          auto v = f.formula->Value(c.report, f.site, vars);
          if (!v) {
            failed = true;
            break;
          }
          value[f.id] = static_cast<float>(*v);
        }
        if (failed) break;
        // Reports one broken limit and marks the pair as failed, but does not leave the pass, so
        // several limits can be reported for the same level and star. Indexing the map gives 0 for
        // an attribute the hero does not list, which then also breaks the limits that demand a
        // positive value.
        auto bad = [&](int32_t id, std::string_view what) {
          c.Error(table, who + ", attribute " + std::to_string(id) + " is " + std::to_string(value[id]) + " at level " +
                             std::to_string(level) + ", star " + std::to_string(star) + ": " + std::string(what));
          failed = true;
        };
        if (value[1] <= 0) bad(1, "HP must be positive");
        if (value[2] <= 0) bad(2, "ATK Speed must be positive");
        if (value[3] <= 0) bad(3, "ATK must be positive");
        if (value[4] < 0) bad(4, "DEF must not be negative");
        if (value[5] < 0 || value[5] > 100) bad(5, "CRIT Rate is a percent");
        if (value[6] < value[3]) bad(6, "CRIT DMG should be at least ATK");
        if (value[8] <= 0) bad(8, "the campaign attack radius must be positive");
        if (value[9] <= 0) bad(9, "the squad attack radius must be positive");
        // After a failure this continue reaches the loop conditions, which end the walk for this
        // hero. Without a power formula, the limits are still checked at each pair.
        if (failed || !power) continue;
        std::vector<std::pair<std::string, double>> vars;
        for (std::size_t j = 0; j < attrTable.size(); ++j) vars.emplace_back(names[j], value[attrTable[j].Id]);
        vars.emplace_back("Skill_Level", 3.0);
        auto p = power->Value(c.report, powerSite, vars);
        if (!p) {
          // The optional is the caller's and is shared by all heroes, so clearing it stops the
          // power check for the rest of the run and a faulty formula is reported once, not once
          // per hero.
          power.reset();
        } else if (CostAmount(*p) < 0) {
          c.Error("SystemConfig", "HeroPowerFormula is negative for " + who);
          power.reset();
        }
      }
    }
  }
}

// Brings the level-up and star-up rows into the common CostRange form and leaves coverage,
// formulas and amounts to CheckCostRanges. Unlock costs are plain amounts without ranges, so they
// are checked here directly.
void CheckCosts(Context& c) {
  // Hero level-up: one table for all heroes, served from level 2 to the highest hero level; the
  // level-up rules spend only Gold and XPotion.
  std::vector<CostRange> levelUp;
  for (const auto& r : c.tables.Rows<Data::DF_HeroLevelUpResource>()) {
    CostRange range{r.MinLevel, r.MaxLevel, {},
                    "range " + std::to_string(r.MinLevel) + " to " + std::to_string(r.MaxLevel)};
    for (const auto& x : r.Resources) range.lines.push_back({x.ResourceId, x.ResourceSubtypeId, x.AmountByLevelFormula});
    levelUp.push_back(std::move(range));
  }
  CheckCostRanges(c, "HeroLevelUpResource", levelUp, 2, c.maxHeroLevel, "level", {kGold, kXPotion}, "hero level");

  // Star-up: one row per hero, its ranges served from star 2 to the quality's MaxStar; the star-up
  // rule compares hero shards (of this hero) and Gold.
  std::map<int32_t, const Data::DF_HeroStarUpResource*> starRows;
  for (const auto& r : c.tables.Rows<Data::DF_HeroStarUpResource>()) {
    starRows.emplace(r.HeroId, &r);
    if (!c.heroes.count(r.HeroId)) c.Error("HeroStarUpResource", At("row of hero", r.HeroId) + ": no such hero");
  }
  std::map<int32_t, const Data::DF_HeroUnlockResource*> unlockRows;
  for (const auto& r : c.tables.Rows<Data::DF_HeroUnlockResource>()) {
    unlockRows.emplace(r.HeroId, &r);
    if (!c.heroes.count(r.HeroId)) c.Error("HeroUnlockResource", At("row of hero", r.HeroId) + ": no such hero");
  }
  for (const auto& [heroId, hero] : c.heroes) {
    auto quality = c.heroQualities.find(hero->Quality);
    auto shard = c.heroShardsByHero.find(heroId);
    // The -1 marks a hero without a shard row. Using 0 instead would let a cost line with sub-kind
    // 0 pass as this hero's own shards.
    const int32_t shardId = shard == c.heroShardsByHero.end() ? -1 : shard->second->Id;
    auto s = starRows.find(heroId);
    if (s == starRows.end()) {
      c.Error("HeroStarUpResource", At("hero", heroId) + " has no star-up row");
    } else if (quality != c.heroQualities.end()) {
      std::vector<CostRange> ranges;
      // Starts true and is cleared by the first range without a shard line. A hero with no ranges
      // keeps it true; the uncovered stars are then left to CheckCostRanges.
      bool paysShards = true;
      for (const auto& r : s->second->RangeResources) {
        CostRange range{r.MinStar, r.MaxStar, {},
                        At("hero", heroId) + ", stars " + std::to_string(r.MinStar) + " to " + std::to_string(r.MaxStar)};
        bool shards = false;
        for (const auto& x : r.Resources) {
          range.lines.push_back({x.ResourceId, x.ResourceSubtypeId, x.AmountByStarFormula});
          if (x.ResourceId == kHeroShard) {
            // Set for shards of any hero, since a wrong shard row gets its own error just below
            // and should not also count as a range that costs no shards.
            shards = true;
            if (x.ResourceSubtypeId != shardId) {
              c.Error("HeroStarUpResource", range.where + ": pays shards of shard row " +
                                                std::to_string(x.ResourceSubtypeId) + ", not this hero's");
            }
          }
        }
        paysShards = paysShards && shards;
        ranges.push_back(std::move(range));
      }
      if (!paysShards) c.Error("HeroStarUpResource", At("hero", heroId) + ": every star range should cost the hero's shards");
      CheckCostRanges(c, "HeroStarUpResource", ranges, 2, quality->second->MaxStar, "star",
                      {kGold, kHeroShard}, At("hero", heroId) + "'s star");
    }
    auto u = unlockRows.find(heroId);
    if (u == unlockRows.end()) {
      c.Error("HeroUnlockResource", At("hero", heroId) + " has no unlock row");
    } else {
      bool shards = false;
      for (std::size_t i = 0; i < u->second->Resources.size(); ++i) {
        const auto& x = u->second->Resources[i];
        const std::string where = At("hero", heroId) + ", resource " + std::to_string(i);
        c.CheckResource("HeroUnlockResource", where, x.ResourceId, x.ResourceSubtypeId, false);
        if (x.Amount < 1) c.Error("HeroUnlockResource", where + ": the amount must be positive");
        // Stricter than the star-up flag: only this hero's shard row counts, so an unlock that
        // pays another hero's shards ends in the error after the loop.
        if (x.ResourceId == kHeroShard) shards = shards || x.ResourceSubtypeId == shardId;
        if (x.ResourceId != kHeroShard && x.ResourceId != kGold) {
          c.Error("HeroUnlockResource", where + ": the unlock rule compares only hero shards and Gold");
        }
      }
      if (!shards) c.Error("HeroUnlockResource", At("hero", heroId) + ": the unlock should cost the hero's own shards");
    }
  }

  // The player level each star needs, for every star a hero can reach.
  std::map<int32_t, int32_t> starLevels;
  for (const auto& r : c.tables.Rows<Data::DF_HeroStarUpPlayerLevel>()) starLevels[r.Star] = r.MinPlayerLevel;
  // Carries the last level found, so required levels may stay equal but not drop. With 5, 10, 8, 9
  // for stars 2 to 5, only star 4 is reported, because 9 is compared with 8.
  int32_t previous = 0;
  for (int32_t star = 2; star <= c.maxHeroStar; ++star) {
    auto it = starLevels.find(star);
    if (it == starLevels.end()) {
      c.Error("HeroStarUpPlayerLevel", "no row for star " + std::to_string(star));
      continue;
    }
    // When MaxPlayerLevel is not a valid integer, the upper limit is skipped and only the minimum
    // of 1 applies.
    if (it->second < 1 || (c.maxPlayerLevel && it->second > *c.maxPlayerLevel)) {
      c.Error("HeroStarUpPlayerLevel", "star " + std::to_string(star) + " needs player level " +
                                           std::to_string(it->second) + ", outside 1 to MaxPlayerLevel");
    }
    if (it->second < previous) {
      c.Error("HeroStarUpPlayerLevel", "star " + std::to_string(star) + " needs a lower player level than star " +
                                           std::to_string(star - 1));
    }
    previous = it->second;
  }
}

}  // namespace

// Checks the rows that heroes refer to before the attributes and costs, because those later steps
// quietly skip a hero whose quality has no row and rely on the error given here.
void CheckHeroes(Context& c) {
  for (int32_t q = 1; q <= 3; ++q) {
    if (!c.heroQualities.count(q)) c.Error("HeroQuality", "no row for hero quality " + std::to_string(q));
  }
  for (const auto& [id, q] : c.heroQualities) {
    if (q->MaxLevel < 1 || q->MaxStar < 1) c.Error("HeroQuality", At("quality", id) + ": MaxLevel and MaxStar must be positive");
    if (c.maxPlayerLevel && q->MaxLevel > *c.maxPlayerLevel) {
      c.Error("HeroQuality", At("quality", id) + ": MaxLevel is above MaxPlayerLevel (a hero cannot pass the player)");
    }
  }
  for (int32_t cat = 1; cat <= 6; ++cat) {
    if (!c.heroCategories.count(cat)) c.Error("HeroCategory", "no row for hero category " + std::to_string(cat));
  }
  // The arena opens with six unlocked heroes.
  if (c.heroes.size() < 6) c.Error("Hero", "the arena needs six heroes; the table has " + std::to_string(c.heroes.size()));
  for (const auto& [id, h] : c.heroes) {
    const std::string who = At("hero", id);
    if (!c.heroQualities.count(h->Quality)) c.Error("Hero", who + ": quality " + std::to_string(h->Quality) + " has no row");
    if (!c.heroCategories.count(h->Category)) c.Error("Hero", who + ": category " + std::to_string(h->Category) + " has no row");
    if (h->Name.empty() || h->Image.empty() || h->Prefab.empty()) c.Error("Hero", who + ": Name, Image and Prefab are needed");
    if (!c.heroShardsByHero.count(id)) c.Error("HeroShard", who + " has no shard row");
  }
  // The reverse of the test above: each hero needs a shard row, and each shard row needs an
  // existing hero.
  for (const auto& s : c.tables.Rows<Data::DF_HeroShard>()) {
    if (!c.heroes.count(s.HeroId)) c.Error("HeroShard", At("shard", s.Id) + ": hero " + std::to_string(s.HeroId) + " has no row");
  }
  CheckAttributeTable(c);

  // Stays empty when the config has no such row or the formula does not parse;
  // CheckAttributeValues then checks the attributes without computing power.
  std::optional<Formula> power;
  std::vector<std::string> powerVars = c.heroAttributeNames;
  // The power formula may read one variable beyond the attribute names. CheckAttributeValues
  // supplies it as a fixed 3, so the two places must keep the same name.
  powerVars.push_back("Skill_Level");
  const FormulaSite powerSite{"SystemConfig", "HeroPowerFormula", powerVars};
  for (const auto& row : c.tables.Rows<Data::DF_SystemConfig>()) {
    if (row.Name == "HeroPowerFormula") {
      power = Formula::Parse(c.report, powerSite, row.Value);
      break;
    }
  }
  CheckAttributeValues(c, power, powerSite);
  CheckCosts(c);
}

}  // namespace Palvex::TablesTool
