/*
 * Plays one tower-defence battle from a parsed script on simulated frames of 1/60 s and reduces it
 * to an outcome with a hash of the damage. Text passes through ParseTDInputs and CheckTDInputs
 * into TDInputs, which TDSession hands to its Impl. Begin builds content, tables and scene, plays
 * the deployments and presses start; Finish plays the casts, waits for the end or the limit and
 * reads the result. Begin has to succeed before Finish, which relies on the manager, the observer
 * and the start time it sets. Set-up changes process-wide state such as settings and the key text,
 * and the destructor resets it.
 */
#include "tools/battle/td_runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "battle/core/battle_random.h"
#include "battle/core/hud/battle_loading.h"
#include "battle/core/observer_manager.h"
#include "battle/td/deploy/map_pedestal_manager.h"
#include "battle/td/game_td_manager.h"
#include "battle/td/hud/skill_bar.h"
#include "content/battle/battle_content.h"
#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "content/net/net_content.h"
#include "engine/content/scene.h"
#include "engine/content/sprite_list.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/rect_transform.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tables/catalogue_list.h"
#include "gamedata/tables/hero_tables.h"
#include "tools/testserver/fixture_server.h"

namespace palvex_battle {

namespace {

using namespace Palvex::TDBattle;
namespace Define = Palvex::Define;
using Palvex::GameData::LocalDataManager;

constexpr const char* kKey = "Headless-Battle-Runner-Key-00042";
const std::vector<std::string> kSalts = {"harbor", "lantern", "meadow", "crystal", "thunder", "velvet", "ember", "willow",
                                         "granite", "saffron", "orbit", "kingdom", "marble", "cascade", "falcon", "quartz"};

// Every damage and heal the battle reports, folded into one hash.
class NotificationHash : public engine::Component, public Palvex::Battle::IOnMonsterTakenDamage {
 public:
  uint64_t hash = 1469598103934665603ull;
  // Kind and amount are mixed as two separate values, so the order of notifications matters as
  // well as their content. The amount becomes a whole number of hundredths first: 12.5 is mixed as
  // 1250, and differences below half a hundredth mostly vanish.
  void OnTakenDamage(engine::GameObject*, engine::Vector3, Palvex::Battle::DamageInfo info) override {
    Mix(static_cast<int64_t>(info.DamageType));
    Mix(static_cast<int64_t>(std::llround(static_cast<double>(info.FinalDamage) * 100)));
  }

 private:
  // Folds the value in one byte at a time, lowest byte first, with an xor and then a multiply.
  // Taking bytes by shifts rather than from memory keeps the hash independent of the machine's
  // byte order.
  void Mix(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// No key is passed here: SetUp sets the key text before the first table is encrypted, and the
// destructor clears it.
std::string Encrypted(std::string_view text) {
  auto bytes = Palvex::Common::AESEncrypt::EncryptToByte(text);
  return std::string(bytes.begin(), bytes.end());
}

// Works only for components on a RectTransform; for another transform the cast gives null. The
// result is in the screen coordinates that the pointer calls of UiInput take.
engine::Vector2 Centre(engine::Component* c) {
  return engine::test::UiInput::ScreenCenterOf(dynamic_cast<engine::RectTransform*>(c->transform()));
}

// Finish calls this only for a won battle and takes the outcome's stars from it, not from the
// fixture's fixed answer. For example 0 hits give 3 stars, 3 hits give 2 and 4 hits give 1.
int32_t StarsFor(int32_t goalHits) { return goalHits == 0 ? 3 : goalHits <= 3 ? 2 : 1; }

}  // namespace

class TDSession::Impl {
 public:
  // Only stores the inputs and makes the harness; the engine's content, the server and the data
  // folder wait for Begin.
  Impl(const TDInputs& in, const std::string& sourceDir, Hooks h)
      : inputs(in), source(sourceDir), hooks(std::move(h)), harness(1.0 / 60.0), ui(harness) {}

