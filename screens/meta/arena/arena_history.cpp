/*
 * Shows the arena fight logs held in the shared game data as rows, one page at a time. Both
 * openings run InitLog, which fixes the log kind, asks the server for news and starts the first
 * page from the held logs. The number of rows made so far doubles as the index of the next held
 * log to show, so rows are added in the order of the held list. StartPage hands a copy of the logs
 * to the InitLogsRow routine, and the handle it keeps tells the load-more handler whether a page
 * is still being built.
 */
#include "screens/meta/arena/arena_history.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "api/client/arena_rest_client.h"
#include "api/startup/one_use_client.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "foundation/define/color.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/alerts.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::GUI::Arena {

namespace {

using engine::Localization;
using engine::TimeSpan;
using Palvex::Define::Color;

GameData::VS::ArenaLeaderboard& Arena() {
  return GameData::LocalDataManager::Instance()->VSBattleManager.ArenaLeaderboard;
}

// "{0} ..." with the count, or the one-unit text for 1.
std::string Count(int64_t count, const char* one, const char* many) {
  // AgeText passes a count of at least 1, because it moves to a larger unit only once more than
  // one whole unit has passed.
  if (count == 1) return Localization::Get(one);
  return GameData::FormatText(Localization::Get(many), {std::to_string(count)});
}

}  // namespace

// ---- ArenaDefenseLogRow ----

void ArenaDefenseLogRow::InitDefenseLog(const ArenaHistoryRecord& history) {
  // Result is the attacker's star count, and one star is enough for a win. Here the attacker is
  // the enemy, hence red for a win.
  Fill(history, history.Result >= 1, "Enemy has won", "Enemy has lost", true, history.Attacker.Name);
}

void ArenaDefenseLogRow::InitAttackLog(const ArenaHistoryRecord& history) {
  Fill(history, history.Result >= 1, "You have won", "You have lost", false, history.Defender.Name);
}

void ArenaDefenseLogRow::Fill(const ArenaHistoryRecord& history, bool won, const char* wonText, const char* lostText,
                              bool redWhenWon, const std::string& otherPlayer) {
  arenaHistoryId = history.ArenaHistoryId;
  if (starsUI) {
    starsUI->SetTotalStar(kFightStars, false);
    starsUI->SetStar(history.Result);
  }
  if (textDesc) {
    textDesc->SetText(Localization::Get(won ? wonText : lostText));
    // Red when the outcome is bad for the player: a won fight with redWhenWon true (defence), or a
    // lost one with it false (attack). The two mixed cases give white.
    textDesc->SetColor(won == redWhenWon ? Color::Red : Color::White);
  }
  if (textPoint) {
    const int32_t point = history.Point;
    // std::to_string writes the minus itself, so the plus is added for gains alone.
    textPoint->SetText(point > 0 ? "+" + std::to_string(point) : std::to_string(point));
    textPoint->SetColor(point > 0 ? Color::Green : point < 0 ? Color::Red : Color::White);
  }
  if (textPlayerName) textPlayerName->SetText(otherPlayer);
  SetTime(history.CombatTime);
}

void ArenaDefenseLogRow::SetTime(const std::string& combatTime) {
  if (textCombatTime) textCombatTime->SetText(AgeText(combatTime, engine::DateTime::UtcNow()));
}

std::string ArenaDefenseLogRow::AgeText(const std::string& combatTime, engine::DateTime nowUtc) {
  engine::DateTime fought;
  if (!engine::DateTime::TryParse(combatTime, fought)) return {};
  const TimeSpan elapsed = nowUtc - fought;
  // The limits are inclusive: exactly 60 seconds is still "just now", 90 seconds is "1 minute
  // ago", exactly one hour is "60 minutes ago" and 61 minutes is "1 hour ago". A fight time ahead
  // of nowUtc gives a negative span and also reads "just now".
  if (elapsed.ticks <= TimeSpan::TicksPerMinute) return Localization::Get("just now");
  if (elapsed.ticks <= TimeSpan::TicksPerHour) {
    return Count(elapsed.ticks / TimeSpan::TicksPerMinute, "1 minute ago", "{0} minutes ago");
  }
  if (elapsed.ticks <= TimeSpan::TicksPerDay) {
    return Count(elapsed.ticks / TimeSpan::TicksPerHour, "1 hour ago", "{0} hours ago");
  }
  return Count(elapsed.ticks / TimeSpan::TicksPerDay, "1 day ago", "{0} days ago");
}

// ---- ArenaHistory ----

void ArenaHistory::Awake() {
  if (noHaveLogs) noHaveLogs->SetActive(false);
  if (engine::GameObject* bar = LoadMoreBar()) bar->SetActive(false);
}

