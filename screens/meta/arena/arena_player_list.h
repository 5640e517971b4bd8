// The opponents tab of the arena lobby (tab 0): one row per opponent the server offers, each with
// its rank, squad power, name and squad and an attack button; a refresh button asks for new
// opponents. The rows come from one template that carries ArenaPlayerDetailRow (the player row,
// shared with the leaderboard's cells) and ArenaPlayerDetailRowBattle (the attack button).
//
// ArenaPlayerList:
//  - Init: while the season is closed ("closed"), no row, no routine, the notice shown and the
//    refresh button hidden, without a server call. Otherwise the held opponents are shown; with
//    none held they are asked for first ("arena/refresh_opponents"). A refused ask shows no row,
//    and the refresh button still asks again.
//  - The rows are made one every 0.15 s of game time, in the held order, each fading in, their
//    attack buttons unusable until the last one stands; then the tutorial check, the wait
//    countdown when the wait before a free attack runs, and every attack button usable.
//  - Refresh: on 200 the wait countdown stops, every row goes and the new opponents' rows are
//    made (a build still running is stopped first); otherwise nothing changes. One build and one
//    wait countdown run at a time.
//  - Wait countdown (real time, once a second): every attack button shows the time left and the
//    price of a forced attack ("ArenaForcedAttackDiamonds"); when the wait is over they read
//    "Attack" again without the price. On regaining focus the buttons follow at once.
//  - Attack: outside the wait the arena squad popup opens. During the wait: with fewer diamonds
//    than the price the toast "You don't have enough {0}" (diamonds), otherwise the confirmation
//    "Force attack" / "Some diamonds will be consumed" ("Continue" opens the popup and closes the
//    alert; Cancel closes it). Nothing is charged here: the server charges the start.
//  - The squad popup ("GUI_ArenaSquad"): its opponent set, then its panel filled with the saved
//    arena squad, the opponent's squad and power.
//  - Tutorial 11: in progress, step 71 not done and step 68 valid: once the rows stand, step 68 is
//    queued with the focus on the first row's attack button. The input blocker the lobby raised
//    for that step (HoldBlockerUntilReady) is lowered once: when the step is queued, when the tab
//    ends without rows (closed, a refused ask, no opponent), or when the tab goes.
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/hero_frames.h"

namespace Palvex::GUI::Arena {

using ArenaPlayerInfo = GameData::Data::ArenaPlayerInfo;
using ArenaRankInfo = GameData::Data::ArenaRankInfo;
using HeroSquadElement = GameData::Data::HeroSquadElement;

// One player with rank, power, name and squad (the opponents' rows, the leaderboard's cells).
class ArenaPlayerDetailRow : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Text> textPlayerRank;
  engine::Ref<engine::Text> textPlayerPower;
  // Plain text: a name is shown as typed.
  engine::Ref<engine::Text> textPlayerName;
  engine::Ref<engine::GameObject> heroFrameContent;
  engine::Prefab prfHeroFrameSmall;
  // Filled by code: one frame per squad member shown.
  std::vector<engine::Ref<Common::HeroFrameSmall>> heroFrames;

  const ArenaPlayerInfo& PlayerInfo() const { return playerInfo; }
  const ArenaRankInfo& rankInfo() const { return rank; }
  const std::vector<HeroSquadElement>& squad() const { return members; }
  int32_t SquadPower() const { return squadPower; }

  // Stores the player, writes the texts and makes one frame per member (another player's heroes:
  // no owned-hero id, no click), loaded at once.
  void Init(const ArenaPlayerInfo& playerInfo, const ArenaRankInfo& rankInfo,
            const std::vector<HeroSquadElement>& squad, int32_t squadPower);
  // For a reused row: stores another player; the frames take the heroes of the same index without
  // drawing (frames are added for a longer squad, those beyond a shorter one hidden).
  void SetData(const ArenaPlayerInfo& playerInfo, const std::vector<HeroSquadElement>& squad,
               const ArenaRankInfo& rankInfo, int32_t squadPower);
  // Rank, power and name, and each shown frame's level and star.
  void InitText();
  // Blanks every frame's pictures and gives back what they had loaded.
  void ReleaseHeroFramesImgAsset();
  // Loads the shown frames' pictures for their heroes.
  void InitHeroFramesImg();