  // Failures come back in two ways: a missing manager or observer list as text, but unreadable
  // files and inputs the tables refuse as exceptions from SetUp.
  std::string Begin() {
    SetUp();
    manager = Load();
    if (!manager) return "the battle did not load";
    Deploy(manager);
    if (!manager->BattleObsMng()) return "no battle observers";
    // Registered once Deploy has pressed start, so the hash covers the fight and nothing reported
    // during the deployment.
    manager->BattleObsMng()->AddMonsterTakenDamageObserver(hashObserver);
    // Cast times and the limit both count from this moment, not from the start of the deployment
    // phase.
    fightStart = engine::Time::timeAsDouble();
    return {};
  }

  // Casts are not played here but in Finish. After 120 calls the fight is 2 s old, and a cast set
  // for 1 s is then played as soon as Finish reaches it.
  void Frame() { harness.Frame(); }

  TDOutcome Finish() {
    TDOutcome out;
    Fight(manager, fightStart);
    out.battleSeconds = engine::Time::timeAsDouble() - fightStart;
    // Counted at the battle's end: the frames the claims take depend on how soon the server answers.
    out.frames = engine::Time::frameCount();
    // Read at the end or the limit: nothing after them counts.
    out.hash = hashObserver->hash;
    // Without a map sink manager the count stays 0, but the battle is not counted as won either,
    // because the test for a win below needs the manager too.
    out.goalHits = manager->MapSinkMng() ? manager->MapSinkMng()->CalculateAliveMonster() : 0;
    out.finished = manager->IsEnded();
    // An unfinished battle returns before the end task is awaited and keeps the defaults of no win
    // and 0 stars. Its hash, hits and time are still filled in.
    if (!out.finished) {
      out.error = "the battle did not end within the limit";
      return out;
    }
    harness.RunUntil([&] { return manager->EndTask().IsCompleted(); }, 30);
    out.won = manager->MapSinkMng() && out.goalHits < GameTDManager::kGoalHitsAllowed;
    out.stars = out.won ? StarsFor(out.goalHits) : 0;
    return out;
  }

  GameTDManager* Manager() const { return manager; }

  // The server stops before the state it served is reset. The data folder goes last, through the
  // overload that takes an error code, since an exception leaving a destructor would end the
  // program. An empty dataDir means SetUp never made a folder.
  ~Impl() {
    server.Stop();
    LocalDataManager::ResetInstanceForTesting();
    engine::Settings::Reset();
    Palvex::Common::AESEncrypt::ClearKeyText();
    if (!dataDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dataDir, ignored);
    }
  }

