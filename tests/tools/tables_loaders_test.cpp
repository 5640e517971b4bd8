// The authored tables read the client's way, through the data managers' own table loaders.
#include <gtest/gtest.h>

#include "engine/test/harness.h"
#include "foundation/core/singleton.h"
#include "gamedata/local_data_manager.h"
#include "tables_test_util.h"
#include "tools/tables/check_loaders.h"
#include "tools/tables/table_files.h"

using namespace Palvex::TablesTool;
using namespace tables_test;

namespace {
// One key serves both sides: it encrypts the scratch tables and the loaders decrypt with it.
constexpr const char* kKey = "Loader-Check-Key-0123456789abcde";
}

TEST(TablesThroughManagerLoaders, TheAuthoredDatabaseLoadsAndAMissingTableIsReported) {
  ScratchDir dir;
  // ASSERT stops the test here on a wrong count, since the later checks mean nothing without a
  // filled scratch folder.
  ASSERT_EQ(EncryptPath(kKey, SourceDir() / "data/tables", dir.path()), 57);

  Report ok;
  CheckWithManagerLoaders(dir.path(), kKey, ok);
  EXPECT_TRUE(ok.Ok()) << ok.Text();
  // Drops the tables the first pass loaded, so the second cannot succeed on what is still in
  // memory.
  Kordan::Common::Singleton<Palvex::GameData::LocalDataManager>::ResetInstanceForTesting();

  // Two different failures, an absent file and undecodable content; the untouched tables must stay
  // out of the report, as the AdsManager check shows.
  ASSERT_TRUE(fs::remove(dir.path() / "QuestTask.json.bytes"));
  WriteFile(dir.path() / "Hero.json.bytes", "not a table");
  Report broken;
  CheckWithManagerLoaders(dir.path(), kKey, broken);
  std::string text = broken.Text();
  EXPECT_NE(text.find("QuestManager: the manager's table load failed"), std::string::npos) << text;
  EXPECT_NE(text.find("HeroManager: the manager's table load failed"), std::string::npos) << text;
  EXPECT_EQ(text.find("AdsManager"), std::string::npos) << text;
  Kordan::Common::Singleton<Palvex::GameData::LocalDataManager>::ResetInstanceForTesting();
}
