// Platform services: decryption of a data file, table parsing, formula evaluation, proof hashing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/math/expression.h"
#include "engine/platform/crypto.h"
#include "engine/platform/json_document.h"

namespace {

// Times encryption, JSON tables, formulas and hashing one operation at a time, with nothing shared
// between benchmarks but the key and the input builders. Each benchmark builds its input before
// its loop, so only the operation itself is timed, and hands the result to DoNotOptimize so the
// compiler can't drop the work. TableText feeds the parsing and writing benchmarks with real rows,
// while PlainText feeds the two that only encrypt or decrypt.
constexpr std::string_view kKey = "BenchKey-0123456789-abcdefghijkl";

// A table row of the size and shape of the game's static tables.
struct BenchRow {
  int32_t Id = 0;
  int32_t HeroId = 0;
  std::string Name;
  std::string Description;
  int32_t Quality = 0;
  float ATK = 0;
  float HP = 0;
  float ATKSpeed = 0;
  float CritRate = 0;
  std::string PowerFormula;
  std::vector<int32_t> SkillIds;
  bool Enabled = false;
  PALVEX_JSON_FIELDS(BenchRow, Id, HeroId, Name, Description, Quality, ATK, HP, ATKSpeed, CritRate, PowerFormula,
                     SkillIds, Enabled)
};

struct BenchRowWrap {
  std::vector<BenchRow> BenchRows;
  PALVEX_JSON_FIELDS(BenchRowWrap, BenchRows)
};

// About `bytes` of table JSON.
std::string TableText(size_t bytes) {
  BenchRowWrap wrap;
  std::string text;
  // The size is known only after serializing, so it is measured every 16 rows rather than each
  // row, which would write the growing table again every time. The loop can therefore stop only
  // after a multiple of 16 rows, and the text runs past `bytes` by less than 16 rows' worth.
  for (int32_t i = 1; text.size() < bytes; ++i) {
    BenchRow r;
    r.Id = i;
    r.HeroId = 1000 + i % 50;
    r.Name = "Hero " + std::to_string(i);
    r.Description = "A hero of the eastern marches, number " + std::to_string(i);
    // Cycles through 1 to 5: row 4 gets 5, row 5 gets 1.
    r.Quality = i % 5 + 1;
    r.ATK = 100.5f + static_cast<float>(i) * 0.1f;
    r.HP = 1500.0f + static_cast<float>(i);
    r.ATKSpeed = 1.25f;
    r.CritRate = 0.15f;
    r.PowerFormula = "ATK*2,5+HP/10";
    r.SkillIds = {i, i + 1, i + 2};
    r.Enabled = i % 2 == 0;
    wrap.BenchRows.push_back(r);
    if (i % 16 == 0) text = engine::json::ToJson(wrap);
  }
  return engine::json::ToJson(wrap);
}

// Exactly `bytes` long, so the last row is usually cut: for 102,400 bytes, 2,926 rows of 35 bytes
// make 102,410 and the final 10 are dropped. The result is no valid JSON and must not be given to
// the parser.
std::string PlainText(size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += R"({"Id":1,"Name":"row","Value":12.5},)";
  s.resize(bytes);
  return s;
}

void BM_AesCbcDecrypt100KB(benchmark::State& state) {
  auto cipher = engine::crypto::EncryptText(kKey, PlainText(100 * 1024));
  for (auto _ : state) {
    std::string plain = engine::crypto::DecryptText(kKey, cipher);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_AesCbcDecrypt100KB);

void BM_AesCbcEncrypt100KB(benchmark::State& state) {
  std::string plain = PlainText(100 * 1024);
  for (auto _ : state) {
    auto cipher = engine::crypto::EncryptText(kKey, plain);
    benchmark::DoNotOptimize(cipher.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_AesCbcEncrypt100KB);

void BM_JsonParseTable100KB(benchmark::State& state) {
  std::string text = TableText(100 * 1024);
  size_t rows = 0;
  for (auto _ : state) {
    auto wrap = engine::json::FromJson<BenchRowWrap>(text);
    rows = wrap.BenchRows.size();
    benchmark::DoNotOptimize(wrap.BenchRows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  // Rows of the last pass, which shows that the parse really filled the table.
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_JsonParseTable100KB);

void BM_DecryptAndParseTable100KB(benchmark::State& state) {
  auto cipher = engine::crypto::EncryptText(kKey, TableText(100 * 1024));
  for (auto _ : state) {
    auto wrap = engine::json::FromJson<BenchRowWrap>(engine::crypto::DecryptText(kKey, cipher));
    benchmark::DoNotOptimize(wrap.BenchRows.data());
  }
  // The rate counts encrypted bytes, whereas BM_JsonParseTable100KB counts JSON bytes; compare the
  // two by time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_DecryptAndParseTable100KB);

void BM_JsonWriteTable100KB(benchmark::State& state) {
  auto wrap = engine::json::FromJson<BenchRowWrap>(TableText(100 * 1024));
  for (auto _ : state) {
    std::string text = engine::json::ToJson(wrap);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_JsonWriteTable100KB);

void BM_ExpressionCompile(benchmark::State& state) {
  for (auto _ : state) {
    // Under DecimalComma, 2,5 is one number, two and a half. Building the expression inside the
    // loop makes each pass compile it anew.
    engine::Expression e("(ATK*2,5+HP/10)*(1+0,05*(level-1))", engine::ExpressionSyntax::DecimalComma);
    benchmark::DoNotOptimize(&e);
  }
}
BENCHMARK(BM_ExpressionCompile);

void BM_ExpressionEvaluateCompiled(benchmark::State& state) {
  engine::Expression e("(ATK*2,5+HP/10)*(1+0,05*(level-1))", engine::ExpressionSyntax::DecimalComma);
  double level = 1;
  for (auto _ : state) {
    e.SetVariable("ATK", 120);
    e.SetVariable("HP", 1800);
    e.SetVariable("level", level);
    // Level runs from 1 to 100 and starts over, so successive results differ: 480 at level 1, 504
    // at level 2, 2856 at level 100. Setting the variables is part of the measured time.
    level = level < 100 ? level + 1 : 1;
    benchmark::DoNotOptimize(e.Evaluate());
  }
}
BENCHMARK(BM_ExpressionEvaluateCompiled);

void BM_Md5ProofText(benchmark::State& state) {
  // At 74 characters plus MD5's padding, the text takes two 64-byte blocks.
  std::string proof = "3f2a9c1e-77b4-4c1d-9a0e-5b6f7e8d9c0a:salt-one:salt-two:salt-three:1:3:1500";
  for (auto _ : state) benchmark::DoNotOptimize(engine::crypto::Md5Hex(proof));
}
BENCHMARK(BM_Md5ProofText);

}  // namespace
namespace {
// Stops at the parsed document without filling any BenchRow, on the same text as
// BM_JsonParseTable100KB.
void BM_JsonParseOnly100KB(benchmark::State& state) {
  std::string text = TableText(100 * 1024);
  for (auto _ : state) {
    auto j = engine::json::Parse(text);
    benchmark::DoNotOptimize(&j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseOnly100KB);
}
