// The reading and writing of the system config tables, compiled once for every unit that reads them.
#include "gamedata/tables/system_config_tables.h"

#include "gamedata/tables/table_reading.h"

PALVEX_TABLE_READERS(::Palvex::GameData::Tables::SystemConfigTables)