 private:
  void SetUp() {
    // The process id keeps runs in different processes apart. Two sessions in one process would
    // get the same folder, which is one reason to keep a single session at a time.
    dataDir = (std::filesystem::temp_directory_path() / ("palvex-battle-" + std::to_string(::getpid()))).string();
    // Clears what an earlier process with the same id may have left, so the run starts without old
    // saved data.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
    Palvex::Common::AESEncrypt::SetKeyText(kKey);
    content::RegisterFoundationContent();
    // The pictures the frames and the hero list load, from the same source tree as the tables.
    const std::string sprites = source + "/data/sprites.json";
    engine::RegisterSpriteList(ReadFile(sprites), sprites);
    Kordan::Popup::PopupManager::ResetInstanceForTesting();
    Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
    content::InstantiateFoundationServices();
    content::RegisterNetContent();
    content::RegisterGamedataContent();
    content::RegisterBattleContent();
    engine::test::UiInput::EnsureEventSystem();
    // The claims: three stars by goal hits, history 1; the reward grants nothing.
    server.Route("POST", "battle/claim_chapter_battle_result", testserver::Answer::Json(200, R"({"star":3,"chapter_history_id":1})"));
    server.Route("POST", "battle/claim_chapter_battle_reward",
                 testserver::Answer::Json(200, R"({"chapter_history_id":1,"claimed_time":"2024-06-11T10:00:00Z","claimed_goods":{"claimed_resources":[],"claimed_gears":[]}})"));
    server.Route("POST", "system/report_client_bug", testserver::Answer::Json(200, "{}"));
    server.Route("POST", "system/report_server_bug", testserver::Answer::Json(200, "{}"));
    server.Start();
    harness.SetRealWaitPerFrame(0.05);
    // Starts from a copy of the current settings, so that only the server address and the salts
    // differ.
    engine::BuildSettings settings = engine::Settings::Current();
    settings.server_base_url = server.BaseUrl();
    settings.salts = kSalts;
    engine::Settings::Set(settings);
    LocalDataManager::ResetInstanceForTesting();
    using namespace Palvex::GameData;
    // The overrides are in place before LoadDatabaseData runs below, so the managers load these
    // texts. The hook edits the plain JSON, which is why it comes before the encryption.
    for (const auto& table : Tables::CatalogueList()) {
      const std::string file(table.file);
      std::string text = ReadFile(source + "/data/tables/" + file + ".json");
      if (hooks.editTable) hooks.editTable(file, text);
      engine::AssetCatalog::OverrideText(std::string(table.address), Encrypted(text));
    }
    LocalDataManager& root = *LocalDataManager::Instance();
    root.CheckNCreateFolders();
    harness.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.TutorialManager.LoadDatabaseData(),
                                   root.PlayerManager.LoadDatabaseData(), root.TDBattleManager.LoadDatabaseData(),
                                   root.QuestManager.LoadDatabaseData(), root.HeroMng.LoadDatabaseData(),
                                   root.ResourceMng.LoadDatabaseData()}));
    // The caches are a second step, begun once every database load above has completed.
    harness.Await(engine::WhenAll({root.TDBattleManager.LoadCacheFromDisk(), root.TutorialManager.LoadCacheFromDisk()}));
    // Placed after the loads, because it reads their rows, and before any hero is built or scene
    // loaded, so bad inputs stop the run early.
    CheckAgainstTables(root);
    std::vector<Data::Chapter> chapters;
    for (const auto& row : root.TDBattleManager.DF_Chapters()) chapters.emplace_back(row);
    std::vector<Data::Act> acts;
    for (const auto& row : root.TDBattleManager.DF_Acts()) acts.emplace_back(row);
    root.TDBattleManager.SetActs(std::move(acts));
    root.TDBattleManager.SetChapters(std::move(chapters));
    for (int32_t t = 1; t <= 12; ++t) root.TutorialManager.ForceSetTutorialCompleted(t);
    std::vector<std::shared_ptr<Data::UnlockedHero>> owned;
    std::vector<std::shared_ptr<Data::UnlockedSkill>> skills;
    for (const auto& h : inputs.heroes) {
      // The owned ids are made up from the hero id, and the skill id steps by three per hero. Hero
      // 5 becomes owned hero 105 with owned skill 205 of skill id 13 (3 * 5 - 2). Listing a hero
      // twice would repeat these ids, which CheckTDInputs refuses.
      owned.push_back(std::make_shared<Data::UnlockedHero>(100 + h.heroId, h.heroId, h.level, 1));
      skills.push_back(std::make_shared<Data::UnlockedSkill>(200 + h.heroId, 3 * h.heroId - 2, 1));
    }
    // A player is at least at level 1: the player-level check after the result reads the next level's EXP.
    root.PlayerManager.PlayerInfo.Level = 1;
    root.HeroMng.SetUnlockedHeroes(owned);
    root.HeroMng.SetUnlockedSkills(skills);
    root.TDBattleManager.MagicMeta = {{"crystal", "harbor", "kingdom"}, "headless-" + std::to_string(inputs.chapter)};
    root.TDBattleManager.PlayChapterId = inputs.chapter;
    if (hooks.beforeLoad) hooks.beforeLoad();
    // Set after the hook and before Load opens the scene, so the battle created there starts from
    // the script's seed.
    Palvex::Battle::BattleRandom::SetNextBattleSeed(inputs.seed);
    engine::SceneRegistry::Override(Define::Id(Define::SceneEnum::Campaign), "Campaign",
                                    [] { engine::GameObject::Create("CampaignRoot"); });
    // This only registers the builder; it runs when Load opens the scene. The cameras get a fixed
    // place looking at the origin, and Fight projects its aim points through the main camera, so
    // moving them changes where casts land on screen.
    engine::SceneRegistry::Override(Define::Id(Define::SceneEnum::TowerDefense), "TowerDefense", [] {
      content::BuildTowerDefenseScene();
      for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>(true)) {
        c->transform()->SetPosition({0, 18, -14});
        c->transform()->LookAt(engine::Vector3{0, 0, 0});
      }
    });
  }

  // What the tables decide: the chapter exists, and each hero's level is within its quality's.
  void CheckAgainstTables(const LocalDataManager& root) {
    bool chapter = false;
    for (const auto& row : root.TDBattleManager.DF_Chapters()) chapter = chapter || row.Id == inputs.chapter;
    if (!chapter)
      throw std::invalid_argument("chapter " + std::to_string(inputs.chapter) + " is no chapter of the tables");
    for (const auto& h : inputs.heroes) {
      const auto& hero = Palvex::GameData::HeroManager::GetDF_Hero(h.heroId);
      const int32_t max = Palvex::GameData::HeroManager::GetDF_HeroQuality(hero.Quality).MaxLevel;
      if (h.level > max) {
        throw std::invalid_argument("hero " + std::to_string(h.heroId) + " has level " + std::to_string(h.level) +
                                    ", above its quality's " + std::to_string(max));
      }
    }
  }

  GameTDManager* Load() {
    engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::TowerDefense));
    GameTDManager* manager = nullptr;
    // The wait covers what Deploy touches next: the pedestals, the hero list and a screen no
    // longer behind the loading view. One frame per input hero is required because deployments
    // pick frames by index.
    harness.RunUntil(
        [&] {
          manager = engine::FindObjectOfType<GameTDManager>();
          return manager && manager->SetUpTask().IsCompleted() && manager->MapSourceMng() &&
                 !engine::FindObjectOfType<Palvex::Battle::Hud::BattleLoading>() && engine::FindObjectOfType<MapPedestalManager>() &&
                 engine::FindObjectsOfType<Palvex::GUI::Common::HeroFrameSmall>().size() == inputs.heroes.size();
        },
        10);
    // The component belongs to its GameObject, so the session keeps a plain pointer and never
    // deletes it.
    hashObserver = engine::GameObject::Create("NotificationHash")->AddComponent<NotificationHash>();
    return manager;
  }

  // The huge bound leaves the clock as the real condition. A time already past does not cancel the
  // step; it follows at once.
  void WaitUntilGameTime(double t) {
    harness.RunUntil([&] { return engine::Time::timeAsDouble() >= t; }, 1e9);
  }

  // Deployments run in list order, not by time: with entries at 5 s and then 2 s, the second
  // starts right after the first is done. All times count from the entry to this method.
  void Deploy(GameTDManager* manager) {
    const double begin = engine::Time::timeAsDouble();
    MapPedestalManager* pedestals = engine::FindObjectOfType<MapPedestalManager>();
    for (const auto& d : inputs.deploys) {
      WaitUntilGameTime(begin + d.at);
      auto* frame = pedestals->TDSelectHeroScrollView->GetHeroFrameByIndex(d.listIndex);
      // A deployment that names no frame or pedestal is skipped without an error. With 4
      // pedestals, 0 to 3 are valid and 4 is passed over.
      if (!frame || d.pedestal < 0 || d.pedestal >= pedestals->CountPedestals()) continue;
      const engine::Vector2 from = Centre(frame);
      const engine::Vector3 target = pedestals->FakePedestalUIs()[static_cast<size_t>(d.pedestal)]->transform()->position();
      ui.Press(from);
      ui.MoveTo(from + engine::Vector2{0, 120}, 4);
      // The pointer stops kAvatarLift below the pedestal to allow for the lift: a target y of 500
      // with a lift of 60 would put it at 440.
      ui.MoveTo({target.x, target.y - MapPedestalManager::kAvatarLift}, 6);
      ui.Release();
      // The next press waits until the manager holds no dragged frame, so that two drags do not
      // overlap.
      harness.RunUntil([&] { return !pedestals->HeroFrameDrag(); }, 5);
    }
    // The start also waits for the loop above, so deployments that run past startAt delay it.
    WaitUntilGameTime(begin + inputs.startAt);
    ui.Click(manager->btnStartBattle.get());
  }

  void Fight(GameTDManager* manager, double fightStart) {
    const double end = fightStart + inputs.limit;
    auto* bar = engine::FindObjectOfType<UseSkillTDBattleUIManager>();
    for (const auto& c : inputs.casts) {
      // The end of the battle is tested along with the time, so a cast planned after it does not
      // hold up the run. The limit needs no test here, as CheckTDInputs keeps each cast within it.
      harness.RunUntil([&] { return manager->IsEnded() || engine::Time::timeAsDouble() >= fightStart + c.at; }, 1e9);
      if (manager->IsEnded()) break;
      // Without a skill bar, or with a frame index outside it, the cast is dropped and the loop
      // goes on with the next.
      if (!bar || c.frame < 0 || c.frame >= static_cast<int32_t>(bar->SkillFrames().size())) continue;
      engine::Component* frame = bar->SkillFrame(c.frame);
      // Skills aimed at a point are cast by dragging from their button to the ground point and
      // letting go; the others take a plain click and ignore x and z. The projected point has 2
      // taken off z, so a cast at (3, 5) aims at (3, 0, 3).
      if (dynamic_cast<SkillFramePointArea*>(frame)) {
        const engine::Vector3 aim = engine::Camera::main()->WorldToScreenPoint({c.x, 0, c.z - 2});
        ui.Press(Centre(frame));
        ui.MoveTo({aim.x, aim.y}, 4);
        ui.Release();
      } else {
        ui.Click(frame);
      }
    }
    harness.RunUntil([&] { return manager->IsEnded() || engine::Time::timeAsDouble() >= end; }, 1e9);
  }

  TDInputs inputs;
  std::string source;
  Hooks hooks;
  std::string dataDir;
  // Must stay declared before ui, which is built from it: members are constructed in order of
  // declaration.
  engine::test::Harness harness;
  engine::test::UiInput ui;
  testserver::FixtureServer server{"/api/v1.0/"};
  NotificationHash* hashObserver = nullptr;
  GameTDManager* manager = nullptr;
  double fightStart = 0;
};

