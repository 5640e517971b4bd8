// Helper operations on the engine's services: formulas, hashing, chance rolls, seeded generators,
// salt picking and the parsing of encrypted tables.
#include <gtest/gtest.h>

#include "support/command.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/assets.h"
#include "engine/math/expression.h"
#include "engine/platform/json.h"
#include "engine/math/random.h"
#include "engine/test/harness.h"
#include "engine/core/time.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"

namespace {

using Palvex::Common::AESEncrypt;
using Palvex::Common::Helper;

// ---------------------------------------------------------------------------------------------
// Formulas

struct FormulaCase {
  const char* formula;
  std::map<std::string, double> parameters;
  double expected;  // worked out by hand
};

TEST(HelperFormula, EvaluatesTableFormulasWithDecimalCommas) {
  const FormulaCase cases[] = {
      {"1,5*level", {{"level", 2}, {"star", 9}}, 3.0},  // star is not in the formula: ignored
      {"100+20*(level-1)+star^2", {{"level", 5}, {"star", 3}}, 189.0},
      {"(level+1)*0,5", {{"level", 4}}, 2.5},
      {"ATK*0,5+HP*0,1", {{"ATK", 200}, {"HP", 1500}}, 250.0},
      {"Skill_Level*12,25", {{"Skill_Level", 4}}, 49.0},
      {"level+star", {{"level", 3}}, 3.0},  // a variable nobody passes reads 0
      {"(level>=10)*100+50", {{"level", 12}}, 150.0},
      {"(level>=10)*100+50", {{"level", 3}}, 50.0},
      {"level>5 && star<2", {{"level", 6}, {"star", 1}}, 1.0},
      {"floor(level/3)+ceil(level/4)", {{"level", 10}}, 6.0},  // 3 + 3
      {"round(2,5)+round(3,5)", {}, 6.0},                       // halves to even: 2 + 4
      {"abs(-2,25)+sqrt(level)", {{"level", 16}}, 6.25},
      {"clamp01(level-0,25)+clamp01(level+1)+clamp01(-level)", {{"level", 1}}, 1.75},  // 0.75 + 1 + 0
      {"exp(0)+ln(1)+log10(1000)", {}, 4.0},
      {"-level^2", {{"level", 3}}, -9.0},
  };
  for (const FormulaCase& c : cases) {
    EXPECT_DOUBLE_EQ(Helper::EvaluationString(c.formula, c.parameters), c.expected) << c.formula;
  }
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("2+3*4"), 14.0);
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*2+7"), 7.0);
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("1,5*level", {{"level", 2.0}, {"star", 1.0}}), 3.0);
}

TEST(HelperFormula, EveryCallStartsFromFreshVariables) {
  // The second call reuses the compiled formula; nothing of the first call's values remains.
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*10+star", {{"level", 1.0}, {"star", 2.0}}), 12.0);
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*10+star", {{"level", 5.0}}), 50.0);
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*10+star"), 0.0);
  // Any map of names to numbers, in its own order; a later entry of the same name wins.
  std::unordered_map<std::string, double> unordered{{"level", 2}, {"star", 3}};
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*10+star", unordered), 23.0);
  std::vector<std::pair<std::string, double>> pairs{{"level", 1}, {"level", 4}};
  EXPECT_DOUBLE_EQ(Helper::EvaluationString("level*10+star", pairs), 40.0);
}

TEST(HelperFormula, FormulasThatDoNotParseRaiseEveryTime) {
  // With decimal commas the functions of several arguments have lost their separator.
  for (const char* formula : {"1+", "level*(2", "pow(2,3)", "lerp(1,2,0,5)", "2**3", "unknown(1)"}) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_THROW(Helper::EvaluationString(formula, {{"level", 1.0}}), engine::ExpressionException) << formula;
    }
  }
}

