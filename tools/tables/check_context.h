// Shared pieces of the table checks: the tables indexed by id, formula helpers and the goods
// checks that several tables need.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/expression.h"
#include "tools/tables/report.h"
#include "tools/tables/table_set.h"

namespace Palvex::TablesTool {

namespace Data = ::Palvex::GameData::Data;

// Resource kinds (the client's resource enumeration).
enum ResourceKind : int32_t {
  kDiamond = 1, kGold, kXPotion, kEXP, kMemorySphere, kCombatEnergy, kKey, kChest, kHeroShard, kScroll, kBook,
  kGear, kGem, kBossCastleTicket,
};

// Where a formula is and what its rule passes to it.
struct FormulaSite {
  std::string_view table;
  std::string where;
  std::vector<std::string> variables;
};

// A formula as the tables write it (commas are decimal marks), compiled once.
class Formula {
 public:
  // Reports (under the site) a formula that does not parse or that reads a variable its rule
  // does not pass (such a variable would silently read 0).
  static std::optional<Formula> Parse(Report& report, const FormulaSite& site, std::string_view text);
  // The value with the given variables; reports (under the site) a failed or non-finite value.
  std::optional<double> Value(Report& report, const FormulaSite& site,
                              const std::vector<std::pair<std::string, double>>& variables);
  const std::string& Text() const { return expression_.Text(); }
  bool Uses(std::string_view variable) const { return expression_.HasVariable(variable); }

 private:
  explicit Formula(engine::Expression e) : expression_(std::move(e)) {}
  engine::Expression expression_;
};

// An amount as the cost rules compute it: narrowed to 32-bit float, then cut toward zero.
int32_t CostAmount(double value);

// Rows by id, and the values several checks need.
struct Context {
  explicit Context(const TableSet& t, Report& r);

  const TableSet& tables;
  Report& report;

  std::map<int32_t, const Data::DF_Resource*> resources;
  std::map<int32_t, const Data::DF_Hero*> heroes;
  std::map<int32_t, const Data::DF_HeroQuality*> heroQualities;
  std::map<int32_t, const Data::DF_HeroCategory*> heroCategories;
  std::map<int32_t, const Data::DF_HeroShard*> heroShards;
  std::map<int32_t, const Data::DF_HeroShard*> heroShardsByHero;
  std::map<int32_t, const Data::DF_Skill*> skills;
  std::map<int32_t, const Data::DF_SkillAttribute*> skillAttributes;
  std::map<int32_t, const Data::DF_SkillAttributeValue*> skillValues;
  std::map<int32_t, const Data::DF_SkillEffect*> skillEffects;
  std::map<int32_t, const Data::DF_Gear*> gears;
  std::map<int32_t, const Data::DF_GearType*> gearTypes;
  std::map<int32_t, const Data::DF_GearQuality*> gearQualities;
  std::map<int32_t, const Data::DF_GearAttribute*> gearAttributes;
  std::map<int32_t, const Data::DF_Book*> books;
  std::map<int32_t, const Data::DF_Gem*> gems;
  std::map<int32_t, const Data::DF_Chest*> chests;
  std::map<int32_t, const Data::DF_Monster*> monsters;
  std::map<int32_t, const Data::DF_Chapter*> chapters;
  std::map<int32_t, const Data::DF_Act*> acts;
  std::map<int32_t, const Data::DF_Campaign*> campaigns;

  // The hero attribute variable names (blanks read as "_"), in table order.
  std::vector<std::string> heroAttributeNames;
  // "MaxPlayerLevel" when it is a valid integer.
  std::optional<int32_t> maxPlayerLevel;
  // The highest hero level, hero star, skill level and gear level any row allows.
  int32_t maxHeroLevel = 0, maxHeroStar = 0, maxSkillLevel = 0, maxGearLevel = 0;

  void Error(std::string_view table, std::string message) { report.Error(table, std::move(message)); }

  // A resource entry (kind, sub-kind) of goods or costs: the kind exists and the sub-kind names
  // a row of the kind's table (or is 0 for kinds without sub-kinds; hero shards may use 0 in
  // goods, for a shard of no particular hero).
  void CheckResource(std::string_view table, const std::string& where, int32_t kind, int32_t subtype,
                     bool goods);
  // A gear entry of goods: the gear and quality exist and the level lies within the quality's cap.
  void CheckGear(std::string_view table, const std::string& where, int32_t gearId, int32_t level, int32_t quality);
};

// One range of a level-cost table in a common form: the rows of the hero, skill and gear level-up
// tables and the star ranges of one hero's star-up row.
struct CostLine {
  int32_t kind = 0;
  int32_t subtype = 0;
  std::string formula;
};
struct CostRange {
  int32_t min = 0;
  int32_t max = 0;
  std::vector<CostLine> lines;
  std::string where;
};

// Checks a cost table served for the values `from` to `to`: each value has a range (the first
// range in file order that holds it is the one used), each line names a valid resource of the
// allowed kinds, its formula reads only `variable`, and evaluates to an amount of at least 1;
// and the amount of a resource never falls from one value to the next.
void CheckCostRanges(Context& c, std::string_view table, const std::vector<CostRange>& ranges, int32_t from,
                     int32_t to, const std::string& variable, const std::set<int32_t>& allowedKinds,
                     const std::string& servedWhat);

// Reports the values of `from` to `to` that no [min, max] range holds, as runs ("levels 41 to 60").
void CheckCovered(Context& c, std::string_view table, const std::vector<std::pair<int32_t, int32_t>>& ranges,
                  int32_t from, int32_t to, const std::string& servedWhat);

// "table row 3" style locations.
std::string At(std::string_view what, int32_t id);

void CheckConfig(Context& c);
void CheckHeroes(Context& c);
void CheckSkills(Context& c);
void CheckResources(Context& c);
void CheckCampaigns(Context& c);
void CheckSquadBattles(Context& c);
void CheckQuests(Context& c);
void CheckTutorials(Context& c);
void CheckAds(Context& c);

}  // namespace Palvex::TablesTool
