// The leaderboard tab of the arena lobby (tab 3): the top players the lobby fetched, in the
// server's order, on a recycling scroll list that keeps only the visible cells alive.
//
// ArenaLeaderboard is the list's data source: one row per player, every row 212 units along the
// scroll direction, the cell of row i named "Cell i" and holding the i-th player. A cell is filled
// when it becomes visible:
//  - at its first fill its player row makes one hero frame per squad member, loaded at once;
//  - a reused cell takes its new player at once (texts, and the frames' levels and stars), blanks
//    its portraits and gives back those of the player before, and loads the new portraits 1 s of
//    game time later (a routine per reuse; each loads the cell's heroes of that moment).
// Cell texts: the score in decimal, as it is (a negative score shows as itself); the rank change's
// size with the up arrow in green, the down arrow in red, or the equal sign without a number.
// Leaving the tab asks the platform to unload what nothing uses any more. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/recycling_list.h"
#include "gamedata/data/vs_battle.h"

namespace Palvex::GUI::Arena {

class ArenaPlayerDetailRow;

class ArenaPlayerDetailRowTopPlayer : public engine::RecyclingCellView {
 public:
  static constexpr float kPortraitDelaySeconds = 1;

  // Set in the content.
  engine::Ref<engine::Text> textTotalPoint;
  engine::Ref<engine::Text> textUpDown;
  engine::Ref<engine::Image> imageUp;
  engine::Ref<engine::Image> imageDown;
  engine::Ref<engine::Image> imageEqual;
  // The row on the same object, found when the cell is made.
  engine::Ref<ArenaPlayerDetailRow> arenaPlayerDetailRow;

  const GameData::Data::TopPlayer& TopPlayerData() const { return topPlayerData; }
  bool FirstInit() const { return firstInit; }

  void SetData(const GameData::Data::TopPlayer& topPlayer) { topPlayerData = topPlayer; }
  void Init();
  void InitText();
  void DisableImageUpdown();

  void Awake() override;

 private:
  engine::Routine LoadPortraitsLater();

  GameData::Data::TopPlayer topPlayerData;
  bool firstInit = true;
};

class ArenaLeaderboard : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  static constexpr float kCellSize = 212;

  // Set in the content.
  engine::Ref<engine::RecyclingList> scroller;
  // Carries ArenaPlayerDetailRowTopPlayer and ArenaPlayerDetailRow on its root.
  engine::Prefab cellViewTemplate;

  const std::vector<GameData::Data::TopPlayer>& TopPlayers() const { return topPlayer; }

  // Stores the players and reloads the list scrolled to its start.
  void Init(std::vector<GameData::Data::TopPlayer> players);

  int GetNumberOfCells(engine::RecyclingList* list) override;
  float GetCellViewSize(engine::RecyclingList* list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingList* list, int dataIndex, int cellIndex) override;
  void CellViewVisibilityChanged(engine::RecyclingCellView* cellView);

  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<GameData::Data::TopPlayer> topPlayer;
  engine::EventToken visibilityToken = 0;
};

}  // namespace Palvex::GUI::Arena
