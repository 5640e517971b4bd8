/*
 * Builds the scrolling hero list and rebuilds it on each sort tap, filter tap or return from the
 * detail popup. Awake fetches the hero manager and canvas that the later steps read; Start then
 * launches two routines, one making tiles and one playing the entrances and wiring the tabs. The
 * tab handlers change the sort or filter state first, then rebuild the tiles and recolour the tabs
 * from that state. All rebuilds go through InstantiateHeroFrames, which keeps a single build
 * running, so heroes and gojHeroFrames belong to the same build.
 */
#include "screens/hero/detail/hero_list_panel.h"

#include <algorithm>
#include <utility>

#include "foundation/define/color.h"
#include "foundation/gui/anim_show_ui.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/sort_keys.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/tables/hero_tables.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_detail_steps.h"

namespace Palvex::GUI::Hero {

namespace {

using Define::TutorialStep;
using GameData::PadLeft;
namespace AnimShowUI = Common::AnimShowUI;
namespace Notice = Common::Notice;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }
constexpr int32_t kTutorialUpgradeHeroWhenLoseChapter =
    static_cast<int32_t>(Define::Tutorial::UpgradeHeroWhenLoseChapter);

bool Passes(const Notice::INotice& notice) { return notice.CheckHaveNotice().Pass; }

// Alpha is left out, so a tab differing from the gray only in transparency still counts as gray.
bool SameRgb(const engine::Color& a, const engine::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

engine::Color CategoryColor(int32_t category) {
  const auto& c = GameData::HeroManager::GetDF_HeroCategory(category).Color;
  return engine::Color::FromBytes(c.r, c.g, c.b, c.a);
}

}  // namespace

void HeroListPanel::Awake() {
  heroDataManager = &GameData::LocalDataManager::Instance()->HeroMng;
  heroListCanvas = GetComponentInParent<engine::Canvas>();
}

void HeroListPanel::Start() {
  // Hidden at once, so the blocks are not seen at full opacity before SetUpRt starts their
  // entrances at the end of the frame.
  for (const auto& block : {gojPanelTitle, gojFilter, gojTabSort}) {
    if (auto* group = block->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
  }
  InstantiateHeroFrames();
  StartCoroutine(SetUpRt());
}

engine::Routine HeroListPanel::SetUpRt() {
  co_await engine::WaitForEndOfFrame{};
  AnimShowUI::AnimTitlePanelShowUI(gojPanelTitle.get()).Show();
  AnimShowUI::AnimButtonBackShowUI(btnBack.get()).Show();
  AnimShowUI::AnimButtonHomeShowUI(btnHome.get()).Show();
  AnimShowUI::AnimFilterShowUI(gojFilter.get()).Show();
  AnimShowUI::AnimFilterShowUI(gojTabSort.get()).Show();
  co_await engine::NextFrame{};
  co_await engine::WaitForEndOfFrame{};
  textNumUnlockedHero->SetText(Common::WholeText(heroDataManager->CountUnlockedHeroes()));
  textNumTotalHero->SetText(Common::WholeText(GameData::HeroManager::DF_Heroes().Count()));
  engine::Ref<HeroListPanel> self(this);
  const std::pair<engine::Ref<engine::Button>, SortHeroKey> sorts[] = {{btnSortLevel, SortHeroKey::Level},
                                                                       {btnSortStar, SortHeroKey::Star},
                                                                       {btnSortQuality, SortHeroKey::Quality}};
  // Sort and filter taps are wired only after the waits above, so they have no handler from here
  // until then. The key is copied into each listener because the loop variable is gone when a tap
  // arrives.
  for (const auto& [button, key] : sorts) {
    button->onClick.AddListener(
        [self, key = key] {
          if (self) self->OnSortClick(key);
        },
        this);
  }
  for (size_t i = 0; i < tabFilterUI.size(); ++i) {
    tabFilterUI[i].Btn->onClick.AddListener(
        [self, i] {
          if (self) self->OnFilterClick(i);
        },
        this);
  }
}

// --- order ---

std::string HeroListPanel::SortKey(const GameData::Data::DF_Hero& row) const {
  GameData::HeroManager::UnlockedHeroPtr owned;
  const bool isOwned = heroDataManager->TryGetUnlockedHeroByHeroId(row.Id, owned);
  // The unlock notice is evaluated only for heroes not owned. The letter leads the key, so the
  // direction reorders heroes inside a group but never moves a group.
  std::string key = isOwned ? "A" : (Passes(Notice::HeroUnlockNotice(row.Id)) ? "B" : "C");
  const bool asc = currentSortDirection == SortDirection::Asc;
  switch (currentSortKey) {
    case SortHeroKey::None:
      // The direction is not used here: quality 5 gives 5 and quality 4 gives 6, so the higher
      // quality comes first, and equal qualities go by Name.
      return key + PadLeft(10 - int64_t{row.Quality}, 1) + row.Name;
    case SortHeroKey::Unlocked:
      return key;
    case SortHeroKey::Level: {
      // A hero not owned has no level of its own, so the maximum of its quality stands in.
      const int32_t level = isOwned ? owned->Level() : GameData::HeroManager::GetDF_HeroQuality(row.Quality).MaxLevel;
      // Text compares from the left, so a fixed width is needed for numeric order. Descending
      // subtracts from 999: owned levels 120 and 45 become A879 and A954, which puts level 120
      // first.
      return key + PadLeft(asc ? level : 999 - int64_t{level}, 3);
    }
    case SortHeroKey::Star: {
      const int32_t star = isOwned ? owned->Star() : GameData::HeroManager::GetDF_HeroQuality(row.Quality).MaxStar;
      return key + PadLeft(asc ? star : 99 - int64_t{star}, 2);
    }
    case SortHeroKey::Quality:
      return key + PadLeft(asc ? row.Quality : 10 - int64_t{row.Quality}, 1);
  }
  // Reached only when the key holds a value outside the enum; the group letter alone then orders
  // the rows.
  return key;
}

std::vector<GameData::Data::DF_Hero> HeroListPanel::GetDF_Heroes() const {
  std::vector<GameData::Data::DF_Hero> rows;
  if (currentFilterCategory <= 0) {
    for (const auto& [id, row] : GameData::HeroManager::DF_Heroes()) rows.push_back(row);
  } else {
    rows = GameData::HeroManager::GetDF_HerosByCategory(currentFilterCategory);
  }
  // Each key is computed once up front, so the ownership and notice lookups are not repeated for
  // every comparison.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(SortKey(rows[i]), i);
  // Only the text is compared, not the index, so rows with equal keys keep the order in which they
  // were collected.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameData::Data::DF_Hero> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in keys, so no row is moved from twice.
  for (const auto& [key, index] : keys) sorted.push_back(std::move(rows[index]));
  return sorted;
}

// --- tiles ---

void HeroListPanel::DestroyTiles() {
  for (const auto& tile : gojHeroFrames) {
    // A build stopped midway leaves slots without a tile; those are skipped.
    if (tile) engine::Destroy(tile->gameObject());
  }
  gojHeroFrames.clear();
}

void HeroListPanel::InstantiateHeroFrames() {
  // The running build must stop before the tiles are cleared, or it would resume and write its
  // next tile into a vector that no longer has that slot.
  if (instantitateHeroFramesRt.IsRunning()) StopCoroutine(instantitateHeroFramesRt);
  DestroyTiles();
  instantitateHeroFramesRt = StartCoroutine(InstantiateHeroFramesRt());
}

engine::Routine HeroListPanel::InstantiateHeroFramesRt() {
  heroes = GetDF_Heroes();
  // All slots exist before the first wait, so the tile index always matches the index in heroes
  // while the build is still going.
  gojHeroFrames.assign(heroes.size(), engine::Ref<Common::HeroFrameForHeroList>());
  engine::Ref<HeroListPanel> self(this);
  for (size_t i = 0; i < heroes.size(); ++i) {
    co_await engine::WaitForEndOfFrame{};
    // The reference is taken after the wait and used only until the next one. The rows are
    // replaced only by a new build, which stops this one first.
    const GameData::Data::DF_Hero& row = heroes[i];
    auto* tile = engine::Instantiate<Common::HeroFrameForHeroList>(prfHeroFrame, gojScrollViewContent->transform());
    gojHeroFrames[i] = tile;
    GameData::HeroManager::UnlockedHeroPtr owned;
    if (heroDataManager->TryGetUnlockedHeroByHeroId(row.Id, owned)) {
      tile->Init(row.Id, owned->Level(), owned->Star(), true, owned->UnlockedHeroId());
    } else {
      // An unlocked id of 0 marks a hero not owned; OpenHeroDetail tests for the same value to
      // choose how the popup is set up.
      tile->Init(row.Id, 1, 1, false, 0);
    }
    tile->OnClickEvent.Add([self](int32_t unlockedHeroId, int32_t heroId) {
      if (self) self->OpenHeroDetail(unlockedHeroId, heroId);
    });
    tile->NoticeUI()->SetNoticeCtrl(std::make_shared<Notice::HeroNotice>(row.Id));
    tile->NoticeUI()->CheckNotice();
    CheckTutorial(i, tile, row, owned);
    if (i <= kLastAnimatedTile) AnimShowUI::AnimItemsGridShowUI(tile->CanvasGroupWrp->gameObject()).Show();
  }
  auto& tutorials = Tutorials();
  // This waits for the loop to finish because any tile may still queue the step that keeps the
  // tutorial going. A build stopped by a rebuild never gets here, so the decision falls to the
  // build that completes.
  if (tutorials.CheckTutIsInProgress(kTutorialUpgradeHeroWhenLoseChapter) &&
      !tutorials.CheckTutorialProgress_StepIsCurrent(
          Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroDetails))) {
    tutorials.ForceSetTutorialCompleted(kTutorialUpgradeHeroWhenLoseChapter);
  }
}

void HeroListPanel::CheckTutorial(size_t index, Common::HeroFrameForHeroList* tile, const GameData::Data::DF_Hero& row,
                                  const GameData::HeroManager::UnlockedHeroPtr& owned) {
  auto* button = tile->CanvasGroupWrp->GetComponent<engine::Button>();
  auto& tutorials = Tutorials();
  // Independent of the chain below, so the first tile can queue a step here and another one there.
  if (index == 0) {
    if (Valid(Step(TutorialStep::UpgradeHeroLevel_ClickToHeroDetails))) {
      QueueFocusStep(Step(TutorialStep::UpgradeHeroLevel_ClickToHeroDetails), button);
    } else if (Valid(Step(TutorialStep::WearAllGear_ClickToHeroDetails))) {
      QueueFocusStep(Step(TutorialStep::WearAllGear_ClickToHeroDetails), button);
    }
  }
  // A step that is already current is not queued again, for instance when the list is rebuilt
  // while the player is on it.
  const auto notCurrentAndValid = [&](TutorialStep step) {
    return !tutorials.CheckTutorialProgress_StepIsCurrent(Step(step)) && Valid(Step(step));
  };
  // The branches exclude each other, so a tile queues at most one of these steps. The notice is
  // checked last, after the cheaper conditions, and ensures the focused hero can really take the
  // action being taught.
  if (!owned && Valid(Step(TutorialStep::UnlockNewHero_ClickToHeroDetails)) &&
      !tutorials.CheckTutorialProgress_StepIsCurrent(Step(TutorialStep::UnlockNewHero_ClickToHeroDetails)) &&
      Passes(Notice::HeroUnlockNotice(row.Id))) {
    QueueFocusStep(Step(TutorialStep::UnlockNewHero_ClickToHeroDetails), button);
  } else if (owned && DoneInProgress(Step(TutorialStep::UpgradeHeroStar_ClickToHeroList)) &&
             notCurrentAndValid(TutorialStep::UpgradeHeroStar_ClickToHeroDetails) &&
             Passes(Notice::HeroStarUpNotice(owned->UnlockedHeroId()))) {
    QueueFocusStep(Step(TutorialStep::UpgradeHeroStar_ClickToHeroDetails), button);
  } else if (owned && DoneInProgress(Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroList)) &&
             notCurrentAndValid(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroDetails) &&
             Passes(Notice::HeroLevelUpNotice(owned->UnlockedHeroId()))) {
    QueueFocusStep(Step(TutorialStep::UpgradeHeroWhenLoseChapter_ClickToHeroDetails), button);
  }
}