TEST(HelperFormula, ResultsNarrowAsTheRulesNarrowThem) {
  struct Case {
    const char* formula;
    double level;
    float attribute;         // narrowed to a 32-bit float
    int32_t cost;            // cut toward zero through a 32-bit float
    int32_t costFromDouble;  // cut toward zero straight from the double
  };
  const Case cases[] = {
      {"0,1*level", 3, 0.3f, 0, 0},             // 0.30000000000000004 is the float 0.3
      {"99,9", 0, 99.9f, 99, 99},
      {"-0,5", 0, -0.5f, 0, 0},
      {"-level*1,75", 2, -3.5f, -3, -3},
      {"16777216+level", 1, 16777216.0f, 16777216, 16777217},  // the float has no 16777217
      {"level*1000000,7", 3, 3000002.0f, 3000002, 3000002},   // 3000002.1
      {"3000000000", 0, 3e9f, 2147483647, 2147483647},         // beyond int32: saturates
      {"-3000000000", 0, -3e9f, -2147483647 - 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    const double v = Helper::EvaluationString(c.formula, {{"level", c.level}});
    EXPECT_EQ(Palvex::Common::NarrowToFloat(v), c.attribute) << c.formula;
    EXPECT_EQ(Palvex::Common::TruncateToInt32ThroughFloat(v), c.cost) << c.formula;
    EXPECT_EQ(Palvex::Common::TruncateToInt32(v), c.costFromDouble) << c.formula;
  }
  EXPECT_EQ(Palvex::Common::TruncateToInt32(Helper::EvaluationString("sqrt(-1)")), 0);  // NaN
  EXPECT_EQ(Palvex::Common::NarrowToFloat(1e300), INFINITY);
  EXPECT_EQ(Palvex::Common::NarrowToFloat(-1e300), -INFINITY);
}

// ---------------------------------------------------------------------------------------------
// Hashing

TEST(HelperHash, Md5OfTheAsciiFormInLowerCaseHex) {
  const std::pair<const char*, const char*> cases[] = {
      // RFC 1321, appendix A.5
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // md5sum of a proof text
      {"alpha,bravo:42:1.0.3:device-7:Exception:NullReferenceException: boom:at Foo()",
       "b3546d935e1f8c7917a96d4d9cdef293"},
      // characters outside ASCII hash as "?": md5sum of "Gr??e"
      {"Gr\xC3\xBC\xC3\x9F" "e", "5fbcf22217c05fcc6a2d04b1c71f5a3d"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Helper::CreateMD5(text), digest) << text;
}

// ---------------------------------------------------------------------------------------------
// Chance rolls and salts (the engine's global generator, seeded per case)

TEST(HelperRandom, IsLuckComparesWithADrawFrom1To99) {
  engine::test::Harness harness;
  for (int32_t seed : {1, 7, 42, 1000, 65535, -12345}) {
    for (float percent : {1.0f, 33.0f, 50.0f, 98.5f}) {
      engine::Random::InitState(seed);
      const int32_t r = engine::Random::Range(1, 100);
      ASSERT_GE(r, 1);
      ASSERT_LE(r, 99);
      engine::Random::InitState(seed);
      EXPECT_EQ(Helper::IsLuck(percent), percent >= static_cast<float>(r)) << "seed " << seed << ", " << percent;
    }
  }

  engine::Random::InitState(2024);
  int fifty = 0;
  bool oneEverWon = false;
  for (int i = 0; i < 20000; ++i) {
    EXPECT_FALSE(Helper::IsLuck(0.0f));
    EXPECT_FALSE(Helper::IsLuck(-5.0f));
    EXPECT_FALSE(Helper::IsLuck(0.999f));
    EXPECT_TRUE(Helper::IsLuck(99.0f));
    EXPECT_TRUE(Helper::IsLuck(100.0f));
    oneEverWon = Helper::IsLuck(1.0f) || oneEverWon;
    fifty += Helper::IsLuck(50.0f) ? 1 : 0;
  }
  EXPECT_TRUE(oneEverWon);
  EXPECT_NEAR(fifty / 20000.0, 50.0 / 99.0, 0.02);
}

std::vector<std::string> Salts(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("salt" + std::to_string(i));
  return out;
}

TEST(HelperRandom, SaltIndicesFollowThePickingRule) {
  engine::test::Harness harness;
  const auto salts = Salts(16);
  std::set<size_t> counts;
  std::set<int32_t> indices;
  for (int32_t seed = 1; seed <= 400; ++seed) {
    engine::Random::InitState(seed);
    const std::vector<int32_t> picked = Helper::GetSaltIndicies(salts);

    // The rule, replayed on the same draws: a count from 2 to n - 1, then positions from 0 to
    // (candidates left) - 2 among the candidates 0 .. n - 2.
    engine::Random::InitState(seed);
    const int32_t count = engine::Random::Range(2, 16);
    ASSERT_EQ(picked.size(), static_cast<size_t>(count)) << "seed " << seed;
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < 15; ++i) candidates.push_back(i);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t p = engine::Random::Range(0, static_cast<int32_t>(candidates.size()) - 1);
      EXPECT_EQ(picked[static_cast<size_t>(i)], candidates[static_cast<size_t>(p)]) << "seed " << seed << ", pick " << i;
      candidates.erase(candidates.begin() + p);
    }

    EXPECT_GE(picked.size(), 2u);
    EXPECT_LE(picked.size(), 15u);
    EXPECT_EQ(std::set<int32_t>(picked.begin(), picked.end()).size(), picked.size()) << "seed " << seed;
    for (int32_t index : picked) {
      EXPECT_GE(index, 0);
      EXPECT_LE(index, 14);  // the last salt is never a candidate
    }
    counts.insert(picked.size());
    indices.insert(picked.begin(), picked.end());
    // The salts come in the order of the indices.
    const auto chosen = Helper::GetSalts(salts, picked);
    for (size_t i = 0; i < picked.size(); ++i) EXPECT_EQ(chosen[i], "salt" + std::to_string(picked[i]));
  }
  EXPECT_EQ(counts.size(), 14u);   // every count from 2 to 15 came up
  EXPECT_EQ(indices.size(), 15u);  // every index from 0 to 14 came up
}

