/*
 * Shows the chapters of one act and opens the detail popup for the one clicked. ActUI collects its
 * buttons in Awake, so that must run before InitUI hands them the chapter records. A click travels
 * from the ActChapter's event to OnChapterClick, which keeps the popup it opens so that it can
 * close it later.
 */
#include "screens/meta/campaign/act_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "screens/meta/campaign/addresses.h"
#include "screens/meta/campaign/chapter_detail.h"

namespace Palvex::GUI::TDCampaign {

// ---- ActChapter ----

void ActChapter::Awake() {
  if (button) button->onClick.AddListener([this] { OnClick(); }, this);
}

void ActChapter::InitUI(int32_t id, bool isUnLock, int32_t stars) {
  chapterId = id;
  if (textChapterId) textChapterId->SetText(std::to_string(id));
  SetIsLock(!isUnLock);
  // A locked chapter's star row is hidden, so its stars are not written and the star field keeps
  // its earlier value.
  if (isUnLock) SetStar(stars);
}

void ActChapter::SetStar(int32_t value) {
  star = value;
  if (starsUI) starsUI->SetStar(value);
}

void ActChapter::SetIsLock(bool value) {
  isLock = value;
  if (imageLock) imageLock->gameObject()->SetActive(value);
  if (starsUI) starsUI->gameObject()->SetActive(!value);
  if (button) button->SetInteractable(!value);
}

void ActChapter::OnClick() {
  if (!isLock) OnClickEvent.Invoke(chapterId);
}

// ---- ActUI ----

void ActUI::Awake() {
  for (ActChapter* chapter : GetComponentsInChildren<ActChapter>()) actChapters.emplace_back(chapter);
}

// Meant to be called once per page, since each call adds a click handler to the buttons.
void ActUI::InitUI(int32_t id, Common::Observer::ObserverManager* hub) {
  actId = id;
  commonObsMng = hub;
  chapters = GameData::LocalDataManager::Instance()->TDBattleManager.GetChaptersByActId(id);
  // With 5 buttons and 3 chapters, buttons 0 to 2 are filled and the loop below hides 3 and 4.
  // With 6 chapters the error is logged at j = 5 and the lower loop has nothing to do.
  for (size_t j = 0; j < chapters.size(); ++j) {
    if (j >= actChapters.size()) {
      engine::Log::Error("The page of act " + std::to_string(id) + " has " + std::to_string(actChapters.size()) +
                         " chapter buttons for " + std::to_string(chapters.size()) + " chapters");
      break;
    }
    ActChapter* button = actChapters[j].get();
    button->InitUI(chapters[j].Id, chapters[j].IsUnlock, chapters[j].Star);
    button->OnClickEvent.Add([this](int32_t chapterId) { OnChapterClick(chapterId); }, this);
  }
  for (size_t j = chapters.size(); j < actChapters.size(); ++j) actChapters[j]->gameObject()->SetActive(false);
}

void ActUI::OnChapterClick(int32_t chapterId) {
  // Closed first, so at most one chapter popup of this page is open.
  DestroyPopupChapterDetail();
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder().SetContentPrefab(kChapterDetailAddress).SetCloseOnClickOutside().Show();
  popupChapterDetail = popup;
  popup->ContentGO()->GetComponent<ChapterDetail>()->InitUI(chapterId, commonObsMng);
}

void ActUI::DestroyPopupChapterDetail() {
  // The reference is empty once the popup has gone by itself, for example after a click outside.
  if (popupChapterDetail) popupChapterDetail->DestroyPopup();
}

}  // namespace Palvex::GUI::TDCampaign
