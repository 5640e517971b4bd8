/*
 * Validates a loaded TableSet by adding each problem it finds to a Report and carrying on, so one
 * run can list many faults. CheckTables is the entry point: it scans the raw rows for repeated
 * keys, then builds the Context whose id maps and level maxima the later checks share. The
 * remaining functions are building blocks for such checks: references to resources and gear,
 * coverage of a span by ranges, and cost formulas tried level by level. A formula passes through
 * Formula::Parse before Value, and both take a FormulaSite that locates it in messages; Parse also
 * takes from it the variables allowed.
 */
#include "tools/tables/checks.h"

#include <cmath>
#include <map>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

std::string At(std::string_view what, int32_t id) { return std::string(what) + " " + std::to_string(id); }

// Narrows to float before truncating, so amounts have float precision: 16777217 becomes 16777216,
// and 2147483647 rounds up to 2147483648 and counts as out of range. NaN, infinities and values
// outside int32 give INT32_MIN, because converting them to an integer is undefined.
// CheckCostRanges then rejects that result as an amount below 1.
int32_t CostAmount(double value) {
  const float f = static_cast<float>(value);
  if (!std::isfinite(f) || f >= 2147483648.0f || f <= -2147483649.0f) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(f));
}

// Returns nullopt exactly when it has added an error, so callers need not report again. Variable
// names are compared here, before any evaluation, and only the first one that the site does not
// pass is reported.
std::optional<Formula> Formula::Parse(Report& report, const FormulaSite& site, std::string_view text) {
  if (text.empty()) {
    report.Error(site.table, site.where + ": the formula is empty");
    return std::nullopt;
  }
  try {
    Formula f(engine::Expression(text, engine::ExpressionSyntax::DecimalComma));
    for (const auto& v : f.expression_.Variables()) {
      bool passed = false;
      for (const auto& allowed : site.variables) passed = passed || allowed == v;
      if (!passed) {
        std::string list;
        for (const auto& allowed : site.variables) list += (list.empty() ? "" : ", ") + allowed;
        report.Error(site.table, site.where + ": formula \"" + std::string(text) + "\" reads \"" + v +
                                     "\", which its rule does not pass (it passes: " +
                                     (list.empty() ? "nothing" : list) + ")");
        return std::nullopt;
      }
    }
    return f;
  } catch (const engine::ExpressionException& e) {
    report.Error(site.table, site.where + ": formula \"" + std::string(text) + "\" does not parse: " + e.what());
    return std::nullopt;
  }
}

std::optional<double> Formula::Value(Report& report, const FormulaSite& site,
                                     const std::vector<std::pair<std::string, double>>& variables) {
  try {
    const double v = expression_.Evaluate(variables);
    // Evaluation can yield infinity or NaN without throwing, so this is tested apart from the
    // exception path. The message lists the variable values, which lets the failing level be
    // reproduced.
    if (!std::isfinite(v)) {
      std::string at;
      for (const auto& [n, x] : variables) at += (at.empty() ? "" : ", ") + n + " = " + std::to_string(x);
      report.Error(site.table, site.where + ": formula \"" + Text() + "\" is not finite at " + at);
      return std::nullopt;
    }
    return v;
  } catch (const engine::ExpressionException& e) {
    report.Error(site.table, site.where + ": formula \"" + Text() + "\" fails: " + e.what());
    return std::nullopt;
  }
}

namespace {

// Stores the address of each row, not a copy, so the rows must stay in place for as long as the
// map is used. In a map with unique keys, emplace keeps the first row of a repeated key and drops
// later ones silently.
template <class Map, class Rows, class Key>
void IndexRows(Map& map, const Rows& rows, Key key) {
  for (const auto& row : rows) map.emplace(row.*key, &row);
}

// Makes a name usable as one formula variable: "Max Health" becomes "Max_Health". Characters other
// than the space are left alone.
std::string VariableName(std::string name) {
  for (auto& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

// Dictionary tables fail to load on a repeated key; so do the one-row-per-key second indexes.
void CheckDictionaryKeys(const TableSet& tables, Report& report) {
  // The lambda is instantiated once per row type of the catalogue, and if constexpr drops the key
  // code for tables that are not dictionaries.
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
    using T = Tables::Table<Row>;
    if constexpr (T::Container == Tables::ContainerKind::Dictionary) {
      std::set<int32_t> seen, seenSecond;
      for (const auto& row : tables.Rows<Row>()) {
        const int32_t key = row.*T::Key;
        // Each repeat after the first row is reported, so the keys 5, 5, 5 give two errors.
        if (!seen.insert(key).second) {
          report.Error(T::File, std::string(T::KeyName) + " " + std::to_string(key) + " is repeated (the load fails)");
        }
        if constexpr (T::Second == Tables::SecondIndex::Unique) {
          const int32_t second = row.*T::SecondKey;
          if (!seenSecond.insert(second).second) {
            report.Error(T::File, std::string(T::SecondKeyName) + " " + std::to_string(second) +
                                      " is repeated (one row per " + std::string(T::SecondKeyName) + ")");
          }
        }
      }
    }
  });
}

}  // namespace

