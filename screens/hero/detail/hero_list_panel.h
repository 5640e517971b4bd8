// HeroListPanel: the screen of the hero list scene (SceneEnum HeroList, 3). Every hero of the
// hero table is a tile (HeroFrameForHeroList), owned or not, under a scrolling list; the screen
// shows how many heroes the player owns out of how many exist, category filter tabs and three
// sort tabs (level, star, quality) that flip between descending and ascending. A tap on a tile
// opens the hero detail popup ("HeroDetailPanel.prefab", 15 nearer than the list's canvas) for it;
// the detail's back rebuilds the tiles, so levels, stars and red dots are fresh.
//
// Rules it keeps:
//  - order: each row's text key is its group letter ("A" owned, "B" not owned but unlockable now
//    by HeroUnlockNotice, "C" the rest), then the sort key's padded number; the rows are sorted
//    stably by their keys in ordinal order, so owned heroes come first in both directions:
//
//      key       owned asc / desc         others asc / desc                   width
//      Level     Level / 999 - Level      quality MaxLevel / 999 - MaxLevel   3
//      Star      Star / 99 - Star         quality MaxStar / 99 - MaxStar      2
//      Quality   Quality / 10 - Quality   Quality / 10 - Quality              1
//      None      10 - Quality, then the row's Name key (the default hero order)
//      Unlocked  the letter alone
//
//  - a sort tab makes its key current with direction Desc, or flips the direction of the key
//    already current; a filter tab sets its category, or clears the filter when it is the current
//    one (0: every row, in table order); the sort and filter state lives as long as the screen;
//  - tiles are built one per rendered frame, the first at the end of the frame the build starts
//    in; at most one build runs: a rebuild stops the running one and removes its tiles first;
//    tiles 0 to 10 play the grid-item entrance, later ones appear without it;
//  - each tile's red dot is bound to HeroNotice of its hero and checked when it is made; the
//    tutorial steps that point at a tile are queued as the tile is made (step 12 or 25 on tile 0,
//    then on every tile the first of steps 39, 52 and 114 that applies); after the last tile,
//    tutorial 20 is completed when it is in progress and step 114 is not its current step;
//  - the owned and total counts are written once, when the screen opens;
//  - the back and home buttons get their action from the content (ButtonClickBackToHome);
//  - leaving stops the screen's own tweens only: each is bound to an object of its tree.
// The screen makes no server calls. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/managers/hero_manager.h"

namespace Palvex::GUI::Hero {

enum class SortHeroKey : int32_t { None = 0, Unlocked = 1, Level = 2, Star = 3, Quality = 4 };
enum class SortDirection : int32_t { None = 0, Asc = 1, Desc = 2 };

// The look of one sort tab.
struct SortUI {
  SortHeroKey Key = SortHeroKey::None;
  engine::Ref<engine::Text> TextLabel;
  // Marks the active tab; turned 180 degrees about x for ascending order.
  engine::Ref<engine::Image> ImageFocus;
};

// One category filter tab.
struct FilterUI {
  // Hero category id.
  int32_t Category = 0;
  // Its image's colour shows the state.
  engine::Ref<engine::Button> Btn;
  engine::Ref<engine::Image> ImageIcon;
};

class HeroListPanel : public engine::Component {
 public:
  // The label colour of a sort tab that is not active.
  static constexpr uint8_t kSortLabelGray = 178;
  // The detail popup stands this much nearer than the list's canvas.
  static constexpr float kDetailPopupNearer = 15;
  // Tiles up to this index play the entrance animation.
  static constexpr size_t kLastAnimatedTile = 10;

  // Set in the content.
  engine::Ref<engine::GameObject> gojScrollViewContent;
  engine::Ref<engine::Button> btnSortLevel;
  engine::Ref<engine::Button> btnSortStar;
  engine::Ref<engine::Button> btnSortQuality;
  engine::Ref<engine::Button> btnBack;
  std::vector<SortUI> tabSortUIs;
  engine::Ref<engine::Text> textNumUnlockedHero;
  engine::Ref<engine::Text> textNumTotalHero;
  std::vector<FilterUI> tabFilterUI;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::GameObject> gojPanelTitle;
  engine::Ref<engine::GameObject> gojTabSort;
  engine::Ref<engine::GameObject> gojFilter;
  engine::Prefab prfHeroFrame;

  // Taken when created.
  GameData::HeroManager* heroDataManager = nullptr;
  // The tiles of the current build, in list order (a slot stays empty until its tile is made).
  std::vector<engine::Ref<Common::HeroFrameForHeroList>> gojHeroFrames;
  engine::Ref<engine::Canvas> heroListCanvas;
  engine::Coroutine instantitateHeroFramesRt;
  SortHeroKey currentSortKey = SortHeroKey::None;
  SortDirection currentSortDirection = SortDirection::Desc;
  // Hero category id; 0 = no filter.
  int32_t currentFilterCategory = 0;
  // The rows of the current build, in list order.
  std::vector<GameData::Data::DF_Hero> heroes;

  // The sort-tab rule and a rebuild, without redrawing the sort tabs.
  void SortAndShow(SortHeroKey key);
  void OnSortClick(SortHeroKey key);
  void OnFilterClick(size_t index);
  // Stops a running build, removes its tiles and starts a new one.
  void InstantiateHeroFrames();
  // The rows of the current filter in the current order.
  std::vector<GameData::Data::DF_Hero> GetDF_Heroes() const;
  // The text key of one row under the current sort.
  std::string SortKey(const GameData::Data::DF_Hero& row) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUpRt();
  engine::Routine InstantiateHeroFramesRt();
  void ApplySortRule(SortHeroKey key);
  void RedrawSortTabs();
  void RedrawFilterTabs();
  void CheckTutorial(size_t index, Common::HeroFrameForHeroList* tile, const GameData::Data::DF_Hero& row,
                     const GameData::HeroManager::UnlockedHeroPtr& owned);
  void OpenHeroDetail(int32_t unlockedHeroId, int32_t heroId);
  void DestroyTiles();
};

}  // namespace Palvex::GUI::Hero
