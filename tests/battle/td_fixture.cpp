#include "tests/battle/td_fixture.h"

#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/catalogue_list.h"

namespace battle_test {

// Read in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string and no error here, so a wrong path shows up only where the text is used.
std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(SourceDir() + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadAuthoredTable(const std::string& file) { return ReadSourceFile("data/tables/" + file + ".json"); }

// Parses the whole table on each call and returns a copy of the first matching row. An unknown id
// gives a default-constructed row, not a failure.
DF_ChapterPlay AuthoredChapter(int32_t chapterId) {
  auto wrap = Palvex::GameData::Tables::ReadTable<DF_ChapterPlay>(ReadAuthoredTable("ChapterPlay"));
  for (auto& c : wrap.ChapterPlays) {
    if (c.ChapterId == chapterId) return c;
  }
  return {};
}

FakeLoading::~FakeLoading() = default;
FakeNotice::~FakeNotice() = default;
FakeReadyBanner::~FakeReadyBanner() = default;
FakeCounter::~FakeCounter() = default;
FakeControlBar::~FakeControlBar() = default;
FakeHPBars::~FakeHPBars() = default;
FakeEffectIcons::~FakeEffectIcons() = default;
FakeDamageNumbers::~FakeDamageNumbers() = default;
FakeSkillBar::~FakeSkillBar() = default;
FakeHero::~FakeHero() = default;
FakePedestals::~FakePedestals() = default;
FakeResult::~FakeResult() = default;

void ProvideAuthoredTables() {
  for (const auto& table : Palvex::GameData::Tables::CatalogueList()) {
    // Each catalogue entry has two names: file picks the JSON under data/tables, and address is
    // the key under which the encrypted text is served. The encryption key must already be set at
    // this point.
    engine::AssetCatalog::OverrideText(std::string(table.address),
                                       gamedata_test::Encrypted(ReadAuthoredTable(std::string(table.file))));
  }
}

TDFixture::TDFixture() {
  Palvex::Common::AESEncrypt::SetKeyText("Battle-Tests-Database-Key-000042");
  content::RegisterGamedataContent();
  content::RegisterBattleContent();
  engine::RegisterSpriteList(ReadSourceFile("data/sprites.json"), "data/sprites.json");
  ProvideAuthoredTables();
  using namespace Palvex::GameData;
  LocalDataManager& root = *Data();
  // The loads are started together and awaited as one, so nothing below runs until every database
  // is in.
  harness.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.TutorialManager.LoadDatabaseData(),
                                 root.PlayerManager.LoadDatabaseData(), root.TDBattleManager.LoadDatabaseData(),
                                 root.QuestManager.LoadDatabaseData(), root.HeroMng.LoadDatabaseData(),
                                 root.ResourceMng.LoadDatabaseData()}));
  // A separate wait, so that the disk caches are read only after the databases have finished
  // loading.
  harness.Await(engine::WhenAll({root.TDBattleManager.LoadCacheFromDisk(), root.TutorialManager.LoadCacheFromDisk()}));
  // The campaign progress the login would load: every act and chapter locked, without stars.
  std::vector<Palvex::GameData::Data::Act> acts;
  // Built from the loaded rows, one progress entry per row, so this has to follow the database
  // load; before it the lists would have nothing to copy.
  for (const auto& row : root.TDBattleManager.DF_Acts()) acts.emplace_back(row);
  std::vector<Palvex::GameData::Data::Chapter> chapters;
  for (const auto& row : root.TDBattleManager.DF_Chapters()) chapters.emplace_back(row);
  root.TDBattleManager.SetActs(std::move(acts));
  root.TDBattleManager.SetChapters(std::move(chapters));
  root.PlayerManager.PlayerInfo.Level = 5;
  root.QuestManager.DailyQuestCycle.Quests = {{2, false, 0}};
  // Pooled monsters' HP bars read the screen point through the main camera.
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  // The tag is what makes this the main camera, and DontDestroyOnLoad below keeps it alive when
  // LoadBattle replaces the scene.
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  engine::DontDestroyOnLoad(camera);
  engine::AssetCatalog::OverridePrefab(
      content::kTDBattleResultAddress, engine::Prefab("TDBattleResult", [](engine::Transform* parent) {
        engine::GameObject* g = engine::CreateUIObject("TDBattleResult", parent);
        auto* result = g->AddComponent<FakeResult>();
        // FakeResult::BtnClose returns this reference, so the button is made along with the popup
        // and is there before anyone asks for it.
        result->close = engine::CreateUIObject("BtnClose", g->transform())->AddComponent<engine::Button>();
        return g;
      }));
  test_support::OverrideScene(test_support::SceneEnum::Campaign, [this] {
    // Counts the loads of the campaign scene, so a test can tell that a battle led back to it, and
    // how often.
    ++campaignLoads;
    engine::GameObject::Create("CampaignRoot");
  });
  // Set before a scene is loaded, so that the battle's random draws start from the same seed in
  // each test.
  Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
}

