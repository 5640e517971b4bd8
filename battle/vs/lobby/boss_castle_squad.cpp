/*
 * Runs the screen where the player picks a castle, sees its boss and starts the fight. The member
 * bossCastleId is the castle on show, while the shared Progress() record holds the castle being
 * fought and its boss's remaining percent. Picking changes only the member; the record is written
 * by StartNewBattle, after the server has accepted the start. The battle click therefore runs in a
 * fixed order: local checks, saving the squad, then the start request.
 */
#include "battle/vs/lobby/boss_castle_squad.h"

#include "api/client/battle_rest_client.h"
#include "battle/vs/lobby/boss_castle_select.h"
#include "battle/vs/lobby/find_boss_castle_ticket.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/scene.h"
#include "foundation/popup/overlays.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle {

namespace {

using Define::TutorialStep;
using GameData::LocalDataManager;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }
constexpr int32_t kTicket = Define::Id(Define::Resource::BossCastleTicket);
// A percentage, like CurrentPercentHP, not a number of hit points.
constexpr int32_t kFullHP = 100;

// Returns a mutable reference into the shared local data, so an assignment through it is seen by
// the other readers of that record.
GameData::Data::BossCastleProgress& Progress() {
  return LocalDataManager::Instance()->VSBattleManager.BossCastle.Progress;
}

int32_t TicketsOf(int32_t bossCastleId) {
  return LocalDataManager::Instance()->VSBattleManager.GetDF_BossCastle(bossCastleId).Tickets;
}

}  // namespace

// The castle id is read first because ShowCastle and the opponent's squad below both depend on it.
void BossCastleSquad::Start() {
  bossCastleId = Progress().CurrentBossCastleId;
  ShowCastle();
  InitStatsAllUI();
  VSSquadOpponentMonsterHPUI::Init(LocalDataManager::Instance()->VSBattleManager.BattleVSFightSquadPositions,
                                   GetMonsterSquad(bossCastleId, Progress().CurrentPercentHP));

  // The battle and ticket handlers are coroutines that can outlast the screen, so their listeners
  // test this reference before they call into it.
  engine::Ref<BossCastleSquad> self(this);
  btnSelectBossCastle->onClick.AddListener([this] { OpenPicker(); }, this);
  btnBattle->onClick.AddListener([self] { if (self) self->OnBtnBattleClick(); }, this);
  btnBack->onClick.AddListener([] { engine::SceneManager::LoadScene(Define::Id(Define::SceneEnum::Home)); }, this);
  btnGetTicket->onClick.AddListener([self] { if (self) self->OnBtnGetTicketClick(); }, this);
}

void BossCastleSquad::ShowCastle() {
  textBossCastleName->SetText(BossCastleName(bossCastleId));
  textTicket->SetText(std::to_string(TicketsOf(bossCastleId)));
}

// Gives each monster of the castle the same percentage: two monsters at 40 make two elements, both
// at 40.
std::vector<GameData::Data::MonsterWithHPSquadElement> BossCastleSquad::GetMonsterSquad(int32_t bossCastleId,
                                                                                        int32_t currentPercentHp) {
  std::vector<MonsterWithHPSquadElement> squad;
  for (const auto& m : LocalDataManager::Instance()->VSBattleManager.GetDF_BossCastleMonster(bossCastleId).Monsters) {
    squad.push_back({m.MonsterId, m.Level, 1, currentPercentHp});
  }
  return squad;
}

void BossCastleSquad::OpenPicker() {
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder().SetCloseOnClickOutside().SetContentPrefab(kBossCastleSelectAddress).Show();
  auto* picker = popup->ContentGO()->GetComponent<BossCastleSelect>();
  // The picker gets the castle on show, which may differ from the one being fought, so its focus
  // matches what the player sees.
  picker->Init(bossCastleId);
  picker->OnBossCastleItemClick.Add([this](int32_t id) { OnBossCastleItemClick(id); }, this);
}