// Builds the indexes and maxima once for all later checks. The maps point into the TableSet, which
// must therefore outlive the Context and stay unchanged.
Context::Context(const TableSet& t, Report& r) : tables(t), report(r) {
  IndexRows(resources, t.Rows<Data::DF_Resource>(), &Data::DF_Resource::Id);
  IndexRows(heroes, t.Rows<Data::DF_Hero>(), &Data::DF_Hero::Id);
  IndexRows(heroQualities, t.Rows<Data::DF_HeroQuality>(), &Data::DF_HeroQuality::Id);
  IndexRows(heroCategories, t.Rows<Data::DF_HeroCategory>(), &Data::DF_HeroCategory::Id);
  IndexRows(heroShards, t.Rows<Data::DF_HeroShard>(), &Data::DF_HeroShard::Id);
  IndexRows(heroShardsByHero, t.Rows<Data::DF_HeroShard>(), &Data::DF_HeroShard::HeroId);
  IndexRows(skills, t.Rows<Data::DF_Skill>(), &Data::DF_Skill::Id);
  IndexRows(skillAttributes, t.Rows<Data::DF_SkillAttribute>(), &Data::DF_SkillAttribute::Id);
  IndexRows(skillValues, t.Rows<Data::DF_SkillAttributeValue>(), &Data::DF_SkillAttributeValue::SkillId);
  IndexRows(skillEffects, t.Rows<Data::DF_SkillEffect>(), &Data::DF_SkillEffect::Id);
  IndexRows(gears, t.Rows<Data::DF_Gear>(), &Data::DF_Gear::Id);
  IndexRows(gearTypes, t.Rows<Data::DF_GearType>(), &Data::DF_GearType::Id);
  IndexRows(gearQualities, t.Rows<Data::DF_GearQuality>(), &Data::DF_GearQuality::Id);
  IndexRows(gearAttributes, t.Rows<Data::DF_GearAttribute>(), &Data::DF_GearAttribute::Id);
  IndexRows(books, t.Rows<Data::DF_Book>(), &Data::DF_Book::Id);
  IndexRows(gems, t.Rows<Data::DF_Gem>(), &Data::DF_Gem::Id);
  IndexRows(chests, t.Rows<Data::DF_Chest>(), &Data::DF_Chest::Id);
  IndexRows(monsters, t.Rows<Data::DF_Monster>(), &Data::DF_Monster::Id);
  IndexRows(chapters, t.Rows<Data::DF_Chapter>(), &Data::DF_Chapter::Id);
  IndexRows(acts, t.Rows<Data::DF_Act>(), &Data::DF_Act::Id);
  IndexRows(campaigns, t.Rows<Data::DF_Campaign>(), &Data::DF_Campaign::Id);
  for (const auto& a : t.Rows<Data::DF_HeroAttribute>()) heroAttributeNames.push_back(VariableName(a.Name));

  for (const auto& row : t.Rows<Data::DF_SystemConfig>()) {
    if (row.Name != "MaxPlayerLevel") continue;
    try {
      std::size_t used = 0;
      const long v = std::stol(row.Value, &used);
      // The whole text must be a number that fits int32: "60" is taken, but "60x" stops after two
      // of its three characters and is ignored. Text that stol rejects by throwing is ignored too,
      // and maxPlayerLevel then keeps the value it had.
      if (used == row.Value.size() && v >= INT32_MIN && v <= INT32_MAX) maxPlayerLevel = static_cast<int32_t>(v);
    } catch (const std::exception&) {
    }
    break;  // the first row of a key is the one read
  }
  // The maxima are taken over all rows, so they are the highest level or star that some quality or
  // skill allows, not a limit for each one.
  for (const auto& q : t.Rows<Data::DF_HeroQuality>()) {
    maxHeroLevel = std::max(maxHeroLevel, q.MaxLevel);
    maxHeroStar = std::max(maxHeroStar, q.MaxStar);
  }
  for (const auto& s : t.Rows<Data::DF_Skill>()) maxSkillLevel = std::max(maxSkillLevel, s.MaxLevel);
  for (const auto& q : t.Rows<Data::DF_GearQuality>()) maxGearLevel = std::max(maxGearLevel, q.MaxLevel);
}

