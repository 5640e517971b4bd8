/*
 * Builds the opponents tab: rows with an attack button, a wait countdown on those buttons, and the
 * path from a click to the squad popup. The opponents, the wait before a free attack and the
 * season status are read from the shared arena data at each use, so the list keeps no copy of its
 * own. Init or a refresh sizes the slots and starts the row routine, which starts the countdown
 * once the last row stands. A row's click goes through its battle component's event to the list,
 * which decides between opening the squad popup, a toast and a confirmation.
 */
#include "screens/meta/arena/arena_player_list.h"

#include <memory>
#include <utility>

#include "api/client/arena_rest_client.h"
#include "api/startup/one_use_client.h"
#include "battle/vs/lobby/squad_lobby_steps.h"
#include "engine/content/locale.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/meta/arena/addresses.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_squad_leaderboard.h"

namespace Palvex::GUI::Arena {

namespace {

using Define::TutorialStep;
using engine::Localization;
using GameData::LocalDataManager;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

GameData::VS::ArenaLeaderboard& Arena() { return LocalDataManager::Instance()->VSBattleManager.ArenaLeaderboard; }

// Read from the configuration at each call. A row keeps the value from its Awake for display,
// while the list reads it again when a click is checked.
int32_t ForcedAttackPrice() {
  return LocalDataManager::Instance()->SystemConfigMng.GetSystemConfigValueByKey<int32_t>(
      ArenaPlayerList::kForcedAttackDiamonds);
}

}  // namespace

// ---- ArenaPlayerDetailRow ----

void ArenaPlayerDetailRow::Init(const ArenaPlayerInfo& player, const ArenaRankInfo& rankInfo,
                                const std::vector<HeroSquadElement>& squad, int32_t power) {
  playerInfo = player;
  rank = rankInfo;
  members = squad;
  squadPower = power;
  // On a new row no frame exists yet, so this writes only the three texts; the frames get their
  // level and star from their own Init below. Frames are appended without removing earlier ones,
  // so Init is for a fresh row and SetData for a reused one.
  InitText();
  engine::Transform* parent = heroFrameContent ? heroFrameContent->transform() : transform();
  for (const HeroSquadElement& member : members) {
    auto* frame = engine::Instantiate<Common::HeroFrameSmall>(prfHeroFrameSmall, parent);
    frame->Init(member.Id, member.Level, member.Star, 0);
    frame->DisableButton();
    heroFrames.emplace_back(frame);
  }
}

void ArenaPlayerDetailRow::SetData(const ArenaPlayerInfo& player, const std::vector<HeroSquadElement>& squad,
                                   const ArenaRankInfo& rankInfo, int32_t power) {
  // Only the data and the frames change here. The rank, power and name on screen stay those of the
  // previous player until InitText is called, and the pictures wait for InitHeroFramesImg.
  playerInfo = player;
  members = squad;
  rank = rankInfo;
  squadPower = power;
  engine::Transform* parent = heroFrameContent ? heroFrameContent->transform() : transform();
  // Frames are added but not removed: with 3 frames and a squad of 5, two are made. A later squad
  // of 2 shows frames 0 and 1 and hides 2 to 4, which stay ready for a longer squad.
  while (heroFrames.size() < members.size()) {
    auto* frame = engine::Instantiate<Common::HeroFrameSmall>(prfHeroFrameSmall, parent);
    frame->DisableButton();
    heroFrames.emplace_back(frame);
  }
  for (size_t i = 0; i < heroFrames.size(); ++i) {
    if (!heroFrames[i]) continue;
    const bool shown = i < members.size();
    heroFrames[i]->gameObject()->SetActive(shown);
    if (shown) heroFrames[i]->SetData(members[i].Id, members[i].Level, members[i].Star, 0);
  }
}

void ArenaPlayerDetailRow::InitText() {
  if (textPlayerRank) textPlayerRank->SetText(std::to_string(rank.Rank));
  if (textPlayerPower) textPlayerPower->SetText(std::to_string(squadPower));
  if (textPlayerName) textPlayerName->SetText(playerInfo.Name);
  // Bounded by both sizes, because hidden frames may outnumber the members and, during Init, the
  // members are there before the frames.
  for (size_t i = 0; i < heroFrames.size() && i < members.size(); ++i) {
    if (heroFrames[i]) heroFrames[i]->InitText();
  }
}

void ArenaPlayerDetailRow::ReleaseHeroFramesImgAsset() {
  // Goes through the hidden frames too, since they may still hold pictures from a longer squad.
  // InitHeroFramesImg loads only those with a member.
  for (const auto& frame : heroFrames) {
    if (!frame) continue;
    frame->SetImgNone();
    frame->ReleaseAsset();
  }
}

void ArenaPlayerDetailRow::InitHeroFramesImg() {
  for (size_t i = 0; i < heroFrames.size() && i < members.size(); ++i) {
    if (heroFrames[i]) heroFrames[i]->InitImg();
  }
}

// ---- ArenaPlayerDetailRowBattle ----

void ArenaPlayerDetailRowBattle::Awake() {
  // The price and the cost part must be in place before SetBtn, which uses both. The button then
  // starts in its free form, and the countdown changes it later if a wait runs.
  forcedPrice = ForcedAttackPrice();
  if (btnBattle) withResource = btnBattle->GetComponent<Common::ButtonWithResource>();
  SetBtn(false, Localization::Get(kTextAttack));
}

void ArenaPlayerDetailRowBattle::Start() {
  if (!btnBattle) return;
  btnBattle->onClick.AddListener(
      [self = engine::Ref<ArenaPlayerDetailRowBattle>(this)] {
        if (!self) return;
        // The row is looked up at the click, not when the listener is added, so the event carries
        // the player and squad the row holds at that moment.
        auto* row = self->GetComponent<ArenaPlayerDetailRow>();
        if (!row) return;
        self->OnClickBattleEvent.Invoke(row->PlayerInfo(), row->squad(), row->SquadPower(), self->isWaitCountdown);
      },
      this);
}

void ArenaPlayerDetailRowBattle::OnDestroy() { OnClickBattleEvent.RemoveAll(); }

void ArenaPlayerDetailRowBattle::SetBtn(bool waiting, const std::string& text) {
  // Stored before the null checks, because a click reports this flag and the list uses it to
  // choose the free or the paid path, even when the button has no cost part.
  isWaitCountdown = waiting;
  if (btnText) btnText->SetText(text);
  if (!withResource) return;
  withResource->SetIsEnableResource(waiting);
  if (waiting) withResource->SetTextAmount(forcedPrice);
}

void ArenaPlayerDetailRowBattle::DisableBtn() {
  if (btnBattle) btnBattle->SetInteractable(false);
}

void ArenaPlayerDetailRowBattle::EnableBtn() {
  if (btnBattle) btnBattle->SetInteractable(true);
}

// ---- ArenaPlayerList ----

void ArenaPlayerList::SetTextArenaClose(const std::string& text) {
  if (textArenaClose) textArenaClose->SetText(text);
}

void ArenaPlayerList::SetIsArenaClose(bool value) {
  isArenaClose = value;
  if (arenaCloseNoticeGoj) arenaCloseNoticeGoj->SetActive(value);
  if (btnRefresh) btnRefresh->gameObject()->SetActive(!value);
}

engine::Task<void> ArenaPlayerList::Init() {
  if (Arena().ArenaProgress.Status == ArenaPanel::kClosed) {
    // Both routines work on the rows, so they are stopped before the rows are destroyed. The
    // blocker is lowered here because this path does not reach CheckTutorial.
    StopInitRowRt();
    StopCountdownRt();
    DestroyRows();
    SetIsArenaClose(true);
    ReleaseBlocker();
    co_return;
  }
  SetIsArenaClose(false);
  // Opponents already held are shown again without a request. After a request only the status code
  // is looked at; the opponents are then read from the shared arena data.
  if (Arena().PotentialOpponents.empty()) {
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    const auto response = co_await client->RefreshOpponent();
    // The tab can be destroyed while the request runs, so no member may be touched before this
    // check. The blocker needs no care here, as OnDestroy lowers it.
    if (!IsAlive()) co_return;
    if (response.HttpStatusCode != 200) {
      WireRefresh();
      ReleaseBlocker();
      co_return;
    }
  }
  // The slots must be sized before the routine starts, since it makes no more rows than there are
  // slots. With no opponent the routine still runs through to CheckTutorial, which lowers the
  // blocker.
  playerDetailRows.assign(Arena().PotentialOpponents.size(), {});
  RestartInitRowRt();
  WireRefresh();
}

void ArenaPlayerList::WireRefresh() {
  // Init can run more than once on the same tab; without the flag each run would add a listener
  // and one tap would send several requests.
  if (refreshWired || !btnRefresh) return;
  refreshWired = true;
  btnRefresh->onClick.AddListener(
      [self = engine::Ref<ArenaPlayerList>(this)] {
        if (self) self->OnBtnRefreshClick();
      },
      this);
}

engine::Async ArenaPlayerList::OnBtnRefreshClick() {
  Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
  const auto response = co_await client->RefreshOpponent();
  // Nothing is touched before success, so a refused refresh leaves the old rows and their
  // countdown running.
  if (!IsAlive() || response.HttpStatusCode != 200) co_return;
  StopCountdownRt();
  // An unfinished build is stopped only in RestartInitRowRt, but nothing suspends between here and
  // there, so it cannot put an old opponent into the new slots.
  DestroyRows();
  playerDetailRows.assign(Arena().PotentialOpponents.size(), {});
  RestartInitRowRt();
}

void ArenaPlayerList::RestartInitRowRt() {
  StopInitRowRt();
  initRowsRt = StartCoroutine(InitRows(Arena().PotentialOpponents));
}

void ArenaPlayerList::StopInitRowRt() {
  if (initRowsRt.IsRunning()) StopCoroutine(initRowsRt);
  initRowsRt = {};
}

// Takes the opponents by value, so a change to the shared list during the build does not affect
// the rows being made. The wait also follows the last row: with 4 opponents the rows come at about
// 0, 0.15, 0.3 and 0.45 s, and the buttons become usable at about 0.6 s.
engine::Routine ArenaPlayerList::InitRows(std::vector<GameData::Data::ArenaPotentialOpponent> opponents) {
  engine::Transform* parent = gojContent ? gojContent->transform() : transform();
  engine::Ref<ArenaPlayerList> self(this);
  for (size_t i = 0; i < opponents.size() && i < playerDetailRows.size(); ++i) {
    const auto& opponent = opponents[i];
    engine::GameObject* object = engine::Instantiate(prfPlayerDetailRow, parent);
    Common::AnimShowUI::AnimItemsGrid2ShowUI(object).Show();
    auto* row = object->GetComponent<ArenaPlayerDetailRow>();
    row->Init(opponent.Opponent, opponent.RankInfo, opponent.Squad, opponent.Power);
    if (auto* battle = object->GetComponent<ArenaPlayerDetailRowBattle>()) {
      battle->DisableBtn();
      battle->OnClickBattleEvent.Add(
          [self](ArenaPlayerInfo player, std::vector<HeroSquadElement> squad, int32_t power, bool waiting) {
            if (self) self->OnClickBattleBtn(player, squad, power, waiting);
          },
          this);
    }
    playerDetailRows[i] = row;
    co_await engine::WaitForSeconds(kRowSeconds);
  }
  CheckTutorial();
  // The zero check matters: the countdown's first pass puts the buttons in the waiting form
  // without looking at the time left, so starting it at zero would show a price for a free attack.
  if (!Arena().BattleWaitTime.IsZero()) RestartCountdownRt();
  EnableUIButtonAttack();
}

// Skips slots whose row is not made yet and rows already destroyed, so it can be called in the
// middle of a build.
template <class F>
void ArenaPlayerList::ForEachButton(F action) {
  for (const auto& row : playerDetailRows) {
    if (!row) continue;
    if (auto* battle = row->GetComponent<ArenaPlayerDetailRowBattle>()) action(*battle);
  }
}

void ArenaPlayerList::EnableUIButtonAttack() {
  ForEachButton([](ArenaPlayerDetailRowBattle& battle) { battle.EnableBtn(); });
}

void ArenaPlayerList::DestroyRows() {
  for (const auto& row : playerDetailRows) {
    if (row) engine::Destroy(row->gameObject());
  }
  playerDetailRows.clear();
}

void ArenaPlayerList::RestartCountdownRt() {
  StopCountdownRt();
  countdownRt = StartCoroutine(CountdownRt());
}

void ArenaPlayerList::StopCountdownRt() {
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  countdownRt = {};
}

engine::Routine ArenaPlayerList::CountdownRt() {
  while (true) {
    SetTimeCountdownOnUIButton();
    // Zero is read before the pause, so the final time stays visible for a second. If a pass at 3
    // s is the first to find zero, the buttons turn free at about 4 s.
    const bool zero = Arena().BattleWaitTime.IsZero();
    co_await engine::WaitForSecondsRealtime(1);
    if (zero) {
      CountdownZero();
      co_return;
    }
  }
}

// Reached from the countdown's last step and from regained focus. Stopping the routine first
// leaves no later pass that could put the waiting form back.
void ArenaPlayerList::CountdownZero() {
  StopCountdownRt();
  const std::string attack = Localization::Get(ArenaPlayerDetailRowBattle::kTextAttack);
  ForEachButton([&](ArenaPlayerDetailRowBattle& battle) { battle.SetBtn(false, attack); });
}

void ArenaPlayerList::SetTimeCountdownOnUIButton() {
  const std::string left = Arena().BattleWaitTime.TimeStrCountdownUntilZero();
  ForEachButton([&](ArenaPlayerDetailRowBattle& battle) { battle.SetBtn(true, left); });
}

void ArenaPlayerList::OnApplicationFocus(bool focused) {
  if (!focused || isArenaClose) return;
  if (Arena().BattleWaitTime.IsZero()) {
    // Runs even with no countdown going; it then only writes the free form again. With time left,
    // the buttons are rewritten only if the countdown runs, so rows still being built keep their
    // first form.
    CountdownZero();
  } else if (countdownRt.IsRunning()) {
    SetTimeCountdownOnUIButton();
  }
}

// The button's form at the click decides, not the timer: during the last second at zero a click
// still takes the paid path.
void ArenaPlayerList::OnClickBattleBtn(const ArenaPlayerInfo& opponentPlayerInfo,
                                       const std::vector<HeroSquadElement>& opponentSquad, int32_t opponentPower,
                                       bool isWaitCountdown) {
  if (!isWaitCountdown) {
    OpenArenaSquad(opponentPlayerInfo, opponentSquad, opponentPower);
    return;
  }
  const auto& resources = LocalDataManager::Instance()->ResourceMng;
  const int32_t diamond = Define::Id(Define::Resource::Diamond);
  // Owning exactly the price is enough: at a price of 50, 50 diamonds lead to the confirmation and
  // 49 to the toast.
  if (resources.GetOwnedResource(diamond, 0).Amount < ForcedAttackPrice()) {
    Common::Popup::MessageErrorPopupBuilder().SetMessage(resources.GetMsgDontHaveEnoughResource(diamond)).Show();
    return;
  }
  Kordan::Popup::PopupUICtrl* alert = Common::Popup::AlertPopupBuilder()
                                          .SetTitle(Localization::Get(kTextForceAttack))
                                          .SetInfo(Localization::Get(kTextDiamondsConsumed))
                                          .SetOkText(Localization::Get(kTextContinue))
                                          .Show();
  // The list or the alert may be gone when the button is pressed, so both are held as references
  // that are checked first. The opponent's data is captured by copy, because a refresh or a
  // closing season may destroy the row meanwhile.
  engine::Ref<Kordan::Popup::PopupUICtrl> shell(alert);
  alert->ContentGO()->GetComponent<Common::Popup::AlertUI>()->OnButtonOKClickEvent.Add(
      [self = engine::Ref<ArenaPlayerList>(this), shell, opponentPlayerInfo, opponentSquad, opponentPower] {
        if (self) self->OpenArenaSquad(opponentPlayerInfo, opponentSquad, opponentPower);
        if (shell) shell->DestroyPopup();
      });
}

void ArenaPlayerList::OpenArenaSquad(const ArenaPlayerInfo& opponent,
                                     const std::vector<HeroSquadElement>& opponentSquad, int32_t opponentPower) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kArenaSquadAddress).Show();
  auto* squad = popup->ContentGO()->GetComponent<ArenaSquadLeaderboard>();
  squad->SetOpponent(opponent);
  squad->Init(Arena().SquadPositions, opponentSquad, opponentPower);
}