TEST(HelperRandom, SaltPickingOnShortLists) {
  engine::test::Harness harness;
  // Three salts: the count is 2, the first position is always 0 of {0, 1}, then 1 is left.
  for (int32_t seed : {3, 99, 5000}) {
    engine::Random::InitState(seed);
    EXPECT_EQ(Helper::GetSaltIndicies(Salts(3)), (std::vector<int32_t>{0, 1}));
  }
  for (size_t n : {0u, 1u, 2u}) EXPECT_THROW(Helper::GetSaltIndicies(Salts(n)), engine::ArgumentException) << n;
}

TEST(HelperRandom, GetRandomIsSeededWithTheTick) {
  engine::test::Harness harness;
  engine::Clock::SetUtcNow(engine::DateTime::FromTicks(638396640000000000 + 123456789, engine::DateTimeKind::Utc));
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan{});
  ASSERT_EQ(Helper::GetTick(), 123456789);
  engine::RandomGenerator a = Helper::GetRandom();
  engine::RandomGenerator b = Helper::GetRandom();
  engine::RandomGenerator expected(123456789);
  for (int i = 0; i < 5; ++i) {
    const int32_t e = expected.Next();
    EXPECT_EQ(a.Next(), e);
    EXPECT_EQ(b.Next(), e);
  }
  // The shared generator is not touched.
  engine::Random::InitState(5);
  const int32_t shared = engine::Random::Range(0, 1000000);
  engine::Random::InitState(5);
  (void)Helper::GetRandom();
  EXPECT_EQ(engine::Random::Range(0, 1000000), shared);
}

// ---------------------------------------------------------------------------------------------
// Encrypted tables

struct DF_Probe {
  int32_t Id = 0;
  std::string Name;
  std::string AttributeValueFormula;
  PALVEX_JSON_FIELDS(DF_Probe, Id, Name, AttributeValueFormula)
};
struct DF_ProbeWrap {
  std::vector<DF_Probe> Probes;
  PALVEX_JSON_FIELDS(DF_ProbeWrap, Probes)
};

constexpr const char* kKeyText = "Table-Key-Of-Tests-abcdefghijklm";
constexpr const char* kKeyHex = "5461626c652d4b65792d4f662d54657374732d6162636465666768696a6b6c6d";

using test_support::RunCommand;

class HelperTables : public ::testing::Test {
 protected:
  void SetUp() override { AESEncrypt::SetKeyText(kKeyText); }
  void TearDown() override { AESEncrypt::ClearKeyText(); }
  engine::test::Harness harness_;
};

