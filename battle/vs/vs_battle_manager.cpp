/*
 * Drives a squad battle through a chain of coroutines and callbacks. Awake must build the
 * observers and the mode before Start launches the set-up, because fighters receive a raw pointer
 * to the observers. The mode's Init comes back to InitHero and InitMonster, which share one spawn
 * step that records each load handle for release when the view is destroyed. The loading screen
 * and then the banner hand control on to the mode. Skill clicks and the Auto switch reach the
 * fighters through the hero list filled during set-up.
 */
#include "battle/vs/vs_battle_manager.h"

#include <exception>
#include <string>
#include <utility>

#include "battle/core/battle_kind.h"
#include "battle/core/battle_random.h"
#include "battle/core/hud/battle_alerts.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/cast_spell/skill_helper.h"
#include "battle/vs/mode_fight/boss_castle.h"
#include "battle/vs/mode_fight/challenge.h"
#include "battle/vs/mode_fight/leaderboard.h"
#include "battle/vs/mode_fight/loot_fight.h"
#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/common/helper.h"
#include "foundation/popup/alerts.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/td_battle_tables.h"
#include "gamedata/tables/tutorial_tables.h"

namespace {

using namespace Palvex;
using GameData::LocalDataManager;
using VSBattle::SkillFrameForArenaBattle;
namespace Mode = VSBattle::ModeFight;

GameData::TutorialManager& Tutorials() { return LocalDataManager::Instance()->TutorialManager; }

// The English sentences that callers pass are localisation keys, so rewording one changes the
// lookup as well.
void ErrorToast(const char* key) {
  GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(engine::Localization::Get(key)).Show();
}

}  // namespace

// --- Layouts ---

void VSBattleManager::TeamPosition::GetArrayPosition() {
  // A wrapper that is not set gives an empty list instead of a null access. Only direct children
  // are collected.
  auto children = [](const engine::Ref<engine::GameObject>& wrapper) {
    std::vector<engine::Ref<engine::Transform>> points;
    if (!wrapper) return points;
    for (engine::Transform* child : wrapper->transform()->children()) points.emplace_back(child);
    return points;
  };
  PositionTeam1 = children(PositionTeam1Wrp);
  PositionTeam2 = children(PositionTeam2Wrp);
}

// The point lists keep their entries, so they must not be used after this.
void VSBattleManager::TeamPosition::DestroyMe() {
  if (ModeWrp) engine::Destroy(ModeWrp.get());
}

// --- Creation ---

VSBattleManager::VSBattleManager() = default;
VSBattleManager::~VSBattleManager() = default;

void VSBattleManager::Awake() {
  batleObsMng = std::make_unique<Battle::ObserverManager>();
  // The returned seed is kept because the background pick below starts its own generator from it.
  const int32_t seed = Battle::BattleRandom::BeginBattle();
  switch (LocalDataManager::Instance()->VSBattleManager.ModeFight) {
    case Define::ModeFight::ArenaLeaderboard:
      modeFight = std::make_shared<Mode::Leaderboard>(this, hPBarManager.get(), effectUIManager.get(), cameraUI.get(),
                                                      battleUI.get());
      break;
    case Define::ModeFight::LootFight:
      modeFight = std::make_shared<Mode::LootFight>(this, hPBarManager.get(), effectUIManager.get(), cameraUI.get(),
                                                    battleUI.get());
      break;
    case Define::ModeFight::Challenge:
      // Challenge is the one mode that takes the observers in its constructor, so they have to
      // exist before this switch.
      modeFight = std::make_shared<Mode::Challenge>(this, batleObsMng.get(), hPBarManager.get(), effectUIManager.get(),
                                                    cameraUI.get(), battleUI.get());
      break;
    case Define::ModeFight::BossCastle:
      modeFight = std::make_shared<Mode::BossCastle>(this, hPBarManager.get(), effectUIManager.get(), cameraUI.get(),
                                                     battleUI.get());
      break;
    default:
      // modeFight is still null here, so Start launches nothing, and lobbyScene keeps its
      // AppLoading default.
      throw engine::Exception("Not specify mode");
  }
  lobbyScene = modeFight->LobbyScene();
  cameraUI->gameObject()->SetActive(false);
  battleUI->SetIsEnableBtnSpeed(false);
  // The picture is drawn from a generator of its own, so it never changes a roll of the fight.
  if (vsBattleMaps && !vsBattleMaps->maps.empty() && mapBackground) {
    // The guard above keeps an empty map list away from this draw, where no index would be valid.
    engine::RandomGenerator pick(seed);
    mapBackground->SetSprite(
        vsBattleMaps->maps[static_cast<size_t>(pick.Next(static_cast<int32_t>(vsBattleMaps->maps.size())))]);
  }
}

