# Precompiled headers: the standard library, the test and benchmark frameworks and the engine's
# most included headers are parsed once per build instead of once per unit. Each set is compiled
# by a small host library and reused (REUSE_FROM) by every target of its kind; a unit's own
# includes stay as they are, so each still names what it uses. No game header (gamedata/ and up)
# is precompiled: touching one table's or one manager's header rebuilds only the units that
# include it. Headers are named as include lines ("<...>", "[["..."]]"), never as paths, so the
# generated header holds no path of this clone and a fresh clone elsewhere hits the compiler cache.
option(PALVEX_PCH "Build with precompiled headers" ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # A unit reads the precompiled header alone: CMake would also name the header's path in this
  # build folder (-include), which the compiler cache would hash as it stands.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

set(PALVEX_PCH_STD
    <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <coroutine> <cstdint> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <ostream> <set> <span>
    <sstream> <stdexcept> <string> <string_view> <tuple> <unordered_map> <utility> <vector>)
# In four of five units above the engine (scripts/check-layers keeps them below every game layer).
set(PALVEX_PCH_ENGINE
    [["engine/base/exceptions.h"]] [["engine/content/assets.h"]] [["engine/core/game_object.h"]]
    [["engine/core/routine.h"]] [["engine/core/task.h"]] [["engine/core/time.h"]] [["engine/math/math.h"]]
    [["engine/platform/json.h"]])

# palvex_pch_host(NAME LIBS ... [OPTIONS ...] HEADERS ...): the library NAME compiles the
# precompiled header of HEADERS (with the include folders of LIBS and the compile OPTIONS of the
# targets that reuse it) from one empty unit.
function(palvex_pch_host name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS;HEADERS" ${ARGN})
  set(unit ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "// Compiles the precompiled header of ${name}.\n")
  add_library(${name} STATIC ${unit})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} palvex_warnings)
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  if(PALVEX_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # No time stamps in the header: the compiler cache compares its contents.
      target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # The precompiled header holds the paths of this clone, so the compiler cache hashes the
      # digest beside it instead (cmake/pch_sum.cmake), written before any unit reads it.
      set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir)
      string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
      separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
      set(options $<TARGET_PROPERTY:${name},COMPILE_OPTIONS>)
      set(definitions $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
      set(includes $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
      string(JOIN "|" flags ${flags} -std=c++20 $<JOIN:${options},|>
             $<$<BOOL:${definitions}>:-D$<JOIN:${definitions},|-D>> $<$<BOOL:${includes}>:-I$<JOIN:${includes},|-I>>)
      add_custom_command(
        OUTPUT ${dir}/cmake_pch.hxx.pch.sum
        COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DHEADER=${dir}/cmake_pch.hxx
                -DSUM=${dir}/cmake_pch.hxx.pch.sum "-DFLAGS=${flags}" -P ${PROJECT_SOURCE_DIR}/cmake/pch_sum.cmake
        DEPENDS ${dir}/cmake_pch.hxx.pch ${PROJECT_SOURCE_DIR}/cmake/pch_sum.cmake
        COMMENT "Digest of the precompiled header of ${name}"
        VERBATIM)
      add_custom_target(${name}_digest DEPENDS ${dir}/cmake_pch.hxx.pch.sum)
    endif()
  endif()
endfunction()

# palvex_reuse_pch(HOST TARGET ...): each TARGET compiles with HOST's precompiled header.
function(palvex_reuse_pch host)
  if(PALVEX_PCH)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM ${host})
      if(TARGET ${host}_digest)
        add_dependencies(${target} ${host}_digest)
      endif()
    endforeach()
  endif()
endfunction()