// Hero, deploy and cast lines add up in the order given, while a repeated chapter, seed, start or
// limit replaces the earlier value.
TDInputs ParseTDInputs(const std::string& text) {
  TDInputs in;
  std::istringstream lines(text);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    // Counted before comments and blank lines are dropped, so the number in an error matches the
    // text as written.
    ++n;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    bool ok = true;
    if (command == "chapter") {
      ok = static_cast<bool>(words >> in.chapter);
    } else if (command == "seed") {
      ok = static_cast<bool>(words >> in.seed);
    } else if (command == "hero") {
      TDInputs::Hero h;
      // The range is tested only if both numbers were read. An entry that fails is still pushed,
      // but the throw below discards all inputs.
      ok = static_cast<bool>(words >> h.heroId >> h.level) && h.heroId >= 1 && h.heroId <= content::kHeroCount;
      in.heroes.push_back(h);
    } else if (command == "deploy") {
      TDInputs::Deploy d;
      ok = static_cast<bool>(words >> d.at >> d.listIndex >> d.pedestal);
      in.deploys.push_back(d);
    } else if (command == "start") {
      ok = static_cast<bool>(words >> in.startAt);
    } else if (command == "cast") {
      TDInputs::Cast c;
      ok = static_cast<bool>(words >> c.at >> c.frame >> c.x >> c.z);
      in.casts.push_back(c);
    } else if (command == "limit") {
      ok = static_cast<bool>(words >> in.limit);
    } else {
      ok = false;
    }
    if (!ok) throw std::invalid_argument("line " + std::to_string(n) + ": cannot read \"" + line + "\"");
  }
  // Checked once all lines are read, because a limit line may follow the deployments and casts it
  // bounds.
  CheckTDInputs(in);
  return in;
}

