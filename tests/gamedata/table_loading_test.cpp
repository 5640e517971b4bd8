// Loading the static tables: the catalogue order across the nine managers, every container kind,
// repeated keys, empty and broken tables, and the asset handles given back.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/task.h"
#include "engine/platform/crypto.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/catalogue.h"
#include "gamedata_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using Palvex::GameData::Tables::Catalogue;
using Palvex::GameData::Tables::kCatalogue;
using Palvex::GameData::Tables::TableAddress;
using gamedata_test::ProvideEmptyTables;
using gamedata_test::ProvideTable;
using gamedata_test::ProvideTableBytes;

// Each test gets its own LocalDataManager and fills the asset overrides before it calls a loader.
// A load then stays pending until harness_ awaits it, which lets a test look at the state between
// the start and the end.
class TableLoadingTest : public gamedata_test::GameDataTest {
 protected:
  // The exception kind a task fails with, "" when it succeeds.
  std::string FailureOf(const engine::Task<void>& task) {
    // Await rethrows what the task failed with, and only its type name is kept, so the cases can
    // compare plain strings. An unexpected success gives "" and fails the comparison too.
    try {
      harness_.Await(task);
    } catch (const std::exception& e) {
      return engine::ExceptionTypeName(e);
    }
    return "";
  }
  // Collects the keys in the order the container enumerates them, unsorted, so a comparison checks
  // the order as well as the content.
  template <class Map>
  static std::vector<int32_t> Keys(const Map& map) {
    std::vector<int32_t> out;
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
  }

  LocalDataManager root_;
};

TEST_F(TableLoadingTest, TheNineManagersLoadTheCatalogueInStartUpOrderAndGiveEveryHandleBack) {
  ProvideEmptyTables(Catalogue{});
  // A braced list is evaluated from left to right, so the loaders start in exactly this order and
  // the log below can be compared entry by entry.
  std::vector<engine::Task<void>> loads = {
      root_.SystemConfigMng.LoadDatabaseData(), root_.TutorialManager.LoadDatabaseData(),
      root_.PlayerManager.LoadDatabaseData(),   root_.TDBattleManager.LoadDatabaseData(),
      root_.QuestManager.LoadDatabaseData(),    root_.VSBattleManager.LoadDatabaseData(),
      root_.HeroMng.LoadDatabaseData(),         root_.ResourceMng.LoadDatabaseData(),
      root_.AdsManager.LoadDatabaseData(),
  };
  // Every load of every manager has begun before any completes.
  std::vector<std::string> expected;
  for (const auto& table : kCatalogue) expected.push_back(TableAddress(table.file));
  // Read before anything is awaited: the log already holds all 57 addresses, so it records the
  // start of a load, not its end.
  EXPECT_EQ(engine::AssetCatalog::LoadLog(), expected);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 57);

  harness_.Await(engine::WhenAll(loads));
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);

  // An empty table is an empty container; a lookup in it raises its not-found error.
  EXPECT_TRUE(root_.TDBattleManager.DF_Acts().empty());
  // The dictionary exists and counts 0, so the exceptions below come from the missing key.
  EXPECT_EQ(root_.QuestManager.DF_QuestTasks().Count(), 0);
  EXPECT_THROW(root_.QuestManager.DF_QuestTasks().at(1), engine::KeyNotFoundException);
  EXPECT_THROW(HeroManager::DF_HeroSkills().at(1), engine::KeyNotFoundException);
}

TEST_F(TableLoadingTest, NothingIsStoredBeforeEveryLoadOfTheManagerHasFinished) {
  ProvideTable<DF_SystemConfig>(R"([{"Name":"MaxPlayerLevel","Desc":"","Value":"60"}])");
  ProvideTable<DF_FeatureUnlock>(R"([{"Id":3,"Feature":"Arena","LevelToUnlock":12}])");
  auto load = root_.SystemConfigMng.LoadDatabaseData();
  EXPECT_EQ(engine::AssetCatalog::LoadLog().size(), 2u);
  // The load is still pending here, so the empty container below means that the row has not been
  // stored yet, although its table is provided.
  EXPECT_FALSE(load.IsCompleted());
  EXPECT_TRUE(root_.SystemConfigMng.DF_SystemConfigs().empty());
  harness_.Await(load);
  ASSERT_EQ(root_.SystemConfigMng.DF_SystemConfigs().size(), 1u);
  EXPECT_EQ(root_.SystemConfigMng.DF_SystemConfigs()[0].Value, "60");
  ASSERT_EQ(root_.SystemConfigMng.DF_FeatureUnlocks().size(), 1u);
  EXPECT_EQ(root_.SystemConfigMng.DF_FeatureUnlocks()[0].LevelToUnlock, 12);
}

