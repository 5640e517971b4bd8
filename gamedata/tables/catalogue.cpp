/*
 * Hands out the compile-time kCatalogue as a view, copying no rows.
 */
#include "gamedata/tables/catalogue_list.h"

#include "gamedata/tables/catalogue.h"

namespace Palvex::GameData::Tables {

std::span<const TableInfo> CatalogueList() { return kCatalogue; }

}  // namespace Palvex::GameData::Tables
