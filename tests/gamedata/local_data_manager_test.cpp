// The data root and the caches: creation, the cache folder, the first start on an empty data
// folder, the files' texts, the reloads after an account change and after a logout, and files
// that cannot be read.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/quest_tables.h"
#include "gamedata/tables/tutorial_tables.h"
#include "gamedata_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using gamedata_test::Encrypted;
using gamedata_test::ProvideEmptyTables;
using gamedata_test::ProvideTable;
using Palvex::RestClient::Define::ExternalLoginProvider;
using Strings = std::vector<std::string>;

// Every cache file by its name in the data folder.
Strings AllCacheFiles() {
  Strings out;
  for (auto name : Caches::kNames) out.push_back(std::string(name) + ".json.bytes");
  // Sorted because the tests compare it as a whole with CacheFiles(), where order counts.
  std::sort(out.begin(), out.end());
  return out;
}

// Keep these in alphabetical order: the list is compared element by element with the folder's
// contents.
const Strings kDefaultsWrittenAtOnce = {"Setting.json.bytes", "TDBattle.json.bytes", "TDCampaign.json.bytes",
                                        "VSBattle.json.bytes"};

// Each test works on its own LocalDataManager objects over the fixture's data folder, so the files
// are what passes from one root to the next. The tables are kept small, with just enough rows to
// show what the cache defaults take from them.
class CacheTest : public gamedata_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The empty tables come first so that the rows provided below are the ones that stand.
    ProvideEmptyTables();
    // Quests 9 and 11 and kind-2 rows never make it into a cycle.
    ProvideTable<DF_QuestTask>(
        R"([{"Id":1,"Points":5,"Actions":1,"QuestTypeId":1},{"Id":9,"Points":5,"Actions":1,"QuestTypeId":1},)"
        R"({"Id":3,"Points":5,"Actions":1,"QuestTypeId":2},{"Id":11,"Points":5,"Actions":1,"QuestTypeId":1},)"
        R"({"Id":2,"Points":10,"Actions":3,"QuestTypeId":1}])");
    // Milestone 2 is of kind 2, so a daily cycle holds only 1 and 3.
    ProvideTable<DF_QuestMilestone>(
        R"([{"Id":1,"Points":20,"QuestTypeId":1},{"Id":2,"Points":40,"QuestTypeId":2},{"Id":3,"Points":60,"QuestTypeId":1}])");
    // Tutorial 2 is listed before tutorial 1, so table order and id order give different results.
    ProvideTable<DF_Tutorial>(R"([{"Id":2,"Name":"B"},{"Id":1,"Name":"A"}])");
    // The steps of tutorial 1 stand on both sides of tutorial 2's single step, so steps have to be
    // gathered by TutorialId and not by runs of rows.
    ProvideTable<DF_TutorialStep>(
        R"([{"Id":10,"TutorialId":1},{"Id":11,"TutorialId":2},{"Id":12,"TutorialId":1}])");
  }

  // The start-up's order: the tables (only those the cache defaults need here), then the caches.
  void StartUp(LocalDataManager& root) {
    // The folder has to exist before the caches load, because the load itself writes some defaults
    // into it.
    root.CheckNCreateFolders();
    // The default daily cycle and the default tutorial records are built from these tables, so
    // both must be loaded before the caches.
    harness_.Await(engine::WhenAll({root.QuestManager.LoadDatabaseData(), root.TutorialManager.LoadDatabaseData()}));
    harness_.Await(root.LoadCacheFromDisk());
  }

  // Gives every cache-backed state of the root something that is not its default, and saves it.
  void FillAndSaveEverything(LocalDataManager& root) {
    // Needs a root that has been through StartUp: further down, Quests[0] and TutorialData.at(1)
    // exist only once the defaults have been built from the tables.
    root.AuthMng.Auth.IsDeviceRegister = true;
    root.AuthMng.Auth.Token = "token-1";
    root.AuthMng.Auth.AccountInformation = Auth::AccInfo{"ACC-1", {}};
    root.AuthMng.SaveToDisk();
    root.MailMng.Mails = {Mail{.Id = 8, .Title = "Hello", .MailTypeId = 1}};
    root.MailMng.SaveToDisk();
    root.SettingMng.Setting = Setting{false, false, 1, false};
    root.SettingMng.SaveToDisk();
    root.DailyRewardMng.CycleInfo = {4, 2};
    root.DailyRewardMng.DailyRewards = {DailyReward{1, true, {}}, DailyReward{2, false, {}}};
    root.DailyRewardMng.SaveToDisk();
    root.TDBattleManager.TDBattleData = TDBattleData(2.0f, true);
    root.TDBattleManager.Campaign = {Campaign{1, 3}};
    root.TDBattleManager.SaveToDisk();
    root.VSBattleManager.VSBattleData = VSBattleData(true);
    root.VSBattleManager.SaveVSBattleDataToDisk();
    root.ShopManager.StoreQuotes = {StoreQuote{5, 100, {}}};
    root.ShopManager.Market.MarketRefreshCycle.MarketCycleNumber = 3;
    root.ShopManager.Market.MarketQuotes = std::vector<MarketQuote>{MarketQuote{6, 50, {}, true}};
    // A list that is present but empty, unlike the default, which has no list at all; the
    // read-back test checks that the file keeps the two apart.
    root.ShopManager.Exchange.Quotes = std::vector<ExchangeQuote>{};
    root.ShopManager.SaveToDisk();
    root.AdsManager.AdsViewChainReward.CycleNumber = 5;
    root.AdsManager.SaveAdsViewChainToDisk();
    root.QuestManager.DailyQuestCycle.CycleNumber = 7;
    root.QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted = 1;
    root.QuestManager.SaveToDisk();
    root.TutorialManager.TutorialData.at(1).IsCompleted = true;
    root.TutorialManager.SaveTutorialDataToDisk();
    // Nothing writes the achievement file; it stays missing.
  }

  // Leaves out the auth state, the list of daily rewards and the achievements, because these
  // differ between a first start, an account change and a logout; each test checks them itself.
  void ExpectUserDefaults(LocalDataManager& root) {
    EXPECT_EQ(root.MailMng.Mails.size(), 0u);
    EXPECT_EQ(root.SettingMng.Setting, (Setting{true, true, 0, false}));
    EXPECT_EQ(root.DailyRewardMng.CycleInfo, (DailyRewardCycleInfo{0, 0}));
    EXPECT_EQ(root.TDBattleManager.TDBattleData, TDBattleData(1.0f, false));
    EXPECT_TRUE(root.TDBattleManager.Campaign.empty());
    EXPECT_FALSE(root.VSBattleManager.VSBattleData.IsAuto);
    EXPECT_FALSE(root.ShopManager.Exchange.Quotes.has_value());
    EXPECT_TRUE(root.ShopManager.StoreQuotes.empty());
    EXPECT_EQ(root.ShopManager.Market, Market{});
    EXPECT_EQ(root.AdsManager.AdsViewChainReward.CycleNumber, 0);
    EXPECT_TRUE(root.AdsManager.AdsViewChainReward.Rows.empty());
    EXPECT_TRUE(root.AdsManager.AdsViewChainReward.timeCountdown.IsZero());
    // A new cycle of the daily quests and milestones, in table order.
    const auto& cycle = root.QuestManager.DailyQuestCycle;
    EXPECT_EQ(cycle.CycleNumber, 0);
    EXPECT_EQ(cycle.TotalPoints, 0);
    // Of the five tasks 1, 9, 3, 11 and 2, the cycle drops 9 and 11 by id and 3 by its kind, which
    // leaves 1 and 2.
    EXPECT_EQ(cycle.Quests, (std::vector<DailyQuestCycle::Quest>{{1, false, 0}, {2, false, 0}}));
    EXPECT_EQ(cycle.Milestones, (std::vector<DailyQuestCycle::Milestone>{{1, false}, {3, false}}));
    // One record per tutorial, in table order, with its steps in step-table order, none completed.
    std::vector<TutorialData> tutorials;
    // Copied into a vector so that the order of the records is compared too, not only their
    // contents.
    for (const auto& [id, data] : root.TutorialManager.TutorialData) tutorials.push_back(data);
    // Tutorial 2 comes first with step 11, then tutorial 1 with steps 10 and 12.
    EXPECT_EQ(tutorials, (std::vector<TutorialData>{{2, false, {{11, false}}}, {1, false, {{10, false}, {12, false}}}}));
  }
};

