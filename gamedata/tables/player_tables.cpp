// The reading and writing of the player tables, compiled once for every unit that reads them.
#include "gamedata/tables/player_tables.h"

#include "gamedata/tables/table_reading.h"

PALVEX_TABLE_READERS(::Palvex::GameData::Tables::PlayerTables)