void VSBattleManager::Start() {
  // Storing the task keeps hold of the running coroutine and lets SetUpTask expose it.
  if (modeFight) setUp = SetUp();
}

// Catches whatever LoadBattle or the mode's Init throws, so that a failure becomes an alert
// instead of staying unseen in the stored task. The exception is carried out of the catch block
// and handled after two early exits: success, and a view destroyed in the meantime.
engine::Task<void> VSBattleManager::SetUp() {
  std::exception_ptr failure;
  try {
    co_await LoadBattle();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // Left while loading: the scene took the loads with it, and the next scene has no use for the alert.
  if (!IsAlive()) co_return;
  engine::Log::Exception(failure);
  // The loading screen would cover the alert.
  if (battleLoading) battleLoading->gameObject()->SetActive(false);
  // Copied to a local because the alert's callback can run after this view is gone, when reading
  // the member through this would touch a dead object.
  const Define::SceneEnum lobby = lobbyScene;
  Battle::Hud::ShowSetUpFailedAlert([lobby] { engine::SceneManager::LoadScene(Define::Id(lobby)); });
}

engine::Task<void> VSBattleManager::LoadBattle() {
  hPBarManager->Init(Battle::Hud::IHPBarManager::Mode::AlwayShow);
  // Added before the bar starts, so that a completion cannot be missed.
  battleLoading->OnLoadingCompleted().Add([this] { OnBattleLoadingCompleted(); }, this);
  // Stopping at 0.8 keeps the screen from completing on time alone. The step to 1 is requested at
  // the end of this method, after the fighters and the skill bar are ready.
  battleLoading->AutoLoading(1, 0.8f);
  co_await modeFight->Init();
  // The view may have been destroyed while the mode was spawning, and everything below touches its
  // members and scene objects.
  if (!IsAlive()) co_return;

  // Must follow Init, since the spawn points belong to these layouts and are needed while the
  // fighters are placed.
  for (TeamPosition* layout : {&Mode3VS3, &Mode6VS6, &Mode3VS2Sources, &Mode3VS1}) layout->DestroyMe();
  heroesTeam1.clear();
  std::vector<HeroVSController*> heroes = modeFight->GetCharactersOnMyTeam();
  // The plain pointers serve this call; the list keeps Refs, which later code tests before use
  // because a hero's object can be gone by then.
  for (HeroVSController* hero : heroes) heroesTeam1.emplace_back(hero);

  batleObsMng->AddMonsterTakenDamageObserver(showDamageHitMeManager.get());
  batleObsMng->AddMonsterTakenDamageObserver(hPBarManager.get());

  UseSkillUIManager->Init(heroes);
  UseSkillUIManager->OnGUISkillClickEvt.Add(
      [this](int32_t unlockedHeroId, int32_t heroId, int32_t skillId) {
        OnGUISkillClick(unlockedHeroId, heroId, skillId);
      },
      this);
  if (UseSkillUIManager->SkillFrameForArenaBattles().empty()) {
    battleUI->SetIsEnableBtnAuto(false);
    battleUI->SetData(1, false);
  } else {
    // Subscribed before SetData, so that the stored Auto value reaches the heroes through this
    // event. The hero list must already be filled for the same reason.
    battleUI->OnAutoChangeEvent.Add([this](bool isAuto) { OnAutoChange(isAuto); }, this);
    battleUI->SetData(1, LocalDataManager::Instance()->VSBattleManager.VSBattleData.IsAuto);
  }

  StartCoroutine(battleLoading->WaitToPercent(0.8f, [this] { battleLoading->SetPercent(1); }));
}

// --- Spawns ---

template <class Fighter>
engine::Task<Fighter*> VSBattleManager::SpawnModel(std::string address, engine::Vector3 placePosition) {
  const engine::AssetHandle<engine::GameObject*> load = engine::Assets::InstantiateAsync(address);
  // Recorded before the wait, so OnDestroy can also release a load that is unfinished or whose
  // model is rejected by a throw below.
  fighterLoads.push_back(load);
  engine::GameObject* model = co_await load;
  if (!model) throw engine::InvalidOperationException("The model " + address + " did not load");
  auto* fighter = model->GetComponent<Fighter>();
  if (!fighter) throw engine::InvalidOperationException("The model " + address + " has no squad fighter");
  model->transform()->SetPosition(placePosition);
  // Stays inactive until Activate, so the fighter does not run before its Init has supplied its
  // data.
  model->SetActive(false);
  Battle::RemoveOtherBattleKindComponents(model, Battle::BattleKind::Squad);
  model->SetName(model->name() + "-" + Common::Helper::GetUid());
  co_return fighter;
}

// Comes after the fighter's Init. The turn is made while the model is still hidden, and both
// switches are needed because an active object can still hold a disabled component.
void VSBattleManager::Activate(Battle::VSBattle::VSController* fighter, engine::Vector3 lookAtpos) {
  fighter->transform()->LookAt(lookAtpos);
  fighter->gameObject()->SetActive(true);
  fighter->SetEnabled(true);
}

// The level is ignored: the hero is initialised from the attributes and skills passed in.
// Arguments are taken by value because the coroutine suspends while the model loads, and a
// reference to a caller's temporary could dangle by then.
engine::Task<VSBattleManager::HeroVSController*> VSBattleManager::InitHero(
    int32_t team, engine::Vector3 placePosition, engine::Vector3 lookAtpos, int32_t heroId, int32_t /*level*/,
    std::vector<GameData::Data::HeroAttribute> heroAttributes, std::vector<UnlockedSkillPtr> unlockedSkills,
    int32_t unlockedHeroId) {
  const auto& row = GameData::HeroManager::GetDF_Hero(heroId);
  HeroVSController* hero = co_await SpawnModel<HeroVSController>(row.Prefab, placePosition);
  hero->Init(unlockedHeroId, row.Id, team, std::move(heroAttributes), std::move(unlockedSkills), batleObsMng.get());
  Activate(hero, lookAtpos);
  co_return hero;
}

// Unlike InitHero, this passes the level on to the fighter and supplies no attributes or skills.
engine::Task<VSBattleManager::MonsterVSController*> VSBattleManager::InitMonster(engine::Vector3 placePosition,
                                                                                 engine::Vector3 lookAtpos,
                                                                                 int32_t monsterId, int32_t level) {
  const auto& row = LocalDataManager::Instance()->TDBattleManager.GetDF_Monster(monsterId);
  MonsterVSController* monster = co_await SpawnModel<MonsterVSController>(row.Prefab, placePosition);
  monster->Init(row.Id, level, 2, batleObsMng.get());
  Activate(monster, lookAtpos);
  co_return monster;
}

// --- The fight ---

void VSBattleManager::OnBattleLoadingCompleted() {
  Audio::AudioManager::Instance()->PlayBattle();
  gameReadyUI->SetMessage(engine::Localization::Get("FIGHT"));
  // Subscribed before the banner is switched on, because showing it starts the play whose end
  // calls OnGameReady.
  gameReadyUI->OnGameReadyCompleted().Add([this] { OnGameReady(); }, this);
  // The banner plays when it is first shown.
  engine::Transform* banner = gameReadyUI->transform();
  banner->gameObject()->SetActive(true);
  // An active object stays hidden under an inactive parent, so the parent is switched on too.
  if (banner->parent()) banner->parent()->gameObject()->SetActive(true);
}

void VSBattleManager::OnGameReady() {
  // Checked first, so a due tutorial step is queued before the mode starts the fight.
  CheckTutorialChallenge();
  modeFight->OnGameReady();
}

void VSBattleManager::CheckTutorialChallenge() {
  auto& tutorials = Tutorials();
  // At most one step is started per fight. With steps 99 and 109 both completed and 100 no longer
  // valid, the first test fails and the second branch takes 110.
  if (tutorials.CheckTutorialProgress_StepsIsCompleted(99) && tutorials.CheckStepIsValid(100)) {
    ShowTutUseSkill(100);
  } else if (tutorials.CheckTutorialProgress_StepsIsCompleted(109) && tutorials.CheckStepIsValid(110)) {
    ShowTutUseSkill(110);
  }
}

bool VSBattleManager::ShowTutUseSkill(int32_t stepId) {
  auto& tutorials = Tutorials();
  const auto& frames = UseSkillUIManager->SkillFrameForArenaBattles();
  if (frames.empty()) {
    // With no button to point at, the step is marked completed, so the tutorial does not wait for
    // a click that cannot come.
    tutorials.SetStepCompleted(tutorials.GetDF_TutorialStep(stepId).TutorialId, stepId);
    return false;
  }
  // Prefers the first skill that is not melee, because OnGUISkillClick refuses a melee click while
  // the target is out of range. For melee, melee, ranged the third frame is chosen; if all are
  // melee, the first stays.
  SkillFrameForArenaBattle* chosen = frames.front().get();
  for (const auto& frame : frames) {
    if (frame && !Common::SkillHelper::IsMeleeSpellCastOnEnemy(frame->SkillId())) {
      chosen = frame.get();
      break;
    }
  }
  battleUI->SetIsEnableBtnPause(false);
  // The callbacks run later from the tutorial queue, when the button or the view may be gone, so
  // they capture Refs that can be tested instead of raw pointers.
  engine::Ref<engine::Button> target(chosen->Button());
  engine::Ref<VSBattleManager> self(this);
  tutorials.AddStepToQueue(
      stepId,
      [target](int32_t tutorialId, int32_t step) {
        return std::make_shared<GUI::Common::Tutorials::TutorialStepFocusRectByButtonShowing>(tutorialId, step,
                                                                                              target.get());
      },
      [](int32_t, int32_t, Kordan::Popup::PopupUICtrl* popup) {
        if (popup && popup->ContentGO()) {
          if (auto* mask = popup->ContentGO()->GetComponent<GUI::TutorialMask::TutorialUIMask>()) {
            mask->SetInstructionSizeNPlace(1176, GUI::TutorialMask::BaseTutorialUIMask::InstructionPlace::RightBot);
          }
        }
        // Freezes the fight until the last callback restores the speed.
        engine::Time::SetTimeScale(0);
      },
      [self](int32_t, int32_t, Kordan::Popup::PopupUICtrl*) {
        if (!self || !self->battleUI) return;
        self->battleUI->SetIsEnableBtnPause(true);
        // Returns to the control bar's own speed instead of assuming 1.
        engine::Time::SetTimeScale(self->battleUI->Speed());
      });
  return true;
}

// Returns the first match, or null when there is none. A fallen hero whose object still exists is
// returned too, so the caller has to check HP.
VSBattleManager::HeroVSController* VSBattleManager::HeroOf(int32_t heroId) const {
  for (const auto& hero : heroesTeam1) {
    if (hero && hero->HeroId() == heroId) return hero.get();
  }
  return nullptr;
}

void VSBattleManager::OnGUISkillClick(int32_t /*unlockedHeroId*/, int32_t heroId, int32_t skillId) {
  HeroVSController* hero = HeroOf(heroId);
  // A fallen or stunned hero casts nothing: the click does not take it out of its state.
  if (!hero || hero->GetStatsModule()->HP() <= 0 || hero->CurrentState() == hero->StunningState()) return;
  // Melee skills need a target in range and ranged ones just a target. A skill that neither helper
  // recognises goes through without a target check.
  if (Common::SkillHelper::IsMeleeSpellCastOnEnemy(skillId)) {
    if (!hero->IsTargetInMyAreaAttack()) {
      ErrorToast("Enemies is not in range!");
      return;
    }
  } else if (Common::SkillHelper::IsRangedSpellCastOnEnemy(skillId) && !hero->TargetEnemy()) {
    ErrorToast("Not have enemies!");
    return;
  }
  // The input carries no skill id; skillId serves only the checks above.
  hero->HandleInput(Battle::VSBattle::VSBattleStateInput::CastSpell);
}

// Applies the value to the heroes only. It is written to the saved data in EndGame.
void VSBattleManager::OnAutoChange(bool isAuto) {
  for (const auto& hero : heroesTeam1) {
    if (hero) hero->SetIsAutoSkill(isAuto);
  }
}

// --- The end ---

void VSBattleManager::EndGame() {
  // Also lifts a tutorial freeze or any other speed still in force, so it does not carry over into
  // what follows the fight.
  engine::Time::SetTimeScale(1);
  effectUIManager->EndGame();
  gameUIInfoCanvas->gameObject()->SetActive(false);
  gameUIControlCanvas->gameObject()->SetActive(false);
  battleUI->gameObject()->SetActive(false);
  cameraUI->gameObject()->SetActive(true);
  auto& vs = LocalDataManager::Instance()->VSBattleManager;
  // The bar was hidden above, not destroyed, so its Auto can still be read. The change is only in
  // memory until the save below.
  vs.VSBattleData.IsAuto = battleUI->Auto();
  vs.SaveVSBattleDataToDisk();
}

void VSBattleManager::OnDestroy() {
  if (!GameData::SettingManager::IsApplicationQuitting()) {
    // The audio service outlives the scene; it is gone only when everything is torn down.
    if (auto* audio = engine::FindObjectOfType<Audio::AudioManager>(true)) audio->EndBattle();
  }
  for (auto& load : fighterLoads) {
    // The list holds a handle for every spawn, including failed ones, so validity is tested before
    // each release.
    if (load.IsValid()) load.Release();
  }
}