TEST_F(CacheTest, TheRootMakesTheStoreAndTheManagersOnce) {
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  // The instance is shared by the whole process: dropping it here makes sure this test sees a new
  // one, and the reset at the end leaves none to later tests.
  LocalDataManager::ResetInstanceForTesting();
  LocalDataManager* root = LocalDataManager::Instance();
  EXPECT_EQ(LocalDataManager::Instance(), root);
  EXPECT_NE(root->SaveLoadManager, nullptr);
  EXPECT_FALSE(root->IsLoadDummyForKeepAssets);
  EXPECT_EQ(root->SettingMng.ServerVersion, "N/A");
  EXPECT_FALSE(SettingManager::IsApplicationQuitting());
  LocalDataManager::ResetInstanceForTesting();
}

TEST_F(CacheTest, TheCacheFolderIsMadeUnderTheDataFolder) {
  LocalDataManager root;
  root.CheckNCreateFolders();
  EXPECT_TRUE(gamedata_test::fs::is_directory(DataFile("Cache")));
  // A second call finds the folder in place and must neither raise nor add anything to it.
  root.CheckNCreateFolders();
  EXPECT_TRUE(CacheFiles().empty());
}

// What stands at "Cache" and is no folder is set aside as a damaged cache is, and the folder made;
// only a data folder that cannot hold it raises.
TEST_F(CacheTest, WhatIsInTheCacheFoldersPlaceIsSetAside) {
  namespace fs = gamedata_test::fs;
  // The data folder itself, which the cases below empty and in the end replace with a file.
  const fs::path data = DataFile("Cache").parent_path();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* aside;  // where it went, or none
  };
  const Case cases[] = {
      {"a file", [&] { WriteDataFile("Cache", "a file in the way"); }, "Cache.unreadable"},
      {"a dangling link", [&] { fs::create_symlink(DataFile("gone"), DataFile("Cache")); }, "Cache.unreadable"},
      {"a file, with an earlier one set aside",
       [&] {
         // With the first name taken, the next one set aside gets the suffix -2 and the older file
         // keeps its own.
         WriteDataFile("Cache.unreadable", "older");
         WriteDataFile("Cache", "a file in the way");
       },
       "Cache.unreadable-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the last case set aside; otherwise its Cache.unreadable would still hold the
    // name and push this case on to the -2 suffix.
    fs::remove_all(data);
    fs::create_directories(data);
    c.arrange();
    LocalDataManager root;
    root.CheckNCreateFolders();
    EXPECT_TRUE(fs::is_directory(DataFile("Cache")));
    // The link is tested first because is_regular_file follows links, and a dangling one would
    // count as no file.
    EXPECT_TRUE(fs::is_symlink(DataFile(c.aside)) || fs::is_regular_file(DataFile(c.aside)));
  }

  // The data folder is a file: nothing can be made in it.
  fs::remove_all(data);
  { std::ofstream(data) << "not a folder"; }
  LocalDataManager root;
  // Setting something aside cannot help here, because the folder that would hold the result is
  // itself a file.
  EXPECT_THROW(root.CheckNCreateFolders(), engine::IOException);
  // Puts a real folder back, so whatever runs after this test finds the data folder usable.
  fs::remove(data);
  fs::create_directories(data);
}

