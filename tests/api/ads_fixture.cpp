/*
 * Prepares the game data, pictures, player and advert service that the advert tests run on, and
 * offers helpers that turn what is on screen or was sent to the server into plain values to
 * compare. SetUp provides the tables before it loads the managers from them, and only then resets
 * the quest and the player. The advert service starts last, once its content is registered. Tests
 * then script the advert double and read rewards, toasts and claims through the helpers.
 */
#include "tests/api/ads_fixture.h"

#include "gamedata/tables/quest_tables.h"
#include "gamedata/tables/resource_tables.h"

namespace api_test {

// Keeps one entry per notification, in order, so tests can tell two separate calls from one call
// with two resources.
void RecordingObserver::OnResourcesChange(const std::vector<Resource>& resources) { told.push_back(resources); }

void AdsFixture::SetUp() {
  using namespace Palvex::GameData::Data;
  gamedata_test::ProvideEmptyTables();
  gamedata_test::ProvideResourceTables();
  // Surfaces build their texts and pictures from these rows: resource 6 gives the title "Buy
  // Combat Energy" and the icon CombatEnergy.png.
  gamedata_test::ProvideTable<DF_Resource>(
      R"([{"Id":1,"Name":"Diamond","Image":"Diamond.png"},{"Id":2,"Name":"Gold","Image":"Gold.png"},)"
      R"({"Id":6,"Name":"Combat Energy","Image":"CombatEnergy.png"},{"Id":7,"Name":"Key","Image":"Key.png"},)"
      R"({"Id":8,"Name":"Chest","Image":"Chest.png"},{"Id":14,"Name":"Boss Ticket","Image":"BossTicket.png"}])");
  // The rules' gears and qualities, each with its picture.
  gamedata_test::ProvideTable<DF_Gear>(
      R"([{"Id":1,"Name":"Sword","Image":"Gear_1.png","Type":1},{"Id":2,"Name":"Plate","Image":"Gear_2.png","Type":2},)"
      R"({"Id":3,"Name":"Boots","Image":"Gear_3.png","Type":3},{"Id":4,"Name":"Ring","Image":"Gear_4.png","Type":4},)"
      R"({"Id":5,"Name":"Helm","Image":"Gear_5.png","Type":5},{"Id":6,"Name":"Gloves","Image":"Gear_6.png","Type":6},)"
      R"({"Id":7,"Name":"Belt","Image":"Gear_7.png","Type":7},{"Id":11,"Name":"Great Sword","Image":"Gear_11.png","Type":1}])");
  gamedata_test::ProvideTable<DF_GearQuality>(
      R"([{"Id":1,"Image":"GearQuality_1.png","MaxLevel":20,"MultiplyFactor":1},)"
      R"({"Id":2,"Image":"GearQuality_2.png","MaxLevel":30,"MultiplyFactor":1.25},)"
      R"({"Id":3,"Image":"GearQuality_3.png","MaxLevel":40,"MultiplyFactor":1.6},)"
      R"({"Id":4,"Image":"GearQuality_4.png","MaxLevel":50,"MultiplyFactor":2},)"
      R"({"Id":5,"Image":"GearQuality_5.png","MaxLevel":60,"MultiplyFactor":2.5}])");
  // The id 5 has to match the entry written by ResetQuest, which is the one WatchAdsActions reads.
  gamedata_test::ProvideTable<DF_QuestTask>(R"([{"Id":5,"Name":"Watch ads","Actions":3,"QuestTypeId":1}])");
  // Each sprite is named after its file, which lets a test identify a picture by its sprite's
  // name. A picture added to the tables above needs an entry here too.
  std::vector<std::string> icons = {"Diamond.png", "Gold.png",    "CombatEnergy.png", "Key.png",
                                    "Chest.png",   "Chest_2.png", "BossTicket.png"};
  for (int id : {1, 2, 3, 4, 5, 6, 7, 11}) icons.push_back("Gear_" + std::to_string(id) + ".png");
  for (int id = 1; id <= 5; ++id) icons.push_back("GearQuality_" + std::to_string(id) + ".png");
  for (const std::string& icon : icons) engine::AssetCatalog::OverrideSprite(icon, engine::Sprite{icon});
  LocalDataManager& root = *Data();
  // The managers read the tables during this load, so every table must be provided by now, and the
  // wait keeps the resets below from running before it ends.
  harness.Await(engine::WhenAll({root.ResourceMng.LoadDatabaseData(), root.QuestManager.LoadDatabaseData()}));
  ResetQuest();
  root.PlayerManager.PlayerInfo.Id = 4242;
  root.SettingMng.Setting.Music = false;
  root.SettingMng.Setting.SoundFx = true;
  ResetPlayer();

  content::RegisterApiContent();
  // Lets the popup builder show the widget by itself: the widget becomes the popup's content, so
  // its component is found directly on the content object.
  engine::AssetCatalog::OverridePrefab(kAdsWidgetPopup, engine::Prefab("AdsWidgetPopup", [](engine::Transform* parent) {
                                         return engine::Instantiate(content::CommonAdsUIPrefab(), parent);
                                       }));
  // The advert set-up is cleared before the services are made, so that Initialize runs in full for
  // each test and not just for the first in the process.
  VideoAdsManager::ResetInitializeForTesting();
  content::InstantiateApiServices();
  Ads()->Initialize();
  // A default view id for tests that do not care about it; a test that checks the id sets its own
  // route.
  server.Route("POST", kStartView, Answer::Json(200, R"({"ads_view_history_id":77})"));
}

VideoAdsManager* AdsFixture::Ads() { return VideoAdsManager::Instance(); }

engine::sdk::LocalAdverts& AdsFixture::Double() { return engine::sdk::LocalAdverts::Get(); }

void AdsFixture::Script(std::vector<AdvertOutcome> outcomes) { Double().SetOutcomes(std::move(outcomes)); }

void AdsFixture::ResetQuest() { Data()->QuestManager.DailyQuestCycle.Quests = {{5, false, 0}}; }

// Index 0 is valid because ResetQuest leaves exactly one quest in the cycle.
int32_t AdsFixture::WatchAdsActions() { return Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted; }

std::vector<std::string> AdsFixture::FramesShown(engine::Transform* holder) {
  std::vector<std::string> out;
  for (engine::Transform* child : holder->children()) {
    if (auto* gear = child->GetComponent<Palvex::GUI::Common::GearFrame>()) {
      out.push_back("Gear " + std::to_string(gear->GearId) + " level " + gear->textLevel->text() + " quality " +
                    std::to_string(gear->Quality));
    } else if (auto* resource = child->GetComponent<Palvex::GUI::Common::ResourceFrame>()) {
      out.push_back("Resource " + std::to_string(resource->ResourceId) + "." +
                    std::to_string(resource->ResourceSubtypeId) + " x" + resource->textAmount->text());
    }
  }
  return out;
}

// Gives one string per open reward strip, its frames joined by ", ". No open strip gives an empty
// list, whereas a strip without frames gives an empty string.
std::vector<std::string> AdsFixture::RewardsShown() {
  std::vector<std::string> out;
  for (auto* strip : OpenContents<Palvex::GUI::Common::RewardHorizontalScrollView>()) {
    std::string shown;
    for (const std::string& frame : FramesShown(strip->gojRewardWrp->transform())) {
      shown += (shown.empty() ? "" : ", ") + frame;
    }
    out.push_back(shown);
  }
  return out;
}

std::vector<std::string> AdsFixture::Toasts() {
  std::vector<std::string> out;
  for (const std::string& shown : Shown()) {
    // The prefix "Toast:" is six characters long, so "Toast:Out of stock" becomes "Out of stock";
    // other entries are left out.
    if (shown.rfind("Toast:", 0) == 0) out.push_back(shown.substr(6));
  }
  return out;
}

// Normal claims come first and chain claims after them, whatever order they were sent in.
std::vector<testserver::RecordedRequest> AdsFixture::Claims() const {
  std::vector<testserver::RecordedRequest> all = Sent("POST", kClaimNormal);
  for (auto& r : Sent("POST", kClaimChain)) all.push_back(r);
  return all;
}

void AdsFixture::SettleClick() { harness.Advance(0.5); }

}  // namespace api_test
