// Shared set-up of the tower-defence tests: the game API fixture (the fixture server as the game
// server, the UI kit, the loading and home scenes) with the authored database (data/tables) loaded
// through the managers' own loaders and its pictures (data/sprites.json) registered, the battle
// content (maps and monster templates) and the tutorial overlays registered, the salts of the
// proofs, and a battle scene whose screen parts are the stand-ins below, each recording what the
// battle controller asks of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/core/addresses.h"
#include "battle/core/battle_random.h"
#include "battle/td/game_td_manager.h"
#include "battle/td/map/map_sink.h"
#include "battle/td/map/map_source.h"
#include "battle/td/monster/monster_td_controller.h"
#include "content/battle/battle_content.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/scene.h"
#include "engine/content/sprite_list.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"
#include "engine/platform/json.h"
#include "engine/ui/canvas.h"
#include "foundation/common/aes_encrypt.h"
#include "support/scenes.h"
#include "support/source_dir.h"
#include "tests/api/api_fixture.h"

// The campaign table's row (gamedata/tables/td_battle_tables.h).
namespace Palvex::GameData::Data {
struct DF_ChapterPlay;
}  // namespace Palvex::GameData::Data

namespace battle_test {

using namespace Palvex::TDBattle;
using Palvex::GameData::Data::DF_ChapterPlay;
using Palvex::GameData::LocalDataManager;

inline std::string SourceDir() { return test_support::SourceDir(); }

// A file of the source tree, by its path under it.
std::string ReadSourceFile(const std::string& path);

std::string ReadAuthoredTable(const std::string& file);

// Serves every table of the catalogue as authored (data/tables), encrypted with the key set.
void ProvideAuthoredTables();

// The authored chapter layout, read from the source file (not through the game's loader).
DF_ChapterPlay AuthoredChapter(int32_t chapterId);

// --- Stand-ins of the battle screen ---

class FakeLoading : public engine::Component, public IBattleLoading {
 public:
  ~FakeLoading() override;
  float percent = 0;
  std::vector<std::string> calls;
  engine::Event<> completed;
  void AutoLoading(float seconds, float target) override {
    calls.push_back("AutoLoading");
    StartCoroutine(Fill(seconds, target));
  }
  void SetPercent(float value) override {
    percent = value;
    calls.push_back("SetPercent");
    if (value == 1.0f) completed.Invoke();
  }
  engine::Routine WaitToPercent(float target, std::function<void()> callback) override {
    co_await engine::WaitUntil([this, target] { return percent == target; });
    callback();
  }
  engine::Event<>& OnLoadingCompleted() override { return completed; }

