/*
 * Carries the battle from loading to result through event handlers, where one phase subscribes the
 * handler that opens the next. Start launches SetUp, which loads the map and wires the scene
 * parts. The start click then collects the deployed heroes into `heroes`, and the finished banner
 * releases the waves. The fight ends either in the polling routine or in the goal-point handler,
 * and both endings pass through EndGame before ClaimAndShowResult. `chapterId`, `heroes` and the
 * observer manager are shared by these steps, so the order matters: the observers exist from
 * Awake, and the hero list is filled before casts are forwarded.
 */
#include "battle/td/game_td_manager.h"

#include <exception>
#include <utility>

#include "api/client/battle_rest_client.h"
#include "api/startup/api_call_helper.h"
#include "battle/core/battle_random.h"
#include "battle/td/map/map_sink.h"
#include "battle/td/map/map_source.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/core/text_format.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/gui/tutorial/tutorial_ui_drag.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"

namespace Palvex::TDBattle {

namespace {

using GameData::LocalDataManager;
using GUI::Common::Tutorials::TutorialCustomMaskShowing;
using GUI::Common::Tutorials::TutorialStepFocusRectByButtonShowing;
using GUI::TutorialMask::BaseTutorialUIMask;
using InstructionPlace = GUI::TutorialMask::BaseTutorialUIMask::InstructionPlace;
using Kordan::Popup::PopupUICtrl;

constexpr int32_t kCampaignScene = static_cast<int32_t>(Define::SceneEnum::Campaign);
constexpr int32_t kDailyQuestCampaignBattle = 2;

// The player-level check after a claimed reward: the game API's, unless a test replaces it.
std::function<engine::Task<void>()>& PlayerLevelCheck() {
  // Built on the first call and returned by reference, so a replacement stays in force for later
  // battles in the same process. An empty function is allowed: ClaimAndShowResult tests it before
  // calling.
  static std::function<engine::Task<void>()> check = [] { return Palvex::Common::APICallHelper::CheckToCallUpgradePlayerLevel(); };
  return check;
}

GameData::TutorialManager& Tutorials() { return LocalDataManager::Instance()->TutorialManager; }
bool Valid(int32_t step) { return Tutorials().CheckStepIsValid(step); }
bool Completed(int32_t step) { return Tutorials().CheckTutorialProgress_StepsIsCompleted(step); }

// Does nothing when the popup, its content or the mask component is absent, so callers pass the
// popup on unchecked.
void Instruction(PopupUICtrl* popup, float width, InstructionPlace place) {
  if (!popup || !popup->ContentGO()) return;
  if (auto* mask = popup->ContentGO()->GetComponent<BaseTutorialUIMask>()) mask->SetInstructionSizeNPlace(width, place);
}

// Queues a step whose mask focuses `button`, with an action after it is shown.
void QueueButtonFocus(int32_t step, engine::Button* button, std::function<void(PopupUICtrl*)> shown = {}) {
  // The builder below runs when the queue creates the step, which can be later than this call. The
  // button is therefore kept in a Ref and resolved at that moment.
  engine::Ref<engine::Button> target(button);
  GameData::Tutorial::StepPopupAction onShown;
  // Wrapped only when an action was given. A wrapper around an empty std::function would look
  // callable to the queue and throw when called.
  if (shown) onShown = [shown](int32_t, int32_t, PopupUICtrl* popup) { shown(popup); };
  Tutorials().AddStepToQueue(
      step,
      [target](int32_t tutorialId, int32_t stepId) {
        return std::make_shared<TutorialStepFocusRectByButtonShowing>(tutorialId, stepId, target.get());
      },
      onShown);
}

// Queues a step with the drag-guide mask.
void QueueDragMask(int32_t step, std::function<void(PopupUICtrl*)> shown, std::function<void(PopupUICtrl*)> destroyed = {}) {
  GameData::Tutorial::StepPopupAction onShown, onDestroyed;
  if (shown) onShown = [shown](int32_t, int32_t, PopupUICtrl* popup) { shown(popup); };
  if (destroyed) onDestroyed = [destroyed](int32_t, int32_t, PopupUICtrl* popup) { destroyed(popup); };
  Tutorials().AddStepToQueue(
      step,
      [](int32_t tutorialId, int32_t stepId) {
        // This mask is chosen by address and is given no target here. The start and end of the
        // drag are set by the `shown` action once the popup exists.
        return std::make_shared<TutorialCustomMaskShowing>(tutorialId, stepId,
                                                           GUI::Common::Tutorials::kTutorialUIDragAddress);
      },
      onShown, onDestroyed);
}

// Returns null when the popup, its content or the guide component is absent; callers test the
// result before using it.
GUI::TutorialMask::TutorialUIDrag* DragGuideOf(PopupUICtrl* popup) {
  return popup && popup->ContentGO() ? popup->ContentGO()->GetComponent<GUI::TutorialMask::TutorialUIDrag>() : nullptr;
}

engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

std::string Localized(std::string_view key) { return engine::Localization::Get(key); }

void LoadCampaign() { (void)engine::SceneManager::LoadSceneAsync(kCampaignScene); }

}  // namespace

void GameTDManager::SetPlayerLevelCheck(std::function<engine::Task<void>()> check) { PlayerLevelCheck() = std::move(check); }

// --- Creation and set-up ---

void GameTDManager::Awake() {
  // Must exist before Start, because LoadBattle hands the raw pointer to the spawn points and the
  // start click hands it to the heroes.
  batleObsMng = std::make_unique<Battle::ObserverManager>();
  Battle::BattleRandom::BeginBattle();
  // Instant deployment is offered only once chapter 1 has at least one star; with 0 stars the
  // button is hidden.
  if (LocalDataManager::Instance()->TDBattleManager.GetChapterData(1).Star <= 0 && btnInstantDeploy) {
    btnInstantDeploy->gameObject()->SetActive(false);
  }
}

// The task is kept in a member so that SetUpTask can be awaited while the loading is still
// suspended.
void GameTDManager::Start() { setUp = SetUp(); }

// An exception from LoadBattle is logged and turned into an alert here, so it does not reach
// whoever awaits the set-up task.
engine::Task<void> GameTDManager::SetUp() {
  std::exception_ptr failure;
  try {
    co_await LoadBattle();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    engine::Log::Exception(failure);
    ShowSetUpFailure();
  }
}

engine::Task<void> GameTDManager::LoadBattle() {
  battleLoading->AutoLoading(1, 0.8f);
  hPBarManager->Init(IHPBarManager::Mode::ShowOnlyTakenDamage);
  battleNoticeUI->ForceHide();
  // The battle information stays transparent during deployment; the start click fades it in.
  gameInfoStatsCg->SetAlpha(0);

  auto& td = LocalDataManager::Instance()->TDBattleManager;
  // Copied once. The pick history, the result claim and the pedestals use this member, so they
  // refer to the same chapter for the whole battle.
  chapterId = td.PlayChapterId;
  campaignId = td.GetChapterData(chapterId).CampaignId;
  DF_ChapterPlay = td.GetDF_ChapterPlay(chapterId);

  const std::string mapAddress = td.GetDF_MapBackgroundByName(DF_ChapterPlay.MapBackground).Prefab;
  // The handle is a member because OnDestroy releases it, also when one of the checks below
  // throws.
  mapInstance = engine::Assets::InstantiateAsync(mapAddress);
  engine::GameObject* map = co_await mapInstance;
  // A null instance becomes an exception so that it takes the same path as any other loading
  // failure: log, alert, campaign scene.
  if (!map) throw engine::InvalidOperationException("The map " + mapAddress + " did not load");
  mapSourceMng = map->GetComponentInChildren<MapSourceManager>();
  mapSinkMng = map->GetComponentInChildren<MapSinkManager>();
  if (!mapSourceMng || !mapSinkMng) throw engine::InvalidOperationException("The map " + mapAddress + " lacks its managers");

  // Started only after both managers were found, since each check reads mapSourceMng. The handle
  // is kept so that a defeat or a failed set-up can stop the polling.
  slowUpdateCheckGameFinishRt = StartCoroutine(SlowUpdateCheckGameFinishRt());
  monsterWaveRemainingStats->SetTotal(static_cast<int32_t>(DF_ChapterPlay.MonsterWaves.size()));
  monsterWaveRemainingStats->SetAmount(1);

  co_await mapSourceMng->Init(DF_ChapterPlay, batleObsMng.get());
  // Subscribed after Init has finished, so nothing raised during Init reaches the handler. The
  // trailing `this` names the owner of the listener, the key by which RemoveByOwner can find it.
  mapSourceMng->OnWaveChangeEvent.Add([this](int32_t wave) { OnWaveChange(wave); }, this);
  mapSourceMng->OnMonsterSpawnedEvent.Add([this](engine::GameObject* monster) { OnMonsterSpawned(monster); }, this);

  mapSinkMng->Init(DF_ChapterPlay.MapSinks);
  mapSinkMng->OnRemainingEvt.Add([this](int32_t remaining) { OnMapSinkRemainingStats(remaining); }, this);

  co_await mapPedestalManager->Init(chapterId);
  mapPedestalManager->OnSpawnAllHeroEvent().Add([this] { OnSpawnAllHero(); }, this);

  mapSinkRemainingStats->SetAmount(kGoalHitsAllowed);

  // Has to be subscribed before the coroutine below is started, because that coroutine sets the
  // bar to 1 and so completes the loading.
  battleLoading->OnLoadingCompleted().Add([this] { OnLoadingCompleted(); }, this);
  // The token is kept because an instant deployment takes off this one listener and puts it back
  // afterwards.
  startClickToken = btnStartBattle->onClick.AddListener([this] { OnBtnStartBattleClick(); }, this);
  btnInstantDeploy->onClick.AddListener([this] { OnInstantDeployClick(); }, this);

  // Reached only when the map, spawn points and pedestals are ready. If they take 3 s, the bar
  // arrives at 0.8 after 1 s and waits there until this coroutine moves it on.
  StartCoroutine(battleLoading->WaitToPercent(0.8f, [this] {
    battleLoading->SetPercent(1);
    Audio::AudioManager::Instance()->PlayBattle();
  }));
}

void GameTDManager::ShowSetUpFailure() {
  // The end check may already be running when a later set-up step fails; without this it would go
  // on polling a half-prepared battle behind the alert.
  StopCoroutine(slowUpdateCheckGameFinishRt);
  using namespace GUI::Common::Popup;
  PopupUICtrl* popup = AlertPopupBuilder()
                           .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                           .SetTitle(Localized("Battle"))
                           .SetInfo(Localized("Failed to load the battle. Please try again later!"))
                           .HideBtnCancel()
                           .Show();
  popup->ContentGO()->GetComponent<AlertUI>()->OnButtonOKClickEvent.Add(LoadCampaign);
}

// --- The phases ---

void GameTDManager::OnWaveChange(int32_t waveNumber) {
  monsterWaveRemainingStats->SetAmount(waveNumber);
  // The template is translated first and the number inserted afterwards, so a translation can
  // place the number where its grammar needs it. Wave 2 gives "Wave 2" in English.
  battleNoticeUI->ShowNotice(GameData::FormatText(Localized("Wave {0}"), {std::to_string(waveNumber)}), 3);
}

void GameTDManager::OnMonsterSpawned(engine::GameObject* monster) {
  // A monster object that already has a bar keeps it instead of getting a second one.
  if (!hPBarManager->CheckGameObjectAddedHPBar(monster)) {
    hPBarManager->AddGameObjectUseHPBar(IHPBarManager::Size::Small, {monster});
  }
  effectUIManager->AddGoj(monster);
  if (auto* m = monster->GetComponent<MonsterTDController>()) {
    m->OnMonsterRemoveOnMapEvent.Add([this](MonsterTDController* c) { OnMonsterRemoveOnMap(c); }, this);
  }
}

void GameTDManager::OnMonsterRemoveOnMap(MonsterTDController* mCtrl) {
  hPBarManager->RemoveHPBar(mCtrl->gameObject());
  // Balances the Add in OnMonsterSpawned. If the same object were spawned again with the old
  // listener still attached, its next removal would run this handler twice.
  mCtrl->OnMonsterRemoveOnMapEvent.RemoveByOwner(this);
}

void GameTDManager::OnLoadingCompleted() {
  battleNoticeUI->ShowNotice(Localized("Please deploy your heroes to fight"));
  // The first tutorial queues its three drag hints at once: step 4 guides the hero at index 0,
  // step 5 index 1 and step 6 index 2. The return keeps the instant-deploy steps below out of that
  // battle.
  if (Valid(4)) {
    for (int32_t index : {0, 1, 2}) {
      QueueDragMask(4 + index, [this, index](PopupUICtrl* popup) {
        if (auto* drag = DragGuideOf(popup)) mapPedestalManager->InitTutDragHeroFromList(drag, index);
        Instruction(popup, 1320, InstructionPlace::RightBot);
      });
    }
    return;
  }
  // Only the first valid step of the list is queued, so a battle gets at most one hint for the
  // instant-deploy button.
  for (int32_t step : {20, 34, 48, 60}) {
    if (Valid(step)) {
      QueueButtonFocus(step, btnInstantDeploy.get());
      return;
    }
  }
}

void GameTDManager::OnSpawnAllHero() {
  for (auto [done, next] : {std::pair{6, 7}, std::pair{20, 21}, std::pair{35, 36}, std::pair{48, 49}, std::pair{60, 61}}) {
    // A pair matches when its deployment step is completed and the following step is open. With
    // step 20 completed and 21 valid, step 21 focuses the start button. ShowVictory later looks
    // for these same follow-up steps.
    if (Completed(done) && Valid(next)) {
      QueueButtonFocus(next, btnStartBattle.get(),
                       [](PopupUICtrl* popup) { Instruction(popup, 1550, InstructionPlace::LeftBot); });
      return;
    }
  }
}

// The start button listens again however the deployment ends: a hero that fails to load raises
// out of the deployment, and the failure is logged after the button is back.
engine::Async GameTDManager::OnInstantDeployClick() {
  // A start click in the middle of the deployment would begin the fight with only some heroes
  // placed and destroy the pedestal manager this coroutine is waiting on.
  btnStartBattle->onClick.RemoveListener(startClickToken);
  std::exception_ptr failure;
  try {
    co_await mapPedestalManager->InstantDeploy();
  } catch (...) {
    failure = std::current_exception();
  }
  // The scene can be gone by the time the deployment finishes; nothing here may then be touched.
  if (!btnStartBattle) co_return;
  // Adding the listener gives a new token, which must replace the old one so that another instant
  // deployment removes the right listener.
  startClickToken = btnStartBattle->onClick.AddListener([this] { OnBtnStartBattleClick(); }, this);
  if (failure) std::rethrow_exception(failure);
  mapPedestalManager->CheckNShowTutorialDragHero();
}

void GameTDManager::OnBtnStartBattleClick() {
  // Tested before anything is changed, so a refused click leaves the deployment as it was and the
  // player can try again.
  if (!mapPedestalManager->CheckCanStartBattle()) {
    GUI::Common::Popup::MessageWarningPopupBuilder()
        .SetMessage(Localized("You must put at least 1 hero into pedestal"))
        .Show();
    return;
  }
  mapPedestalManager->ChangeTDPickHeroHistory(chapterId);
  heroes.clear();
  std::vector<ITDHero*> deployed;
  for (engine::GameObject* object : mapPedestalManager->HeroOnPedestals()) {
    auto* controller = object->GetComponent<Battle::TDBattle::TDController>();
    // A dynamic_cast of null yields null, so the single test below skips both an object without a
    // controller and a controller that is not a hero.
    auto* hero = dynamic_cast<ITDHero*>(controller);
    if (!hero) continue;
    // Both views of the hero are stored: the Ref tells whether the object still exists, and the
    // plain interface pointer may be used only after that test.
    heroes.push_back({controller, hero});
    deployed.push_back(hero);
  }
  for (auto& h : heroes) {
    h.controller->SetEnabled(true);
    h.controller->BattleObsMng = batleObsMng.get();
    // Runs from hero to screen: when a hero's skill starts its countdown, the skill button shows
    // it. Casts go the other way, through the two subscriptions below.
    h.hero->OnStartCountdownSkillEvt().Add(
        [this](int32_t heroId, int32_t skillId, float countdown) { OnStartCountdownSkill(heroId, skillId, countdown); },
        this);
  }
  batleObsMng->AddMonsterTakenDamageObserver(showDamageHitMeManager.get());
  batleObsMng->AddMonsterTakenDamageObserver(hPBarManager.get());
  batleObsMng->AddMonsterTakenDamageObserver(this);
  UseSkillUIManager->Init(deployed);
  for (auto& h : heroes) effectUIManager->AddGoj(h.controller->gameObject());
  UseSkillUIManager->OnCastSpellOnPositionEvt().Add(
      [this](int32_t heroId, engine::Vector3 position) { OnCastSpell(heroId, position); }, this);
  UseSkillUIManager->OnCastSpellInstantEvt().Add([this](int32_t heroId) { OnCastSpell(heroId); }, this);
  tDBattleUI->StartBattle();
  tDBattleUI->OnAutoChangeEvent().Add([this](bool isAuto) { OnAutoChange(isAuto); }, this);
  battleNoticeUI->HideNotice();
  engine::tween::Fade(gameInfoStatsCg.get(), 1, 1);
  gameReadyUI->SetMessage(Localized("FIGHT"));
  // Subscribed before the banner is activated, because showing it starts the animation whose end
  // releases the waves.
  gameReadyUI->OnGameReadyCompleted().Add([this] { OnGameReadyCompleted(); }, this);
  // The banner plays when it is first shown.
  engine::Transform* banner = gameReadyUI.component()->transform();
  banner->gameObject()->SetActive(true);
  if (banner->parent()) banner->parent()->gameObject()->SetActive(true);
  mapPedestalManager->DestroyVFXPedestal();
  // Comes last because the hero list, the pick history and the pedestal effects above still need
  // the manager.
  engine::Destroy(mapPedestalManager.component()->gameObject());
}

void GameTDManager::OnGameReadyCompleted() {
  const auto& data = LocalDataManager::Instance()->TDBattleManager.TDBattleData;
  // Restores the speed and Auto setting that EndGame stored. The listener for Auto changes was
  // added by the start click, and the waves start only after this.
  tDBattleUI->SetData(data.Speed, data.IsAuto);
  mapSourceMng->StartSpawnMonster();
  FightStartTutorial();
}

void GameTDManager::OnStartCountdownSkill(int32_t heroId, int32_t skillId, float abilityCountdown) {
  UseSkillUIManager->StartCountdownSkill(heroId, skillId, abilityCountdown);
}

// Never returns null: an unknown hero, or one whose object is gone, raises an exception, which is
// why the cast handlers use the result directly.
ITDHero* GameTDManager::DeployedHeroById(int32_t heroId) const {
  for (const auto& h : heroes) {
    if (h.controller && h.hero->HeroId() == heroId) return h.hero;
  }
  throw engine::InvalidOperationException("No deployed hero " + std::to_string(heroId));
}

void GameTDManager::OnCastSpell(int32_t heroId, engine::Vector3 position) { DeployedHeroById(heroId)->OnCastSpell(position); }

void GameTDManager::OnCastSpell(int32_t heroId) { DeployedHeroById(heroId)->OnCastSpell(); }

void GameTDManager::OnAutoChange(bool isAuto) {
  for (const auto& h : heroes) {
    if (h.controller) h.hero->SetIsAutoSkill(isAuto);
  }
}

// --- Tutorials of the fight ---

void GameTDManager::QueueSkillDragStep(int32_t stepId, int32_t skillFrameIndex, engine::Vector2 offset) {
  // The positions are worked out when the popup is shown, not when the step is queued, so they
  // follow the current layout. Only step 8 gets a closing action, which leads on to step 9.
  QueueDragMask(
      stepId,
      [this, stepId, skillFrameIndex, offset](PopupUICtrl* popup) {
        engine::Component* frame = UseSkillUIManager->SkillFrame(skillFrameIndex);
        // Without a skill button there is nothing to point at, and returning here also keeps the
        // game from being paused.
        if (!frame) return;
        const engine::Canvas* canvas = popup->GetComponentInChildren<engine::Canvas>();
        const float s = canvas ? canvas->scaleFactor() : 1.0f;
        // The offset is given in unscaled canvas units and multiplied by the canvas scale. At
        // scale 2, {-50, 650} puts the target 100 to the left of the button and 1300 above it.
        const engine::Vector3 destination = frame->transform()->position() + engine::Vector3{offset.x * s, offset.y * s, 0};
        TutLearnSkillActionShowed(stepId, popup, skillFrameIndex, destination, s);
      },
      stepId == 8 ? std::function<void(PopupUICtrl*)>([this](PopupUICtrl*) { SkillTutorialAfterStep8(); })
                  : std::function<void(PopupUICtrl*)>());
}

engine::Async GameTDManager::FightStartTutorial() {
  if (Valid(8)) {
    // Skill events are held back during the wait; TutLearnSkillActionShowed lets them through
    // again when the hint appears.
    UseSkillUIManager->SetEnableEventFire(false);
    co_await engine::Delay(6000);
    QueueSkillDragStep(8, 0, {-50, 650});
  } else if (Completed(21)) {
    co_await engine::Delay(6000);
    // Looked at after the wait: a player who has already used a skill, or is dragging one, does
    // not need the hint, and the skill buttons may be gone by then.
    if (!UseSkillUIManager || UseSkillUIManager->IsUsedSkill() || UseSkillUIManager->IsSkillDragging()) co_return;
    QueueSkillDragStep(22, 0, {-50, 450});
  } else if (Valid(62)) {
    auto instruction = [](PopupUICtrl* popup) { Instruction(popup, 1700, InstructionPlace::RightBot); };
    // Both steps are queued together, Auto first and then speed, with the same instruction text
    // placement.
    QueueButtonFocus(62, tDBattleUI->BtnAuto(), instruction);
    QueueButtonFocus(63, tDBattleUI->BtnSpeed(), instruction);
  }
}

engine::Async GameTDManager::SkillTutorialAfterStep8() {
  // Closes the gap between the two skill hints: events are off from the end of step 8 until the
  // step 9 popup is shown for the second skill button, index 1.
  UseSkillUIManager->SetEnableEventFire(false);
  co_await engine::Delay(4000);
  if (!UseSkillUIManager) co_return;
  QueueSkillDragStep(9, 1, {120, 660});
}

void GameTDManager::TutLearnSkillActionShowed(int32_t tutorialStepId, PopupUICtrl* popup, int32_t skillFrameIndex,
                                              engine::Vector3 destination, float scaleFactor) {
  UseSkillUIManager->SetEnableEventFire(true);
  // Pauses the battle while the hint is up. Nothing in this method sets the scale back; EndGame
  // returns it to 1 at the latest.
  engine::Time::SetTimeScale(0);
  engine::Component* frame = UseSkillUIManager->SkillFrame(skillFrameIndex);
  if (auto* drag = DragGuideOf(popup); drag && frame) {
    auto* rect = dynamic_cast<engine::RectTransform*>(frame->transform());
    const engine::Vector2 size = rect ? rect->rect().size() : engine::Vector2{};
    drag->Init(frame, frame->gameObject(), XY(frame->transform()->position()), XY(destination), size, {200, 200},
               {0, -100 * scaleFactor});
  }
  Instruction(popup, 1220, InstructionPlace::RightBot);
  // The listener has to remove itself, but its token is known only after Add has returned. Sharing
  // the token through a pointer lets the lambda read the value assigned afterwards. The first cast
  // on a position thus removes the listener and completes the step.
  auto token = std::make_shared<engine::EventToken>(0);
  *token = UseSkillUIManager->OnCastSpellOnPositionEvt().Add([this, token, tutorialStepId](int32_t, engine::Vector3) {
    UseSkillUIManager->OnCastSpellOnPositionEvt().Remove(*token);
    Tutorials().ForceCompleteTutorialUIMask(tutorialStepId);
  });
}

// --- The end ---

engine::Routine GameTDManager::SlowUpdateCheckGameFinishRt() {
  while (true) {
    co_await engine::WaitForSeconds(kEndCheckSeconds);
    // Both conditions are needed. An empty map between two waves is no victory, and neither is a
    // released last wave with 3 monsters still walking.
    if (mapSourceMng->CheckIsCompleteSpawnLastWave() && mapSourceMng->CountEnemiesOnMap() == 0) break;
  }
  // Stored so that EndTask can follow the ending, which runs on after this routine has finished.
  ending = ShowVictory();
  engine::Forget(ending);
}

void GameTDManager::OnMapSinkRemainingStats(int32_t remaning) {
  mapSinkRemainingStats->SetAmount(remaning);
  if (remaning != 0) return;
  // Has to precede the ending: EndGame clears the map, and after the last wave an empty map would
  // look like a victory to the polling routine.
  StopCoroutine(slowUpdateCheckGameFinishRt);
  ending = ShowLose();
  engine::Forget(ending);
}

void GameTDManager::EndGame() {
  ended = true;
  for (const auto& h : heroes) {
    if (h.controller) h.hero->EndGame();
  }
  if (UseSkillUIManager) {
    // Drops this controller's cast listener along with any one-shot listener a skill hint has left
    // waiting.
    UseSkillUIManager->OnCastSpellOnPositionEvt().RemoveAll();
    // A spell still being aimed ends here, so its release cannot bring back the speed it saved.
    UseSkillUIManager->CancelAiming();
  }
  if (tDBattleUI) tDBattleUI->OnAutoChangeEvent().RemoveAll();
  // Ends both a raised battle speed and a pause left by a skill hint, so the result screen and the
  // next scene run at normal speed.
  engine::Time::SetTimeScale(1);
  mapSourceMng->StopAll();
  if (gameInfoCanvas) gameInfoCanvas->gameObject()->SetActive(false);
  if (tDBattleUI) tDBattleUI.component()->gameObject()->SetActive(false);
  auto& td = LocalDataManager::Instance()->TDBattleManager;
  // Read from the control bar, which is only hidden above, not destroyed. If it no longer exists,
  // the stored speed and Auto stay as they were.
  if (tDBattleUI) td.TDBattleData.ChangeTDBattleData(tDBattleUI->Speed(), tDBattleUI->Auto());
  td.SaveTDBattleDataToDisk();
  // Counts wins and defeats alike, since both endings come through here.
  if (campaignId == 1) {
    LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(kDailyQuestCampaignBattle);
  }
}

engine::Task<void> GameTDManager::ShowVictory() {
  Audio::AudioManager::Instance()->PlayBattleWin();
  // Called before the claim is awaited, so the fight stands still while the server is asked.
  EndGame();
  co_await ClaimAndShowResult(true, [](bool accepted) {
    // When the claim is accepted, no tutorial is completed here. Otherwise the first completed
    // step decides: with step 7 open and step 21 completed, tutorial 3 is marked completed.
    if (accepted) return;
    // The battle tutorial this victory finishes is completed all the same.
    for (auto [step, tutorial] : {std::pair{7, 1}, std::pair{21, 3}, std::pair{36, 5}, std::pair{49, 7}, std::pair{61, 9}}) {
      if (Completed(step)) {
        Tutorials().SetTutorialCompleted(tutorial);
        return;
      }
    }
  });
}

engine::Task<void> GameTDManager::ShowLose() {
  // The battle tutorial in progress resumes from its fight in the next battle.
  for (auto [tutorial, step] : {std::pair{1, 1}, std::pair{3, 17}, std::pair{5, 31}, std::pair{7, 45}, std::pair{9, 57}}) {
    // Only the first tutorial in progress is reset. If tutorial 3 is running, its progress goes
    // back to step 17.
    if (Tutorials().CheckTutIsInProgress(tutorial)) {
      Tutorials().ResetStepCompletedToStep(step);
      break;
    }
  }
  Audio::AudioManager::Instance()->PlayBattleLose();
  EndGame();
  co_await ClaimAndShowResult(false, {});
}

engine::Task<bool> GameTDManager::ClaimAndShowResult(bool isWin, std::function<void(bool)> onResultClaimed) {
  auto client = std::make_shared<RestClient::BattleRestClient>();
  const auto result = co_await client->ClaimChapterBattleResult(chapterId, mapSinkMng->CalculateAliveMonster());
  // Runs before any popup is shown and hears only about the result claim; a refused reward claim
  // does not reach it.
  if (onResultClaimed) onResultClaimed(result.HttpStatusCode == 200);
  if (result.HttpStatusCode != 200) {
    ShowClaimFailedAlert();
    client->Dispose();
    co_return false;
  }
  // The history id from the first answer ties the reward to this battle, so the two claims cannot
  // be sent side by side.
  const auto reward = co_await client->ClaimChapterBattleReward(result.Data.chapter_history_id);
  client->Dispose();
  if (reward.HttpStatusCode != 200) {
    ShowClaimFailedAlert();
    co_return false;
  }
  PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                           .SetContentPrefab(refVictory)
                           .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                           .Show();
  PartRef<ITDBattleResult> resultPopup = PartRef<ITDBattleResult>::On(popup->ContentGO());
  resultPopup->Init(result.Data.star, Extension::ConvertData::ConvertToReward(reward.Data.claimed_goods), isWin);
  resultPopup->OnButtonCloseClickEvent().Add(LoadCampaign);
  // The first call returns the stored function, the second runs it. It is awaited with the result
  // popup already on screen, so the player can close the popup meanwhile; hence the renewed test
  // of resultPopup below.
  if (PlayerLevelCheck()) co_await PlayerLevelCheck()();
  if (!isWin && resultPopup) {
    resultPopup->OnBtnCloseShowedEvent().Add([this, resultPopup] { OnResultPopupCloseShowed(resultPopup->BtnClose()); });
  }
  co_return true;
}

void GameTDManager::OnResultPopupCloseShowed(engine::Button* btnClose) {
  // Step 106 also requires a star in chapter 10. If it is valid but that star is absent, step 111
  // still gets its chance; at most one of them is queued.
  if (Valid(106) && LocalDataManager::Instance()->TDBattleManager.GetChapterData(10).Star > 0) {
    QueueButtonFocus(106, btnClose);
  } else if (Valid(111)) {
    QueueButtonFocus(111, btnClose);
  }
}

void GameTDManager::ShowClaimFailedAlert() {
  using namespace GUI::Common::Popup;
  PopupUICtrl* popup =
      AlertPopupBuilder()
          .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceCamera)
          .SetTitle(Localized("Battle Result"))
          .SetInfo(Localized("Failed to claim battle result for an unknown reason. If you think this is a server "
                             "fault, feel free to contact us!"))
          .HideBtnCancel()
          .Show();
  // With Cancel hidden, OK is the button that leads on, and it leaves the ended battle for the
  // campaign scene.
  popup->ContentGO()->GetComponent<AlertUI>()->OnButtonOKClickEvent.Add(LoadCampaign);
}

void GameTDManager::OnDestroy() {
  // The lookup is skipped while the application quits, when the audio object may already be torn
  // down.
  if (!GameData::SettingManager::IsApplicationQuitting()) {
    // The audio service outlives the scene; it is gone only when everything is torn down.
    if (auto* audio = engine::FindObjectOfType<Audio::AudioManager>(true)) audio->EndBattle();
  }
  // The test covers a scene that is destroyed before the map load was started.
  if (mapInstance.IsValid()) mapInstance.Release();
}

}  // namespace Palvex::TDBattle
