// The battles as they run: a six-against-six squad fight of the authored heroes, skills cast by
// both sides, from game ready to the last fall. Only the frames are timed (the set-up of the field
// and the twelve fighters is not); the goal is 1000 times real time, a frame at 60 frames a second
// in at most 17 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "engine/test/harness.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/local_data_manager.h"
#include "tools/battle/squad_fight.h"

namespace {

void BM_SquadFight_6v6_WithSkills(benchmark::State& state) {
  Palvex::Common::AESEncrypt::SetKeyText("Battle-Benchmark-Key-00000000042");
  double frameSeconds = 0;
  int64_t frames = 0;
  double simulated = 0;
  int64_t fights = 0;
  for (auto _ : state) {
    engine::test::Harness h;
    Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
    battle_tool::ServePlainFightTables(std::string(PALVEX_SOURCE_DIR) + "/data/tables");
    h.Await(battle_tool::LoadFightTables());
    content::RegisterFoundationContent();
    content::RegisterBattleVSContent();
    content::InstantiateFoundationServices();
    battle_tool::SquadFightSetup setup;
    // Both sides cast: the opponents by themselves, the player's heroes on Auto.
    setup.team1 = battle_tool::ParseLineUp("h1:30:4,h5:30:4,h8:30:4,h11:30:4,h14:30:4,h17:30:4");
    setup.team2 = battle_tool::ParseLineUp("h2:30:4,h6:30:4,h9:30:4,h12:30:4,h15:30:4,h20:30:4");
    setup.seed = 20240611 + static_cast<int32_t>(fights);
    setup.autoSkills = true;
    double spent = 0;
    const auto result = battle_tool::RunSquadFight(
        setup,
        [&] {
          const auto start = std::chrono::steady_clock::now();
          h.Frame();
          spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        h.frameSeconds());
    state.SetIterationTime(spent);
    frameSeconds += spent;
    frames += result.frames;
    simulated += result.seconds;
    ++fights;
    Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
  }
  state.counters["frame_us"] = frameSeconds / static_cast<double>(frames) * 1e6;
  state.counters["x_realtime"] = simulated / frameSeconds;
  state.counters["frames_per_fight"] = static_cast<double>(frames) / static_cast<double>(fights);
}
BENCHMARK(BM_SquadFight_6v6_WithSkills)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
