// Skills: the kinds and ids that the battles give rules of their own, with the attributes and
// description placeholders each rule reads; the passive skills that change hero attributes; the
// skill effects the rules create; attribute formulas and level-up costs.
#include <algorithm>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

namespace {

constexpr std::string_view kSkill = "Skill";
constexpr std::string_view kValues = "SkillAttributeValue";

// Skill attributes that the battle reads by id.
enum SkillAttr : int32_t {
  // Numbered upwards from 1 with no gaps, so kDuration is 19, kAffectedEnemies 20 and kLowHPThan
  // 24. A name put in the middle would renumber those after it, and the messages below that spell
  // out 1, 19 and 20 would no longer agree.
  kAbilityCountdown = 1, kHealHP, kDecreaseHP, kBonusHP, kReduceHP, kBonusATKSpeed, kReduceATKSpeed, kBonusATK,
  kReduceATK, kBonusDEF, kReduceDEF, kBonusCRITRate, kReduceCRITRate, kBonusSpeed, kReduceSpeed, kDMG, kDMGByATK,
  kDMGByHP, kDuration, kAffectedEnemies, kChance, kImmuneToDamage, kBonusDMG, kLowHPThan,
};
enum SkillType : int32_t { kProactive = 1, kPassive = 2 };
// These are compared as whole values and not as bits. A skill with usage kBoth does not count as
// kTD or as kArena in the tests below.
enum SkillUsage : int32_t { kTD = 1, kArena = 2, kBoth = 3 };
// Names only the two values that the rules ask for; the table itself may hold 1 to 5.
enum SkillHowTo : int32_t { kInstant = 2, kPointArea = 3 };

using Formats = std::vector<std::string>;

// What one rule needs of a skill: its kind, attributes read by id, values picked by placeholder,
// and the placeholder sets of the timed effects it builds (each needs a duration among them).
struct Rule {
  std::vector<int32_t> skills;
  std::string what;
  // Unlike the two fields after it, this one has no "any" value: CheckRule compares it for every
  // skill, so each rule has to set it.
  int32_t type = 0;
  int32_t usage = 0;  // 0: any
  int32_t howTo = 0;  // 0: any
  // These are looked up by attribute id, whatever placeholder the value carries. Formats work the
  // other way round: they are looked up by placeholder, whatever the attribute.
  std::vector<int32_t> attributes;
  Formats formats;
  // One inner list for one effect, with the duration allowed at any place in it. Skill 51 has two
  // lists, {0} with {2} and {1} with {2}, so a single duration at {2} serves both.
  std::vector<Formats> timedEffects;
};

const std::vector<Rule>& Rules() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Skill 4 shows how an entry reads: it must be proactive, for the campaign and
  // point-area, have attribute 20 and values at {2} and {3}, and one of those two must be a
  // duration.
  static const std::vector<Rule> rules = {
      // Campaign spells (the hero's first campaign proactive skill).
      {{4}, "campaign area slow", kProactive, kTD, kPointArea, {kAffectedEnemies}, {"{2}", "{3}"}, {{"{2}", "{3}"}}},
      {{7, 16, 40, 55}, "campaign area stun", kProactive, kTD, kPointArea, {kAffectedEnemies, kChance}, {"{3}"}, {{"{3}"}}},
      {{28}, "campaign DEF-lowering field", kProactive, kTD, kPointArea, {kAffectedEnemies}, {"{0}", "{2}", "{3}"},
       {{"{2}", "{3}"}}},
      {{34, 67}, "campaign slowing field", kProactive, kTD, kPointArea, {kAffectedEnemies}, {"{0}", "{3}", "{4}"},
       {{"{3}", "{4}"}}},
      {{31}, "campaign instant attack-slow", kProactive, kTD, kInstant, {}, {"{0}", "{1}", "{2}", "{3}"},
       {{"{2}", "{3}"}}},
      {{46}, "campaign instant team haste", kProactive, kTD, kInstant, {}, {"{0}", "{1}"}, {{"{0}", "{1}"}}},
      // Passive skills made active on every attack.
      {{9}, "bonus damage on hit", kPassive, 0, 0, {kChance, kBonusDMG}, {}, {}},
      {{30, 36, 60, 69}, "timed effect on hit", kPassive, 0, 0, {kChance}, {"{1}", "{2}"}, {{"{1}", "{2}"}}},
      {{51}, "buffs on critical hits", kPassive, 0, 0, {}, {"{0}", "{1}", "{2}"}, {{"{0}", "{2}"}, {"{1}", "{2}"}}},
      // Low-HP passives.
      {{24, 57}, "low-HP passive", kPassive, 0, 0, {kLowHPThan}, {"{1}"}, {}},
      // Arena skills (the hero's first arena proactive skill; usage Both does not qualify).
      {{2}, "arena strike and stun", kProactive, kArena, 0, {kDMGByATK, kChance}, {"{2}"}, {{"{2}"}}},
      {{5, 11, 14, 26, 29, 50, 53, 68}, "arena timed effect", kProactive, kArena, 0, {}, {"{0}", "{1}"},
       {{"{0}", "{1}"}}},
      {{8}, "arena on-hit stun", kProactive, kArena, 0, {kChance}, {"{0}", "{2}"}, {{"{2}"}}},
      {{17}, "arena stunning projectile", kProactive, kArena, 0, {kDMGByATK, kChance}, {"{2}"}, {{"{2}"}}},
      {{20}, "arena heal", kProactive, kArena, 0, {kHealHP}, {}, {}},
      {{23}, "arena wave", kProactive, kArena, 0, {kDMGByATK, kChance}, {"{2}", "{3}"}, {{"{2}", "{3}"}}},
      {{32}, "arena slowing projectile", kProactive, kArena, 0, {kDMGByATK}, {"{1}", "{2}"}, {{"{1}", "{2}"}}},
      {{35, 38, 65, 71, 74}, "arena damage", kProactive, kArena, 0, {kDMGByATK}, {}, {}},
      {{41}, "arena heal over time", kProactive, kArena, 0, {kHealHP}, {"{0}", "{1}"}, {{"{0}", "{1}"}}},
      {{44}, "arena stance", kProactive, kArena, 0, {}, {"{0}", "{1}", "{2}"}, {{"{0}", "{2}"}, {"{1}", "{2}"}}},
      {{47}, "arena sacrifice", kProactive, kArena, 0, {kDecreaseHP, kHealHP}, {}, {}},
      {{56, 62}, "arena strike and effect", kProactive, kArena, 0, {kDMGByATK, kChance}, {"{2}", "{3}"},
       {{"{2}", "{3}"}}},
      {{59}, "arena strike, stun and DEF loss", kProactive, kArena, 0, {kDMGByATK, kChance}, {"{2}", "{3}"},
       {{"{3}"}, {"{2}", "{3}"}}},
  };
  return rules;
}