TEST_F(CacheTest, AFirstStartWritesOnlyTheDefaultsMarkedToBeSavedAtOnce) {
  LocalDataManager root;
  StartUp(root);
  EXPECT_EQ(CacheFiles(), kDefaultsWrittenAtOnce);
  // The whole text is compared, so renaming, adding or reordering a field in the saved record
  // fails here.
  EXPECT_EQ(DecryptedDataFile("Cache/Setting.json.bytes"),
            R"({"Music":true,"SoundFx":true,"CountClickCancelRateApp":0,"IsClickOKRateApp":false})");
  // The speed is written as 1.0 and not as 1, so the number keeps its decimal part in the file.
  EXPECT_EQ(DecryptedDataFile("Cache/TDBattle.json.bytes"), R"({"Speed":1.0,"IsAuto":false,"TDPickHeroHistories":[]})");
  EXPECT_EQ(DecryptedDataFile("Cache/TDCampaign.json.bytes"), R"({"Campaign":[]})");
  EXPECT_EQ(DecryptedDataFile("Cache/VSBattle.json.bytes"), R"({"IsAuto":false})");

  EXPECT_FALSE(root.AuthMng.Auth.IsDeviceRegister);
  EXPECT_TRUE(root.AuthMng.Auth.Token.empty());
  EXPECT_FALSE(root.AuthMng.Auth.AccountInformation.has_value());
  EXPECT_TRUE(root.DailyRewardMng.DailyRewards.empty());
  // No file means no list at all, which is not the same as a list without categories.
  EXPECT_FALSE(root.QuestManager.Achievement.AchievementCategories.has_value());
  ExpectUserDefaults(root);
  // Missing files are the normal state of a first start and must not be logged as errors.
  EXPECT_EQ(harness_.CountLogs(engine::LogType::Error), 0);
}