// The key is static state that outlives the fixture, so it is cleared to keep it from leaking into
// the next test.
TDFixture::~TDFixture() { Palvex::Common::AESEncrypt::ClearKeyText(); }

void TDFixture::StartedBattle(int32_t chapterId) {
  // The token carries the chapter id: chapter 4 gives tok-chapter-4.
  Data()->TDBattleManager.MagicMeta = {{"crystal", "harbor", "kingdom"},
                                       std::string(kToken) + "-" + std::to_string(chapterId)};
  Data()->TDBattleManager.PlayChapterId = chapterId;
}

BattleScene TDFixture::LoadBattle(int32_t chapterId) {
  StartedBattle(chapterId);
  BattleScene s;
  // The builder fills s through the captured reference while this function is still loading the
  // scene, and the pointers it stores are what the caller receives.
  test_support::OverrideScene(test_support::SceneEnum::TowerDefense, [&s] {
    content::BuildTowerDefenseSceneWithoutScreen();
    s.manager = engine::FindObjectOfType<GameTDManager>();
    engine::GameObject* parts = engine::GameObject::Create("ScreenParts");
    s.loading = parts->AddComponent<FakeLoading>();
    s.notice = parts->AddComponent<FakeNotice>();
    // The two counters share a type, so each gets its own object; on one object a lookup by type
    // could not tell them apart.
    s.hitsLeft = engine::GameObject::Create("HitsLeft", parts->transform())->AddComponent<FakeCounter>();
    s.waves = engine::GameObject::Create("Waves", parts->transform())->AddComponent<FakeCounter>();
    s.controlBar = engine::GameObject::Create("ControlBar", parts->transform())->AddComponent<FakeControlBar>();
    s.hpBars = parts->AddComponent<FakeHPBars>();
    s.icons = parts->AddComponent<FakeEffectIcons>();
    s.numbers = parts->AddComponent<FakeDamageNumbers>();
    s.skillBar = parts->AddComponent<FakeSkillBar>();
    s.pedestals = engine::GameObject::Create("Pedestals", parts->transform())->AddComponent<FakePedestals>();
    engine::GameObject* banner = engine::GameObject::Create("Banner", parts->transform());
    // Switched off before the banner is added beneath it. FakeReadyBanner reports completion from
    // Start, which waits until this parent is activated; otherwise the banner would report on the
    // scene's first frame.
    banner->SetActive(false);
    s.banner = engine::GameObject::Create("GameReady", banner->transform())->AddComponent<FakeReadyBanner>();
    GameTDManager* m = s.manager;
    m->battleLoading = s.loading;
    m->battleNoticeUI = s.notice;
    m->mapSinkRemainingStats = s.hitsLeft;
    m->monsterWaveRemainingStats = s.waves;
    m->tDBattleUI = s.controlBar;
    m->hPBarManager = s.hpBars;
    m->effectUIManager = s.icons;
    m->showDamageHitMeManager = s.numbers;
    m->UseSkillUIManager = s.skillBar;
    m->mapPedestalManager = s.pedestals;
    m->gameReadyUI = s.banner;
  });
  test_support::LoadScene(test_support::SceneEnum::TowerDefense);
  // The exact comparison holds because FakeLoading assigns its target in one step. The check is an
  // EXPECT because gtest's fatal assertions need a void function, so a timeout is recorded and s
  // is still returned.
  EXPECT_TRUE(harness.RunUntil([&] { return s.loading->percent == 1.0f; }, 10)) << "the loading screen never completed";
  return s;
}

FakeHero* TDFixture::Deploy(BattleScene& s, int32_t heroId) {
  auto* hero = engine::GameObject::Create("Hero-" + std::to_string(heroId))->AddComponent<FakeHero>();
  hero->heroId = heroId;
  // Kept apart from heroId so that mixing up the two ids shows: hero 7 has the unlocked id 107.
  hero->unlockedHeroId = 100 + heroId;
  hero->SetEnabled(false);
  // From here CheckCanStartBattle answers true and HeroOnPedestals includes this hero, so call
  // Deploy before starting the fight.
  s.pedestals->placed.push_back(hero->gameObject());
  return hero;
}

// ResultBody(3, 41) gives {"star":3,"chapter_history_id":41}.
std::string TDFixture::ResultBody(int32_t star, int32_t history) {
  return R"({"star":)" + std::to_string(star) + R"(,"chapter_history_id":)" + std::to_string(history) + "}";
}

// Only the history id varies. The claimed goods are fixed at one resource entry, id 2 with amount
// 150, and an empty gear list, so tests can compare against constants.
std::string TDFixture::RewardBody(int32_t history) {
  return R"({"chapter_history_id":)" + std::to_string(history) +
         R"(,"claimed_time":"2024-06-11T10:00:00Z","claimed_goods":{"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":150}],"claimed_gears":[]}})";
}

}  // namespace battle_test
