// The pictures of the tables: the image columns, whose values are sprite addresses that the
// sprites list (data/sprites.json) must hold, so that every picture a row names loads.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tables/report.h"
#include "tools/tables/table_set.h"

namespace Palvex::TablesTool {

struct ImageUse {
  std::string_view table;  // the catalogue's file name
  std::string where;       // "row 3 Image"
  std::string address;
};

// Every non-empty image address of the tables, table by table in row order.
std::vector<ImageUse> ImageAddresses(const TableSet& tables);

// Reports, under its table, every image address that the sprites list does not hold.
void CheckImagesListed(const TableSet& tables, const std::set<std::string>& listed, Report& report);

}  // namespace Palvex::TablesTool