// A settings switch reaches the file at once (no screen has to close first); flipping to the value
// already held writes nothing.
TEST_F(CacheTest, ASettingsSwitchIsSavedWhenItChanges) {
  LocalDataManager root;
  StartUp(root);
  const char* kFile = "Cache/Setting.json.bytes";
  root.SettingMng.SetMusic(false);
  EXPECT_EQ(DecryptedDataFile(kFile),
            R"({"Music":false,"SoundFx":true,"CountClickCancelRateApp":0,"IsClickOKRateApp":false})");
  root.SettingMng.SetSoundFx(false);
  EXPECT_EQ(DecryptedDataFile(kFile),
            R"({"Music":false,"SoundFx":false,"CountClickCancelRateApp":0,"IsClickOKRateApp":false})");

  // The value already held: nothing is written.
  gamedata_test::fs::remove(DataFile(kFile));
  root.SettingMng.SetMusic(false);
  root.SettingMng.SetSoundFx(false);
  // The file was removed just before, so its absence proves that neither call wrote anything;
  // comparing the text could not tell a repeated write from none.
  EXPECT_FALSE(gamedata_test::fs::exists(DataFile(kFile)));
  // A real change writes the whole record again, so the file returns with the sound switch still
  // off from before.
  root.SettingMng.SetMusic(true);
  EXPECT_EQ(DecryptedDataFile(kFile),
            R"({"Music":true,"SoundFx":false,"CountClickCancelRateApp":0,"IsClickOKRateApp":false})");
}

TEST_F(CacheTest, EveryCacheReadsBackWhatItsManagerSaved) {
  {
    // This root lives in a block of its own and is gone before the next is made, so the second can
    // learn the values only from the files.
    LocalDataManager root;
    StartUp(root);
    FillAndSaveEverything(root);
  }
  Strings expected = AllCacheFiles();
  // FillAndSaveEverything has no step that writes this one; every other cache must have left a
  // file.
  std::erase(expected, "Achievement.json.bytes");
  EXPECT_EQ(CacheFiles(), expected);

  LocalDataManager again;
  StartUp(again);
  EXPECT_EQ(again.AuthMng.Auth.Token, "token-1");
  EXPECT_EQ(again.AuthMng.Auth.AccountInformation->Code, "ACC-1");
  ASSERT_EQ(again.MailMng.Mails.size(), 1u);
  EXPECT_EQ(again.MailMng.Mails[0].Title, "Hello");
  // A mail saved without a reward comes back without one, not with an empty one.
  EXPECT_FALSE(again.MailMng.Mails[0].Reward.has_value());
  EXPECT_EQ(again.SettingMng.Setting, (Setting{false, false, 1, false}));
  EXPECT_EQ(again.DailyRewardMng.CycleInfo, (DailyRewardCycleInfo{4, 2}));
  EXPECT_EQ(again.DailyRewardMng.DailyRewards.size(), 2u);
  EXPECT_EQ(again.TDBattleManager.TDBattleData, TDBattleData(2.0f, true));
  EXPECT_EQ(again.TDBattleManager.Campaign, (std::vector<Campaign>{{1, 3}}));
  EXPECT_TRUE(again.VSBattleManager.VSBattleData.IsAuto);
  EXPECT_EQ(again.ShopManager.StoreQuotes.size(), 1u);
  EXPECT_EQ(again.ShopManager.Market.MarketRefreshCycle.MarketCycleNumber, 3);
  EXPECT_TRUE(again.ShopManager.Market.MarketQuotes->at(0).IsPurchased);
  // An exchange listed empty stays a (empty) list.
  ASSERT_TRUE(again.ShopManager.Exchange.Quotes.has_value());
  EXPECT_TRUE(again.ShopManager.Exchange.Quotes->empty());
  EXPECT_EQ(again.AdsManager.AdsViewChainReward.CycleNumber, 5);
  // The saved cycle is 7 where a fresh one is 0, so the file takes precedence over the default
  // built from the tables.
  EXPECT_EQ(again.QuestManager.DailyQuestCycle.CycleNumber, 7);
  EXPECT_EQ(again.QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted, 1);
  EXPECT_TRUE(again.TutorialManager.TutorialData.at(1).IsCompleted);
  // Only tutorial 1 was marked, so this shows that completion is kept for each tutorial by itself.
  EXPECT_FALSE(again.TutorialManager.TutorialData.at(2).IsCompleted);
}

