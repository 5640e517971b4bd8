// The logs tabs of the arena lobby: tab 1 (defence logs: who attacked the player) and tab 2
// (attack logs: whom the player attacked), one content for both, newest first, ten rows a page.
//
// ArenaHistory:
//  - Opening (InitDefenseLog / InitAttackLog): the logs newer than the newest held one are asked
//    for (the arena client merges them in front of the held ones); whatever it answered, the held
//    logs are shown from the first, or the no-logs notice when none is held. The task ends once
//    the first page has begun.
//  - Load more: rows of held logs not shown yet come first, ten at most, without a server call;
//    with every held log shown the older ones are asked for: rows for the first ten of a page,
//    and for an empty page the toast "All Defense logs have been loaded." (or "... Attack ...")
//    and the load-more button goes for good; a refusal changes nothing.
//  - A page: the load-more bar hidden, one row every 0.12 s of game time (each fading in), then
//    the bar back below the last row. A page never starts while one is being made.
// ArenaDefenseLogRow: the stars the attacker won; the outcome ("Enemy has won" in red / "Enemy
// has lost" in white on the defence form, "You have won" in white / "You have lost" in red on the
// attack form); the score change ("+12" in green, "-7" in red, "0" in white); the other player's
// name (plain text); the fight's age (AgeText).
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/stars_ui.h"

namespace Palvex::GUI::Arena {

using ArenaHistoryRecord = GameData::Data::ArenaHistory;

class ArenaDefenseLogRow : public engine::Component {
 public:
  // The most stars an attack can win.
  static constexpr int32_t kFightStars = 3;

  // Set in the content.
  engine::Ref<engine::Text> textPlayerName;
  engine::Ref<engine::Text> textDesc;
  engine::Ref<engine::Text> textPoint;
  engine::Ref<engine::Text> textCombatTime;
  engine::Ref<Common::StarsUI> starsUI;

  int32_t ArenaHistoryId() const { return arenaHistoryId; }

  void InitDefenseLog(const ArenaHistoryRecord& history);
  void InitAttackLog(const ArenaHistoryRecord& history);
  void SetTime(const std::string& combatTime);

  // The age of a fight at `nowUtc`, localised: "just now" up to a minute, then "{0} minutes ago"
  // (whole minutes) up to an hour, "{0} hours ago" up to a day, "{0} days ago" beyond; one unit
  // reads "1 minute ago", "1 hour ago", "1 day ago". The time is read as ISO 8601 (a time without
  // a zone is UTC); a text that does not read as a time shows nothing.
  static std::string AgeText(const std::string& combatTime, engine::DateTime nowUtc);

 private:
  void Fill(const ArenaHistoryRecord& history, bool won, const char* wonText, const char* lostText, bool redWhenWon,
            const std::string& otherPlayer);

  int32_t arenaHistoryId = 0;
};

class ArenaHistory : public engine::Component {
 public:
  // The log kinds of a page.
  static constexpr int32_t kDefense = 1;
  static constexpr int32_t kAttack = 2;
  static constexpr int32_t kPageRows = 10;
  static constexpr float kRowSeconds = 0.12f;
  static constexpr const char* kTextAllDefenseLoaded = "All Defense logs have been loaded.";
  static constexpr const char* kTextAllAttackLoaded = "All Attack logs have been loaded.";

  // Set in the content: the row template, the rows' parent (a vertical list holding the load-more
  // bar, the button's parent), the no-logs notice.
  engine::Prefab prfPlayerDefenseLogsRow;
  engine::Ref<engine::GameObject> gojContent;
  engine::Ref<engine::Button> btnLoadMore;
  engine::Ref<engine::GameObject> noHaveLogs;

  std::vector<engine::Ref<ArenaDefenseLogRow>> playerHistoryRows;

  engine::Task<void> InitDefenseLog();
  engine::Task<void> InitAttackLog();
  bool IsBuildingRows() const { return rowsRt.IsRunning(); }

  void Awake() override;

 private:
  engine::Task<void> InitLog(int32_t logType);
  engine::Async OnBtnLoadMoreClick();
  void StartPage(std::vector<ArenaHistoryRecord> logs);
  engine::Routine InitLogsRow(int32_t logType, std::vector<ArenaHistoryRecord> logs);
  engine::GameObject* LoadMoreBar() const;
  std::vector<ArenaHistoryRecord>& HeldLogs() const;

  int32_t kind = kDefense;
  engine::Coroutine rowsRt;
};

}  // namespace Palvex::GUI::Arena