// --- tabs ---

void HeroListPanel::ApplySortRule(SortHeroKey key) {
  // From the initial state a tap on Level sorts descending, a second tap ascending, and a tap on
  // Star then starts descending again.
  if (key == currentSortKey) {
    currentSortDirection = currentSortDirection == SortDirection::Asc ? SortDirection::Desc : SortDirection::Asc;
  } else {
    currentSortKey = key;
    currentSortDirection = SortDirection::Desc;
  }
}

void HeroListPanel::SortAndShow(SortHeroKey key) {
  ApplySortRule(key);
  InstantiateHeroFrames();
}

void HeroListPanel::OnSortClick(SortHeroKey key) {
  SortAndShow(key);
  RedrawSortTabs();
}

// Runs after the sort state has changed. The first pass switches off the lit tab and stops there,
// since one tab at most is lit; the second lights the tab of the current key. Tapping the same tab
// passes through both, which refreshes its arrow turn.
void HeroListPanel::RedrawSortTabs() {
  for (auto& tab : tabSortUIs) {
    if (tab.ImageFocus->gameObject()->activeSelf()) {
      tab.ImageFocus->gameObject()->SetActive(false);
      tab.TextLabel->SetColor(engine::Color::FromBytes(kSortLabelGray, kSortLabelGray, kSortLabelGray, 255));
      break;
    }
  }
  for (auto& tab : tabSortUIs) {
    if (tab.Key != currentSortKey) continue;
    tab.ImageFocus->gameObject()->SetActive(true);
    tab.TextLabel->SetColor(Define::Color::White);
    const float turn = currentSortDirection == SortDirection::Asc ? 180.0f : 0.0f;
    tab.ImageFocus->transform()->SetLocalEulerAngles(engine::Vector3(turn, 0, 0));
  }
}