TEST_F(CacheTest, InMemoryFieldsStayOutOfTheFiles) {
  LocalDataManager root;
  StartUp(root);
  // A reference into the root, so the lines below change the manager's own state and the save sees
  // them.
  auto& chain = root.AdsManager.AdsViewChainReward;
  chain.CycleNumber = 3;
  chain.Rows = {AdsViewChainRewardRow{1, true, Reward(std::vector<Resource>{{1, 0, 50}})}};
  // Set to something other than zero so that it would be noticed in the text; the expected file
  // has no such field.
  chain.timeCountdown = TimeCountdown(600);
  root.AdsManager.SaveAdsViewChainToDisk();
  EXPECT_EQ(DecryptedDataFile("Cache/AdsViewChainReward.json.bytes"),
            R"({"CycleNumber":3,"Rows":[{"Row":1,"IsClaimed":true,"Reward":{"Resources":[{"ResourceId":1,)"
            R"("ResourceSubtypeId":0,"Amount":50}],"Gears":[]}}]})");

  ExchangeQuote quote;
  quote.ShopQuotedId = 4;
  quote.IAPProductId = "pack.small";
  quote.Image = "Shop/pack.png";
  // The product's title and price are held in memory only, so the text below must go from the
  // image straight to the goods.
  quote.IAPProductData = IAPProductData{"Small pack", "", "0.99"};
  root.ShopManager.Exchange.Quotes = std::vector<ExchangeQuote>{quote};
  root.ShopManager.SaveExchangeToDisk();
  EXPECT_EQ(DecryptedDataFile("Cache/ShopExchange.json.bytes"),
            R"({"Quotes":[{"ShopQuotedId":4,"IAPProductId":"pack.small","Image":"Shop/pack.png",)"
            R"("QuotedGoods":{"QuotedResources":[],"QuotedGears":[]}}]})");

  // Loading again into the same root must also replace what memory held: the countdown of 600
  // becomes zero and the product data goes, while the saved row stays.
  harness_.Await(root.LoadCacheFromDisk());
  EXPECT_EQ(root.AdsManager.AdsViewChainReward.Rows.size(), 1u);
  EXPECT_TRUE(root.AdsManager.AdsViewChainReward.timeCountdown.IsZero());
  EXPECT_FALSE(root.ShopManager.Exchange.Quotes->at(0).IAPProductData.has_value());
}

TEST_F(CacheTest, TutorialStateReadsAsTheFileHoldsItWithoutTheTables) {
  LocalDataManager root;
  // The folder is made ahead of StartUp so that a file can be placed in it before the caches load.
  root.CheckNCreateFolders();
  // The file knows tutorial 1 with steps 1 and 2, while the tables list two tutorials with steps
  // 10, 11 and 12, so any merging of the two would show.
  const std::string text =
      R"({"Tutorials":[{"Id":1,"IsCompleted":false,"Steps":[{"Id":1,"IsCompleted":true},{"Id":2,"IsCompleted":false}]}]})";
  WriteDataFile("Cache/Tutorial.json.bytes", Encrypted(text));
  StartUp(root);
  ASSERT_EQ(root.TutorialManager.TutorialData.Count(), 1);
  EXPECT_TRUE(root.TutorialManager.TutorialData.at(1).Steps[0].IsCompleted);
  EXPECT_FALSE(root.TutorialManager.TutorialData.ContainsKey(2));
  root.TutorialManager.SaveTutorialDataToDisk();
  // Saving straight after loading gives back the same text, so a round trip neither adds nor loses
  // anything.
  EXPECT_EQ(DecryptedDataFile("Cache/Tutorial.json.bytes"), text);
}

