// Resources, gear, books, gems and chests: the kinds and ids the code names, each gear's
// attribute formulas and the changes they make to heroes, and the level-up and combine costs.
#include <algorithm>

#include "tools/tables/check_context.h"

namespace Palvex::TablesTool {

// Checks the tables in order of dependence: the kinds and qualities first, then gears, then the
// attributes, values and costs that refer to them. Most lookups go through the context's maps by
// id, and the duplicates or gaps found in one section do not stop the later ones.
void CheckResources(Context& c) {
  // The loop runs over the kinds as numbers, so the enumerators from kDiamond to kBossCastleTicket
  // must stay consecutive. A kind added after the last one is not required until this bound is
  // moved.
  for (int32_t kind = kDiamond; kind <= kBossCastleTicket; ++kind) {
    if (!c.resources.count(kind)) c.Error("Resource", "no row for resource kind " + std::to_string(kind));
  }
  for (const auto& [id, r] : c.resources) {
    if (r->Name.empty() || r->Image.empty()) c.Error("Resource", At("kind", id) + ": Name and Image are needed");
  }
  for (int32_t id = 1; id <= 2; ++id) {
    const auto& rows = c.tables.Rows<Data::DF_ResourceAttribute>();
    // The id is searched for in the rows themselves, and extra resource attributes are accepted.
    if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == id; })) {
      c.Error("ResourceAttribute", "no row for resource attribute " + std::to_string(id));
    }
  }
  for (int32_t id = 1; id <= 5; ++id) {
    if (!c.chests.count(id)) c.Error("Chest", "no row for chest " + std::to_string(id));
  }
  for (const auto& [id, ch] : c.chests) {
    if (ch->KeysToUnlock < 0) c.Error("Chest", At("chest", id) + ": KeysToUnlock must not be negative");
    if (ch->Image.empty() || ch->OpenImage.empty() || ch->FxChest.empty()) {
      c.Error("Chest", At("chest", id) + ": Image, OpenImage and FxChest are needed");
    }
  }
  for (const auto& [id, g] : c.gems) {
    if (g->SuccessRateChange < 0 || g->SuccessRateChange > 100) c.Error("Gem", At("gem", id) + ": SuccessRateChange is a percent");
  }

  // Gear types 1 to 6, one per equipment slot 1 to 6.
  std::map<int32_t, int32_t> slots;
  for (int32_t t = 1; t <= 6; ++t) {
    if (!c.gearTypes.count(t)) c.Error("GearType", "no row for gear type " + std::to_string(t));
  }
  for (const auto& [id, t] : c.gearTypes) {
    if (t->Slot < 1 || t->Slot > 6) c.Error("GearType", At("gear type", id) + ": Slot is 1 to 6");
    // Gear types 1 to 6 are required, there are six slots and no two types may share one, which
    // leaves a one-to-one match. A seventh type would have to reuse a slot or lie outside the
    // range, so it is reported either way.
    if (!slots.emplace(t->Slot, id).second) c.Error("GearType", "two gear types use slot " + std::to_string(t->Slot));
  }
  for (int32_t q = 1; q <= 5; ++q) {
    if (!c.gearQualities.count(q)) c.Error("GearQuality", "no row for gear quality " + std::to_string(q));
  }
  for (const auto& [id, q] : c.gearQualities) {
    const std::string who = At("quality", id);
    if (q->MaxLevel < 1) c.Error("GearQuality", who + ": MaxLevel must be positive");
    if (c.maxPlayerLevel && q->MaxLevel > *c.maxPlayerLevel) {
      c.Error("GearQuality", who + ": MaxLevel is above MaxPlayerLevel (gear cannot pass the player level)");
    }
    if (q->CombineRate < 0 || q->CombineRate > 100) c.Error("GearQuality", who + ": CombineRate is a percent");
    // Written as a negated comparison so that a NaN fails as well: it is neither above zero nor at
    // or below it, and a plain test for 0 or less would let it through.
    if (!(q->MultiplyFactor > 0)) c.Error("GearQuality", who + ": MultiplyFactor must be positive");
    if (q->Image.empty()) c.Error("GearQuality", who + ": the frame background (Image) is needed");
  }
  std::set<int32_t> typesWithGear;
  for (const auto& [id, g] : c.gears) {
    const std::string who = At("gear", id);
    if (!c.gearTypes.count(g->Type)) c.Error("Gear", who + ": gear type " + std::to_string(g->Type) + " has no row");
    // Noted even when the type has no row. The loop that follows goes over the known types only,
    // so such an entry has no effect there.
    typesWithGear.insert(g->Type);
    if (g->Class < 1 || g->Class > 3) c.Error("Gear", who + ": Class is 1 (bronze), 2 (silver) or 3 (gold)");
    if (g->Name.empty() || g->Image.empty()) c.Error("Gear", who + ": Name and Image are needed");
  }
  for (const auto& [id, t] : c.gearTypes) {
    if (!typesWithGear.count(id)) c.Error("Gear", "no gear of type " + std::to_string(id));
  }

  // Gear attributes and what they change on the hero who wears them.
  std::map<int32_t, const Data::DF_GearAttributeHeroAttributeChange*> changes;
  for (const auto& ch : c.tables.Rows<Data::DF_GearAttributeHeroAttributeChange>()) {
    // Keeps the first row for an attribute. Later code asks only whether there is one, so that a
    // gear whose attribute changes nothing on the hero can be found.
    changes.emplace(ch.GearAttributeId, &ch);
    const std::string where = At("change of gear attribute", ch.GearAttributeId);
    if (!c.gearAttributes.count(ch.GearAttributeId)) c.Error("GearAttributeHeroAttributeChange", where + ": no such gear attribute");
    // An id of 0 or less changes nothing; others must name a hero attribute every hero lists.
    if (ch.HeroAttributeId > static_cast<int32_t>(c.heroAttributeNames.size())) {
      // Hero attribute ids are taken to run from 1 without gaps, which makes the number of names
      // the highest valid id.
      c.Error("GearAttributeHeroAttributeChange", where + ": hero attribute " + std::to_string(ch.HeroAttributeId) + " has no row");
    }
    const FormulaSite site{"GearAttributeHeroAttributeChange", where, {"hero_attribute_value", "value"}};
    if (auto f = Formula::Parse(c.report, site, ch.HeroAttributeValueChangeFormula)) {
      // A trial run with sample inputs, whose result is dropped. A formula can parse and still
      // fail to evaluate, and this brings that out before a hero wears the gear.
      f->Value(c.report, site, {{"hero_attribute_value", 100.0}, {"value", 10.0}});
    }
  }
  for (int32_t a = 1; a <= 10; ++a) {
    if (!c.gearAttributes.count(a)) c.Error("GearAttribute", "no row for gear attribute " + std::to_string(a));
  }
  std::map<int32_t, const Data::DF_GearAttributeValue*> values;
  for (const auto& row : c.tables.Rows<Data::DF_GearAttributeValue>()) {
    values.emplace(row.GearId, &row);
    auto g = c.gears.find(row.GearId);
    if (g == c.gears.end()) {
      c.Error("GearAttributeValue", At("row of gear", row.GearId) + ": no such gear");
      // The values of an unknown gear are not examined further, as the error to mend is the gear
      // id.
      continue;
    }
    if (row.AttributeValues.empty()) c.Error("GearAttributeValue", At("gear", row.GearId) + " has no attributes");
    for (std::size_t i = 0; i < row.AttributeValues.size(); ++i) {
      const auto& v = row.AttributeValues[i];
      const std::string where = At("gear", row.GearId) + ", attribute " + std::to_string(i);
      if (!c.gearAttributes.count(v.GearAttributeId)) {
        c.Error("GearAttributeValue", where + ": gear attribute " + std::to_string(v.GearAttributeId) + " has no row");
      }
      if (!changes.count(v.GearAttributeId)) {
        c.Error("GearAttributeHeroAttributeChange", where + ": gear attribute " + std::to_string(v.GearAttributeId) +
                                                        " has no change row (a worn gear with it fails)");
      }
      if (!c.gearQualities.count(v.UnlockGearQualityId)) {
        c.Error("GearAttributeValue", where + ": unlocking quality " + std::to_string(v.UnlockGearQualityId) + " has no row");
      }
      const FormulaSite site{"GearAttributeValue", where, {"level"}};
      auto f = Formula::Parse(c.report, site, v.ValueByLevelFormula);
      // A formula that did not parse leaves f empty and the loop does not start. Otherwise all
      // levels up to the highest gear level are tried, whichever quality unlocks the attribute.
      for (int32_t level = 1; f && level <= c.maxGearLevel; ++level) {
        auto x = f->Value(c.report, site, {{"level", static_cast<double>(level)}});
        if (!x) break;
        // Zero is a fair attribute value and only negatives are reported. The loop stops at the
        // first one: a formula of 10 - level gives 0 at level 10 and -1 at level 11, which is
        // reported once and not again for each higher level.
        if (*x < 0) {
          c.Error("GearAttributeValue", where + ": negative at level " + std::to_string(level));
          break;
        }
      }
    }
  }
  for (const auto& [id, g] : c.gears) {
    if (!values.count(id)) c.Error("GearAttributeValue", At("gear", id) + " has no attribute row");
  }

  // Level-up costs for every level a gear can reach; the gear rules spend only Gold and Scrolls.
  std::vector<CostRange> levelUp;
  for (const auto& r : c.tables.Rows<Data::DF_GearLevelUpResource>()) {
    CostRange range{r.MinLevel, r.MaxLevel, {}, "range " + std::to_string(r.MinLevel) + " to " + std::to_string(r.MaxLevel)};
    for (const auto& x : r.Resources) range.lines.push_back({x.ResourceId, x.ResourceSubtypeId, x.AmountByLevelFormula});
    levelUp.push_back(std::move(range));
  }
  // A cost belongs to the level being reached, so the ranges start at 2; a gear is at level 1
  // without paying.
  CheckCostRanges(c, "GearLevelUpResource", levelUp, 2, c.maxGearLevel, "level", {kGold, kScroll}, "gear level");

  // Combining three gears of a quality makes the next one: a cost row for every quality a combine
  // can reach (the top quality does not combine), holding the Gold the combine screens read.
  std::map<int32_t, const Data::DF_GearCombineResource*> combine;
  for (const auto& r : c.tables.Rows<Data::DF_GearCombineResource>()) {
    combine.emplace(r.GearQualityId, &r);
    if (!c.gearQualities.count(r.GearQualityId)) {
      c.Error("GearCombineResource", At("row of quality", r.GearQualityId) + ": no such gear quality");
    }
  }
  for (const auto& [id, q] : c.gearQualities) {
    // Combine rows are keyed by the quality produced. With qualities 1 to 5 the rows needed are 2
    // to 5: quality 5 has no successor and is skipped here, and nothing combines into quality 1.
    if (!c.gearQualities.count(id + 1)) continue;
    const int32_t reach = id + 1;
    auto row = combine.find(reach);
    if (row == combine.end()) {
      c.Error("GearCombineResource", "no row for combining into quality " + std::to_string(reach));
      continue;
    }
    // Set by any line of the cost, so it can be judged only after the last line has been read.
    bool gold = false;
    for (std::size_t i = 0; i < row->second->Resources.size(); ++i) {
      const auto& x = row->second->Resources[i];
      const std::string where = At("quality", reach) + ", resource " + std::to_string(i);
      c.CheckResource("GearCombineResource", where, x.ResourceId, x.ResourceSubtypeId, false);
      gold = gold || x.ResourceId == kGold;
      const FormulaSite site{"GearCombineResource", where, {"level"}};
      auto f = Formula::Parse(c.report, site, x.AmountByLevelFormula);
      // "level" is the gears' level + 1, for every level the combined quality allows.
      for (int32_t level = 2; f && level <= q->MaxLevel + 1; ++level) {
        auto v = f->Value(c.report, site, {{"level", static_cast<double>(level)}});
        if (!v) break;
        // Stricter than the attribute values above, where zero passes: an amount below 1, such as
        // 0 or 0.5, would make the combine free of that resource.
        if (*v < 1) {
          c.Error("GearCombineResource", where + ": the amount at level " + std::to_string(level) + " is not a cost");
          break;
        }
      }
    }
    if (!gold) c.Error("GearCombineResource", At("quality", reach) + ": the combine screens read the Gold of the cost; there is none");
  }
}

}  // namespace Palvex::TablesTool