void CheckTDInputs(const TDInputs& in) {
  auto refuse = [](const std::string& why) { throw std::invalid_argument(why); };
  if (in.chapter < 1) refuse("chapter " + std::to_string(in.chapter) + " is no chapter");
  // The finiteness test is needed for NaN, for which both comparisons are false. The limit comes
  // first because the checks below measure against it.
  if (!std::isfinite(in.limit) || in.limit <= 0 || in.limit > kMaxTDLimitSeconds) {
    refuse("the limit is a number of seconds above 0, at most " + std::to_string(static_cast<int>(kMaxTDLimitSeconds)));
  }
  // Every phase lies within the limit: the deployment as much as the fight.
  auto inLimit = [&](double at, const std::string& what) {
    // Both ends are allowed: with a limit of 600, a start at 0 or 600 passes and 601 is refused.
    if (!std::isfinite(at) || at < 0 || at > in.limit) {
      char text[160];
      std::snprintf(text, sizeof text, "%s at %g s lies outside the limit of %g s", what.c_str(), at, in.limit);
      refuse(text);
    }
  };
  for (const auto& d : in.deploys) inLimit(d.at, "a deployment");
  inLimit(in.startAt, "the start");
  for (const auto& c : in.casts) inLimit(c.at, "a cast");
  std::set<int32_t> heroes;
  for (const auto& h : in.heroes) {
    if (h.level < 1) refuse("hero " + std::to_string(h.heroId) + " has level " + std::to_string(h.level));
    if (!heroes.insert(h.heroId).second) refuse("hero " + std::to_string(h.heroId) + " is listed twice");
  }
}

