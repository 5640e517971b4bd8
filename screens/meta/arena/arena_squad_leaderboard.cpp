/*
 * Takes the player from a chosen squad to an arena fight. A battle click passes through
 * OnBtnBattleClick, UpdateSquad and StartNewBattle in that order, and the shared ArenaLeaderboard
 * record supplies the saved squad and the wait time and receives the opponent. The tutorial works
 * on the same two buttons by swapping their listeners: GuardUntilSquadIsFull takes the normal ones
 * away, and CheckTutorialStepStartBattle later gives the battle button its own back through
 * WireBattleButton.
 */
#include "screens/meta/arena/arena_squad_leaderboard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "api/startup/one_use_client.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/locale.h"
#include "engine/core/log.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_squad.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::GUI::Arena {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

GameData::VS::ArenaLeaderboard& Arena() { return LocalDataManager::Instance()->VSBattleManager.ArenaLeaderboard; }

}  // namespace

void ArenaSquadLeaderboard::Start() {
  engine::Ref<ArenaSquadLeaderboard> self(this);
  if (btnBack) {
    btnBack->onClick.AddListener(
        [self] {
          if (self) self->ClosePopup();
        },
        this);
  }
  WireBattleButton();
}

// Only adds a listener and removes none, so a caller that wires the button again must clear it
// first.
void ArenaSquadLeaderboard::WireBattleButton() {
  if (!btnBattle) return;
  btnBattle->onClick.AddListener(
      [self = engine::Ref<ArenaSquadLeaderboard>(this)] {
        if (self) self->OnBtnBattleClick();
      },
      this);
}

// The popup control sits above this component in the hierarchy; without one the call does nothing.
void ArenaSquadLeaderboard::ClosePopup() {
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
}

engine::Async ArenaSquadLeaderboard::OnBtnBattleClick() {
  if (CountSquadHeroes() < kSquadSize) {
    VSBattle::Lobby::ShowNotEnoughHeroes(engine::Localization::Get(kTextArrangeSquad));
    co_return;
  }
  // Raised before the first await, so that a quick second tap does not begin another start while
  // the squad is being saved.
  Palvex::Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide();
  co_await UpdateSquad();
  // The popup can be closed while the save is under way, and opponent is a member of it.
  if (!IsAlive()) co_return;
  (void)co_await StartNewBattle(opponent);
}

engine::Task<void> ArenaSquadLeaderboard::UpdateSquad() {
  std::vector<SquadPosition> squad = CurrentSquad();
  // An unchanged squad costs no request.
  if (IsSameSquad(squad, Arena().SquadPositions)) co_return;
  Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
  (void)co_await client->CreateSquad(std::move(squad));
}

// The opponent is taken by value, so it stays the same across the awaits whatever happens to the
// popup's own field.
engine::Task<int32_t> ArenaSquadLeaderboard::StartNewBattle(ArenaPlayerInfo attacked) {
  const engine::Ref<Kordan::Popup::PopupUICtrl> loading(VSBattle::Lobby::OpenBattleLoading());
  Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
  const auto notEnoughWait = static_cast<int32_t>(RestClient::Define::ErrorCode::NotEnoughWaitTime);
  RestClient::ArenaRestClient::Result<RestClient::Response::StartNewArenaBattle> response;
  // Counts only the refusals for waiting time. With kStartTries at 4, the first three raise tries
  // to 1, 2 and 3 and go round again; the fourth makes it 4, logs and returns. Each refusal is
  // followed by the delay, the last one included.
  for (int tries = 0;;) {
    // Read again for each try, because the wait may have run out during the delay.
    const bool isForced = !Arena().BattleWaitTime.IsZero();
    response = co_await client->StartNewArenaBattle(isForced, attacked.PlayerId);
    const int32_t code = response.Error ? response.Error->code : 0;
    // Every other answer, success or refusal, leaves the loop at once and is dealt with below.
    if (response.HttpStatusCode != 400 || code != notEnoughWait) break;
    co_await engine::Delay(kNotEnoughWaitRetryMilliseconds);
    if (++tries < kStartTries) continue;
    engine::Log::Error("Cannot call API for StartNewArenaBattle. Error code = " + std::to_string(code));
    // This path returns before FinishStart, so the loading popup has to be closed here.
    if (loading) loading->DestroyPopup();
    co_return response.HttpStatusCode;
  }
  const int32_t status = response.HttpStatusCode;
  if (status == 200) {
    // Stored before FinishStart, which goes on to the battle against this opponent.
    Arena().SetOpponent(attacked, Extension::ConvertData::Convert(response.Data->opponent_squad));
  }
  VSBattle::Lobby::FinishStart(Define::ModeFight::ArenaLeaderboard, *client.shared(), loading, status,
                               response.Error ? response.Error->code : 0);
  co_return status;
}