 private:
  ArenaPlayerInfo playerInfo;
  ArenaRankInfo rank;
  std::vector<HeroSquadElement> members;
  int32_t squadPower = 0;
};

// The attack button of an opponent's row, on the row's object.
class ArenaPlayerDetailRowBattle : public engine::Component {
 public:
  static constexpr const char* kTextAttack = "Attack";

  // Set in the content: the button (its cost part a ButtonWithResource on its object) and its
  // caption.
  engine::Ref<engine::Text> btnText;
  engine::Ref<engine::Button> btnBattle;

  engine::Button* BtnBattle() const { return btnBattle.get(); }
  bool IsWaitCountdown() const { return isWaitCountdown; }

  // A click: the row's player, squad and power, and whether the button was in its waiting form.
  engine::Event<ArenaPlayerInfo, std::vector<HeroSquadElement>, int32_t, bool> OnClickBattleEvent;

  // Writes the caption (as given); the waiting form shows the cost part with the forced price.
  void SetBtn(bool isWaitCountdown, const std::string& text);
  void DisableBtn();
  void EnableBtn();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool isWaitCountdown = false;
  int32_t forcedPrice = 0;
  engine::Ref<Common::ButtonWithResource> withResource;
};

class ArenaPlayerList : public engine::Component {
 public:
  static constexpr float kRowSeconds = 0.15f;
  static constexpr const char* kForcedAttackDiamonds = "ArenaForcedAttackDiamonds";
  static constexpr const char* kTextForceAttack = "Force attack";
  static constexpr const char* kTextDiamondsConsumed = "Some diamonds will be consumed";
  static constexpr const char* kTextContinue = "Continue";

  // Set in the content.
  engine::Ref<engine::GameObject> arenaCloseNoticeGoj;
  engine::Ref<engine::Text> textArenaClose;
  // The row template (ArenaPlayerDetailRow and ArenaPlayerDetailRowBattle on its root).
  engine::Prefab prfPlayerDetailRow;
  engine::Ref<engine::GameObject> gojContent;
  engine::Ref<engine::Button> btnRefresh;

  // One slot per opponent; a slot is empty until its row is made.
  std::vector<engine::Ref<ArenaPlayerDetailRow>> playerDetailRows;

  engine::Task<void> Init();
  void SetTextArenaClose(const std::string& text);
  bool IsArenaClose() const { return isArenaClose; }
  void SetIsArenaClose(bool value);
  // Whether tutorial 11 waits for its step 68 over the first row: in progress, its step 71 not
  // done, step 68 valid.
  static bool TutorialStepDue();
  // Takes over one raise of the input blocker (see the header).
  void HoldBlockerUntilReady() { holdsBlocker = true; }
  bool IsBuildingRows() const { return initRowsRt.IsRunning(); }

  void OnClickBattleBtn(const ArenaPlayerInfo& opponentPlayerInfo, const std::vector<HeroSquadElement>& opponentSquad,
                        int32_t opponentPower, bool isWaitCountdown);

  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  engine::Routine InitRows(std::vector<GameData::Data::ArenaPotentialOpponent> opponents);
  void RestartInitRowRt();
  void StopInitRowRt();
  engine::Routine CountdownRt();
  void RestartCountdownRt();
  void StopCountdownRt();
  void CountdownZero();
  void SetTimeCountdownOnUIButton();
  void EnableUIButtonAttack();
  void CheckTutorial();
  void DestroyRows();
  void WireRefresh();
  engine::Async OnBtnRefreshClick();
  void OpenArenaSquad(const ArenaPlayerInfo& opponent, const std::vector<HeroSquadElement>& opponentSquad,
                      int32_t opponentPower);
  void ReleaseBlocker();
  template <class F>
  void ForEachButton(F action);

  engine::Coroutine countdownRt;
  engine::Coroutine initRowsRt;
  bool isArenaClose = false;
  bool refreshWired = false;
  bool holdsBlocker = false;
};

}  // namespace Palvex::GUI::Arena
