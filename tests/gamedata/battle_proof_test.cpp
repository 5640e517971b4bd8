// The proof texts of battle-result claims, byte for byte, and their digests. The expected texts
// are written out by hand and the digests computed with an independent tool over them:
//   printf '%s' '<text>' | md5sum
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/platform/settings.h"
#include "foundation/common/helper.h"
#include "gamedata/data/battle_proof.h"
#include "gamedata/managers/td_battle_manager.h"

namespace {

using namespace Palvex::GameData::Data;
namespace Response = Palvex::RestClient::Response;
using Palvex::Common::Helper;

// Test salts, not the build's: index 0 "anchorage" ... 15 "peppermint".
const std::vector<std::string> kTestSalts = {"anchorage", "bluebird", "cinnamon", "driftwood", "eclipse",  "fernleaf",
                                             "goldfinch", "hazelnut", "ironwood", "jasmine",   "kestrel",  "lavender",
                                             "moonbeam",  "nightjar", "overcast", "peppermint"};

// Swaps the salts in the shared build settings for the test list before a test and resets the
// settings afterwards, so the expected texts do not depend on the build's own salts.
class BattleProofTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from a copy of the current settings, so the salts are the sole difference.
    engine::BuildSettings s = engine::Settings::Current();
    s.salts = kTestSalts;
    engine::Settings::Set(std::move(s));
  }
  void TearDown() override { engine::Settings::Reset(); }

  static Response::StartNewBattle ChapterStart(std::vector<int32_t> indices, std::string token) {
    Response::StartNewBattle reply;
    reply.magic_meta = {std::move(indices), std::move(token)};
    return reply;
  }
};

// An index picks a salt by position, counted from 0: {2, 2, 15, 0} gives cinnamon, cinnamon,
// peppermint, anchorage. They are joined by commas and stand between the token and the number of
// monsters alive.
TEST_F(BattleProofTest, ChapterProofTextsAndDigests) {
  struct Case {
    std::vector<int32_t> indices;
    int32_t aliveMonsters;
    const char* text;
    const char* md5;
  };
  const Case cases[] = {
      // Server order kept, repeats kept.
      {{2, 2, 15, 0}, 3, "tok-7f3a:cinnamon,cinnamon,peppermint,anchorage:3", "643fbd8a2c0a379f77a47d27fe78918d"},
      // No salts: the token, two colons and the number.
      {{}, 0, "tok-7f3a::0", "b7280de8fe2f5e53e3205f0fc56e10cd"},
      {{10}, -2, "tok-7f3a:kestrel:-2", "8c82ad4d6002bd85d7e51285d1b2715e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TDBattleMagicMeta meta(ChapterStart(c.indices, "tok-7f3a"));
    const std::string text = meta.ToStrBefHashClaimResult(c.aliveMonsters);
    // The text is compared before its digest, so a failure shows whether the format or the hashing
    // is off; a wrong digest alone would not tell.
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Helper::CreateMD5(text), c.md5);
  }
}

// The squad text has one field more than the chapter text, the winner, placed between the salts
// and the number. Without salts the two colons remain, as in a1b2c3::def:0.
TEST_F(BattleProofTest, SquadProofTextsAndDigests) {
  struct Case {
    std::vector<int32_t> indices;
    const char* token;
    const char* winner;
    int32_t param;
    const char* text;
    const char* md5;
  };
  const Case cases[] = {
      {{5, 1}, "a1b2c3", "atk", 4, "a1b2c3:fernleaf,bluebird:atk:4", "ebfc4d9ab0c15c3f8fdca78f8be4d25a"},
      {{}, "a1b2c3", "def", 0, "a1b2c3::def:0", "8c71183ef849ff377c2f561dc535bd66"},
      // The boss castle's form: the boss's health left in percent.
      {{12, 7, 12}, "Zq9-boss", "def", 37, "Zq9-boss:moonbeam,hazelnut,moonbeam:def:37",
       "324f0c5240e06806e5e61bc2bb139162"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ArenaBattleMagicMeta meta(Response::MagicMeta{c.indices, c.token});
    const std::string text = meta.ToStrBefHashClaimResult(c.winner, c.param);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Helper::CreateMD5(text), c.md5);
  }
}

TEST_F(BattleProofTest, AnIndexOutsideTheListRaisesWithoutNamingASaltAndKeepsTheHeldMeta) {
  TDBattleMagicMeta held(ChapterStart({3}, "held-token"));
  // With 16 salts the valid indices are 0 to 15, so 16 is one past the end and -1 one before the
  // start. In {0, 4, 99} the bad index comes after two good ones.
  const std::vector<std::vector<int32_t>> bad = {{16}, {-1}, {0, 4, 99}};
  for (const auto& indices : bad) {
    try {
      held = TDBattleMagicMeta(ChapterStart(indices, "new-token"));
      ADD_FAILURE() << "no error";
    } catch (const engine::IndexOutOfRangeException& e) {
      const std::string message = e.what();
      for (const auto& salt : kTestSalts) EXPECT_EQ(message.find(salt), std::string::npos);
      EXPECT_EQ(message.find("token"), std::string::npos);
    }
    EXPECT_THROW(ArenaBattleMagicMeta(Response::MagicMeta{indices, "t"}), engine::IndexOutOfRangeException);
  }
  // The failed assignments left the earlier meta whole: index 3 still gives driftwood, with the
  // old token.
  EXPECT_EQ(held.ToStrBefHashClaimResult(1), "held-token:driftwood:1");
}

TEST_F(BattleProofTest, AClaimBeforeAnyStartHasNoSaltsAndFails) {
  Palvex::GameData::TDBattleManager::ListSalt();  // the test salts are a valid list
  // A default-built meta is not the same as one with an empty index list: the empty list still
  // yields a text such as tok-7f3a::0, while this one throws.
  EXPECT_THROW(TDBattleMagicMeta().ToStrBefHashClaimResult(0), engine::ArgumentNullException);
  EXPECT_THROW(ArenaBattleMagicMeta().ToStrBefHashClaimResult("atk", 0), engine::ArgumentNullException);
}

}  // namespace
