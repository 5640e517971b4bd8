/*
 * Runs the arena lobby: a rank header, five tabs that share one content slot, and the season
 * countdown. FirstFrame loads the opponents tab and the rank together, or starts with a refresh if
 * the countdown already stands at zero; later tab changes go through LoadTab. The slot is
 * oloadContent, and filling it releases what it held. The countdown routine rewrites the time
 * texts and, at zero, hands over to CountdownZero, which fetches the new season state, reloads
 * what depends on it and starts the countdown again.
 */
#include "screens/meta/arena/arena_panel.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/overlays.h"
#include "gamedata/core/convert_each.h"
#include "gamedata/core/text_format.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "screens/meta/arena/arena_history.h"
#include "screens/meta/arena/arena_leaderboard.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/arena/arena_rank_reward.h"

namespace Palvex::GUI::Arena {

namespace {

using engine::Localization;
using GameData::LocalDataManager;
namespace AnimShowUI = Common::AnimShowUI;

GameData::VS::ArenaLeaderboard& Arena() { return LocalDataManager::Instance()->VSBattleManager.ArenaLeaderboard; }

Palvex::Common::Popup::PopupPreventClickManager* Blocker() {
  return Palvex::Common::Popup::PopupPreventClickManager::Instance();
}

// Two digits at least ("03", "00", "120", "-1").
std::string TwoDigits(int32_t value) {
  // Padding works on the digits alone and the sign goes in front afterwards, so 3 gives "03" and
  // -1 gives "-01".
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetShown(const engine::Component* part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

}  // namespace

// The rank change stays hidden until GetRealTimeRank has an answer to show.
void ArenaPanel::Awake() {
  SetShown(imageUp.get(), false);
  SetShown(imageDown.get(), false);
  SetShown(textUpDown.get(), false);
}

void ArenaPanel::Start() {
  // The task is kept because OnApplicationFocus uses its validity to tell whether Start has run.
  firstFrame = FirstFrame();
  engine::Forget(firstFrame);
}

engine::Task<void> ArenaPanel::FirstFrame() {
  AnimationShowUI();
  DoFadeContent();
  InitStatsAllUI();
  if (rewardNotice) rewardNotice->SetNoticeCtrl(std::make_shared<Common::Notice::ArenaRewardNotice>());
  // A failed opening is held back until the end, so the tab listener and the notice are set up in
  // that case too. Without this, the tabs would not react after one failed request.
  std::exception_ptr failure;
  try {
    if (Arena().ArenaProgress.TimeUntilNextChange.IsZero()) {
      // CountdownZero fetches the rank, loads the active opponents tab and starts the countdown
      // itself, so this branch does none of that.
      co_await CountdownZero();
    } else {
      StartCountdownRt();
      std::vector<engine::Task<void>> opening;
      // Both tasks are created before the wait, so neither request has to follow the other.
      opening.push_back(GetRealTimeRank());
      opening.push_back(LoadPotentialOpponent());
      co_await engine::WhenAll(std::move(opening));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!IsAlive()) co_return;
  if (menu) {
    // Added after the opening load, so a tab change before this point starts no load.
    menu->OnActiveItemChangeEvent.Add(
        [self = engine::Ref<ArenaPanel>(this)](int32_t index) {
          if (self) engine::Forget(self->LoadTab(index));
        },
        this);
  }
  CheckNotice();
  if (failure) std::rethrow_exception(failure);
}

void ArenaPanel::AnimationShowUI() {
  if (gojPanelTitle) AnimShowUI::AnimTitlePanelShowUI(gojPanelTitle.get()).Show();
  if (btnBack) AnimShowUI::AnimButtonBackShowUI(btnBack.get()).Show();
  if (btnHome) AnimShowUI::AnimButtonHomeShowUI(btnHome.get()).Show();
  if (menu) AnimShowUI::AnimFilterShowUI(menu->gameObject()).Show();
}

void ArenaPanel::DoFadeContent() {
  if (!gojContent) return;
  auto* group = gojContent->GetComponent<engine::CanvasGroup>();
  if (!group) return;
  // Ends a fade still running from an earlier tab change, which would otherwise work against the
  // new one on the same group.
  engine::tween::Kill(group);
  group->SetAlpha(0);
  engine::tween::Fade(group, 1, kContentFadeSeconds).SetLink(gojContent.get());
}

void ArenaPanel::InitStatsAllUI() {
  if (!statsAllUI) return;
  statsAllUI->Instantiate(
      {LocalDataManager::Instance()->ResourceMng.GetOwnedResource(Define::Id(Define::Resource::Diamond), 0)});
  commonObsMng.AddResourcesChangeObserver(statsAllUI.get());
  AnimShowUI::AnimStatsAllShowUI(statsAllUI->gameObject()).Show();
}

void ArenaPanel::CheckNotice() {
  if (rewardNotice) rewardNotice->CheckNotice();
}

engine::GameObject* ArenaPanel::Content() const { return oloadContent.IsValid() ? oloadContent.Result() : nullptr; }

// ---- tabs ----

engine::Task<void> ArenaPanel::LoadTab(int32_t index) {
  // Loads can overlap, as a season refresh may reload the opponents tab while a tab load is still
  // running. The count keeps the menu locked until the last one ends: with two running, the first
  // to finish brings it to 1 and the second to 0, which unlocks.
  ++tabLoadsInFlight;
  if (menu) menu->DisableChangeTab = true;
  DoFadeContent();
  // Kept instead of thrown on, so the count goes down and the menu is unlocked after a failed load
  // as well.
  std::exception_ptr failure;
  try {
    co_await LoadTabContent(index);
  } catch (...) {
    failure = std::current_exception();
  }
  if (--tabLoadsInFlight == 0 && menu) menu->DisableChangeTab = false;
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> ArenaPanel::LoadTabContent(int32_t index) {
  // Empties the slot before the new tab's requests, so the old content does not stay on screen
  // under the new tab while the server answers.
  if (oloadContent.IsValid()) oloadContent.Release();
  switch (index) {
    case kOpponents:
      co_await LoadPotentialOpponent();
      break;
    case kDefenseLogs:
      co_await LoadDefenseLogs();
      break;
    case kAttackLogs:
      co_await LoadAttackLogs();
      break;
    case kLeaderboard:
      co_await LoadLeaderboard();
      break;
    case kRankRewards:
      co_await LoadReward();
      break;
    default:
      break;
  }
}

engine::Task<engine::GameObject*> ArenaPanel::CreateContent(const std::string& address) {
  // Repeated here because FirstFrame reaches this method without passing through LoadTabContent.
  if (oloadContent.IsValid()) oloadContent.Release();
  const auto handle = engine::Assets::InstantiateAsync(address, gojContent ? gojContent->transform() : transform());
  // Stored before the wait, so a later load or OnDestroy can release the content while it is still
  // being made. The local handle stays tied to this load and shows afterwards whether that
  // happened.
  oloadContent = handle;
  engine::GameObject* content = co_await handle;
  // Gone meanwhile: the screen, or this content replaced by a later tab's.
  if (!IsAlive() || !handle.IsValid()) co_return nullptr;
  co_return content;
}

engine::Task<void> ArenaPanel::LoadPotentialOpponent() {
  // When the tutorial step is due, input is blocked from before the content exists. This method
  // must then either hide the blocker on its early exits or pass the duty on to the list.
  const bool holdBlocker = ArenaPlayerList::TutorialStepDue();
  if (holdBlocker) Blocker()->Show();
  engine::GameObject* content = nullptr;
  try {
    content = co_await CreateContent(refArenaPlayerList);
  } catch (...) {
    if (holdBlocker) Blocker()->Hide();
    throw;
  }
  engine::Ref<ArenaPlayerList> list(content ? content->GetComponent<ArenaPlayerList>() : nullptr);
  // Also reached when the panel closed or another load took the slot, since CreateContent then
  // returns null.
  if (!list) {
    if (holdBlocker) Blocker()->Hide();
    co_return;
  }
  // From here the list is responsible for the blocker, so the code below does not hide it.
  if (holdBlocker) list->HoldBlockerUntilReady();
  co_await list->Init();
  // The Ref is tested again because the list can be destroyed while its Init waits.
  if (list && Arena().ArenaProgress.Status == kClosed) list->SetTextArenaClose(ClosedNotice());
}

engine::Task<void> ArenaPanel::LoadDefenseLogs() {
  // Both log tabs use the same content; the Init method called on it decides which logs it shows.
  engine::GameObject* content = co_await CreateContent(refArenaHistory);
  if (auto* history = content ? content->GetComponent<ArenaHistory>() : nullptr) co_await history->InitDefenseLog();
}

engine::Task<void> ArenaPanel::LoadAttackLogs() {
  engine::GameObject* content = co_await CreateContent(refArenaHistory);
  if (auto* history = content ? content->GetComponent<ArenaHistory>() : nullptr) co_await history->InitAttackLog();
}

engine::Task<void> ArenaPanel::LoadLeaderboard() {
  std::vector<GameData::Data::TopPlayer> players;
  {
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    const auto response = co_await client->GetTopPlayer();
    // A refusal returns before any content is made, so the tab stays empty.
    if (response.HttpStatusCode != 200 || !IsAlive()) co_return;
    players = GameData::ConvertEach<GameData::Data::TopPlayer>(response.Data.players);
  }
  // Sorted before the hand-over, because the leaderboard's cells pass the squad on in the order
  // they receive it.
  for (auto& player : players) GameData::Data::SortSquadByPosition(player.Squad);
  engine::GameObject* content = co_await CreateContent(refArenaLeaderboard);
  if (auto* leaderboard = content ? content->GetComponent<ArenaLeaderboard>() : nullptr) {
    leaderboard->Init(std::move(players));
  }
}

engine::Task<void> ArenaPanel::LoadReward() {
  engine::GameObject* content = co_await CreateContent(refArenaReward);
  if (auto* reward = content ? content->GetComponent<ArenaRankReward>() : nullptr) {
    // Passes the rank from the last successful GetRealTimeRank and does not ask for it again.
    co_await reward->Init(realtimeRankInfo);
  }
}

// ---- header ----

engine::Task<void> ArenaPanel::GetRealTimeRank() {
  Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
  const auto response = co_await client->GetRealtimeRankInfo();
  // On a refusal the header and the stored rank stay as they were.
  if (response.HttpStatusCode != 200 || !IsAlive()) co_return;
  realtimeRankInfo = GameData::Data::ArenaRankInfo(response.Data.rank_info);
  // A rank of 0 or less counts as unranked and hides the rank number with its picture. The score
  // is shown either way.
  const bool ranked = realtimeRankInfo.Rank > 0;
  SetShown(imageRanking.get(), ranked);
  SetShown(textRanking.get(), ranked);
  if (ranked) SetText(textRanking, std::to_string(realtimeRankInfo.Rank));
  SetText(textTotalPoint, std::to_string(realtimeRankInfo.Score));
  const int32_t updown = response.Data.updown;
  SetShown(imageUp.get(), updown > 0);
  SetShown(imageDown.get(), updown < 0);
  SetShown(textUpDown.get(), updown != 0);
  // The sign is kept here, unlike in the leaderboard cells: a fall of 3 reads "-3" beside the down
  // arrow.
  if (updown != 0) SetText(textUpDown, std::to_string(updown));
}

// ---- season countdown ----

void ArenaPanel::StartCountdownRt() {
  // Stopping first keeps a single countdown routine running, however often this is called.
  StopCountdownRt();
  countdownRt = StartCoroutine(CountdownRt());
}

void ArenaPanel::StopCountdownRt() {
  if (countdownRt.IsRunning()) StopCoroutine(countdownRt);
  countdownRt = {};
}

engine::Routine ArenaPanel::CountdownRt() {
  while (true) {
    SetTextCountdown();
    // Read before the wait, so the pass that finds zero has already written it to the labels. It
    // then waits the retry delay instead of the usual second and starts the refresh.
    const bool zero = Arena().ArenaProgress.TimeUntilNextChange.IsZero();
    co_await engine::WaitForSecondsRealtime(zero ? boundaryRetrySeconds : 1);
    if (zero) {
      engine::Forget(CountdownZero());
      // This routine ends here, and CountdownZero starts a fresh one when it is done. If a refresh
      // is already running, the new call returns at once and the running one restarts the
      // countdown.
      co_return;
    }
  }
}

void ArenaPanel::SetTextCountdown() {
  const auto& progress = Arena().ArenaProgress;
  // Any status other than kOpen gets the "opens in" text.
  SetText(textArenaCloseOpenIn, Localization::Get(progress.Status == kOpen ? kTextCloseIn : kTextOpenIn));
  const auto& left = progress.TimeUntilNextChange;
  SetText(textProgressDays, TwoDigits(left.TimeDays()));
  SetText(textProgressHours, TwoDigits(left.TimeHours()));
  SetText(textProgressMins, TwoDigits(left.TimeMinutes()));
  SetText(textProgressSecs, TwoDigits(left.TimeSeconds()));
  // The closed notice contains the remaining time too, so it is rewritten along with the countdown
  // labels.
  WriteClosedNotice();
}

std::string ArenaPanel::ClosedNotice() const {
  return Localization::Get(kTextArenaClosed) + "\n" +
         GameData::FormatText(Localization::Get(kTextReopenedIn),
                              {Arena().ArenaProgress.TimeUntilNextChange.TimeStrCountdownUntilZero()});
}

void ArenaPanel::WriteClosedNotice() {
  // The slot is shared by all tabs, so the notice is written only while the opponents tab is
  // active and its content carries the list.
  if (!menu || menu->ActiveIndex() != kOpponents) return;
  engine::GameObject* content = Content();
  if (auto* list = content ? content->GetComponent<ArenaPlayerList>() : nullptr)
    list->SetTextArenaClose(ClosedNotice());
}

engine::Task<void> ArenaPanel::CountdownZero() {
  // The first frame, the countdown and a return of focus can all call this. The flag lets one
  // refresh run at a time, which also keeps the blocker's Show and Hide paired.
  if (refreshInFlight) co_return;
  refreshInFlight = true;
  Blocker()->Show();
  // Stopped for the length of the refresh, so the old countdown cannot reach zero again meanwhile.
  StopCountdownRt();
  std::exception_ptr failure;
  try {
    co_await RefreshAtBoundary();
  } catch (...) {
    failure = std::current_exception();
  }
  refreshInFlight = false;
  if (IsAlive()) {
    // Success is judged by the countdown, not by the exception: if the new time arrived and a
    // later step threw, the retry delay is still reset.
    if (Arena().ArenaProgress.TimeUntilNextChange.IsZero()) {
      // The first retry after a second, then each one twice as late as the one before.
      boundaryRetrySeconds = ++boundaryFailures == 1 ? 1 : std::min(boundaryRetrySeconds * 2, kMaxBoundaryRetrySeconds);
    } else {
      boundaryFailures = 0;
      boundaryRetrySeconds = 1;
    }
    StartCountdownRt();
  }
  // Outside the IsAlive test, because the blocker is shared and would stay up if the panel closed
  // during the refresh.
  Blocker()->Hide();
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> ArenaPanel::RefreshAtBoundary() {
  {
    // The answers are not read here; CountdownZero and the countdown labels look at the shared
    // arena progress afterwards.
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    (void)co_await client->GetArenaProgress();
    (void)co_await client->GetRewardClaimStatus();
  }
  co_await GetRealTimeRank();
  if (!IsAlive()) co_return;
  // Other tabs keep their content. The opponents tab goes through LoadTab, so the menu is locked
  // during the reload.
  if (menu && menu->ActiveIndex() == kOpponents) co_await LoadTab(kOpponents);
  if (!IsAlive()) co_return;
  // Comes after the claim status request, so the notice is checked against the new state.
  CheckNotice();
}

void ArenaPanel::OnApplicationFocus(bool focused) {
  // Focus can arrive before Start, when there is no countdown to update yet.
  if (!focused || !firstFrame.IsValid()) return;
  if (Arena().ArenaProgress.TimeUntilNextChange.IsZero()) {
    engine::Forget(CountdownZero());
  } else {
    // Brings the labels up to date at once instead of at the next tick.
    SetTextCountdown();
  }
}

void ArenaPanel::OnDestroy() {
  StopCountdownRt();
  // Also covers content that is still loading; CreateContent then finds the panel gone and returns
  // null.
  if (oloadContent.IsValid()) oloadContent.Release();
}

}  // namespace Palvex::GUI::Arena
