// The configuration values and feature gates of SystemConfigManager, and the experience a player
// level needs (PlayerManager), with their narrowing and their errors.
#include <string>

#include "engine/base/exceptions.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/system_config_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using Palvex::Define::FeatureUnlock;

class PlayerConfigTest : public gamedata_test::LoadedRulesTest {
 protected:
  // Both helpers return references into the shared root, so a level set through Player() is the
  // one Config() reads when it decides whether a feature is open.
  SystemConfigManager& Config() { return Root().SystemConfigMng; }
  PlayerManager& Player() { return Root().PlayerManager; }
};

TEST_F(PlayerConfigTest, ValuesAreTheFirstRowOfTheirExactNameAsIntegerOrText) {
  EXPECT_EQ(Config().GetSystemConfigValueByKey<int32_t>("MaxPlayerLevel"), 30);
  EXPECT_EQ(Config().GetSystemConfigValueByKey<std::string>("MaxPlayerLevel"), "30");
  // Only the integer read skips the surrounding spaces; the text read below returns them
  // untouched.
  EXPECT_EQ(Config().GetSystemConfigValueByKey<int32_t>("Padded"), -42);
  EXPECT_EQ(Config().GetSystemConfigValueByKey<int32_t>("Low"), -2147483648);
  EXPECT_EQ(Config().GetSystemConfigValueByKey<std::string>("Padded"), " -42 ");
  // A row that exists but does not parse raises a format or overflow error, which keeps it apart
  // from a name with no row at all.
  EXPECT_THROW(Config().GetSystemConfigValueByKey<int32_t>("Bad"), engine::FormatException);
  EXPECT_THROW(Config().GetSystemConfigValueByKey<int32_t>("Empty"), engine::FormatException);
  EXPECT_THROW(Config().GetSystemConfigValueByKey<int32_t>("Huge"), engine::OverflowException);
  try {
    Config().GetSystemConfigValueByKey<std::string>("MAXPLAYERLEVEL");
    ADD_FAILURE() << "no error";
  } catch (const engine::KeyNotFoundException& e) {
    EXPECT_STREQ(e.what(), "SystemConfig not have key MAXPLAYERLEVEL");
  }
}

TEST_F(PlayerConfigTest, FeaturesOpenAtTheirLevelAndALevelUpCrossesThemOnce) {
  EXPECT_EQ(Config().GetDF_FeatureUnlock(3).Feature, "Arena");
  EXPECT_THROW(Config().GetDF_FeatureUnlock(5), engine::IndexOutOfRangeException);
  // Arena opens at level 10, and the bound is inclusive: 9 is closed, 10 is open.
  struct Open {
    int32_t playerLevel;
    bool open;
  } open[] = {{0, false}, {9, false}, {10, true}, {11, true}};
  for (const auto& c : open) {
    Player().PlayerInfo.Level = c.playerLevel;
    EXPECT_EQ(Config().IsUnlockFeature(FeatureUnlock::Arena), c.open) << c.playerLevel;
  }
  // A crossing needs from < 10 <= to. So 10 to 11 starts already open, and 12 to 8 passes the
  // level downwards, which does not count.
  struct Cross {
    int32_t from, to;
    bool crosses;
  } crosses[] = {{9, 10, true}, {10, 11, false}, {8, 12, true}, {9, 9, false}, {12, 8, false}};
  for (const auto& c : crosses) {
    EXPECT_EQ(Config().IsLevelUpCrossFeature(c.from, c.to, FeatureUnlock::Arena), c.crosses) << c.from << "->" << c.to;
  }
  EXPECT_THROW(Config().IsUnlockFeature(FeatureUnlock::Chest), engine::IndexOutOfRangeException);
  EXPECT_THROW(Config().IsLevelUpCrossFeature(1, 2, FeatureUnlock::Chest), engine::IndexOutOfRangeException);
}

TEST_F(PlayerConfigTest, ExperienceIsTheFirstRowsFormulaNarrowedToAFloatAndTruncated) {
  // The float step comes before the cut and shows above 2^24 = 16777216, where a float holds only
  // even integers. 16777219 lies midway between 16777218 and 16777220 and goes up, while 16777221
  // goes down to the same value.
  struct Case {
    int32_t levelReach, exp;
  } cases[] = {
      {2, 199},        // 199.9 -> 199
      {7, 699},        // rows 2-10 and 5-20 both hold 7: the earlier row
      {11, 7},
      {21, 0},         // -0.5 -> 0
      {26, 16777216},  // 16777217 as a float
      {28, 16777220},  // 16777219 as a float
      {30, 16777220},  // 16777221 as a float (round to even)
  };
  for (const auto& c : cases) EXPECT_EQ(Player().GetEXPNeedToLevelUp(c.levelReach), c.exp) << c.levelReach;

  // Level 1 lies below the lowest range, so no row is found; 31 is above the configured maximum of
  // 30 and gets its own exception and message.
  EXPECT_THROW(Player().GetEXPNeedToLevelUp(1), engine::IndexOutOfRangeException);
  try {
    Player().GetEXPNeedToLevelUp(31);
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Player level > maximum Player level");
  }
}

}  // namespace