TEST_F(TableLoadingTest, ArraysKeepFileOrderAndRepeatedIds) {
  // Every table of the manager needs an asset, so all are provided empty first and the one under
  // test is then replaced. The player manager has a single table and needs no such step.
  ProvideEmptyTables(Tables::TDBattleTables{});
  ProvideTable<DF_Act>(R"([{"Id":3,"Name":"c"},{"Id":1,"Name":"a"},{"Id":3,"Name":"c2"}])");
  ProvideTable<DF_PlayerLevelUpExp>(
      R"([{"MinLevel":2,"MaxLevel":10,"AmountByLevelFormula":"level*10"},{"MinLevel":11,"MaxLevel":20,"AmountByLevelFormula":"level*20"}])");
  harness_.Await(engine::WhenAll({root_.TDBattleManager.LoadDatabaseData(), root_.PlayerManager.LoadDatabaseData()}));

  const auto& acts = root_.TDBattleManager.DF_Acts();
  // Id 3 occurs twice and both rows stay, the second as "c2" in its own place. An array does not
  // treat Id as a key; a dictionary would refuse the same rows.
  ASSERT_EQ(acts.size(), 3u);
  EXPECT_EQ(acts[0].Id, 3);
  EXPECT_EQ(acts[1].Id, 1);
  EXPECT_EQ(acts[2].Name, "c2");
  ASSERT_EQ(root_.PlayerManager.DF_PlayerLevelUpExps().size(), 2u);
  EXPECT_EQ(root_.PlayerManager.DF_PlayerLevelUpExps()[1].AmountByLevelFormula, "level*20");
}