TEST_F(HelperTables, ParsesATableEncryptedByTheOpensslCommand) {
  int status = 0;
  RunCommand("openssl version >/dev/null 2>&1", status);
  if (status != 0) GTEST_SKIP() << "the openssl command is not installed";

  const std::string json =
      R"j({"Probes":[{"Id":1,"Name":"Aria","AttributeValueFormula":"100+12,5*(level-1)"},)j"
      R"j({"Id":2,"Name":"Bram","AttributeValueFormula":"star*level","Unknown":true},{"Id":3}]})j";
  const auto path = std::filesystem::temp_directory_path() / ("palvex-table-" + std::to_string(::getpid()));
  {
    std::ofstream f(path, std::ios::binary);
    f << json;
  }
  const std::string ivHex = "00112233445566778899aabbccddeeff";
  const std::string cipher =
      RunCommand("openssl enc -aes-256-cbc -K " + std::string(kKeyHex) + " -iv " + ivHex + " -in " + path.string(), status);
  std::filesystem::remove(path);
  ASSERT_EQ(status, 0);
  std::string file;
  for (size_t i = 0; i < ivHex.size(); i += 2) file.push_back(static_cast<char>(std::stoi(ivHex.substr(i, 2), nullptr, 16)));
  file += cipher;

  // The table as the loaders get it: the bytes of a text asset loaded by address.
  engine::AssetCatalog::OverrideText("Assets/Database/Probe.json.bytes", file);
  auto handle = engine::Assets::LoadText("Assets/Database/Probe.json.bytes");
  auto asset = harness_.Await(handle.AsTask());
  ASSERT_NE(asset, nullptr);
  const DF_ProbeWrap wrap = Helper::ParseFromEncryptedData<DF_ProbeWrap>(asset->bytes);
  handle.Release();

  ASSERT_EQ(wrap.Probes.size(), 3u);
  EXPECT_EQ(wrap.Probes[0].Name, "Aria");
  EXPECT_EQ(wrap.Probes[1].Id, 2);
  EXPECT_EQ(wrap.Probes[2].Name, "");  // members the row lacks keep their initial values
  // The formulas of the rows evaluate: 100 + 12.5 × 3 and 2 × 4.
  EXPECT_DOUBLE_EQ(Helper::EvaluationString(wrap.Probes[0].AttributeValueFormula, {{"level", 4.0}}), 137.5);
  EXPECT_DOUBLE_EQ(Helper::EvaluationString(wrap.Probes[1].AttributeValueFormula, {{"level", 4.0}, {"star", 2.0}}), 8.0);

  // The byte form reads the same.
  const auto bytes = engine::crypto::AsBytes(file);
  EXPECT_EQ(Helper::ParseFromEncryptedData<DF_ProbeWrap>(bytes).Probes.size(), 3u);
}

TEST_F(HelperTables, DecryptionAndParseErrorsReachTheCaller) {
  // {"Probes":[]} under the key "Another-Key-Of-Tests-9876543210z" and a fixed IV, made with
  // `openssl enc -aes-256-cbc`; under the test key its padding does not check (`openssl enc -d`
  // says "bad decrypt"). A file made with a fresh IV would pass the padding check 1 time in 256.
  const std::vector<uint8_t> foreign = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                                        0xbb, 0xcc, 0xdd, 0xee, 0xff, 0xeb, 0x5a, 0xf1, 0x03, 0x89, 0xe4,
                                        0x9b, 0xb3, 0xa3, 0xa6, 0x28, 0x58, 0xa5, 0xa2, 0xbe, 0x29};
  EXPECT_THROW(Helper::ParseFromEncryptedData<DF_ProbeWrap>(foreign), engine::CryptographicException);
  EXPECT_THROW(Helper::ParseFromEncryptedData<DF_ProbeWrap>(std::string_view("short")), engine::CryptographicException);
  EXPECT_THROW(Helper::ParseFromEncryptedData<DF_ProbeWrap>(AESEncrypt::EncryptToByte(R"([{"Id":1}])")),
               engine::json::JsonException);
  EXPECT_THROW(Helper::ParseFromEncryptedData<DF_ProbeWrap>(AESEncrypt::EncryptToByte(R"({"Probes":[{"Id":"one"}]})")),
               engine::json::JsonException);
  // An empty row array is an empty table.
  EXPECT_TRUE(Helper::ParseFromEncryptedData<DF_ProbeWrap>(AESEncrypt::EncryptToByte(R"({"Probes":[]})")).Probes.empty());
}

}  // namespace