// ---- tutorial 11 ----

void ArenaSquadLeaderboard::AfterInit() { StartCoroutine(CheckTutorial()); }

engine::Routine ArenaSquadLeaderboard::CheckTutorial() {
  co_await engine::WaitForEndOfFrame{};
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  const int32_t arrange = Step(TutorialStep::FightArenaBatle_ClickHeroToArrangeSquad);
  // The step focuses the first hero outside the squad, so it is not queued when the pick list has
  // none.
  if (!tutorials.CheckStepIsValid(arrange) || notSquadHeroFrames.empty() || !notSquadHeroFrames.front()) co_return;
  engine::Ref<engine::Button> firstHero(notSquadHeroFrames.front()->Button());
  engine::Ref<ArenaSquadLeaderboard> self(this);
  // The showing is built by a callback at a later time, hence the captured reference to the
  // button. The last callback puts the guard on once the step closes.
  tutorials.AddStepToQueue(
      arrange,
      [firstHero](int32_t tutorialId, int32_t stepId) {
        return std::make_shared<Common::Tutorials::TutorialStepFocusRectByButtonShowing>(tutorialId, stepId,
                                                                                         firstHero.get());
      },
      {},
      [self](int32_t, int32_t, Kordan::Popup::PopupUICtrl*) {
        if (self) self->GuardUntilSquadIsFull();
      });
}

// Replaces the listeners of both buttons, so neither starting nor closing works from here on. The
// hero count is read at each click, not when the guard is set.
void ArenaSquadLeaderboard::GuardUntilSquadIsFull() {
  const auto guard = [self = engine::Ref<ArenaSquadLeaderboard>(this)] {
    if (self && self->CountSquadHeroes() < kSquadSize) {
      VSBattle::Lobby::QueueInstructionStep(Step(TutorialStep::FightArenaBatle_FillFullSquad));
    }
  };
  for (const engine::Ref<engine::Button>* button : {&btnBattle, &btnBack}) {
    if (!*button) continue;
    (*button)->onClick.RemoveAllListeners();
    (*button)->onClick.AddListener(guard, this);
  }
}

void ArenaSquadLeaderboard::AfterOnClickToAddSquad() { CheckTutorialStepStartBattle(); }

void ArenaSquadLeaderboard::CheckTutorialStepStartBattle() {
  const auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  if (startStepQueued || !tutorials.CheckTutIsInProgress(Define::Id(Define::Tutorial::FightArenaBatle)) ||
      CountSquadHeroes() != kSquadSize) {
    return;
  }
  // Set before queuing, so removing a hero and adding one again does not queue the step twice.
  startStepQueued = true;
  VSBattle::Lobby::QueueButtonFocusStep(Step(TutorialStep::FightArenaBatle_ClickToStartBattle), btnBattle,
                                        [self = engine::Ref<ArenaSquadLeaderboard>(this)](Kordan::Popup::PopupUICtrl*) {
                                          if (!self || !self->btnBattle) return;
                                          // Clearing first leaves a single listener. If the guard
                                          // was never put on, wiring alone would add a second
                                          // OnBtnBattleClick and one tap would run two starts.
                                          self->btnBattle->onClick.RemoveAllListeners();
                                          self->WireBattleButton();
                                        });
}

}  // namespace Palvex::GUI::Arena