TEST_F(TableLoadingTest, DictionariesAndTheirSecondIndexesEnumerateInFileOrder) {
  ProvideEmptyTables(Tables::VSBattleTables{});
  ProvideEmptyTables(Tables::HeroTables{});
  ProvideEmptyTables(Tables::ResourceTables{});
  ProvideTable<DF_ArenaRankTier>(
      R"([{"Id":5,"Name":"Gold","From":1,"To":10},{"Id":2,"Name":"Silver","From":11,"To":50},{"Id":9,"Name":"Bronze","From":51,"To":100}])");
  ProvideTable<DF_Skill>(
      R"([{"Id":1,"Name":"s1","HeroId":10},{"Id":2,"Name":"s2","HeroId":20},{"Id":3,"Name":"s3","HeroId":10}])");
  ProvideTable<DF_SkillAttributeValue>(
      R"([{"SkillId":7,"AttributeValues":[{"SkillAttributeId":1,"ValueByLevelFormula":"level","Format":"{0}"},{"SkillAttributeId":4,"ValueByLevelFormula":"2","Format":""}]}])");
  ProvideTable<DF_HeroAttribute>(R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"ATK Speed"}])");
  ProvideTable<DF_HeroShard>(R"([{"Id":1,"HeroId":10,"Name":"a"},{"Id":2,"HeroId":20,"Name":"b"}])");
  harness_.Await(engine::WhenAll({root_.VSBattleManager.LoadDatabaseData(), root_.HeroMng.LoadDatabaseData(),
                                  root_.ResourceMng.LoadDatabaseData()}));

  const auto& tiers = root_.VSBattleManager.DF_ArenaRankTiers();
  // The ids are neither rising nor falling in the file, so a container that sorted its keys in
  // either direction would fail here.
  EXPECT_EQ(Keys(tiers), (std::vector<int32_t>{5, 2, 9}));
  EXPECT_EQ(tiers.at(2).Name, "Silver");
  EXPECT_FALSE(tiers.ContainsKey(7));
  EXPECT_THROW(tiers.at(7), engine::KeyNotFoundException);

  // The hero tables are shared by the whole process; the hero attributes belong to the instance.
  EXPECT_EQ(Keys(HeroManager::DF_Skills()), (std::vector<int32_t>{1, 2, 3}));
  // A group takes the place of its first row. Hero 10 comes first through skill 1 and skill 3
  // joins it later, so the keys are 10, 20 and the group of 10 holds skills 1 and 3.
  EXPECT_EQ(Keys(HeroManager::DF_HeroSkills()), (std::vector<int32_t>{10, 20}));
  const auto& skillsOf10 = HeroManager::DF_HeroSkills().at(10);
  ASSERT_EQ(skillsOf10.size(), 2u);
  EXPECT_EQ(skillsOf10[0].Id, 1);
  EXPECT_EQ(skillsOf10[1].Id, 3);
  // The value stored under a SkillId is the row's AttributeValues list itself, not the row around
  // it.
  const auto& values = HeroManager::DF_SkillAttributeValues().at(7);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].Format, "{0}");
  EXPECT_EQ(values[1].SkillAttributeId, 4);
  ASSERT_EQ(root_.HeroMng.DF_HeroAttributes().size(), 2u);
  EXPECT_EQ(root_.HeroMng.DF_HeroAttributes()[1].Name, "ATK Speed");
  // A second manager sees no attributes although root_ has just loaded two, which shows that this
  // table is not shared.
  HeroManager other(*root_.SaveLoadManager);
  EXPECT_TRUE(other.DF_HeroAttributes().empty());

  EXPECT_EQ(root_.ResourceMng.DF_HeroShards().at(2).HeroId, 20);
  // The same shard is reached by two keys: Id 2 leads to hero 20, and hero 20 leads back to Id 2.
  // Asking the hero index for 2 fails because 2 is a shard id, not a hero.
  EXPECT_EQ(root_.ResourceMng.DF_HeroHeroShards().at(20).Id, 2);
  EXPECT_THROW(root_.ResourceMng.DF_HeroHeroShards().at(2), engine::KeyNotFoundException);
}