TEST_F(CacheTest, QuestsAndCategoriesThatAreNeverHeldAreDroppedOnLoad) {
  LocalDataManager root;
  root.CheckNCreateFolders();
  // Quests 9 and 11 go and 1 and 2 stay. Fields left out of the text take their defaults, so quest
  // 2 reads as claimed with no actions completed.
  WriteDataFile("Cache/DailyQuest.json.bytes",
                Encrypted(R"({"CycleNumber":4,"TotalPoints":15,"Quests":[{"Id":1,"ActionsCompleted":1},{"Id":9},)"
                          R"({"Id":2,"IsClaimed":true},{"Id":11}],"Milestones":[{"Id":1,"IsClaimed":true}]})"));
  WriteDataFile("Cache/Achievement.json.bytes",
                Encrypted(R"({"AchievementCategories":[{"AchievementCategoryId":1,"LastClaimedMilestone":5},)"
                          R"({"AchievementCategoryId":6},{"AchievementCategoryId":7,"NextMilestoneClaim":2}]})"));
  StartUp(root);
  const auto& cycle = root.QuestManager.DailyQuestCycle;
  // The total is taken from the file as it stands and is not worked out again from the quests that
  // remain.
  EXPECT_EQ(cycle.TotalPoints, 15);
  EXPECT_EQ(cycle.Quests, (std::vector<DailyQuestCycle::Quest>{{1, false, 1}, {2, true, 0}}));
  const auto& categories = root.QuestManager.Achievement.AchievementCategories;
  ASSERT_TRUE(categories.has_value());
  // Category 6 is dropped, which leaves 1 and 7 in the file's order.
  ASSERT_EQ(categories->size(), 2u);
  EXPECT_EQ(categories->at(0).LastClaimedMilestone, 5);
  EXPECT_EQ(categories->at(1).AchievementCategoryId, 7);

  // The achievement file is only read: saving the quests leaves it as it was.
  const std::string before = ReadDataFile("Cache/Achievement.json.bytes");
  root.QuestManager.SaveToDisk();
  EXPECT_EQ(ReadDataFile("Cache/Achievement.json.bytes"), before);
}

TEST_F(CacheTest, AnAccountChangeRemovesEveryCacheButAuthAndRebuildsTheDefaults) {
  LocalDataManager root;
  StartUp(root);
  FillAndSaveEverything(root);
  // Set in memory only, since the fill step leaves the achievements alone; without this the check
  // at the end would pass on a state that was never there.
  root.QuestManager.Achievement.AchievementCategories =
      std::vector<Achievement::AchievementCategory>{{.AchievementCategoryId = 2, .LastClaimedMilestone = 10}};

  harness_.Await(root.ReloadCacheDataAssociatedWithUser());
  Strings expected = kDefaultsWrittenAtOnce;
  // Auth sorts ahead of the other names, so putting it at the front keeps the list in order.
  expected.insert(expected.begin(), "Auth.json.bytes");
  EXPECT_EQ(CacheFiles(), expected);
  EXPECT_EQ(DecryptedDataFile("Cache/Setting.json.bytes"),
            R"({"Music":true,"SoundFx":true,"CountClickCancelRateApp":0,"IsClickOKRateApp":false})");

  // The auth state is read back unchanged.
  EXPECT_TRUE(root.AuthMng.Auth.IsDeviceRegister);
  // The fill step saved this token, and it must outlast a reload that removes the other caches.
  EXPECT_EQ(root.AuthMng.Auth.Token, "token-1");
  ExpectUserDefaults(root);
  // Carried over a missing file: the daily rewards of the previous account. The achievements
  // belong to the account and are dropped, for the next account's first merge to build.
  EXPECT_EQ(root.DailyRewardMng.DailyRewards.size(), 2u);
  EXPECT_FALSE(root.QuestManager.Achievement.AchievementCategories.has_value());
}

TEST_F(CacheTest, ALogoutAlsoRemovesAuthAndStartsFromAFreshAuth) {
  LocalDataManager root;
  StartUp(root);
  FillAndSaveEverything(root);

  harness_.Await(root.ReloadCacheWhenLogout());
  // No auth file is left, and a fresh auth state is not among the defaults written at once.
  EXPECT_EQ(CacheFiles(), kDefaultsWrittenAtOnce);
  EXPECT_FALSE(root.AuthMng.Auth.IsDeviceRegister);
  EXPECT_TRUE(root.AuthMng.Auth.Token.empty());
  EXPECT_FALSE(root.AuthMng.Auth.AccountInformation.has_value());
  ExpectUserDefaults(root);
}

