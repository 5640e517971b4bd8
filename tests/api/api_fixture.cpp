/*
 * Prepares what the API tests start from in two layers, a known device with its cache folders and,
 * on top, tables that are provided first and then loaded through the managers, after which quest
 * progress is set by hand.
 */
#include "tests/api/api_fixture.h"

#include "foundation/popup/popup_ui.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/quest_tables.h"

namespace api_test {

ApiFixture::ApiFixture() {
  Data()->CheckNCreateFolders();
  engine::Device::SetModel("Pixel 7");
  engine::Device::SetName("Kim's phone");
  engine::Device::SetOperatingSystem("Android OS 14 / API-34");
}

Palvex::GameData::Data::Auth ApiFixture::SavedAuth() {
  // A second manager reads the file, so the result shows what reached the disk and not what Data()
  // holds in memory.
  Palvex::GameData::AuthManager fresh(*Data()->SaveLoadManager);
  harness.Await(fresh.LoadCacheFromDisk());
  return fresh.Auth;
}

void ApiFixture::HoldToken(const std::string& token) {
  Data()->AuthMng.Auth.Token = token;
  Data()->AuthMng.SaveToDisk();
}

void ApiFixture::ClosePopups() {
  for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) engine::DestroyImmediate(p->gameObject());
}

AssetFixture::AssetFixture() {
  using namespace gamedata_test;
  ProvideEmptyTables();
  ProvideHeroTables();
  ProvideResourceTables();
  ProvideConfigTables();
  ProvideTable<Palvex::GameData::Data::DF_QuestTask>(
      R"([{"Id":3,"Name":"Upgrade gear","Actions":2,"QuestTypeId":1},)"
      R"({"Id":4,"Name":"Upgrade heroes","Actions":3,"QuestTypeId":1}])");
  LocalDataManager& root = *Data();
  harness.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.PlayerManager.LoadDatabaseData(),
                                 root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData(),
                                 root.QuestManager.LoadDatabaseData()}));
  // These ids must match the two quest rows provided above; with 3 or 4 missing there, the cycle
  // would point at no task.
  root.QuestManager.DailyQuestCycle.Quests = {{3, false, 0}, {4, false, 0}};
}

}  // namespace api_test