void HeroListPanel::OnFilterClick(size_t index) {
  const int32_t category = tabFilterUI[index].Category;
  // With category 2 active, tapping 2 gives 0 and shows every hero, while tapping 3 switches
  // straight to 3.
  currentFilterCategory = category == currentFilterCategory ? 0 : category;
  InstantiateHeroFrames();
  RedrawFilterTabs();
}

void HeroListPanel::RedrawFilterTabs() {
  const engine::Color gray = Define::Color::GrayRoundHeroCategory;
  for (auto& tab : tabFilterUI) {
    auto* image = tab.Btn->GetComponent<engine::Image>();
    // The active tab is recognised by its colour, not by a stored index: the first one that is not
    // gray is reset. This relies on the second pass colouring a single tab.
    if (image && !SameRgb(image->color(), gray)) {
      image->SetColor(gray);
      tab.ImageIcon->SetColor(gray);
      break;
    }
  }
  for (auto& tab : tabFilterUI) {
    // With the filter cleared no tab is coloured, so the reset above leaves them gray.
    if (currentFilterCategory == 0 || tab.Category != currentFilterCategory) continue;
    if (auto* image = tab.Btn->GetComponent<engine::Image>()) image->SetColor(CategoryColor(tab.Category));
    tab.ImageIcon->SetColor(Define::Color::White);
  }
}

// --- opening a hero ---

void HeroListPanel::OpenHeroDetail(int32_t unlockedHeroId, int32_t heroId) {
  // A smaller plane distance is nearer to the camera: with the list at 100 the popup stands at 85
  // and covers it.
  auto* popup = Kordan::Popup::PopupUIBuilder(kHeroDetailPanelAddress)
                    .SetCanvasPlaneDistance(heroListCanvas->planeDistance() - kDetailPopupNearer)
                    .Show();
  auto* detail = popup->ContentGO()->GetComponent<HeroDetail::HeroDetailPanel>();
  if (unlockedHeroId != 0) {
    detail->SetUnlockedHeroId(unlockedHeroId);
  } else {
    detail->SetHeroId(heroId);
  }
  // The rebuild keeps the current sort and filter. The reference is tested because the popup's
  // event may fire after the list has been destroyed.
  detail->OnButtonBackClickEvent->Add([self = engine::Ref<HeroListPanel>(this)] {
    if (self) self->InstantiateHeroFrames();
  });
}

// Every tween of the screen (the entrances, the tiles' fades) is bound to an object of its tree and
// dies with it; nothing of the app's other screens is stopped.
void HeroListPanel::OnDestroy() {}

}  // namespace Palvex::GUI::Hero
