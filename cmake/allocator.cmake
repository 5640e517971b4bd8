# The process-wide allocator: mimalloc serves malloc, free and the C++ new and delete of every
# executable of the normal builds (the client, palvex-window, the tools, the benchmarks and the
# suites), the system libraries' own allocations included. glibc's allocator merges the small
# blocks a large release frees on the next large request, which cost a frame 8 to 12 ms after a
# 3,000-gear grid was let go; mimalloc frees into per-page lists and has no such pass.
#
# Debian ships mimalloc as a shared library only (no libmimalloc.a). Named as a dependency of the
# executable, it comes before the C library and libstdc++ in the search order of every symbol, so
# its malloc and operator new stand in for theirs from the first allocation on, in every library
# of the process. Its initialiser runs before the program's, so its exit handler runs after every
# static destructor of the program.
#
# The sanitizers bring allocators of their own: under PALVEX_SANITIZE the option is ignored.
# tests/engine/allocator_test.cpp checks that the override is in effect (PALVEX_MIMALLOC=1) or
# that mimalloc is absent.
option(PALVEX_MIMALLOC "Link mimalloc as the process-wide allocator (ignored under the sanitizers)" ON)
set(PALVEX_MIMALLOC_IN_USE OFF)
if(PALVEX_MIMALLOC AND PALVEX_SANITIZE)
  message(STATUS "PALVEX_MIMALLOC is ignored under the sanitizers (${PALVEX_SANITIZE}): they bring their own allocator")
elseif(PALVEX_MIMALLOC)
  find_package(mimalloc 2.0 CONFIG)
  if(NOT mimalloc_FOUND)
    message(FATAL_ERROR "mimalloc not found: install libmimalloc-dev (scripts/install-deps) or pass -DPALVEX_MIMALLOC=OFF")
  endif()
  set(PALVEX_MIMALLOC_IN_USE ON)
endif()

# palvex_link_allocator(): links the allocator into every executable of the tree, once all are
# defined (the end of the top CMakeLists.txt), so that a new program cannot miss it.
function(palvex_link_allocator)
  if(NOT PALVEX_MIMALLOC_IN_USE)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE mimalloc)
      endif()
    endforeach()
  endwhile()
endfunction()