void Context::CheckResource(std::string_view table, const std::string& where, int32_t kind, int32_t subtype,
                            bool goods) {
  if (!resources.count(kind)) {
    Error(table, where + ": resource kind " + std::to_string(kind) + " has no row in Resource");
    // Without a row for the kind there is no basis for judging the sub-kind, so one error is
    // enough.
    return;
  }
  auto missing = [&](std::string_view of) {
    Error(table, where + ": sub-kind " + std::to_string(subtype) + " of resource kind " + std::to_string(kind) +
                     " has no row in " + std::string(of));
  };
  switch (kind) {
    case kChest:
      if (!chests.count(subtype)) missing("Chest");
      break;
    case kHeroShard:
      // Goods may name hero shards with sub-kind 0, without a HeroShard row. Elsewhere, as in the
      // cost rows, which pass goods as false, 0 needs a row like any other id.
      if (!(goods && subtype == 0) && !heroShards.count(subtype)) missing("HeroShard");
      break;
    case kBook:
      if (!books.count(subtype)) missing("Book");
      break;
    case kGear:
      if (!gears.count(subtype)) missing("Gear");
      break;
    case kGem:
      if (!gems.count(subtype)) missing("Gem");
      break;
    case kXPotion:
    case kScroll:
      // Their sub-kind is whatever the cost rows name; the server grants them with it.
      if (subtype < 0) Error(table, where + ": negative sub-kind");
      break;
    default:
      if (subtype != 0) {
        Error(table, where + ": resource kind " + std::to_string(kind) + " has no sub-kinds, but the entry names " +
                         std::to_string(subtype));
      }
  }
}

// The gear id and the quality are tested independently, so one call can report both. The level is
// judged only when the quality has a row, since its upper limit comes from there.
void Context::CheckGear(std::string_view table, const std::string& where, int32_t gearId, int32_t level,
                        int32_t quality) {
  if (!gears.count(gearId)) Error(table, where + ": gear " + std::to_string(gearId) + " has no row in Gear");
  auto q = gearQualities.find(quality);
  if (q == gearQualities.end()) {
    Error(table, where + ": gear quality " + std::to_string(quality) + " has no row in GearQuality");
  } else if (level < 1 || level > q->second->MaxLevel) {
    Error(table, where + ": gear level " + std::to_string(level) + " is outside 1 to the quality's MaxLevel " +
                     std::to_string(q->second->MaxLevel));
  }
}

// Walks from..to, both ends included, and merges neighbouring gaps into one error. With ranges
// 1-10 and 21-30 over 1 to 35 it reports "11 to 20" and "31 to 35". Overlapping ranges are
// accepted, and a range with min above max covers nothing.
void CheckCovered(Context& c, std::string_view table, const std::vector<std::pair<int32_t, int32_t>>& ranges,
                  int32_t from, int32_t to, const std::string& servedWhat) {
  int32_t runStart = 0;
  bool inRun = false;
  auto flush = [&](int32_t end) {
    if (!inRun) return;
    inRun = false;
    c.Error(table, "no row covers " + servedWhat + " " + std::to_string(runStart) +
                       (end != runStart ? " to " + std::to_string(end) : ""));
  };
  for (int32_t v = from; v <= to; ++v) {
    bool held = false;
    for (const auto& [lo, hi] : ranges) held = held || (lo <= v && v <= hi);
    if (!held && !inRun) {
      inRun = true;
      runStart = v;
    } else if (held) {
      // The gap ended on the value before this one; flush does nothing when no gap is open.
      flush(v - 1);
    }
  }
  // Closes a gap that reaches the end of the span, which no later covered value would flush.
  flush(to);
}

