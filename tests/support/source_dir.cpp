/*
 * Resolves the source folder on the first call; later environment changes go unseen.
 */
#include "support/source_dir.h"

#include <cstdlib>

namespace test_support {

const std::string& SourceDir() {
  static const std::string dir = [] {
    const char* set = std::getenv("PALVEX_SOURCE_DIR");
    // An empty variable counts as unset.
    return std::string(set && *set ? set : PALVEX_TEST_SOURCE_DIR);
  }();
  return dir;
}

}  // namespace test_support
