/*
 * Builds server answers for opponents and season progress as JSON, enters the arena scene and
 * reads the lobby back out of it for the tests. EnterArena has to run first, because Lobby
 * searches the live scene. OpponentsTab goes through Lobby, and the two row readers go through
 * OpponentsTab, so a missing lobby or another tab ends in null or an empty list. No object is kept
 * between calls, so a rebuilt tab is found by the next read.
 */
#include "arena_fixture.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"

namespace arena_screens {

Palvex::GameData::VS::ArenaLeaderboard& ArenaState() { return ScreenTestBed::Data().VSBattleManager.ArenaLeaderboard; }

nlohmann::json Opponent(int32_t playerId, const std::string& name, int32_t rank, int32_t power) {
  return {{"power", power},
          {"opponent", {{"player_id", playerId}, {"level", 10}, {"name", name}}},
          {"rank_info", {{"rank", rank}, {"score", 1000}}},
          {"squad", nlohmann::json::array({{{"hero_id", 3}, {"star", 1}, {"level", 10}, {"position", 1}}})}};
}

testbed::Answer Opponents(std::vector<nlohmann::json> opponents) {
  return ScreenTestBed::Json({{"opponents", std::move(opponents)}});
}

testbed::Answer Progress(const std::string& status, int32_t seconds) {
  return ScreenTestBed::Json({{"status", status}, {"seconds_until_next_change", seconds}});
}

void ArenaTest::EnterArena(const std::function<void(LocalDataManager&)>& seed) {
  bed.Enter(SceneEnum::Arena, seed);
  bed.Settle();
}

ArenaPanel* ArenaTest::Lobby() { return engine::FindObjectOfType<ArenaPanel>(); }

ArenaPlayerList* ArenaTest::OpponentsTab() {
  engine::GameObject* content = Lobby() ? Lobby()->Content() : nullptr;
  return content ? content->GetComponent<ArenaPlayerList>() : nullptr;
}

std::vector<std::string> ArenaTest::RowNames() {
  std::vector<std::string> names;
  if (!OpponentsTab()) return names;
  // A null row still adds an empty name, which keeps each name at its row's index; AttackButtons
  // skips null rows instead.
  for (const auto& row : OpponentsTab()->playerDetailRows) names.push_back(row ? row->PlayerInfo().Name : "");
  return names;
}

std::vector<ArenaPlayerDetailRowBattle*> ArenaTest::AttackButtons() {
  std::vector<ArenaPlayerDetailRowBattle*> buttons;
  if (!OpponentsTab()) return buttons;
  for (const auto& row : OpponentsTab()->playerDetailRows) {
    if (row) buttons.push_back(row->GetComponent<ArenaPlayerDetailRowBattle>());
  }
  return buttons;
}

void ArenaTest::ShowTab(int32_t index) {
  // Needs a lobby in the scene: unlike the readers above, this goes through the pointer without
  // checking it.
  Press(Lobby()->menu->GetTabHeaderByIndex(index)->GetComponentInChildren<engine::Button>());
}

std::string ArenaTest::Shown(const engine::Component* label) {
  // activeInHierarchy also counts a hidden parent as hidden. A component that is not a Text, such
  // as an arrow image, reads as "shown" when active.
  if (!label || !label->gameObject()->activeInHierarchy()) return "";
  const auto* text = dynamic_cast<const engine::Text*>(label);
  return text ? text->text() : "shown";
}

}  // namespace arena_screens