// Passive skills that change hero attributes, with the skill attributes they apply.
const std::vector<std::pair<int32_t, std::vector<int32_t>>>& PassiveChanges() {
  // Ids of skills with the attributes they must carry. Skill 18, for one, needs both 6 and 11, a
  // gain in attack speed and a loss of defence. For each attribute listed here there must also be
  // a row that turns it into a hero attribute change.
  static const std::vector<std::pair<int32_t, std::vector<int32_t>>> table = {
      {3, {kBonusATK}},       {6, {kBonusDEF}},  {12, {kBonusATK}}, {15, {kBonusATKSpeed}},
      {18, {kBonusATKSpeed, kReduceDEF}},        {21, {kBonusHP}},  {27, {kBonusATK}},
      {33, {kBonusATKSpeed}}, {39, {kBonusATK, kBonusATKSpeed}},    {42, {kBonusHP, kBonusDEF}},
      {45, {kBonusHP, kBonusDEF}},               {48, {kBonusATK, kBonusHP}},
      {54, {kBonusDEF}},      {63, {kBonusATK, kBonusHP}},          {66, {kBonusATK}},
      {72, {kBonusATK, kBonusHP}},               {75, {kBonusATK}},
  };
  return table;
}

// Effects the rules create.
constexpr int32_t kCreatedEffects[] = {1, 5, 6, 7, 8, 9, 10, 15, 16, 17};

