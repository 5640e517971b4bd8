// The reading and writing of the td battle tables, compiled once for every unit that reads them.
#include "gamedata/tables/td_battle_tables.h"

#include "gamedata/tables/table_reading.h"

PALVEX_TABLE_READERS(::Palvex::GameData::Tables::TDBattleTables)