// Works in two passes: the first checks each line's resource and parses its formula, the second
// evaluates the formulas at each level from..to. Within one level the first matching range
// applies, so later overlapping ranges are not evaluated there.
void CheckCostRanges(Context& c, std::string_view table, const std::vector<CostRange>& ranges, int32_t from,
                     int32_t to, const std::string& variable, const std::set<int32_t>& allowedKinds,
                     const std::string& servedWhat) {
  std::vector<std::pair<int32_t, int32_t>> bounds;
  std::vector<std::vector<std::optional<Formula>>> formulas;
  std::vector<FormulaSite> sites;
  for (const auto& r : ranges) {
    bounds.emplace_back(r.min, r.max);
    if (r.min > r.max) c.Error(table, r.where + ": the range is empty (min above max)");
    auto& fs = formulas.emplace_back();
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
      const auto& line = r.lines[i];
      const std::string where = r.where + ", resource " + std::to_string(i);
      c.CheckResource(table, where, line.kind, line.subtype, false);
      if (!allowedKinds.count(line.kind)) {
        c.Error(table, where + ": resource kind " + std::to_string(line.kind) +
                           " cannot be paid here (the upgrade rules take only the kinds " + [&] {
                             std::string s;
                             for (int32_t k : allowedKinds) s += (s.empty() ? "" : ", ") + std::to_string(k);
                             return s;
                           }() + ")");
      }
      // A failed parse is stored as nullopt rather than skipped, because the second pass finds
      // formulas by the same range and line indexes.
      fs.push_back(Formula::Parse(c.report, {table, where, {variable}}, line.formula));
    }
  }
  CheckCovered(c, table, bounds, from, to, servedWhat);
  std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> last;  // (kind, sub) -> (value, amount)
  for (int32_t v = from; v <= to; ++v) {
    std::size_t r = 0;
    while (r < ranges.size() && !(ranges[r].min <= v && v <= ranges[r].max)) ++r;
    // Levels without a range were already reported by CheckCovered.
    if (r == ranges.size()) continue;
    for (std::size_t i = 0; i < ranges[r].lines.size(); ++i) {
      auto& f = formulas[r][i];
      if (!f) continue;
      const std::string where = ranges[r].where + ", resource " + std::to_string(i);
      const FormulaSite site{table, where, {variable}};
      auto value = f->Value(c.report, site, {{variable, static_cast<double>(v)}});
      if (!value) {
        // Dropping the formula limits it to one such error; otherwise a formula failing at level 3
        // could repeat the message at each later level.
        f.reset();
        continue;
      }
      const int32_t amount = CostAmount(*value);
      // Truncation counts here: a value of 0.9 becomes 0 and is refused. So is 3000000000, which
      // CostAmount turns into INT32_MIN.
      if (amount < 1) {
        c.Error(table, where + ": the amount at " + variable + " " + std::to_string(v) + " is " +
                           std::to_string(amount) + ", not a cost");
        f.reset();
        continue;
      }
      const auto key = std::make_pair(ranges[r].lines[i].kind, ranges[r].lines[i].subtype);
      auto prev = last.find(key);
      // Only directly neighbouring levels are compared, so a gap in the ranges breaks the chain.
      // The map outlives a single range, so a fall across a border is caught: 500 at level 10 in
      // one range and 400 at level 11 in the next. Equal costs pass.
      if (prev != last.end() && prev->second.first == v - 1 && amount < prev->second.second) {
        c.Error(table, where + ": the cost falls from " + std::to_string(prev->second.second) + " at " + variable +
                           " " + std::to_string(v - 1) + " to " + std::to_string(amount) + " at " +
                           std::to_string(v));
      }
      last[key] = {v, amount};
    }
  }
}

void CheckTables(const TableSet& tables, Report& report) {
  // Runs on the raw rows because indexing by id can hide a repeated key from the checks that
  // follow.
  CheckDictionaryKeys(tables, report);
  Context c(tables, report);
  CheckConfig(c);
  CheckResources(c);
  CheckHeroes(c);
  CheckSkills(c);
  CheckCampaigns(c);
  CheckSquadBattles(c);
  CheckQuests(c);
  CheckTutorials(c);
  CheckAds(c);
}

}  // namespace Palvex::TablesTool
