// The tables as the client reads them: through the nine data managers' own table loaders.
#pragma once

#include <filesystem>
#include <string_view>

#include "tools/tables/report.h"

namespace Palvex::TablesTool {

// Loads every "<file>.json.bytes" of `folder` as the asset "Assets/Database/<file>.json.bytes"
// through the LoadDatabaseData of the nine managers that own tables, in start-up order, with the
// key text given. A manager whose load fails (a file that does not decrypt or parse, a repeated
// key, a missing table) is reported under the manager's name.
void CheckWithManagerLoaders(const std::filesystem::path& folder, std::string_view keyText, Report& report);

}  // namespace Palvex::TablesTool