// Gives the first value with this placeholder, or null when the row has none, so callers must test
// the result. The pointer leads into the row and lasts only as long as it does.
const Data::DF_SkillAttributeValue::AttributeValue* ByFormat(const Data::DF_SkillAttributeValue& row,
                                                             std::string_view format) {
  for (const auto& v : row.AttributeValues) {
    if (v.Format == format) return &v;
  }
  return nullptr;
}
bool HasAttribute(const Data::DF_SkillAttributeValue& row, int32_t id) {
  return std::any_of(row.AttributeValues.begin(), row.AttributeValues.end(),
                     [&](const auto& v) { return v.SkillAttributeId == id; });
}

// Holds one skill against one rule. A missing skill or a missing value row ends the check, because
// nothing is left to compare; a wrong type, usage or way of casting does not, so one run can show
// all the mismatches of a skill.
void CheckRule(Context& c, const Rule& rule, int32_t id) {
  const std::string who = At("skill", id) + " (" + rule.what + ")";
  auto s = c.skills.find(id);
  if (s == c.skills.end()) {
    c.Error(kSkill, who + ": the battles give this skill a rule of its own, but it has no row");
    return;
  }
  const auto& skill = *s->second;
  if (skill.SkillType != rule.type) c.Error(kSkill, who + ": SkillType should be " + std::to_string(rule.type));
  if (rule.usage && skill.SkillUsage != rule.usage) c.Error(kSkill, who + ": SkillUsage should be " + std::to_string(rule.usage));
  if (rule.howTo && skill.SkillHowTo != rule.howTo) c.Error(kSkill, who + ": SkillHowTo should be " + std::to_string(rule.howTo));
  auto v = c.skillValues.find(id);
  if (v == c.skillValues.end()) return;  // reported with the attribute values
  const auto& row = *v->second;
  for (int32_t a : rule.attributes) {
    if (!HasAttribute(row, a)) c.Error(kValues, who + ": needs skill attribute " + std::to_string(a));
  }
  for (const auto& f : rule.formats) {
    if (!ByFormat(row, f)) c.Error(kValues, who + ": needs a value with placeholder " + f);
  }
  for (const auto& effect : rule.timedEffects) {
    // One duration among the placeholders is enough. For skill 4, a speed reduction at {2} and
    // attribute 19 at {3} make the effect timed. A placeholder with no value cannot supply the
    // duration but is still named in the message, which lists the set the rule expects.
    bool timed = false;
    std::string list;
    for (const auto& f : effect) {
      const auto* value = ByFormat(row, f);
      timed = timed || (value && value->SkillAttributeId == kDuration);
      list += (list.empty() ? "" : ", ") + f;
    }
    if (!timed) c.Error(kValues, who + ": the timed effect built from " + list + " has no duration (attribute 19) among them");
  }
}

// The value ranges the battles can use: reductions are negative (they are added as stored),
// bonuses positive, chances and shares within 0 to 100.
void CheckValueSign(Context& c, const std::string& where, int32_t attr, double v) {
  auto bad = [&](std::string_view what) {
    c.Error(kValues, where + ": value " + std::to_string(v) + " " + std::string(what));
  };
  // Zero passes for both reductions and bonuses, as it changes nothing, but not for a cooldown or
  // a duration. kDecreaseHP is the one named attribute without a range here; like an unknown id it
  // falls to the default and is accepted with any value.
  switch (attr) {
    case kReduceHP: case kReduceATKSpeed: case kReduceATK: case kReduceDEF: case kReduceCRITRate: case kReduceSpeed:
      if (v > 0) bad("should not be positive (a reduction is added as stored)");
      break;
    case kBonusHP: case kBonusATKSpeed: case kBonusATK: case kBonusDEF: case kBonusCRITRate: case kBonusSpeed:
    case kDMG: case kDMGByATK: case kDMGByHP: case kBonusDMG: case kHealHP:
      if (v < 0) bad("should not be negative");
      break;
    case kAbilityCountdown: case kDuration:
      if (v <= 0) bad("should be positive seconds");
      break;
    case kAffectedEnemies:
      if (v < 1) bad("should hit at least one enemy");
      break;
    case kChance: case kImmuneToDamage: case kLowHPThan:
      if (v < 0 || v > 100) bad("should be a percent from 0 to 100");
      break;
    default:
      break;
  }
}

}  // namespace