engine::GameObject* ArenaHistory::LoadMoreBar() const {
  if (!btnLoadMore) return nullptr;
  engine::Transform* parent = btnLoadMore->transform()->parent();
  return parent ? parent->gameObject() : nullptr;
}

// Returns the shared list itself, not a copy, so it shows what the client has merged in since the
// last call. It depends on kind, which InitLog must have set.
std::vector<ArenaHistoryRecord>& ArenaHistory::HeldLogs() const {
  return kind == kDefense ? Arena().DefenseLogs : Arena().AttackLogs;
}

engine::Task<void> ArenaHistory::InitDefenseLog() { return InitLog(kDefense); }

engine::Task<void> ArenaHistory::InitAttackLog() { return InitLog(kAttack); }

engine::Task<void> ArenaHistory::InitLog(int32_t logType) {
  // Set before the request, since HeldLogs and the load-more handler choose the list and the
  // server call by it.
  kind = logType;
  {
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    (void)co_await (kind == kDefense ? client->ListLatestDefenseLogs() : client->ListLatestAttackLogs());
  }
  // The tab can be closed during the request, so members are not touched before this test.
  if (!IsAlive()) co_return;
  if (!HeldLogs().empty()) {
    StartPage(HeldLogs());
  } else if (noHaveLogs) {
    noHaveLogs->SetActive(true);
  }
  // Attached after the request, so no click reaches the handler before the first page has been
  // started.
  if (btnLoadMore) {
    btnLoadMore->onClick.AddListener(
        [self = engine::Ref<ArenaHistory>(this)] {
          if (self) self->OnBtnLoadMoreClick();
        },
        this);
  }
}

engine::Async ArenaHistory::OnBtnLoadMoreClick() {
  // A page in progress has not yet added all its rows, so playerHistoryRows.size() would give a
  // wrong start index.
  if (IsBuildingRows()) co_return;
  const size_t shown = playerHistoryRows.size();
  // With 25 held logs the pages take 0 to 9, 10 to 19 and 20 to 24. The next click finds 25 rows
  // shown and asks the server.
  if (shown >= HeldLogs().size()) {
    Palvex::Common::OneUseClient<RestClient::ArenaRestClient> client;
    const auto response = co_await (kind == kDefense ? client->ListMoreDefenseLogs() : client->ListMoreAttackLogs());
    if (!IsAlive() || response.HttpStatusCode != 200) co_return;
    if (response.Data.arena_histories.empty()) {
      Common::Popup::MessageErrorPopupBuilder()
          .SetMessage(Localization::Get(kind == kDefense ? kTextAllDefenseLoaded : kTextAllAttackLoaded))
          .Show();
      if (btnLoadMore) engine::Destroy(btnLoadMore->gameObject());
      co_return;
    }
  }
  // The client appended the page to the held logs, so the rows and the held logs stay in step.
  const std::vector<ArenaHistoryRecord>& held = HeldLogs();
  // Nothing new in the held logs means no page, even after a successful answer.
  if (shown >= held.size()) co_return;
  // Copies the rest of the list, as the routine runs over many frames and the held list can change
  // meanwhile. InitLogsRow takes the first ten of it.
  StartPage(std::vector<ArenaHistoryRecord>(held.begin() + static_cast<std::ptrdiff_t>(shown), held.end()));
}

void ArenaHistory::StartPage(std::vector<ArenaHistoryRecord> logs) {
  rowsRt = StartCoroutine(InitLogsRow(kind, std::move(logs)));
}

engine::Routine ArenaHistory::InitLogsRow(int32_t logType, std::vector<ArenaHistoryRecord> logs) {
  engine::GameObject* bar = LoadMoreBar();
  if (bar) bar->SetActive(false);
  // A page shorter than kPageRows simply ends early.
  const size_t n = std::min(static_cast<size_t>(kPageRows), logs.size());
  engine::Transform* parent = gojContent ? gojContent->transform() : transform();
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* object = engine::Instantiate(prfPlayerDefenseLogsRow, parent);
    Common::AnimShowUI::AnimItemsGrid2ShowUI(object).Show();
    auto* row = object->GetComponent<ArenaDefenseLogRow>();
    if (logType == kDefense) {
      row->InitDefenseLog(logs[i]);
    } else {
      row->InitAttackLog(logs[i]);
    }
    // Added as soon as the row is made, so the row count stays right if the routine stops halfway.
    playerHistoryRows.emplace_back(row);
    co_await engine::WaitForSeconds(kRowSeconds);
  }
  // Looked up again rather than reused, because the button may have been destroyed during the
  // waits.
  bar = LoadMoreBar();
  if (bar && !logs.empty()) {
    // New rows are placed after the bar in the same parent, so the bar has to be moved behind them
    // before it is shown.
    bar->transform()->SetAsLastSibling();
    bar->SetActive(true);
  }
}

}  // namespace Palvex::GUI::Arena
