/*
 * Feeds the top players to a recycling list and draws a cell when it turns visible. Supplying and
 * drawing are separate steps: GetCellView only names the cell and stores its player, and the
 * visibility event then calls the cell's Init to write texts and portraits. Start connects the
 * list to this source, so players given to Init before that are stored without a reload.
 */
#include "screens/meta/arena/arena_leaderboard.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/define/color.h"
#include "screens/meta/arena/arena_player_list.h"

namespace Palvex::GUI::Arena {

namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

// ---- ArenaPlayerDetailRowTopPlayer ----

void ArenaPlayerDetailRowTopPlayer::Awake() { arenaPlayerDetailRow = GetComponent<ArenaPlayerDetailRow>(); }

// The score and rank change are written even without a player row. In that case firstInit stays
// true, so the full setup is still due.
void ArenaPlayerDetailRowTopPlayer::Init() {
  InitText();
  if (!arenaPlayerDetailRow) return;
  const auto& p = topPlayerData;
  if (firstInit) {
    arenaPlayerDetailRow->Init(p.Player, p.RankInfo, p.Squad, p.Power);
    firstInit = false;
    return;
  }
  // SetData takes the squad before the rank info, the reverse of the row's Init above.
  arenaPlayerDetailRow->SetData(p.Player, p.Squad, p.RankInfo, p.Power);
  arenaPlayerDetailRow->InitText();
  arenaPlayerDetailRow->ReleaseHeroFramesImgAsset();
  StartCoroutine(LoadPortraitsLater());
}

engine::Routine ArenaPlayerDetailRowTopPlayer::LoadPortraitsLater() {
  co_await engine::WaitForSeconds(kPortraitDelaySeconds);
  if (arenaPlayerDetailRow) arenaPlayerDetailRow->InitHeroFramesImg();
}

void ArenaPlayerDetailRowTopPlayer::InitText() {
  const int32_t upDown = topPlayerData.UpDown;
  if (textTotalPoint) textTotalPoint->SetText(std::to_string(topPlayerData.RankInfo.Score));
  // The arrow and colour carry the direction, so the number drops its sign: -5 shows as a red 5
  // with the down arrow.
  if (textUpDown) textUpDown->SetText(std::to_string(std::abs(upDown)));
  // A reused cell still shows the previous player's sign, so all three are hidden before one is
  // chosen.
  DisableImageUpdown();
  if (upDown == 0) {
    Show(imageEqual, true);
    if (textUpDown) textUpDown->gameObject()->SetActive(false);
    return;
  }
  Show(upDown > 0 ? imageUp : imageDown, true);
  if (!textUpDown) return;
  // Needed on reuse: a previous player without a rank change left this label hidden.
  textUpDown->gameObject()->SetActive(true);
  textUpDown->SetColor(upDown > 0 ? Define::Color::Green : Define::Color::Red);
}

void ArenaPlayerDetailRowTopPlayer::DisableImageUpdown() {
  Show(imageUp, false);
  Show(imageDown, false);
  Show(imageEqual, false);
}

// ---- ArenaLeaderboard ----

void ArenaLeaderboard::Init(std::vector<GameData::Data::TopPlayer> players) {
  topPlayer = std::move(players);
  // Before Start has run, the list has no link to this source and there is nothing to reload.
  if (scroller && scroller->dataSource() == this) scroller->ReloadData(0);
}

void ArenaLeaderboard::Start() {
  if (!scroller) return;
  scroller->SetDataSource(this);
  visibilityToken = scroller->cellViewVisibilityChanged.Add(
      [self = engine::Ref<ArenaLeaderboard>(this)](engine::RecyclingCellView* cell) {
        if (self) self->CellViewVisibilityChanged(cell);
      },
      this);
}

void ArenaLeaderboard::OnDestroy() {
  if (scroller) scroller->cellViewVisibilityChanged.Remove(visibilityToken);
  engine::Assets::UnloadUnusedAssets();
}

int ArenaLeaderboard::GetNumberOfCells(engine::RecyclingList*) { return static_cast<int>(topPlayer.size()); }

float ArenaLeaderboard::GetCellViewSize(engine::RecyclingList*, int) { return kCellSize; }

engine::RecyclingCellView* ArenaLeaderboard::GetCellView(engine::RecyclingList* list, int dataIndex, int) {
  auto* cell = dynamic_cast<ArenaPlayerDetailRowTopPlayer*>(list->GetCellView(cellViewTemplate));
  if (!cell) return nullptr;
  cell->gameObject()->SetName("Cell " + std::to_string(dataIndex));
  // The cell copies the player, so it stays valid when Init replaces the vector. An index outside
  // the list throws.
  cell->SetData(topPlayer.at(static_cast<size_t>(dataIndex)));
  return cell;
}

void ArenaLeaderboard::CellViewVisibilityChanged(engine::RecyclingCellView* cellView) {
  auto* cell = dynamic_cast<ArenaPlayerDetailRowTopPlayer*>(cellView);
  // The event also comes for cells that are being hidden, and the active test skips those.
  if (cell && cell->active()) cell->Init();
}

}  // namespace Palvex::GUI::Arena