// Being unfinished outranks won or lost. The hash has 16 hex digits with leading zeros, so its
// width stays constant, and the error line appears only when there is an error.
std::string FormatTDOutcome(const TDOutcome& o) {
  char text[256];
  std::snprintf(text, sizeof text, "result %s\nstars %d\ngoal_hits %d\nbattle_time %.3f\nframes %lld\nhash %016llx\n",
                !o.finished ? "unfinished"
                : o.won     ? "victory"
                            : "defeat",
                o.stars, o.goalHits, o.battleSeconds, static_cast<long long>(o.frames),
                static_cast<unsigned long long>(o.hash));
  std::string out = text;
  if (!o.error.empty()) out += "error " + o.error + "\n";
  return out;
}

TDSession::TDSession(const TDInputs& inputs, const std::string& sourceDir, Hooks hooks)
    : impl(std::make_unique<Impl>(inputs, sourceDir, std::move(hooks))) {}
// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
TDSession::~TDSession() = default;
std::string TDSession::Begin() { return impl->Begin(); }
void TDSession::Frame() { impl->Frame(); }
GameTDManager* TDSession::Manager() const { return impl->Manager(); }
TDOutcome TDSession::Finish() { return impl->Finish(); }

TDOutcome RunTD(const TDInputs& inputs, const std::string& sourceDir) {
  TDSession session(inputs, sourceDir);
  // A failed Begin gives an outcome with finished still false, so it prints as unfinished with its
  // error. Exceptions pass through, and the session's destructor cleans up in each case.
  if (std::string error = session.Begin(); !error.empty()) {
    TDOutcome out;
    out.error = std::move(error);
    return out;
  }
  return session.Finish();
}

}  // namespace palvex_battle