// Checks effects and skill rows first, then the values, the rules of single skills, the hero
// attribute changes and last the level-up costs. The rules come after the values because CheckRule
// keeps quiet about a skill without a value row and relies on the loop before it to report that.
void CheckSkills(Context& c) {
  // The last enumerator serves as the count, so ids 1 to 24 are required. An attribute added after
  // kLowHPThan must replace it here.
  for (int32_t a = 1; a <= kLowHPThan; ++a) {
    if (!c.skillAttributes.count(a)) c.Error("SkillAttribute", "no row for skill attribute " + std::to_string(a));
  }
  for (int32_t e : kCreatedEffects) {
    if (!c.skillEffects.count(e)) c.Error("SkillEffect", "no row for skill effect " + std::to_string(e) + ", which the battles create");
  }
  for (const auto& [id, e] : c.skillEffects) {
    if (e->OverlapType < 0 || e->OverlapType > 2) c.Error("SkillEffect", At("effect", id) + ": OverlapType is 0, 1 or 2");
    if (e->Image.empty()) c.Error("SkillEffect", At("effect", id) + ": the effect icon (Image) is needed");
  }

  std::map<int32_t, int32_t> firstTD;  // hero -> its first campaign proactive skill
  for (const auto& s : c.tables.Rows<Data::DF_Skill>()) {
    const std::string who = At("skill", s.Id);
    if (!c.heroes.count(s.HeroId)) c.Error(kSkill, who + ": hero " + std::to_string(s.HeroId) + " has no row");
    if (s.SkillType != kProactive && s.SkillType != kPassive) c.Error(kSkill, who + ": SkillType is 1 or 2");
    if (s.SkillUsage < kTD || s.SkillUsage > kBoth) c.Error(kSkill, who + ": SkillUsage is 1 to 3");
    if (s.SkillHowTo < 1 || s.SkillHowTo > 5) c.Error(kSkill, who + ": SkillHowTo is 1 to 5");
    if (s.MaxLevel < 1) c.Error(kSkill, who + ": MaxLevel must be positive");
    if (s.HeroLevelToUnlock < 1) c.Error(kSkill, who + ": HeroLevelToUnlock must be positive");
    if (s.Image.empty()) c.Error(kSkill, who + ": the icon (Image) is needed");
    // Skills with usage kBoth are not asked for an asset, and neither are passive ones.
    if (s.SkillType == kProactive && (s.SkillUsage == kTD || s.SkillUsage == kArena) && s.Prefab.empty()) {
      c.Error(kSkill, who + ": a proactive skill needs the asset its cast makes (Prefab)");
    }
    // The first row in table order counts, which is why the loop goes over the rows themselves and
    // not the map keyed by id. Later campaign skills of the same hero leave the entry alone.
    if (s.SkillType == kProactive && s.SkillUsage == kTD && !firstTD.count(s.HeroId)) firstTD[s.HeroId] = s.Id;
    // The level the hero needs for each skill level, over every level the skill can reach.
    const FormulaSite site{kSkill, who + ", HeroLevelToUpgradeFormula", {"level"}};
    if (auto f = Formula::Parse(c.report, site, s.HeroLevelToUpgradeFormula)) {
      // Starts at 2, since level 1 is governed by HeroLevelToUnlock. Only whether the formula can
      // be evaluated is tested, and the first failure ends the loop so that it is not repeated for
      // every level.
      for (int32_t level = 2; level <= s.MaxLevel; ++level) {
        if (!f->Value(c.report, site, {{"level", static_cast<double>(level)}})) break;
      }
    }
  }
  // The campaign skill bar and spells handle only instant and point-area skills.
  for (const auto& [hero, skillId] : firstTD) {
    const auto* s = c.skills.at(skillId);
    // Applies to the one skill per hero picked above. Any further campaign skill is held only to
    // the general range of 1 to 5.
    if (s->SkillHowTo != kInstant && s->SkillHowTo != kPointArea) {
      c.Error(kSkill, At("skill", skillId) + ": a campaign spell must be instant (2) or point-area (3)");
    }
  }
  for (const auto& entry : c.heroes) {
    const int32_t heroId = entry.first;
    const bool has = std::any_of(c.skills.begin(), c.skills.end(), [&](const auto& s) { return s.second->HeroId == heroId; });
    if (!has) c.Error(kSkill, At("hero", heroId) + " has no skills");
  }

  // Attribute formulas over every level of the skill.
  for (const auto& row : c.tables.Rows<Data::DF_SkillAttributeValue>()) {
    auto s = c.skills.find(row.SkillId);
    if (s == c.skills.end()) {
      c.Error(kValues, At("row of skill", row.SkillId) + ": no such skill");
      // The checks below need the skill's description and its highest level, so a row without a
      // skill cannot be taken further.
      continue;
    }
    const auto& skill = *s->second;
    // Started afresh for each row, because a placeholder has to be unique only within its own
    // skill.
    std::set<std::string> formats;
    for (std::size_t i = 0; i < row.AttributeValues.size(); ++i) {
      const auto& v = row.AttributeValues[i];
      const std::string where = At("skill", row.SkillId) + ", value " + std::to_string(i);
      if (!c.skillAttributes.count(v.SkillAttributeId)) {
        c.Error(kValues, where + ": skill attribute " + std::to_string(v.SkillAttributeId) + " has no row");
      }
      // ByFormat stops at the first match, so a second value with the same placeholder would not
      // be found. Values with no placeholder may repeat, as they are reached by attribute id
      // instead.
      if (!v.Format.empty() && !formats.insert(v.Format).second) {
        c.Error(kValues, where + ": placeholder " + v.Format + " is used twice");
      }
      // The description is searched for the placeholder literally; a value that should stay out of
      // the text leaves its placeholder empty.
      if (!v.Format.empty() && skill.Desc.find(v.Format) == std::string::npos) {
        c.Error(kValues, where + ": placeholder " + v.Format + " does not appear in the skill's description");
      }
      const FormulaSite site{kValues, where, {"level"}};
      auto f = Formula::Parse(c.report, site, v.ValueByLevelFormula);
      for (int32_t level = 1; f && level <= skill.MaxLevel; ++level) {
        auto x = f->Value(c.report, site, {{"level", static_cast<double>(level)}});
        if (!x) break;
        // CheckValueSign returns nothing, so a grown issue count is the sign that it reported this
        // level. The loop then stops, and a formula that is wrong from level 3 onwards gives one
        // message instead of one for every level up to the highest.
        const std::size_t before = c.report.Issues().size();
        // The value is judged after rounding to single precision, which absorbs tiny excesses:
        // 100.000001 becomes 100 and passes as a percent.
        CheckValueSign(c, where + " at level " + std::to_string(level), v.SkillAttributeId, static_cast<float>(*x));
        if (c.report.Issues().size() != before) break;
      }
    }
    if (skill.SkillType == kProactive && !HasAttribute(row, kAbilityCountdown)) {
      c.Error(kValues, At("skill", row.SkillId) + ": a proactive skill needs its cooldown (attribute 1)");
    }
    // Asked of every point-area campaign skill, whether or not a rule names it. Skills with usage
    // kBoth are outside the test.
    if (skill.SkillType == kProactive && skill.SkillUsage == kTD && skill.SkillHowTo == kPointArea &&
        !HasAttribute(row, kAffectedEnemies)) {
      c.Error(kValues, At("skill", row.SkillId) + ": a point-area spell needs the enemies it hits (attribute 20)");
    }
  }
  for (const auto& [id, s] : c.skills) {
    if (!c.skillValues.count(id)) c.Error(kValues, At("skill", id) + " has no attribute row");
  }
  for (const auto& rule : Rules()) {
    for (int32_t id : rule.skills) CheckRule(c, rule, id);
  }

  // The skill-attribute changes of hero attributes, and the passives that apply them: a percent
  // attribute changes the hero attribute by that share of its base value, any other attribute by
  // its value (a flat change); either kind is sound.
  std::map<int32_t, const Data::DF_SkillAttributeHeroAttributeChange*> changes;
  for (const auto& ch : c.tables.Rows<Data::DF_SkillAttributeHeroAttributeChange>()) {
    // The first row for an attribute is kept, and only its presence matters to the passive skills
    // below.
    changes.emplace(ch.SkillAttributeId, &ch);
    const std::string where = At("change of skill attribute", ch.SkillAttributeId);
    if (!c.skillAttributes.count(ch.SkillAttributeId)) c.Error("SkillAttributeHeroAttributeChange", where + ": no such skill attribute");
    // Stricter than the gear table, where an id of 0 or less stands for no change: here the id
    // must name an attribute.
    if (ch.HeroAttributeId < 1 || ch.HeroAttributeId > static_cast<int32_t>(c.heroAttributeNames.size())) {
      c.Error("SkillAttributeHeroAttributeChange", where + ": hero attribute " + std::to_string(ch.HeroAttributeId) + " has no row");
    }
    // Only the syntax and the names used are tested; the formula is not run with sample values as
    // the gear one is. Any problem goes to the report through Parse, so the result is not kept.
    Formula::Parse(c.report, {"SkillAttributeHeroAttributeChange", where, {"hero_attribute_value", "value"}},
                   ch.HeroAttributeValueChangeFormula);
  }
  for (const auto& [id, attrs] : PassiveChanges()) {
    const std::string who = At("skill", id) + " (passive attribute change)";
    auto s = c.skills.find(id);
    if (s == c.skills.end()) {
      c.Error(kSkill, who + ": the hero rules apply this passive, but it has no row");
      continue;
    }
    if (s->second->SkillType != kPassive) c.Error(kSkill, who + ": SkillType should be 2 (passive)");
    auto v = c.skillValues.find(id);
    for (int32_t a : attrs) {
      // A passive without a value row was already reported above, so its attributes are not listed
      // one by one as missing.
      if (v != c.skillValues.end() && !HasAttribute(*v->second, a)) {
        c.Error(kValues, who + ": needs skill attribute " + std::to_string(a));
      }
      // Tested even when the skill has no values, because the change row depends on the attribute
      // alone. Two passives sharing an attribute without a row give two messages, each naming its
      // skill.
      if (!changes.count(a)) c.Error("SkillAttributeHeroAttributeChange", who + ": no change row for skill attribute " + std::to_string(a));
    }
  }

  std::vector<CostRange> levelUp;
  for (const auto& r : c.tables.Rows<Data::DF_SkillLevelUpResource>()) {
    CostRange range{r.MinLevel, r.MaxLevel, {}, "range " + std::to_string(r.MinLevel) + " to " + std::to_string(r.MaxLevel)};
    for (const auto& x : r.Resources) range.lines.push_back({x.ResourceId, x.ResourceSubtypeId, x.AmountByLevelFormula});
    levelUp.push_back(std::move(range));
  }
  // Level 1 comes with the skill, so costs are needed from 2 up to the highest level a skill can
  // reach. The kinds handed over are Gold and Book, where gear takes Gold and Scroll.
  CheckCostRanges(c, "SkillLevelUpResource", levelUp, 2, c.maxSkillLevel, "level", {kGold, kBook}, "skill level");
}

}  // namespace Palvex::TablesTool