TEST_F(TableLoadingTest, ARepeatedKeyFailsTheManagersLoad) {
  struct Case {
    const char* what;
    // Providing and loading are separate steps because the overrides must be in place before the
    // loader begins.
    std::function<void()> provide;
    std::function<engine::Task<void>(LocalDataManager&)> load;
  };
  const std::vector<Case> cases = {
      {"two quest rows with one id",
       [] {
         gamedata_test::ProvideEmptyTables(Tables::QuestTables{});
         gamedata_test::ProvideTable<DF_QuestTask>(R"([{"Id":4,"Name":"a"},{"Id":4,"Name":"b"}])");
       },
       [](LocalDataManager& r) { return r.QuestManager.LoadDatabaseData(); }},
      {"two shards of one hero",
       [] {
         // The Ids differ and only the hero repeats, so the main dictionary accepts both rows and
         // the failure comes from the unique second index.
         gamedata_test::ProvideEmptyTables(Tables::ResourceTables{});
         gamedata_test::ProvideTable<DF_HeroShard>(R"([{"Id":1,"HeroId":10},{"Id":2,"HeroId":10}])");
       },
       [](LocalDataManager& r) { return r.ResourceMng.LoadDatabaseData(); }},
      {"two star rows of one star",
       [] {
         // The key here is Star, not Id: two rows for star 2 collide even though their player
         // levels differ.
         gamedata_test::ProvideEmptyTables(Tables::HeroTables{});
         gamedata_test::ProvideTable<DF_HeroStarUpPlayerLevel>(R"([{"Star":2,"MinPlayerLevel":1},{"Star":2,"MinPlayerLevel":5}])");
       },
       [](LocalDataManager& r) { return r.HeroMng.LoadDatabaseData(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.provide();
    // The cases can share root_ because each loads a different manager, so a failed load leaves
    // nothing behind for the next case.
    EXPECT_EQ(FailureOf(c.load(root_)), "ArgumentException");
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
  }
}

// A broken third table fails the load: the two before it are replaced, it and the later ones keep
// the tables of the previous load, and every handle is given back.
TEST_F(TableLoadingTest, ABrokenTableFailsTheLoadAfterTheTablesBeforeItWereReplaced) {
  // The name goes into the first, third and fifth tables: one before the broken table, the broken
  // one itself and one after it. The other three need only a valid row.
  auto provideAll = [](const std::string& name) {
    ProvideTable<DF_ArenaRankTier>(R"([{"Id":1,"Name":")" + name + R"("}])");
    ProvideTable<DF_ArenaRankReward>(R"([{"ArenaRankTierId":1,"Goods":{"Resources":[],"Gears":[]}}])");
    ProvideTable<DF_Challenge>(R"([{"Id":1,"Name":")" + name + R"("}])");
    ProvideTable<DF_ChallengeMonster>(R"([{"ChallengeId":1,"Monsters":[]}])");
    ProvideTable<DF_BossCastle>(R"([{"Id":1,"Name":")" + name + R"(","Tickets":1}])");
    ProvideTable<DF_BossCastleMonster>(R"([{"BossCastleId":1,"Monsters":[]}])");
  };
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* error;
  };
  // The cases break the Challenge table at different stages: decryption, parsing, conversion to
  // rows and the asset load itself. Bad text and a badly shaped row end in the same exception
  // type.
  const std::vector<Case> cases = {
      {"bytes that are not whole blocks",
       [] { gamedata_test::ProvideTableBytes<DF_Challenge>(std::string(20, 'x')); }, "CryptographicException"},
      {"text that is no JSON",
       [] { gamedata_test::ProvideTableBytes<DF_Challenge>(gamedata_test::Encrypted("Challenges: none")); },
       "ArgumentException"},
      {"a row of the wrong shape",
       [] { gamedata_test::ProvideTable<DF_Challenge>(R"([{"Id":"one"}])"); }, "ArgumentException"},
      {"an asset that cannot be loaded",
       [] { engine::AssetCatalog::Fail(VSBattleManager::ChallengeJson.data(), "missing"); },
       "InvalidKeyException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::AssetCatalog::ClearOverrides();
    provideAll("old");
    // This load has to succeed first; without stored "old" rows there would be nothing to show
    // which tables were kept.
    harness_.Await(root_.VSBattleManager.LoadDatabaseData());
    provideAll("new");
    // Must follow provideAll("new"), which would otherwise put a good Challenge table back over
    // the broken one.
    c.breakIt();

    EXPECT_EQ(FailureOf(root_.VSBattleManager.LoadDatabaseData()), c.error);
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
    // Tables are stored one after another and nothing is rolled back, so after a failure the
    // manager holds a mix. The tiers are "new", the challenges "old", and the boss castles also
    // "old" although their new text is valid.
    EXPECT_EQ(root_.VSBattleManager.DF_ArenaRankTiers().at(1).Name, "new");
    EXPECT_EQ(root_.VSBattleManager.DF_Challenges().at(1).Name, "old");
    EXPECT_EQ(root_.VSBattleManager.DF_BossCastles().at(1).Name, "old");
  }
}

TEST_F(TableLoadingTest, TheFirstTableFailingStillLetsEveryLoadBeginAndFinish) {
  ProvideEmptyTables(Tables::TutorialTables{});
  engine::AssetCatalog::Fail(TutorialManager::TutorialFile.data());
  auto load = root_.TutorialManager.LoadDatabaseData();
  // The log is read before the failure is awaited and already holds both files: the second load
  // does not wait for the outcome of the first.
  EXPECT_EQ(engine::AssetCatalog::LoadLog(),
            (std::vector<std::string>{std::string(TutorialManager::TutorialFile),
                                      std::string(TutorialManager::TutorialStepsFile)}));
  EXPECT_EQ(FailureOf(load), "InvalidKeyException");
  // The handle of the failed load and that of the good one are both returned, even though the
  // manager's load as a whole failed.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
}

}  // namespace