// A file that exists but cannot be used is reported, removed and rebuilt like a missing one; the
// group load completes.
TEST_F(CacheTest, UnreadableCacheFilesAreReportedRemovedAndRebuilt) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case gets further than the one before: 20 bytes are not a multiple of the 16-byte AES
  // block, the wrong key fails at decryption, the third decrypts to text that does not parse, and
  // the last parses but is an array where a record is expected.
  const std::vector<Case> cases = {
      {"bytes that are not whole blocks", std::string(20, '\x5a')},
      {"another key", ""},
      {"text that is no JSON", Encrypted("not json {")},
      {"JSON of another shape", Encrypted("[1,2,3]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty folder and an empty log, so the count of errors below belongs
    // to it alone.
    gamedata_test::fs::remove_all(DataFile("Cache"));
    harness_.ClearLogs();
    LocalDataManager root;
    root.CheckNCreateFolders();
    std::string bytes = c.bytes;
    // The case that brings no bytes makes them here, because the text must be encrypted while
    // another key is set. The test key has to be back before StartUp, or the defaults would be
    // written with the wrong one.
    if (bytes.empty()) {
      Palvex::Common::AESEncrypt::SetKeyText("Some-Other-Key-Of-32-Characters!");
      bytes = Encrypted(R"({"Music":false})");
      Palvex::Common::AESEncrypt::SetKeyText(gamedata_test::kKeyText);
    }
    for (auto name : Caches::kNames) WriteDataFile(Caches::FileName(name), bytes);

    StartUp(root);
    EXPECT_EQ(CacheFiles(), kDefaultsWrittenAtOnce);
    EXPECT_EQ(DecryptedDataFile("Cache/VSBattle.json.bytes"), R"({"IsAuto":false})");
    // One error for each name in Caches::kNames; adding a cache changes this number here and in
    // the next test.
    EXPECT_EQ(harness_.CountLogs(engine::LogType::Error), 14);
    for (auto name : Caches::kNames) EXPECT_TRUE(harness_.HasLog(engine::LogType::Error, Caches::FileName(name))) << name;
    EXPECT_FALSE(root.AuthMng.Auth.IsDeviceRegister);
    EXPECT_FALSE(root.QuestManager.Achievement.AchievementCategories.has_value());
    ExpectUserDefaults(root);
  }
}

// A path that cannot be read is set aside like a file that does not decrypt, and the log names
// the file and the kind of fault, never what the file holds.
TEST_F(CacheTest, CachePathsThatCannotBeReadAreSetAsideAndTheGroupLoadGoesOn) {
  namespace fs = gamedata_test::fs;
  const fs::path data = DataFile("Cache").parent_path();
  struct Case {
    // Becomes part of the expected log message, so the wording must match the loader's exactly.
    const char* fault;
    std::function<void(const fs::path&)> make;
    // Set where the path is a folder, whose contents must still be there after it has been set
    // aside.
    bool asideFolder;
  };
  const std::vector<Case> cases = {
      {"it is a folder",
       [](const fs::path& p) {
         fs::create_directories(p);
         // A file inside the folder, to show later that the folder was moved whole and not emptied
         // or deleted.
         std::ofstream(p / "keep.txt") << "kept";
       },
       true},
      {"it is larger than a read takes",
       [](const fs::path& p) {
         // The file has to exist before resize_file can stretch it.
         std::ofstream(p).put('x');
         // One byte over the limit, the smallest size that must be refused.
         fs::resize_file(p, engine::kMaxReadBytes + 1);  // sparse: costs no disk
       },
       false},
      // Reading this file of the process itself fails with an I/O error at offset 0.
      {"it cannot be read", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }, false},
      {"its text is not the record's JSON",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << Encrypted(R"({"Token":"eyJhbGciOiJIUzI1NiJ9.SECRET)"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(DataFile("Cache"));
    harness_.ClearLogs();
    LocalDataManager root;
    root.CheckNCreateFolders();
    for (auto name : Caches::kNames) c.make(DataFile(Caches::FileName(name)));

    // One unusable path must not end the group load: the error is logged for that file and the
    // other caches go on.
    EXPECT_NO_THROW(StartUp(root));
    EXPECT_EQ(harness_.CountLogs(engine::LogType::Error), 14);
    for (auto name : Caches::kNames) {
      const std::string file = Caches::FileName(name);
      // For the first case and the auth cache this looks for "Cache/Auth.json.bytes cannot be used
      // (it is a folder)".
      EXPECT_TRUE(harness_.HasLog(engine::LogType::Error, file + " cannot be used (" + c.fault + ")")) << name;
      if (c.asideFolder) EXPECT_TRUE(fs::exists(DataFile(file + ".unreadable") / "keep.txt")) << name;
    }
    // Goes through entries of every level, not only errors. The last case breaks off in the middle
    // of a token, and no message may quote that text.
    for (const auto& e : harness_.logs()) EXPECT_EQ(e.message.find("SECRET"), std::string::npos) << e.message;
    Strings files = CacheFiles();
    // Whatever was set aside stays in the folder under its new name, so it is filtered out before
    // the rest is compared with the defaults.
    std::erase_if(files, [](const std::string& f) { return f.ends_with(".unreadable"); });
    EXPECT_EQ(files, kDefaultsWrittenAtOnce);
    ExpectUserDefaults(root);
  }
}

TEST_F(CacheTest, EmptyCacheFilesAreMissingFilesAndNoError) {
  LocalDataManager root;
  root.CheckNCreateFolders();
  for (auto name : Caches::kNames) WriteDataFile(Caches::FileName(name), "");
  StartUp(root);
  EXPECT_EQ(harness_.CountLogs(engine::LogType::Error), 0);
  // Empty files are not removed, so every name is still there; the four defaults saved at once
  // have been written over theirs.
  EXPECT_EQ(CacheFiles(), AllCacheFiles());
  // No auth default is saved at start-up, so this file stays as empty as it was found.
  EXPECT_EQ(ReadDataFile("Cache/Auth.json.bytes"), "");
  EXPECT_EQ(DecryptedDataFile("Cache/TDCampaign.json.bytes"), R"({"Campaign":[]})");
  ExpectUserDefaults(root);
}

TEST_F(CacheTest, ATutorialFileListingATutorialTwiceIsDiscarded) {
  LocalDataManager root;
  root.CheckNCreateFolders();
  // The two entries disagree about whether tutorial 1 is completed, and a map keyed by id can hold
  // only one of them.
  WriteDataFile("Cache/Tutorial.json.bytes",
                Encrypted(R"({"Tutorials":[{"Id":1,"IsCompleted":true},{"Id":1,"IsCompleted":false}]})"));
  StartUp(root);
  EXPECT_TRUE(harness_.HasLog(engine::LogType::Error, "Cache/Tutorial.json.bytes"));
  // The tutorial default is not saved at once, so the discarded file is not replaced until
  // something saves the tutorials.
  EXPECT_FALSE(gamedata_test::fs::exists(DataFile("Cache/Tutorial.json.bytes")));
  // Both tutorials come from the tables again, and the first entry's completed mark is not carried
  // over.
  EXPECT_EQ(root.TutorialManager.TutorialData.Count(), 2);
  EXPECT_FALSE(root.TutorialManager.TutorialData.at(1).IsCompleted);
}

TEST_F(CacheTest, TheDeviceAccountIsConnectedWhenItIsTheBoundOneOfItsProvider) {
  LocalDataManager root;
  auto& auth = root.AuthMng;
  EXPECT_FALSE(auth.HaveConnectedToSDKAccount(ExternalLoginProvider::google));  // no account information
  // Binds the account to a google login with the id g-1; the device accounts added below are
  // matched against it.
  auth.Auth.AccountInformation = Auth::AccInfo{"ACC", {{"google", "G", "", "g-1"}}};
  EXPECT_FALSE(auth.HaveConnectedToSDKAccount(ExternalLoginProvider::google));  // no device account
  auth.ListSDKLoginAccount.Add(SDKLoginAccount{ExternalLoginProvider::google, "G", "", "g-2", {}});
  // The provider agrees, but the device holds g-2 and the bound id is g-1.
  EXPECT_FALSE(auth.HaveConnectedToSDKAccount(ExternalLoginProvider::google));
  auth.ListSDKLoginAccount.Add(SDKLoginAccount{ExternalLoginProvider::google, "G", "", "g-1", {}});
  // The g-2 account is still in the list, so one matching device account is enough.
  EXPECT_TRUE(auth.HaveConnectedToSDKAccount(ExternalLoginProvider::google));
  // Carries the same id as the bound google login, so the check that follows fails if ids are
  // compared without their provider.
  auth.ListSDKLoginAccount.Add(SDKLoginAccount{ExternalLoginProvider::apple, "A", "", "g-1", {}});
  EXPECT_FALSE(auth.HaveConnectedToSDKAccount(ExternalLoginProvider::apple));  // apple is not bound
}

}  // namespace
