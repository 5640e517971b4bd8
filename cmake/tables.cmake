# The game's static tables: the JSON under data/tables/ is encrypted with the key text of the
# build settings into the asset tree the client reads, "Assets/Database/<name>.json.bytes".
set(PALVEX_TABLES_DIR ${PROJECT_SOURCE_DIR}/data/tables)
set(PALVEX_SETTINGS_FILE ${PROJECT_SOURCE_DIR}/data/settings.json
    CACHE FILEPATH "Build settings file; its \"aes_key\" is the key text of the table assets")
set(PALVEX_TABLE_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets/Assets/Database)

file(GLOB PALVEX_TABLE_SOURCES CONFIGURE_DEPENDS ${PALVEX_TABLES_DIR}/*.json)
set(palvex_table_assets)
foreach(source ${PALVEX_TABLE_SOURCES})
  get_filename_component(name ${source} NAME)
  list(APPEND palvex_table_assets ${PALVEX_TABLE_ASSETS_DIR}/${name}.bytes)
endforeach()
set(palvex_table_depends ${PALVEX_TABLE_SOURCES} palvex-tables)
if(EXISTS ${PALVEX_SETTINGS_FILE})
  list(APPEND palvex_table_depends ${PALVEX_SETTINGS_FILE})
endif()

# The key is read from the settings file by the tool, never passed on the command line.
add_custom_command(
  OUTPUT ${palvex_table_assets}
  COMMAND palvex-tables encrypt ${PALVEX_TABLES_DIR} ${PALVEX_TABLE_ASSETS_DIR} --settings ${PALVEX_SETTINGS_FILE}
  DEPENDS ${palvex_table_depends}
  COMMENT "Encrypting the game tables into ${PALVEX_TABLE_ASSETS_DIR}"
  VERBATIM)
add_custom_target(palvex_table_assets ALL DEPENDS ${palvex_table_assets})
