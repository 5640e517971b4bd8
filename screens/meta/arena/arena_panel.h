// ArenaPanel: the screen of the arena scene (Arena, build index 9), opened from home and after an
// arena fight. A header with the player's real-time rank, score and rank change, the resource bar
// (the diamonds owned at opening), the season countdown ("Close in" while the season is open,
// "Open in" otherwise, days, hours, minutes, seconds), a tab bar of five tabs shown one at a time
// in a content holder (0 opponents, 1 defence logs, 2 attack logs, 3 leaderboard, 4 rank
// rewards), and the rank rewards' red dot (ArenaRewardNotice).
//
//  - First frame, in order: the entrances and the content's fade; the bar; the red dot bound.
//    With the season's countdown at zero (the first opening of a run) the season-boundary refresh,
//    which loads tab 0; otherwise the countdown starts and the rank and tab 0 load together. Only
//    then is the tab bar connected, and the red dot checked.
//  - A tab: the tab bar ignores taps until the load ends, however it ends (an exception
//    included); the content fades in again; the content shown before goes; the new one is made
//    under the holder and set up. The leaderboard's players are fetched first (a refusal leaves
//    the tab empty), each squad ordered by position. The rank rewards get the rank of the last
//    rank fetch that succeeded (0 before any).
//  - Tab 0 while tutorial 11 is in progress, its step 71 not done and step 68 valid: the input
//    blocker is raised before the content is made and handed to the opponents tab, which lowers
//    it (arena_player_list.h); should the content not be made, it is lowered here.
//  - The closed season ("closed"): the opponents tab shows "Arena is now closed for resetting
//    scores & ranks", a line break and "Will be reopened in {0}" with the countdown, rewritten
//    every second.
//  - Rank header: a refusal changes nothing; on 200 the badge and rank only from rank 1 up, the
//    score always, the up arrow with the change above 0, the down arrow with the signed change
//    below 0, neither at 0.
//  - Countdown (real time, once a second). When it reaches zero, after a second showing zero, the
//    season-boundary refresh: under the input blocker (lowered however it ends), the season and
//    the claim status asked for, then the rank; tab 0 rebuilt when shown; the red dot checked; a
//    new countdown. One refresh runs at a time and one countdown: a refresh asked for during
//    another is dropped, and a new countdown stops the one before. While the season stays at zero
//    after a refresh (its fetch refused), the next refresh waits twice as long as the one before
//    (1, 2, 4 ... up to 60 s), back to 1 s once a season comes.
//  - Regaining focus: at zero the refresh at once; otherwise the countdown texts rewritten.
//  - Destroyed with the scene: the tab content goes; the tweens of its tree go with their objects.
// Server failures are the server connection's to show. Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/gui/widgets.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/stats_ui.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace Palvex::GUI::Arena {

class ArenaPanel : public engine::Component {
 public:
  enum Tab : int32_t { kOpponents = 0, kDefenseLogs = 1, kAttackLogs = 2, kLeaderboard = 3, kRankRewards = 4 };

  static constexpr float kContentFadeSeconds = 0.5f;
  static constexpr float kMaxBoundaryRetrySeconds = 60;
  static constexpr const char* kOpen = "open";
  static constexpr const char* kClosed = "closed";
  static constexpr const char* kTextCloseIn = "Close in";
  static constexpr const char* kTextOpenIn = "Open in";
  static constexpr const char* kTextArenaClosed = "Arena is now closed for resetting scores & ranks";
  static constexpr const char* kTextReopenedIn = "Will be reopened in {0}";

  // Set in the content.
  engine::Ref<engine::Text> textArenaCloseOpenIn;
  engine::Ref<engine::Text> textProgressDays;
  engine::Ref<engine::Text> textProgressHours;
  engine::Ref<engine::Text> textProgressMins;
  engine::Ref<engine::Text> textProgressSecs;
  engine::Ref<engine::GameObject> gojPanelTitle;
  engine::Ref<engine::Image> imageRanking;
  engine::Ref<engine::Text> textRanking;
  engine::Ref<engine::Text> textTotalPoint;
  engine::Ref<engine::Image> imageUp;
  engine::Ref<engine::Image> imageDown;
  engine::Ref<engine::Text> textUpDown;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<Common::FilterMenu1> menu;
  // Holds the tab shown; carries a canvas group.
  engine::Ref<engine::GameObject> gojContent;
  engine::Ref<Common::StatsAllUI> statsAllUI;
  engine::Ref<Common::Notice::DotNoticeUI> rewardNotice;
  // The tab contents' addresses.
  std::string refArenaPlayerList;
  std::string refArenaHistory;
  std::string refArenaLeaderboard;
  std::string refArenaReward;

  // The rank and score of the last rank fetch that succeeded.
  GameData::Data::ArenaRankInfo realtimeRankInfo;
  // The tab content shown; invalid before the first.
  engine::AssetHandle<engine::GameObject*> oloadContent;
  Common::Observer::ObserverManager commonObsMng;

  engine::Task<void> LoadTab(int32_t index);
  void CheckNotice();
  engine::Task<void> GetRealTimeRank();
  engine::Task<void> LoadPotentialOpponent();
  engine::Task<void> LoadDefenseLogs();
  engine::Task<void> LoadAttackLogs();
  engine::Task<void> LoadLeaderboard();
  engine::Task<void> LoadReward();
  engine::Task<void> CountdownZero();
  void SetTextCountdown();

  // The content of the tab shown, or null.
  engine::GameObject* Content() const;
  // Completes when the first-frame sequence has.
  const engine::Task<void>& FirstFrameTask() const { return firstFrame; }
  bool IsRefreshing() const { return refreshInFlight; }
  float BoundaryRetrySeconds() const { return boundaryRetrySeconds; }

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  engine::Task<void> FirstFrame();
  engine::Task<void> LoadTabContent(int32_t index);
  engine::Task<void> RefreshAtBoundary();
  // The new content of a tab, made under the holder and kept in oloadContent; null when it could
  // not be made (the loader has logged why).
  engine::Task<engine::GameObject*> CreateContent(const std::string& address);
  engine::Routine CountdownRt();
  void StartCountdownRt();
  void StopCountdownRt();
  void DoFadeContent();
  void AnimationShowUI();
  void InitStatsAllUI();
  std::string ClosedNotice() const;
  void WriteClosedNotice();

  engine::Task<void> firstFrame;
  engine::Coroutine countdownRt;
  int32_t tabLoadsInFlight = 0;
  bool refreshInFlight = false;
  float boundaryRetrySeconds = 1;
  int32_t boundaryFailures = 0;
};

}  // namespace Palvex::GUI::Arena