 private:
  engine::Routine Fill(float seconds, float target) {
    co_await engine::WaitForSeconds(seconds);
    percent = target;
  }
};

class FakeNotice : public engine::Component, public IBattleNoticeUI {
 public:
  ~FakeNotice() override;
  std::vector<std::string> shown;
  void ShowNotice(const std::string& text) override { shown.push_back(text); }
  void ShowNotice(const std::string& text, float time) override { shown.push_back(text + " for " + std::to_string(int(time))); }
  void HideNotice() override { shown.push_back("hidden"); }
  void ForceHide() override { shown.push_back("force hidden"); }
};

// Plays on its first frame and reports at once.
class FakeReadyBanner : public engine::Component, public IGameReadyUI {
 public:
  ~FakeReadyBanner() override;
  std::string message;
  engine::Event<> completed;
  void SetMessage(const std::string& text) override { message = text; }
  engine::Event<>& OnGameReadyCompleted() override { return completed; }
  void Start() override { completed.Invoke(); }
};

class FakeCounter : public engine::Component, public IStatsUI2, public IStatsUI3 {
 public:
  ~FakeCounter() override;
  int32_t amount = -1, total = -1;
  std::vector<int32_t> amounts;
  void SetAmount(int32_t value) override {
    amount = value;
    amounts.push_back(value);
  }
  void SetTotal(int32_t value) override { total = value; }
};

class FakeControlBar : public engine::Component, public ITDBattleUI {
 public:
  ~FakeControlBar() override;
  float speed = 1;
  bool isAuto = false;
  bool started = false;
  engine::Event<bool> autoChanged;
  engine::Ref<engine::Button> btnAuto, btnSpeed;
  float Speed() const override { return speed; }
  bool Auto() const override { return isAuto; }
  void SetData(float s, bool a) override {
    speed = s;
    isAuto = a;
    engine::Time::SetTimeScale(s);
    autoChanged.Invoke(a);
  }
  void StartBattle() override { started = true; }
  engine::Event<bool>& OnAutoChangeEvent() override { return autoChanged; }
  engine::Button* BtnAuto() override { return btnAuto.get(); }
  engine::Button* BtnSpeed() override { return btnSpeed.get(); }
};

class FakeHPBars : public engine::Component, public IHPBarManager {
 public:
  ~FakeHPBars() override;
  Mode mode = Mode::None;
  std::map<engine::GameObject*, int> bars;  // bars per object
  int added = 0;
  std::vector<Palvex::Battle::DamageInfo> heard;
  void Init(Mode m) override { mode = m; }
  bool CheckGameObjectAddedHPBar(engine::GameObject* go) override { return bars[go] > 0; }
  void AddGameObjectUseHPBar(Size, const std::vector<engine::GameObject*>& targets) override {
    for (auto* t : targets) ++bars[t];
    added += static_cast<int>(targets.size());
  }
  void RemoveHPBar(engine::GameObject* go) override {
    if (bars[go] > 0) --bars[go];
  }
  void OnTakenDamage(engine::GameObject*, engine::Vector3, Palvex::Battle::DamageInfo info) override { heard.push_back(info); }
};

class FakeEffectIcons : public engine::Component, public IEffectUIManager {
 public:
  ~FakeEffectIcons() override;
  std::vector<engine::GameObject*> tracked;
  void AddGoj(engine::GameObject* goj) override { tracked.push_back(goj); }
};

class FakeDamageNumbers : public engine::Component, public Palvex::Battle::IOnMonsterTakenDamage {
 public:
  ~FakeDamageNumbers() override;
  std::vector<Palvex::Battle::DamageInfo> heard;
  void OnTakenDamage(engine::GameObject*, engine::Vector3, Palvex::Battle::DamageInfo info) override { heard.push_back(info); }
};

class FakeSkillBar : public engine::Component, public IUseSkillTDBattleUIManager {
 public:
  ~FakeSkillBar() override;
  std::vector<ITDHero*> heroes;
  std::vector<std::string> calls;
  engine::Event<int32_t, engine::Vector3> onPosition;
  engine::Event<int32_t> onInstant;
  void Init(const std::vector<ITDHero*>& h) override { heroes = h; }
  void StartCountdownSkill(int32_t heroId, int32_t skillId, float countdown) override {
    calls.push_back("countdown " + std::to_string(heroId) + " " + std::to_string(skillId) + " " +
                    std::to_string(int(countdown)));
  }
  void SetEnableEventFire(bool value) override { calls.push_back(value ? "enable" : "disable"); }
  bool IsSkillDragging() override { return false; }
  bool IsUsedSkill() override { return false; }
  engine::Component* SkillFrame(int32_t) override { return nullptr; }
  engine::Event<int32_t, engine::Vector3>& OnCastSpellOnPositionEvt() override { return onPosition; }
  engine::Event<int32_t>& OnCastSpellInstantEvt() override { return onInstant; }
  void CancelAiming() override { calls.push_back("cancel aiming"); }
};

// A deployed hero that only records what it is told.
class FakeHero : public Palvex::Battle::TDBattle::TDController, public ITDHero {
 public:
  ~FakeHero() override;
  int32_t heroId = 0, unlockedHeroId = 0;
  std::vector<std::string> calls;
  engine::Event<int32_t, int32_t, float> countdown;
  int32_t HeroId() const override { return heroId; }
  int32_t UnlockedHeroId() const override { return unlockedHeroId; }
  engine::Event<int32_t, int32_t, float>& OnStartCountdownSkillEvt() override { return countdown; }
  void OnCastSpell(engine::Vector3 p) override { calls.push_back("cast at " + std::to_string(int(p.x))); }
  void OnCastSpell() override { calls.push_back("cast"); }
  void SetIsAutoSkill(bool value) override { calls.push_back(value ? "auto on" : "auto off"); }
  void EndGame() override { calls.push_back("end"); }
  void TakeDamage(Palvex::Battle::DamageInfo) override {}
  void TakeSpellDamage(float) override {}
  void TakeSpellDamageByPercentHPCurrent(float) override {}
};

// The pedestals: "deploys" the heroes it is given on the start of the fight.
class FakePedestals : public engine::Component, public IMapPedestalManager {
 public:
  ~FakePedestals() override;
  std::vector<engine::GameObject*> placed;
  std::vector<std::string> calls;
  engine::Event<> allPlaced;
  engine::Task<void> Init(int32_t chapterId) override {
    calls.push_back("Init " + std::to_string(chapterId));
    return engine::CompletedTask();
  }
  engine::Task<void> InstantDeploy() override {
    calls.push_back("InstantDeploy");
    return engine::CompletedTask();
  }
  void CheckNShowTutorialDragHero() override { calls.push_back("CheckNShowTutorialDragHero"); }
  bool CheckCanStartBattle() override { return !placed.empty(); }
  void ChangeTDPickHeroHistory(int32_t chapterId) override { calls.push_back("History " + std::to_string(chapterId)); }
  std::vector<engine::GameObject*> HeroOnPedestals() override { return placed; }
  void DestroyVFXPedestal() override { calls.push_back("DestroyVFXPedestal"); }
  void InitTutDragHeroFromList(Palvex::GUI::TutorialMask::TutorialUIDrag*, int32_t index) override {
    calls.push_back("TutDrag " + std::to_string(index));
  }
  engine::Event<>& OnSpawnAllHeroEvent() override { return allPlaced; }
};

// The result popup's content.
class FakeResult : public engine::Component, public ITDBattleResult {
 public:
  ~FakeResult() override;
  int32_t star = -1;
  bool isWin = false;
  Palvex::GameData::Data::Reward reward;
  engine::Ref<engine::Button> close;
  engine::Event<> closeClicked, closeShowed;
  void Init(int32_t s, const Palvex::GameData::Data::Reward& r, bool win) override {
    star = s;
    reward = r;
    isWin = win;
  }
  engine::Button* BtnClose() override { return close.get(); }
  engine::Event<>& OnButtonCloseClickEvent() override { return closeClicked; }
  engine::Event<>& OnBtnCloseShowedEvent() override { return closeShowed; }
};

// The battle scene with the stand-ins.
struct BattleScene {
  GameTDManager* manager = nullptr;
  FakeLoading* loading = nullptr;
  FakeNotice* notice = nullptr;
  FakeReadyBanner* banner = nullptr;
  FakeCounter* hitsLeft = nullptr;
  FakeCounter* waves = nullptr;
  FakeControlBar* controlBar = nullptr;
  FakeHPBars* hpBars = nullptr;
  FakeEffectIcons* icons = nullptr;
  FakeDamageNumbers* numbers = nullptr;
  FakeSkillBar* skillBar = nullptr;
  FakePedestals* pedestals = nullptr;
};

class TDFixture : public api_test::ApiFixture {
 protected:
  static constexpr const char* kToken = "tok-chapter";
  static constexpr int32_t kSeed = 424242;

  TDFixture();
  ~TDFixture() override;

  // The proof of the chapter battle the server started: salts 3, 0 and 11 of the fixture's list.
  static void StartedBattle(int32_t chapterId);

  // Builds the battle scene of `chapterId` with the stand-ins and runs until the loading screen is
  // done (the deployment phase).
  BattleScene LoadBattle(int32_t chapterId);

  // Places a hero on a pedestal of the scene.
  FakeHero* Deploy(BattleScene& s, int32_t heroId);

  static std::string ResultBody(int32_t star, int32_t history);
  static std::string RewardBody(int32_t history);

  int campaignLoads = 0;
};

}  // namespace battle_test
