// The source tree the tests read their data from (data/tables, data/fixture, test scripts): the
// one this build was configured from, unless the environment's PALVEX_SOURCE_DIR names another.
// A test binary run by hand finds its data without any variable set.
#pragma once

#include <string>

namespace test_support {

const std::string& SourceDir();

}  // namespace test_support
