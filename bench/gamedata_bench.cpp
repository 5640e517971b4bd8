// The hero rules the notices and screens run after every change: final attributes and power of
// 50 unlocked heroes, each wearing six legendary gears at level 30 and holding three skills at
// level 5. The world is the authored database (data/tables), its 25 heroes and 75 skills copied
// once more as heroes 26-50 and skills 76-150; the tables are loaded through the managers'
// loaders, so every formula is compiled once, on its first evaluation.
//
// Beside it, reading the 57 authored tables (data/tables) into their records, next to simdjson's
// DOM parse of the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <any>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/content/assets.h"
#include "engine/platform/json.h"
#include "engine/test/harness.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/tables/catalogue.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;

constexpr int32_t kHeroes = 50;
constexpr int32_t kAuthoredHeroes = 25;
constexpr int32_t kAuthoredSkills = 75;

std::string ReadTable(std::string_view file) {
  std::ifstream in(std::string(PALVEX_SOURCE_DIR) + "/data/tables/" + std::string(file) + ".json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Serve(std::string_view address, std::string_view json) {
  auto bytes = Palvex::Common::AESEncrypt::EncryptToByte(json);
  engine::AssetCatalog::OverrideText(std::string(address), std::string(bytes.begin(), bytes.end()));
}

// The authored table, or for the hero and skill tables the authored rows and their copies.
template <class Row>
std::string TableJson() {
  using T = Tables::Table<Row>;
  const std::string text = ReadTable(T::File);
  if constexpr (std::is_same_v<Row, DF_Hero> || std::is_same_v<Row, DF_HeroAttributeValue> ||
                std::is_same_v<Row, DF_Skill> || std::is_same_v<Row, DF_SkillAttributeValue>) {
    auto wrap = engine::json::FromJson<typename T::Wrap>(text);
    auto& rows = wrap.*T::Rows;
    const std::size_t authored = rows.size();
    for (std::size_t i = 0; i < authored; ++i) {
      Row copy = rows[i];
      if constexpr (std::is_same_v<Row, DF_Hero>) copy.Id += kAuthoredHeroes;
      if constexpr (std::is_same_v<Row, DF_HeroAttributeValue>) copy.HeroId += kAuthoredHeroes;
      if constexpr (std::is_same_v<Row, DF_Skill>) {
        copy.Id += kAuthoredSkills;
        copy.HeroId += kAuthoredHeroes;
      }
      if constexpr (std::is_same_v<Row, DF_SkillAttributeValue>) copy.SkillId += kAuthoredSkills;
      rows.push_back(std::move(copy));
    }
    return engine::json::ToJson(wrap);
  } else {
    return text;
  }
}

class World {
 public:
  World() {
    Palvex::Common::AESEncrypt::SetKeyText("Gamedata-Benchmark-Key-000000042");
    Tables::ForEachTable(Tables::Catalogue{},
                         [&]<class Row>() { Serve(Tables::Table<Row>::Address, TableJson<Row>()); });
    auto& root = *LocalDataManager::Instance();
    harness_.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.PlayerManager.LoadDatabaseData(),
                                    root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData()}));
    std::vector<HeroManager::UnlockedHeroPtr> heroes;
    std::vector<HeroManager::UnlockedSkillPtr> skills;
    std::vector<ResourceManager::OwnedGearPtr> gears;
    for (int32_t h = 1; h <= kHeroes; ++h) {
      const int32_t unlockedId = 100 + h;
      heroes.push_back(std::make_shared<UnlockedHero>(unlockedId, h, 40, 5));
      ids_.push_back(unlockedId);
      for (const auto& row : HeroManager::GetDF_Skills(h)) {
        skills.push_back(std::make_shared<UnlockedSkill>(1000 + row.Id, row.Id, 5));
      }
      // The golden piece of every gear type: gear id 3 (type - 1) + 3.
      for (int32_t type = 1; type <= 6; ++type) {
        gears.push_back(std::make_shared<OwnedGear>(10 * h + type, 3 * (type - 1) + 3, 30, 5, unlockedId));
      }
    }
    root.HeroMng.SetUnlockedHeroes(heroes);
    root.HeroMng.SetUnlockedSkills(skills);
    root.ResourceMng.SetOwnedGears(gears);
  }
  HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }
  const std::vector<int32_t>& Ids() const { return ids_; }

 private:
  engine::test::Harness harness_;
  std::vector<int32_t> ids_;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_FinalAttributesAndPowerOf50Heroes(benchmark::State& state) {
  auto& world = TheWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) {
      benchmark::DoNotOptimize(world.Heroes().GetFinalHeroAttributes(id));
      benchmark::DoNotOptimize(world.Heroes().CalculatePowerUnlockedHero(id));
    }
  }
  state.SetItemsProcessed(state.iterations() * kHeroes);
}
BENCHMARK(BM_FinalAttributesAndPowerOf50Heroes)->Unit(benchmark::kMicrosecond);

void BM_FinalAttributesOf50Heroes(benchmark::State& state) {
  auto& world = TheWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) benchmark::DoNotOptimize(world.Heroes().GetFinalHeroAttributes(id));
  }
}
BENCHMARK(BM_FinalAttributesOf50Heroes)->Unit(benchmark::kMicrosecond);

void BM_PowerOf50Heroes(benchmark::State& state) {
  auto& world = TheWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) benchmark::DoNotOptimize(world.Heroes().CalculatePowerUnlockedHero(id));
  }
}
BENCHMARK(BM_PowerOf50Heroes)->Unit(benchmark::kMicrosecond);

// The 57 tables read from their JSON into their wrapper records (what the loader does between
// decryption and building the containers), beside simdjson's DOM parse of the same texts.
void BM_ReadTablesIntoRecords(benchmark::State& state) {
  std::vector<std::string> texts;
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() { texts.push_back(ReadTable(Tables::Table<Row>::File)); });
  std::vector<simdjson::padded_string> padded;
  size_t bytes = 0;
  for (const auto& t : texts) {
    padded.emplace_back(t);
    bytes += t.size();
  }
  simdjson::dom::parser parser;
  size_t rows = 0;
  // The records are kept until the round is timed: a loader keeps its tables, it does not free them.
  std::vector<std::any> kept;
  kept.reserve(texts.size());
  bench::Paired(
      state, 1,
      [&] {
        size_t i = 0;
        Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
          using T = Tables::Table<Row>;
          auto wrap = engine::json::FromJson<typename T::Wrap>(texts[i++]);
          rows += (wrap.*T::Rows).size();
          kept.emplace_back(std::move(wrap));
        });
      },
      [&] {
        for (const auto& p : padded) {
          simdjson::dom::element root;
          if (parser.parse(p).get(root)) state.SkipWithError("simdjson refused a table");
          benchmark::DoNotOptimize(root);
        }
      },
      [&] { kept.clear(); });
  state.counters["tables"] = static_cast<double>(texts.size());
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
  benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_ReadTablesIntoRecords)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
