// The arena lobby on the screen test bed: the arena scene entered with the fixture account (an
// open season, three days left; rank 37 with a rise of 5, score 1410; the last snapshot's rank 42
// unclaimed; three opponents, Aster Vale 50101, Cora Lind 50103 and Fenn Marr 50106; a squad of
// six; data/fixture/README.md), and what the tests read of it: the lobby, the opponents tab and
// its rows, the arena state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hero_screens_fixture.h"

namespace Palvex::GameData::VS {
class ArenaLeaderboard;
}
namespace Palvex::GUI::Arena {
class ArenaPanel;
class ArenaPlayerList;
class ArenaPlayerDetailRowBattle;
}  // namespace Palvex::GUI::Arena

namespace arena_screens {

using hero_screens::LocalDataManager;
using hero_screens::Resource;
using hero_screens::SceneEnum;
using hero_screens::ScreenTestBed;
using Palvex::GUI::Arena::ArenaPanel;
using Palvex::GUI::Arena::ArenaPlayerDetailRowBattle;
using Palvex::GUI::Arena::ArenaPlayerList;

inline constexpr int32_t kAsterVale = 50101, kCoraLind = 50103, kFennMarr = 50106;

// The arena state of the running app.
Palvex::GameData::VS::ArenaLeaderboard& ArenaState();
// An opponent as the server sends it, with a squad of one hero.
nlohmann::json Opponent(int32_t playerId, const std::string& name, int32_t rank, int32_t power);
// The answer to "arena/refresh_opponents" with these opponents.
testbed::Answer Opponents(std::vector<nlohmann::json> opponents);
// The season progress the server sends: its status and the seconds until it changes.
testbed::Answer Progress(const std::string& status, int32_t seconds);

class ArenaTest : public hero_screens::HeroScreensTest {
 protected:
  // Enters the arena scene (seeded) and lets its first frame end.
  void EnterArena(const std::function<void(LocalDataManager&)>& seed = {});
  static ArenaPanel* Lobby();
  // The opponents tab shown; null when another tab (or none) is.
  static ArenaPlayerList* OpponentsTab();
  // The opponents' names, in row order.
  static std::vector<std::string> RowNames();
  static std::vector<ArenaPlayerDetailRowBattle*> AttackButtons();
  // Taps the header of tab `index` and lets its load end.
  void ShowTab(int32_t index);
  // The active text of a label, or "" when it is hidden.
  static std::string Shown(const engine::Component* label);
};

}  // namespace arena_screens
