// The tower-defence battle at scale: 500 monsters walking at once through the ranges of 20 heroes,
// the heroes fighting them (normal attacks, and their skills on Auto). It runs through the runner's
// real scene and battle screen (HP bars, damage numbers, effect icons, the skill bar), on the
// synthetic map of td_swarm.h. Once all 500 walk, the frames are timed; the goal is 200 times real time, a frame at 60
// frames a second in at most 83 us. The run fails when a monster left the map during the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/td/game_td_manager.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/core/game_object.h"
#include "td_swarm.h"
#include "tools/battle/td_runner.h"

namespace {

using palvex_bench::kSwarmColumns;
using palvex_bench::kSwarmMonsters;
using palvex_bench::kSwarmRows;

// FNV-1a, 64 bits.
class Digest {
 public:
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void Mix(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) {
      value ^= b;
      value *= 1099511628211ull;
    }
  }
};

// Counts the damage the battle reports (normal hits and skills alike), and digests every report
// (kind, amount and place).
class HitCounter : public engine::Component, public Palvex::Battle::IOnMonsterTakenDamage {
 public:
  int64_t hits = 0;
  Digest digest;
  void OnTakenDamage(engine::GameObject*, engine::Vector3 at, Palvex::Battle::DamageInfo info) override {
    if (info.FinalDamage < 0) ++hits;
    digest.Mix(static_cast<int32_t>(info.DamageType));
    digest.Mix(info.FinalDamage);
    digest.Mix(at);
  }
};

// Where the monsters on the map stand and face, in hierarchy order.
uint64_t PlacesDigest() {
  Digest digest;
  for (auto* monster : engine::FindObjectsOfType<Palvex::TDBattle::MonsterTDController>()) {
    digest.Mix(monster->transform()->position());
    digest.Mix(std::lround(monster->transform()->eulerAngles().y * 100) % 36000);
  }
  return digest.value;
}

// Monsters inside at least one hero's range now.
size_t MonstersInRange(const std::vector<Palvex::TDBattle::HeroTDController*>& heroes) {
  std::vector<const void*> seen;
  for (auto* hero : heroes) seen.insert(seen.end(), hero->ListMonsters().begin(), hero->ListMonsters().end());
  std::sort(seen.begin(), seen.end());
  return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

void BM_TDSwarm_500Monsters_20Heroes(benchmark::State& state) {
  const int timedFrames = static_cast<int>(state.range(0));
  const palvex_battle::TDInputs inputs = palvex_bench::SwarmInputs();
  const palvex_battle::TDSession::Hooks hooks = palvex_bench::SwarmHooks();
  double spent = 0;
  int64_t frames = 0, hits = 0;
  size_t inRange = 0;
  uint64_t damageDigest = 0, placesDigest = 0;
  for (auto _ : state) {
    palvex_battle::TDSession session(inputs, PALVEX_SOURCE_DIR, hooks);
    if (std::string error = session.Begin(); !error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto* manager = session.Manager();
    const auto heroes = engine::FindObjectsOfType<Palvex::TDBattle::HeroTDController>();
    if (heroes.size() != static_cast<size_t>(kSwarmColumns * kSwarmRows)) {
      state.SkipWithError("not every hero stands on the map");
      break;
    }
    // Until every monster walks (one round of a lane, and the ready banner before it).
    for (int f = 0; f < 120 * 60 && manager->MapSourceMng()->CountEnemiesOnMap() < kSwarmMonsters; ++f) session.Frame();
    if (manager->MapSourceMng()->CountEnemiesOnMap() != kSwarmMonsters) {
      state.SkipWithError("the 500 monsters were not all released");
      break;
    }
    auto* counter = engine::GameObject::Create("HitCounter")->AddComponent<HitCounter>();
    manager->BattleObsMng()->AddMonsterTakenDamageObserver(counter);
    double iteration = 0;
    for (int f = 0; f < timedFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      session.Frame();
      iteration += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (manager->MapSourceMng()->CountEnemiesOnMap() != kSwarmMonsters || manager->IsEnded()) {
      state.SkipWithError("a monster left the map during the timed frames");
      break;
    }
    state.SetIterationTime(iteration);
    spent += iteration;
    frames += timedFrames;
    hits += counter->hits;
    inRange = MonstersInRange(heroes);
    damageDigest = counter->digest.value;
    placesDigest = PlacesDigest();
  }
  if (frames == 0) return;
  state.counters["frame_us"] = spent / static_cast<double>(frames) * 1e6;
  state.counters["x_realtime"] = static_cast<double>(frames) / 60.0 / spent;
  state.counters["hits_per_s"] = static_cast<double>(hits) / (static_cast<double>(frames) / 60.0);
  state.counters["in_range"] = static_cast<double>(inRange);
  char label[64];
  std::snprintf(label, sizeof label, "damage %016llx places %016llx", static_cast<unsigned long long>(damageDigest),
                static_cast<unsigned long long>(placesDigest));
  state.SetLabel(label);
}
BENCHMARK(BM_TDSwarm_500Monsters_20Heroes)->Arg(1800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
