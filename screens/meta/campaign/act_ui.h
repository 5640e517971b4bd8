// The page of one act on the campaign screen and its chapter buttons. A page is the root of the
// content its act row names; the screen instantiates it by address and calls InitUI.
//
// ActChapter (one chapter button of a page):
//  - InitUI(chapterId, isUnLock, star): the chapter id (written on textChapterId, when the page has
//    one), IsLock = not isUnLock, and for an unlocked chapter Star = star, shown by the star row.
//  - IsLock: the lock image shown and the star row hidden exactly when locked; a locked button is
//    not interactable.
//  - A click raises OnClickEvent(chapterId) only when unlocked.
//
// ActUI (the page's root component):
//  - On creation it collects the active chapter buttons of its hierarchy, in hierarchy order
//    (inactive ones are left out).
//  - InitUI(actId, hub): the act's chapter progress records (TDBattleManager::GetChaptersByActId,
//    in the manager's order) go to the buttons position by position, each button's click to
//    OnChapterClick; the buttons beyond the act's chapters are hidden. A chapter beyond the page's
//    buttons is not shown (an error is logged).
//  - OnChapterClick(chapterId): the open chapter popup closes, then the chapter popup
//    (kChapterDetailAddress) opens, closing on a click outside, and is filled at once
//    (ChapterDetail::InitUI with the screen's hub, which the page does not own).
//  - DestroyPopupChapterDetail closes the open chapter popup, if any; the page calls it when it is
//    destroyed.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/data/td_battle.h"
#include "gamedata/gui/common/stars_ui.h"

namespace Palvex::GUI::TDCampaign {

class ActChapter : public engine::Component {
 public:
  // Set in the page.
  engine::Ref<engine::Image> imageLock;
  engine::Ref<Common::StarsUI> starsUI;
  engine::Ref<engine::Button> button;
  // Optional: the chapter's number.
  engine::Ref<engine::Text> textChapterId;

  engine::Event<int32_t> OnClickEvent;

  void InitUI(int32_t chapterId, bool isUnLock, int32_t star);

  int32_t Star() const { return star; }
  void SetStar(int32_t value);
  bool IsLock() const { return isLock; }
  void SetIsLock(bool value);
  int32_t ChapterId() const { return chapterId; }
  engine::Button* Button() const { return button.get(); }

  void Awake() override;

 private:
  void OnClick();

  int32_t star = 0;
  bool isLock = false;
  int32_t chapterId = 0;
};

class ActUI : public engine::Component {
 public:
  void InitUI(int32_t actId, Common::Observer::ObserverManager* commonObsMng);
  void OnChapterClick(int32_t chapterId);
  void DestroyPopupChapterDetail();

  const std::vector<engine::Ref<ActChapter>>& ActChapters() const { return actChapters; }
  int32_t ActId() const { return actId; }
  const std::vector<GameData::Data::Chapter>& Chapters() const { return chapters; }
  Kordan::Popup::PopupUICtrl* PopupChapterDetail() const { return popupChapterDetail.get(); }

  void Awake() override;
  void OnDestroy() override { DestroyPopupChapterDetail(); }

 private:
  std::vector<engine::Ref<ActChapter>> actChapters;
  engine::Ref<Kordan::Popup::PopupUICtrl> popupChapterDetail;
  int32_t actId = 0;
  std::vector<GameData::Data::Chapter> chapters;
  Common::Observer::ObserverManager* commonObsMng = nullptr;
};

}  // namespace Palvex::GUI::TDCampaign
