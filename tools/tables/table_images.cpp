/*
 * Collects the sprite addresses that table rows name and reports those absent from a given list.
 * ImageAddresses gathers one entry per non-empty image cell, with the table and row it came from,
 * and CheckImagesListed looks each one up in the set. The tables are only read, and problems go to
 * the report, so one run shows them all.
 */
#include "tools/tables/table_images.h"

namespace Palvex::TablesTool {

namespace Data = ::Palvex::GameData::Data;

namespace {

// The `Image` column of every row of a table.
template <class Row>
void AddImages(const TableSet& t, std::vector<ImageUse>& out) {
  for (const Row& r : t.Rows<Row>()) {
    // The row is named by its Id, not by its position in the table. An empty cell means no picture
    // and is skipped.
    if (!r.Image.empty()) out.push_back({Tables::Table<Row>::File, "row " + std::to_string(r.Id) + " Image", r.Image});
  }
}

}  // namespace

// A new table with an `Image` column has to be added here, or its addresses go unchecked. Repeated
// addresses are kept, so each use can be reported at its own row.
std::vector<ImageUse> ImageAddresses(const TableSet& t) {
  std::vector<ImageUse> out;
  AddImages<Data::DF_Hero>(t, out);
  AddImages<Data::DF_HeroShard>(t, out);
  AddImages<Data::DF_HeroCategory>(t, out);
  AddImages<Data::DF_HeroQuality>(t, out);
  AddImages<Data::DF_HeroAttribute>(t, out);
  AddImages<Data::DF_Skill>(t, out);
  AddImages<Data::DF_SkillEffect>(t, out);
  AddImages<Data::DF_Monster>(t, out);
  AddImages<Data::DF_MonsterAttribute>(t, out);
  AddImages<Data::DF_MapBackground>(t, out);
  AddImages<Data::DF_Resource>(t, out);
  AddImages<Data::DF_Book>(t, out);
  AddImages<Data::DF_Gem>(t, out);
  AddImages<Data::DF_Gear>(t, out);
  AddImages<Data::DF_GearType>(t, out);
  AddImages<Data::DF_GearQuality>(t, out);
  AddImages<Data::DF_Chest>(t, out);
  // Chests have a second image column, which the template does not read. These entries follow all
  // the chests' `Image` entries.
  for (const auto& r : t.Rows<Data::DF_Chest>()) {
    if (!r.OpenImage.empty()) {
      out.push_back({Tables::Table<Data::DF_Chest>::File, "row " + std::to_string(r.Id) + " OpenImage", r.OpenImage});
    }
  }
  return out;
}

void CheckImagesListed(const TableSet& t, const std::set<std::string>& listed, Report& report) {
  for (const ImageUse& use : ImageAddresses(t)) {
    if (!listed.count(use.address)) {
      report.Error(use.table, use.where + ": \"" + use.address + "\" is not in the sprites list");
    }
  }
}

}  // namespace Palvex::TablesTool
