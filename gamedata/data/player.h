// The player's own record, filled from the server at every login and never saved locally.
#pragma once

#include <cstdint>
#include <string>

namespace Palvex::GameData::Data {

struct Player {
  // The server's player id.
  int32_t Id = 0;
  std::string Name;
  // 0 before the first fill.
  int32_t Level = 0;
  bool operator==(const Player&) const = default;
};

}  // namespace Palvex::GameData::Data