// Static and based on shared tutorial data alone, so it can be asked before a list exists, when
// the blocker has to be raised ahead of the tab's content.
bool ArenaPlayerList::TutorialStepDue() {
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  return tutorials.CheckTutIsInProgress(Define::Id(Define::Tutorial::FightArenaBatle)) &&
         !tutorials.CheckTutorialProgress_StepsIsCompleted(Step(TutorialStep::FightArenaBatle_ClickToStartBattle)) &&
         tutorials.CheckStepIsValid(Step(TutorialStep::FightArenaBatle_ClickBattleWithAnotherPlayer));
}

void ArenaPlayerList::CheckTutorial() {
  const int32_t battleWithPlayer = Step(TutorialStep::FightArenaBatle_ClickBattleWithAnotherPlayer);
  // Runs after the build because the focus needs the first row's button. The step is queued before
  // the blocker is lowered, and the blocker is lowered even when no step is due or no row exists.
  if (TutorialStepDue() && !playerDetailRows.empty() && playerDetailRows.front()) {
    if (auto* battle = playerDetailRows.front()->GetComponent<ArenaPlayerDetailRowBattle>()) {
      VSBattle::Lobby::QueueButtonFocusStep(battleWithPlayer, battle->btnBattle);
    }
  }
  ReleaseBlocker();
}

void ArenaPlayerList::ReleaseBlocker() {
  if (!holdsBlocker) return;
  // Cleared before hiding, so the several paths that end here give at most one Hide per hold. A
  // second one could undo a raise made by other code, such as the panel's season refresh.
  holdsBlocker = false;
  if (auto* blocker = Palvex::Common::Popup::PopupPreventClickManager::Instance()) blocker->Hide();
}

void ArenaPlayerList::OnDestroy() { ReleaseBlocker(); }

}  // namespace Palvex::GUI::Arena