void BossCastleSquad::OnBossCastleItemClick(int32_t pickedBossCastleId) {
  if (pickedBossCastleId == bossCastleId) return;
  bossCastleId = pickedBossCastleId;
  ShowCastle();
  // With castle 7 being fought at 35 percent, picking 8 shows a boss at 100, and going back to 7
  // shows 35 again, because the stored percentage was not touched.
  const int32_t hp = bossCastleId == Progress().CurrentBossCastleId ? Progress().CurrentPercentHP : kFullHP;
  InitOpponentMonsterSquad(GetMonsterSquad(bossCastleId, hp));
}

void BossCastleSquad::InitStatsAllUI() { Lobby::ShowResourceBar(statsAllUI.get(), commonObsMng, {kTicket}); }

void BossCastleSquad::CheckTutorialStepStartBattle() {
  const auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  const int32_t clickBattle = Step(TutorialStep::BossCastle_ClickToStartBattle);
  // The introduction is queued only between its two marker steps: icon clicked, battle not yet
  // clicked. Once the battle step is done, the follow-up focus is queued instead. The steps are
  // queued in the order they are to be shown.
  if (tutorials.CheckTutorialProgress_StepsIsCompleted(Step(TutorialStep::BossCastle_ClickIconBossCastle)) &&
      !tutorials.CheckTutorialProgress_StepsIsCompleted(clickBattle)) {
    Lobby::QueueInstructionStep(Step(TutorialStep::BossCastle_Information1));
    Lobby::QueueInstructionStep(Step(TutorialStep::BossCastle_Information2));
    Lobby::QueueButtonFocusStep(clickBattle, btnBattle);
  } else if (tutorials.CheckTutorialProgress_StepsIsCompleted(clickBattle)) {
    Lobby::QueueButtonFocusStep(Step(TutorialStep::BossCastle_ClickToStartBattleAgain), btnBattle);
  }
}

engine::Async BossCastleSquad::OnBtnBattleClick() {
  engine::Ref<BossCastleSquad> self(this);
  if (CountSquadHeroes() < Lobby::kSquadSize) {
    Lobby::ShowNotEnoughHeroes();
    co_return;
  }
  // The cost is that of the castle on show. Owning exactly the cost is enough: with a cost of 2, 2
  // tickets pass and 1 opens the hint.
  if (Lobby::Owned(kTicket) < TicketsOf(bossCastleId)) {
    Kordan::Popup::PopupUIBuilder().SetCloseOnClickOutside().SetContentPrefab(GUI::kFindBossCastleTicketAddress).Show();
    co_return;
  }
  Common::Popup::PopupPreventClickManager::Instance()->ShowWithAutoHide();
  co_await UpdateBattleVSFightSquad();
  // The screen may have been destroyed while the squad was being saved; StartNewBattle reads a
  // member, so it must not be called then.
  if (!self) co_return;
  co_await StartNewBattle();
}

engine::Task<void> BossCastleSquad::StartNewBattle() {
  // The id is copied so that the request and the progress update name the same castle even if the
  // selection changes during the wait. After the wait only this copy and the shared record are
  // used, no member of the screen.
  const int32_t id = bossCastleId;
  const int32_t status = co_await Lobby::StartSquadFight<RestClient::Response::StartNewVSBattle>(
      Define::ModeFight::BossCastle,
      [id](RestClient::BattleRestClient& client) { return client.StartNewBossCastleBattle(id); });
  if (status != 200) co_return;
  // Another castle than the current one is fought from a full boss; written before the squad
  // battle, loading from the next frame on, wakes.
  if (id != Progress().CurrentBossCastleId) {
    // Fighting the current castle again skips this block, so a boss left at 35 percent stays at
    // 35.
    Progress().CurrentBossCastleId = id;
    Progress().CurrentPercentHP = kFullHP;
  }
}

engine::Async BossCastleSquad::OnBtnGetTicketClick() {
  co_await Lobby::OpenBuyOrWatch(kTicket, Lobby::kBossCastleTicketPlacement, &commonObsMng);
}

}  // namespace Palvex::VSBattle
